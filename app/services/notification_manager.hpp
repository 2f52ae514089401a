#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

// Builds, posts and cancels the app's local notifications. One instance, in `instance`.
class NotificationManager : public engine::BehaviourT<NotificationManager>, public engine::InstanceSlot<NotificationManager> {
public:
    static constexpr engine::Instance<NotificationManager> instance{};

    static constexpr const char* CHANNEL_ID = "pixelart_quillamon";
    std::string productTitle = "Quillamon";

    NotificationManager() = default;
    NotificationManager(const NotificationManager& other)
        : engine::BehaviourT<NotificationManager>(other), engine::InstanceSlot<NotificationManager>(other), productTitle(other.productTitle) {}

    // Posts `notifText` in `secondsUntilNotif` seconds under the id `notifId_xml`, replacing a
    // pending one with that id. `notif_id_forImage` has no effect. `picturePath`, when it names
    // a file, goes with the notification where the desktop can show it.
    void ScheduleNotification(std::string_view notifText, int notif_id_forImage, std::int64_t secondsUntilNotif,
                              int notifId_xml, std::string_view picturePath = {});
    void CancelNotification(int notifId);
    // Every scheduled and shown notification of the app.
    void CancelAllNotif();

protected:
    void Awake() override;
    // Back in the foreground: the notification that opened the app is noted, then all go.
    void OnApplicationPause(bool paused) override;
};

}  // namespace app
