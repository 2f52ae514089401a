#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/node.hpp"

namespace app {

// The action bar under a finished picture. One instance, in `finishedPhotoChooseActionController`.
class FinishedPhotoChooseActionController : public engine::BehaviourT<FinishedPhotoChooseActionController> {
public:
    static inline FinishedPhotoChooseActionController* finishedPhotoChooseActionController = nullptr;

    // The bar that is shown and hidden; the controller's own node when not set.
    engine::Node* bar = nullptr;

    FinishedPhotoChooseActionController() { finishedPhotoChooseActionController = this; }
    FinishedPhotoChooseActionController(const FinishedPhotoChooseActionController& other)
        : engine::BehaviourT<FinishedPhotoChooseActionController>(other), bar(other.bar) {
        finishedPhotoChooseActionController = this;
    }
    ~FinishedPhotoChooseActionController() override {
        if (finishedPhotoChooseActionController == this) finishedPhotoChooseActionController = nullptr;
    }

    void Activate(bool show) {
        if (engine::Node* n = bar ? bar : node()) n->SetActive(show);
    }
};

}  // namespace app
