/*
 * Holds the results of a batch run, writes the kept ones to a folder and switches the screens that
 * show them. Results are added one by one into parallel vectors, while the keep flags are filled
 * from outside and decide what is exported and previewed. An export checks the names, prepares the
 * folder, writes the pictures and then the list file, and hands back a report. The saved screen is
 * built from that report together with the vectors, so these must still be unchanged when it is
 * shown.
 */
#include "app/photo/mutual_controller.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "app/photo/batch_conversion.hpp"

#include "app/photo/list_file.hpp"
#include "app/photo/result_slots.hpp"
#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/storage_error.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace app {

// The four vectors belong together and are emptied together. The destination, the list name and
// the saved screen's slots stay as they are.
void MutualController::Clear() {
    convertedTextures.clear();
    namesOfTextures.clear();
    photosHolder.clear();
    imagesToConvert.clear();
}

const std::string& MutualController::AddResult(std::string name, engine::Texture2D preview,
                                              PixelArtPhotoHolder record) {
    // Two sources of the same file name (from different folders) would write the same picture
    // file; the later ones get "_2", "_3" ... so nothing is overwritten within one run.
    if (std::find(namesOfTextures.begin(), namesOfTextures.end(), name) != namesOfTextures.end()) {
        // Tries numbers until one is free, since a source may itself be called "cat_2": with "cat"
        // and "cat_2" taken, another "cat" becomes "cat_3".
        for (int n = 2;; ++n) {
            std::string candidate = name + "_" + std::to_string(n);
            if (std::find(namesOfTextures.begin(), namesOfTextures.end(), candidate) == namesOfTextures.end()) {
                name = std::move(candidate);
                break;
            }
        }
    }
    namesOfTextures.push_back(std::move(name));
    convertedTextures.push_back(std::move(preview));
    photosHolder.push_back(std::move(record));
    // The reference points into the vector, so it holds until the next AddResult or Clear; copy
    // the name to keep it longer. No keep flag is added here, and a result without one counts as
    // not kept.
    return namesOfTextures.back();
}

std::string MutualController::CleanDestination(std::string_view destination) {
    return PathFromFileUri(destination);
}

bool MutualController::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Read as unsigned char so that the bytes of non-ASCII UTF-8 letters, 0x80 and up, are not
    // negative and do not fall under the control character test.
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

ExportReport MutualController::CreateJSON(ListFileMode mode) const {
    ExportReport report;
    // A mismatch is noted but does not stop the export: results beyond the last flag are left out,
    // and surplus flags have no effect.
    if (imagesToConvert.size() != convertedTextures.size()) {
        report.warnings.push_back(std::to_string(imagesToConvert.size()) + " keep flags for " +
                                  std::to_string(convertedTextures.size()) + " results");
        engine::Log::Warn("export: {}", report.warnings.back());
    }
    if (!IsPlainFileName(jSonName)) {
        throw engine::StorageError("list name \"" + jSonName +
                                   "\" must be a plain file name, without folders, separators or \"..\"");
    }
    // The shortest vector sets the limit, so every index used below is valid in all three.
    const std::size_t results = std::min({convertedTextures.size(), namesOfTextures.size(), photosHolder.size()});
    // Names are checked in a pass of their own, before the folder is made, so a refused name
    // leaves the disk untouched.
    for (std::size_t i = 0; i < results; ++i) {
        if (IsKept(i) && !IsPlainFileName(namesOfTextures[i])) {
            throw engine::StorageError("result name \"" + namesOfTextures[i] + "\" is not a plain file name");
        }
    }

    report.folder = CleanDestination(destination);
    if (report.folder.empty()) throw engine::StorageError("no output folder given");
    std::error_code ec;
    std::filesystem::create_directories(report.folder, ec);
    // A folder that already exists sets no error, so this stops for a failed creation or for a
    // path that is not a folder.
    if (ec || !std::filesystem::is_directory(report.folder)) {
        throw engine::StorageError("cannot create the output folder " + report.folder.string() +
                                   (ec ? ": " + ec.message() : std::string()));
    }

    report.listFile = report.folder / (jSonName + ".json");
    if (mode == ListFileMode::NewFile && std::filesystem::exists(report.listFile)) {
        throw engine::StorageError("a list named " + report.listFile.filename().string() + " already exists in " +
                                   report.folder.string() + "; choose another name or overwrite it");
    }
    for (std::size_t i = 0; i < results; ++i) {
        if (!IsKept(i)) continue;
        const std::filesystem::path file = report.folder / (namesOfTextures[i] + ".png");
        engine::WriteFileAtomic(file, convertedTextures[i].EncodeToPNG());
        report.pictureFiles.push_back(file);
    }
    // The list file goes last: if writing a picture throws, a list from an earlier export is still
    // in place, though pictures written before the failure remain.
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
            // Dividing by 3.2 instead of 3 darkens the result a little: white becomes 3 / 3.2 =
            // 0.9375, a light gray.
            const float v = (c.r + c.g + c.b) / 3.2f;
            gray.SetPixel(x, y, {v, v, v, 1.0f});
        }
    }
    gray.Apply();
    return gray;
}

}  // namespace app

namespace app {

void MutualController::ChangeScreen(int n) {
    for (engine::Node* screen : screens)
        if (screen) screen->SetActive(false);
    for (engine::Image* button : buttons)
        if (button) button->color = kTabHidden;
    // An n outside the range, or one whose entry is null, leaves every screen hidden. The test for
    // n >= 0 must come before the cast, which would turn -1 into a huge index.
    if (n >= 0 && n < static_cast<int>(screens.size()) && screens[static_cast<std::size_t>(n)])
        screens[static_cast<std::size_t>(n)]->SetActive(true);
    if (n >= 0 && n < static_cast<int>(buttons.size()) && buttons[static_cast<std::size_t>(n)])
        buttons[static_cast<std::size_t>(n)]->color = kTabShown;
}

void MutualController::SetGraySprites() {
    // Slots are reused between exports, so all are hidden first; otherwise a result dropped since
    // the last export would still show its old preview.
    for (engine::Node* slot : savedSlots) slot->SetActive(false);
    if (!savedHolder || !graySlotTemplate) return;
    for (std::size_t i = 0; i < convertedTextures.size(); ++i) {
        if (!IsKept(i)) continue;
        // The slot is chosen by result position, not by a count of kept ones: keeping results 0
        // and 2 uses slots 0 and 2.
        engine::Node* slot = SlotAt(savedSlots, *graySlotTemplate, savedHolder, i);
        ShowPreview(slot->Find("Image"), std::make_shared<engine::Texture2D>(ConvertToGrayScale(convertedTextures[i])),
                    kGrayWidth);
        slot->SetActive(true);
    }
}

// The previews follow the keep flags as they are now, while the count in the text comes from the
// report, so call this before the flags change. The screen is switched last, once its contents are
// ready.
void MutualController::ShowSaved(const ExportReport& report) {
    SetGraySprites();
    if (savedSummary) {
        const std::size_t n = report.pictureFiles.size();
        savedSummary->text = "Wrote " + std::to_string(n) + (n == 1 ? " picture and " : " pictures and ") +
                             report.listFile.filename().string() + " to " + report.folder.string();
    }
    ChangeScreen(2);
}

}  // namespace app
