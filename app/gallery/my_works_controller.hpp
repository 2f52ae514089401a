#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Node;
}

namespace app {

// The My Works screen: the pictures the user has started and made. One instance, in
// `myWorksController`.
class MyWorksController : public engine::BehaviourT<MyWorksController>, public engine::InstanceSlot<MyWorksController> {
public:
    static constexpr engine::Instance<MyWorksController> myWorksController{};

    // The screen that is shown and hidden; the controller's own node when not set.
    engine::Node* screen = nullptr;

    MyWorksController() = default;
    MyWorksController(const MyWorksController& other)
        : engine::BehaviourT<MyWorksController>(other), engine::InstanceSlot<MyWorksController>(other), screen(other.screen) {}

    // Shows or hides the screen. Either way the footer shows and the header's back button too;
    // while shown the header reads "My Works" and the footer marks its tab.
    void ActivateScreen(bool show);
    engine::Node* ScreenNode() const;
};

}  // namespace app
