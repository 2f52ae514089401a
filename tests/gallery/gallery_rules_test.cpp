/*
 * Checks the gallery's calculations by calling static functions with fixed inputs, without
 * building a scene. The table-driven tests put rows on both sides of a boundary and stream the
 * input, so a failure names its row. The thumbnail tests build a picture record in memory, one
 * from text through Drawn and one by hand, then read the texture and its counters back. The
 * language test changes a static setting, so it puts the previous value back at its end.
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

// A name's position is its category code: "Food" is the sixth entry, so its tiles give 5.
// Reordering the list changes the codes expected below.
const std::vector<std::string> kNames = {"Animals", "Anime", "Architecture", "Character", "Fashion",
                                         "Food",    "Mandala", "Objects",    "PopArt",    "Transport"};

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
        // Code and index are found independently: "Unknown4" matches no category yet has index 4,
        // while "Animals" matches one and has no index.
        EXPECT_EQ(AllCategoriesController::IndexOf(c.name), c.index) << c.name;
    }
}

// Category 3 gives 11 - 960 = -949. Category 0 would give +11 and is held at 0; category 9 would
// give -2869 and stops at -2354. With the event's tab in front, i is one higher, so category 3
// gives 11 - 1280 = -1269, and the far limit moves to -2752.
TEST(TabStrip, OffsetsBringEachTabIntoViewWithinTheStrip) {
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

TEST(TabLabels, AreUpperCasedByTheRulesOfTheLanguage) {
    // The language is static and outlives this test, so it is saved here. The checks are EXPECT
    // rather than ASSERT, because an early return would skip the line that restores it.
    const std::string before = Language::SELECTED_LANGUAGE;
    Language::SELECTED_LANGUAGE = "TURKISH";
    EXPECT_EQ(AllCategoriesController::TabLabel("istanbul ılık"), "İSTANBUL ILIK");
    Language::SELECTED_LANGUAGE = "GERMAN";
    // One letter becomes two here, so upper-casing cannot work by replacing characters one for one
    // in place.
    EXPECT_EQ(AllCategoriesController::TabLabel("Straße"), "STRASSE");
    Language::SELECTED_LANGUAGE = "ENGLISH";
    EXPECT_EQ(AllCategoriesController::TabLabel("istanbul"), "ISTANBUL");
    EXPECT_EQ(AllCategoriesController::TabLabel("Животные"), "ЖИВОТНЫЕ");
    Language::SELECTED_LANGUAGE = before;
}

// The result is colors x factor / 60 + 1 in whole numbers: 10 x 19 = 190, 190 / 60 = 3, plus 1 is
// 4. From width 80 on, the factor also depends on q = cells / colors, so 3999 / 20 = 199 takes 46
// and 4000 / 20 = 200 takes 89. Zero colors must be caught before that division.
TEST(EstimatedMinutes, FollowTheWidthFactorsAndNeverDivideByZero) {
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
    // The groups begin at 0, 7, 14, 15 and 23 minutes, so group 2 holds 14 minutes alone.
    for (auto [minutes, group] :
         std::vector<std::pair<int, int>>{{0, 0}, {6, 0}, {7, 1}, {13, 1}, {14, 2}, {15, 3}, {22, 3}, {23, 4}, {200, 4}})
        EXPECT_EQ(PhotoTileController::DifficultyGroup(minutes), group) << minutes;
}

TEST(Percent, IsWholeAndZeroForAPictureWithoutCells) {
    EXPECT_EQ(PhotoTileController::Percent(500, 1000), 50);
    // 99.9 percent is cut to 99, not rounded, so a picture with one cell left does not read 100.
    EXPECT_EQ(PhotoTileController::Percent(999, 1000), 99);
    EXPECT_EQ(PhotoTileController::Percent(1000, 1000), 100);
    EXPECT_EQ(PhotoTileController::Percent(0, 0), 0);
    EXPECT_EQ(PhotoTileController::Percent(30000, 30000), 100) << "no overflow on large pictures";
}

// The aspect is width / height, and a boundary value belongs to the narrower side: 0.74 still gets
// the 547 tile while 0.75 gets 727, and 0.47 gets no fit at all. An empty tile in a row means that
// no fit is expected.
TEST(PanelFitter, ChoosesTheTileSizeByTheScreensAspect) {
    struct Case {
        int w, h;
        std::optional<float> tile, spacing, panelHeight, top;
    } cases[] = {
        {740, 1000, 547, 15, 1225, -290},    // exactly 0.74 in single precision
        {1480, 2000, 547, 15, 1225, -290},   // the same aspect from other numbers
        {768, 1024, 727, 20, 1600, -680},    // 0.75
        {1080, 1920, 547, 15, 1225, -290},   // 0.5625
        {1056, 1920, 470, 15, 1050, std::nullopt},  // exactly 0.55
        {940, 2000, std::nullopt, {}, {}, {}},      // exactly 0.47: unchanged
        {1080, 2340, std::nullopt, {}, {}, {}},     // 0.46
        {0, 1920, std::nullopt, {}, {}, {}},        // no screen yet
    };
    for (const auto& c : cases) {
        auto fit = GalleryPanelFitter::FitFor(c.w, c.h, false);
        ASSERT_EQ(fit.has_value(), c.tile.has_value()) << c.w << "x" << c.h;
        // Rows without a fit have no expected values, so the dereferences below would read empty
        // optionals.
        if (!fit) continue;
        EXPECT_EQ(fit->tileSize, *c.tile) << c.w << "x" << c.h;
        EXPECT_EQ(fit->spacing, *c.spacing) << c.w << "x" << c.h;
        // Both sides are optional, so this also checks that a value is absent, as the top offset
        // is at aspect 0.55.
        EXPECT_EQ(fit->panelHeight, c.panelHeight) << c.w << "x" << c.h;
        EXPECT_EQ(fit->gridTopOffset, c.top) << c.w << "x" << c.h;
        auto page = GalleryPanelFitter::FitFor(c.w, c.h, true);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->tileSize, *c.tile);
        EXPECT_FALSE(page->panelHeight || page->gridTopOffset) << "a category page keeps its own height";
    }
}

// A picture drawn as text, top row first: '0'..'9' uncolored cells of that number, 'a'..'j'
// colored ones, '.' empty.
PixelArtPhotoHolder Drawn(const std::vector<std::string>& rows, std::vector<engine::Color> palette) {
    // The first row sets the width for the whole picture, so the text needs at least one row and
    // none shorter than the first.
    PixelArtPhotoHolder r;
    r.height = static_cast<int>(rows.size());
    r.width = static_cast<int>(rows[0].size());
    r.colors = std::move(palette);
    r.fields.assign(r.CellCount(), -1);
    r.isColored.assign(r.CellCount(), 0);
    for (int row = 0; row < r.height; ++row)
        for (int x = 0; x < r.width; ++x) {
            char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            // Text runs from the top down but y counts from the bottom, so text row 0 of a two-row
            // picture is y = 1.
            std::size_t i = PixelArtPhotoHolder::CellIndex(x, r.height - 1 - row, r.height);
            if (c >= '0' && c <= '9') r.fields[i] = static_cast<std::int16_t>(c - '0');
            if (c >= 'a' && c <= 'j') {
                // '0' and 'a' both mean color number 0; only the colored flag tells them apart.
                r.fields[i] = static_cast<std::int16_t>(c - 'a');
                r.isColored[i] = 1;
            }
        }
    return r;
}

TEST(Thumbnail, ShowsColoredCellsInColorUncoloredInTheirGrayAndEmptyOnesAsHoles) {
    const engine::Color red{0.9f, 0.3f, 0.0f, 1.0f};
    auto r = Drawn({"a0.", "0.a"}, {red});
    auto t = PhotoTileController::MakeThumbnail(r);
    ASSERT_EQ(t.texture->width(), 3);
    ASSERT_EQ(t.texture->height(), 2);
    // Of the six cells two are colored and two are empty. The two uncolored ones are drawn gray
    // and counted in neither number.
    EXPECT_EQ(t.painted, 2);
    EXPECT_EQ(t.transparent, 2);
    EXPECT_EQ(t.texture->filterMode, engine::FilterMode::Point);
    // Row 0 of the texture is the picture's bottom row.
    EXPECT_EQ(t.texture->GetPixel32(0, 1), red.ToBytes());
    EXPECT_EQ(t.texture->GetPixel32(2, 0), red.ToBytes());
    // The gray is the plain mean of the three channels, here 1.2 / 3 = 0.4, with no weighting by
    // brightness.
    const auto g = engine::Color::ToByte((0.9f + 0.3f + 0.0f) / 3.0f);
    EXPECT_EQ(t.texture->GetPixel32(1, 1), (engine::Color::Bytes{g, g, g, 255}));
    EXPECT_EQ(t.texture->GetPixel32(2, 1), (engine::Color::Bytes{0, 0, 0, 0}));
}

TEST(Thumbnail, ARecordWithShortArraysOrBadNumbersShowsHolesInsteadOfReadingPastThem) {
    PixelArtPhotoHolder r;
    r.width = 2;
    r.height = 2;
    r.colors = {{1, 1, 1, 1}};
    r.fields = {0, 5};  // two cells missing, one number past the palette
    r.isColored = {1};
    auto t = PhotoTileController::MakeThumbnail(r);
    // Cell 0 has a valid number and a colored flag. Cell 1 names color 5 in a palette of one, and
    // cells 2 and 3 have no entry, which makes three holes.
    EXPECT_EQ(t.painted, 1);
    EXPECT_EQ(t.transparent, 3);
}

}  // namespace
}  // namespace app::test
