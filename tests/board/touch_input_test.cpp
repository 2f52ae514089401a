// The board's touch state machine, driven frame by frame on the virtual clock.

#include "engine/core/screen.hpp"
#include "tests/board/touch_board_fixture.hpp"

namespace touch_test {
namespace {

using app::ColoringControll;
using engine::Vector2;

// Gives the touch tests a suite of their own; the board and its setup come unchanged from the
// fixture.
class TouchInput : public TouchBoard {};

// The two holds fall on either side of the 50 ms a press needs. The checks come before the finger
// lifts, so coloring must not wait for the release, and it must reach both the cell on the board
// and the saved record.
TEST_F(TouchInput, StillPressColorsAfterFiftyMillisecondsWhileTheFingerIsDown) {
    BuildFilled(20, 20);
    Down(ScreenOf(4, 4));
    Hold(0.04);
    EXPECT_FALSE(Colored(4, 4));
    Hold(0.03);
    EXPECT_TRUE(Colored(4, 4));
    EXPECT_TRUE(RecordColored(4, 4));
    EXPECT_EQ(ColoredCount(), 1);
    LiftAll();
    EXPECT_EQ(vibration->vibrations, 0);
}

TEST_F(TouchInput, AColoredCellPopsIntoPlaceAndOnlyTheLatestFewPopsRun) {
    BuildFilled(20, 20);
    engine::GridRenderer& grid = *board->grid();
    const std::size_t cell = board->cells().progress.Index(4, 4);
    Down(ScreenOf(4, 4));
    Hold(0.07);
    ASSERT_TRUE(Colored(4, 4));
    // The pop has only just begun, so the tile must be between its starting scale and full size.
    // The 0.01 allows for rounding at the lower end.
    EXPECT_GE(grid.scale(cell), app::BoardCells::kPopFrom - 0.01f);
    EXPECT_LT(grid.scale(cell), 1.0f);
    LiftAll();
    Hold(app::BoardCells::kPopSeconds);
    EXPECT_EQ(grid.scale(cell), 1.0f);
    // Counts the tiles still away from full size, so a finished pop must also give up its place
    // there.
    EXPECT_EQ(grid.scaledTiles(), 0);

    // A burst of pops keeps only the ring's worth running; the cut ones are at full size.
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 5; ++y) board->PopField(x, y);
    EXPECT_EQ(board->cells().activePops(), app::BoardCells::kMaxPops);
    EXPECT_EQ(grid.scaledTiles(), static_cast<int>(app::BoardCells::kMaxPops));
    // Cell (0, 0) popped first, so it is among those cut. Cutting must set the tile to full size,
    // or it would stay shrunken with nothing left to animate it.
    EXPECT_EQ(grid.scale(board->cells().progress.Index(0, 0)), 1.0f);
    Hold(app::BoardCells::kPopSeconds + 0.02);
    EXPECT_EQ(grid.scaledTiles(), 0);
}

TEST_F(TouchInput, WrongNumberVibratesOncePerPressOnlyWhileVibrationIsOn) {
    Build(20, 20, [](int x, int y) { return x == 3 && y == 3 ? 1 : 0; });
    ASSERT_EQ(ColoringControll::activeColor, 0);
    // The 0.5 s hold runs past the 0.3 s at which drag coloring starts, so the second case also
    // covers a finger resting on the wrong cell in that state.
    struct Case {
        bool on;
        double held;
        int vibrations;
    } cases[] = {{true, 0.1, 1}, {true, 0.5, 1}, {false, 0.1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << " " << c.held);
        vibration->vibrations = 0;
        ColoringControll::vibrationActive = c.on;
        Down(ScreenOf(3, 3));
        Hold(c.held);
        LiftAll();
        EXPECT_FALSE(Colored(3, 3));
        EXPECT_EQ(vibration->vibrations, c.vibrations) << "every frame held used to vibrate again";
        // Without the wait, the next case's press would make a double press with this one and pick
        // number 1, and the cell would no longer be a wrong one.
        Hold(0.5);  // well past the double-press window
    }
}

TEST_F(TouchInput, AWrongNumberFlashesTheCellOnceThenItShowsItsShadeAgain) {
    // Cell (3, 3) is the only one with number 1 while 0 is active. Vibration is turned off below
    // to show that the flash does not depend on it.
    Build(20, 20, [](int x, int y) { return x == 3 && y == 3 ? 1 : 0; });
    ColoringControll::vibrationActive = false;
    const engine::GridRenderer& grid = *board->grid();
    const app::BoardCells& cells = board->cells();
    const std::size_t cell = cells.progress.Index(3, 3);
    ASSERT_EQ(grid.slots[cells.FlashSlot()]->color(), app::PixelArt::kDangerColor);
    Down(ScreenOf(3, 3));
    Hold(0.07);
    EXPECT_EQ(grid.slot(cell), cells.FlashSlot()) << "vibration off still flashes";
    // The press takes hold a few frames after the finger lands; the flash runs from there.
    Hold(app::BoardCells::kFlashSeconds + 0.05);
    // The finger is still down here, so returning to the shade must come from the flash running
    // out and not from the lift.
    EXPECT_EQ(grid.slot(cell), cells.ShadeSlot(1)) << "held on, it flashed once";
    LiftAll();
    // Lets the double-press window pass; otherwise the next press would pick number 1 instead of
    // flashing.
    Hold(0.5);

    // Colored while it flashes, the cell keeps its full color.
    Down(ScreenOf(3, 3));
    Hold(0.07);
    ASSERT_EQ(grid.slot(cell), cells.FlashSlot());
    // Colors the cell directly on the board, since a touch with number 0 active would refuse it.
    // When the flash ends it must not put the gray shade back over the full color.
    board->ColorField(3, 3);
    Hold(app::BoardCells::kFlashSeconds + 0.05);
    EXPECT_EQ(grid.slot(cell), cells.FullSlot(1));
    LiftAll();
}

// A sideways move in pixels made right after landing, and whether the press still colors its cell.
struct PanThresholdCase {
    bool zoomedIn;
    float move;
    bool colors;
};

class PanThreshold : public TouchBoard, public ::testing::WithParamInterface<PanThresholdCase> {};

// A finger that moves past the threshold before the press colors pans instead.
TEST_P(PanThreshold, MovingBeforeTheFirstColoringPansInstead) {
    const auto c = GetParam();
    BuildFilled(20, 20);
    if (c.zoomedIn) {
        control->ZoomInButtonClicked();
        control->ZoomInButtonClicked();
        ASSERT_TRUE(ColoringControll::smallOrthograficSize);
    }
    // Taken after the zoom, because ScreenOf depends on the camera's current size and position.
    const Vector2 p = ScreenOf(10, 7);
    Down(p);
    // One frame sees the finger where it landed, so that the move is measured from there.
    runner->Step();
    Move({p.x + c.move, p.y});
    Hold(0.1);
    EXPECT_EQ(Colored(10, 7), c.colors);
    EXPECT_EQ(control->startedPan, !c.colors);
    LiftAll();
}

// The limits are 10 pixels zoomed out and 12 zoomed in. The same 11-pixel move therefore pans in
// the first mode and still colors in the second.
INSTANTIATE_TEST_SUITE_P(Modes, PanThreshold,
                         ::testing::Values(PanThresholdCase{false, 9, true}, PanThresholdCase{false, 11, false},
                                           PanThresholdCase{true, 11, true}, PanThresholdCase{true, 13, false}));

// How long the finger rests before it moves, and whether that is enough to start drag coloring in
// this zoom mode.
struct DragCase {
    bool zoomedIn;
    double hold;
    bool drags;
};

class DragColoring : public TouchBoard, public ::testing::WithParamInterface<DragCase> {};

// Row 7 reads 0 0 1 0 from column 8: a held finger sweeping right colors the zeros and vibrates
// over the one.
TEST_P(DragColoring, HoldingStillStartsDragColoring) {
    const auto c = GetParam();
    Build(20, 20, [](int x, int y) { return y == 7 && x == 10 ? 1 : 0; });
    if (c.zoomedIn) {
        control->ZoomInButtonClicked();
        control->ZoomInButtonClicked();
    }
    Down(ScreenOf(8, 7));
    Hold(c.hold);
    // The first cell colors in every case, because even the 0.25 s hold is well past 50 ms. Only
    // the state behind startedColoring differs.
    EXPECT_TRUE(Colored(8, 7));
    EXPECT_EQ(control->startedColoring, c.drags);

    // A real finger leaves its cell gradually: the first frame of movement stays inside it.
    Move({ScreenOf(8, 7).x + 12, ScreenOf(8, 7).y});
    runner->Step();
    Move(ScreenOf(9, 7));
    runner->Step();
    Move(ScreenOf(10, 7));
    runner->RunFrames(3);
    // Read after three frames over the wrong cell and before moving on, so a vibration on each
    // frame would show as more than one.
    const int overWrongCell = vibration->vibrations;
    Move(ScreenOf(11, 7));
    runner->Step();

    EXPECT_EQ(Colored(9, 7), c.drags);
    EXPECT_EQ(Colored(11, 7), c.drags);
    EXPECT_FALSE(Colored(10, 7));
    EXPECT_EQ(overWrongCell, c.drags ? 1 : 0) << "one vibration for the touch, not one per frame";
    EXPECT_EQ(control->longTapActive, c.drags);
    LiftAll();
    EXPECT_FALSE(control->longTapActive);
    EXPECT_FALSE(control->longTapPointer->activeSelf());
}

// A hold of 0.25 s lies between the two limits: too short for the 0.3 s needed zoomed out, long
// enough for the 0.2 s zoomed in.
INSTANTIATE_TEST_SUITE_P(Modes, DragColoring,
                         ::testing::Values(DragCase{false, 0.25, false}, DragCase{false, 0.35, true},
                                           DragCase{true, 0.25, true}));

// The zoom buttons float over the board: wholly between the header and the palette sheet, with
// room above the sheet, and on the navigator's 24-unit inset from the right edge.
TEST_F(TouchInput, ZoomButtonsSitWhollyOnTheBoardAreaAtEverySize) {
    BuildFilled(20, 20);
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{1200, 1600}, std::pair{720, 1600}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        engine::Screen::Set(w, h, 440.0f);
        // Lays the interface out again for the new size; the rectangles below are read without
        // running a frame.
        engine::Canvas::ForceUpdateCanvases();
        const float unit = static_cast<float>(w) / 1080.0f;
        const auto rectOf = [&](const char* path) { return engine::RectTransform::Of(screen->Find(path))->screenRect(); };
        const engine::Rect header = rectOf("Canvas/TopBar"), sheet = rectOf("Canvas/Tools/Sheet/Card");
        const engine::Rect out = rectOf("Canvas/ZoomOutButton"), in = rectOf("Canvas/ZoomInButton");
        for (const engine::Rect& r : {out, in}) {
            // The gaps are in interface units and scale with the width: 16 units are 8 pixels on
            // the 540-wide screen, and the 24-unit inset is 12.
            EXPECT_GE(r.yMin(), sheet.yMax() + 16 * unit);
            EXPECT_LE(r.yMax(), header.yMin());
            EXPECT_GE(r.xMin(), 0.0f);
        }
        EXPECT_NEAR(static_cast<float>(w) - in.xMax(), 24 * unit, 0.5f);
        EXPECT_LE(out.xMax(), in.xMin()) << "side by side, not overlapping";
    }
    engine::Screen::Set(1080, 1920, 440.0f);
}

