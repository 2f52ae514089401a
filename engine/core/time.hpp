#pragma once

#include <cstdint>

namespace engine {

// Frame time, set by the engine at the start of every frame from the clock the platform supplies.
// Scaled values follow `timeScale`; unscaled and real ones do not. Read-only for everyone but the engine.
struct Time {
    static inline float deltaTime = 0.0f;          // scaled seconds since the previous frame
    static inline float unscaledDeltaTime = 0.0f;  // real seconds since the previous frame
    static inline double time = 0.0;               // scaled seconds since the engine started
    static inline double unscaledTime = 0.0;       // unscaled seconds since the engine started
    static inline double realtimeSinceStartup = 0.0;  // the platform clock, also between frames
    static inline std::int64_t frameCount = 0;     // frames begun so far; 0 before the first
    static inline float timeScale = 1.0f;          // 0 pauses scaled time

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        time = unscaledTime = realtimeSinceStartup = 0.0;
        frameCount = 0;
        timeScale = 1.0f;
    }
};

}  // namespace engine
