/*
 * Tests how the cells of a photo are reduced to a small palette, from the colour arithmetic up to
 * real pictures. Made-up grids and sample photos go through Choose, which returns a palette and
 * one palette number per cell, and a shared check holds these results to the same playing rules.
 * Another test reduces a texture and builds a record from it. The last one compares the chosen
 * palettes with the fixed one, adding up the errors per grid size before it judges the means.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/photo/best_colours.hpp"
#include "app/photo/capture_palette.hpp"
#include "engine/io/read_file.hpp"
#include "engine/render/texture2d.hpp"

namespace app {
namespace {

using Bytes = engine::Color::Bytes;
namespace bc = best_colours;

// Cells whose colour no 4-neighbour shares, as the content report counts them.
int Isolated(const std::vector<std::uint8_t>& numbers, int w, int h) {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto k = numbers[static_cast<std::size_t>(y * w + x)];
            // Neighbours off the grid are skipped and diagonal ones do not count. In a 3 x 1 grid
            // numbered 0, 0, 1 the first two cells share a colour and the last is alone, so the
            // result is 1.
            bool alone = true;
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& p : around)
                if (p[0] >= 0 && p[1] >= 0 && p[0] < w && p[1] < h && numbers[static_cast<std::size_t>(p[1] * w + p[0])] == k) alone = false;
            n += alone;
        }
    return n;
}

// Demands a valid number for each cell, enough cells for each colour, no isolated cell, and opaque
// colours that all differ. A failed ASSERT returns from this helper only: the calling test goes
// on, with the result that failed.
void ExpectPlayable(const bc::Result& r, int w, int h) {
    ASSERT_EQ(r.numbers.size(), static_cast<std::size_t>(w * h));
    ASSERT_FALSE(r.palette.empty());
    EXPECT_LE(r.palette.size(), static_cast<std::size_t>(bc::kMaxColours));
    std::vector<int> count(r.palette.size(), 0);
    for (auto k : r.numbers) {
        // Comes before the count, since a number past the palette would index outside the vector.
        ASSERT_LT(k, r.palette.size());
        ++count[k];
    }
    for (std::size_t k = 0; k < count.size(); ++k) EXPECT_GE(count[k], bc::kMinCells) << "colour " << k;
    EXPECT_EQ(Isolated(r.numbers, w, h), 0);
    for (const Bytes& c : r.palette) EXPECT_EQ(c.a, 255);
    // Packs each colour into one 24-bit value, so (200, 30, 30) becomes 0xC81E1E. Equal colours
    // collapse in the set and make it smaller than the palette.
    EXPECT_EQ(std::set<std::uint32_t>([&] {
                  std::set<std::uint32_t> s;
                  for (const Bytes& c : r.palette) s.insert(c.r << 16 | c.g << 8 | c.b);
                  return s;
              }())
                  .size(),
              r.palette.size());
}

// Repeatable pseudo-random cells: the sequence depends on the seed alone, and unsigned overflow
// wraps by definition. The colour comes from the three upper bytes, because the low bits of such a
// generator repeat quickly. With seed 1 the first s is 1015568748, which gives (60, 136, 89).
std::vector<Bytes> Noise(int w, int h, unsigned seed) {
    std::vector<Bytes> cells(static_cast<std::size_t>(w * h));
    unsigned s = seed;
    for (Bytes& c : cells) {
        s = s * 1664525u + 1013904223u;
        c = {static_cast<std::uint8_t>(s >> 24), static_cast<std::uint8_t>(s >> 16), static_cast<std::uint8_t>(s >> 8), 255};
    }
    return cells;
}

TEST(BestColours, LabAndCiede2000MatchPublishedValues) {
    // Pairs from the CIEDE2000 test data (Sharma, Wu and Dalal).
    struct Case {
        bc::Lab x, y;
        double expected;
    } cases[] = {
        {{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}, 2.0425},
        {{50, -1.3802f, -84.2814f}, {50, 0, -82.7485f}, 1.0000},
        {{50, 2.5f, 0}, {50, 0, -2.5f}, 4.3065},
        {{50, 2.5f, 0}, {73, 25, -18}, 27.1492},
        {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644},
        {{22.7233f, 20.0904f, -46.6940f}, {23.0331f, 14.9730f, -42.5619f}, 2.0373},
    };
    // The expected values have four decimals and the inputs are floats, so the tolerance of 1e-3
    // leaves room for rounding.
    for (const Case& c : cases) EXPECT_NEAR(bc::Ciede2000(c.x, c.y), c.expected, 1e-3);
    const bc::Lab white = bc::ToLab({255, 255, 255, 255});
    EXPECT_NEAR(white.L, 100, 0.01);
    EXPECT_NEAR(white.a, 0, 0.01);
    // An 8-bit colour has to survive the trip to Lab and back exactly, without being off by a
    // single step in any channel.
    for (Bytes b : {Bytes{0, 0, 0, 255}, Bytes{255, 0, 0, 255}, Bytes{12, 200, 77, 255}, Bytes{128, 128, 128, 255}})
        EXPECT_EQ(bc::FromLab(bc::ToLab(b)), b);
}

TEST(BestColours, EveryGridComesOutPlayable) {
    struct Case {
        int w, h;
        std::vector<Bytes> cells;
    };
    std::vector<Case> cases;
    cases.push_back({10, 10, Noise(10, 10, 1)});    // too few cells for many colours
    cases.push_back({40, 40, Noise(40, 40, 2)});    // nothing but specks
    cases.push_back({100, 100, Noise(100, 100, 3)});
    std::vector<Bytes> gradient(60 * 30);
    // The factors keep the bytes in range: 59 * 4 = 236 and 29 * 8 = 232, so the gradient has no
    // jump from wrapping.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) gradient[static_cast<std::size_t>(y * 60 + x)] = {static_cast<std::uint8_t>(x * 4), 90, static_cast<std::uint8_t>(y * 8), 255};
    cases.push_back({60, 30, gradient});
    // A single colour is a legal answer here, which is why the shared check sets no lower limit
    // beyond a palette that is not empty.
    cases.push_back({10, 10, std::vector<Bytes>(100, Bytes{90, 140, 200, 255})});  // one flat colour
    std::vector<Bytes> checks(16 * 16);  // a checkerboard: every cell a speck
    // Row plus column decides the colour: cell 16 is row 1, column 0, sum 1, so black; cell 17 has
    // sum 2, so white. A step up, down, left or right changes the sum by one and so always lands
    // on the other colour.
    for (int i = 0; i < 256; ++i) checks[static_cast<std::size_t>(i)] = (i / 16 + i % 16) % 2 ? Bytes{0, 0, 0, 255} : Bytes{255, 255, 255, 255};
    cases.push_back({16, 16, checks});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const bc::Result r = bc::Choose(c.cells, c.w, c.h);
        ExpectPlayable(r, c.w, c.h);
        // Choose runs a second time on the same cells, so a choice that hung on random numbers
        // would show up as a difference.
        EXPECT_EQ(bc::Choose(c.cells, c.w, c.h).numbers, r.numbers) << "the same photo gives the same picture";
    }
}

TEST(BestColours, KeepsFlatColoursExactlyFoldsNearOnesAndSpecks) {
    // Twelve flat patches of 10 x 10 cells: eight colours far apart, and four shades each 3 steps
    // of red from one of the first four (one colour to the eye); a lone black cell in patch 5.
    const Bytes base[8] = {{200, 30, 30, 255}, {30, 160, 60, 255}, {30, 60, 200, 255}, {240, 230, 80, 255},
                           {20, 20, 60, 255},  {250, 250, 250, 255}, {140, 70, 20, 255}, {200, 120, 220, 255}};
    // Patches 8 to 11 copy 0 to 3 with a little more red. The highest red among those is 240,
    // which gives 243, so the byte does not wrap.
    auto patch = [&](int p) {
        if (p < 8) return base[p];
        Bytes c = base[p - 8];
        c.r = static_cast<std::uint8_t>(c.r + 3);
        return c;
    };
    const int w = 40, h = 30;
    std::vector<Bytes> cells(static_cast<std::size_t>(w * h));
    // Four patches to a row: cell (15, 15) falls in 15 / 10 * 4 + 15 / 10 = 5. Patch p + 8 lies
    // two patch rows below patch p, so the near shades never touch and have to be joined by
    // colour, not by position.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) cells[static_cast<std::size_t>(y * w + x)] = patch(y / 10 * 4 + x / 10);
    const std::size_t speck = 15 * w + 15;  // inside patch 5
    cells[speck] = {0, 0, 0, 255};
    const bc::Result r = bc::Choose(cells, w, h);
    ExpectPlayable(r, w, h);
    // Twelve patches less the four near shades leave eight; the black speck must not earn an entry
    // of its own.
    ASSERT_EQ(r.palette.size(), 8u);
    // Reads the cell two steps in from the patch's top left corner. For patch 5 that is 400 + 10 +
    // 80 + 2 = 492, which is row 12, column 12, clear of the speck at (15, 15).
    auto numberOf = [&](int p) { return r.numbers[static_cast<std::size_t>(p / 4 * 10 * w + p % 4 * 10 + 2 * w + 2)]; };
    for (int p = 0; p < 8; ++p) {
        const Bytes got = r.palette[numberOf(p)];
        // Patches 4 to 7 have no near shade, so their colours must come back exactly. For 0 to 3
        // only a shared number is required, which leaves open what colour the merged pair gets.
        if (p >= 4) EXPECT_EQ(got, base[p]) << "patch " << p << " keeps its colour";
        if (p < 4) EXPECT_EQ(numberOf(p), numberOf(p + 8)) << "patch " << p << " and its near shade are one";
    }
    EXPECT_EQ(r.numbers[speck], numberOf(5)) << "the speck joins its patch";
}

TEST(BestColours, ReduceMakesARecordOfThePaletteColours) {
    engine::Texture2D image(30, 30);
    const std::vector<Bytes> noise = Noise(30, 30, 9);
    image.SetPixels32(noise);
    // Reduce changes the texture in place, so the record has to be built after it; built earlier,
    // it would see the raw noise.
    bc::Reduce(image);
    PixelArtPhotoHolder record;
    record.Initialize(image, 45);
    EXPECT_GE(record.colors.size(), 2u);
    EXPECT_LE(record.colors.size(), static_cast<std::size_t>(bc::kMaxColours));
    EXPECT_EQ(record.width, 30);
    EXPECT_EQ(record.height, 30);
}

// The dozen sample photos at the create-picture screen's grid sizes: the photo's own colours
// against the fixed palette, each cell held against the block average it stands for.
TEST(BestColours, SamplePhotosComeOutAtLeastAThirdCloserThanTheFixedPalette) {
    const std::filesystem::path folder = std::filesystem::path(PIXELART_SOURCE_DIR) / "content/photos";
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".jpg") files.push_back(e.path());
    // A directory iterator gives no fixed order; sorting keeps the printed table the same from run
    // to run.
    std::sort(files.begin(), files.end());
    // Adding or removing a sample photo means changing this count as well.
    ASSERT_EQ(files.size(), 12u);
    const CapturePalette fixed;
    const int sizes[] = {30, 50, 100};
    // One running sum per grid size, filled across the photos, so the limit at the end applies to
    // the mean and a single photo may do worse.
    double fixedSum[3] = {0, 0, 0}, bestSum[3] = {0, 0, 0};
    std::printf("%-14s %s\n", "photo", "grid: fixed / best colours (mean CIEDE2000), colours");
    for (const auto& file : files) {
        engine::Texture2D photo;
        // The size limit of 4u << 20 bytes is 4 MiB. The ASSERT ends the test at a photo that
        // cannot be decoded, before its width and height are used.
        ASSERT_TRUE(photo.LoadImage(engine::ReadFileBytes(file, 4u << 20))) << file;
        ASSERT_LE(std::max(photo.width(), photo.height()), 1024) << file;
        std::printf("%-14s", file.stem().c_str());
        for (int s = 0; s < 3; ++s) {
            const int n = sizes[s];
            // Both palettes start from the same n * n blocks, so their errors differ only through
            // the colours chosen.
            const std::vector<Bytes> blocks = bc::CentreBlocks(photo, n);
            std::vector<Bytes> byFixed(blocks.size()), byBest(blocks.size());
            for (std::size_t i = 0; i < blocks.size(); ++i)
                byFixed[i] = fixed.colors()[static_cast<std::size_t>(fixed.FindNearest(blocks[i]))].ToBytes();
            const bc::Result r = bc::Choose(blocks, n, n);
            ExpectPlayable(r, n, n);
            // Photos must also reach the lower colour limit, which the artificial grids are not
            // held to.
            EXPECT_GE(r.palette.size(), static_cast<std::size_t>(bc::kMinColours)) << file.stem() << " at " << n;
            for (std::size_t i = 0; i < blocks.size(); ++i) byBest[i] = r.palette[r.numbers[i]];
            const double ef = bc::MeanError(blocks, byFixed), eb = bc::MeanError(blocks, byBest);
            fixedSum[s] += ef;
            bestSum[s] += eb;
            std::printf("  %3d: %5.2f / %5.2f, %2zu", n, ef, eb, r.palette.size());
        }
        std::printf("\n");
    }
    for (int s = 0; s < 3; ++s) {
        const double f = fixedSum[s] / static_cast<double>(files.size()), b = bestSum[s] / static_cast<double>(files.size());
        // The percentage is the drop against the fixed palette: means of 10 and 6 would print 40 %
        // lower.
        std::printf("mean at %3d: fixed %.2f, best colours %.2f (%.0f %% lower)\n", sizes[s], f, b, 100 * (1 - b / f));
        EXPECT_LE(b, 0.7 * f) << "grid " << sizes[s];
    }
}

}  // namespace
}  // namespace app
