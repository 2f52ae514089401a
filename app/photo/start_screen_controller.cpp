/*
 * Turns photos into grids of palette numbers and runs the screen that starts such conversions. The
 * conversion goes over the blocks twice: first to gather quantized averages into the palette, then
 * to match the raw averages of whole blocks against it. On the screen, handlers store the files,
 * folder, grid size and difficulties, and a click on Convert starts ConvertImages, which awaits
 * one OutputRoutine per file. That routine converts on another thread, then passes the results to
 * MutualController and fills the slots once it resumes. The flags dialogOpen_ and converting_ keep
 * dialogs and runs from overlapping.
 */
#include "app/photo/start_screen_controller.hpp"

#include "app/photo/batch_conversion.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <vector>

#include "app/photo/converted_image_controller.hpp"
#include "app/photo/converted_photos_screen_controller.hpp"
#include "app/photo/mutual_controller.hpp"
#include "app/photo/result_slots.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace app {

namespace {

using engine::Color;

// Channel values exactly as Color::FromByte gives them, widened once. Sums of up to a few
// million of these stay exact in a double, so a block summed straight from the texture bytes
// equals the same block summed as Colors, whatever the order.
const std::array<double, 256>& ByteToChannel() {
    // A function-local static is initialised once even when several threads arrive together, so a
    // conversion on a worker thread can use the table without a lock.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v) t[v] = static_cast<double>(Color::FromByte(static_cast<std::uint8_t>(v)));
        return t;
    }();
    return table;
}

// Running totals of a block. Translucency is kept apart from the sums because the palette pass
// uses the average whatever the alpha, while the cell pass leaves a translucent block empty.
struct BlockSum {
    double r = 0, g = 0, b = 0;
    std::size_t count = 0;
    bool translucent = false;

    Color Average() const {
        if (count == 0) return {0, 0, 0, 1};
        const double n = static_cast<double>(count);
        return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1.0f};
    }
};

// Sums the block [x0, x0 + bw) x [y0, y0 + bh), which must lie inside the image.
BlockSum SumBlock(std::span<const Color::Bytes> pixels, int width, int x0, int y0, int bw, int bh) {
    const auto& lut = ByteToChannel();
    BlockSum s;
    for (int y = y0; y < y0 + bh; ++y) {
        // Both factors are widened before multiplying, so the offset of a row in a very large
        // image does not overflow an int.
        const Color::Bytes* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = x0; x < x0 + bw; ++x) {
            const Color::Bytes p = row[x];
            s.r += lut[p.r];
            s.g += lut[p.g];
            s.b += lut[p.b];
            // One pixel with alpha below 255 is enough to mark the whole block.
            s.translucent |= p.a != 255;
        }
    }
    // The count comes from the block's size, which is right only because the caller has clipped
    // the block to the image.
    s.count = static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh);
    return s;
}

void CheckDifficulty(int difficulty) {
    if (difficulty < 0 || difficulty > StartScreenController::kMaxDifficulty) {
        throw ConversionError("difficulty " + std::to_string(difficulty) + " is not one of 0, 1, 2, 3");
    }
}

}  // namespace

int StartScreenController::ReturnGridSize(int sizeIndex) {
    static constexpr int kSizes[] = {5, 10, 15, 20, 30, 50, 80, 100, 150};
    if (sizeIndex < 0 || sizeIndex > 8) return 5;
    return kSizes[sizeIndex];
}

std::string StartScreenController::GetDifficulty(int difficulty) {
    switch (difficulty) {
        case 1: return "_medium";
        case 2: return "_hard";
        case 3: return "_very_hard";
        default: return "_easy";
    }
}

float StartScreenController::GetPrecision(int sizeIndex, int difficulty) {
    if (sizeIndex <= 0) {
        throw ConversionError("size index " + std::to_string(sizeIndex) +
                              " has no colour precision; use a size index from 1 to 8");
    }
    // The step from 3 to 4 keeps precision from dropping between indices 4 and 5: at difficulty 0,
    // index 4 gives 2 x 3/4 = 1.5 and index 5 gives 2 x 4/5 = 1.6. A higher result means finer
    // color steps; index 1 at difficulty 3 gives 24.
    const float k = sizeIndex < 5 ? 3.0f : 4.0f;
    return 2.0f * static_cast<float>(difficulty + 1) * (k / static_cast<float>(sizeIndex));
}

int StartScreenController::PaletteCap(int difficulty) { return 10 * (difficulty + 1) + 4; }

