/*
 * Switches the coloring screen's node on and off, and passes the done buttons of its two lists on
 * to the board's share step.
 */
#include "app/board/pixel_coloring_screen_controller.hpp"

#include "app/board/pixel_art.hpp"
#include "app/shell/footer_controller.hpp"
#include "app/shell/sound_controller.hpp"
#include "engine/core/node.hpp"

namespace app {

PixelColoringScreenController::PixelColoringScreenController(const PixelColoringScreenController& other)
    : engine::BehaviourT<PixelColoringScreenController>(other), engine::InstanceSlot<PixelColoringScreenController>(other), screen(other.screen) {}

void PixelColoringScreenController::ActivateScreen(bool show) {
    // Without a screen of its own set, the controller's own node is the one switched.
    if (engine::Node* n = screen ? screen : node()) n->SetActive(show);
    if (FooterController::footerController) FooterController::footerController->ActivateFooter(false);
}

void PixelColoringScreenController::DoneFilerButton() {
    if (SoundController::soundsController)
        SoundController::soundsController->PlaySound(SoundController::SOUND_IDS::STANDARD_BTN_CLICK);
    // Tested apart from the sound controller, so sharing still starts when no sound can be played.
    if (PixelArt::pixelArt) PixelArt::pixelArt->StartShare();
}

void PixelColoringScreenController::DoneBackgroundsButton() { DoneFilerButton(); }

}  // namespace app
