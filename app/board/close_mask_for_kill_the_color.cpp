#include "app/board/close_mask_for_kill_the_color.hpp"

#include "app/board/power_ups_controller.hpp"
#include "engine/core/time.hpp"

namespace app {

REGISTER_STATE_BEHAVIOUR(CloseMaskForKillTheColor);

void CloseMaskForKillTheColor::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& state) {
    entryTime = static_cast<float>(engine::Time::time);
    durrationOfAnim = state.length;
    animFinished = false;
}

void CloseMaskForKillTheColor::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& state) {
    // The state's own clock, so an animator on unscaled time ends on time too.
    if (animFinished || state.time < durrationOfAnim - kEndMargin) return;
    animFinished = true;
    if (PowerUpsController::powerUpsController) PowerUpsController::powerUpsController->FinishKillTheColor();
}

}  // namespace app
