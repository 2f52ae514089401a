#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/node.hpp"

namespace app {

// The tab bar at the bottom. One instance, in `footerController`.
class FooterController : public engine::BehaviourT<FooterController> {
public:
    static inline FooterController* footerController = nullptr;

    // The bar that is shown and hidden; the controller's own node when not set.
    engine::Node* footer = nullptr;

    FooterController() { footerController = this; }
    FooterController(const FooterController& other) : engine::BehaviourT<FooterController>(other), footer(other.footer) {
        footerController = this;
    }
    ~FooterController() override {
        if (footerController == this) footerController = nullptr;
    }

    void ActivateFooter(bool show) {
        if (engine::Node* n = footer ? footer : node()) n->SetActive(show);
    }
};

}  // namespace app
