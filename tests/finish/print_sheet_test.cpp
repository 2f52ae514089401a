/*
 * Checks the printable colouring sheet in two stages: first the layout arithmetic alone, then the
 * PDF that is drawn from it. The layout tests call Plan for a picture size, colour count and
 * paper, and check the margins, the legend and how the parts join. The PDF tests build a picture,
 * make its PDF, turn that into images with pdftoppm and read pixels at places worked out from a
 * second Plan call. That call must get the same width, height, colour count and paper as the PDF,
 * or the tests would look in the wrong places.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/finish/print_sheet_layout.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/render/image_codec.hpp"
#include "platform/desktop/print_sheet_pdf.hpp"
#include "platform/desktop/subprocess.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app {
namespace {

namespace ps = print_sheet;

// The territory after the underscore picks the paper, whatever encoding or modifier follows it.
// Names without a territory, such as "C", "POSIX" or the empty string, fall back to A4.
TEST(PrintSheetLayout, PaperFollowsTheLocalesTerritory) {
    struct Case {
        const char* locale;
        std::string_view paper;
    } cases[] = {{"en_US.UTF-8", "Letter"}, {"fr_CA", "Letter"}, {"es_MX.UTF-8@euro", "Letter"}, {"en_GB.UTF-8", "A4"},
                 {"de_DE.UTF-8", "A4"},     {"C", "A4"},         {"", "A4"},                   {"POSIX", "A4"}};
    for (const Case& c : cases) EXPECT_EQ(ps::PaperForLocale(c.locale).name, c.paper) << c.locale;
    auto env = [](const char* all, const char* paper, const char* lang) {
        return [=](const char* name) -> const char* {
            return std::string_view(name) == "LC_ALL" ? all : std::string_view(name) == "LC_PAPER" ? paper : lang;
        };
    };
    // LC_PAPER wins over the general language setting when LC_ALL is unset; in the next check
    // LC_ALL wins over both.
    EXPECT_EQ(ps::PaperForEnvironment(env(nullptr, "en_US.UTF-8", "de_DE.UTF-8")).name, "Letter");
    EXPECT_EQ(ps::PaperForEnvironment(env("de_DE.UTF-8", "en_US.UTF-8", "en_US")).name, "A4");
    // An empty variable counts as unset, so the lookup goes on to the next one instead of stopping
    // at A4.
    EXPECT_EQ(ps::PaperForEnvironment(env("", "", "en_US")).name, "Letter");
    EXPECT_EQ(ps::PaperForEnvironment(env(nullptr, nullptr, nullptr)).name, "A4");
}

TEST(PrintSheetLayout, SmallPicturesFitOnePageAndLargeOnesSplitIntoOverlappingParts) {
    for (const ps::Paper& paper : {ps::kA4, ps::kLetter}) {
        SCOPED_TRACE(std::string(paper.name));
        const ps::Layout one = ps::Plan(30, 30, 12, paper);
        EXPECT_TRUE(one.onePage);
        EXPECT_EQ(one.pages, 1);
        ASSERT_EQ(one.parts.size(), 1u);
        EXPECT_GE(one.number, ps::kMinNumber);
        // The 0.01 point of slack absorbs floating-point rounding; the grid's right edge may touch
        // the margin but not cross it.
        EXPECT_LE(one.parts[0].x + 30 * one.cell, paper.width - ps::kMargin + 0.01);
        EXPECT_LE(one.legendY + ps::LegendHeight(12, one.legendColumns), paper.height - ps::kMargin + 0.01);

        for (int side : {80, 150, 512}) {
            SCOPED_TRACE(side);
            const ps::Layout l = ps::Plan(side, side, 40, paper);
            // Stops here if the plan came out as one page, since the checks below are about split
            // sheets.
            ASSERT_FALSE(l.onePage);
            EXPECT_GE(l.number, ps::kMinNumber);
            // The extra page is the map, which comes first, so the parts begin at page 2.
            EXPECT_EQ(l.pages, 1 + l.across * l.down);
            // Every cell is on some part; neighbours share exactly the overlap.
            std::vector<int> covered(static_cast<std::size_t>(side * side), 0);
            for (const ps::Part& p : l.parts) {
                EXPECT_LE(p.y + p.rows * l.cell, paper.height - ps::kMargin + 0.01);
                EXPECT_GE(p.x, ps::kMargin - 0.01);
                for (int r = p.row0; r < p.row0 + p.rows; ++r)
                    for (int c = p.col0; c < p.col0 + p.cols; ++c) covered[static_cast<std::size_t>(r * side + c)] = 1;
                // The neighbour links hold page numbers, with 0 for no neighbour. Parts start at
                // page 2, so page n is parts[n - 2]: a right link of 3 leads to parts[1].
                if (p.right) {
                    const ps::Part& n = l.parts[static_cast<std::size_t>(p.right - 2)];
                    // The end of this part minus the start of the next is the number of repeated
                    // columns. If kOverlap were 2, a part with columns 0 to 49 would need its
                    // neighbour to start at column 48.
                    EXPECT_EQ(p.col0 + p.cols - n.col0, ps::kOverlap);
                    // Links must agree in both directions, or the page references printed on two
                    // adjoining sheets could contradict each other.
                    EXPECT_EQ(n.left, p.page);
                }
                if (p.down) EXPECT_EQ(p.row0 + p.rows - l.parts[static_cast<std::size_t>(p.down - 2)].row0, ps::kOverlap);
            }
            // Cells are marked rather than counted, because those in an overlap belong to more
            // than one part. A zero left over is a cell that no part prints.
            EXPECT_EQ(std::count(covered.begin(), covered.end(), 0), 0);
            EXPECT_LE(l.mapX + side * l.mapCell, paper.width - ps::kMargin + 0.01);
            EXPECT_LE(l.legendY + ps::LegendHeight(40, l.legendColumns), paper.height - ps::kMargin + 0.01);
        }
    }
    // One map and nine parts; the PDF test for the same picture size relies on this count.
    EXPECT_EQ(ps::Plan(150, 150, 6, ps::kA4).pages, 10);
    // A picture with no width gives an empty plan rather than a division by zero or a blank part.
    EXPECT_TRUE(ps::Plan(0, 10, 1, ps::kA4).parts.empty());
}

// The PDF drawn as a person's viewer draws it, by pdftoppm, and read back pixel by pixel.
class PrintSheetPdfTest : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running. PATH is tested for null first, because a
    // string_view must not be built from a null pointer.
    void SetUp() override {
        if (!platform::FindOnPath("pdftoppm", std::getenv("PATH") ? std::optional<std::string_view>(std::getenv("PATH")) : std::nullopt))
            GTEST_SKIP() << "pdftoppm (Debian package poppler-utils) is missing";
    }
    // Pages rendered at 2 pixels a point, rows top first.
    std::vector<engine::DecodedImage> Render(const std::vector<std::uint8_t>& pdf) {
        // A PDF point is 1/72 inch, so 144 dots an inch gives two pixels a point. Call this once
        // per test: it gathers whatever PNG files are in the temporary folder, so pages of an
        // earlier call would be returned too.
        const auto file = temp.path() / "sheet.pdf";
        engine::WriteFileAtomic(file, pdf);
        const std::string command = "pdftoppm -r 144 -png '" + file.string() + "' '" + (temp.path() / "page").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::vector<std::filesystem::path> pages;
        for (const auto& e : std::filesystem::directory_iterator(temp.path()))
            if (e.path().extension() == ".png") pages.push_back(e.path());
        // Directory order is unspecified. pdftoppm pads page numbers to equal length, so sorting
        // by name gives page order even with ten pages.
        std::sort(pages.begin(), pages.end());
        std::vector<engine::DecodedImage> out;
        for (const auto& p : pages) out.push_back(engine::LoadImageFile(p));
        return out;
    }
    // Takes a position in points from the top left of the page, which must lie on the image.
    // Doubling gives the pixel, and the factor 4 is for the RGBA bytes.
    static engine::Color::Bytes At(const engine::DecodedImage& img, double xPt, double yPt) {
        const int x = static_cast<int>(xPt * 2), y = static_cast<int>(yPt * 2);
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4;
        return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
    }
    // The darkest grey level in a box, in points.
    static int Darkest(const engine::DecodedImage& img, double x0, double y0, double x1, double y1) {
        // Starts from white, so a box that covers no pixel reads as 255. The right and bottom
        // edges are not included.
        int darkest = 255;
        for (int y = static_cast<int>(y0 * 2); y < static_cast<int>(y1 * 2); ++y)
            for (int x = static_cast<int>(x0 * 2); x < static_cast<int>(x1 * 2); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4;
                darkest = std::min(darkest, (img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2]) / 3);
            }
        return darkest;
    }
    engine_test::TempDir temp;
};

// Makes an uncoloured picture whose numbers form blocks 3 cells wide and 2 high, shifted
// diagonally. With three colours, cell (5, 3) gets (5/3 + 3/2) % 3 = 2. The colour list must not
// be empty, since its size is the divisor.
PixelArtPhotoHolder Picture(int w, int h, const std::vector<engine::Color>& colors) {
    PixelArtPhotoHolder r;
    r.width = w;
    r.height = h;
    r.colors = colors;
    r.fields.resize(static_cast<std::size_t>(w * h));
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            r.fields[PixelArtPhotoHolder::CellIndex(x, y, h)] = static_cast<std::int16_t>((x / 3 + y / 2) % static_cast<int>(colors.size()));
    r.isColored.assign(r.fields.size(), 0);
    return r;
}

TEST_F(PrintSheetPdfTest, ASmallPictureShowsItsGridNumbersAndLegendColoursWhereTheLayoutPutsThem) {
    const std::vector<engine::Color> colors{{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.6f, 0.2f, 1}, {0.2f, 0.3f, 0.9f, 1}};
    PixelArtPhotoHolder r = Picture(6, 4, colors);
    r.fields[PixelArtPhotoHolder::CellIndex(5, 3, 4)] = -1;  // the top-right cell is empty
    const auto pages = Render(platform::MakePrintSheetPdf(r, "Test picture", ps::kA4));
    ASSERT_EQ(pages.size(), 1u);
    const engine::DecodedImage& page = pages[0];
    // A4 is 595.276 points wide, so about 1190.6 pixels; the tolerance covers rounding to whole
    // pixels.
    EXPECT_NEAR(page.width, 2 * 595.276, 2);
    const ps::Layout l = ps::Plan(6, 4, 3, ps::kA4);
    const ps::Part& p = l.parts[0];
    const double c = l.cell;
    // Cell (col, row from the top) = record (x, height - 1 - row).
    auto number = [&](int col, int row) { return r.fields[PixelArtPhotoHolder::CellIndex(col, 3 - row, 4)]; };
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col) {
            SCOPED_TRACE(testing::Message() << col << "," << row);
            const double x = p.x + col * c, y = p.y + row * c;
            if (number(col, row) < 0) {
                // The box is drawn in by one point on each side so that borders of neighbouring
                // cells do not count as ink.
                EXPECT_EQ(Darkest(page, x + 1, y + 1, x + c - 1, y + c - 1), 255) << "an empty cell stays blank";
                continue;
            }
            // Three boxes tell the parts of a cell apart: dark ink in the middle for the number,
            // near white between border and number, and a one-point strip across the left edge for
            // the border, which may be a light grey.
            EXPECT_LT(Darkest(page, x + 0.3 * c, y + 0.25 * c, x + 0.7 * c, y + 0.75 * c), 110) << "a number in the middle";
            EXPECT_GT(Darkest(page, x + 0.06 * c, y + 0.06 * c, x + 0.2 * c, y + 0.2 * c), 245) << "white by the corner";
            EXPECT_LT(Darkest(page, x - 0.5, y + 0.3 * c, x + 0.5, y + 0.35 * c), 235) << "the cell's left border";
        }
    for (int k = 0; k < 3; ++k) {
        // Legend entries run left to right, then down: k modulo the column count gives the column
        // and k divided by it the row. The offsets 14 and 8 land inside the colour's swatch, and
        // the number is looked for to its right.
        const double x = l.legendX + (k % l.legendColumns) * ps::kLegendEntryWidth + 14;
        const double y = l.legendY + ps::kLegendTitle + (k / l.legendColumns) * ps::kLegendEntryHeight + 8;
        const engine::Color::Bytes want = colors[static_cast<std::size_t>(k)].ToBytes(), got = At(page, x, y);
        EXPECT_NEAR(got.r, want.r, 3) << k;
        EXPECT_NEAR(got.g, want.g, 3) << k;
        EXPECT_NEAR(got.b, want.b, 3) << k;
        EXPECT_LT(Darkest(page, x + 20, y - 6, x + 34, y + 6), 110) << "the number beside colour " << k;
    }
}

TEST_F(PrintSheetPdfTest, A150By150PictureIsAReadableSheetOfAMapAndNineParts) {
    const std::vector<engine::Color> colors{{0.95f, 0.8f, 0.2f, 1}, {0.2f, 0.2f, 0.6f, 1}, {0.8f, 0.3f, 0.5f, 1}, {0.3f, 0.7f, 0.7f, 1}};
    const PixelArtPhotoHolder r = Picture(150, 150, colors);
    const auto pages = Render(platform::MakePrintSheetPdf(r, "Large", ps::kA4));
    const ps::Layout l = ps::Plan(150, 150, 4, ps::kA4);
    // These counts are asserted, not just expected, because pages and parts are indexed below.
    ASSERT_EQ(pages.size(), 10u);
    ASSERT_EQ(l.parts.size(), 9u);
    // The map shows the picture in its colours: the cell at the top left is row 0 = record y 149.
    const engine::Color::Bytes map = At(pages[0], l.mapX + 0.5 * l.mapCell, l.mapY + 0.5 * l.mapCell);
    // Cell (0, 149) has number (0/3 + 149/2) % 4 = 74 % 4 = 2, so the third colour is wanted.
    const engine::Color::Bytes want = colors[static_cast<std::size_t>(r.fields[PixelArtPhotoHolder::CellIndex(0, 149, 150)])].ToBytes();
    EXPECT_NEAR(map.r, want.r, 4);
    EXPECT_NEAR(map.b, want.b, 4);
    // Every part carries numbers of at least 6 points: the middle part's first cell has one.
    const ps::Part& mid = l.parts[4];
    EXPECT_GE(l.number, 6.0);
    // Page numbers start at 1 and the rendered images at 0.
    const engine::DecodedImage& page = pages[static_cast<std::size_t>(mid.page - 1)];
    EXPECT_LT(Darkest(page, mid.x + 0.3 * l.cell, mid.y + 0.2 * l.cell, mid.x + 0.7 * l.cell, mid.y + 0.8 * l.cell), 130);
    // The repeated cells along its right edge are shaded, the others white by the corner.
    const double rx = mid.x + (mid.cols - 1) * l.cell + 0.1 * l.cell, ry = mid.y + 5 * l.cell + 0.1 * l.cell;
    // Sampled a tenth of the way into the cell, clear of border and number, so the value is the
    // background shade. The next check takes column 5 of the same row as the unshaded counterpart.
    EXPECT_NEAR(At(page, rx, ry).r, 224, 8);
    EXPECT_GT(At(page, mid.x + 5 * l.cell + 0.1 * l.cell, ry).r, 245);
}

}  // namespace
}  // namespace app
