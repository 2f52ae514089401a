#pragma once

namespace app {

// The device-side helper library the bridge calls by method name. Off the phone every call does
// nothing; a platform installs its own version through MiscellaneousHelper.
class DeviceLibrary {
public:
    virtual ~DeviceLibrary() = default;
    // One short vibration.
    virtual void Vibrate() {}
};

}  // namespace app
