/*
 * Turns pixels drawn through SDL into engine textures, either from the screen or from one camera.
 * Screen reads pass through EnsureDrawn, which compares drawnFrame_ with the engine's frame count
 * so that a frame already drawn is not drawn again. Both paths end in ToTexture, which flips the
 * rows.
 */
#include "platform/sdl/sdl_screen_capture.hpp"

#include <cmath>
#include <cstring>

#include "engine/core/time.hpp"
#include "engine/render/texture2d.hpp"
#include "platform/sdl/scene_renderer.hpp"

namespace platform {

SdlScreenCapture::SdlScreenCapture(SdlRenderTarget& target, SceneRenderer& renderer)
    : target_(target), renderer_(renderer) {}

void SdlScreenCapture::EnsureDrawn() {
    if (drawnFrame_ == engine::Time::frameCount) return;
    renderer_.Draw();
    drawnFrame_ = engine::Time::frameCount;
}

std::shared_ptr<engine::Texture2D> SdlScreenCapture::ToTexture(const PixelImage& img, bool opaque) {
    if (img.width <= 0 || img.height <= 0) return nullptr;
    auto tex = std::make_shared<engine::Texture2D>(img.width, img.height);
    auto raw = tex->GetRawTextureData();
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
        std::memcpy(raw.data() + static_cast<std::size_t>(img.height - 1 - y) * row,
                    img.rgba.data() + static_cast<std::size_t>(y) * row, row);
    if (opaque)
        for (std::size_t i = 3; i < raw.size(); i += 4) raw[i] = 255;
    tex->Apply();
    return tex;
}

std::shared_ptr<engine::Texture2D> SdlScreenCapture::ReadScreenPixels(const engine::Rect& r) {
    // Written as negations so that a NaN size is turned away as well.
    if (!(r.width > 0) || !(r.height > 0)) return nullptr;
    EnsureDrawn();
    int x = static_cast<int>(std::floor(r.x));
    int w = static_cast<int>(std::floor(r.width));
    int h = static_cast<int>(std::floor(r.height));
    // The rectangle counts y from the bottom, the target from the top: on a target 960 high, y =
    // 100 and height 50 give yTop = 960 - 150 = 810.
    int yTop = target_.height() - (static_cast<int>(std::floor(r.y)) + h);
    return ToTexture(target_.ReadPixels(x, yTop, w, h), true);
}

std::shared_ptr<engine::Texture2D> SdlScreenCapture::RenderCamera(const engine::Camera& camera, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return ToTexture(renderer_.DrawCamera(camera, width, height), false);
}

}  // namespace platform
