#include "app/photo/create_picture_screen_controller.hpp"

#include "app/shell/footer_controller.hpp"
#include "app/shell/header_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "engine/core/node.hpp"

namespace app {

namespace {
constexpr int kTitleCreate = 14;
constexpr int kTitleApp = 0;
constexpr int kFooterCreate = 2;
}  // namespace

engine::Node* CreatePictureScreenController::ScreenNode() const { return screen ? screen : node(); }

void CreatePictureScreenController::ActivateScreen(bool show) {
    if (engine::Node* n = ScreenNode()) n->SetActive(show);
    if (!show && HeaderController::headerController) HeaderController::headerController->SetTitle(kTitleApp);
}

void CreatePictureScreenController::OnEnable() {
    if (HeaderController::headerController) HeaderController::headerController->SetTitle(kTitleCreate);
    if (FooterController* footer = FooterController::footerController) {
        footer->SetActiveState(kFooterCreate);
        footer->ActivateFooter(true);
    }
}

void CreatePictureScreenController::BackButtonClicked() {
    if (ScreenControler::screenController) ScreenControler::screenController->ActivateCategoriesScreen();
}

}  // namespace app
