// The pixel and text rules of sharing and saving, and the decoration art, on their own.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/finish/decoration_art.hpp"
#include "app/finish/decoration_list.hpp"
#include "app/finish/share_controller.hpp"
#include "app/finish/share_image.hpp"
#include "engine/render/texture2d.hpp"

namespace app::test {
namespace {

TEST(CaptureBand, IsTheUpperMiddleHalfOfTheScreenMovedByTheAnchor) {
    struct Case {
        engine::Vector2 anchor;
        int w, h;
        engine::Rect want;
    };
    const Case cases[] = {
        {{0, 0}, 1080, 1920, {0, 768, 1080, 960}},
        {{0, 0}, 720, 1280, {0, 512, 720, 640}},
        {{0, 0}, 1080, 1921, {0, 768.4f, 1080, 960}},  // the height's whole part
        {{10, -20}, 1080, 1920, {10, 748, 1080, 960}},
    };
    for (const Case& c : cases) {
        const engine::Rect r = CaptureBand(c.anchor, c.w, c.h);
        EXPECT_FLOAT_EQ(r.x, c.want.x);
        EXPECT_FLOAT_EQ(r.y, c.want.y);
        EXPECT_FLOAT_EQ(r.width, c.want.width);
        EXPECT_FLOAT_EQ(r.height, c.want.height) << c.w << "x" << c.h;
    }
}

engine::Texture2D Filled(int w, int h, engine::Color c) {
    engine::Texture2D t(w, h);
    t.Fill(c);
    return t;
}

TEST(Watermark, BlendsColourOverBlackKeepsTheCaptureOpaqueAndReadsOnlyTheOverlap) {
    // A half-transparent white mark taller and wider than the picture: only the overlap is read.
    engine::Texture2D picture = Filled(4, 3, engine::Color::black());
    const engine::Texture2D mark = Filled(6, 5, {1, 1, 1, 0.5f});
    ShareController::AddWatermark(picture, mark);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const engine::Color::Bytes p = picture.GetPixel32(x, y);
            EXPECT_NEAR(p.r, 128, 1);
            EXPECT_EQ(p.a, 255) << "the shared picture stays opaque";
        }

    // A mark lower and narrower than the picture changes the bottom-left corner only.
    engine::Texture2D wide = Filled(5, 4, engine::Color::black());
    engine::Texture2D small(2, 1);
    small.SetPixel(0, 0, {1, 0, 0, 1});
    small.SetPixel(1, 0, {0, 1, 0, 0});
    ShareController::AddWatermark(wide, small);
    EXPECT_EQ(wide.GetPixel32(0, 0), (engine::Color::Bytes{255, 0, 0, 255}));
    EXPECT_EQ(wide.GetPixel32(1, 0), (engine::Color::Bytes{0, 0, 0, 255})) << "a clear mark pixel leaves the picture";
    EXPECT_EQ(wide.GetPixel32(0, 1), (engine::Color::Bytes{0, 0, 0, 255}));
    EXPECT_EQ(wide.GetPixel32(4, 3), (engine::Color::Bytes{0, 0, 0, 255}));
}

// The mark is drawn as wide as a full band: a narrower capture gets it scaled to its width, so
// it keeps its share of the picture instead of covering most of a small window's band.
TEST(Watermark, IsScaledToTheCapturesWidthWithItsAspect) {
    // 4 x 2: the left half opaque red, the right half clear.
    auto mark = std::make_shared<engine::Texture2D>(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) mark->SetPixel(x, y, x < 2 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 0, 0});
    mark->Apply();
    EXPECT_EQ(WatermarkForBand(mark, 4), mark) << "a band of the mark's width takes it as it is";

    const auto half = WatermarkForBand(mark, 2);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width(), 2);
    EXPECT_EQ(half->height(), 1);
    EXPECT_EQ(half->GetPixel32(0, 0), (engine::Color::Bytes{255, 0, 0, 255}));
    EXPECT_EQ(half->GetPixel32(1, 0).a, 0);

    // Half covered: half the alpha, and the colour of the covered part, not darkened by the clear one.
    const auto one = WatermarkForBand(mark, 1);
    EXPECT_EQ(one->GetPixel32(0, 0), (engine::Color::Bytes{255, 0, 0, 128}));

    const auto twice = WatermarkForBand(mark, 8);
    EXPECT_EQ(twice->height(), 4);
    EXPECT_EQ(twice->GetPixel32(3, 3), (engine::Color::Bytes{255, 0, 0, 255}));
    EXPECT_EQ(twice->GetPixel32(4, 0).a, 0);
}

TEST(ShareTexts, TagLineColourAndGalleryName) {
    EXPECT_EQ(ColorHex({0.18f, 0.72f, 1.0f, 1.0f}), "2EB8FFFF");
    EXPECT_EQ(TagLine("Share with ", "#Tag"), "Share with <color=#2EB8FFFF>#Tag</color>");
    EXPECT_EQ(GalleryBaseName(9, 5), "PixelArt_09-05");
    EXPECT_EQ(GalleryBaseName(23, 59).find(':'), std::string::npos);
}

