#pragma once

namespace engine {

// The drawable area in pixels, set by the platform (and on resize). Screen coordinates have their
// origin at the bottom-left corner with y going up; see Input.
struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 440.0f;

    static void Set(int w, int h, float dotsPerInch) {
        width = w;
        height = h;
        dpi = dotsPerInch;
    }
};

}  // namespace engine
