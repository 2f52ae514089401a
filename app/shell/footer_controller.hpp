#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/node.hpp"

namespace app {

// The tab bar at the bottom. One instance, in `footerController`.
class FooterController : public engine::BehaviourT<FooterController>, public engine::InstanceSlot<FooterController> {
public:
    static constexpr engine::Instance<FooterController> footerController{};

    // The bar that is shown and hidden; the controller's own node when not set.
    engine::Node* footer = nullptr;

    FooterController() = default;
    FooterController(const FooterController& other) : engine::BehaviourT<FooterController>(other), engine::InstanceSlot<FooterController>(other), footer(other.footer) {}

    // Which tab looks active: 0 gallery, 1 My Works, 2 create-picture, 3 none.
    void SetActiveState(int navNumber) { activeState = navNumber; }
    int activeState = 0;

    void ActivateFooter(bool show) {
        if (engine::Node* n = footer ? footer : node()) n->SetActive(show);
    }
};

}  // namespace app
