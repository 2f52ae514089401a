#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// On the coloring view, whose header is hidden: the device back key takes the back rule.
class ChoosingColoringView : public engine::BehaviourT<ChoosingColoringView> {
protected:
    void Update() override;
};

}  // namespace app
