/*
 * Starts the outside analytics, attribution and remote configuration services from one manager.
 * Start posts one step per enabled service to the interface thread, unless the user is under the
 * age limit. The main service must first answer its dependency check; then mainAnalyticsApp is
 * set, the events waiting in AppEventHelper are sent, and the remote configuration goes through
 * defaults, fetch and activation. Each answer is brought back to the interface thread before it
 * touches the manager.
 */
#include "app/services/analytics_manager.hpp"

#include "app/services/gdpr_controller.hpp"
#include "app/services/main_thread_invoker.hpp"
#include "app/services/remote_config_data.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"

namespace app {

namespace {

// Answers of outside services come on their own threads; the step they start runs on the
// interface thread, found again through the slot, so a manager gone meanwhile is no fault.
template <class F>
auto OnInterfaceThread(F step) {
    // The arguments are captured by copy because the posted step runs after the service's callback
    // has returned, when a referenced status text could be gone.
    return [step](auto&&... args) {
        MainThreadInvoker::Post([step, args...] {
            if (AnalyticsManager* m = AnalyticsManager::_instance) step(*m, args...);
        });
    };
}

}  // namespace

// Copies the settings only. The started services, the remote configuration state and
// mainCheckStarted_ begin at their defaults, so a copy does its own start.
AnalyticsManager::AnalyticsManager(const AnalyticsManager& other)
    : AppEventHelper(other),
      engine::BehaviourT<AnalyticsManager>(other),
      engine::InstanceSlot<AnalyticsManager>(other),
      useMainAnalytics(other.useMainAnalytics),
      useSecondAnalytics(other.useSecondAnalytics),
      useAttribution(other.useAttribution),
      secondAnalyticsKey(other.secondAnalyticsKey),
      attributionDevKey(other.attributionDevKey) {}

void AnalyticsManager::Awake() {
    if (node()) engine::Node::DontDestroyOnLoad(node()->root());
}

void AnalyticsManager::Start() {
    remoteConfigController = std::make_shared<RemoteConfigController>();
    InitializeAnalytics();
}

void AnalyticsManager::InitializeAnalytics() {
    // Leaves mainAnalyticsApp and attributionApp null; AppEventHelper::LogEvent makes the same age
    // test, so nothing queues up meanwhile.
    if (GDPRController::IsUserUnderAge()) {
        engine::Log::Info("analytics: user under the age limit, no service started");
        return;
    }
    // One frame later, in this order.
    if (useMainAnalytics) MainThreadInvoker::Post([] { if (auto* m = _instance.get()) m->InitializeMainAnalytics(); });
    if (useSecondAnalytics) MainThreadInvoker::Post([] { if (auto* m = _instance.get()) m->InitializeSecondAnalytics(); });
    if (useAttribution) MainThreadInvoker::Post([] { if (auto* m = _instance.get()) m->InitializeAttribution(); });
}

void AnalyticsManager::InitializeMainAnalytics() {
    auto service = AnalyticsServices::Current().main;
    if (!service || mainCheckStarted_) return;
    // Set before the call so that a second call cannot begin another check. It stays set when the
    // check fails, so this manager does not try again.
    mainCheckStarted_ = true;
    service->CheckAndFixDependenciesAsync(OnInterfaceThread(
        [](AnalyticsManager& m, const std::string& status) { m.MainAnalyticsChecked(status); }));
}

void AnalyticsManager::MainAnalyticsChecked(const std::string& status) {
    if (mainAnalyticsApp) return;
    if (status != "Available") {
        engine::Log::Error("analytics: could not resolve the main service's dependencies: {}", status);
        return;
    }
    // Must be set before the queue is sent: LogEventsFromQue finds the service through this field
    // and returns at once while it is null.
    mainAnalyticsApp = AnalyticsServices::Current().main;
    if (!mainAnalyticsApp) return;
    LogEventsFromQue();
    InitializeRemoteConfig();
}

void AnalyticsManager::InitializeSecondAnalytics() {
    if (auto service = AnalyticsServices::Current().second) service->Start(secondAnalyticsKey, true, true, true);
}

void AnalyticsManager::InitializeAttribution() {
    if (attributionApp) return;
    attributionApp = AnalyticsServices::Current().attribution;
    if (attributionApp) attributionApp->Start(attributionDevKey);
}

void AnalyticsManager::InitializeRemoteConfig() {
    RemoteConfigService* rc = mainAnalyticsApp ? mainAnalyticsApp->remoteConfig() : nullptr;
    if (!rc) return;
    // The service answers with the local defaults until fetched values are active, so a reader
    // never sees an unset false in between.
    rc->SetDefaultsAsync(RemoteConfigData::Defaults(), OnInterfaceThread([](AnalyticsManager& m, bool) {
        // Set once the defaults have been answered for, whatever the result; it does not mean that
        // fetched values are active.
        m.remoteConfigInitialized = true;
        // The service is looked up again in each step, not captured, since frames may pass between
        // a request and its answer.
        RemoteConfigService* svc = m.mainAnalyticsApp ? m.mainAnalyticsApp->remoteConfig() : nullptr;
        if (!svc) return;
        svc->FetchAsync(0, OnInterfaceThread([](AnalyticsManager& m2, bool fetched) {
            RemoteConfigService* s = m2.mainAnalyticsApp ? m2.mainAnalyticsApp->remoteConfig() : nullptr;
            if (!s) return;
            if (!fetched) engine::Log::Warn("remote configuration: fetch failed ({}); activating what is at hand", s->lastFetchProblem());
            s->ActivateAsync(OnInterfaceThread([](AnalyticsManager&, bool activated) {
                engine::Log::Info("remote configuration: activation {}", activated ? "done" : "changed nothing");
            }));
        }));
    }));
}

}  // namespace app
