#pragma once

#include <string>

namespace app {

// The device-side helper library the bridge calls by method name. Off the phone every call does
// nothing; a platform installs its own version through MiscellaneousHelper.
class DeviceLibrary {
public:
    virtual ~DeviceLibrary() = default;
    // The device language as a two-letter code ("de"); "" when unknown.
    virtual std::string ReturnDeviceLocalizationTwoLetterCode() { return {}; }
    // One short vibration.
    virtual void Vibrate() {}
    // A short message over the app.
    virtual void ToastMessage(const std::string& /*message*/) {}
    // Whether an app with this package id is installed.
    virtual bool IsPackageInstalled(const std::string& /*packageName*/) { return false; }
    virtual void CopyTextToClipboard(const std::string& /*text*/) {}
    // Opens a web address in the browser. Callers pass only addresses IsWebLink accepts. False
    // when nothing could be started.
    virtual bool OpenUrl(const std::string& /*url*/) { return false; }
};

}  // namespace app
