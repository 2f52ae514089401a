#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/ui/back_key.hpp"

namespace app {

// On the coloring view, whose header is hidden: the device back key takes the back rule.
class ChoosingColoringView : public engine::BehaviourT<ChoosingColoringView> {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::BackKey::Handle backKey_;
};

}  // namespace app
