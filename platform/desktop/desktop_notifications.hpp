#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "app/services/local_notification_service.hpp"
#include "platform/desktop/reminder_schedule.hpp"

namespace platform {

// Local notifications on a desktop: every scheduled reminder is an entry of reminders.json in
// the data folder; the companion program (pixelart-reminders), started here whenever entries
// wait and none runs, shows each through notify-send when it is due, also after the app has
// ended, and exits when nothing is left. Cancelling removes entries; a shown desktop
// notification stays with the desktop, which lets it expire.
class DesktopNotifications final : public app::LocalNotificationService {
public:
    // With an empty `companionProgram` nothing is started (headless runs and tests).
    DesktopNotifications(std::filesystem::path dataFolder, std::filesystem::path companionProgram);

    void RegisterChannel(const app::NotificationChannel& channel) override;
    void Schedule(const app::LocalNotification& notification, int id) override;
    void Cancel(int id) override;
    void CancelAll() override;

    const std::map<std::string, app::NotificationChannel>& channels() const { return channels_; }
    ReminderSchedule& schedule() { return schedule_; }

    // notify-send's urgency for a channel importance (3 the default, 4 high).
    static std::string UrgencyFor(int importance);

private:
    void Edit(const std::function<bool(std::vector<ScheduledReminder>&)>& edit);

    ReminderSchedule schedule_;
    std::filesystem::path companion_;
    std::map<std::string, app::NotificationChannel> channels_;
};

// The companion program beside this executable, if it is there.
std::filesystem::path CompanionBesideExecutable();

}  // namespace platform
