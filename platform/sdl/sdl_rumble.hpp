#pragma once

typedef struct _SDL_Haptic SDL_Haptic;

namespace platform {

// The desktop's stand-in for a vibration motor: a short rumble on the first haptic device SDL
// finds (a game pad, say). Without one, Play does nothing.
class SdlRumble {
public:
    SdlRumble() = default;
    ~SdlRumble();
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;

    void Play();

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
