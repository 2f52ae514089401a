/*
 * Captures a horizontal band of the screen as a picture for sharing and builds the short texts
 * that go with it. CaptureScreenBand works out the band from the current screen size and reads its
 * pixels, WatermarkForBand fits the mark to that picture's width, and AddWatermarkInPlace blends
 * the two. The blend overwrites its target, so a picture that has to stay unmarked goes through
 * CopyOf first. The functions keep no state between calls.
 */
#include "app/finish/share_image.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/box_span.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/render/texture2d.hpp"

namespace app {

engine::Rect CaptureBand(engine::Vector2 anchor, int screenWidth, int screenHeight) {
    const float h = static_cast<float>(std::max(screenHeight, 0));
    // On a 1080 x 1920 screen with the anchor at zero the band starts at y 768 and is 960 tall, so
    // it ends at 0.9 of the height. The floor keeps whole rows: a height of 1081 gives 540, not
    // 540.5.
    return {anchor.x, anchor.y + 0.4f * h, static_cast<float>(std::max(screenWidth, 0)), std::floor(0.5f * h)};
}

void AddWatermarkInPlace(engine::Texture2D& picture, const engine::Texture2D& watermark) {
    const int w = std::min(picture.width(), watermark.width());
    const int h = std::min(picture.height(), watermark.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color p = picture.GetPixel(x, y);
            const engine::Color m = watermark.GetPixel(x, y);
            // A channel of 0.2 under a mark of 1.0 with alpha 0.25 becomes 0.2 + 0.8 * 0.25 = 0.4.
            const float a = m.a;
            // The picture keeps its own alpha: an opaque capture stays opaque under a soft mark.
            picture.SetPixel(x, y, {p.r + (m.r - p.r) * a, p.g + (m.g - p.g) * a, p.b + (m.b - p.b) * a, p.a});
        }
    picture.Apply();
}

std::shared_ptr<const engine::Texture2D> WatermarkForBand(const std::shared_ptr<const engine::Texture2D>& watermark, int width) {
    // A missing or empty mark comes back unchanged, so the caller still has to test for null.
    if (!watermark || width <= 0 || watermark->width() <= 0 || watermark->height() <= 0 || watermark->width() == width)
        return watermark;
    const int sw = watermark->width(), sh = watermark->height();
    // A 1080 x 200 mark at width 720 becomes 133 rows. The product is taken in double so it cannot
    // overflow an int, and a very flat mark keeps at least one row.
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<double>(sh) * width / sw)));
    const auto in = watermark->GetPixels32();
    std::vector<engine::Color::Bytes> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto [y0, y1] = engine::BoxSpanOf(y, sh, height);
        for (int x = 0; x < width; ++x) {
            const auto [x0, x1] = engine::BoxSpanOf(x, sw, width);
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = y0; j < y1; ++j)
                for (int i = x0; i < x1; ++i) {
                    const engine::Color::Bytes& p = in[static_cast<std::size_t>(j) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(i)];
                    // Weighting by alpha keeps the hidden colour of clear pixels out of the edges.
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            // Alpha is a plain mean over the covered pixels, colour a weighted one: one opaque
            // white and one clear black pixel give white at alpha 128, not grey.
            const double n = static_cast<double>(x1 - x0) * (y1 - y0);
            auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                a > 0 ? engine::Color::Bytes{byte(r / a), byte(g / a), byte(b / a), byte(a / n)} : engine::Color::Bytes{0, 0, 0, 0};
        }
    }
    auto scaled = std::make_shared<engine::Texture2D>(width, height);
    scaled->SetPixels32(out);
    scaled->Apply();
    return scaled;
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
    // Eight digits and the terminator; the clamp in channel holds each value to two digits.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    return buf;
}

std::string TagLine(const std::string& lead, const std::string& tag) {
    // This colour comes out as 2EB8FFFF.
    return lead + "<color=#" + ColorHex({0.18f, 0.72f, 1.0f, 1.0f}) + ">" + tag + "</color>";
}

std::shared_ptr<engine::Texture2D> CaptureScreenBand(const engine::Node* anchor) {
    engine::ScreenCapture* capture = engine::ScreenCapture::Current();
    if (!capture) {
        engine::Log::Warn("nothing draws the screen, so there is no picture to capture");
        return nullptr;
    }
    // Without an anchor the band is not shifted.
    const engine::Vector2 at = anchor ? engine::Vector2{anchor->localPosition.x, anchor->localPosition.y} : engine::Vector2{0.0f, 0.0f};
    // The size now, not when the screen first showed: the window may have been resized since.
    auto tex = capture->ReadScreenPixels(CaptureBand(at, engine::Screen::width, engine::Screen::height));
    if (!tex) engine::Log::Warn("the screen capture gave no picture");
    return tex;
}

std::string GalleryBaseName(int hours, int minutes) {
    char buf[32];
    // Out-of-range times are clamped, not refused; 9 and 5 give "PixelArt_09-05".
    std::snprintf(buf, sizeof buf, "PixelArt_%02d-%02d", std::clamp(hours, 0, 23), std::clamp(minutes, 0, 59));
    return buf;
}

}  // namespace app
