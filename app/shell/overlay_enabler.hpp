#pragma once

#include "engine/core/behaviour.hpp"

namespace engine {
class Node;
}

namespace app {

// Shows `overlayObject` while the view it sits on shows.
class OverlayEnabler : public engine::BehaviourT<OverlayEnabler> {
public:
    engine::Node* overlayObject = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace app
