#pragma once

#include <functional>
#include <string>

namespace app {

// The device-side consent library the consent step asks by method name. It answers through one
// of three callbacks, possibly on a thread of its own and possibly late, twice or never; the app
// hands every answer to the interface thread and takes only the first.
class ConsentLibrary {
public:
    struct Callbacks {
        std::function<void()> ConsentFormAccepted;            // the platform's form was shown and accepted
        std::function<void()> ConsentFormNotRequired;         // no form is needed for this user
        std::function<void()> PresentCustomGdprFormIfNeeded;  // the app should show its own form
    };

    virtual ~ConsentLibrary() = default;
    virtual void setTesModeForGdpr(bool /*active*/, const std::string& /*testDeviceId*/) {}
    virtual void setNewKillSwitchLink(const std::string& /*link*/) {}
    virtual void RequestGDPRStatus(bool userIsUnderAge, Callbacks callbacks) = 0;
};

}  // namespace app
