#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

// Decides which reminders exist and when: scheduled when the app leaves the foreground or shuts
// down, cancelled when it comes back. One instance, in `notificationsController`, for the run.
class NotificationController : public engine::BehaviourT<NotificationController>, public engine::InstanceSlot<NotificationController> {
public:
    static constexpr engine::Instance<NotificationController> notificationsController{};

    static constexpr int ONE_DAY_NOTIF_ID = 1000;
    static constexpr int SATERDAY_NOTIF_ID = 1001;
    static constexpr int EVERY_DAY_NOTIF_ID = 1002;
    static constexpr std::int64_t TIME_FOR_ONE_DAY_NOTIF = 86400;
    static constexpr std::int64_t TIME_FOR_THREE_ONE_DAY_NOTIF = 259200;
    // Ids of the new-content reminders, scheduled through the same path by the bonus content.
    static constexpr int newContnetStartNotifId = 1003;
    static constexpr int newContnetSEndNotifId = 1015;
    static inline bool areNotifsEnabled = true;
    // The last id unscheduling covers: the new-content range, raised by any longer bonus list
    // (the bonus content reports its last id) and by every id posted in this run.
    static int LastNotifId() { return lastNotifId_; }
    static void NoteNotifId(int id) {
        if (id > lastNotifId_) lastNotifId_ = id;
    }
    static void ResetLastNotifId() { lastNotifId_ = newContnetSEndNotifId; }

    NotificationController() = default;
    NotificationController(const NotificationController& other)
        : engine::BehaviourT<NotificationController>(other), engine::InstanceSlot<NotificationController>(other) {}

    void SqueduleNotif(int id, std::string_view text, std::int64_t seconds);
    void ScheduleAllNotifs();
    void UnscheduleAllNotifs();

protected:
    void Awake() override;
    void Start() override { UnscheduleAllNotifs(); }
    void OnApplicationPause(bool paused) override;
    // The app shutting down: reached while every controller is still there; a controller
    // switched off on its own schedules as well.
    void OnApplicationQuit() override { ScheduleAllNotifs(); }
    void OnDisable() override { ScheduleAllNotifs(); }

private:
    static inline int lastNotifId_ = newContnetSEndNotifId;
};

}  // namespace app
