#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Node;
}

namespace app {

// The create-picture screen: camera or gallery photo to a picture. One instance, in
// `createPictureScreenController`.
class CreatePictureScreenController : public engine::BehaviourT<CreatePictureScreenController>,
                                      public engine::InstanceSlot<CreatePictureScreenController> {
public:
    static constexpr engine::Instance<CreatePictureScreenController> createPictureScreenController{};

    // The screen that is shown and hidden; the controller's own node when not set.
    engine::Node* screen = nullptr;

    CreatePictureScreenController() = default;
    CreatePictureScreenController(const CreatePictureScreenController& other)
        : engine::BehaviourT<CreatePictureScreenController>(other), engine::InstanceSlot<CreatePictureScreenController>(other),
          screen(other.screen) {}

    // Shows or hides the screen; the bars are set when it becomes visible (OnEnable) and the
    // title goes back to the app's name when it is hidden.
    void ActivateScreen(bool show);
    // Back from this screen: to the gallery.
    void BackButtonClicked();
    engine::Node* ScreenNode() const;

protected:
    void OnEnable() override;
};

}  // namespace app
