#pragma once

#include "app/services/miscellaneous_helper.hpp"
#include "engine/core/behaviour.hpp"

namespace app {

// The bridge to the device and to outside services.
class CommunicationController : public engine::BehaviourT<CommunicationController> {
public:
    static inline CommunicationController* communicationController = nullptr;

    CommunicationController() { communicationController = this; }
    CommunicationController(const CommunicationController& other) : engine::BehaviourT<CommunicationController>(other) { communicationController = this; }
    ~CommunicationController() override {
        if (communicationController == this) communicationController = nullptr;
    }

    // One short device vibration.
    void Vibrate() { MiscellaneousHelper::Library().Vibrate(); }
};

}  // namespace app
