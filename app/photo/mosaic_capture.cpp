/*
 * Draws a camera's view offscreen and shrinks it to a small texture of averaged blocks. The
 * drawing is k times larger than the result on each side, and each k x k patch becomes one pixel
 * at the same place, without flipping.
 */
#include "app/photo/mosaic_capture.hpp"

#include <algorithm>

#include "engine/render/screen_capture.hpp"
#include "engine/render/texture2d.hpp"

namespace app {

namespace {
// About this many pixels a side are drawn, so a block averages many samples of the feed.
constexpr int kDrawnSide = 320;
constexpr int kMaxSamplesPerBlock = 16;
}  // namespace

std::shared_ptr<engine::Texture2D> CaptureBlocks(const engine::Camera& camera, int n) {
    engine::ScreenCapture* capture = engine::ScreenCapture::Current();
    if (!capture || n < 1) return nullptr;
    // For n = 40 this gives k = 8 and a 320-pixel drawing; n = 10 would give 32 but is capped at
    // 16, so 160 pixels are drawn. Above n = 320 the division yields 0 and the clamp lifts it to
    // 1.
    const int k = std::clamp(kDrawnSide / n, 1, kMaxSamplesPerBlock);
    std::shared_ptr<engine::Texture2D> drawn = capture->RenderCamera(camera, n * k, n * k);
    if (!drawn || drawn->width() != n * k || drawn->height() != n * k) return nullptr;
    auto out = std::make_shared<engine::Texture2D>(n, n);
    out->filterMode = engine::FilterMode::Point;
    const auto px = drawn->GetPixels32();
    const std::size_t side = static_cast<std::size_t>(n) * static_cast<std::size_t>(k);
    const unsigned count = static_cast<unsigned>(k * k);
    for (int by = 0; by < n; ++by)
        for (int bx = 0; bx < n; ++bx) {
            unsigned sum[3] = {0, 0, 0};
            for (int j = 0; j < k; ++j) {
                const std::size_t row = (static_cast<std::size_t>(by) * k + j) * side + static_cast<std::size_t>(bx) * k;
                for (int i = 0; i < k; ++i) {
                    const engine::Color::Bytes& p = px[row + static_cast<std::size_t>(i)];
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                }
            }
            // Adding half the count rounds to the nearest value instead of down: with 4 samples
            // summing to 6, (6 + 2) / 4 is 2.
            out->SetPixel32(bx, by, {static_cast<std::uint8_t>((sum[0] + count / 2) / count),
                                     static_cast<std::uint8_t>((sum[1] + count / 2) / count),
                                     static_cast<std::uint8_t>((sum[2] + count / 2) / count), 255});
        }
    out->Apply();
    return out;
}

}  // namespace app
