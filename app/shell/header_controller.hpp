#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/node.hpp"

namespace app {

// The bar at the top of every screen but the board. One instance, in `headerController`.
class HeaderController : public engine::BehaviourT<HeaderController> {
public:
    static inline HeaderController* headerController = nullptr;

    // The bar that is shown and hidden; the controller's own node when not set.
    engine::Node* header = nullptr;

    HeaderController() { headerController = this; }
    HeaderController(const HeaderController& other) : engine::BehaviourT<HeaderController>(other), header(other.header) {
        headerController = this;
    }
    ~HeaderController() override {
        if (headerController == this) headerController = nullptr;
    }

    // The back rule and the settings dialog belong to the screen switcher and the dialogs; until
    // they exist the board's buttons reach these and nothing changes.
    void OpenLastActiveScreen() {}
    void OpenSettingsDialog() {}

    void ActivateHeader(bool show) {
        if (engine::Node* n = header ? header : node()) n->SetActive(show);
    }
};

}  // namespace app
