/*
 * Feeds hand-written touch frames to StepTouchGesture and checks what it asks for, with no board,
 * camera or scene. TouchGestureState carries a touch from one frame to the next, GestureInput
 * brings one frame's fingers, time and settings, and GestureActions is the answer. Drive plays the
 * controller's part, stepping the frames in order and adding the answers up in Totals. A touch
 * ends with a frame whose list is empty, so a test that leaves that frame out can change the state
 * in mid-touch and go on.
 */
#include "app/board/touch_gesture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

// One frame: the board touches and the time; an empty touch list is "all fingers up".
struct Frame {
    float t;
    std::vector<GestureTouch> touches;
};

// The moved flag is not worked out from the coordinates; a frame that shifts a finger has to set
// it as well.
GestureTouch At(float x, float y, int id = 0, bool moved = false) { return {id, {x, y}, moved}; }

// What a run of frames asked for, added up.
struct Totals {
    // Fields a case does not name stay 0, so comparing whole Totals also proves that nothing else
    // was asked for.
    int presses = 0, dragColors = 0, pans = 0, zoomStarts = 0, zooms = 0, powerUps = 0, resets = 0, longTaps = 0;
    bool operator==(const Totals&) const = default;
};

// Lets a failed comparison print the counts by name.
std::ostream& operator<<(std::ostream& o, const Totals& t) {
    return o << "presses " << t.presses << " drag " << t.dragColors << " pans " << t.pans << " zoomStarts " << t.zoomStarts
             << " zooms " << t.zooms << " powerUps " << t.powerUps << " resets " << t.resets << " longTaps " << t.longTaps;
}

// The state comes in by reference and is not reset here, so several calls can play parts of one
// touch.
Totals Drive(TouchGestureState& s, const std::vector<Frame>& frames, PowerUp armed = PowerUp::None) {
    Totals t;
    bool used = false;
    for (const Frame& f : frames) {
        GestureInput in;
        in.touches = f.touches;
        in.now = f.t;
        // Once a power-up has been applied it is reported as used and no longer armed, until a
        // reset ends the touch.
        in.armed = used ? PowerUp::None : armed;
        in.powerUpUsed = used;
        const GestureActions a = StepTouchGesture(s, in);
        t.presses += a.presses;
        // The frame in which a hold passes the time limit can both press and drag-color. In the
        // 0.4 s case, frames 3 to 18 press (16) and frames 18 to 23 drag-color (6).
        t.dragColors += a.dragColor + a.dragColorAfterPress;
        t.pans += a.pan;
        t.zoomStarts += a.zoomStarted;
        t.zooms += a.zoom;
        t.longTaps += a.showLongTap;
        t.resets += a.reset;
        if (a.applyPowerUp != PowerUp::None) {
            ++t.powerUps;
            used = true;  // the controller's power-up marks itself used
        }
        if (a.reset) used = false;
    }
    return t;
}

// A still finger from t = 0, seen every 1/60 s up to `until`, then lifted.
std::vector<Frame> Still(float until, float x = 100, float y = 100) {
    std::vector<Frame> f;
    // The float sum drifts upward: for 0.4 the 24th step comes out just above the limit and is
    // dropped, while for 0.1 the 6th is still included.
    for (float t = 0; t <= until; t += 1.0f / 60.0f) f.push_back({t, {At(x, y)}});
    // For 0.04 this lift falls at 0.06 s, past the 0.05 s press time, but with no finger down it
    // colors nothing.
    f.push_back({until + 0.02f, {}});
    return f;
}

