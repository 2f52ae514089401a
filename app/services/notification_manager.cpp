#include "app/services/notification_manager.hpp"

#include <chrono>
#include <filesystem>

#include "app/services/local_notification_service.hpp"
#include "app/services/notification_controller.hpp"
#include "app/services/save_photo_for_noification_helper.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/wall_clock.hpp"

namespace app {

void NotificationManager::Awake() {
    if (node()) engine::Node::DontDestroyOnLoad(node()->root());
}

void NotificationManager::ScheduleNotification(std::string_view notifText, int /*notif_id_forImage*/,
                                               std::int64_t secondsUntilNotif, int notifId_xml, std::string_view picturePath) {
    NotificationController::NoteNotifId(notifId_xml);
    LocalNotificationService* service = LocalNotificationService::Current();
    if (!service) return;
    LocalNotification n;
    n.title = productTitle;
    n.text = std::string(notifText);
    n.smallIcon = "icon_small";
    n.largeIcon = "icon_large";
    // Delays are whole seconds truncated from a moment with a fraction: counted from the next
    // whole second they land on the second they aimed at (20:30:00, not 20:29:59).
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(engine::WallClock::Now().time_since_epoch()).count();
    n.fireTime = (nowMs + 999) / 1000 + secondsUntilNotif;
    n.number = notifId_xml;
    n.shouldAutoCancel = false;
    n.showsStopwatch = false;
    n.channelId = CHANNEL_ID;
    // The picture kept for the reminders, also when its path was not stored yet (the first
    // save of a run stores it at the end of a frame) or a caller passes the placeholder.
    std::error_code ec;
    if (!picturePath.empty() && std::filesystem::is_regular_file(std::filesystem::path(picturePath), ec)) {
        n.picturePath = std::string(picturePath);
    } else {
        try {
            const auto kept = SavePhotoForNoificationHelper::GenerateSavedPhotoTempImagePath();
            if (std::filesystem::is_regular_file(kept, ec)) n.picturePath = kept.string();
        } catch (const std::exception&) {
            // No data folder: no picture.
        }
    }
    service->Schedule(n, notifId_xml);
}

void NotificationManager::CancelNotification(int notifId) {
    if (LocalNotificationService* service = LocalNotificationService::Current()) service->Cancel(notifId);
}

void NotificationManager::CancelAllNotif() {
    if (LocalNotificationService* service = LocalNotificationService::Current()) service->CancelAll();
}

void NotificationManager::OnApplicationPause(bool paused) {
    if (paused) return;
    LocalNotificationService* service = LocalNotificationService::Current();
    if (!service) return;
    if (auto opened = service->LastOpened()) engine::Log::Info("opened from notification {}: {}", opened->number, opened->text);
    CancelAllNotif();
}

}  // namespace app
