#include "app/photo/mutual_controller.hpp"

#include <system_error>

#include "app/photo/list_file.hpp"
#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/storage_error.hpp"

namespace app {

namespace {

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) {
        s.replace(pos, from.size(), to);
    }
}

}  // namespace

void MutualController::Clear() {
    convertedTextures.clear();
    namesOfTextures.clear();
    photosHolder.clear();
    imagesToConvert.clear();
}

void MutualController::AddResult(std::string name, engine::Texture2D preview, PixelArtPhotoHolder record) {
    namesOfTextures.push_back(std::move(name));
    convertedTextures.push_back(std::move(preview));
    photosHolder.push_back(std::move(record));
}

std::string MutualController::CleanDestination(std::string_view destination) {
    std::string s(destination);
    ReplaceAll(s, "file://", "");
    ReplaceAll(s, "%20", " ");
    return s;
}

bool MutualController::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::string MutualController::ConverToJSON() const {
    std::vector<PixelArtPhotoHolder> kept;
    for (std::size_t i = 0; i < photosHolder.size(); ++i) {
        if (IsKept(i)) kept.push_back(photosHolder[i]);
    }
    return WriteListFile(kept);
}

ExportReport MutualController::CreateJSON() const {
    ExportReport report;
    if (imagesToConvert.size() != convertedTextures.size()) {
        report.warnings.push_back(std::to_string(imagesToConvert.size()) + " keep flags for " +
                                  std::to_string(convertedTextures.size()) + " results");
        engine::Log::Warn("export: {}", report.warnings.back());
    }
    if (!IsPlainFileName(jSonName)) {
        throw engine::StorageError("list name \"" + jSonName +
                                   "\" must be a plain file name, without folders, separators or \"..\"");
    }
    const std::size_t results = std::min({convertedTextures.size(), namesOfTextures.size(), photosHolder.size()});
    for (std::size_t i = 0; i < results; ++i) {
        if (IsKept(i) && !IsPlainFileName(namesOfTextures[i])) {
            throw engine::StorageError("result name \"" + namesOfTextures[i] + "\" is not a plain file name");
        }
    }

    report.folder = CleanDestination(destination);
    if (report.folder.empty()) throw engine::StorageError("no output folder given");
    std::error_code ec;
    std::filesystem::create_directories(report.folder, ec);
    if (ec || !std::filesystem::is_directory(report.folder)) {
        throw engine::StorageError("cannot create the output folder " + report.folder.string() +
                                   (ec ? ": " + ec.message() : std::string()));
    }

    for (std::size_t i = 0; i < results; ++i) {
        if (!IsKept(i)) continue;
        const std::filesystem::path file = report.folder / (namesOfTextures[i] + ".png");
        engine::WriteFileAtomic(file, convertedTextures[i].EncodeToPNG());
        report.pictureFiles.push_back(file);
    }
    report.listFile = report.folder / (jSonName + ".json");
    engine::WriteFileAtomic(report.listFile, ConverToJSON());
    return report;
}

engine::Texture2D MutualController::ConvertToGrayScale(const engine::Texture2D& source) {
    engine::Texture2D gray(source.width(), source.height());
    gray.filterMode = engine::FilterMode::Point;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const engine::Color c = source.GetPixel(x, y);
            if (c.a != 1.0f) continue;
            const float v = (c.r + c.g + c.b) / 3.2f;
            gray.SetPixel(x, y, {v, v, v, 1.0f});
        }
    }
    gray.Apply();
    return gray;
}

}  // namespace app
