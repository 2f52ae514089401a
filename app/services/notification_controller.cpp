/*
 * Ties the reminders to the app's life: a pause schedules them, a return cancels them. Both
 * directions go through the communication bridge, looked up at each call, and do nothing while
 * there is none. Ids link the two halves, since a reminder can only be cancelled under the id it
 * was scheduled with.
 */
#include "app/services/notification_controller.hpp"

#include "app/data/settings_keys.hpp"
#include "app/services/communication_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/io/settings_store.hpp"

namespace app {

void NotificationController::Awake() {
    if (node()) engine::Node::DontDestroyOnLoad(node()->root());
}

void NotificationController::SqueduleNotif(int id, std::string_view text, std::int64_t seconds) {
    if (!areNotifsEnabled) return;
    CommunicationController* bridge = CommunicationController::communicationController;
    if (!bridge) return;
    // Read at each call, so a picture path stored later is picked up; "init_path" goes out when
    // none is stored.
    const std::string path = engine::SettingsStore::GetString(SettingsKeys::PATH_FOR_NOTF_LARGE_PHOTO, "init_path");
    bridge->SqueduleNotif(id, std::string(text), seconds, path);
}

void NotificationController::ScheduleAllNotifs() {
    // The delays count from this call: 86400 seconds is one day, 259200 three.
    SqueduleNotif(ONE_DAY_NOTIF_ID, XmlParserController::ReturnLocalizedText(39), TIME_FOR_ONE_DAY_NOTIF);
    SqueduleNotif(EVERY_DAY_NOTIF_ID, XmlParserController::ReturnLocalizedText(38), TIME_FOR_THREE_ONE_DAY_NOTIF);
    if (CommunicationController* bridge = CommunicationController::communicationController)
        bridge->SqueduleSaterdayNotif(SATERDAY_NOTIF_ID, XmlParserController::ReturnLocalizedText(37));
}

void NotificationController::UnscheduleAllNotifs() {
    CommunicationController* bridge = CommunicationController::communicationController;
    if (!bridge) return;
    bridge->UnSqueduleNotif(ONE_DAY_NOTIF_ID);
    bridge->UnSqueduleNotif(SATERDAY_NOTIF_ID);
    bridge->UnSqueduleNotif(EVERY_DAY_NOTIF_ID);
    // Both ends are included: ids 1003 to 1015, or up to 1020 once that id has been noted.
    for (int id = newContnetStartNotifId; id <= LastNotifId(); ++id) bridge->UnSqueduleNotif(id);
}

void NotificationController::OnApplicationPause(bool paused) {
    if (paused) {
        if (areNotifsEnabled) ScheduleAllNotifs();
    } else {
        UnscheduleAllNotifs();
    }
}

}  // namespace app
