#pragma once

#include "engine/anim/animator.hpp"

namespace app {

// On the drawer's closing state: hides the drawer once the closing animation has played,
// once per closing.
class CloseDrawerBehaviour : public engine::StateMachineBehaviour {
public:
    float entryTime = 0.0f;
    float exitTime = 0.0f;
    float durrationOfAnim = 0.0f;
    bool animFinished = false;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

protected:
    // What the end of the animation does.
    virtual void Finished();
};

}  // namespace app
