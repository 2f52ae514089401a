#pragma once

#include <memory>
#include <string>

#include "app/services/gdpr_bridge.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Node;
}

namespace app {

class CustomGdprScreenController;
class NeutralAgeScreenController;

// The consent step of the first scene: the age screen when the build has an age gate, then the
// consent library's answer (its form, no form, or the app's own form), then the next scene.
class GDPRController : public engine::BehaviourT<GDPRController>, public engine::InstanceSlot<GDPRController> {
public:
    static constexpr engine::Instance<GDPRController> gdprController{};

    static constexpr const char* userAgePrefsKey = "userAgePrefsKey";
    static constexpr int age_gate = 13;
    // The development-environment wait before the app's own form.
    static constexpr double kNoLibraryDelaySeconds = 3.0;
    // A library that has not answered by then is taken to ask for the app's own form.
    static constexpr double kLibraryTimeoutSeconds = 10.0;

    bool neutralAgeRequired = false;
    std::string killSwitchLink;
    GDPRBridge::TestMode testMode;
    CustomGdprScreenController* _customGdprScreenController = nullptr;
    NeutralAgeScreenController* _neutralAgeScreenController = nullptr;
    engine::Node* _loader = nullptr;
    std::string prefsKeyCustomGdprFormAccepted = "prefsKeyCustomGdprFormAccepted";

    static inline bool _neutralAgeRequired = false;
    static inline bool wasGdprOrNeutralAgeScreenShown = false;

    GDPRController() = default;
    GDPRController(const GDPRController& other);

    static bool IsUserUnderAge();
    static int UserAge();
    // Stores the age and saves at once; a failed save is logged and the age holds for this run.
    static void SetUserAge(int age);

    void PresentNeutralAgeScreenIfNeeded();
    void UserAgeChoosen(int age);
    void RequestGdprStatus();
    void ConsentFormAccepted();
    void ConsentFormNotRequired();
    void PresentCustomGdprFormIfNeeded();
    void CustomGdprAccepted();
    void ContinueToApp();

    // The step is waiting for the library's answer.
    bool waitingForLibrary() const { return waiting_; }
    bool continued() const { return continued_; }

protected:
    void Awake() override;

private:
    // The library's answers come from any thread: each is handed to the interface thread, and
    // only the first one that arrives there counts.
    ConsentLibrary::Callbacks MakeCallbacks();
    // True for the first answer of a request, false for duplicates and late ones.
    bool TakeAnswer();
    void ShowLoader(bool on);

    bool waiting_ = false;
    bool continued_ = false;
    unsigned request_ = 0;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace app
