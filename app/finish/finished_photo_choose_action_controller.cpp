/*
 * Routes the button presses of the finished-picture bar and of its dialog twin to the parts of the
 * app that do the work. Start binds each button to a handler, and a handler looks up the single
 * instance it needs at the moment of the press, doing without that step when there is none. The
 * two classes meet in the dialog's HomeClicked, which hides the dialog and shows the bar again.
 */
#include "app/finish/finished_photo_choose_action_controller.hpp"

#include "app/board/pixel_art.hpp"
#include "app/finish/choosing_background_view.hpp"
#include "app/finish/choosing_filter_view.hpp"
#include "app/finish/custimize_controls.hpp"
#include "app/finish/save_photo_helper.hpp"
#include "app/finish/slot_button.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/services/communication_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/shell_parts.hpp"
#include "engine/ui/button.hpp"

namespace app {

// Hands over the instance slot with each handler instead of `this`.
void FinishedPhotoChooseActionController::Start() {
    BindThroughSlot(custimizeButton, finishedPhotoChooseActionController, &FinishedPhotoChooseActionController::CustimizeClicked);
    BindThroughSlot(shareButton, finishedPhotoChooseActionController, &FinishedPhotoChooseActionController::ShareClicked);
    BindThroughSlot(homeButton, finishedPhotoChooseActionController, &FinishedPhotoChooseActionController::HomeClicked);
    BindThroughSlot(saveButton, finishedPhotoChooseActionController, &FinishedPhotoChooseActionController::SaveClicked);
    BindThroughSlot(printButton, finishedPhotoChooseActionController, &FinishedPhotoChooseActionController::PrintClicked);
    BindThroughSlot(replayButton, finishedPhotoChooseActionController, &FinishedPhotoChooseActionController::ReplayClicked);
}

// Hides the bar before showing the customize controls, so the two are not up together.
void FinishedPhotoChooseActionController::CustimizeClicked() {
    Activate(false);
    if (CustimizeControls* c = CustimizeControls::custimizeControls) c->Activate(true);
}

// PlayClick comes before the lookup, so the press is acknowledged even when there is no board.
void FinishedPhotoChooseActionController::ShareClicked() {
    PlayClick();
    if (PixelArt* board = PixelArt::pixelArt) board->StartShare();
}

// Only switches the screen; the bar's own active state is left as it is.
void FinishedPhotoChooseActionController::HomeClicked() {
    if (ScreenControler* screens = ScreenControler::screenController) screens->ActivateCategoriesScreen();
}

// Unlike share, print and replay, this does not call PlayClick.
void FinishedPhotoChooseActionController::SaveClicked() {
    if (SavePhotoHelper* saver = SavePhotoHelper::savePhotoHelper) saver->TakeScreenShotAndSavePhoto();
}

void FinishedPhotoChooseActionController::PrintClicked() {
    PlayClick();
    const int code = PixelArt::currentCategory, index = PixelArt::currentImage;
    const AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    // The sheet is made from the gallery's record for the current category and index, not from the
    // board object. Without a record or a bridge nothing is printed.
    const std::shared_ptr<PixelArtPhotoHolder> record = gallery ? gallery->RecordAt(code, index) : nullptr;
    if (CommunicationController* bridge = CommunicationController::communicationController; bridge && record)
        bridge->PrintSheet(*record, MyWorksChooseActionDialog::TitleOf(code, index));
}

// Only starts the replay; hiding the bar and bringing it back is not done here.
void FinishedPhotoChooseActionController::ReplayClicked() {
    PlayClick();
    if (PixelArt* board = PixelArt::pixelArt) board->StartReplay();
}

void FinishedChooseActionDialog::Start() {
    BindThroughSlot(addFilterButton, finishedChooseActionDialog, &FinishedChooseActionDialog::AddFilterClicked);
    BindThroughSlot(addBackGroundButton, finishedChooseActionDialog, &FinishedChooseActionDialog::AddBackgroundlicked);
    BindThroughSlot(shareButton, finishedChooseActionDialog, &FinishedChooseActionDialog::ShareClicked);
    BindThroughSlot(homeButton, finishedChooseActionDialog, &FinishedChooseActionDialog::HomeClicked);
    BindThroughSlot(closeButton, finishedChooseActionDialog, &FinishedChooseActionDialog::CloseClicked);
}

// The dialog closes whether or not the effects view exists.
void FinishedChooseActionDialog::AddFilterClicked() {
    if (ChoosingFilterView* v = ChoosingFilterView::choosingFilterView) v->GoToEfects();
    ActivateDialog(false);
}

void FinishedChooseActionDialog::AddBackgroundlicked() {
    if (ChoosingBackgroundView* v = ChoosingBackgroundView::choosingBackgroundView) v->GoToBackgrounds();
    ActivateDialog(false);
}

// Goes through the My Works dialog's share, while the bar's share button calls the board directly.
void FinishedChooseActionDialog::ShareClicked() {
    ActivateDialog(false);
    if (MyWorksChooseActionDialog* d = MyWorksChooseActionDialog::myWorksChooseActionDialog) d->ShareClicked();
}

// Leads back to the action bar, not to the categories screen as the bar's own HomeClicked does.
// CloseClicked ends up here as well.
void FinishedChooseActionDialog::HomeClicked() {
    ActivateDialog(false);
    if (FinishedPhotoChooseActionController* bar = FinishedPhotoChooseActionController::finishedPhotoChooseActionController)
        bar->Activate(true);
}

}  // namespace app
