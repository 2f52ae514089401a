/*
 * Plays a short rumble through SDL's haptic support, looking for a device at the first Play and
 * holding it until destruction, where it is closed before the subsystem it came from is shut down.
 */
#include "platform/sdl/sdl_rumble.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"

namespace platform {

SdlRumble::~SdlRumble() {
    if (haptic_) SDL_HapticClose(haptic_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool SdlRumble::OpenHaptic() {
    // The search runs once, so a device plugged in later is not found.
    if (hapticTried_) return haptic_ != nullptr;
    hapticTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        engine::Log::Info("no haptic support: {}", SDL_GetError());
        return false;
    }
    subsystemStarted_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            haptic_ = h;
        else if (h)
            SDL_HapticClose(h);
    }
    return haptic_ != nullptr;
}

void SdlRumble::Play() {
    if (OpenHaptic() && SDL_HapticRumblePlay(haptic_, kRumbleStrength, kRumbleMs) != 0)
        engine::Log::Info("rumble failed: {}", SDL_GetError());
}

}  // namespace platform