float StartScreenController::Quantize(float channel, float precision) {
    // nearbyint follows the default rounding mode, round half to even.
    return std::nearbyint(channel * precision) / precision;
}

Color StartScreenController::FindAverageColor(std::span<const Color> pixels) {
    BlockSum s;
    for (const Color& p : pixels) {
        s.r += p.r;
        s.g += p.g;
        s.b += p.b;
    }
    s.count = pixels.size();
    return s.Average();
}

// Compares squared distances, which order the same way as the distances themselves, so no square
// root is needed. Alpha plays no part.
int StartScreenController::NearestPaletteIndex(const Color& color, std::span<const Color> palette) {
    int best = -1;
    double bestDistance = 0;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const double dr = static_cast<double>(color.r) - palette[i].r;
        const double dg = static_cast<double>(color.g) - palette[i].g;
        const double db = static_cast<double>(color.b) - palette[i].b;
        const double d = dr * dr + dg * dg + db * db;
        // The first entry is taken unconditionally; after that the strict comparison leaves the
        // lower number in place on a tie.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

int StartScreenController::FindNearestIndex(std::span<const Color> pixels, std::span<const Color> palette) {
    if (pixels.empty()) return -1;
    for (const Color& p : pixels) {
        if (p.a < 1.0f) return -1;
    }
    return NearestPaletteIndex(FindAverageColor(pixels), palette);
}

engine::Texture2D StartScreenController::AnalysePhotoAndGenerateColors(const engine::Texture2D& source, int sizeIndex,
                                                                       int difficulty, PixelArtPhotoHolder& record) {
    if (sizeIndex < kMinSizeIndex || sizeIndex > kMaxSizeIndex) {
        throw ConversionError("size index " + std::to_string(sizeIndex) + " is not one of 1 to 8");
    }
    CheckDifficulty(difficulty);
    const int W = source.width();
    const int H = source.height();
    const int G = ReturnGridSize(sizeIndex);
    // This also guarantees a block side of at least 1 below, without which W / C and H / C would
    // divide by zero.
    if (std::max(W, H) < G) {
        throw ConversionError("the image is " + std::to_string(W) + " x " + std::to_string(H) +
                              " pixels, smaller than the " + std::to_string(G) + " x " + std::to_string(G) + " grid");
    }
    // The longer side sets the block side, rounded down. A 1000 x 600 image at G = 20 gives C = 50
    // and 20 x 12 cells. Rounding can also give more than G cells: a side of 39 at G = 20 gives C
    // = 1 and 39 cells.
    const int C = std::max(W, H) / G;
    const int w = W / C;
    const int h = H / C;
    // A long thin image can pass the size check and still lack one whole block across: 1000 x 30
    // at G = 20 has C = 50 and h = 0.
    if (w == 0 || h == 0) {
        throw ConversionError("the image is " + std::to_string(W) + " x " + std::to_string(H) +
                              " pixels, too narrow for a " + std::to_string(G) + " x " + std::to_string(G) + " grid");
    }
    const float P = GetPrecision(sizeIndex, difficulty);
    const std::size_t cap = static_cast<std::size_t>(PaletteCap(difficulty));
    const std::span<const Color::Bytes> pixels = source.GetPixels32();

    // Palette pass over every block, the partial ones on the right and top edges included.
    std::vector<Color> palette;
    palette.reserve(cap);
    // Blocks are visited column by column and colors enter the palette in the order they are first
    // met. That order fixes the palette numbers stored in the cells, and once the cap is reached
    // it also decides which colors are left out.
    for (int x0 = 0; x0 < W; x0 += C) {
        const int bw = std::min(C, W - x0);
        for (int y0 = 0; y0 < H; y0 += C) {
            // Tested before the block is summed, so a full palette costs no more pixel reads; the
            // same test after the inner loop ends the outer one.
            if (palette.size() >= cap) break;
            const Color avg = SumBlock(pixels, W, x0, y0, bw, std::min(C, H - y0)).Average();
            // Nearby averages merge here: at precision 1.5, channels 0.5 and 0.6 both round to
            // step 1 and yield the same palette value.
            const Color q{Quantize(avg.r, P), Quantize(avg.g, P), Quantize(avg.b, P), 1.0f};
            bool known = false;
            for (const Color& c : palette) {
                if (c == q) {
                    known = true;
                    break;
                }
            }
            if (!known) palette.push_back(q);
        }
        if (palette.size() >= cap) break;
    }

    // Cell pass over the whole blocks only, in cell order.
    engine::Texture2D preview(w, h);
    preview.filterMode = engine::FilterMode::Point;
    std::vector<std::int16_t> fields(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Cells with a translucent block hold -1 and appear in the preview as fully transparent white.
    const Color empty{1, 1, 1, 0};
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const BlockSum s = SumBlock(pixels, W, x * C, y * C, C, C);
            int index = -1;
            // The raw average is matched, not the quantized one, so a color dropped at the cap
            // still finds its closest entry. The palette has at least one color by now, which
            // leaves translucency as the one source of -1.
            if (!s.translucent) index = NearestPaletteIndex(s.Average(), palette);
            // The cast loses nothing: the cap is at most 44 colors, at difficulty 3.
            fields[PixelArtPhotoHolder::CellIndex(x, y, h)] = static_cast<std::int16_t>(index);
            preview.SetPixel(x, y, index < 0 ? empty : palette[static_cast<std::size_t>(index)]);
        }
    }
    preview.Apply();

    // The record is first written here, after the checks that throw, so a ConversionError leaves
    // it as it was.
    record.width = w;
    record.height = h;
    record.colors = std::move(palette);
    record.fields = std::move(fields);
    // Sized from record.fields, so it has to follow the move above; the local vector has been
    // moved from.
    record.isColored.assign(record.fields.size(), 0);
    return preview;
}

