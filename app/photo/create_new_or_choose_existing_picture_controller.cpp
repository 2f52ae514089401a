/*
 * Connects one button to the create-picture screen: waking finds the button if the scene gave
 * none, starting binds its click, and the click swaps the screens.
 */
#include "app/photo/create_new_or_choose_existing_picture_controller.hpp"

#include "app/photo/create_picture_screen_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/shell_parts.hpp"
#include "engine/core/node.hpp"

namespace app {

void CreateNewOrChooseExistingPictureController::Awake() {
    if (!createNewCustomPictureButton) createNewCustomPictureButton = FindButton(ScreenNode(), "createNewCustomPictureButton");
}

void CreateNewOrChooseExistingPictureController::Start() {
    BindClick(createNewCustomPictureButton, [this] { OpenCreateNewCustomPictureScreen(); });
}

void CreateNewOrChooseExistingPictureController::ActivateScreen(bool show) {
    if (engine::Node* n = ScreenNode()) n->SetActive(show);
}

void CreateNewOrChooseExistingPictureController::OpenCreateNewCustomPictureScreen() {
    // Hiding comes first; in the other order the create-picture screen would be hidden again right
    // after being shown.
    if (ScreenControler::screenController) ScreenControler::screenController->DeactivateAllScreens();
    if (CreatePictureScreenController* create = CreatePictureScreenController::createPictureScreenController)
        create->ActivateScreen(true);
}

}  // namespace app
