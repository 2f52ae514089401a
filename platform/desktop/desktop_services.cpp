/*
 * Builds the desktop's service objects for one data folder, hands them to the app through the
 * static Install calls, and puts empty ones in their place when the run ends.
 */
#include "platform/desktop/desktop_services.hpp"

#include <memory>

#include "app/services/analytics_services.hpp"
#include "app/services/local_notification_service.hpp"
#include "platform/desktop/desktop_analytics.hpp"
#include "platform/desktop/desktop_notifications.hpp"
#include "platform/desktop/desktop_remote_config.hpp"

namespace platform {

void InstallDesktopServices(const std::filesystem::path& dataFolder, const std::string& remoteSource, bool startCompanion) {
    // The web client is made with its default limit of 10 seconds for a whole request.
    auto remote = std::make_shared<DesktopRemoteConfig>(dataFolder, remoteSource, DesktopRemoteConfig::ThroughWebClient());
    app::AnalyticsServices::Install({std::make_shared<DesktopMainAnalytics>(dataFolder, remote),
                                     std::make_shared<DesktopSecondAnalytics>(dataFolder),
                                     std::make_shared<DesktopAttribution>(dataFolder)});
    // With startCompanion false the reminders get an empty program path in place of the
    // companion's.
    app::LocalNotificationService::Install(
        std::make_shared<DesktopNotifications>(dataFolder, startCompanion ? CompanionBesideExecutable() : std::filesystem::path()));
}

void UninstallDesktopServices() {
    app::AnalyticsServices::Install({});
    app::LocalNotificationService::Install(nullptr);
}

}  // namespace platform
