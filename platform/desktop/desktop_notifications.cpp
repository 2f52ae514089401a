/*
 * Turns notification requests into entries of a reminder file and sees to it that a separate
 * program is running to show them. Schedule, Cancel and CancelAll change the file through Edit,
 * each passing a function that alters the list and reports whether it changed anything. Only
 * Schedule starts the companion, after its entry has gone through Edit. Channels live in memory
 * and lend a reminder its urgency at the moment it is scheduled.
 */
#include "platform/desktop/desktop_notifications.hpp"

#include <unistd.h>

#include <algorithm>

#include "engine/core/log.hpp"

namespace platform {

DesktopNotifications::DesktopNotifications(std::filesystem::path dataFolder, std::filesystem::path companionProgram)
    : schedule_(std::move(dataFolder)), companion_(std::move(companionProgram)) {}

std::string DesktopNotifications::UrgencyFor(int importance) {
    if (importance >= 5) return "critical";
    if (importance >= 3) return "normal";
    return "low";
}

void DesktopNotifications::RegisterChannel(const app::NotificationChannel& channel) { channels_[channel.id] = channel; }

void DesktopNotifications::Edit(const std::function<bool(std::vector<ScheduledReminder>&)>& edit) {
    std::string problem;
    const bool ok = schedule_.Edit(edit, &problem);
    if (!problem.empty()) engine::Log::Error("reminders: {}", problem);
    if (!ok) engine::Log::Error("reminders: {} could not be written", schedule_.file().string());
}

void DesktopNotifications::Schedule(const app::LocalNotification& notification, int id) {
    ScheduledReminder r;
    r.id = id;
    r.fireAt = notification.fireTime;
    r.title = notification.title;
    r.text = notification.text;
    r.channel = notification.channelId;
    r.picture = notification.picturePath;
    // The urgency is copied into the entry, so the channel must be registered first; registering
    // it later leaves earlier entries as they are. An unknown channel costs only a warning, and
    // the entry keeps ScheduledReminder's default urgency.
    if (auto it = channels_.find(notification.channelId); it != channels_.end()) {
        r.urgency = UrgencyFor(it->second.importance);
    } else {
        engine::Log::Warn("reminders: channel \"{}\" was never registered", notification.channelId);
    }
    bool anyLeft = false;
    Edit([&](std::vector<ScheduledReminder>& entries) {
        // Dropping the old entry first keeps ids unique: scheduling id 7 twice leaves one
        // reminder, with the newer time and text.
        std::erase_if(entries, [&](const ScheduledReminder& e) { return e.id == id; });
        entries.push_back(r);
        anyLeft = true;
        return true;
    });
    if (!anyLeft || companion_.empty() || CompanionRunning(schedule_.folder())) return;
    std::string error;
    if (!StartCompanion(companion_, schedule_.folder(), &error)) engine::Log::Error("reminders: {}", error);
}

void DesktopNotifications::Cancel(int id) {
    Edit([&](std::vector<ScheduledReminder>& entries) { return std::erase_if(entries, [&](const ScheduledReminder& e) { return e.id == id; }) > 0; });
}

void DesktopNotifications::CancelAll() {
    Edit([](std::vector<ScheduledReminder>& entries) {
        if (entries.empty()) return false;
        entries.clear();
        return true;
    });
}

std::filesystem::path CompanionBesideExecutable() {
    std::error_code ec;
    // The link names the running program's real location, whatever the working directory. An empty
    // result, also given when the companion is missing or not executable, makes Schedule start
    // nothing.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    std::filesystem::path p = self.parent_path() / "pixelart-reminders";
    if (::access(p.c_str(), X_OK) != 0) return {};
    return p;
}

}  // namespace platform
