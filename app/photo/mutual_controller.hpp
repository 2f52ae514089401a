#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/render/texture2d.hpp"

namespace app {

// What an export wrote, and what it only noted.
struct ExportReport {
    std::filesystem::path folder;
    std::vector<std::filesystem::path> pictureFiles;
    std::filesystem::path listFile;
    std::vector<std::string> warnings;
};

// The batch tool's results and their export. Entry i of convertedTextures, namesOfTextures and
// photosHolder belong to result i; imagesToConvert holds the keep flags.
class MutualController {
public:
    std::vector<engine::Texture2D> convertedTextures;
    std::vector<std::string> namesOfTextures;
    std::vector<PixelArtPhotoHolder> photosHolder;
    std::vector<bool> imagesToConvert;
    std::string destination;
    std::string jSonName;

    void Clear();
    void AddResult(std::string name, engine::Texture2D preview, PixelArtPhotoHolder record);

    // Writes every kept result's preview as "<result name>.png" and the kept records as
    // "<jSonName>.json" into the cleaned destination, creating it when missing and replacing
    // files of the same names. The names are checked before anything is written.
    // Throws engine::StorageError for a refused name or a failed write.
    ExportReport CreateJSON() const;
    // The list file of the kept records, in result order.
    std::string ConverToJSON() const;

    // A same-size image where every fully opaque pixel becomes (v, v, v, 1) with
    // v = (r + g + b) / 3.2; the other pixels stay transparent.
    static engine::Texture2D ConvertToGrayScale(const engine::Texture2D& source);
    // Removes "file://" and turns "%20" back into spaces.
    static std::string CleanDestination(std::string_view destination);
    // A bare file name: not empty, no "/" or "\", not "." or "..", no control characters.
    static bool IsPlainFileName(std::string_view name);

private:
    bool IsKept(std::size_t i) const { return i < imagesToConvert.size() && imagesToConvert[i]; }
};

}  // namespace app
