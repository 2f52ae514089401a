#include "app/services/app_review.hpp"

#include <memory>

#include "app/services/communication_controller.hpp"
#include "app/services/platform_services.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace app {

namespace {

// One step's answer; shared with the callback so a stopped routine leaves nothing dangling.
struct Answer {
    bool done = false;
    bool ok = false;
};

}  // namespace

void AppReview::CallAppRate(bool fromSettings) {
    calledFromSettings = fromSettings;
    rateTime = static_cast<float>(engine::Time::realtimeSinceStartup);
    if (running_) StopCoroutine(running_);
    running_ = StartCoroutine(Review());
}

engine::Routine AppReview::Review() {
    // The frame keeps the answers alive; the waits only look at them.
    auto request = std::make_shared<Answer>();
    const Answer* requested = request.get();
    PlatformServices::Current().RequestReviewFlow([request](bool ok) { *request = {true, ok}; });
    co_await engine::WaitUntil([requested] { return requested->done; });
    if (!request->ok) {
        engine::Log::Info("store review could not be requested");
        co_return;
    }
    auto launch = std::make_shared<Answer>();
    const Answer* launched = launch.get();
    PlatformServices::Current().LaunchReviewFlow([launch](bool ok) { *launch = {true, ok}; });
    co_await engine::WaitUntil([launched] { return launched->done; });
    if (!launch->ok) {
        engine::Log::Info("store review could not be shown");
        co_return;
    }
    const double elapsed = engine::Time::realtimeSinceStartup - rateTime;
    if (elapsed >= kShownAfterSeconds) co_return;
    // The store answered at once: it showed no card.
    if (calledFromSettings) {
        RateFunct();
    } else if (CommunicationController* bridge = CommunicationController::communicationController) {
        bridge->ShowCustomRateDialog("");
    }
}

void AppReview::RateFunct() {
    if (CommunicationController* bridge = CommunicationController::communicationController) bridge->OpenStorePage();
}

}  // namespace app
