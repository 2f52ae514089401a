#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

// A channel of the platform's local notifications; fields left unset stay false, zero or empty.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the service's default; 4 is high
    bool enableLights = false;
    bool enableVibration = false;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    int lockScreenVisibility = 0;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    // Unix seconds; a moment already past fires at once.
    std::int64_t fireTime = 0;
    int number = 0;
    bool shouldAutoCancel = false;
    bool showsStopwatch = false;
    std::string channelId;
    // An image file shown with the notification where the service can; empty for none.
    std::string picturePath;
};

// The platform's local-notification service. Installed by the platform; without one nothing is
// posted.
class LocalNotificationService {
public:
    virtual ~LocalNotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Posts with an explicit id: one posted again under the same id replaces the pending one.
    virtual void Schedule(const LocalNotification& notification, int id) = 0;
    // Cancels the scheduled or shown notification with that id.
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    // The notification the user opened the app with, if any.
    virtual std::optional<LocalNotification> LastOpened() { return std::nullopt; }

    static void Install(std::shared_ptr<LocalNotificationService> service) { Slot() = std::move(service); }
    static LocalNotificationService* Current() { return Slot().get(); }

private:
    static std::shared_ptr<LocalNotificationService>& Slot() {
        static std::shared_ptr<LocalNotificationService> s;
        return s;
    }
};

}  // namespace app
