#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/photo/capture_palette.hpp"
#include "engine/render/texture2d.hpp"

namespace app {
namespace {

using Bytes = engine::Color::Bytes;

engine::Color C(int r, int g, int b, int a = 255) {
    return engine::Color::FromBytes({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                                     static_cast<std::uint8_t>(a)});
}

TEST(CapturePalette, FindsTheNearestEntryAndGivesExactTiesToTheEarlierOne) {
    const std::vector<engine::Color> colors{C(0, 0, 0), C(100, 0, 0), C(0, 100, 0), C(100, 0, 0)};
    const CapturePalette palette(colors);
    struct Case {
        Bytes sample;
        int expected;
    } cases[] = {
        {{10, 5, 5, 255}, 0},
        {{90, 0, 0, 255}, 1},
        {{100, 0, 0, 255}, 1},    // equal to entries 1 and 3: the first one
        {{50, 0, 0, 255}, 0},     // halfway between black and red
        {{50, 50, 0, 255}, 0},    // 5000 from black, red and green alike
        {{51, 50, 0, 255}, 1},    // one step nearer red than black or green
        {{0, 90, 0, 0}, 2},       // alpha plays no part
        {{255, 255, 255, 255}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(palette.FindNearest(c.sample), c.expected)
            << int(c.sample.r) << "," << int(c.sample.g) << "," << int(c.sample.b);
}

TEST(CapturePalette, RefusesAnEmptyOrNotFullyOpaquePaletteWhenConfigured) {
    EXPECT_THROW(CapturePalette(std::vector<engine::Color>{}), std::invalid_argument);
    EXPECT_THROW(CapturePalette(std::vector<engine::Color>{C(0, 0, 0), C(9, 9, 9, 254)}), std::invalid_argument);
    EXPECT_NO_THROW(CapturePalette(std::vector<engine::Color>{C(9, 9, 9)}));
    for (const engine::Color& c : CapturePalette::DefaultColors()) EXPECT_EQ(c.a, 1.0f);
}

// A 3 x 2 capture reduced to a four-colour palette and made into a record: the record's palette
// is what occurs, by first appearance in cell order (columns from the left, bottom to top), not
// the configured order, and a configured colour nothing chose is left out.
TEST(PaletteConversion, ReducesEverySampleAndTheRecordListsColoursByFirstAppearance) {
    const CapturePalette palette(std::vector<engine::Color>{C(255, 0, 0), C(0, 255, 0), C(0, 0, 255), C(255, 255, 255)});
    engine::Texture2D image(3, 2);
    // Bottom row first: (0,0) bluish, (1,0) white-ish, (2,0) bluish; top row greenish, bluish, greenish.
    image.SetPixel32(0, 0, {10, 20, 200, 255});
    image.SetPixel32(1, 0, {240, 230, 250, 255});
    image.SetPixel32(2, 0, {0, 0, 180, 255});
    image.SetPixel32(0, 1, {30, 200, 40, 255});
    image.SetPixel32(1, 1, {40, 40, 220, 255});
    image.SetPixel32(2, 1, {0, 160, 0, 255});
    palette.Reduce(image);
    EXPECT_EQ(image.GetPixel32(1, 0), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(image.GetPixel32(2, 1), (Bytes{0, 255, 0, 255}));

    PixelArtPhotoHolder record;
    record.Initialize(image, 45);
    record.isFromDevice = true;
    EXPECT_EQ(record.id, 45);
    EXPECT_EQ(record.width, 3);
    EXPECT_EQ(record.height, 2);
    // Cell order: (0,0) blue, (0,1) green, (1,0) white, (1,1) blue, (2,0) blue, (2,1) green.
    ASSERT_EQ(record.colors.size(), 3u);
    EXPECT_EQ(record.colors[0].ToBytes(), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(record.colors[1].ToBytes(), (Bytes{0, 255, 0, 255}));
    EXPECT_EQ(record.colors[2].ToBytes(), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(record.fields, (std::vector<std::int16_t>{0, 1, 2, 0, 0, 1}));
    EXPECT_FALSE(record.isStarted);
    EXPECT_FALSE(record.isFinished);
}

}  // namespace
}  // namespace app