std::string StartScreenController::FileUriName(const std::filesystem::path& path) {
    const std::string uri = FileUri(path);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which returns the whole string.
    return uri.substr(uri.rfind('/') + 1);
}

std::string StartScreenController::ResultName(const std::filesystem::path& path, int sizeIndex, int difficulty) {
    const std::string g = std::to_string(ReturnGridSize(sizeIndex));
    return FileUriName(path) + "_" + g + "x" + g + GetDifficulty(difficulty);
}

// The input screen.

namespace {

constexpr const char* kImageExtensions[] = {"png", "jpg", "jpeg", "gif"};

}  // namespace

// A null field is skipped, so callers can pass scene pointers that were not filled in.
void StartScreenController::SetField(engine::Text* field, const std::string& text) {
    if (!field) return;
    field->text = text;
    // A field's hint, when it has one, shows while the field is empty.
    if (engine::Node* box = field->node()->parent())
        if (engine::Node* hint = box->Find("Hint")) hint->SetActive(text.empty());
}

void StartScreenController::BrowseForFilesSelected() {
    if (dialogOpen_ || converting_) return;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::OpenFiles;
    request.title = "Open File";
    request.filterName = "Image Files";
    request.extensions.assign(std::begin(kImageExtensions), std::end(kImageExtensions));
    request.multiple = true;
    StartCoroutine(ShowDialog(std::move(request), true));
}

void StartScreenController::BrowseForOutputFolderClicked() {
    if (dialogOpen_ || converting_) return;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::ChooseFolder;
    request.title = "Save Location";
    StartCoroutine(ShowDialog(std::move(request), false));
}

// The request is taken by value so that it lives in the coroutine's own frame. The dialog is owned
// there too, which keeps the raw pointer used by the wait valid while the routine is suspended.
engine::Routine StartScreenController::ShowDialog(FileDialogRequest request, bool forFiles) {
    dialogOpen_ = true;
    std::unique_ptr<PendingDialog> dialog = FileDialogs::Show(request);
    PendingDialog* d = dialog.get();
    // Polled once up front, so a dialog that already has its answer goes on without a wait.
    if (!d->Poll()) co_await engine::WaitUntil([d] { return d->Poll(); });
    dialogOpen_ = false;
    if (!d->error.empty()) {
        // No dialog: nothing chosen, nothing changed, and the reason on screen.
        SetField(statusText, d->error);
        co_return;
    }
    if (forFiles) {
        FilesSelected(std::move(d->paths));
    } else {
        OutputFolderSelected(d->paths);
    }
}

