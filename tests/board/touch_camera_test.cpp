// The board camera: zoom buttons, display modes, navigator, and what opening and finishing do.

#include "tests/board/touch_board_fixture.hpp"

#include "engine/core/screen.hpp"
#include "engine/render/grid_renderer.hpp"

namespace touch_test {
namespace {

using app::ColoringControll;

// One press of a zoom button: which button, the camera size before it and the size expected after.
// Rows with equal from and to are presses that must leave the size alone.
struct ZoomButtonCase {
    bool zoomIn;
    float from;
    float to;
};

class ZoomButtons : public TouchBoard, public ::testing::WithParamInterface<ZoomButtonCase> {};

// Steps 0.6, 1.3, 2.36; a size between steps goes to the next one, and outside the steps the
// last target (2.36 on a fresh board) stays.
TEST_P(ZoomButtons, StepBetweenTheFixedSizes) {
    const auto c = GetParam();
    BuildFilled(20, 20);
    AtUsualLimits();
    // The size is set straight on the camera, so the controller's own target stays at the 2.36
    // that AtUsualLimits gave it. That is why zooming in from 3.0 or out from 0.3 is expected to
    // land on 2.36, while zooming in at 0.5 and out at 3.0 change nothing.
    PanCamera()->orthographicSize = c.from;
    if (c.zoomIn)
        control->ZoomInButtonClicked();
    else
        control->ZoomOutButtonClicked();
    EXPECT_FLOAT_EQ(CameraSize(), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ZoomButtons,
    ::testing::Values(ZoomButtonCase{true, 2.36f, 1.3f}, ZoomButtonCase{true, 2.0f, 1.3f},
                      ZoomButtonCase{true, 1.3f, 0.6f}, ZoomButtonCase{true, 0.9f, 0.6f},
                      ZoomButtonCase{true, 0.6f, 0.6f}, ZoomButtonCase{true, 0.5f, 0.5f},
                      ZoomButtonCase{true, 3.0f, 2.36f}, ZoomButtonCase{false, 0.6f, 1.3f},
                      ZoomButtonCase{false, 1.0f, 1.3f}, ZoomButtonCase{false, 1.3f, 2.36f},
                      ZoomButtonCase{false, 2.0f, 2.36f}, ZoomButtonCase{false, 2.36f, 2.36f},
                      ZoomButtonCase{false, 0.3f, 2.36f}, ZoomButtonCase{false, 3.0f, 3.0f}));

// The zoom controls are interface buttons: a press zooms and colors nothing behind them.
TEST_F(TouchBoard, ZoomButtonsTakeTheirPresses) {
    BuildFilled(20, 20);
    AtUsualLimits();
    // Half a second is far longer than a board press needs to color, and the whole board carries
    // the active number 0. A press that leaked through the button would therefore show up in
    // ColoredCount.
    Press(ScreenOfPart("Canvas/ZoomInButton"), 0.5);
    EXPECT_FLOAT_EQ(CameraSize(), 1.3f);
    Press(ScreenOfPart("Canvas/ZoomOutButton"), 0.5);
    EXPECT_FLOAT_EQ(CameraSize(), 2.36f);
    EXPECT_EQ(ColoredCount(), 0);
}

TEST_F(TouchBoard, ZoomingOutPullsTheCameraBackInsideTheBoard) {
    BuildFilled(20, 20);
    AtUsualLimits();
    control->ZoomInButtonClicked();
    control->ZoomInButtonClicked();
    control->FrameClicked(141.6f, -141.6f);  // the corner: 2.36 - 0.6 = 1.76
    EXPECT_NEAR(CameraPosition().x, 1.76f, 1e-5);
    control->ZoomOutButtonClicked();
    EXPECT_NEAR(CameraPosition().x, 1.06f, 1e-5);
    EXPECT_NEAR(CameraPosition().y, -1.06f, 1e-5);
}

TEST_F(TouchBoard, DisplayModeSwitchesAtSizeOnePointTwo) {
    BuildFilled(20, 20);
    // Numbers 2 and 3 are on no cell of this board, yet their materials exist because Build makes
    // a palette of at least four colors.
    ColoringControll::activeColor = 2;
    auto shade = [&](int k) { return board->grayscaleMaterialsForFields[static_cast<std::size_t>(k)]->color(); };

    control->ZoomInButtonClicked();  // 1.3: still zoomed out
    EXPECT_FALSE(ColoringControll::smallOrthograficSize);
    control->ZoomInButtonClicked();  // 0.6
    // Fatal on failure, because the expectations below only make sense in the zoomed-in mode.
    // There the active number is light gray and the others turn white.
    ASSERT_TRUE(ColoringControll::smallOrthograficSize);
    EXPECT_EQ(shade(2), control->lightGray);
    EXPECT_EQ(shade(0), engine::Color::white());
    EXPECT_EQ(shade(3), engine::Color::white());
    // Zoomed in, a finger may travel 12 pixels before it pans and needs 0.2 s to start drag
    // coloring. Zoomed out these are 10 pixels and 0.3 s, and the touch tests pick their moves and
    // holds on either side of these values.
    EXPECT_FLOAT_EQ(control->maxTreshold, 12.0f);
    EXPECT_FLOAT_EQ(control->maxTimeTreshold, 0.2f);
    EXPECT_FALSE(control->backButton->node()->activeSelf());
    EXPECT_FALSE(control->settingsButton->node()->activeSelf());
    EXPECT_TRUE(control->PreviewNavigator->activeSelf());
    ASSERT_NE(control->navigatorCard, nullptr);
    EXPECT_TRUE(control->navigatorCard->activeSelf()) << "the navigator's card shows with it";

    control->ZoomOutButtonClicked();  // 1.3
    ASSERT_FALSE(ColoringControll::smallOrthograficSize);
    // Going back, the active number gets its selected color and the others return to shades made
    // from their own palette colors, so the white of the zoomed-in mode must not linger.
    EXPECT_EQ(shade(2), control->activeSelectedColor);
    EXPECT_EQ(shade(0), app::PixelArt::ShadeOf(board->clrs[0]));
    EXPECT_EQ(shade(3), app::PixelArt::ShadeOf(board->clrs[3]));
    EXPECT_FLOAT_EQ(control->maxTreshold, 10.0f);
    EXPECT_FLOAT_EQ(control->maxTimeTreshold, 0.3f);
    EXPECT_TRUE(control->backButton->node()->activeSelf());
    EXPECT_TRUE(control->settingsButton->node()->activeSelf());
    EXPECT_FALSE(control->PreviewNavigator->activeSelf());
    EXPECT_FALSE(control->navigatorCard->activeSelf());
}

TEST_F(TouchBoard, NavigatorFrameShowsTheVisiblePart) {
    BuildFilled(20, 20);
    AtUsualLimits();
    control->ZoomInButtonClicked();
    control->ZoomInButtonClicked();
    // At size 0.6 the camera's range is 1.76 each way, and 141.6 navigator units from the centre
    // stand for that edge. So 70.8 gives half of it, 0.88, and -1000 is held at -1.76.
    control->FrameClicked(70.8f, -1000.0f);
    EXPECT_NEAR(CameraPosition().x, 0.88f, 1e-5);
    EXPECT_NEAR(CameraPosition().y, -1.76f, 1e-5);
    EXPECT_FLOAT_EQ(CameraPosition().z, -10.0f);
    // The frame is drawn at 60 units to one world unit: the visible height 2 x 0.6 = 1.2 gives 72,
    // and the camera's 0.88 and -1.76 give 52.8 and -105.6.
    EXPECT_NEAR(control->previewFrame->sizeDelta().x, 72.0f, 1e-4);
    EXPECT_NEAR(control->previewFrame->sizeDelta().y, 72.0f, 1e-4);
    EXPECT_NEAR(control->previewFrame->anchoredPosition().x, 52.8f, 1e-3);
    EXPECT_NEAR(control->previewFrame->anchoredPosition().y, -105.6f, 1e-3);
}

// A press on the navigator moves the camera there and is no board touch.
TEST_F(TouchBoard, PressOnTheNavigatorMovesTheCamera) {
    BuildFilled(20, 20);
    AtUsualLimits();
    control->ZoomInButtonClicked();
    control->ZoomInButtonClicked();
    runner->Step();
    auto* nav = engine::RectTransform::Of(control->PreviewNavigator);
    const engine::Vector2 centre = ScreenOfPart("Canvas/PreviewNavigator");
    engine::Vector2 local;
    ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*nav, centre, local));
    // The navigator's local origin must be its centre, since the presses below are offsets from
    // there. On the 1080-wide screen one pixel is one interface unit, so 70.8 pixels mean the same
    // as FrameClicked(70.8, 0).
    ASSERT_NEAR(local.x, 0.0f, 1e-3);

