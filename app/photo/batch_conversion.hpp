#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/render/texture2d.hpp"

namespace app {

// One flag per difficulty 0..3 (easy to very hard); a set flag means that difficulty is made.
using DifficultyFlags = std::array<bool, 4>;

// The absolute file URI of a path: "file://" and the absolute path with every byte outside the
// URI path characters percent-encoded ("/" kept), so "/a/my cat.png" is "file:///a/my%20cat.png".
std::string FileUri(const std::filesystem::path& path);

// The path an address names. Only text that starts with "file://" is an address; all of its
// escapes are decoded ("%20", "%25", "%C3%A4" ...), a malformed "%" is kept as it stands. Any
// other text is a plain path and is returned unchanged, so a folder really named "a%20b" stays so.
std::string PathFromFileUri(std::string_view text);

struct ConvertedImage {
    std::string name;            // StartScreenController::ResultName
    engine::Texture2D preview;   // one pixel per cell, nearest-neighbour sampling
    PixelArtPhotoHolder record;
};

struct FileConversion {
    std::vector<ConvertedImage> results;  // ascending difficulty
    std::string error;                    // why the file was skipped; empty when it was converted
};

// Reads the image a file URI or path names and converts it once per ticked difficulty, in
// ascending order, at size index `sizeIndex`. An unreadable image or one too small for the grid
// gives no results and the reason. Touches nothing shared, so it may run off the interface thread.
FileConversion ConvertImageFile(std::string_view uriOrPath, int sizeIndex, const DifficultyFlags& difficulties);

}  // namespace app
