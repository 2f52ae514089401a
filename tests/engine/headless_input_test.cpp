/*
 * Runs the engine frame by frame through HeadlessRunner and checks the touches, keys, screen
 * values and clocks the app sees. A test queues input on the runner and then runs frames;
 * Watcher's Update stores one Seen per frame, and the test reads them back by index. The fixture
 * runs one frame and clears the log, so index 0 is the first frame after the test's own input.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/application.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/node.hpp"
#include "engine/core/input.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/core/wall_clock.hpp"
#include "platform/headless/headless_runner.hpp"

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

namespace {

// Captures what the app sees in each Update.
struct Seen {
    int count;
    TouchPhase phase;
    engine::Vector2 pos, delta;
    bool overUI;
    bool mouseDown, mouseUp, back;
};

class Watcher : public engine::BehaviourT<Watcher> {
public:
    std::vector<Seen> frames;

protected:
    void Update() override {
        // The phase, position and delta here are only fillers for a frame without touches. They
        // mean something only when count is above zero.
        Seen s{Input::touchCount(), TouchPhase::Canceled, {}, {}, false,
               Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::GetKeyDown(KeyCode::Escape)};
        if (Input::touchCount() > 0) {
            const auto& t = Input::GetTouch(0);
            s.phase = t.phase;
            s.pos = t.position;
            s.delta = t.deltaPosition;
            s.overUI = t.startedOverUI;
        }
        frames.push_back(s);
    }
};

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        // The runner is a member, so it is already built when SetUp creates the node.
        w = engine::Node::Create("w")->AddComponent<Watcher>();
        runner.RunFrames(1);  // Start
        w->frames.clear();
    }
    platform::HeadlessRunner runner{720, 1280};
    Watcher* w = nullptr;
};

}  // namespace

TEST_F(Headless, ScreenAndFlags) {
    EXPECT_EQ(engine::Screen::width, 720);
    EXPECT_EQ(engine::Screen::height, 1280);
    EXPECT_TRUE(engine::Application::isHeadless);
    // Screen points count y from the bottom, so the top row of a 1280-high screen becomes 1280 - 0
    // = 1280.
    EXPECT_EQ(engine::ScreenPointFromTopLeft(10, 0, 1280), (engine::Vector2{10, 1280}));
}

TEST_F(Headless, TouchPhasesOverFrames) {
    runner.TouchDown(3, 100, 200);
    runner.RunFrames(2);
    runner.TouchMove(3, 110, 190);
    runner.RunFrames(1);
    runner.TouchUp(3);
    runner.RunFrames(2);
    // Two frames held, one moved and two after the release make five. The delta is (110 - 100, 190
    // - 200) = (10, -10), and the ended touch keeps its last position for one frame before it
    // disappears.
    ASSERT_EQ(w->frames.size(), 5u);
    EXPECT_EQ(w->frames[0].phase, TouchPhase::Began);
    EXPECT_TRUE(w->frames[0].mouseDown) << "the first touch drives mouse button 0";
    EXPECT_EQ(w->frames[1].phase, TouchPhase::Stationary);
    EXPECT_EQ(w->frames[2].phase, TouchPhase::Moved);
    EXPECT_EQ(w->frames[2].delta, (engine::Vector2{10, -10}));
    EXPECT_EQ(w->frames[3].phase, TouchPhase::Ended);
    EXPECT_EQ(w->frames[3].pos, (engine::Vector2{110, 190}));
    EXPECT_TRUE(w->frames[3].mouseUp);
    EXPECT_EQ(w->frames[4].count, 0);
}

TEST_F(Headless, TapShowsBeganThenEndedAndSecondTapCounts) {
    // Tap runs its own two frames, so none are asked for here.
    runner.Tap(50, 60);
    ASSERT_EQ(w->frames.size(), 2u);
    EXPECT_EQ(w->frames[0].phase, TouchPhase::Began);
    EXPECT_EQ(w->frames[1].phase, TouchPhase::Ended);
    // Two pixels across, one up and soon after the first tap, this counts as the second. After a
    // further second of frames the same spot starts again at 1.
    runner.TouchDown(0, 52, 61);
    runner.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    runner.TouchUp(0);
    runner.RunSeconds(1.0);
    runner.TouchDown(0, 52, 61);
    runner.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(Headless, PressAndReleaseBetweenFramesStillShowsBothPhases) {
    // Both events arrive before any frame runs. The release has to wait for the second frame, or
    // the app would miss the touch.
    runner.TouchDown(1, 5, 5);
    runner.TouchUp(1);
    runner.RunFrames(2);
    ASSERT_EQ(w->frames.size(), 2u);
    EXPECT_EQ(w->frames[0].phase, TouchPhase::Began);
    EXPECT_EQ(w->frames[1].phase, TouchPhase::Ended);
}

TEST_F(Headless, TwoFingersAndCancel) {
    runner.TouchDown(0, 10, 10);
    runner.TouchDown(1, 300, 300);
    runner.RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // A cancelled touch is listed for one more frame and then dropped. Finger 1 moves from index 1
    // to index 0, so a finger must be followed by fingerId, not by index.
    runner.TouchCancel(0);
    runner.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    runner.RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(Headless, StartedOverUIStaysWithTheTouch) {
    // The hook runs after input is read and before Update, so the flag is set when Watcher looks.
    // The touch begins at y = 1100, over the 1000 mark, and the later move to 500 must not clear
    // it.
    runner.engine().AddHook(engine::FramePhase::AfterInput, [] {
        for (const auto& t : Input::touches())
            if (t.phase == TouchPhase::Began && t.position.y > 1000) Input::SetStartedOverUI(t.fingerId, true);
    });
    runner.TouchDown(0, 10, 1100);
    runner.RunFrames(1);
    runner.TouchMove(0, 10, 500);
    runner.RunFrames(1);
    EXPECT_TRUE(w->frames[0].overUI);
    EXPECT_TRUE(w->frames[1].overUI) << "a touch that began on the interface stays so";
}

TEST_F(Headless, BackKeyIsDownForOneFrame) {
    // The back button reaches the app as KeyCode::Escape.
    runner.PressBack();
    runner.RunFrames(2);
    EXPECT_TRUE(w->frames[0].back);
    EXPECT_FALSE(w->frames[1].back);
}

TEST_F(Headless, VirtualClocks) {
    runner.RunSeconds(2.0);
    // The extra sixtieth of a second is the frame that SetUp ran.
    EXPECT_NEAR(engine::Time::realtimeSinceStartup, 2.0 + 1.0 / 60.0, 1e-9);
    auto t0 = engine::WallClock::Now();
    runner.RunSeconds(1.0);
    EXPECT_EQ(engine::WallClock::Now(), t0) << "wall time moves only when a test moves it";
    runner.AdvanceWallTime(std::chrono::hours(24));
    runner.SetLocalOffsetSeconds(3600);
    // The 24 hours add 86400 seconds, while the local offset leaves Unix time alone.
    EXPECT_EQ(engine::WallClock::NowUnixSeconds(), 1717243200 + 86400);
    EXPECT_EQ(engine::WallClock::LocalOffsetSeconds(), 3600);
}

TEST(HeadlessRunnerLife, TempDataDirIsMadeAndRemoved) {
    // Declared outside the inner braces so the path can still be checked once the runner's
    // destructor has removed the directory and the clock provider.
    std::filesystem::path dir;
    {
        platform::HeadlessRunner runner;
        dir = runner.UseTempDataDir();
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        EXPECT_EQ(engine::Application::persistentDataPath(), dir.string());
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_FALSE(engine::WallClock::hasProvider());
}
