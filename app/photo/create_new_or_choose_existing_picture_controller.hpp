#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace app {

// The screen that offers a new picture from a photo: one button that opens the create-picture
// screen. One instance, in `createNewOrChooseExistingPictureController`.
class CreateNewOrChooseExistingPictureController
    : public engine::BehaviourT<CreateNewOrChooseExistingPictureController>,
      public engine::InstanceSlot<CreateNewOrChooseExistingPictureController> {
public:
    static constexpr engine::Instance<CreateNewOrChooseExistingPictureController> createNewOrChooseExistingPictureController{};

    // The screen that is shown and hidden; the controller's own node when not set.
    engine::Node* screen = nullptr;
    // Found by name when not set.
    engine::Button* createNewCustomPictureButton = nullptr;

    CreateNewOrChooseExistingPictureController() = default;
    CreateNewOrChooseExistingPictureController(const CreateNewOrChooseExistingPictureController& other)
        : engine::BehaviourT<CreateNewOrChooseExistingPictureController>(other),
          engine::InstanceSlot<CreateNewOrChooseExistingPictureController>(other), screen(other.screen),
          createNewCustomPictureButton(other.createNewCustomPictureButton) {}

    // Shows or hides the screen; the bars stay as they are.
    void ActivateScreen(bool show);
    // All screens hidden, the create-picture screen shown; no click of its own.
    void OpenCreateNewCustomPictureScreen();
    engine::Node* ScreenNode() const { return screen ? screen : node(); }

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace app
