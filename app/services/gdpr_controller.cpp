/*
 * Takes the user through the age and consent steps and then loads the next scene. Awake wires and
 * hides both screens, then starts with the age or with the consent request. An answer to that
 * request, from the library, a timeout or a fixed wait, leads to ContinueToApp, directly or after
 * a tap on the app's own form. waiting_ lets one answer through per request, continued_ lets the
 * step finish once, and the age and the acceptance are kept in SettingsStore.
 */
#include "app/services/gdpr_controller.hpp"

#include "app/data/settings_keys.hpp"
#include "app/services/custom_gdpr_screen_controller.hpp"
#include "app/services/main_thread_invoker.hpp"
#include "app/services/neutral_age_screen_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/routine.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/scene/scene_manager.hpp"

namespace app {

// Copies the settings only. The screens, the progress flags and alive_ start fresh; a shared
// alive_ would outlive the original and make its pending answers look valid.
GDPRController::GDPRController(const GDPRController& other)
    : engine::BehaviourT<GDPRController>(other), engine::InstanceSlot<GDPRController>(other),
      neutralAgeRequired(other.neutralAgeRequired), killSwitchLink(other.killSwitchLink), testMode(other.testMode),
      prefsKeyCustomGdprFormAccepted(other.prefsKeyCustomGdprFormAccepted) {}

bool GDPRController::IsUserUnderAge() {
    if (!_neutralAgeRequired) return false;
    // With the gate on, an unknown age counts as under age. A stored 12 is under the gate, 13 is
    // not.
    return !engine::SettingsStore::HasKey(userAgePrefsKey) || UserAge() < age_gate;
}

int GDPRController::UserAge() { return engine::SettingsStore::GetInt(userAgePrefsKey, 0); }

void GDPRController::SetUserAge(int age) {
    engine::SettingsStore::SetInt(userAgePrefsKey, age);
    engine::SettingsStore::TrySave("storing the age");
}

void GDPRController::Awake() {
    // IsUserUnderAge is static and reads this copy, so it must be set before any request is made.
    _neutralAgeRequired = neutralAgeRequired;
    if (_customGdprScreenController) {
        _customGdprScreenController->acceptBtnAction = [this] { CustomGdprAccepted(); };
        _customGdprScreenController->DeactivateScreen();
    }
    if (_neutralAgeScreenController) {
        _neutralAgeScreenController->acceptBtnAction = [this](int age) { UserAgeChoosen(age); };
        _neutralAgeScreenController->DeactivateScreen();
    }
    ShowLoader(false);
    if (_neutralAgeRequired)
        PresentNeutralAgeScreenIfNeeded();
    else
        RequestGdprStatus();
}

void GDPRController::ShowLoader(bool on) {
    if (_loader) _loader->SetActive(on);
}

void GDPRController::PresentNeutralAgeScreenIfNeeded() {
    if (engine::SettingsStore::HasKey(userAgePrefsKey)) {
        RequestGdprStatus();
        return;
    }
    wasGdprOrNeutralAgeScreenShown = true;
    if (_neutralAgeScreenController) {
        _neutralAgeScreenController->ActivateScreen();
    } else {
        // No age gets stored on this path, so the request reports the user as under age.
        engine::Log::Error("the age screen is missing; asking for consent without an age");
        RequestGdprStatus();
    }
}

void GDPRController::UserAgeChoosen(int age) {
    if (waiting_ || continued_) return;
    SetUserAge(age);
    if (_neutralAgeScreenController) _neutralAgeScreenController->DeactivateScreen();
    RequestGdprStatus();
}

bool GDPRController::TakeAnswer() {
    // Whichever source gets here first clears waiting_, and the others then get false.
    if (!waiting_ || continued_) return false;
    waiting_ = false;
    return true;
}

ConsentLibrary::Callbacks GDPRController::MakeCallbacks() {
    // Expires with the controller. The posted step tests it before request_, so it never reads a
    // member of a destroyed object.
    const std::weak_ptr<char> alive = alive_;
    const unsigned request = request_;
    auto handOver = [this, alive, request](void (GDPRController::*step)(), const char* what) {
        return [this, alive, request, step, what] {
            MainThreadInvoker::Post([this, alive, request, step, what] {
                // The scene may have gone, or this may answer an earlier request.
                if (alive.expired() || request != request_) {
                    engine::Log::Info("consent answer \"{}\" came too late and is ignored", what);
                    return;
                }
                if (!TakeAnswer()) {
                    engine::Log::Info("consent answer \"{}\" came after the first one and is ignored", what);
                    return;
                }
                (this->*step)();
            });
        };
    };
    ConsentLibrary::Callbacks c;
    c.ConsentFormAccepted = handOver(&GDPRController::ConsentFormAccepted, "form accepted");
    c.ConsentFormNotRequired = handOver(&GDPRController::ConsentFormNotRequired, "form not required");
    c.PresentCustomGdprFormIfNeeded = handOver(&GDPRController::PresentCustomGdprFormIfNeeded, "own form");
    return c;
}

void GDPRController::RequestGdprStatus() {
    if (waiting_ || continued_) return;
    ShowLoader(true);
    // Set before the library is asked, because TakeAnswer refuses everything while this is false.
    waiting_ = true;
    // The new number makes answers and timeouts of an earlier request fail their comparison.
    ++request_;
    if (!GDPRBridge::hasLibrary()) {
        // No consent library on this machine: as in development, the app's own form after a wait.
        Invoke([this] {
            if (TakeAnswer()) PresentCustomGdprFormIfNeeded();
        }, kNoLibraryDelaySeconds);
        return;
    }
    if (testMode.testModeActive) GDPRBridge::setTesModeForGdpr({true, testMode.testDeviceHasId});
    if (!killSwitchLink.empty()) GDPRBridge::setNewKillSwitchLink(killSwitchLink);
    // A library that never answers must not leave the busy indicator up for good.
    StartCoroutine([](GDPRController* self, unsigned request) -> engine::Routine {
        // The controller and number are parameters, not captures: parameters are copied into the
        // coroutine, while captures would die with the temporary lambda.
        co_await engine::WaitForSecondsRealtime(kLibraryTimeoutSeconds);
        // The number is compared first, since TakeAnswer would otherwise use up the wait of a
        // newer request.
        if (request != self->request_ || !self->TakeAnswer()) co_return;
        engine::Log::Warn("the consent library did not answer in {} s; showing the app's own form", kLibraryTimeoutSeconds);
        self->PresentCustomGdprFormIfNeeded();
    }(this, request_));
    GDPRBridge::RequestGDPRStatus(IsUserUnderAge(), MakeCallbacks());
}

void GDPRController::ConsentFormAccepted() {
    wasGdprOrNeutralAgeScreenShown = true;
    ShowLoader(false);
    ContinueToApp();
}

void GDPRController::ConsentFormNotRequired() {
    ShowLoader(false);
    ContinueToApp();
}

void GDPRController::PresentCustomGdprFormIfNeeded() {
    ShowLoader(false);
    // A stored acceptance from an earlier run skips the form.
    if (SettingsKeys::GetBool(prefsKeyCustomGdprFormAccepted)) {
        ContinueToApp();
        return;
    }
    wasGdprOrNeutralAgeScreenShown = true;
    if (_customGdprScreenController) {
        _customGdprScreenController->ActivateScreen();
    } else {
        engine::Log::Error("the consent form is missing; going on without it");
        ContinueToApp();
    }
}

void GDPRController::CustomGdprAccepted() {
    // A tap that comes after the step has finished stores nothing.
    if (continued_) return;
    engine::SettingsStore::SetInt(prefsKeyCustomGdprFormAccepted, 1);
    engine::SettingsStore::TrySave("accepting the consent form");
    if (_customGdprScreenController) _customGdprScreenController->DeactivateScreen();
    ContinueToApp();
}

void GDPRController::ContinueToApp() {
    if (continued_) return;
    // Set before posting, so a second call cannot queue another scene load.
    continued_ = true;
    waiting_ = false;
    // From inside a frame, so the scene this controller and the button that led here belong to
    // goes at the frame's end, never in the middle of their own call.
    MainThreadInvoker::Post([] { engine::SceneManager::LoadScene(1); });
}

}  // namespace app
