#pragma once

#include "app/services/device_library.hpp"

typedef struct _SDL_Haptic SDL_Haptic;

namespace platform {

// The device library on the desktop. A vibration is a log line and, when SDL finds a haptic
// device (a game pad with rumble, say), a short rumble on it.
class SdlDeviceLibrary : public app::DeviceLibrary {
public:
    SdlDeviceLibrary() = default;
    ~SdlDeviceLibrary() override;
    SdlDeviceLibrary(const SdlDeviceLibrary&) = delete;
    SdlDeviceLibrary& operator=(const SdlDeviceLibrary&) = delete;

    void Vibrate() override;

    static constexpr unsigned kRumbleMs = 60;
    static constexpr float kRumbleStrength = 0.5f;

private:
    // Opens the first haptic device on first use; false when there is none.
    bool OpenHaptic();

    SDL_Haptic* haptic_ = nullptr;
    bool hapticTried_ = false;
    bool subsystemStarted_ = false;
};

}  // namespace platform
