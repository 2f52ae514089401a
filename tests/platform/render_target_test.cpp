/*
 * Checks the SDL render target by drawing known colors offscreen and comparing the pixels read
 * back. The tests cover clipped reads, drawing into a separate image, the upload and caching of
 * engine textures, and a PNG round trip. Each test makes its own target, so no drawn state passes
 * between them, and images are addressed from the top-left corner.
 */
#include "platform/sdl/sdl_render_target.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/render/image_codec.hpp"
#include "engine/render/texture2d.hpp"

namespace {

using platform::PixelImage;
using platform::SdlRenderTarget;

// The bounds are asserted before At is called, so a short image fails the check instead of being
// read past its end. An ASSERT leaves only this helper; the calling test carries on.
void ExpectPixel(const PixelImage& img, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    ASSERT_LT(x, img.width);
    ASSERT_LT(y, img.height);
    const std::uint8_t* p = img.At(x, y);
    EXPECT_EQ(p[0], r) << "at " << x << "," << y;
    EXPECT_EQ(p[1], g) << "at " << x << "," << y;
    EXPECT_EQ(p[2], b) << "at " << x << "," << y;
}

TEST(SdlRenderTarget, OffscreenDrawsAndReadsBackAClippedRectangle) {
    auto t = SdlRenderTarget::Offscreen(40, 30);
    SDL_Renderer* r = t->renderer();
    SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 250, 0, 0, 255);
    SDL_Rect box{30, 0, 10, 5};
    SDL_RenderFillRect(r, &box);
    PixelImage all = t->ReadAll();
    EXPECT_EQ(all.width, 40);
    EXPECT_EQ(all.height, 30);
    ExpectPixel(all, 0, 0, 10, 20, 30);
    ExpectPixel(all, 39, 0, 250, 0, 0);
    // A band reaching past the right edge is clipped to what exists.
    PixelImage band = t->ReadPixels(35, 2, 20, 5);
    // Columns 35 to 39 are all that exist of the 20 asked for.
    EXPECT_EQ(band.width, 5);
    EXPECT_EQ(band.height, 5);
    // Band pixel (0, 0) is target pixel (35, 2), inside the red box; band row 3 is target row 5,
    // the first one below it.
    ExpectPixel(band, 0, 0, 250, 0, 0);
    ExpectPixel(band, 0, 3, 10, 20, 30);
    // A read that starts past the 40-pixel width has nothing to return and gives an empty image.
    EXPECT_TRUE(t->ReadPixels(50, 0, 5, 5).rgba.empty());
}

TEST(SdlRenderTarget, DrawToImageUsesItsOwnSizeAndLeavesTheScreenAlone) {
    auto t = SdlRenderTarget::Offscreen(20, 20);
    SDL_Renderer* r = t->renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 255, 255);
    SDL_RenderClear(r);
    PixelImage img = t->DrawToImage(64, 64, [&] {
        // While the callback runs, the target reports the image's size, so drawing code that asks
        // for the width lays itself out for the image.
        EXPECT_EQ(t->width(), 64);
        SDL_SetRenderDrawColor(r, 0, 255, 0, 255);
        SDL_RenderClear(r);
    });
    EXPECT_EQ(img.width, 64);
    EXPECT_EQ(img.height, 64);
    ExpectPixel(img, 63, 63, 0, 255, 0);
    // Both the size and the blue drawn earlier must be back once the image is done.
    EXPECT_EQ(t->width(), 20);
    ExpectPixel(t->ReadAll(), 5, 5, 0, 0, 255);
    EXPECT_TRUE(t->DrawToImage(0, 10, [] {}).rgba.empty());
}

TEST(SdlRenderTarget, EngineTexturesUploadBottomRowFirstAndFollowTheirVersion) {
    auto t = SdlRenderTarget::Offscreen(2, 2);
    auto tex = std::make_shared<engine::Texture2D>(2, 2);
    tex->Fill(engine::Color(0, 0, 1));
    tex->SetPixel(0, 0, engine::Color(1, 0, 0));  // engine row 0 is the bottom row
    tex->Apply();
    SDL_Texture* s = t->TextureFor(tex);
    ASSERT_NE(s, nullptr);
    SDL_RenderCopy(t->renderer(), s, nullptr, nullptr);
    PixelImage img = t->ReadAll();
    // The red texel of engine row 0 shows at y = 1, the lower row of this 2 x 2 image.
    ExpectPixel(img, 0, 1, 255, 0, 0);
    ExpectPixel(img, 0, 0, 0, 0, 255);

    // The same texture object changes after its first upload, so TextureFor must notice the Apply
    // and not hand back the old pixels.
    tex->SetPixel(0, 0, engine::Color(0, 1, 0));
    tex->Apply();
    SDL_RenderCopy(t->renderer(), t->TextureFor(tex), nullptr, nullptr);
    ExpectPixel(t->ReadAll(), 0, 1, 0, 255, 0);

    // A texture nobody holds any more leaves the cache at the end of the frame.
    tex.reset();
    t->EndFrame();
    EXPECT_EQ(t->cachedTextureCount(), 0u);
}

TEST(SdlRenderTarget, SavePngWritesWhatWasRead) {
    auto t = SdlRenderTarget::Offscreen(3, 2);
    SDL_SetRenderDrawColor(t->renderer(), 1, 2, 3, 255);
    SDL_RenderClear(t->renderer());
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("pixelart-png-" + std::to_string(::getpid()));
    // Neither directory exists yet, so SavePng has to create the parents itself.
    auto file = dir / "sub" / "shot.png";
    platform::SavePng(file, t->ReadAll());
    auto img = engine::LoadImageFile(file);
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 2);
    // Red is 1 and blue is 3, so swapped channels would fail here.
    EXPECT_EQ(img.rgba[0], 1);
    EXPECT_EQ(img.rgba[2], 3);
    std::filesystem::remove_all(dir);
}

}  // namespace