TEST(ShareOffers, EachTypeSharesToItsOwnApp) {
    // Targets: 0 Instagram, 1 Twitter, 2 Facebook, 3 the share sheet; the type numbers differ.
    EXPECT_EQ(ShareController::TargetOf(ShareController::ShareType::ShareOnFacebook), 2);
    EXPECT_EQ(ShareController::TargetOf(ShareController::ShareType::ShareOnTwitter), 1);
    EXPECT_EQ(ShareController::TargetOf(ShareController::ShareType::ShareOnInstagram), 0);
    EXPECT_EQ(ShareController::TargetOf(ShareController::ShareType::DefaultShare), 3);
}

TEST(DecorationList, ItemNamesOutsideTheListAreIgnored) {
    struct Case {
        const char* name;
        std::optional<int> want;
    };
    const Case cases[] = {{"-1", -1}, {"0", 0}, {"4", 4}, {"5", std::nullopt}, {"-2", std::nullopt}, {"", std::nullopt},
                          {"abc", std::nullopt}, {"1x", std::nullopt}, {" 1", std::nullopt}, {"99999999999", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(DecorationList::ItemIndex(c.name, 5), c.want) << '"' << c.name << '"';
}

TEST(EffectOverlay, LaysTheTileOverEveryCellAndLeavesEmptyCellsClear) {
    engine::Texture2D tile(2, 2);
    tile.SetPixel(0, 0, {1, 0, 0, 0.5f});
    tile.SetPixel(1, 1, {0, 0, 1, 1});
    // A 2 x 2 grid, cell order x * height + y, with cell (1, 0) empty.
    const std::vector<std::int16_t> numbers = {0, 1, -1, 0};
    auto overlay = ComposeEffect(tile, numbers, 2, 2);
    ASSERT_TRUE(overlay);
    const int cell = overlay->width() / 2;
    ASSERT_GE(cell, 2);
    EXPECT_EQ(overlay->height(), overlay->width());
    // Bottom-left texel of each cell is the tile's (0, 0); cell (1, 0) stays clear.
    EXPECT_EQ(overlay->GetPixel32(0, 0), tile.GetPixel32(0, 0));
    EXPECT_EQ(overlay->GetPixel32(0, cell), tile.GetPixel32(0, 0));
    EXPECT_EQ(overlay->GetPixel32(cell, cell), tile.GetPixel32(0, 0));
    EXPECT_EQ(overlay->GetPixel32(cell, 0).a, 0);
    EXPECT_EQ(overlay->GetPixel32(2 * cell - 1, cell - 1).a, 0);
    EXPECT_EQ(overlay->GetPixel32(cell - 1, cell - 1), tile.GetPixel32(1, 1));
    EXPECT_FALSE(ComposeEffect(tile, numbers, 3, 2)) << "fewer numbers than cells";
}

// The art is named at start and decoded a picture at a time, in place, into the textures the
// lists already hold.
TEST(DecorationArt, PicturesAreDecodedOneAtATimeIntoTheTexturesHandedOut) {
    const DecorationArt& art = DecorationArt::Shipped();
    auto undecoded = [&] {
        int n = 0;
        for (const auto* list : {&art.effects, &art.backgrounds, &art.frames})
            for (const auto& t : *list) n += t->width() == 0;
        return n + (art.watermark && art.watermark->width() == 0);
    };
    const int before = undecoded();
    if (before > 0) {
        EXPECT_TRUE(DecorationArt::DecodeNext());
        EXPECT_EQ(undecoded(), before - 1);
    }
    const std::uint64_t version = art.backgrounds.at(1)->version();
    DecorationArt::Decode(art.backgrounds.at(1).get());
    EXPECT_GT(art.backgrounds[1]->width(), 0);
    EXPECT_GE(art.backgrounds[1]->version(), version);
    while (DecorationArt::DecodeNext()) {
    }
    EXPECT_TRUE(DecorationArt::AllDecoded());
    EXPECT_EQ(undecoded(), 0);
    EXPECT_EQ(art.effects[0]->filterMode, engine::FilterMode::Point);
    EXPECT_EQ(art.backgrounds[0]->filterMode, engine::FilterMode::Bilinear);
}

TEST(DecorationArt, ShipsEffectsBackgroundsFramesAndAWatermarkAsWideAsTheBand) {
    const DecorationArt& art = DecorationArt::Shipped();
    // Named first, decoded when asked for.
    DecorationArt::Decode(art.frames);
    DecorationArt::Decode(art.watermark.get());
    EXPECT_GE(art.effects.size(), 3u);
    EXPECT_GE(art.backgrounds.size(), 3u);
    EXPECT_GE(art.frames.size(), 3u);
    ASSERT_TRUE(art.watermark);
    EXPECT_EQ(art.watermark->width(), 1080);
    // A frame is clear in the middle, where the picture shows.
    for (const auto& frame : art.frames) EXPECT_EQ(frame->GetPixel32(frame->width() / 2, frame->height() / 2).a, 0);
}

}  // namespace
}  // namespace app::test