    Down({centre.x + 70.8f, centre.y});
    runner->Step();
    EXPECT_NEAR(CameraPosition().x, 0.88f, 1e-4);
    EXPECT_NEAR(CameraPosition().y, 0.0f, 1e-4);
    // The finger stays down and slides, so this checks that the navigator follows a drag and not
    // just the first contact. An offset of 141.6 reaches the edge of the range, 1.76.
    Move({centre.x + 70.8f, centre.y + 141.6f});
    runner->RunFrames(2);
    EXPECT_NEAR(CameraPosition().y, 1.76f, 1e-4);
    Hold(0.5);
    LiftAll();
    EXPECT_EQ(ColoredCount(), 0);
}

TEST_F(TouchBoard, OpeningTheBoardStartsZoomedOutWithNumberZero) {
    BuildFilled(20, 20);
    control->ZoomInButtonClicked();
    control->ZoomInButtonClicked();
    // Size, position and number are all moved off their opening values, so that reopening has
    // something to reset.
    control->FrameClicked(50, 50);
    ColoringControll::activeColor = 3;
    Reopen();
    EXPECT_FLOAT_EQ(CameraSize(), control->OpeningSize());
    EXPECT_EQ(CameraPosition(), (engine::Vector3{0, 0, -9.5f}));
    EXPECT_EQ(ColoringControll::activeColor, 0);
    EXPECT_FALSE(ColoringControll::smallOrthograficSize);
    EXPECT_TRUE(control->backButton->node()->activeSelf());
    EXPECT_FALSE(control->PreviewNavigator->activeSelf());
    EXPECT_FLOAT_EQ(control->maxTreshold, 10.0f);
}

TEST_F(TouchBoard, FinishedPictureMovesTheCameraForShowingOnTheNextFrame) {
    BuildFilled(20, 20);
    Down(ScreenOf(4, 4));
    // Zoomed out, a hold past 0.3 s starts drag coloring and shows the marker. The finger then
    // stays down while the picture finishes, which is the case where the marker could be left on
    // the screen.
    Hold(0.35);
    ASSERT_TRUE(control->longTapPointer->activeSelf());
    control->FadeZoomAndPanWhenFinished();
    control->SetPanCameraOrtographicSizeForShare(3);
    EXPECT_FALSE(control->longTapPointer->activeSelf());
    // The size 3 applies at once and lies above the usual 2.36 limit, while the camera's position
    // is only checked after a frame has run.
    EXPECT_FLOAT_EQ(CameraSize(), 3.0f);
    runner->Step();
    EXPECT_EQ(CameraPosition(), ColoringControll::kEffectsCameraPosition);
    EXPECT_FALSE(control->finishedPhoto);
    LiftAll();
}

}  // namespace
}  // namespace touch_test