TEST_F(TouchInput, LongPressMarkerFollowsTheFinger) {
    BuildFilled(20, 20);
    Down(ScreenOf(10, 10));
    Hold(0.35);
    ASSERT_TRUE(control->longTapPointer->activeSelf());
    Move(ScreenOf(14, 12));
    runner->Step();
    // The cell's place comes from the board camera, but the marker is placed through the main
    // camera, so the screen point is turned back into world space with that one. The marker keeps
    // its own depth of -5, whatever depth goes into the conversion.
    const engine::Vector3 expected = control->mainCamera->ScreenToWorldPoint({ScreenOf(14, 12).x, ScreenOf(14, 12).y, -10});
    const engine::Vector3 at = control->longTapPointer->position();
    EXPECT_NEAR(at.x, expected.x, 1e-4);
    EXPECT_NEAR(at.y, expected.y, 1e-4);
    EXPECT_FLOAT_EQ(at.z, -5.0f);
    LiftAll();
}

// Two presses within 0.3 s on a cell of another number pick its number; the second press colors
// nothing and does not vibrate.
TEST_F(TouchInput, DoublePressOnAnotherNumberPicksIt) {
    Build(20, 20, [](int x, int y) { return x == 5 && y == 5 ? 2 : 0; });
    Press(ScreenOf(5, 5));
    const int afterFirst = vibration->vibrations;
    EXPECT_GT(afterFirst, 0);

    // Press ends with two frames after the lift, so this finger lands about 0.03 s later, well
    // inside the window.
    Down(ScreenOf(5, 5));
    Hold(0.1);
    // The block lasts as long as the finger is down. Otherwise the same touch would go on to color
    // the cell, whose number has just become the active one.
    EXPECT_TRUE(control->blockBecauseDoubleTap);
    EXPECT_EQ(ColoringControll::activeColor, 2);
    EXPECT_EQ(vibration->vibrations, afterFirst);
    EXPECT_FALSE(Colored(5, 5));
    LiftAll();
    EXPECT_FALSE(control->blockBecauseDoubleTap);

    // Leaves the window, so that the next press counts as a single one. Number 2 is now active and
    // the cell takes its color.
    Hold(0.4);
    Press(ScreenOf(5, 5));
    EXPECT_TRUE(Colored(5, 5));
    EXPECT_TRUE(RecordColored(5, 5));
}

