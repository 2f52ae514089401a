#pragma once

#include <memory>
#include <string>

#include "app/services/analytics_services.hpp"
#include "app/services/app_event_helper.hpp"
#include "app/services/remote_config_controller.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

// Starts the analytics services once per run (none for a user under the age limit) and, when
// the main one is ready, sends what waited and starts the remote configuration.
class AnalyticsManager : public AppEventHelper,
                         public engine::BehaviourT<AnalyticsManager>,
                         public engine::InstanceSlot<AnalyticsManager> {
public:
    static constexpr engine::Instance<AnalyticsManager> _instance{};

    // The main service once it reported ready; null until then.
    std::shared_ptr<MainAnalyticsService> mainAnalyticsApp;
    // The attribution service once started.
    std::shared_ptr<AttributionService> attributionApp;
    bool remoteConfigInitialized = false;
    bool useMainAnalytics = true;
    bool useSecondAnalytics = true;
    bool useAttribution = true;
    std::string secondAnalyticsKey;
    std::string attributionDevKey;
    std::shared_ptr<RemoteConfigController> remoteConfigController;

    AnalyticsManager() = default;
    AnalyticsManager(const AnalyticsManager& other);

    void InitializeAnalytics();
    void InitializeMainAnalytics();
    void InitializeSecondAnalytics();
    void InitializeAttribution();
    // The main service's dependency check answered; runs on the interface thread.
    void MainAnalyticsChecked(const std::string& status);

protected:
    void Awake() override;
    void Start() override;

private:
    void InitializeRemoteConfig();
    bool mainCheckStarted_ = false;
};

}  // namespace app
