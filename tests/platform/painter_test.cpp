// The painter's own copies and fills into the software renderer's surface land on the very bytes
// SDL's blits would have written: the same random picture drawn both ways over the same random
// background, for unscaled, sharp and smooth scaling, tints and alphas, clips and edges.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/texture2d.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/sdl_render_target.hpp"

namespace {

// Two tests hold the painter's direct drawing to a reference. The first puts a table of copies,
// then fills, through a fresh Canvas twice, once with the direct surface set and once without it,
// and compares the bytes read back; it then repeats the table with occluders set. The second
// checks one direct copy after its texture's pixels change. Both need the painter flushed before
// the target is read. The surface is 160 x 120, small enough for the table to run past its edges.
constexpr int kW = 160, kH = 120;

// One run's surface, painter and texture. The target is declared before the painter because the
// painter is built from its renderer, and so it is also destroyed after it.
struct Canvas {
    std::unique_ptr<platform::SdlRenderTarget> target = platform::SdlRenderTarget::Offscreen(kW, kH);
    platform::Painter painter{target->renderer()};
    SDL_Texture* texture = nullptr;

    Canvas(const std::shared_ptr<engine::Texture2D>& picture, const std::vector<std::uint32_t>& background, bool direct,
           bool smooth) {
        texture = target->TextureFor(picture);
        SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        // Copied as one block of 160 * 120 * 4 = 76800 bytes, so the surface's rows must follow
        // each other without padding and the background must hold exactly one value a pixel.
        std::memcpy(target->directSurface()->pixels, background.data(), background.size() * 4);
        // Without a surface the painter has to go through the SDL renderer, which gives the
        // reference bytes.
        painter.SetDirectSurface(direct ? target->directSurface() : nullptr);
    }
    // The order matters: the painter hands over what it still holds, SDL then runs its own queue,
    // and only then are the pixels read.
    std::vector<std::uint8_t> Bytes() {
        painter.Flush();
        SDL_RenderFlush(target->renderer());
        return target->ReadAll().rgba;
    }
};

// The source is in texels counted from the top; the destination is in surface pixels and may be
// fractional or reach off the surface.
struct CopyCase {
    const char* what;
    SDL_Rect src;
    SDL_FRect dst;
    SDL_Color color;
    bool smooth;
    bool clip;
};

TEST(Painter, DirectCopiesAndFillsMatchSdlByteForByte) {
    // A fixed seed gives the same picture and background on each run, so a failing case can be
    // repeated.
    std::mt19937 rng(7);
    auto picture = std::make_shared<engine::Texture2D>(41, 29);
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
            // Clear, opaque and in-between texels all occur.
            std::uint8_t a = static_cast<std::uint8_t>(rng());
            if (x % 5 == 0) a = 0;
            // Runs after the clear columns, so it wins where they cross. Picture row 28 is source
            // row 0 and 28 % 4 is 0, which is what makes the "opaque texel" and "opaque row" cases
            // opaque.
            if (y % 4 == 0) a = 255;
            picture->SetPixel32(x, y, {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                                       static_cast<std::uint8_t>(rng()), a});
        }
    // A block of one colour, drawn as a fill where that comes out the same.
    for (int y = 3; y < 8; ++y)
        for (int x = 30; x < 36; ++x) picture->SetPixel32(x, y, {10, 200, 30, 120});
    picture->Apply();
    std::vector<std::uint32_t> background(static_cast<std::size_t>(kW * kH));
    for (auto& p : background) p = rng();