namespace touch_test {
namespace {

// Numbers stay while a digit is at least 6 pixels tall on the screen, fading below a 40-unit
// cell, and are whole from there, where a digit is at least 17 units tall.
TEST_F(TouchBoard, NumbersShowFromSixPixelDigitsAndAreWholeFromFortyUnitCells) {
    // The screen's size and dpi are static and outlive the test, so they are kept here and put
    // back at the end for the tests that follow.
    const int screenW = engine::Screen::width, screenH = engine::Screen::height;
    const float dpi = engine::Screen::dpi;
    const float share = engine::GridRenderer::kLabelShare;
    EXPECT_GE(share * app::PixelArt::kFullLabelCell, 17.0f);
    for (const auto& [w, h] : {std::pair{540, 960}, {1080, 1920}, {1080, 2340}, {1440, 3120}, {1536, 2048}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        engine::Screen::Set(w, h, dpi);
        BuildFilled(30, 30);
        const engine::GridRenderer& grid = *board->grid();
        // Pixels per interface unit, on a layout 1080 units wide. A 40-unit cell is 20 pixels on
        // the 540-wide screen and about 53 on the 1440-wide one. LabelOpacity takes the cell's
        // size in pixels.
        const float unit = static_cast<float>(w) / 1080.0f;
        EXPECT_EQ(grid.LabelOpacity(5.9f / share), 0.0f);
        EXPECT_GT(grid.LabelOpacity(6.0f / share + 0.01f), 0.0f);
        EXPECT_FLOAT_EQ(grid.LabelOpacity(40.0f * unit), 1.0f);
        // A cell one pixel short of full is compared only where the fading range is wider than a
        // pixel.
        if (40.0f * unit > 6.0f / share + 1.0f) {
            EXPECT_LT(grid.LabelOpacity(40.0f * unit - 1.0f), 1.0f);
        }
        // The screen is closed before the next size, so that the next BuildFilled opens it afresh
        // under the new dimensions.
        parts.screenController->ActivateScreen(false);
        runner->Step();
    }
    engine::Screen::Set(screenW, screenH, dpi);
}

// The board opens on the whole picture on its mat, clear of the header and the palette sheet
// and inside the screen's edges, centred across, 960 of 1080 wide where the height allows, at
// every phone size and a tablet, for square, tall and wide pictures.
TEST_F(TouchBoard, TheBoardOpensOnTheWholePicture) {
    // phone marks the sizes whose height leaves room for a square picture at full width. The
    // tablet is too squat for that, so there the width is only bounded from above.
    struct Size {
        int w, h;
        bool phone;
    } sizes[] = {{540, 960, true}, {1080, 1920, true}, {1080, 2340, true}, {1440, 3120, true}, {1536, 2048, false}};
    struct Picture {
        int w, h;
    } pictures[] = {{100, 100}, {20, 20}, {40, 60}, {60, 40}};
    const int screenW = engine::Screen::width, screenH = engine::Screen::height;
    const float dpi = engine::Screen::dpi;
    for (const Size& size : sizes)
        for (const Picture& p : pictures) {
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " picture " << p.w << "x" << p.h);
            engine::Screen::Set(size.w, size.h, dpi);
            BuildFilled(p.w, p.h);
            engine::Node* mat = board->fieldParent->Find("Mat");
            ASSERT_TRUE(mat);
            auto screenOf = [&](float x, float y) { return control->panCamera->WorldToScreenPoint(mat->TransformPoint({x, y, 0})); };
            // The mat is a unit square in its own space, so these are its lower left and upper
            // right corners in pixels. Screen y grows upward: the lower edge must clear the top of
            // the sheet, and the upper edge the bottom of the header.
            const engine::Vector3 lo = screenOf(-0.5f, -0.5f), hi = screenOf(0.5f, 0.5f);
            const engine::Rect header = engine::RectTransform::Of(screen->Find("Canvas/TopBar"))->screenRect();
            const engine::Rect sheet = engine::RectTransform::Of(screen->Find("Canvas/Tools/Sheet"))->screenRect();
            EXPECT_GE(lo.x, 0.0f);
            EXPECT_LE(hi.x, static_cast<float>(size.w));
            EXPECT_GE(lo.y, sheet.yMax());
            EXPECT_LE(hi.y, header.yMin());
            // Equal margins on both sides mean that the two x values add up to the screen's width.
            EXPECT_NEAR(lo.x + hi.x, static_cast<float>(size.w), 1.0f);
            int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
            // The range includes both ends, so a picture 20 cells wide must give 0 to 19.
            ASSERT_TRUE(control->CellsInView(x0, y0, x1, y1));
            EXPECT_EQ(x0, 0);
            EXPECT_EQ(y0, 0);
            EXPECT_EQ(x1, p.w - 1);
            EXPECT_EQ(y1, p.h - 1);
            // The distance between the first and last cell centres is one cell short of the full
            // width, so one cell's pitch is added: 19 + 1 for a picture 20 wide.
            const float pictureW = ScreenOf(p.w - 1, 0).x - ScreenOf(0, 0).x + (ScreenOf(1, 0).x - ScreenOf(0, 0).x);
            const float target = 960.0f * static_cast<float>(size.w) / 1080.0f;
            EXPECT_LE(pictureW, target + 1.0f);
            // The 40 x 60 picture may be limited by height even on a phone, so only square and
            // wide pictures must reach the target, for example 480 pixels on a 540-wide screen.
            if (size.phone && p.h <= p.w) {
                EXPECT_NEAR(pictureW, target, 1.0f);
            }
            // The user zooms out as far as the opening, and no further than the usual limit
            // where that is more.
            EXPECT_FLOAT_EQ(control->maxOrtographicSize, std::max(ColoringControll::kLargestSize, CameraSize()));
            EXPECT_FALSE(ColoringControll::smallOrthograficSize);
            parts.screenController->ActivateScreen(false);
            runner->Step();
        }
    engine::Screen::Set(screenW, screenH, dpi);
}

}  // namespace
}  // namespace touch_test
