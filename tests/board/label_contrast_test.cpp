// Numbers on uncolored cells stay readable: each shade takes the label colour that contrasts
// more, and every shade of every shipped picture reaches 4.5:1 with it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/board/pixel_art.hpp"
#include "app/data/pixel_art_photo_holder_multi.hpp"
#include "app/data/utils.hpp"
#include "engine/io/resources.hpp"
#include "engine/render/contrast.hpp"
#include "engine/render/grid_renderer.hpp"

namespace app::test {
namespace {

using engine::Color;

Color Hex(unsigned v) {
    return Color::FromBytes({static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255});
}

TEST(LabelContrast, RatiosFollowLinearLight) {
    EXPECT_NEAR(engine::ContrastRatio(Color::black(), Color::white()), 21.0f, 1e-3f);
    EXPECT_NEAR(engine::ContrastRatio(Color::white(), Color::white()), 1.0f, 1e-6f);
    // A label once drawn on a dark uncolored cell: 1.46:1, unreadable.
    EXPECT_NEAR(engine::ContrastRatio(Hex(0x5C576E), Hex(0x737373)), 1.46f, 0.01f);
    EXPECT_NEAR(engine::ContrastRatio(Hex(0x737373), Hex(0x5C576E)), 1.46f, 0.01f) << "order does not matter";
    EXPECT_NEAR(engine::RelativeLuminance(Hex(0x808080)), 0.2159f, 1e-3f);
    const engine::GridRenderer grid;
    EXPECT_EQ(grid.LabelColorOn(Hex(0x737373)), grid.lightLabelColor);
    EXPECT_EQ(grid.LabelColorOn(Hex(0xB0B0B0)), grid.labelColor);
}

// Every grey an uncolored cell can take, and the highlights of the chosen number with its
// accent label.
TEST(LabelContrast, EveryGreyAndHighlightReads) {
    const engine::GridRenderer grid;
    for (int v = 0; v < 256; ++v) {
        const Color grey = Color::FromBytes({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), 255});
        EXPECT_GE(engine::ContrastRatio(grey, grid.LabelColorOn(grey)), 4.5f) << "grey " << v;
    }
    for (const Color& highlight : {PixelArt::kActiveSelectedColor, PixelArt::kLightGray, Color::white()})
        EXPECT_GE(engine::ContrastRatio(highlight, grid.accentLabelColor), 4.5f) << highlight.r << " " << highlight.g;
}

TEST(LabelContrast, ShippedPicturesReadOnEveryShade) {
    const engine::GridRenderer grid;
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root())) {
        if (entry.path().extension() != ".bytes") continue;
        const auto list = Utils{}.GetDataFromResourcesBYTES(entry.path().stem().string());
        ASSERT_TRUE(list) << entry.path();
        for (std::size_t i = 0; i < list->newHolder.size(); ++i) {
            const auto& record = list->newHolder[i];
            if (!record) continue;
            ++pictures;
            for (std::size_t k = 0; k < record->colors.size(); ++k) {
                const Color shade = PixelArt::ShadeOf(record->colors[k]);
                EXPECT_GE(engine::ContrastRatio(shade, grid.LabelColorOn(shade)), 4.5f)
                    << entry.path().stem() << " picture " << i << " number " << k;
            }
        }
    }
    EXPECT_GT(pictures, 100) << "the shipped lists were read";
}

}  // namespace
}  // namespace app::test
