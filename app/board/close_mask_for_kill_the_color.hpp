#pragma once

#include "engine/anim/animator.hpp"

namespace app {

// On the animation state of the kill-the-color splash: when the state has played to its end it
// reports back to the power-ups, once per entry.
class CloseMaskForKillTheColor : public engine::StateMachineBehaviour {
public:
    static constexpr float kEndMargin = 0.001f;

    float entryTime = 0.0f;
    float durrationOfAnim = 0.0f;
    bool animFinished = false;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace app
