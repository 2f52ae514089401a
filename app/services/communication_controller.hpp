#pragma once

#include <string>
#include <string_view>

#include "app/services/miscellaneous_helper.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/log.hpp"

namespace app {

// The bridge to the device and to outside services.
class CommunicationController : public engine::BehaviourT<CommunicationController>, public engine::InstanceSlot<CommunicationController> {
public:
    static constexpr engine::Instance<CommunicationController> communicationController{};

    CommunicationController() = default;
    CommunicationController(const CommunicationController& other) : engine::BehaviourT<CommunicationController>(other), engine::InstanceSlot<CommunicationController>(other) {}

    // Start step: picks the interface language from the device and has the loader build the
    // main scene. Also called by the device side with a language's member name.
    void SetInitalLanguage(const std::string& language);
    // The device language mapped to an interface language.
    std::string AppHasStarted();

    // One short device vibration.
    void Vibrate() { MiscellaneousHelper::Library().Vibrate(); }

    // The analytics and review services are reached through these; a platform or a test puts
    // its own bridge in the slot to see them.
    virtual void LogEventToAnalytics(std::string_view eventName) { engine::Log::Info("analytics event {}", eventName); }
    virtual void AskUserForReview() { engine::Log::Info("store review requested"); }
    // The picture-started note; nothing is sent for it.
    void LogPhotoStarted(std::string_view) {}

protected:
    // The bridge survives every scene change and runs the start step once, when it wakes.
    void Awake() override;
};

}  // namespace app
