/*
 * Gives a preset consent answer from a worker thread after a delay. RequestGDPRStatus first stops
 * the worker of an earlier request, then picks one callback by answer_ and starts a thread that
 * waits and calls it. lock_ guards stopping_ and requests_, and wake_ cuts the wait short.
 */
#include "platform/desktop/desktop_consent_library.hpp"

#include "engine/core/log.hpp"

namespace platform {

std::optional<DesktopConsentLibrary::Answer> DesktopConsentLibrary::ParseAnswer(std::string_view text) {
    if (text == "own") return Answer::Own;
    if (text == "accepted") return Answer::Accepted;
    if (text == "not-required") return Answer::NotRequired;
    if (text == "silent") return Answer::Silent;
    return std::nullopt;
}

DesktopConsentLibrary::DesktopConsentLibrary(Answer answer, std::chrono::milliseconds delay)
    : answer_(answer), delay_(delay) {}

DesktopConsentLibrary::~DesktopConsentLibrary() { Stop(); }

void DesktopConsentLibrary::Stop() {
    {
        // Setting the flag under the lock means the worker cannot miss the wake-up between testing
        // it and going to sleep. The lock is released before the join because the worker needs it
        // to leave its wait.
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    // If the reply has already begun, this waits for it to finish, so a callback must not make a
    // new request on the worker thread.
    if (worker_.joinable()) worker_.join();
    std::lock_guard<std::mutex> guard(lock_);
    // Cleared after the join, or the next worker would stop at once.
    stopping_ = false;
}

void DesktopConsentLibrary::setTesModeForGdpr(bool active, const std::string& testDeviceId) {
    engine::Log::Info("consent test mode {} for device \"{}\"", active ? "on" : "off", testDeviceId);
}

void DesktopConsentLibrary::setNewKillSwitchLink(const std::string& link) {
    engine::Log::Info("consent kill-switch link {}", link);
}

int DesktopConsentLibrary::requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

void DesktopConsentLibrary::RequestGDPRStatus(bool userIsUnderAge, Callbacks callbacks) {
    Stop();
    {
        std::lock_guard<std::mutex> guard(lock_);
        ++requests_;
    }
    engine::Log::Info("consent status asked (under age: {})", userIsUnderAge ? "yes" : "no");
    // An earlier pending answer is dropped and the request counted even when no answer follows.
    if (answer_ == Answer::Silent) return;
    std::function<void()> reply = answer_ == Answer::Accepted      ? callbacks.ConsentFormAccepted
                                  : answer_ == Answer::NotRequired ? callbacks.ConsentFormNotRequired
                                                                   : callbacks.PresentCustomGdprFormIfNeeded;
    worker_ = std::thread([this, reply = std::move(reply)] {
        {
            std::unique_lock<std::mutex> guard(lock_);
            // Woken early only to stop, which drops the answer.
            if (wake_.wait_for(guard, delay_, [this] { return stopping_; })) return;
        }
        // The lock is no longer held here, so the callback may call requests(). An unset callback
        // is skipped.
        if (reply) reply();
    });
    // Without a delay the answer is in the queue when the request returns, so a run on a
    // virtual clock sees it on the next frame, however fast its frames go.
    if (delay_.count() == 0) worker_.join();
}

}  // namespace platform
