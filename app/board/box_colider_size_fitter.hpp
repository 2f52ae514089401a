#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// Fits the touch area of an interface element to its rectangle's width once the frame in which
// it shows has been laid out; the height stays, the depth becomes 0.
class BoxColiderSizeFitter : public engine::BehaviourT<BoxColiderSizeFitter> {
protected:
    void OnEnable() override;

private:
    engine::Routine FitAtEndOfFrame();
};

}  // namespace app