TEST_F(TouchInput, PressesFurtherApartThanTheWindowAreNoDoublePress) {
    Build(20, 20, [](int x, int y) { return x == 5 && y == 5 ? 2 : 0; });
    Press(ScreenOf(5, 5));
    // Together with the two frames of the lift this exceeds the 0.3 s window, so the second press
    // is just another wrong one and number 0 stays active.
    Hold(0.4);
    Down(ScreenOf(5, 5));
    Hold(0.1);
    EXPECT_FALSE(control->blockBecauseDoubleTap);
    EXPECT_EQ(ColoringControll::activeColor, 0);
    LiftAll();
}

TEST_F(TouchInput, TouchThatBeginsOnTheInterfaceNeverReachesTheBoard) {
    BuildFilled(10, 20);
    // Zoomed out past the whole picture, it reaches under the palette.
    AtUsualLimits();
    const Vector2 hidden = ScreenOf(5, 0);
    // These two make sure of the setup: the first point must lie under the palette and the second
    // on open board, or the test would prove nothing.
    ASSERT_TRUE(OverPart("Canvas/Colors", hidden));
    ASSERT_FALSE(OverPart("Canvas/Tools", ScreenOf(5, 6)));
    Down(hidden);
    Hold(0.5);
    // Slides the same finger onto open board. Where a touch begins decides who gets it, so it
    // still must not color or vibrate.
    Move(ScreenOf(5, 6));
    Hold(0.2);
    LiftAll();
    EXPECT_EQ(ColoredCount(), 0);
    EXPECT_EQ(vibration->vibrations, 0);

    // A fresh touch on the same cell does color, which shows that the cell could be reached all
    // along.
    Press(ScreenOf(5, 6));
    EXPECT_TRUE(Colored(5, 6));
}