TEST(TouchGestureTest, TableOfTouches) {
    struct Case {
        std::string name;
        std::vector<Frame> frames;
        PowerUp armed;
        Totals expected;
    };
    // The finger is 15 px away at 0.02 s, before a press could color, so the touch becomes a pan.
    std::vector<Frame> moving = {{0.0f, {At(100, 100)}}, {0.02f, {At(115, 100, 0, true)}}, {0.1f, {At(130, 100, 0, true)}},
                                 {0.2f, {At(140, 100, 0, true)}}, {0.25f, {}}};
    std::vector<Frame> smallMove = {{0.0f, {At(100, 100)}}, {0.02f, {At(105, 100, 0, true)}}, {0.07f, {At(105, 100)}}, {0.1f, {}}};
    // The landing frame both starts the zoom and counts as a zoom, which gives three zooms for
    // three two-finger frames.
    std::vector<Frame> pinch = {{0.0f, {At(100, 100), At(300, 100, 1)}},
                                {0.1f, {At(90, 100, 0, true), At(310, 100, 1, true)}},
                                {0.2f, {At(80, 100, 0, true), At(320, 100, 1, true)}},
                                {0.3f, {}}};
    // The first finger of a pinch lifts; the second stays and moves: it never pans.
    std::vector<Frame> alternate = {{0.0f, {At(100, 100), At(300, 100, 1)}},
                                    {0.1f, {At(90, 100, 0, true), At(310, 100, 1, true)}},
                                    {0.2f, {At(330, 100, 1, true)}},
                                    {0.3f, {At(360, 100, 1, true)}},
                                    {0.5f, {At(400, 100, 1, true)}},
                                    {0.6f, {}}};
    // The power-up goes off where the finger lands, and the 50 px moves that follow do not turn
    // into a pan.
    std::vector<Frame> armedMiss = {{0.0f, {At(100, 100)}}, {0.2f, {At(150, 100, 0, true)}}, {0.4f, {At(200, 100, 0, true)}},
                                    {0.5f, {}}};
    const Case cases[] = {
        // A still tap: pressed from 0.05 s on, every frame until lifted; no drag-coloring.
        {"tap", Still(0.1f), PowerUp::None, {.presses = 4, .resets = 1}},
        {"too short to color", Still(0.04f), PowerUp::None, {.resets = 1}},
        // Held past 0.3 s: drag-coloring starts and presses stop.
        {"long press", Still(0.4f), PowerUp::None, {.presses = 16, .dragColors = 6, .resets = 1, .longTaps = 1}},
        {"pan", moving, PowerUp::None, {.pans = 2, .resets = 1}},
        {"move within the threshold", smallMove, PowerUp::None, {.presses = 1, .resets = 1}},
        {"pinch", pinch, PowerUp::None, {.zoomStarts = 1, .zooms = 3, .resets = 1}},
        {"pinch then one finger", alternate, PowerUp::None, {.zoomStarts = 1, .zooms = 2, .resets = 1}},
        // An armed power-up takes the touch's first frame and the touch does nothing more.
        {"power-up", Still(0.4f), PowerUp::Bomb, {.powerUps = 1, .resets = 1}},
        {"power-up, finger moves", armedMiss, PowerUp::MagicWand, {.powerUps = 1, .resets = 1}},
        {"pinch while armed", pinch, PowerUp::Bomb, {.zoomStarts = 1, .zooms = 3, .resets = 1}},
    };
    for (const Case& c : cases) {
        TouchGestureState s;
        EXPECT_EQ(Drive(s, c.frames, c.armed), c.expected) << c.name;
        // The lift has to clear these flags, or the next touch would begin in the middle of the
        // last one.
        EXPECT_FALSE(s.firstFingerDown || s.startedPan || s.startedZoom || s.startedColoring || s.longTapActive) << c.name;
    }
}

TEST(TouchGestureTest, ADoublePressBlocksTheRestOfTheTouchAndLiftingClearsIt) {
    TouchGestureState s;
    std::vector<Frame> f = {{0.0f, {At(100, 100)}}, {0.06f, {At(100, 100)}}};
    // No empty frame at the end, so the touch is still open when the flags are set.
    Drive(s, f);
    // The controller found a double press on the first press and said so.
    s.checkDoubleTap = false;
    s.blockBecauseDoubleTap = true;
    // At 0.5 s a still finger would otherwise be drag-coloring, so empty totals show the block
    // covers that too.
    std::vector<Frame> later = {{0.1f, {At(100, 100)}}, {0.5f, {At(100, 100)}}};
    EXPECT_EQ(Drive(s, later), Totals{});
    EXPECT_EQ(Drive(s, {{0.6f, {}}}), Totals{.resets = 1});
    EXPECT_FALSE(s.blockBecauseDoubleTap);
    EXPECT_TRUE(s.checkDoubleTap);
}

TEST(TouchGestureTest, AVibrationIsRememberedUntilTheTouchEnds) {
    TouchGestureState s;
    Drive(s, {{0.0f, {At(1, 1)}}});
    // The caller sets this; the step function's part is to keep it between frames and clear it on
    // the lift.
    s.vibrated = true;
    Drive(s, {{0.1f, {At(1, 1)}}});
    EXPECT_TRUE(s.vibrated);
    Drive(s, {{0.2f, {}}});
    EXPECT_FALSE(s.vibrated);
}

TEST(TouchGestureTest, ThresholdsComeFromTheDisplayMode) {
    struct Case {
        float threshold, moveBy;
        bool pans;
    } cases[] = {{10, 11, true}, {12, 11, false}, {12, 13, true}};
    // The same 11 px pans with a limit of 10 and does not with 12.
    for (const Case& c : cases) {
        TouchGestureState s;
        GestureTouch down = At(100, 100), moved = At(100 + c.moveBy, 100, 0, true);
        GestureInput in;
        in.maxTreshold = c.threshold;
        // The input views the touch and does not copy it, so the touch must outlive the step.
        in.touches = std::span(&down, 1);
        StepTouchGesture(s, in);
        in.touches = std::span(&moved, 1);
        in.now = 0.01f;
        StepTouchGesture(s, in);
        EXPECT_EQ(s.startedPan, c.pans) << c.threshold << " " << c.moveBy;
    }
}

}  // namespace
}  // namespace app