    // No change, alpha alone, colour alone, and the two together.
    const SDL_Color plain{255, 255, 255, 255}, faded{255, 255, 255, 140}, tinted{200, 90, 30, 255}, both{120, 230, 60, 77};
    const std::vector<CopyCase> cases = {
        {"unscaled", {0, 0, 41, 29}, {10, 12, 41, 29}, plain, false, false},
        {"unscaled faded", {0, 0, 41, 29}, {10, 12, 41, 29}, faded, false, false},
        {"unscaled tinted", {3, 2, 20, 11}, {100, 50, 20, 11}, tinted, false, false},
        {"unscaled over the edge", {0, 0, 41, 29}, {140, -9, 41, 29}, both, false, false},
        {"unscaled in a clip", {0, 0, 41, 29}, {20, 20, 41, 29}, plain, false, true},
        {"sharp up", {0, 0, 41, 29}, {5, 7, 131, 97}, plain, false, false},
        {"sharp down, tinted", {2, 1, 37, 26}, {30, 40, 17, 9}, both, false, false},
        {"sharp off the surface", {0, 0, 41, 29}, {-20, 30, 90, 50}, plain, false, false},
        {"sharp off the surface, tinted", {3, 1, 30, 20}, {120, 90, 90, 50}, both, false, false},
        {"sharp cut by the clip", {0, 0, 41, 29}, {10, 10, 90, 70}, plain, false, true},
        {"smooth up", {0, 0, 41, 29}, {5, 7, 131, 97}, plain, true, false},
        {"smooth up, faded", {4, 3, 30, 20}, {0, 0, 160, 120}, faded, true, false},
        {"smooth tinted", {0, 0, 41, 29}, {12, 9, 77, 44}, tinted, true, false},
        {"smooth off the surface", {0, 0, 41, 29}, {100, 80, 90, 70}, both, true, false},
        {"smooth cut by the clip", {0, 0, 41, 29}, {10, 10, 90, 70}, plain, true, true},
        {"fractional destination", {0, 0, 41, 29}, {10.6f, 12.3f, 60.7f, 40.2f}, plain, true, false},
        {"one colour, sharp", {30, 21, 6, 5}, {10, 10, 90, 70}, plain, false, false},
        {"one colour, sharp, cut by the clip", {30, 21, 6, 5}, {10, 10, 90, 70}, faded, false, true},
        {"one colour, sharp, off the surface", {30, 21, 6, 5}, {-10, 10, 90, 70}, plain, false, false},
        {"one colour, sharp, off the surface, tinted", {30, 21, 6, 5}, {-10, 10, 90, 70}, tinted, false, false},
        {"one colour, smooth", {30, 21, 6, 5}, {10, 10, 90, 70}, plain, true, false},
        {"one colour, smooth, tinted and cut", {30, 21, 6, 5}, {10, 10, 90, 70}, both, true, true},
        {"one colour, unscaled", {30, 21, 6, 5}, {10, 10, 6, 5}, plain, false, false},
        {"one opaque texel, smooth and cut", {1, 0, 1, 1}, {10, 10, 90, 70}, plain, true, true},
        {"an opaque row, smooth", {1, 0, 3, 1}, {10, 10, 90, 70}, plain, true, false},
        {"an opaque row, smooth and tinted", {1, 0, 3, 1}, {10, 10, 90, 70}, both, true, false},
    };
    // Covers x 30 to 99 and y 25 to 74, so a destination of {10, 10, 90, 70} is cut on the left,
    // top and bottom, while its right edge meets the clip's at 100.
    const SDL_Rect clip{30, 25, 70, 50};
    for (const CopyCase& c : cases) {
        std::vector<std::uint8_t> out[2];
        for (int direct = 0; direct < 2; ++direct) {
            // A new canvas for each run starts from the same background, so nothing drawn by one
            // way reaches the other.
            Canvas canvas(picture, background, direct == 1, c.smooth);
            if (c.clip) canvas.painter.SetClip(&clip);
            // Twice: the second copy of a smooth one comes from the kept stretch.
            canvas.painter.Copy(canvas.texture, c.src, c.dst, c.color, false, false);
            canvas.painter.Copy(canvas.texture, c.src, c.dst, c.color, false, false);
            out[direct] = canvas.Bytes();
        }
        // A mismatch does not end the loop, so one run names each case that differs.
        EXPECT_TRUE(out[0] == out[1]) << c.what;
    }