TEST_F(TouchInput, NothingHappensWhileAFinishedPictureIsOnTheBoard) {
    BuildFilled(20, 20);
    app::PixelArt::blockPanAndZoom = true;
    Press(ScreenOf(4, 4));
    EXPECT_EQ(ColoredCount(), 0);
}

TEST_F(TouchInput, ColoredCellIsNotHitAgain) {
    BuildFilled(20, 20);
    Press(ScreenOf(4, 4));
    ASSERT_TRUE(Colored(4, 4));
    // The ray cast gives an empty result for a finished cell, while its unfinished neighbour is
    // still found.
    EXPECT_FALSE(control->RaycastFunct2DPanCamera(ScreenOf(4, 4)));
    EXPECT_EQ(control->RaycastFunct2DPanCamera(ScreenOf(5, 4)), Cell(5, 4));
}

// ---- pan and pinch --------------------------------------------------------------------------

TEST_F(TouchInput, BoardCannotBePannedUntilZoomedIn) {
    BuildFilled(20, 20);
    // The middle of the 1080 x 1920 screen, clear of the header and the palette.
    const Vector2 p{540, 960};
    Down(p);
    runner->Step();
    Move({p.x + 300, p.y + 200});
    runner->RunFrames(3);
    LiftAll();
    EXPECT_FLOAT_EQ(CameraPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(CameraPosition().y, 0.0f);
    EXPECT_EQ(ColoredCount(), 0);

    control->ZoomInButtonClicked();  // 1.3: the limit becomes 1.06
    Down(p);
    runner->Step();
    Move({p.x + 300, p.y + 200});
    runner->RunFrames(3);
    LiftAll();
    // The board follows the finger: the camera moves against it by the same screen distance.
    const float unitsPerPixel = 2.0f * 1.3f / 1920.0f;
    // With a size of 1.3 the screen is 2.6 world units high, so 300 pixels are about 0.41 units
    // and 200 about 0.27. Both are within the 1.06 limit, so the whole movement counts.
    EXPECT_NEAR(CameraPosition().x, -300 * unitsPerPixel, 1e-3);
    EXPECT_NEAR(CameraPosition().y, -200 * unitsPerPixel, 1e-3);
    EXPECT_EQ(ColoredCount(), 0);
}

TEST_F(TouchInput, PanStopsAtTheLimitOfTheZoom) {
    BuildFilled(20, 20);
    AtUsualLimits();
    control->ZoomInButtonClicked();
    Down({540, 960});
    runner->Step();
    Move({1070, 1900});
    runner->RunFrames(2);
    Move({10, 10});
    runner->RunFrames(2);
    LiftAll();
    // Back to 530 px right of the start: x is free, y went past the limit of 2.36 - 1.3.
    EXPECT_NEAR(CameraPosition().x, 530 * 2.0f * 1.3f / 1920.0f, 1e-3);
    // The finger ends 950 pixels below its start, which would be about 1.29 units and is held at
    // 1.06. The 530 pixels across are about 0.72 and stay free.
    EXPECT_NEAR(CameraPosition().y, 1.06f, 1e-4);
}

struct ZoomLimitCase {
    bool oneEmpty;
    float smallest;
};

class PinchLimit : public TouchBoard, public ::testing::WithParamInterface<ZoomLimitCase> {};

// 25 x 24 = 600 cells; one empty cell makes it 599.
TEST_P(PinchLimit, SmallBoardsStopZoomingAtPointSix) {
    const auto c = GetParam();
    // Empty cells do not count towards the 600, so a single -1 is enough to move the board to the
    // other zoom floor.
    Build(25, 24, [&](int x, int y) { return c.oneEmpty && x == 0 && y == 0 ? -1 : 0; });
    PinchDown(200);
    // The gap grows from 200 to 1800 pixels, with both fingers still on the screen. That spread
    // asks for a size below zero, so the camera must come to rest on its floor.
    for (int i = 1; i <= 8; ++i) PinchTo(200.0f + 200.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(CameraSize(), c.smallest);
    EXPECT_TRUE(ColoringControll::smallOrthograficSize);
    LiftAll({0, 1});
    EXPECT_EQ(ColoredCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, PinchLimit,
                         ::testing::Values(ZoomLimitCase{true, 0.6f}, ZoomLimitCase{false, 0.09f}));

TEST_F(TouchInput, PinchFollowsTheFingerDistance) {
    BuildFilled(20, 20);
    AtUsualLimits();
    PinchDown(200);
    PinchTo(400);
    // 200 px more between the fingers, through a main camera of size 5 on 1920 px.
    const float spread = 200.0f * 10.0f / 1920.0f;
    EXPECT_NEAR(CameraSize(), 2.36f - spread * 2.36f / 5.0f, 1e-4);
    PinchTo(300);
    // The size is worked out from the start of the pinch and not from the last frame: 100 pixels
    // of spread give 2.36 - 0.246 = 2.114. Adding up frame by frame from the 1.868 before it would
    // give about 2.063.
    EXPECT_NEAR(CameraSize(), 2.36f - 100.0f * 10.0f / 1920.0f * 2.36f / 5.0f, 1e-4);
    LiftAll({0, 1});
}

// Which finger leaves a pinch first, and whether the one that stays may still pan.
struct LiftCase {
    int lifted;
    bool pansAfter;
};

class PinchLift : public TouchBoard, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(PinchLift, LiftingTheFirstFingerStopsPanningForTheRestOfTheTouch) {
    const auto c = GetParam();
    BuildFilled(20, 20);
    // The opening size leaves no room to pan, so without this step neither case could move the
    // camera.
    control->ZoomInButtonClicked();
    PinchDown(200);
    PinchTo(220);
    Up(c.lifted);
    runner->RunFrames(2);
    // Read once the lift has been handled, so only the movement of the remaining finger is
    // measured.
    const engine::Vector3 before = CameraPosition();
    const int kept = 1 - c.lifted;
    // Where the pinch left the remaining finger: a gap of 220 around y = 960 puts finger 0 at 850
    // and finger 1 at 1070. Starting elsewhere would add a jump of its own.
    const Vector2 from = kept == 0 ? Vector2{540, 850} : Vector2{540, 1070};
    for (int i = 1; i <= 5; ++i) {
        Move({from.x + 40.0f * static_cast<float>(i), from.y}, kept);
        runner->Step();
    }
    const bool moved = CameraPosition().x != before.x;
    EXPECT_EQ(moved, c.pansAfter);
    // Set when finger 0 goes first, and cleared only once the other finger is up as well.
    EXPECT_EQ(control->alternateFingers, c.lifted == 0);
    LiftAll({kept});
    EXPECT_FALSE(control->alternateFingers);
    EXPECT_EQ(ColoredCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fingers, PinchLift, ::testing::Values(LiftCase{0, false}, LiftCase{1, true}));

}  // namespace
}  // namespace touch_test
