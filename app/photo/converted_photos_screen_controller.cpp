/*
 * Turns the name, save mode and keep toggles of the results screen into an export. Name edits go
 * straight to the shared MutualController, the mode stays here, and the toggles are read only on
 * saving. A save checks the name, gathers the toggles, then has MutualController write the list,
 * and a storage failure ends up in the status line.
 */
#include "app/photo/converted_photos_screen_controller.hpp"

#include "app/photo/mutual_controller.hpp"
#include "app/photo/start_screen_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/storage_error.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace app {

void ConvertedPhotosScreenController::JSONNameChanged(const std::string& text) {
    if (MutualController* mutual = MutualController::mutualController) mutual->jSonName = text;
    if (statusText) statusText->text = "";
}

void ConvertedPhotosScreenController::DropDownChanged(int choice) {
    dropDownValue = choice;
    if (newFileGroup) newFileGroup->SetActive(choice == 0);
    if (overwriteGroup) overwriteGroup->SetActive(choice != 0);
    if (statusText) statusText->text = "";
}

void ConvertedPhotosScreenController::SaveButtonClicked() {
    MutualController* mutual = MutualController::mutualController;
    if (!mutual) return;
    if (mutual->jSonName.empty()) {
        flash_.Flash(*this, panelImage0);
        return;
    }
    if (!MutualController::IsPlainFileName(mutual->jSonName)) {
        flash_.Flash(*this, panelImage0);
        if (statusText) statusText->text = "The list name must be a plain file name, without folders, separators or \"..\"";
        return;
    }
    // Emptied first, since a retry after a failed save would otherwise append to the earlier
    // answers.
    mutual->imagesToConvert.clear();
    if (StartScreenController* input = StartScreenController::startScreenController) {
        for (engine::Node* slot : input->resultSlots) {
            // Hidden slots add no entry, so the flags follow the shown slots: shown, hidden, shown
            // gives two flags, not three. A shown slot without a toggle counts as not kept.
            if (!slot->activeSelf()) continue;
            engine::Node* keep = slot->Find("Keep");
            auto* toggle = keep ? keep->GetComponent<engine::Toggle>() : nullptr;
            mutual->imagesToConvert.push_back(toggle && toggle->isOn());
        }
    }
    try {
        const ExportReport report =
            mutual->CreateJSON(dropDownValue == 0 ? ListFileMode::NewFile : ListFileMode::Overwrite);
        // Reached only when CreateJSON did not throw, so an old failure message goes away before
        // the saved report is shown.
        ShowStatus("");
        mutual->ShowSaved(report);
    } catch (const engine::StorageError& e) {
        engine::Log::Warn("export failed: {}", e.what());
        ShowStatus(std::string("Not saved: ") + e.what());
    }
}

void ConvertedPhotosScreenController::ShowStatus(const std::string& text) {
    if (statusText) statusText->text = text;
}

void ConvertedPhotosScreenController::BackButtonClicked() {
    if (MutualController* mutual = MutualController::mutualController) mutual->ChangeScreen(0);
}

}  // namespace app
