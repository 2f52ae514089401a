#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

// The coloring screen as the screen switcher sees it. One instance, in
// `pixelColoringScreenController`.
class PixelColoringScreenController : public engine::BehaviourT<PixelColoringScreenController>, public engine::InstanceSlot<PixelColoringScreenController> {
public:
    static constexpr engine::Instance<PixelColoringScreenController> pixelColoringScreenController{};

    // The screen that is shown and hidden; the controller's own node when not set.
    engine::Node* screen = nullptr;

    PixelColoringScreenController() = default;
    PixelColoringScreenController(const PixelColoringScreenController& other);

    // Shows or hides the board; the footer is hidden either way.
    void ActivateScreen(bool show);
    // The done buttons of the effects and backgrounds lists: on to the share screen.
    void DoneFilerButton();
    void DoneBackgroundsButton();
};

}  // namespace app
