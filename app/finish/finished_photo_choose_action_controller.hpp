#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/node.hpp"

namespace app {

// The action bar under a finished picture. One instance, in `finishedPhotoChooseActionController`.
class FinishedPhotoChooseActionController : public engine::BehaviourT<FinishedPhotoChooseActionController>, public engine::InstanceSlot<FinishedPhotoChooseActionController> {
public:
    static constexpr engine::Instance<FinishedPhotoChooseActionController> finishedPhotoChooseActionController{};

    // The bar that is shown and hidden; the controller's own node when not set.
    engine::Node* bar = nullptr;

    FinishedPhotoChooseActionController() = default;
    FinishedPhotoChooseActionController(const FinishedPhotoChooseActionController& other)
        : engine::BehaviourT<FinishedPhotoChooseActionController>(other), engine::InstanceSlot<FinishedPhotoChooseActionController>(other), bar(other.bar) {}

    void Activate(bool show) {
        if (engine::Node* n = bar ? bar : node()) n->SetActive(show);
    }
};

}  // namespace app
