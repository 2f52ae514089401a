#include "app/finish/share_image.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/render/texture2d.hpp"

namespace app {

engine::Rect CaptureBand(engine::Vector2 anchor, int screenWidth, int screenHeight) {
    const float h = static_cast<float>(std::max(screenHeight, 0));
    return {anchor.x, anchor.y + 0.4f * h, static_cast<float>(std::max(screenWidth, 0)), std::floor(0.5f * h)};
}

void AddWatermarkInPlace(engine::Texture2D& picture, const engine::Texture2D& watermark) {
    const int w = std::min(picture.width(), watermark.width());
    const int h = std::min(picture.height(), watermark.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color p = picture.GetPixel(x, y);
            const engine::Color m = watermark.GetPixel(x, y);
            const float a = m.a;
            // The picture keeps its own alpha: an opaque capture stays opaque under a soft mark.
            picture.SetPixel(x, y, {p.r + (m.r - p.r) * a, p.g + (m.g - p.g) * a, p.b + (m.b - p.b) * a, p.a});
        }
    picture.Apply();
}

std::shared_ptr<engine::Texture2D> CopyOf(const engine::Texture2D& texture) {
    auto copy = std::make_shared<engine::Texture2D>(texture.width(), texture.height());
    copy->SetPixels32(texture.GetPixels32());
    copy->filterMode = texture.filterMode;
    copy->wrapMode = texture.wrapMode;
    copy->Apply();
    return copy;
}

std::string ColorHex(const engine::Color& color) {
    auto channel = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    return buf;
}

std::string TagLine(const std::string& lead, const std::string& tag) {
    return lead + "<color=#" + ColorHex({0.18f, 0.72f, 1.0f, 1.0f}) + ">" + tag + "</color>";
}

std::shared_ptr<engine::Texture2D> CaptureScreenBand(const engine::Node* anchor) {
    engine::ScreenCapture* capture = engine::ScreenCapture::Current();
    if (!capture) {
        engine::Log::Warn("nothing draws the screen, so there is no picture to capture");
        return nullptr;
    }
    const engine::Vector2 at = anchor ? engine::Vector2{anchor->localPosition.x, anchor->localPosition.y} : engine::Vector2{0.0f, 0.0f};
    // The size now, not when the screen first showed: the window may have been resized since.
    auto tex = capture->ReadScreenPixels(CaptureBand(at, engine::Screen::width, engine::Screen::height));
    if (!tex) engine::Log::Warn("the screen capture gave no picture");
    return tex;
}

std::string GalleryBaseName(int hours, int minutes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "PixelArt_%02d-%02d", std::clamp(hours, 0, 23), std::clamp(minutes, 0, 59));
    return buf;
}

}  // namespace app
