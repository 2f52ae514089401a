#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// Registers the reminders' channel with the local-notification service when it starts; it sits
// on the scene object that wakes before any reminder can be posted.
class NotificationInit : public engine::BehaviourT<NotificationInit> {
public:
    static void RegisterChannel();

protected:
    void Awake() override { RegisterChannel(); }
};

}  // namespace app
