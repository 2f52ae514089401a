// The content build's measures, and the shipped lists held to the content targets.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/photo/start_screen_controller.hpp"
#include "engine/io/resources.hpp"
#include "tools/content/content_measure.hpp"
#include "tools/content/content_report.hpp"
#include "tools/content/grid_art.hpp"

namespace content {
namespace {

using engine::Color;

// Reference pairs published with the CIEDE2000 formula's test data, chosen to cover the hue
// wrap-around, neutral colours and the blue-region rotation term.
TEST(Ciede2000, MatchesPublishedPairs) {
    struct Case {
        Lab x, y;
        double expected;
    };
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
        {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Ciede2000(c.x, c.y), c.expected, 1e-4) << c.x.L << " " << c.x.a << " " << c.x.b;
        EXPECT_NEAR(Ciede2000(c.y, c.x), c.expected, 1e-4);
    }
    const Lab white = ToLab({1, 1, 1, 1});
    EXPECT_NEAR(white.L, 100, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-3);
    EXPECT_NEAR(ToLab({1.3f, 1.2f, 1.1f, 1}).L, 100, 1e-3) << "channels above 1 count as 1";
}

// Cells given column by column as rows of text, bottom row first: '.' empty, digits numbers.
app::PixelArtPhotoHolder Record(std::vector<std::string> rowsBottomUp, std::vector<Color> palette) {
    app::PixelArtPhotoHolder r;
    r.height = static_cast<int>(rowsBottomUp.size());
    r.width = static_cast<int>(rowsBottomUp[0].size());
    r.colors = std::move(palette);
    r.fields.resize(r.CellCount());
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const char c = rowsBottomUp[y][x];
            r.fields[app::PixelArtPhotoHolder::CellIndex(x, y, r.height)] = static_cast<std::int16_t>(c == '.' ? -1 : c - '0');
        }
    return r;
}

std::string Cells(const app::PixelArtPhotoHolder& r) {
    std::string out;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const int f = r.fields[app::PixelArtPhotoHolder::CellIndex(x, y, r.height)];
            out += f < 0 ? '.' : static_cast<char>('0' + f);
        }
        out += '/';
    }
    return out;
}

TEST(CleanPalette, RareColoursJoinTheClosestColourTheyTouchAndNumbersCloseUp) {
    const Color red{1, 0, 0}, darkRed{0.8f, 0, 0}, blue{0, 0, 1}, unused{0, 1, 0}, pink{1, 0.4f, 0.4f};
    // Colour 4 (pink, 2 cells) touches only blue (2) although dark red (1) is nearer: it joins blue.
    // Colour 3 is carried by no cell. Colour 1 has exactly 4 cells and stays.
    auto r = Record({"0000222",
                     "0011222",
                     "0011.44",
                     "......."},
                    {red, darkRed, blue, unused, pink});
    const CleanResult result = CleanPalette(r);
    EXPECT_EQ(result.merged, 1);
    EXPECT_EQ(result.dropped, 2);
    EXPECT_EQ(r.colors, (std::vector<Color>{red, darkRed, blue}));
    EXPECT_EQ(Cells(r), "0000222/0011222/0011.22/......./");

    const PictureStats s = Measure(r, {});
    EXPECT_EQ(s.unused, 0);
    EXPECT_EQ(s.underMin, 0);
    EXPECT_EQ(s.fewestCells, 4);
    EXPECT_EQ(s.error, -1) << "no reference, no error";
}

TEST(CleanPalette, SmallestFirstAndALoneSpeckJoinsTheNearestColourAnywhere) {
    const Color white{1, 1, 1}, grey{0.5f, 0.5f, 0.5f}, black{0, 0, 0}, nearWhite{0.95f, 0.95f, 0.95f};
    // Colour 3 (1 cell) sits alone among empty cells: it joins white, the nearest of all.
    // Colour 2 (2 cells) touches grey and white and joins grey, its nearer neighbour.
    auto r = Record({"0000.3",
                     "0022..",
                     "1111..",
                     "1111.."},
                    {white, grey, black, nearWhite});
    CleanPalette(r);
    EXPECT_EQ(r.colors, (std::vector<Color>{white, grey}));
    EXPECT_EQ(Cells(r), "0000.0/0011../1111../1111../");

    auto single = Record({"0.", ".."}, {black});
    CleanPalette(single);
    EXPECT_EQ(single.colors.size(), 1u) << "a picture's only colour stays, however small";
}

