#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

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

// The batch tool's results and their export, and the switch between its three screens (0 the
// input screen, 1 the results, 2 what was saved). Entry i of convertedTextures, namesOfTextures
// and photosHolder belong to result i; imagesToConvert holds the keep flags. The command line
// uses the same object without any screens.
class MutualController : public engine::BehaviourT<MutualController>, public engine::InstanceSlot<MutualController> {
public:
    static constexpr engine::Instance<MutualController> mutualController{};
    static constexpr engine::Color kTabShown = engine::Color::white();
    static constexpr engine::Color kTabHidden{0.933f, 0.922f, 0.965f, 1.0f};
    static constexpr float kGrayWidth = 100.0f;

    std::vector<engine::Texture2D> convertedTextures;
    std::vector<std::string> namesOfTextures;
    std::vector<PixelArtPhotoHolder> photosHolder;
    std::vector<bool> imagesToConvert;
    std::string destination;
    std::string jSonName;

    // Filled in by the scene.
    std::vector<engine::Node*> screens;
    std::vector<engine::Image*> buttons;
    engine::Node* savedHolder = nullptr;        // where the saved screen's slots go
    engine::Node* graySlotTemplate = nullptr;   // one slot: a node with a RawImage child "Image"
    engine::Text* savedSummary = nullptr;
    // The saved screen's slots, one per result position, made as they are needed.
    std::vector<engine::Node*> savedSlots;

    // Hides every screen and tints every tab grey, then shows screen n with its tab white.
    void ChangeScreen(int n);
    void StartOver() { ChangeScreen(0); }
    void GoBack() { ChangeScreen(1); }
    // After an export: the gray previews of what was kept, a line saying what was written, screen 2.
    void ShowSaved(const ExportReport& report);
    // Slot i of the saved screen shows the gray image of preview i for every kept i; the others hide.
    void SetGraySprites();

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
