#pragma once

#include <memory>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/node.hpp"

namespace app {

// The share screen. One instance, in `shareController`.
class ShareController : public engine::BehaviourT<ShareController>, public engine::InstanceSlot<ShareController> {
public:
    static constexpr engine::Instance<ShareController> shareController{};

    // The record being shared.
    std::shared_ptr<PixelArtPhotoHolder> holder;
    // The screen that is shown and hidden; the controller's own node when not set.
    engine::Node* screen = nullptr;

    ShareController() = default;
    ShareController(const ShareController& other)
        : engine::BehaviourT<ShareController>(other), engine::InstanceSlot<ShareController>(other), holder(other.holder), screen(other.screen) {}

    void SetHolder(std::shared_ptr<PixelArtPhotoHolder> record) { holder = std::move(record); }
    // Shows or hides the screen. The header shows either way; the footer hides while the screen
    // shows and comes back when it goes; the title reads "Share" while shown.
    void ActivateScreen(bool show);
    engine::Node* ScreenNode() const { return screen ? screen : node(); }
};

}  // namespace app
