/*
 * Times the closing animation from state entry and hides the side menu when its length has passed.
 */
#include "app/shell/close_drawer_behaviour.hpp"

#include "app/shell/side_menu_controller.hpp"
#include "engine/core/time.hpp"

namespace app {

void CloseDrawerBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& state) {
    animFinished = false;
    entryTime = static_cast<float>(engine::Time::time);
    durrationOfAnim = state.length;
}

void CloseDrawerBehaviour::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&) {
    const float now = static_cast<float>(engine::Time::time);
    exitTime = now;
    // Ends a hair early to absorb float rounding: entered at 10 with length 0.25, it fires on the
    // first update from about 10.249. The flag stops later updates from firing again.
    if (now - entryTime >= durrationOfAnim - 0.001f && !animFinished) {
        animFinished = true;
        Finished();
    }
}

void CloseDrawerBehaviour::Finished() {
    if (SideMenuController::sideMenuController) SideMenuController::sideMenuController->ActivateSideMenu(false);
}

}  // namespace app
