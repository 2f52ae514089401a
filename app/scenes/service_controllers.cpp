/*
 * Puts the notification, reminder-picture and analytics controllers together on one
 * PlatformServices node, unless a notification manager already exists.
 */
#include "app/scenes/service_controllers.hpp"

#include "app/services/analytics_manager.hpp"
#include "app/services/notification_controller.hpp"
#include "app/services/notification_init.hpp"
#include "app/services/notification_manager.hpp"
#include "app/services/save_photo_for_noification_helper.hpp"
#include "engine/core/node.hpp"

namespace app {

void AddServiceControllers() {
    // The manager stands for the whole set: when it is there, none of the five is added again.
    if (NotificationManager::instance) return;
    engine::Node* n = engine::Node::Create("PlatformServices");
    // The channel first: it must be there before any reminder is posted.
    n->AddComponent<NotificationInit>();
    n->AddComponent<NotificationManager>();
    n->AddComponent<NotificationController>();
    n->AddComponent<SavePhotoForNoificationHelper>();
    n->AddComponent<AnalyticsManager>();
}

}  // namespace app