TEST(Measure, CountsIsolatedCellsAndHoldsColoursAgainstTheReference) {
    const Color red{1, 0, 0}, blue{0, 0, 1};
    auto r = Record({"0001", "0000", "1000"}, {red, blue});
    std::vector<Color> reference(r.CellCount(), red);
    const auto blueCell = app::PixelArtPhotoHolder::CellIndex(3, 0, r.height);
    reference[blueCell] = blue;  // one cell of each blue is right, the other is red in the art
    const PictureStats s = Measure(r, reference);
    EXPECT_EQ(s.cells, 12);
    EXPECT_EQ(s.isolated, 2);
    const double redToBlue = Ciede2000(ToLab(red), ToLab(blue));
    EXPECT_NEAR(s.error, redToBlue / 12, 1e-9);
    EXPECT_NEAR(s.worstCell, redToBlue, 1e-9);
    EXPECT_EQ(TileDifficulty(999), 0);
    EXPECT_EQ(TileDifficulty(1000), 1);
    EXPECT_EQ(TileDifficulty(5000), 2);
}

TEST(MergeCloseColours, ColoursAUserCannotTellApartBecomeTheMoreUsedOne) {
    const Color red{0.9f, 0.1f, 0.1f}, nearRed{0.92f, 0.12f, 0.1f}, blue{0, 0, 1}, navy{0.05f, 0.05f, 0.6f};
    auto r = Record({"000011", "001133", "222233"}, {red, nearRed, blue, navy});
    EXPECT_GT(Ciede2000(ToLab(blue), ToLab(navy)), 5) << "the fixture's blues are told apart";
    EXPECT_EQ(MergeCloseColours(r, 5.0), 1);
    EXPECT_EQ(r.colors, (std::vector<Color>{red, blue, navy}));
    EXPECT_EQ(Cells(r), "000000/000022/111122/");
    EXPECT_GE(Measure(r, {}).closestPair, 5.0);
}

TEST(SmoothSpecks, ADiagonalOutlineJoinsUpAndASpeckTrueToTheArtStays) {
    const Color white{1, 1, 1}, black{0, 0, 0}, red{1, 0, 0};
    // A diagonal black line: every cell of it is a speck, though the line is the drawing.
    auto line = Record({"10000", "01000", "00100", "00010", "00001"}, {white, black});
    ASSERT_EQ(Measure(line, {}).isolated, 5);
    SmoothSpecks(line, {}, 0.0);
    const PictureStats s = Measure(line, {});
    EXPECT_EQ(s.isolated, 0);
    EXPECT_EQ(s.colours, 2) << "the line is kept, joined into steps";
    EXPECT_GE(s.cells - s.fewestCells, 5);

    // A red dot that the art has there: turning it white (or its neighbours red) would move the
    // picture too far from the art, so it stays however few specks are wanted.
    auto dot = Record({"000", "010", "000"}, {white, red});
    std::vector<Color> art(dot.CellCount(), white);
    art[app::PixelArtPhotoHolder::CellIndex(1, 1, 3)] = red;
    EXPECT_EQ(SmoothSpecks(dot, art, 0.0), 0);
    EXPECT_EQ(Cells(dot), "000/010/000/");

    // Specks up to the share asked for are left alone.
    auto few = Record({"0000000000", "0000100000", "0000000000", "0000000000"}, {white, black});
    EXPECT_EQ(SmoothSpecks(few, {}, 0.05), 0);
}

TEST(OutlinePale, LightArtGetsADarkOutlineAndDarkArtNone) {
    const Color white{1, 1, 1}, cream{0.98f, 0.97f, 0.94f}, brown{0.4f, 0.25f, 0.1f};
    auto ghost = Record({".....", ".000.", ".010.", ".000.", "....."}, {white, cream});
    ASSERT_GT(Measure(ghost, {}).PaleEdgeShare(), 0.5);
    EXPECT_EQ(OutlinePale(ghost), 16);
    const PictureStats s = Measure(ghost, {});
    EXPECT_EQ(s.PaleEdgeShare(), 0.0);
    EXPECT_EQ(s.colours, 3) << "a dark grey joins the palette: the art has no dark colour";
    EXPECT_LT(ToLab(ghost.colors[2]).L, 50);

    auto bear = Record({".....", ".000.", ".010.", ".000.", "....."}, {brown, white});
    EXPECT_EQ(OutlinePale(bear), 0);
}

