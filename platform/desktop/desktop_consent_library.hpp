#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/services/consent_library.hpp"

namespace platform {

// The consent library of the desktop. A desktop has no platform consent form, so it answers what
// it is told to: ask for the app's own form (the default), report the form as accepted, report
// that no form is needed, or never answer. Like a device library it answers on a thread of its
// own after a delay; the app hands the answer to its interface thread. With no delay the request
// waits for that thread, so the answer is queued before the request returns.
class DesktopConsentLibrary final : public app::ConsentLibrary {
public:
    enum class Answer { Own, Accepted, NotRequired, Silent };

    // "own", "accepted", "not-required" or "silent"; nullopt for anything else.
    static std::optional<Answer> ParseAnswer(std::string_view text);

    explicit DesktopConsentLibrary(Answer answer = Answer::Own,
                                   std::chrono::milliseconds delay = std::chrono::milliseconds(400));
    ~DesktopConsentLibrary() override;
    DesktopConsentLibrary(const DesktopConsentLibrary&) = delete;
    DesktopConsentLibrary& operator=(const DesktopConsentLibrary&) = delete;

    void setTesModeForGdpr(bool active, const std::string& testDeviceId) override;
    void setNewKillSwitchLink(const std::string& link) override;
    // Answers once per request, from its thread. A new request replaces one still waiting.
    void RequestGDPRStatus(bool userIsUnderAge, Callbacks callbacks) override;

    Answer answer() const { return answer_; }
    int requests() const;

private:
    void Stop();

    Answer answer_;
    std::chrono::milliseconds delay_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    int requests_ = 0;
    std::thread worker_;
};

}  // namespace platform
