#pragma once

#include <cstdint>

#include "app/services/device_library.hpp"

namespace platform {

// The device library on a desktop: there is no vibration motor, so a vibration is a line in the
// log (and a count, for tests), which is what a desktop user or a scripted run can see of it.
class DesktopDeviceLibrary final : public app::DeviceLibrary {
public:
    void Vibrate() override;
    std::uint64_t vibrations() const { return vibrations_; }

private:
    std::uint64_t vibrations_ = 0;
};

}  // namespace platform
