#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/node.hpp"

namespace app {

// The bar at the top of every screen but the board. One instance, in `headerController`.
class HeaderController : public engine::BehaviourT<HeaderController>, public engine::InstanceSlot<HeaderController> {
public:
    static constexpr engine::Instance<HeaderController> headerController{};

    // The bar that is shown and hidden; the controller's own node when not set.
    engine::Node* header = nullptr;

    HeaderController() = default;
    HeaderController(const HeaderController& other) : engine::BehaviourT<HeaderController>(other), engine::InstanceSlot<HeaderController>(other), header(other.header) {}

    // The back rule and the settings dialog belong to the screen switcher and the dialogs; until
    // they exist the board's buttons reach these and nothing changes.
    void OpenLastActiveScreen() {}
    void OpenSettingsDialog() {}

    void ActivateHeader(bool show) {
        if (engine::Node* n = header ? header : node()) n->SetActive(show);
    }
};

}  // namespace app
