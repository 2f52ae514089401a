#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/photo/batch_conversion.hpp"
#include "app/photo/block_conversion.hpp"
#include "app/photo/file_dialogs.hpp"
#include "app/photo/wrong_input_flash.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/render/color.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace app {

class MutualController;

// The batch tool's input screen: image files, grid size, difficulties and output folder, and the
// conversion run that fills the results. Its static part forwards to the block conversion.
class StartScreenController : public engine::BehaviourT<StartScreenController>,
                              public engine::InstanceSlot<StartScreenController> {
public:
    static constexpr engine::Instance<StartScreenController> startScreenController{};
    // The Convert button's two looks: the primary colour when it can run, the disabled grey not.
    static constexpr engine::Color kConvertReady{0.424f, 0.298f, 0.961f, 1.0f};
    static constexpr engine::Color kConvertNotReady{0.725f, 0.706f, 0.784f, 1.0f};
    static constexpr float kPreviewWidth = 600.0f;

    std::vector<std::string> paths;
    int gridSizeSliderValue = 3;
    DifficultyFlags checkedSizes{};
    std::string outputFolderPath;
    int globalCounter = 0;
    // Separators that split a path into its parts: the system's own and "/".
    std::vector<std::string> splitPathCharacter{std::string(1, std::filesystem::path::preferred_separator), "/"};

    // Filled in by the scene.
    std::array<engine::Image*, 3> panelImage{};  // 0 files, 1 difficulties, 2 output folder
    engine::Text* filesField = nullptr;
    engine::Text* outputFolderField = nullptr;
    engine::Image* convertButtonImage = nullptr;
    engine::Text* statusText = nullptr;          // a dialog that could not be shown, files skipped
    engine::Node* loadingPanel = nullptr;
    engine::Image* progressFill = nullptr;
    engine::Text* progressText = nullptr;
    engine::Node* resultsHolder = nullptr;       // where the result slots go
    engine::Node* resultSlotTemplate = nullptr;
    // Result slots, one per result of the run, made as they are needed and named by position.
    std::vector<engine::Node*> resultSlots;

    void BrowseForFilesSelected();
    void BrowseForOutputFolderClicked();
    // What the dialogs' answers do; public so the screen can be driven without a dialog.
    void FilesSelected(std::vector<std::string> selection);
    void OutputFolderSelected(const std::vector<std::string>& selection);
    void SliderValueChanged(float value);
    void CheckmarkChanged0(bool on) { SetChecked(0, on); }
    void CheckmarkChanged1(bool on) { SetChecked(1, on); }
    void CheckmarkChanged2(bool on) { SetChecked(2, on); }
    void CheckmarkChanged3(bool on) { SetChecked(3, on); }
    // At least one file, an output folder and a difficulty.
    bool CanConvert() const;
    void CheckConvertButton();
    void ConvertButtonClicked();
    void WrongInputAnimation(engine::Image* panel) { flash_.Flash(*this, panel); }
    bool IsFlashing(const engine::Image* panel) const { return flash_.IsFlashing(panel); }
    bool isConverting() const { return converting_; }
    // Shows result `slot`: its label, its preview 600 wide, its keep toggle on, its colours.
    void ApplyConvertedTexture(int slot, const engine::Texture2D& preview, const std::string& name,
                               const PixelArtPhotoHolder& record);

    // The path with its last part removed, the separator before it kept: "/a/b/c.png" -> "/a/b/".
    std::string FolderOf(const std::string& path) const;
    // What the file-list field shows for a selection: the one path, or "N images from FOLDER".
    std::string FilesFieldText(const std::vector<std::string>& selection) const;
    // The output folder suggested for a selection: the first file's folder and "converted", with
    // the system's separator after it.
    std::string DefaultOutputFolder(const std::vector<std::string>& selection) const;

    // The block conversion (block_conversion.hpp), under the names the screens and tools use.
    static constexpr int kMinSizeIndex = BlockConversion::kMinSizeIndex;
    static constexpr int kMaxSizeIndex = BlockConversion::kMaxSizeIndex;
    static constexpr int kMaxDifficulty = BlockConversion::kMaxDifficulty;
    static int ReturnGridSize(int sizeIndex) { return BlockConversion::ReturnGridSize(sizeIndex); }
    static std::string GetDifficulty(int difficulty) { return BlockConversion::GetDifficulty(difficulty); }
    static float GetPrecision(int sizeIndex, int difficulty) { return BlockConversion::GetPrecision(sizeIndex, difficulty); }
    static int PaletteCap(int difficulty) { return BlockConversion::PaletteCap(difficulty); }
    static float Quantize(float channel, float precision) { return BlockConversion::Quantize(channel, precision); }
    static engine::Color FindAverageColor(std::span<const engine::Color> pixels) { return BlockConversion::FindAverageColor(pixels); }
    static int FindNearestIndex(std::span<const engine::Color> pixels, std::span<const engine::Color> palette) {
        return BlockConversion::FindNearestIndex(pixels, palette);
    }
    static int NearestPaletteIndex(const engine::Color& color, std::span<const engine::Color> palette) {
        return BlockConversion::NearestPaletteIndex(color, palette);
    }
    static engine::Texture2D AnalysePhotoAndGenerateColors(const engine::Texture2D& source, int sizeIndex, int difficulty,
                                                           PixelArtPhotoHolder& record) {
        return BlockConversion::Convert(source, sizeIndex, difficulty, record);
    }
    static engine::Texture2D ResizeTextureAndReduceColors(const engine::Texture2D& source, int sizeIndex, int difficulty,
                                                          PixelArtPhotoHolder& record) {
        return BlockConversion::Convert(source, sizeIndex, difficulty, record);
    }

    // The last component of the file's absolute file URI: percent-encoded, extension kept.
    static std::string FileUriName(const std::filesystem::path& path);
    // FileUriName, "_", G, "x", G and the difficulty suffix: cat.png_20x20_easy.
    static std::string ResultName(const std::filesystem::path& path, int sizeIndex, int difficulty);

private:
    void SetChecked(int difficulty, bool on);
    void SetField(engine::Text* field, const std::string& text);
    engine::Routine ShowDialog(FileDialogRequest request, bool forFiles);
    engine::Routine ConvertImages();
    engine::Routine OutputRoutine(std::string uri, std::size_t index, std::size_t total);
    void ShowProgress(std::size_t done, std::size_t total, const std::string& what);

    WrongInputFlash flash_;
    bool converting_ = false;
    bool dialogOpen_ = false;
    std::vector<std::string> skipped_;
};

}  // namespace app
