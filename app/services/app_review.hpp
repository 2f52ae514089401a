#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/routine.hpp"

namespace app {

// The in-app review request. When the store answers faster than a review card could have been
// read, it showed nothing, and the app falls back: the store page when the user asked from the
// menu or the rate dialog, the app's own rate dialog after the first finished picture.
class AppReview : public engine::BehaviourT<AppReview>, public engine::InstanceSlot<AppReview> {
public:
    static constexpr engine::Instance<AppReview> _instance{};
    // A review that took at least this long was shown to the user.
    static constexpr double kShownAfterSeconds = 1.5;

    bool calledFromSettings = false;
    float rateTime = 0.0f;

    AppReview() = default;
    AppReview(const AppReview& other) : engine::BehaviourT<AppReview>(other), engine::InstanceSlot<AppReview>(other) {}

    // One review routine at a time: a new request restarts it.
    void CallAppRate(bool fromSettings);
    void RateFunct();

private:
    engine::Routine Review();
    engine::RoutineHandle running_;
};

}  // namespace app
