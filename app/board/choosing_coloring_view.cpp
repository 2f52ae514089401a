/*
 * Listens for the back key while enabled and sends it to the header's last active screen;
 * disabling drops the handle and ends the listening.
 */
#include "app/board/choosing_coloring_view.hpp"

#include "app/shell/header_controller.hpp"
#include "engine/scene/layout.hpp"

namespace app {

REGISTER_BEHAVIOUR(ChoosingColoringView);

void ChoosingColoringView::OnEnable() {
    backKey_ = engine::BackKey::Listen([] {
        if (HeaderController::headerController) HeaderController::headerController->OpenLastActiveScreen();
    });
}

void ChoosingColoringView::OnDisable() { backKey_.Reset(); }

}  // namespace app
