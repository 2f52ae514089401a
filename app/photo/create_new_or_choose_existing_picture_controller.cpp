#include "app/photo/create_new_or_choose_existing_picture_controller.hpp"

#include "engine/core/node.hpp"

namespace app {

void CreateNewOrChooseExistingPictureController::ActivateScreen(bool show) {
    if (engine::Node* n = ScreenNode()) n->SetActive(show);
}

}  // namespace app
