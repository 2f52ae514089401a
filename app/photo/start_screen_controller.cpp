/*
 * Drives the batch tool's input screen, from choosing files and a folder to filling the results.
 * Dialog answers and control changes are stored in members, and the Convert button's colour
 * follows them. A run is a coroutine that converts the files one after another on a worker thread
 * while the interface keeps drawing, hands the results to the mutual controller and shows them in
 * reusable slots. Two flags, one for an open dialog and one for a running conversion, keep the
 * browse and convert actions from overlapping.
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

std::string StartScreenController::FileUriName(const std::filesystem::path& path) {
    // The part after the last "/" is taken from the URI, not the path, so the name keeps its
    // percent-encoding. Without any "/", rfind gives npos, npos + 1 wraps to 0 and the whole text
    // is returned.
    const std::string uri = FileUri(path);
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

// A null field is ignored, so a scene may leave one out.
void StartScreenController::SetField(engine::Text* field, const std::string& text) {
    if (!field) return;
    field->text = text;
    // A field's hint, when it has one, shows while the field is empty.
    if (engine::Node* box = field->node()->parent())
        if (engine::Node* hint = box->Find("Hint")) hint->SetActive(text.empty());
}

void StartScreenController::BrowseForFilesSelected() {
    // Inputs must not change under a running conversion, and a second dialog must not open over
    // the first.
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

// The request is taken by value because the coroutine can outlive the click handler that built it.
engine::Routine StartScreenController::ShowDialog(FileDialogRequest request, bool forFiles) {
    dialogOpen_ = true;
    std::unique_ptr<PendingDialog> dialog = FileDialogs::Show(request);
    PendingDialog* d = dialog.get();
    // Polled once before waiting, so a dialog that is answered at once, such as the one returned
    // without an installed service, costs no extra frame. The raw pointer stays valid because the
    // owning dialog lives in this coroutine's frame.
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
        // rfind of an empty string matches at the end of the path, which would make the whole path
        // count as its folder.
        if (sep.empty()) continue;
        const std::size_t at = path.rfind(sep);
        // The separator that ends furthest right wins, whichever kind it is. With "\" and "/" as
        // separators, "C:\x/y.png" gives cuts at 3 and 5, so the folder is "C:\x/".
        if (at != std::string::npos && (cut == std::string::npos || at + sep.size() > cut)) cut = at + sep.size();
    }
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string StartScreenController::FilesFieldText(const std::vector<std::string>& selection) const {
    if (selection.empty()) return {};
    if (selection.size() == 1) return selection.front();
    // The folder comes from the first path alone; the others are not compared with it.
    return std::to_string(selection.size()) + " images from " + FolderOf(selection.front());
}

std::string StartScreenController::DefaultOutputFolder(const std::vector<std::string>& selection) const {
    if (selection.empty()) return {};
    // "/a/b/c.png" suggests "/a/b/converted/". A path without a separator has an empty folder,
    // which leaves the relative "converted/".
    return FolderOf(selection.front()) + "converted" + std::string(1, std::filesystem::path::preferred_separator);
}

void StartScreenController::FilesSelected(std::vector<std::string> selection) {
    paths = std::move(selection);
    // A cancelled dialog also arrives as an empty selection, so cancelling drops the files chosen
    // before, unlike the folder dialog, where it changes nothing.
    if (paths.empty()) {
        SetField(filesField, "");
        SetField(outputFolderField, "");
        CheckConvertButton();
        return;
    }
    SetField(filesField, FilesFieldText(paths));
    // The suggestion fills in a missing folder only; one chosen or suggested earlier survives a
    // new file selection.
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
    // A position between two steps counts as the lower one: 3.9 gives 3. The button needs no
    // update because CanConvert does not look at the size.
    gridSizeSliderValue = static_cast<int>(std::floor(value));
}

void StartScreenController::SetChecked(int difficulty, bool on) {
    // The index is used unchecked, so the difficulty must be a valid position in checkedSizes.
    checkedSizes[static_cast<std::size_t>(difficulty)] = on;
    CheckConvertButton();
}

bool StartScreenController::CanConvert() const {
    return !paths.empty() && !outputFolderPath.empty() &&
           std::any_of(checkedSizes.begin(), checkedSizes.end(), [](bool b) { return b; });
}

void StartScreenController::CheckConvertButton() {
    // This changes the colour and nothing else. A click on the grey button still reaches
    // ConvertButtonClicked, which flashes what is missing.
    if (convertButtonImage) convertButtonImage->color = CanConvert() ? kConvertReady : kConvertNotReady;
}

void StartScreenController::ConvertButtonClicked() {
    if (converting_ || dialogOpen_) return;
    // The three conditions are worked out separately so that all missing inputs flash on one
    // click. Panel 1 belongs to the difficulties and panel 2 to the folder.
    const bool noFiles = paths.empty();
    const bool noFolder = outputFolderPath.empty();
    const bool noDifficulty = std::none_of(checkedSizes.begin(), checkedSizes.end(), [](bool b) { return b; });
    if (noFiles) WrongInputAnimation(panelImage[0]);
    if (noFolder) WrongInputAnimation(panelImage[2]);
    if (noDifficulty) WrongInputAnimation(panelImage[1]);
    if (noFiles || noFolder || noDifficulty) return;
    // Slot numbers for the new run start at 0 again, in step with the results cleared in
    // ConvertImages.
    globalCounter = 0;
    StartCoroutine(ConvertImages());
}

void StartScreenController::ShowProgress(std::size_t done, std::size_t total, const std::string& what) {
    // With a total of 0 the bar shows full, which also avoids dividing by zero; 1 of 4 fills a
    // quarter.
    if (progressFill) progressFill->fillAmount = total ? static_cast<float>(done) / static_cast<float>(total) : 1.0f;
    if (progressText) {
        progressText->text = std::to_string(done) + " of " + std::to_string(total) +
                             (what.empty() ? std::string() : "  \xC2\xB7  " + what);
    }
}

engine::Routine StartScreenController::ConvertImages() {
    converting_ = true;
    skipped_.clear();
    // Slots from an earlier run are hidden rather than destroyed, and SlotAt hands them out again.
    for (engine::Node* slot : resultSlots) slot->SetActive(false);
    if (MutualController* mutual = MutualController::mutualController) mutual->Clear();
    if (loadingPanel) loadingPanel->SetActive(true);
    SetField(statusText, "");

    // The list is copied before the first wait, so a later change to paths does not affect this
    // run.
    std::vector<std::string> uris;
    uris.reserve(paths.size());
    for (const std::string& p : paths) uris.push_back(FileUri(p));
    for (std::size_t i = 0; i < uris.size(); ++i) co_await OutputRoutine(uris[i], i, uris.size());
    ShowProgress(uris.size(), uris.size(), "");

    if (loadingPanel) loadingPanel->SetActive(false);
    converting_ = false;
    // Said on both screens: the results screen is the one showing once the run is over.
    std::string skipped;
    // Only the first skipped file is named, with " ..." standing for the rest. With nothing
    // skipped the text is empty and clears both status lines.
    if (!skipped_.empty()) {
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
    std::future<FileConversion> work = std::async(std::launch::async, [uri, sizeIndex, difficulties] {
        return ConvertImageFile(uri, sizeIndex, difficulties);
    });
    // The future lives in this coroutine's frame, so the pointer holds across the wait. A zero
    // timeout only asks whether the work is done and does not block the frame.
    std::future<FileConversion>* pending = &work;
    co_await engine::WaitUntil(
        [pending] { return pending->wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    // The result is ready by now, so this does not block; an exception thrown in the worker would
    // be rethrown here.
    FileConversion file = work.get();
    if (!file.error.empty()) {
        engine::Log::Warn("skipped {}: {}", shown, file.error);
        skipped_.push_back(std::filesystem::path(shown).filename().string() + " (" + file.error + ")");
        co_return;
    }
    MutualController* mutual = MutualController::mutualController;
    if (!mutual) co_return;
    for (ConvertedImage& r : file.results) {
        // The returned name is the one to show, since AddResult may have added a suffix to avoid a
        // duplicate. It and both back() references are used before the next result is appended,
        // which could move the stored elements.
        const std::string& name = mutual->AddResult(std::move(r.name), std::move(r.preview), std::move(r.record));
        ApplyConvertedTexture(globalCounter, mutual->convertedTextures.back(), name, mutual->photosHolder.back());
        ++globalCounter;
    }
}

void StartScreenController::ApplyConvertedTexture(int slotIndex, const engine::Texture2D& preview, const std::string& name,
                                                  const PixelArtPhotoHolder& record) {
    // Without a holder or template the result is still kept by the mutual controller; it just gets
    // no slot.
    if (!resultsHolder || !resultSlotTemplate || slotIndex < 0) return;
    engine::Node* item = SlotAt(resultSlots, *resultSlotTemplate, resultsHolder, static_cast<std::size_t>(slotIndex));
    item->SetActive(true);
    if (engine::Node* label = item->Find("Label"))
        if (auto* text = label->GetComponent<engine::Text>()) text->text = name;
    // The slot receives its own copy of the preview, so it does not depend on an element of
    // convertedTextures that moves when the vector grows.
    ShowPreview(item->Find("PreviewBox/Preview"), std::make_shared<engine::Texture2D>(preview), kPreviewWidth);
    // Switched on explicitly because a reused slot may still be off from an earlier run.
    if (engine::Node* keep = item->Find("Keep"))
        if (auto* toggle = keep->GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
    if (auto* colors = item->GetComponent<ConvertedImageController>()) colors->SetCollors(record.colors);
}

}  // namespace app
