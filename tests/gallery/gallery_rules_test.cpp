/*
 * Pins down the gallery's rules as tables of inputs and expected results: tile names, tab
 * positions and labels, time and difficulty estimates, tile sizes and thumbnails. Most are static
 * functions called directly, without a scene. The thumbnail tests also need a picture, which Drawn
 * builds from rows of text. Several table rows sit right at a boundary, so a changed limit or
 * rounding shows up there first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/gallery_panel_fitter.hpp"
#include "app/gallery/photo_tile_controller.hpp"
#include "app/shell/language.hpp"
#include "engine/render/texture2d.hpp"

namespace app::test {
namespace {

// The position in this list is the category's code, so Animals is 0 and Transport 9. Reordering it
// would break the codes expected below.
const std::vector<std::string> kNames = {"Animals", "Anime", "Architecture", "Character", "Fashion",
                                         "Food",    "Mandala", "Objects",    "PopArt",    "Transport"};

// A tile's name is split in two: the text picks the category code and the digits the index. The
// code from before is passed in and comes back when nothing matches. The special prefixes keep
// their codes of 100 and up even in the single-category layout.
TEST(TileNames, GiveTheCategoryCodeAndIndexOfTheirPicture) {
    struct Case {
        const char* name;
        bool single;
        int previous;
        int code;
        std::optional<int> index;
    } cases[] = {
        {"Mandala17", false, 0, 6, 17},
        {"customImage3", false, 0, 100, 3},
        {"BonusContent12", false, 0, 200, 12},
        {"SpecialEvent0", false, 0, 300, 0},
        {"Transport9", false, 0, 9, 9},
        // "Animals" also occurs in no other name, so only its own code matches.
        {"Animals0", false, 5, 0, 0},
        // Nothing matches: the code stays as it was.
        {"Unknown4", false, 7, 7, 4},
        // The single-category layout reads every regular name as list 0.
        {"Fashion42", true, 3, 0, 42},
        {"customImage1", true, 3, 100, 1},
        // No digits: no index, so a tap on it is ignored.
        {"Animals", false, 0, 0, std::nullopt},
        // The first run of digits counts; a run past int32 is no index.
        {"Food12x34", false, 0, 5, 12},
        {"Food99999999999", false, 0, 5, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AllCategoriesController::CategoryCodeOf(c.name, kNames, c.single, c.previous), c.code) << c.name;
        EXPECT_EQ(AllCategoriesController::IndexOf(c.name), c.index) << c.name;
    }
}

TEST(TabStrip, OffsetsBringEachTabIntoViewWithinTheStrip) {
    // The formula 11 - 320 i gives 11 for tab 0, which is held at 0, and -2869 for tab 9, which is
    // held at the strip's end. With the event tab i is one higher, so category 3 gives 11 - 1280 =
    // -1269.
    struct Case {
        int category;
        bool event;
        float offset;
    } cases[] = {
        {0, false, 0.0f},  {3, false, -949.0f}, {9, false, -2354.0f},  // 11 - 320 i, clamped
        {0, true, -309.0f}, {3, true, -1269.0f}, {9, true, -2752.0f},  // one tab further with the event's
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(AllCategoriesController::TabStripOffset(c.category, c.event), c.offset) << c.category << " " << c.event;
}

// The arguments are the start of the tab before the opened one, the strip's width and the bar's
// width. The comparison with the fixed rule stops at category 6 because the two stop at different
// ends: category 9 would give -2464 here and -2354 there.
TEST(TabStrip, TabsThatHugTheirLabelsLineUpTheTabBeforeTheOpenedOne) {
    // The tab before the opened one starts 35 in, as with 320-unit tabs; never past the ends.
    EXPECT_FLOAT_EQ(AllCategoriesController::TabStripOffsetFor(24, 2000, 1080), 0.0f);
    // 35 - 500 = -465, still inside the limit of 1080 - 2000 = -920 that stops the next case.
    EXPECT_FLOAT_EQ(AllCategoriesController::TabStripOffsetFor(500, 2000, 1080), -465.0f);
    EXPECT_FLOAT_EQ(AllCategoriesController::TabStripOffsetFor(1900, 2000, 1080), -920.0f) << "the strip's end stays at the edge";
    // The plain result would be 35 - 600 = -565, but 900 units fit in a bar of 1080, so there is
    // nothing to scroll.
    EXPECT_FLOAT_EQ(AllCategoriesController::TabStripOffsetFor(600, 900, 1080), 0.0f) << "a strip shorter than the bar never moves";
    // With 320-unit tabs it gives the fixed rule's offsets.
    for (int category : {0, 3, 6})
        EXPECT_FLOAT_EQ(AllCategoriesController::TabStripOffsetFor(24.0f + 320.0f * static_cast<float>(category), 24 + 320 * 11, 1080),
                        AllCategoriesController::TabStripOffset(category, false))
            << category;
}

TEST(TabLabels, AreUpperCasedByTheRulesOfTheLanguage) {
    // The language is a global setting, so it is saved and put back for other tests. The checks in
    // between are not fatal, which lets the last line run even when one fails.
    const std::string before = Language::SELECTED_LANGUAGE;
    Language::SELECTED_LANGUAGE = "TURKISH";
    // Turkish has two letters here: dotted i becomes İ and dotless ı becomes I. In English the
    // same i becomes a plain I.
    EXPECT_EQ(AllCategoriesController::TabLabel("istanbul ılık"), "İSTANBUL ILIK");
    Language::SELECTED_LANGUAGE = "GERMAN";
    // The label can grow, as ß becomes two letters; upper-casing character by character in place
    // would not do.
    EXPECT_EQ(AllCategoriesController::TabLabel("Straße"), "STRASSE");
    Language::SELECTED_LANGUAGE = "ENGLISH";
    EXPECT_EQ(AllCategoriesController::TabLabel("istanbul"), "ISTANBUL");
    EXPECT_EQ(AllCategoriesController::TabLabel("Животные"), "ЖИВОТНЫЕ");
    Language::SELECTED_LANGUAGE = before;
}

TEST(EstimatedMinutes, FollowTheWidthFactorsAndNeverDivideByZero) {
    // Here q is cells / colors in whole numbers, and for the larger widths it selects the factor.
    // For 80 wide, 3999 / 20 = 199 gives 20 * 46 / 60 + 1 = 16, while 4000 cells reach 200 and
    // give 20 * 89 / 60 + 1 = 30. No colours gives 0 before q is worked out.
    struct Case {
        int width, colors, cells, minutes;
    } cases[] = {
        {30, 10, 900, 4},       // 10 x 19 / 60 + 1
        {50, 12, 2500, 8},      // 12 x 37 / 60 + 1
        {80, 20, 3999, 16},     // q = 199: 46
        {80, 20, 4000, 30},     // q = 200: 89
        {100, 30, 5999, 27},    // q = 199: 52
        {100, 30, 9000, 56},    // q = 300: 110
        {150, 40, 19999, 62},   // q = 499: 92
        {150, 40, 20000, 105},  // q = 500: 157
        {64, 9, 4096, 20},      // no factor for this width
        {30, 0, 900, 0},        // no palette
        {30, 10, 0, 0},         // nothing to color
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhotoTileController::EstimatedMinutes(c.width, c.colors, c.cells), c.minutes)
            << c.width << " wide, " << c.colors << " colors, " << c.cells << " cells";
}

TEST(Difficulty, LevelsAndGroupsChangeAtTheirBoundaries) {
    for (auto [cells, level] : std::vector<std::pair<int, int>>{{0, 0}, {999, 0}, {1000, 1}, {4999, 1}, {5000, 2}})
        EXPECT_EQ(PhotoTileController::DifficultyLevel(cells), level) << cells;
    // Group 2 holds 14 minutes alone, between 13 and 15, so both of its edges are in the table.
    for (auto [minutes, group] :
         std::vector<std::pair<int, int>>{{0, 0}, {6, 0}, {7, 1}, {13, 1}, {14, 2}, {15, 3}, {22, 3}, {23, 4}, {200, 4}})
        EXPECT_EQ(PhotoTileController::DifficultyGroup(minutes), group) << minutes;
}

TEST(Percent, IsWholeAndZeroForAPictureWithoutCells) {
    EXPECT_EQ(PhotoTileController::Percent(500, 1000), 50);
    // Rounds down: 99.9 percent shows as 99, so 100 appears when the last cell is done and not
    // before.
    EXPECT_EQ(PhotoTileController::Percent(999, 1000), 99);
    EXPECT_EQ(PhotoTileController::Percent(1000, 1000), 100);
    EXPECT_EQ(PhotoTileController::Percent(0, 0), 0);
    EXPECT_EQ(PhotoTileController::Percent(30000, 30000), 100) << "no overflow on large pictures";
}

// The tile is the width less margins and gutters, divided by the columns and cut to a whole unit.
// Four in a line give (1080 - 64 - 72) / 4 = 236, and three give (1080 - 64 - 48) / 3 = 322.
TEST(PanelFitter, WholeTilesFillTheLineBetweenTheMargins) {
    GalleryPanelFitter row;  // four a line on phones, three on wider screens; margin 32, gutter 24
    GalleryPanelFitter page;
    page.columns = 3;
    page.margin = 36;
    struct Case {
        // Refers to the fitters above instead of copying them, so they must be fully set up and
        // outlive the table.
        const GalleryPanelFitter& fitter;
        float width, aspect;
        int columns;
        float tile;
    } cases[] = {
        {row, 1080, 1080.0f / 1920, 4, 236},  {row, 1080, 1080.0f / 2340, 4, 236}, {row, 1080, 540.0f / 960, 4, 236},
        {row, 1080, 1440.0f / 3120, 4, 236},  {row, 1080, 1536.0f / 2048, 3, 322}, {row, 1080, 0.6f, 4, 236},
        {page, 1080, 1080.0f / 1920, 3, 320}, {page, 1080, 1536.0f / 2048, 3, 320}, {row, 100, 0.5f, 4, 1},
    };
    for (const Case& c : cases) {
        const auto fit = c.fitter.FitFor(c.width, c.aspect);
        EXPECT_EQ(fit.columns, c.columns) << c.width << " " << c.aspect;
        EXPECT_EQ(fit.tileSize, c.tile) << c.width << " " << c.aspect;
        const float line = static_cast<float>(fit.columns) * fit.tileSize + static_cast<float>(fit.columns - 1) * c.fitter.gutter;
        // Leaves out the 100-unit row. Its margins and gutters alone take 136, so the tile falls
        // to the minimum of 1 and the line cannot fit.
        if (c.width > 200) {
            EXPECT_LE(line, c.width - 2 * c.fitter.margin) << "the margins stay free";
            // One more unit on each tile would overrun the margins. For three columns the line is
            // 3 * 322 + 48 = 1014 of 1016 free units, and 1017 would be too much.
            EXPECT_GT(line + static_cast<float>(fit.columns), c.width - 2 * c.fitter.margin) << "and the tiles fill the rest";
        }
    }
}

// A picture drawn as text, top row first: '0'..'9' uncolored cells of that number, 'a'..'j'
// colored ones, '.' empty.
PixelArtPhotoHolder Drawn(const std::vector<std::string>& rows, std::vector<engine::Color> palette) {
    // There must be at least one row, and all rows need the length of the first.
    PixelArtPhotoHolder r;
    r.height = static_cast<int>(rows.size());
    r.width = static_cast<int>(rows[0].size());
    r.colors = std::move(palette);
    // Comes after width and height are set, since CellCount depends on them. Cells start as empty,
    // so a '.' needs no code of its own.
    r.fields.assign(r.CellCount(), -1);
    r.isColored.assign(r.CellCount(), 0);
    for (int row = 0; row < r.height; ++row)
        for (int x = 0; x < r.width; ++x) {
            char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            // Text runs from the top and the record from the bottom, so text row 0 becomes y =
            // height - 1.
            std::size_t i = PixelArtPhotoHolder::CellIndex(x, r.height - 1 - row, r.height);
            if (c >= '0' && c <= '9') r.fields[i] = static_cast<std::int16_t>(c - '0');
            if (c >= 'a' && c <= 'j') {
                r.fields[i] = static_cast<std::int16_t>(c - 'a');
                r.isColored[i] = 1;
            }
        }
    return r;
}

TEST(Thumbnail, ShowsColoredCellsInColorUncoloredInTheirGrayAndEmptyOnesAsHoles) {
    const engine::Color red{0.9f, 0.3f, 0.0f, 1.0f};
    // Gives two coloured, two uncoloured and two empty cells, placed so that a flipped or mirrored
    // thumbnail would fail the pixel checks.
    auto r = Drawn({"a0.", "0.a"}, {red});
    auto t = PhotoTileController::MakeThumbnail(r);
    ASSERT_EQ(t.texture->width(), 3);
    ASSERT_EQ(t.texture->height(), 2);
    EXPECT_EQ(t.painted, 2);
    EXPECT_EQ(t.transparent, 2);
    // Point filtering keeps cells as sharp squares when the small texture is enlarged.
    EXPECT_EQ(t.texture->filterMode, engine::FilterMode::Point);
    // Row 0 of the texture is the picture's bottom row.
    EXPECT_EQ(t.texture->GetPixel32(0, 1), red.ToBytes());
    EXPECT_EQ(t.texture->GetPixel32(2, 0), red.ToBytes());
    // The mean of the channels, 0.4, is converted to a byte once, as a gray worked out channel by
    // channel could round differently.
    const auto g = engine::Color::ToByte((0.9f + 0.3f + 0.0f) / 3.0f);
    EXPECT_EQ(t.texture->GetPixel32(1, 1), (engine::Color::Bytes{g, g, g, 255}));
    EXPECT_EQ(t.texture->GetPixel32(2, 1), (engine::Color::Bytes{0, 0, 0, 0}));
}

TEST(Thumbnail, ARecordWithShortArraysOrBadNumbersShowsHolesInsteadOfReadingPastThem) {
    PixelArtPhotoHolder r;
    r.width = 2;
    r.height = 2;
    r.colors = {{1, 1, 1, 1}};
    // Cell 0 is valid and coloured. Cell 1 asks for colour 5 from a palette of one, and cells 2
    // and 3 have no entry, so one cell is painted and three are holes.
    r.fields = {0, 5};  // two cells missing, one number past the palette
    r.isColored = {1};
    auto t = PhotoTileController::MakeThumbnail(r);
    EXPECT_EQ(t.painted, 1);
    EXPECT_EQ(t.transparent, 3);
}

}  // namespace
}  // namespace app::test
