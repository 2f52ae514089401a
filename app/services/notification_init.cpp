/*
 * Describes the reminders' channel and registers it with the installed service, or does nothing
 * without one. The id is the one NotificationManager puts on its notifications.
 */
#include "app/services/notification_init.hpp"

#include "app/services/local_notification_service.hpp"
#include "app/services/notification_manager.hpp"

namespace app {

void NotificationInit::RegisterChannel() {
    LocalNotificationService* service = LocalNotificationService::Current();
    if (!service) return;
    NotificationChannel channel;
    channel.id = NotificationManager::CHANNEL_ID;
    channel.name = "Quillamon";
    channel.description = "Generic notifications";
    channel.importance = 4;
    service->RegisterChannel(channel);
}

}  // namespace app
