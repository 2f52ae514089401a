/*
 * Checks how a picture becomes a grid of palette numbers, first through the small static steps and
 * then through whole conversions of textures built in memory. The size index and difficulty give
 * the grid size, the rounding precision and the palette cap. The picture is cut into square
 * blocks, whose colours are rounded and collected into a palette. Each whole block then takes the
 * number of its nearest palette colour, or -1 if it is not fully opaque. The record receives the
 * palette and cells, and the returned preview has one pixel per cell.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/photo/start_screen_controller.hpp"

namespace app {
namespace {

using engine::Color;
using SSC = StartScreenController;

engine::Texture2D Filled(int w, int h, Color::Bytes c) {
    engine::Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel32(x, y, c);
    return t;
}

// The lower corner is (x0, y0), and the caller must keep the whole rectangle inside the texture.
// Rows count from the bottom, so a high y means near the top of the picture.
void FillBlock(engine::Texture2D& t, int x0, int y0, int bw, int bh, Color::Bytes c) {
    for (int y = y0; y < y0 + bh; ++y)
        for (int x = x0; x < x0 + bw; ++x) t.SetPixel32(x, y, c);
}

bool InPalette(const std::vector<Color>& palette, const Color& c) {
    for (const Color& p : palette)
        if (p == c) return true;
    return false;
}

TEST(BlockConversionSettings, GridSizesDifficultyNamesAndCaps) {
    const int grids[] = {5, 10, 15, 20, 30, 50, 80, 100, 150};
    for (int s = 0; s <= 8; ++s) EXPECT_EQ(SSC::ReturnGridSize(s), grids[s]) << s;
    // Out-of-range arguments fall back to the first entry here instead of failing. The conversion
    // itself refuses them, as the last test shows.
    EXPECT_EQ(SSC::ReturnGridSize(9), 5);
    EXPECT_EQ(SSC::ReturnGridSize(-1), 5);

    EXPECT_EQ(SSC::GetDifficulty(0), "_easy");
    EXPECT_EQ(SSC::GetDifficulty(1), "_medium");
    EXPECT_EQ(SSC::GetDifficulty(2), "_hard");
    EXPECT_EQ(SSC::GetDifficulty(3), "_very_hard");
    EXPECT_EQ(SSC::GetDifficulty(7), "_easy");

    // The cap rises with difficulty: 14 at 0, 24 at 1 (used in
    // FifteenthColourIsDroppedAtDifficultyZero) and 44 at 3.
    EXPECT_EQ(SSC::PaletteCap(0), 14);
    EXPECT_EQ(SSC::PaletteCap(3), 44);
}

// The expected values follow n / s * (d + 1), with n = 6 up to size index 4 and n = 8 from 5 on.
// For example, (4, 2) gives 6 / 4 * 3 = 4.5 and (5, 3) gives 8 / 5 * 4 = 6.4. Precision therefore
// rises slightly from index 4 to 5, from 1.5 to 1.6, although the grid gets finer.
TEST(BlockConversionSettings, PrecisionFollowsSizeIndexNotGrid) {
    struct Case { int s, d; float p; };
    const Case cases[] = {
        {1, 0, 6}, {1, 3, 24}, {2, 1, 6}, {3, 0, 2}, {3, 3, 8}, {4, 0, 1.5f}, {4, 2, 4.5f},
        {5, 0, 1.6f}, {5, 3, 6.4f}, {6, 0, 4.0f / 3}, {6, 2, 4}, {7, 0, 8.0f / 7}, {8, 0, 1}, {8, 3, 4},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SSC::GetPrecision(c.s, c.d), c.p) << c.s << "," << c.d;
    // Index 0 has a grid size but no precision, so it cannot be used for a conversion.
    EXPECT_THROW(SSC::GetPrecision(0, 0), ConversionError);
}

// The value is multiplied by the precision, rounded to a whole number and divided again: 0.3 at
// precision 2 becomes 0.6, then 1, then 0.5.
TEST(BlockConversionSettings, QuantizeRoundsHalvesToEvenAndKeepsValuesAboveOne) {
    EXPECT_EQ(SSC::Quantize(0.5f, 1), 0.0f);   // 0.5 -> 0
    EXPECT_EQ(SSC::Quantize(1.5f, 1), 2.0f);   // 1.5 -> 2
    EXPECT_EQ(SSC::Quantize(0.25f, 2), 0.0f);  // 0.5 -> 0
    EXPECT_EQ(SSC::Quantize(0.75f, 2), 1.0f);  // 1.5 -> 2
    EXPECT_FLOAT_EQ(SSC::Quantize(1.0f, 1.5f), 2.0f / 1.5f);  // 1.333, above 1 on purpose
    EXPECT_EQ(SSC::Quantize(0.3f, 2), 0.5f);
}

TEST(BlockConversionHelpers, AverageIgnoresAlphaAndNearestPrefersLowerNumberOnTie) {
    const std::vector<Color> block = {{0, 0, 0, 1}, {1, 1, 1, 1}};
    EXPECT_EQ(SSC::FindAverageColor(block), Color(0.5f, 0.5f, 0.5f, 1));
    const std::vector<Color> halfAlpha = {{0.2f, 0.4f, 0.6f, 0.5f}};
    // The half-transparent pixel counts at full weight, and the average itself comes out opaque.
    EXPECT_EQ(SSC::FindAverageColor(halfAlpha), Color(0.2f, 0.4f, 0.6f, 1));

    // The average (0.5, 0.5, 0.5) lies exactly between both entries.
    const std::vector<Color> palette = {{0, 0, 0, 1}, {1, 1, 1, 1}};
    EXPECT_EQ(SSC::FindNearestIndex(block, palette), 0);
    const std::vector<Color> swapped = {{1, 1, 1, 1}, {0, 0, 0, 1}};
    // With the entries swapped the answer is still 0, so position settles the tie and not the
    // colour.
    EXPECT_EQ(SSC::FindNearestIndex(block, swapped), 0);

    const std::vector<Color> oneTranslucent = {{1, 1, 1, 1}, {1, 1, 1, 0.99f}};
    // A single pixel just below full opacity is enough to empty the block, and a block without
    // pixels gives the same -1.
    EXPECT_EQ(SSC::FindNearestIndex(oneTranslucent, palette), -1);
    EXPECT_EQ(SSC::FindNearestIndex({}, palette), -1);
}

// 400 x 300 at size index 3, difficulty 0: C = 20, 20 x 15 cells, P = 2, so channels fall on
// 0, 0.5 and 1 and no more than 14 colours are kept.
TEST(BlockConversion, WorkedExample400By300) {
    engine::Texture2D src(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            src.SetPixel32(x, y, {static_cast<std::uint8_t>(x * 255 / 399), static_cast<std::uint8_t>(y * 255 / 299),
                                  static_cast<std::uint8_t>((x + y) % 256), 255});
    // Rows 280 to 299 are cell row 280 / 20 = 14. The patch covers exactly one block, so no
    // neighbouring pixels lighten its average.
    FillBlock(src, 20, 280, 20, 20, {0, 0, 0, 255});  // column 1, top row

    PixelArtPhotoHolder record;
    // The id belongs to the caller, and the conversion must leave it as it is.
    record.id = 7;
    const engine::Texture2D preview = SSC::AnalysePhotoAndGenerateColors(src, 3, 0, record);
    EXPECT_EQ(record.width, 20);
    EXPECT_EQ(record.height, 15);
    EXPECT_EQ(record.id, 7);
    ASSERT_EQ(record.fields.size(), 300u);
    EXPECT_EQ(record.isColored, std::vector<std::uint8_t>(300, 0));
    // Three levels on three channels allow 27 colours, so the cap of 14 is a real limit for this
    // picture.
    EXPECT_LE(record.colors.size(), 14u);
    EXPECT_GE(record.colors.size(), 4u);
    for (const Color& c : record.colors) {
        for (float v : {c.r, c.g, c.b}) EXPECT_TRUE(v == 0.0f || v == 0.5f || v == 1.0f) << v;
        EXPECT_EQ(c.a, 1.0f);
    }
    EXPECT_EQ(preview.width(), 20);
    EXPECT_EQ(preview.height(), 15);

    // Cell order is x * height + y: the black block is column 1, row 14.
    const int black = record.fields[1 * 15 + 14];
    ASSERT_GE(black, 0);
    EXPECT_EQ(record.colors[black], Color(0, 0, 0, 1));
    EXPECT_EQ(preview.GetPixel32(1, 14), (Color::Bytes{0, 0, 0, 255}));
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 15; ++y) {
            // Cells are stored column by column: x = 3, y = 2 is entry 3 * 15 + 2 = 47.
            const int f = record.fields[x * 15 + y];
            ASSERT_GE(f, 0);
            EXPECT_EQ(preview.GetPixel32(x, y), record.colors[f].ToBytes()) << x << "," << y;
        }
}

// The cell and the palette treat transparency differently. The averaging ignores alpha, so the
// block still counts as pure red for the palette, while the cell itself becomes -1 and its preview
// pixel transparent.
TEST(BlockConversion, HalfTransparentPixelEmptiesItsBlockButStillFeedsThePalette) {
    // 40 x 40 at G = 20: 2 x 2 blocks. Block (0, 0) is red with one half-transparent pixel.
    engine::Texture2D src = Filled(40, 40, {0, 0, 255, 255});
    FillBlock(src, 0, 0, 2, 2, {255, 0, 0, 255});
    src.SetPixel32(1, 1, {255, 0, 0, 128});

    PixelArtPhotoHolder record;
    const engine::Texture2D preview = SSC::AnalysePhotoAndGenerateColors(src, 3, 0, record);
    ASSERT_EQ(record.width, 20);
    EXPECT_EQ(record.fields[0], -1);
    EXPECT_EQ(preview.GetPixel32(0, 0), (Color::Bytes{255, 255, 255, 0}));
    EXPECT_TRUE(InPalette(record.colors, {1, 0, 0, 1}));  // only the emptied block is red
    for (std::size_t i = 1; i < record.fields.size(); ++i) EXPECT_GE(record.fields[i], 0) << i;
}

TEST(BlockConversion, ColourOfAPartialEdgeBlockIsInThePaletteButInNoCell) {
    // 41 x 40 at G = 20: C = 2, 20 x 20 cells; column 40 is a partial block left out of the grid.
    engine::Texture2D src = Filled(41, 40, {255, 255, 255, 255});
    FillBlock(src, 40, 0, 1, 40, {0, 0, 255, 255});

    PixelArtPhotoHolder record;
    SSC::AnalysePhotoAndGenerateColors(src, 3, 0, record);
    EXPECT_EQ(record.width, 20);
    EXPECT_EQ(record.height, 20);
    ASSERT_EQ(record.colors.size(), 2u);
    EXPECT_EQ(record.colors[1], Color(0, 0, 1, 1));
    // White is entry 0 and fills every cell. Blue takes up palette entry 1 although no cell refers
    // to it, so a palette may hold colours that the grid never uses.
    for (std::int16_t f : record.fields) EXPECT_EQ(f, 0);
}

// At precision 2 a channel of 128 gives 128 / 255 * 2 = 1.004, which rounds to 1 and so to 0.5.
// The fourteen colours thus stay distinct after rounding and fill the cap exactly. Columns 15 to
// 19 stay black, which is already in the palette.
TEST(BlockConversion, FifteenthColourIsDroppedAtDifficultyZero) {
    // 20 x 1 at G = 20: one pixel per cell. Fourteen distinct colours come first, then white,
    // which no longer fits and takes the nearest kept colour.
    const Color::Bytes levels[] = {{0, 0, 0, 255},     {0, 0, 128, 255},   {0, 128, 0, 255},   {128, 0, 0, 255},
                                   {0, 0, 255, 255},   {0, 255, 0, 255},   {255, 0, 0, 255},   {128, 128, 0, 255},
                                   {0, 128, 128, 255}, {128, 0, 128, 255}, {255, 255, 0, 255}, {0, 255, 255, 255},
                                   {255, 0, 255, 255}, {255, 255, 128, 255}};
    engine::Texture2D src = Filled(20, 1, {0, 0, 0, 255});
    for (int x = 0; x < 14; ++x) src.SetPixel32(x, 0, levels[x]);
    src.SetPixel32(14, 0, {255, 255, 255, 255});

    PixelArtPhotoHolder record;
    SSC::AnalysePhotoAndGenerateColors(src, 3, 0, record);
    ASSERT_EQ(record.colors.size(), 14u);
    EXPECT_FALSE(InPalette(record.colors, {1, 1, 1, 1}));
    ASSERT_EQ(record.fields.size(), 20u);
    // White differs from (1, 1, 0.5) by half a step in blue alone, closer than to any other kept
    // colour.
    EXPECT_EQ(record.colors[record.fields[14]], Color(1, 1, 0.5f, 1));

    // At difficulty 1 the cap is 24 and white is kept.
    SSC::AnalysePhotoAndGenerateColors(src, 3, 1, record);
    // The record is reused: 15 colours rather than 29 show that a conversion replaces the old
    // palette instead of adding to it.
    EXPECT_EQ(record.colors.size(), 15u);
}

TEST(BlockConversion, RefusesSizesAndSourcesItCannotConvert) {
    PixelArtPhotoHolder record;
    const engine::Texture2D src = Filled(40, 40, {10, 20, 30, 255});
    EXPECT_THROW(SSC::AnalysePhotoAndGenerateColors(src, 0, 0, record), ConversionError);
    EXPECT_THROW(SSC::AnalysePhotoAndGenerateColors(src, 9, 0, record), ConversionError);
    EXPECT_THROW(SSC::AnalysePhotoAndGenerateColors(src, 3, 4, record), ConversionError);
    // The longer side is 19 pixels for 20 cells, which leaves less than one pixel per block.
    EXPECT_THROW(SSC::AnalysePhotoAndGenerateColors(Filled(19, 10, {0, 0, 0, 255}), 3, 0, record), ConversionError);
    // Long enough, but so flat that no whole row of blocks remains.
    EXPECT_THROW(SSC::AnalysePhotoAndGenerateColors(Filled(400, 10, {0, 0, 0, 255}), 3, 0, record), ConversionError);
    // The same record went through every refused call, so a failed conversion leaves no cells
    // behind.
    EXPECT_TRUE(record.fields.empty());
}

}  // namespace
}  // namespace app