std::string StartScreenController::FolderOf(const std::string& path) const {
    std::size_t cut = std::string::npos;
    for (const std::string& sep : splitPathCharacter) {
        if (sep.empty()) continue;
        const std::size_t at = path.rfind(sep);
        // The separator ending furthest right wins, whichever one it is. For "/a/b/c.png" the last
        // "/" is at 4, the cut is 5 and "/a/b/" remains. A bare file name has no separator and
        // gives an empty folder.
        if (at != std::string::npos && (cut == std::string::npos || at + sep.size() > cut)) cut = at + sep.size();
    }
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string StartScreenController::FilesFieldText(const std::vector<std::string>& selection) const {
    if (selection.empty()) return {};
    if (selection.size() == 1) return selection.front();
    return std::to_string(selection.size()) + " images from " + FolderOf(selection.front());
}

std::string StartScreenController::DefaultOutputFolder(const std::vector<std::string>& selection) const {
    if (selection.empty()) return {};
    return FolderOf(selection.front()) + "converted" + std::string(1, std::filesystem::path::preferred_separator);
}

void StartScreenController::FilesSelected(std::vector<std::string> selection) {
    paths = std::move(selection);
    if (paths.empty()) {
        SetField(filesField, "");
        SetField(outputFolderField, "");
        CheckConvertButton();
        return;
    }
    SetField(filesField, FilesFieldText(paths));
    // The suggestion fills only an empty path, so a folder that is already set survives a later
    // choice of files from elsewhere.
    if (outputFolderPath.empty()) {
        outputFolderPath = DefaultOutputFolder(paths);
        SetField(outputFolderField, outputFolderPath);
    }
    SetField(statusText, "");
    CheckConvertButton();
}

void StartScreenController::OutputFolderSelected(const std::vector<std::string>& selection) {
    if (selection.empty() || selection.front().empty()) return;  // cancelled: nothing changes
    outputFolderPath = selection.front();
    SetField(outputFolderField, outputFolderPath);
    SetField(statusText, "");
    CheckConvertButton();
}

void StartScreenController::SliderValueChanged(float value) {
    // The whole part serves as the size index: 3.9 gives index 3, a grid of 20.
    gridSizeSliderValue = static_cast<int>(std::floor(value));
}

void StartScreenController::SetChecked(int difficulty, bool on) {
    // The index is used as it comes; the four CheckmarkChanged handlers pass 0 to 3.
    checkedSizes[static_cast<std::size_t>(difficulty)] = on;
    CheckConvertButton();
}

bool StartScreenController::CanConvert() const {
    return !paths.empty() && !outputFolderPath.empty() &&
           std::any_of(checkedSizes.begin(), checkedSizes.end(), [](bool b) { return b; });
}

void StartScreenController::CheckConvertButton() {
    // Only the color changes. A click on the grey button still reaches ConvertButtonClicked, which
    // points out what is missing.
    if (convertButtonImage) convertButtonImage->color = CanConvert() ? kConvertReady : kConvertNotReady;
}

void StartScreenController::ConvertButtonClicked() {
    if (converting_ || dialogOpen_) return;
    // The three conditions are worked out before any return, so every missing input flashes on the
    // same click. The panel numbers follow panelImage, where 1 is the difficulties and 2 the
    // folder.
    const bool noFiles = paths.empty();
    const bool noFolder = outputFolderPath.empty();
    const bool noDifficulty = std::none_of(checkedSizes.begin(), checkedSizes.end(), [](bool b) { return b; });
    if (noFiles) WrongInputAnimation(panelImage[0]);
    if (noFolder) WrongInputAnimation(panelImage[2]);
    if (noDifficulty) WrongInputAnimation(panelImage[1]);
    if (noFiles || noFolder || noDifficulty) return;
    // Slot numbering starts again at 0, so a new run refills the slots of the previous one.
    globalCounter = 0;
    StartCoroutine(ConvertImages());
}

void StartScreenController::ShowProgress(std::size_t done, std::size_t total, const std::string& what) {
    // A total of 0 counts as finished and fills the bar; 2 of 8 fills a quarter.
    if (progressFill) progressFill->fillAmount = total ? static_cast<float>(done) / static_cast<float>(total) : 1.0f;
    if (progressText) {
        progressText->text = std::to_string(done) + " of " + std::to_string(total) +
                             (what.empty() ? std::string() : "  \xC2\xB7  " + what);
    }
}

engine::Routine StartScreenController::ConvertImages() {
    converting_ = true;
    skipped_.clear();
    // Old slots are hidden, not destroyed. SlotAt hands them out again, and those beyond the new
    // run's results stay hidden.
    for (engine::Node* slot : resultSlots) slot->SetActive(false);
    if (MutualController* mutual = MutualController::mutualController) mutual->Clear();
    if (loadingPanel) loadingPanel->SetActive(true);
    SetField(statusText, "");

    // The run works from its own list of URIs, so a change to paths while it is suspended does not
    // disturb the loop.
    std::vector<std::string> uris;
    uris.reserve(paths.size());
    for (const std::string& p : paths) uris.push_back(FileUri(p));
    // Each file is awaited before the next one starts, which keeps the results in selection order
    // and has one conversion running at a time.
    for (std::size_t i = 0; i < uris.size(); ++i) co_await OutputRoutine(uris[i], i, uris.size());
    // OutputRoutine reports its index before converting, so the last of 4 files shows "3 of 4";
    // this call brings the count to the full total.
    ShowProgress(uris.size(), uris.size(), "");

    if (loadingPanel) loadingPanel->SetActive(false);
    converting_ = false;
    // Said on both screens: the results screen is the one showing once the run is over.
    std::string skipped;
    if (!skipped_.empty()) {
        // Names the first skipped file with its reason and adds dots when there are more. With
        // nothing skipped the text stays empty, which clears the status on both screens.
        skipped = std::to_string(skipped_.size()) + (skipped_.size() == 1 ? " file was" : " files were") +
                  " skipped: " + skipped_.front() + (skipped_.size() > 1 ? " ..." : "");
    }
    SetField(statusText, skipped);
    if (auto* results = ConvertedPhotosScreenController::convertedPhotosScreenController.get()) results->ShowStatus(skipped);
    if (MutualController* mutual = MutualController::mutualController) {
        mutual->ChangeScreen(1);
        mutual->destination = outputFolderPath;
    }
}

engine::Routine StartScreenController::OutputRoutine(std::string uri, std::size_t index, std::size_t total) {
    const std::string shown = PathFromFileUri(uri);
    ShowProgress(index, total, std::filesystem::path(shown).filename().string());
    // Reading and converting a large photo takes a while; it runs beside the interface, which
    // goes on drawing frames, and this step resumes on the first frame after it is done.
    const int sizeIndex = gridSizeSliderValue;
    const DifficultyFlags difficulties = checkedSizes;
    // The async policy matters: a deferred task would report future_status::deferred on every
    // zero-second wait, never ready, and the wait below would not end.
    std::future<FileConversion> work = std::async(std::launch::async, [uri, sizeIndex, difficulties] {
        return ConvertImageFile(uri, sizeIndex, difficulties);
    });
    // A future cannot be copied, so the condition captures a pointer; it stays valid because the
    // future lives in this suspended coroutine's frame.
    std::future<FileConversion>* pending = &work;
    co_await engine::WaitUntil(
        [pending] { return pending->wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    FileConversion file = work.get();
    if (!file.error.empty()) {
        engine::Log::Warn("skipped {}: {}", shown, file.error);
        // A failed file is noted and left out, and the run goes on with the next one.
        skipped_.push_back(std::filesystem::path(shown).filename().string() + " (" + file.error + ")");
        co_return;
    }
    MutualController* mutual = MutualController::mutualController;
    if (!mutual) co_return;
    for (ConvertedImage& r : file.results) {
        const std::string& name = mutual->AddResult(std::move(r.name), std::move(r.preview), std::move(r.record));
        // The two back() calls and the name belong to the result just added, so they are used
        // before the next AddResult. The counter runs on across files: two files with two results
        // each fill slots 0 to 3.
        ApplyConvertedTexture(globalCounter, mutual->convertedTextures.back(), name, mutual->photosHolder.back());
        ++globalCounter;
    }
}

void StartScreenController::ApplyConvertedTexture(int slotIndex, const engine::Texture2D& preview, const std::string& name,
                                                  const PixelArtPhotoHolder& record) {
    // The negative check comes before the cast to size_t, which would turn -1 into a huge index
    // and have SlotAt create slots without end.
    if (!resultsHolder || !resultSlotTemplate || slotIndex < 0) return;
    engine::Node* item = SlotAt(resultSlots, *resultSlotTemplate, resultsHolder, static_cast<std::size_t>(slotIndex));
    // SlotAt makes new slots hidden, and the start of a run hides the reused ones.
    item->SetActive(true);
    if (engine::Node* label = item->Find("Label"))
        if (auto* text = label->GetComponent<engine::Text>()) text->text = name;
    // The slot gets a Texture2D object of its own with shared ownership, so the image does not
    // hold a reference to the caller's object.
    ShowPreview(item->Find("PreviewBox/Preview"), std::make_shared<engine::Texture2D>(preview), kPreviewWidth);
    // A reused slot may have been switched off in an earlier run, so its toggle is set again.
    if (engine::Node* keep = item->Find("Keep"))
        if (auto* toggle = keep->GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
    if (auto* colors = item->GetComponent<ConvertedImageController>()) colors->SetCollors(record.colors);
}

}  // namespace app
