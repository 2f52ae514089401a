/*
 * Switches the dialog views and the layer they open on. ActivateDialog turns the layer on and
 * shows the view for the given mode; DeactivateAllDialogs hides the views and then the layer, and
 * is also what a press on the background button does. The views are plain node pointers set from
 * outside, and one that is null is skipped.
 */
#include "app/shell/dialog_controller.hpp"

#include "app/board/node_lookup.hpp"
#include "app/shell/screen_controler.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/button.hpp"

namespace app {

namespace {

void Show(engine::Node* view, bool show) {
    if (view) view->SetActive(show);
}

}  // namespace

// The views are copied because Awake has no lookup for them. A copied background button is kept
// too, as Awake searches only when the pointer is null.
DialogController::DialogController(const DialogController& other)
    : engine::BehaviourT<DialogController>(other), engine::InstanceSlot<DialogController>(other),
      dialogBackgroundButton(other.dialogBackgroundButton), settingsDialog(other.settingsDialog),
      rateDialog(other.rateDialog), myWorksChooseActionDialog(other.myWorksChooseActionDialog),
      languageDialog(other.languageDialog) {}

void DialogController::Awake() {
    if (!dialogBackgroundButton) dialogBackgroundButton = FindComponentNamed<engine::Button>(node(), "dialogBackgroundButton");
}

void DialogController::Start() {
    if (dialogBackgroundButton) dialogBackgroundButton->onClick.AddListener([this] { DeactivateAllDialogs(); });
}

void DialogController::ActivateDialog(DialogMode mode) {
    // The layer comes on first, since DeactivateAllDialogs may have left it off.
    if (node()) node()->SetActive(true);
    switch (mode) {
        case DialogMode::SettingsDialog:
            Show(languageDialog, false);
            Show(myWorksChooseActionDialog, false);
            Show(settingsDialog, true);
            break;
        case DialogMode::RateDialog:
            // At most one dialog at a time: the rate dialog can arrive over any other.
            HideDialogs();
            Show(rateDialog, true);
            break;
        case DialogMode::MyWorksChooseActionDialog:
            Show(settingsDialog, false);
            Show(languageDialog, false);
            Show(myWorksChooseActionDialog, true);
            break;
        case DialogMode::LanguageDialog:
            Show(settingsDialog, false);
            Show(languageDialog, true);
            break;
    }
}

// Hides the views but leaves the layer alone, so ActivateDialog can use it for a switch between
// dialogs without turning off the layer it has just turned on.
void DialogController::HideDialogs() {
    Show(settingsDialog, false);
    Show(myWorksChooseActionDialog, false);
    Show(languageDialog, false);
    Show(rateDialog, false);
}

void DialogController::DeactivateAllDialogs() {
    HideDialogs();
    if (node()) node()->SetActive(false);
}

void DialogController::DeactivateAllDialogsForAc() { HideDialogs(); }

// The pointers refer to string literals, so they stay valid after the controller is gone. A dialog
// that is not showing adds nothing, and with none open the list is empty.
std::vector<const char*> DialogController::OpenDialogs() const {
    std::vector<const char*> out;
    if (IsShowing(settingsDialog)) out.push_back("settings");
    if (IsShowing(rateDialog)) out.push_back("rate");
    if (IsShowing(myWorksChooseActionDialog)) out.push_back("my_works_action");
    if (IsShowing(languageDialog)) out.push_back("language");
    return out;
}

}  // namespace app