    // Left out under what is drawn opaque over it later: the same bytes once that is drawn.
    for (const CopyCase& c : cases) {
        std::vector<std::uint8_t> out[2];
        // The two overlap in x 60 to 69, y 40 to 49, so some pixels lie under both.
        const SDL_Rect covers[] = {{20, 20, 50, 30}, {60, 40, 30, 60}};
        for (int direct = 0; direct < 2; ++direct) {
            Canvas canvas(picture, background, direct == 1, c.smooth);
            // Set for the direct run alone; the reference draws everything, covered or not.
            if (direct) canvas.painter.SetOccluders(covers);
            canvas.painter.Copy(canvas.texture, c.src, c.dst, c.color, false, false);
            // This thin translucent strip crosses the second cover at x 60 to 89, y 95 to 98, so
            // fills are tried under an occluder as well as copies.
            canvas.painter.Fill({5, 95, 150, 4}, {1, 2, 3, 90});
            // Cleared before the covers are drawn, since they fill exactly the occluded areas and
            // could otherwise be left out themselves.
            canvas.painter.SetOccluders({});
            // Alpha 255 is needed here: a translucent cover would let through the difference
            // between what was drawn beneath and what was left out.
            for (const SDL_Rect& r : covers)
                canvas.painter.Fill({static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)},
                                    {9, 8, 7, 255});
            out[direct] = canvas.Bytes();
        }
        EXPECT_TRUE(out[0] == out[1]) << c.what << ", partly covered";
    }

    // From the faintest blend to one step short of opaque, where rounding differences would show.
    for (int alpha : {1, 77, 128, 254}) {
        std::vector<std::uint8_t> out[2];
        for (int direct = 0; direct < 2; ++direct) {
            Canvas canvas(picture, background, direct == 1, false);
            canvas.painter.SetClip(&clip);
            const SDL_Color scrim{30, 140, 250, static_cast<std::uint8_t>(alpha)};
            canvas.painter.Fill({0, 0, kW, kH}, scrim);
            // Rows 90 to 109 lie wholly below the clip, which ends at row 74, so this fill must
            // leave no mark.
            canvas.painter.Fill({5, 90, 40, 20}, scrim);
            out[direct] = canvas.Bytes();
        }
        EXPECT_TRUE(out[0] == out[1]) << "fill of alpha " << alpha;
    }
}

// A kept stretch follows the texture: new pixels are stretched anew.
TEST(Painter, SmoothCopiesFollowANewUploadOfTheirTexture) {
    auto picture = std::make_shared<engine::Texture2D>(4, 4);
    picture->Fill({1, 0, 0, 1});
    picture->Apply();
    auto target = platform::SdlRenderTarget::Offscreen(kW, kH);
    platform::Painter painter(target->renderer());
    painter.SetDirectSurface(target->directSurface());
    SDL_Texture* tex = target->TextureFor(picture);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // Both copies use the same rectangles, colour and scale mode, so a kept stretch matched on
    // those alone would bring back the red.
    painter.Copy(tex, {0, 0, 4, 4}, {0, 0, 40, 40}, {255, 255, 255, 255}, false, false);
    picture->Fill({0, 0, 1, 1});
    picture->Apply();
    tex = target->TextureFor(picture);
    painter.Copy(tex, {0, 0, 4, 4}, {0, 0, 40, 40}, {255, 255, 255, 255}, false, false);
    painter.Flush();
    const auto img = target->ReadAll();
    // The middle of the 40 x 40 copy. Each upload is one opaque colour, so smoothing cannot mix
    // anything in: the new pixels give red 0 and blue 255, a stale stretch the reverse.
    const std::uint8_t* p = img.At(20, 20);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 255);
}

}  // namespace
