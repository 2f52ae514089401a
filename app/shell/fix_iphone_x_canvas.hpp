#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// On a root canvas scaled from a reference resolution: on screens taller than twice their width
// the reference becomes 9:16 and follows the width, so the interface is not squeezed sideways.
class FixIphoneXCanvas : public engine::BehaviourT<FixIphoneXCanvas> {
public:
    // The fix for a screen of `width` x `height` pixels; a width of 0 (no screen yet) changes nothing.
    void Apply(int width, int height);

protected:
    void OnEnable() override;
};

}  // namespace app
