#pragma once

#include <cstdint>

#include "engine/render/color.hpp"

namespace platform {

class SdlRenderTarget;
class FontLibrary;

// Draws the engine's scenes with one SDL renderer: world nodes through their cameras, then the
// interface canvas on top.
class SceneRenderer {
public:
    struct Stats {
        std::int64_t quads = 0;       // filled rectangles and textured quads sent
        std::int64_t batches = 0;     // geometry calls
        std::int64_t texts = 0;       // text lines drawn
        std::int64_t culled = 0;      // parts skipped as off screen
        std::int64_t digits = 0;      // cell-number digits drawn
    };

    SceneRenderer(SdlRenderTarget& target, FontLibrary* fonts);

    // Draws everything that is showing into the renderer's current target.
    void Draw();

    engine::Color clearColor{0.94f, 0.94f, 0.96f, 1.0f};
    const Stats& stats() const { return stats_; }

private:
    SdlRenderTarget& target_;
    FontLibrary* fonts_;
    Stats stats_;
};

}  // namespace platform
