#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Node;
}

namespace app {

// The screen that offers a new picture from a photo or one of the user's earlier ones. One
// instance, in `createNewOrChooseExistingPictureController`.
class CreateNewOrChooseExistingPictureController
    : public engine::BehaviourT<CreateNewOrChooseExistingPictureController>,
      public engine::InstanceSlot<CreateNewOrChooseExistingPictureController> {
public:
    static constexpr engine::Instance<CreateNewOrChooseExistingPictureController> createNewOrChooseExistingPictureController{};

    // The screen that is shown and hidden; the controller's own node when not set.
    engine::Node* screen = nullptr;

    CreateNewOrChooseExistingPictureController() = default;
    CreateNewOrChooseExistingPictureController(const CreateNewOrChooseExistingPictureController& other)
        : engine::BehaviourT<CreateNewOrChooseExistingPictureController>(other),
          engine::InstanceSlot<CreateNewOrChooseExistingPictureController>(other), screen(other.screen) {}

    // Shows or hides the screen; the bars stay as they are.
    void ActivateScreen(bool show);
    engine::Node* ScreenNode() const { return screen ? screen : node(); }
};

}  // namespace app
