#include "app/gallery/my_works_choose_action_dialog.hpp"

#include <string>

#include "app/board/pixel_art.hpp"
#include "app/data/category_code.hpp"
#include "app/finish/custimize_controls.hpp"
#include "app/finish/share_controller.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/special_category_controller.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/button.hpp"

namespace app {

namespace {

void Show(engine::Node* n, bool show) {
    if (n) n->SetActive(show);
}

void Bind(engine::Node* n, void (MyWorksChooseActionDialog::*action)()) {
    if (!n) return;
    auto* button = n->GetComponent<engine::Button>();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    // Through the slot, so a press during tear-down does nothing.
    button->onClick.AddListener([action] {
        if (MyWorksChooseActionDialog* d = MyWorksChooseActionDialog::myWorksChooseActionDialog) (d->*action)();
    });
}

void CloseAll() {
    if (DialogController* dialogs = DialogController::dialogController) dialogs->DeactivateAllDialogs();
}

void ShowBoardTools(bool customizing) {
    if (CustimizeControls* c = CustimizeControls::custimizeControls) c->Activate(customizing);
    if (PixelArt* board = PixelArt::pixelArt) {
        Show(board->colorsObject, !customizing);
        Show(board->coloringStuff, !customizing);
    }
}

}  // namespace

void MyWorksChooseActionDialog::Start() {
    Bind(closeButton, &MyWorksChooseActionDialog::CloseClicked);
    Bind(addTextureButton, &MyWorksChooseActionDialog::CustimizeClicked);
    Bind(continueButton, &MyWorksChooseActionDialog::OpenClicked);
    Bind(deleteButton, &MyWorksChooseActionDialog::DeleteClicked);
    Bind(shareButton, &MyWorksChooseActionDialog::ShareClicked);
    Bind(restartAndOpenButton, &MyWorksChooseActionDialog::RestartClicked);
}

void MyWorksChooseActionDialog::ActivateDialog(bool show) {
    if (node()) node()->SetActive(show);
}

void MyWorksChooseActionDialog::SetDialog(const PixelArtPhotoHolder* record) {
    if (!record) return;
    Show(addTextureButton, record->isFinished);
    Show(continueButton, !record->isFinished);
    Show(shareButton, true);
    Show(deleteButton, record->isFromDevice);
}

void MyWorksChooseActionDialog::CloseClicked() { CloseAll(); }

void MyWorksChooseActionDialog::OpenClicked() {
    coloringClickedFromMyWorks = true;
    CloseAll();
    if (AllCategoriesController* g = AllCategoriesController::allCategoriesController) g->OpenStartColoring(g->nameOfImageForColoring);
}

void MyWorksChooseActionDialog::CustimizeClicked() {
    coloringClickedFromMyWorks = true;
    CloseAll();
    addTextureFromMyWorksClicked = true;
    if (AllCategoriesController* g = AllCategoriesController::allCategoriesController) g->OpenStartColoring(g->nameOfImageForColoring);
    ShowBoardTools(true);
}

void MyWorksChooseActionDialog::RestartClicked() {
    addTextureFromMyWorksClicked = false;
    CloseAll();
    AllCategoriesController* g = AllCategoriesController::allCategoriesController;
    if (g) {
        switch (currentCategory) {
            case CategoryCode::CUSTOM_PHOTOS: g->ResetCustomPhoto(currentPhoto); break;
            case CategoryCode::BONUS_CONTENT: g->ResetBonusPhoto(currentPhoto); break;
            case CategoryCode::SPECIAL_EVENT:
                if (SpecialCategoryController* s = SpecialCategoryController::instance) s->ResetPhotoSpecialEvent(currentPhoto);
                break;
            default: g->ResetPhoto(currentCategory, currentPhoto); break;
        }
    }
    ShowBoardTools(false);
}

void MyWorksChooseActionDialog::ShareClicked() {
    AllCategoriesController* g = AllCategoriesController::allCategoriesController;
    std::shared_ptr<PixelArtPhotoHolder> record = g ? g->RecordAt(currentCategory, currentPhoto) : nullptr;
    if (!record) return;  // nothing to share: the dialog stays
    shareClickedFromMyWorks = true;
    CloseAll();
    if (ScreenControler* screens = ScreenControler::screenController) screens->DeactivateAllScreens();
    if (ShareController* share = ShareController::shareController) {
        share->SetHolder(std::move(record));
        share->ActivateScreen(true);
    }
}

void MyWorksChooseActionDialog::DeleteClicked() {
    if (AllCategoriesController* g = AllCategoriesController::allCategoriesController)
        g->DeleteCustomPhoto("customImage" + std::to_string(currentPhoto));
    CloseAll();
}

}  // namespace app
