// The find button, the counts of cells left on the palette and the nudge over the last cells,
// on the real coloring screen.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/board/find_controller.hpp"
#include "app/shell/shell_state.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/image.hpp"
#include "tests/board/touch_board_fixture.hpp"

namespace touch_test {
namespace {

using app::FindController;
using Place = std::pair<int, int>;

class FindCells : public TouchBoard {
protected:
    FindController& finder() { return *FindController::findController; }
    // A press of the find button as a finger makes it, then the camera's move.
    void PressFind() {
        Press(ScreenOfPart("Canvas/FindButton"), 0.05);
        Hold(0.3);
    }
    // A 60 x 60 board of 0 with three cells of 1: near the middle, top left and bottom right.
    void BuildThreeOnes() {
        Build(60, 60, [](int x, int y) {
            if ((x == 31 && y == 27) || (x == 5 && y == 50) || (x == 55 && y == 6)) return 1;
            return 0;
        });
    }
    Place Found() { return {finder().foundX(), finder().foundY()}; }
    engine::Vector2 ViewMiddleOnScreen() const { return PanCamera()->WorldToScreenPoint(control->ViewMiddle()).xy(); }
    // A cell's width on screen in reference units.
    float CellUnits(int x, int y) const {
        return (ScreenOf(x + 1, y).x - ScreenOf(x, y).x) * 1920.0f / static_cast<float>(engine::Screen::height);
    }
    bool FindButtonShown() const { return screen->Find("Canvas/FindButton")->activeSelf(); }
    void ColorAt(int x, int y) {
        const int n = Cell(x, y).ReturnColorOfPixel();
        board->ColorField(x, y);
        board->DidColorOneField(n, x, y);
    }
    // Cells of each number, as the board opened with none colored.
    std::map<int, int> totals;
    // Every palette entry in the bar shows its count when 1..99 of its cells are left, and only
    // then, and under its swatch the colored share of its cells (whole in the success colour
    // once none is left).
    void ExpectCountsFollow(const char* after) {
        for (const auto& child : board->imagesColorsHolder->children()) {
            if (child->isPendingDestroy()) continue;
            const int k = std::stoi(child->name);
            const int left = board->RemainingOf(k);
            if (!totals.contains(k)) totals[k] = left;
            engine::Node* share = child->Find("Share");
            ASSERT_TRUE(share && share->Find("Fill"));
            const auto* fill = share->Find("Fill")->GetComponent<engine::Image>();
            EXPECT_NEAR(fill->fillAmount, 1.0f - static_cast<float>(left) / static_cast<float>(totals[k]), 1.0f / 128.0f)
                << after << ": number " << k;
            EXPECT_EQ(fill->color == engine::Color::FromBytes({0x1F, 0xB5, 0x7A, 0xFF}), left == 0) << after << ": number " << k;
            engine::Node* count = child->Find("Left");
            ASSERT_NE(count, nullptr);
            EXPECT_EQ(count->activeSelf(), left > 0 && left < 100) << after << ": number " << k << " has " << left;
            if (count->activeSelf()) {
                EXPECT_EQ(count->GetComponent<engine::Text>()->text.get(), std::to_string(left)) << after;
            }
        }
        const auto state = nlohmann::json::parse(app::DescribeShellState());
        for (const auto& e : state.at("palette"))
            EXPECT_EQ(e.at("remaining").get<int>(), board->RemainingOf(e.at("number").get<int>())) << after;
    }
};


TEST_F(FindCells, GoesToTheNearestCellThenTheNextNearestAndStartsOver) {
    BuildThreeOnes();
    board->ClickedOnColor("1");
    const float openingSize = CameraSize();
    PressFind();
    EXPECT_EQ(Found(), Place(31, 27)) << "nearest to the middle of the view";
    EXPECT_LT(CameraSize(), openingSize) << "zoomed in to read the number";
    EXPECT_GE(CellUnits(31, 27), 39.9f);
    const engine::Vector2 at = ScreenOf(31, 27), middle = ViewMiddleOnScreen();
    EXPECT_NEAR(at.x, middle.x, 1.0f);
    EXPECT_NEAR(at.y, middle.y, 1.0f);
    EXPECT_TRUE(finder().pulsing());
    Hold(0.4);
    EXPECT_FALSE(finder().pulsing()) << "the ring lasts 600 ms";

    std::vector<Place> order;
    for (int i = 0; i < 4; ++i) {
        PressFind();
        order.push_back(Found());
    }
    // From (31, 27) the bottom right one is a little nearer; from there the last, then a new
    // round starts with the nearest but the one just shown.
    EXPECT_EQ(order, (std::vector<Place>{{55, 6}, {5, 50}, {31, 27}, {55, 6}}));
}

TEST_F(FindCells, APressWhileTheCameraIsOnItsWayMeasuresFromWhereItGoes) {
    BuildThreeOnes();
    board->ClickedOnColor("1");
    ASSERT_TRUE(finder().Find());
    Frames(2);
    ASSERT_TRUE(control->flying());
    ASSERT_TRUE(finder().Find());
    EXPECT_EQ(Found(), Place(55, 6)) << "the next nearest to (31, 27), not to a point on the way";
    Hold(0.3);
    const engine::Vector2 at = ScreenOf(55, 6), middle = ViewMiddleOnScreen();
    EXPECT_NEAR(at.x, middle.x, 1.0f);
    EXPECT_NEAR(at.y, middle.y, 1.0f);
}

TEST_F(FindCells, ChoosingTheNumberAgainStartsTheRoundAfresh) {
    BuildThreeOnes();
    board->ClickedOnColor("1");
    PressFind();
    PressFind();
    EXPECT_EQ(Found(), Place(55, 6));
    board->ClickedOnColor("1");
    PressFind();
    EXPECT_EQ(Found(), Place(55, 6)) << "nearest to where the view is, shown before or not";
    PressFind();
    EXPECT_EQ(Found(), Place(31, 27)) << "a new round: (5, 50) is not skipped as shown";
    PressFind();
    EXPECT_EQ(Found(), Place(5, 50));
}

TEST_F(FindCells, AChosenNumberThatIsDoneMakesWayForTheNextOpenOne) {
    // Numbers by column: 0 1 2 3 4; 3 is colored already.
    Build(5, 5, [](int x, int) { return x; }, [](int x, int) { return x == 3; });
    board->ClickedOnColor("3");
    PressFind();
    EXPECT_EQ(app::ColoringControll::activeColor, 4) << "the one above first";
    EXPECT_EQ(Found().first, 4);
    // Now 4 is done too, as a power-up leaves it: still chosen. Neither 5 nor 3 is open: the lowest.
    for (int y = 0; y < 5; ++y) ColorAt(4, y);
    app::ColoringControll::activeColor = 4;
    PressFind();
    EXPECT_EQ(app::ColoringControll::activeColor, 0);
    EXPECT_EQ(Found().first, 0);
}

// One cell left at the far corner, on the smallest and the largest boards.
TEST_F(FindCells, FindsTheLastCellAtTheFarCornerOnASmallAndALargeBoard) {
    for (int side : {10, 512}) {
        if (side != 10) {
            parts.screenController->ActivateScreen(false);
            runner->Step();
        }
        Build(side, side, [](int, int) { return 0; }, [side](int x, int y) { return x != side - 1 || y != side - 1; });
        EXPECT_TRUE(FindButtonShown());
        PressFind();
        EXPECT_EQ(Found(), Place(side - 1, side - 1)) << side;
        EXPECT_GE(CellUnits(side - 1, side - 1), 39.9f) << side;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_TRUE(control->CellsInView(x0, y0, x1, y1));
        EXPECT_TRUE(x0 <= side - 1 && side - 1 <= x1 && y0 <= side - 1 && side - 1 <= y1) << side;
        // In the middle, though at the corner: the camera goes closer where the pan limits
        // would hold it back.
        const engine::Vector2 at = ScreenOf(side - 1, side - 1), middle = ViewMiddleOnScreen();
        EXPECT_NEAR(at.x, middle.x, 1.0f) << side;
        EXPECT_NEAR(at.y, middle.y, 1.0f) << side;
        // A tap on the middle of the view colors it and finishes the picture.
        Press(middle);
        EXPECT_TRUE(record->isFinished) << side;
        Frames(2);
        EXPECT_FALSE(FindButtonShown()) << "no button on a finished picture";
        EXPECT_FALSE(finder().Find());
        Reopen();
        EXPECT_FALSE(FindButtonShown()) << "nor on one opened finished";
    }
}

TEST_F(FindCells, TheFKeyPressesFind) {
    BuildThreeOnes();
    board->ClickedOnColor("1");
    runner->KeyDown(engine::KeyCode::F);
    Frames(1);
    runner->KeyUp(engine::KeyCode::F);
    Hold(0.3);
    EXPECT_EQ(Found(), Place(31, 27));
}

TEST_F(FindCells, CountsFollowEveryColoringInTheSameFrame) {
    // Numbers 0..3 in bands of three columns, 8 rows high (24 cells each); number 4 fills three
    // more columns 40 rows high (120 cells), so it shows no count until fewer than 100 are left.
    Build(15, 40, [](int x, int y) {
        if (x >= 12) return 4;
        return y < 8 ? x / 3 : -1;
    });
    ExpectCountsFollow("opening");
    EXPECT_FALSE(board->FindColorEntry(4)->Find("Left")->activeSelf());

    Press(ScreenOf(0, 0));
    ExpectCountsFollow("a press");
    EXPECT_EQ(board->FindColorEntry(0)->Find("Left")->GetComponent<engine::Text>()->text.get(), "23");

    powerUps->MagicWandButton->Press();
    Press(ScreenOf(4, 3), 0.05);
    ExpectCountsFollow("the wand");
    powerUps->BombButton->Press();
    Press(ScreenOf(12, 2), 0.05);
    ExpectCountsFollow("the bomb");
    EXPECT_FALSE(board->FindColorEntry(4)->Find("Left")->activeSelf()) << "still 100 or more";
    Press(ScreenOf(13, 10), 0.05);
    ExpectCountsFollow("a second bomb");
    EXPECT_TRUE(board->FindColorEntry(4)->Find("Left")->activeSelf()) << "under 100 now";
    powerUps->KillTheColorButton->Press();
    Press(ScreenOf(10, 3), 0.05);
    ExpectCountsFollow("the splash");
    powerUps->KillTheColorButton->Press();
    powerUps->ColorHalfButton->Press();
    Hold(1.6);
    ExpectCountsFollow("the tornado");
}

TEST_F(FindCells, TheCountIsRightInTheFrameThatColors) {
    Build(4, 4, [](int, int) { return 0; });
    ColorAt(1, 1);
    EXPECT_EQ(board->FindColorEntry(0)->Find("Left")->GetComponent<engine::Text>()->text.get(), "15")
        << "before any frame has run";
}

TEST_F(FindCells, TheLastTenCellsRingUntilThePictureIsDone) {
    // 200 x 200: a cell is a couple of pixels, yet the rings stay readable.
    Build(200, 200, [](int, int) { return 0; }, [](int x, int y) { return !(y == 100 && x >= 50 && x <= 60); });
    Frames(2);
    EXPECT_EQ(finder().nudgedCount(), 0u) << "eleven left";
    ColorAt(60, 100);
    Frames(1);
    ASSERT_EQ(finder().nudgedCount(), 10u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(board->cells().progress.YOf(finder().nudgedCell(i)), 100);
    int shown = 0;
    float smallest = 1e9f;
    for (const auto& n : screen->children())
        if (n->name == "NudgeRing" && n->activeSelf()) {
            ++shown;
            const float side = n->GetComponent<engine::SpriteRenderer>()->size.x;
            const float pixels = PanCamera()->WorldToScreenPoint({side, 0, 0}).x - PanCamera()->WorldToScreenPoint({0, 0, 0}).x;
            smallest = std::min(smallest, pixels * 1920.0f / static_cast<float>(engine::Screen::height));
        }
    EXPECT_EQ(shown, 10);
    EXPECT_GE(smallest, FindController::kMinRingUnits - 0.5f) << "a ring never shrinks to the cell's couple of pixels";
    Hold(FindController::kNudgeSeconds + 0.1);
    EXPECT_EQ(finder().nudgedCount(), 10u) << "quiet between pulses, still nudging";
    Hold(FindController::kNudgeEvery - FindController::kNudgeSeconds);
    ColorAt(50, 100);
    Frames(1);
    EXPECT_EQ(finder().nudgedCount(), 9u) << "a colored cell stops ringing";
    for (int x = 51; x < 60; ++x) ColorAt(x, 100);
    Frames(2);
    EXPECT_TRUE(record->isFinished);
    EXPECT_EQ(finder().nudgedCount(), 0u);
    for (const auto& n : screen->children())
        if (n->name == "NudgeRing") {
            EXPECT_FALSE(n->activeSelf());
        }
}

TEST_F(FindCells, TheStateTellsTheChosenNumberAndTheCellsInView) {
    BuildThreeOnes();
    auto state = nlohmann::json::parse(app::DescribeShellState());
    EXPECT_EQ(state.at("chosen"), 0);
    EXPECT_EQ(state.at("view"), (nlohmann::json{{"x0", 0}, {"y0", 0}, {"x1", 59}, {"y1", 59}})) << "the whole picture at opening";
    board->ClickedOnColor("1");
    PressFind();
    state = nlohmann::json::parse(app::DescribeShellState());
    EXPECT_EQ(state.at("chosen"), 1);
    const auto& v = state.at("view");
    EXPECT_LE(v.at("x0").get<int>(), 31);
    EXPECT_GE(v.at("x1").get<int>(), 31);
    EXPECT_LE(v.at("y0").get<int>(), 27);
    EXPECT_GE(v.at("y1").get<int>(), 27);
    EXPECT_LT(v.at("x1").get<int>() - v.at("x0").get<int>(), 59) << "zoomed in";
    parts.screenController->ActivateScreen(false);
    Frames(1);
    state = nlohmann::json::parse(app::DescribeShellState());
    EXPECT_TRUE(state.at("chosen").is_null());
    EXPECT_TRUE(state.at("view").is_null());
}

}  // namespace
}  // namespace touch_test
