/*
 * Looks for the Escape key every frame and, when a header controller exists, has it open the last
 * active screen.
 */
#include "app/board/choosing_coloring_view.hpp"

#include "app/shell/header_controller.hpp"
#include "engine/core/input.hpp"
#include "engine/scene/layout.hpp"

namespace app {

REGISTER_BEHAVIOUR(ChoosingColoringView);

void ChoosingColoringView::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && HeaderController::headerController)
        HeaderController::headerController->OpenLastActiveScreen();
}

}  // namespace app