TEST(RefitColours, EachColourTakesTheAverageOfTheArtUnderItsCells) {
    auto r = Record({"0011", "0011"}, {Color{0.5f, 0.5f, 0.5f}, Color{0, 0, 1}});
    std::vector<Color> art(r.CellCount(), Color{1, 0, 0});
    for (int y = 0; y < 2; ++y) art[app::PixelArtPhotoHolder::CellIndex(3, y, 2)] = Color{0, 0, 0, 0};  // no art there
    RefitColours(r, art);
    EXPECT_NEAR(r.colors[0].r, 1, 1e-5);
    EXPECT_NEAR(r.colors[0].g, 0, 1e-5);
    EXPECT_NEAR(r.colors[1].r, 1, 1e-5) << "only the cells with art count";
    EXPECT_LT(Measure(r, art).error, 1e-3);
}

TEST(NearDuplicate, RecolouredCopiesMatchAndOtherDrawingsDoNot) {
    // A 40 x 40 face: a disc, two eyes and a mouth.
    auto face = [](int eyeY, int mouthWidth, Color skin) {
        app::PixelArtPhotoHolder r;
        r.width = r.height = 40;
        r.colors = {skin, {0.1f, 0.1f, 0.1f}, {0.8f, 0.2f, 0.2f}};
        r.fields.assign(r.CellCount(), -1);
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 40; ++y) {
                const int dx = x - 20, dy = y - 20;
                if (dx * dx + dy * dy >= 18 * 18) continue;
                int f = 0;
                if ((std::abs(x - 13) < 3 || std::abs(x - 27) < 3) && std::abs(y - eyeY) < 4) f = 1;
                if (std::abs(x - 20) < mouthWidth && std::abs(y - 11) < 2) f = 2;
                r.fields[app::PixelArtPhotoHolder::CellIndex(x, y, 40)] = static_cast<std::int16_t>(f);
            }
        return r;
    };
    const Signature light = Sign(face(25, 6, {1, 0.85f, 0.7f}));
    EXPECT_TRUE(NearDuplicate(light, Sign(face(25, 6, {0.45f, 0.3f, 0.2f})))) << "another skin tone";
    EXPECT_FALSE(NearDuplicate(light, Sign(face(30, 12, {1, 0.85f, 0.7f})))) << "other eyes and mouth";
    auto moved = face(25, 6, {1, 0.85f, 0.7f});
    std::rotate(moved.fields.begin(), moved.fields.begin() + 6 * 40, moved.fields.end());  // six columns over
    EXPECT_FALSE(NearDuplicate(light, Sign(moved)));
}

TEST(GridArt, ColoursLandOnTheConversionLevelsAndConvertUnchanged) {
    GridArt art(20);
    art.Draw([](double x, double y) {
        if (x < 2 && y < 2) return Color{0, 0, 0, 0};
        return x < 10 ? Color{0.6f, 0.4f, 0.27f, 1} : Color{0.3f, 0.7f, 0.9f, 1};
    });
    art.at(15, 15) = {1, 0, 0, 1};  // a speck
    art.Despeckle();
    EXPECT_EQ(art.at(15, 15), art.at(14, 15));
    art.SnapToConversionLevels();
    app::PixelArtPhotoHolder record;
    app::StartScreenController::AnalysePhotoAndGenerateColors(art.Render(), 3, 3, record);
    ASSERT_EQ(record.width, 20);
    CleanPalette(record);  // drops the black the empty corner brings into the palette pass
    EXPECT_EQ(record.colors.size(), 2u);
    std::vector<Color> cells;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) cells.push_back(art.at(x, 19 - y));
    const PictureStats s = Measure(record, cells);
    EXPECT_LT(s.error, 0.5) << "the conversion keeps the drawing's colours";
    EXPECT_EQ(record.fields[app::PixelArtPhotoHolder::CellIndex(0, 19, 20)], -1) << "the drawing's top-left corner is empty";
    EXPECT_GE(record.fields[0], 0);
}

// The shipped lists against the targets: colours true to the art, clean palettes, no repeats,
// the configured counts and a spread of sizes; and every picture one a user can play: no specks,
// colours told apart, art of the outside sets on grids of 30 and more, honest times.
TEST(ShippedContentTargets, EveryListMeetsThem) {
    const std::filesystem::path references = std::filesystem::path(PIXELART_BINARY_DIR) / "content" / "reference";
    if (!std::filesystem::exists(references)) {
        GTEST_SKIP() << "this build reuses the lists of a regular build, whose own tests check them";
    }
    std::ostringstream text;
    const ReportResult r = WriteReport({engine::Resources::Root(), references, false}, text);
    EXPECT_GT(r.pictures, 0);
    EXPECT_EQ(r.missingReferences, 0);
    for (const std::string& f : r.failures) ADD_FAILURE() << f;
    for (const std::string& m : r.playMisses) ADD_FAILURE() << m;
    if (!r.failures.empty() || !r.playMisses.empty()) std::cout << text.str();
}

}  // namespace
}  // namespace content
