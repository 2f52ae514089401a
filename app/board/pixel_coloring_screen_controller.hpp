#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// The coloring screen as the screen switcher sees it. One instance, in
// `pixelColoringScreenController`.
class PixelColoringScreenController : public engine::BehaviourT<PixelColoringScreenController> {
public:
    static inline PixelColoringScreenController* pixelColoringScreenController = nullptr;

    // The screen that is shown and hidden; the controller's own node when not set.
    engine::Node* screen = nullptr;

    PixelColoringScreenController();
    PixelColoringScreenController(const PixelColoringScreenController& other);
    ~PixelColoringScreenController() override;

    // Shows or hides the board; the footer is hidden either way.
    void ActivateScreen(bool show);
    // The done buttons of the effects and backgrounds lists: on to the share screen.
    void DoneFilerButton();
    void DoneBackgroundsButton();
};

}  // namespace app
