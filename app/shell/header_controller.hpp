#pragma once

#include "app/shell/screen_controler.hpp"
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
    engine::Node* backButton = nullptr;
    engine::Node* burgerButton = nullptr;

    HeaderController() = default;
    HeaderController(const HeaderController& other) : engine::BehaviourT<HeaderController>(other), engine::InstanceSlot<HeaderController>(other), header(other.header), backButton(other.backButton), burgerButton(other.burgerButton) {}

    // Until the full back rule exists, back leads to the gallery.
    void OpenLastActiveScreen() {
        if (ScreenControler* screens = ScreenControler::screenController) screens->ActivateCategoriesScreen();
    }
    // The settings dialog belongs to the dialogs; until they exist nothing changes.
    void OpenSettingsDialog() {}

    void ActivateHeader(bool show) {
        if (engine::Node* n = header ? header : node()) n->SetActive(show);
    }
};

}  // namespace app
