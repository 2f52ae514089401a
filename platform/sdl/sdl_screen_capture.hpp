#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/screen_capture.hpp"
#include "platform/sdl/sdl_render_target.hpp"

namespace engine {
class Texture2D;
}

namespace platform {

class SceneRenderer;

// Screen capture on the SDL renderer. A frame that was not drawn yet when a capture is asked
// for (headless runs draw only on demand) is drawn first.
class SdlScreenCapture final : public engine::ScreenCapture {
public:
    SdlScreenCapture(SdlRenderTarget& target, SceneRenderer& renderer);

    std::shared_ptr<engine::Texture2D> ReadScreenPixels(const engine::Rect& screenRect) override;
    std::shared_ptr<engine::Texture2D> RenderCamera(const engine::Camera& camera, int width, int height) override;

    // The renderer calls this after drawing the frame.
    void MarkDrawn(std::int64_t frame) { drawnFrame_ = frame; }
    void EnsureDrawn();

    // Rows bottom first, alpha kept or forced opaque.
    static std::shared_ptr<engine::Texture2D> ToTexture(const PixelImage& image, bool opaque);

private:
    SdlRenderTarget& target_;
    SceneRenderer& renderer_;
    std::int64_t drawnFrame_ = -1;
};

}  // namespace platform
