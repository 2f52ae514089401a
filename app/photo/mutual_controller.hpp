#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/render/texture2d.hpp"

namespace app {

// Whether an export may replace a list file of the same name.
enum class ListFileMode { NewFile, Overwrite };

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
    // Appends a result. A name already taken in this run gets "_2", "_3" ...; the name used is returned.
    const std::string& AddResult(std::string name, engine::Texture2D preview, PixelArtPhotoHolder record);

    // Writes every kept result's preview as "<result name>.png" and the kept records as
    // "<jSonName>.json" into the cleaned destination, creating it when missing and replacing
    // picture files of the same names. The list file is replaced only in the overwrite mode; in
    // the new-file mode an existing one stops the export. Everything is checked before anything
    // is written. Throws engine::StorageError for a refused name, an existing list file in the
    // new-file mode or a failed write.
    ExportReport CreateJSON(ListFileMode mode = ListFileMode::Overwrite) const;
    // The list file of the kept records, in result order.
    std::string ConverToJSON() const;

    // A same-size image where every fully opaque pixel becomes (v, v, v, 1) with
    // v = (r + g + b) / 3.2; the other pixels stay transparent.
    static engine::Texture2D ConvertToGrayScale(const engine::Texture2D& source);
    // The folder a destination names: a "file://" address decoded in full, any other text as it is.
    static std::string CleanDestination(std::string_view destination);
    // A bare file name: not empty, no "/" or "\", not "." or "..", no control characters.
    static bool IsPlainFileName(std::string_view name);

private:
    bool IsKept(std::size_t i) const { return i < imagesToConvert.size() && imagesToConvert[i]; }
};

}  // namespace app
