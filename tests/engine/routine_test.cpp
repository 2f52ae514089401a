/*
 * Drives coroutines through a headless engine and checks on which frame they resume after
 * different waits, and what ends them early. A Runner component holds the coroutine bodies and
 * logs labels with the frame number; a test starts a body, runs some frames and compares the log.
 * Starting a coroutine runs it at once up to its first wait, so what comes before that wait is
 * logged with the current frame, 0 at the start. A frame lasts 1/60 s, so 30 frames make half a
 * second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/async_operation.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "platform/headless/headless_runner.hpp"
#include "probe.hpp"

using engine::Node;
using engine::Routine;
using engine::Time;

namespace {

// Records "label@frame" whenever one of its routines reaches a mark.
class Runner : public engine::BehaviourT<Runner> {
public:
    std::vector<std::string> marks;
    void Mark(const std::string& m) { marks.push_back(m + "@" + std::to_string(Time::frameCount)); }

    Routine Seconds(double s) {
        Mark("begin");
        co_await engine::WaitForSeconds(s);
        Mark("scaled");
    }
    Routine Realtime(double s) {
        co_await engine::WaitForSecondsRealtime(s);
        Mark("real");
    }
    Routine Frames() {
        co_await nullptr;
        Mark("next");
        co_await engine::NextFrame();
        Mark("next");
    }
    // The label is chosen on resuming, so it tells whether the renderer had already run in that
    // frame.
    Routine EndOfFrame() {
        co_await engine::WaitForEndOfFrame();
        Mark(drawn ? "eof-after-draw" : "eof-before-draw");
    }
    // The pointer is read again on later frames, so the flag must outlive the routine. The second
    // wait starts once the flag is true and ends when it turns false again.
    Routine Until(bool* flag) {
        co_await engine::WaitUntil([flag] { return *flag; });
        Mark("until");
        co_await engine::WaitWhile([flag] { return *flag; });
        Mark("while");
    }
    Routine Child() {
        Mark("child");
        co_await engine::NextFrame();
        Mark("child-end");
    }
    // The child starts as part of this routine's own first run, and this routine goes on in the
    // same frame in which the child ends.
    Routine Parent() {
        co_await Child();
        Mark("parent-after-child");
    }
    // Has no end of its own, so it runs until something stops it.
    Routine Forever() {
        for (;;) {
            co_await engine::NextFrame();
            Mark("tick");
        }
    }
    // Waits first, so the exception is thrown while a frame runs and not inside StartCoroutine.
    Routine Failing() {
        co_await engine::NextFrame();
        throw std::runtime_error("routine broke");
    }
    // The shared pointer is taken by value, so the routine's own copy keeps the operation alive
    // while it is suspended.
    Routine Await(std::shared_ptr<engine::AsyncOperation> op) {
        co_await op;
        Mark("op");
    }
    // Static, so the hooks set in SetUp can reach it without capturing a Runner.
    static inline bool drawn = false;
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        // The runner is a member and so is constructed before SetUp; the engine exists when this
        // node is made.
        node = Node::Create("r");
        r = node->AddComponent<Runner>();
        // The renderer raises the flag and the hook lowers it after input in the next frame, so it
        // is true just between drawing and that point.
        runner.engine().SetRenderer([] { Runner::drawn = true; });
        runner.engine().AddHook(engine::FramePhase::AfterInput, [] { Runner::drawn = false; });
    }
    platform::HeadlessRunner runner;
    Node* node = nullptr;
    Runner* r = nullptr;
};

}  // namespace

TEST_F(Routines, RunAtOnceUpToFirstWaitThenOnTheScaledClock) {
    r->StartCoroutine(r->Seconds(0.5));
    EXPECT_EQ(r->marks, std::vector<std::string>{"begin@0"});
    runner.RunFrames(29);  // 29/60 s
    EXPECT_EQ(r->marks.size(), 1u);
    // The 30th frame brings the clock to 30/60 = 0.5 s, which is enough to end the wait.
    runner.RunFrames(1);
    EXPECT_EQ(r->marks.back(), "scaled@30");
}

TEST_F(Routines, TimeScaleSlowsScaledWaitsButNotRealtime) {
    Time::timeScale = 0.5f;
    r->StartCoroutine(r->Seconds(0.5));
    r->StartCoroutine(r->Realtime(0.5));
    // Thirty frames are 0.5 s of real time but 0.25 s of scaled time, so just the realtime wait
    // ends. The scaled one needs 60 frames.
    runner.RunFrames(30);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"begin@0", "real@30"}));
    runner.RunFrames(30);
    EXPECT_EQ(r->marks.back(), "scaled@60");
    EXPECT_NEAR(Time::time, 0.5, 1e-9);
    EXPECT_NEAR(Time::unscaledTime, 1.0, 1e-9);
}

TEST_F(Routines, ZeroTimeScaleFreezesScaledWaits) {
    Time::timeScale = 0.0f;
    r->StartCoroutine(r->Seconds(0.0));
    runner.RunFrames(1);
    EXPECT_EQ(r->marks.back(), "scaled@1") << "zero seconds still waits for the next frame only";
    r->StartCoroutine(r->Seconds(0.1));
    // The scaled clock stands still, so no number of frames ends a wait of 0.1 s. The last mark
    // stays "begin", on frame 1 because one frame had already run.
    runner.RunFrames(100);
    EXPECT_EQ(r->marks.back(), "begin@1");
}

TEST_F(Routines, NextFrameAndNullResumeOncePerFrame) {
    r->StartCoroutine(r->Frames());
    // One frame more than the routine has waits: each wait costs exactly one frame, and nothing is
    // marked after the body ends.
    runner.RunFrames(3);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"next@1", "next@2"}));
}

TEST_F(Routines, EndOfFrameResumesAfterDrawingOfTheSameFrame) {
    runner.RunFrames(1);
    // Started between frames: resumes at the end of the next frame, after it was drawn.
    r->StartCoroutine(r->EndOfFrame());
    runner.RunFrames(1);
    EXPECT_EQ(r->marks, std::vector<std::string>{"eof-after-draw@2"});
}

TEST_F(Routines, PredicatesAreCheckedEachFrame) {
    bool flag = false;
    r->StartCoroutine(r->Until(&flag));
    runner.RunFrames(5);
    EXPECT_TRUE(r->marks.empty());
    // Five frames have passed, so the predicate is first seen true on frame 6. The second wait
    // then holds through frames 7 and 8 and ends on 9, after the flag is cleared.
    flag = true;
    runner.RunFrames(3);
    EXPECT_EQ(r->marks, std::vector<std::string>{"until@6"});
    flag = false;
    runner.RunFrames(1);
    EXPECT_EQ(r->marks.back(), "while@9");
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEnd) {
    r->StartCoroutine(r->Parent());
    EXPECT_EQ(r->marks, std::vector<std::string>{"child@0"});
    runner.RunFrames(1);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"child@0", "child-end@1", "parent-after-child@1"}));
    EXPECT_EQ(runner.engine().runningRoutineCount(), 0u);
}

TEST_F(Routines, AwaitingAnOperation) {
    auto op = std::make_shared<engine::AsyncOperation>();
    r->StartCoroutine(r->Await(op));
    runner.RunFrames(3);
    EXPECT_TRUE(r->marks.empty());
    // Completing does not resume the routine on the spot; that would mark frame 3. It goes on in
    // the next frame.
    op->Complete();
    runner.RunFrames(1);
    EXPECT_EQ(r->marks, std::vector<std::string>{"op@4"});
}

TEST_F(Routines, StopByHandleAndStopAll) {
    auto h1 = r->StartCoroutine(r->Forever());
    r->StartCoroutine(r->Forever());
    runner.RunFrames(1);
    EXPECT_EQ(r->marks.size(), 2u);
    // Just the routine behind this handle stops. The other ticks once more, taking the count from
    // 2 to 3.
    r->StopCoroutine(h1);
    runner.RunFrames(1);
    EXPECT_EQ(r->marks.size(), 3u);
    r->StopAllCoroutines();
    runner.RunFrames(2);
    EXPECT_EQ(r->marks.size(), 3u);
    EXPECT_EQ(runner.engine().runningRoutineCount(), 0u);
}

TEST_F(Routines, OwnerHiddenStopsRoutinesButDisablingDoesNot) {
    r->StartCoroutine(r->Forever());
    r->SetEnabled(false);
    runner.RunFrames(1);
    EXPECT_EQ(r->marks.size(), 1u) << "a disabled behaviour keeps its routines";
    r->SetEnabled(true);
    // Hiding the node, unlike disabling the behaviour, ends its routines for good.
    node->SetActive(false);
    runner.RunFrames(2);
    EXPECT_EQ(r->marks.size(), 1u);
    node->SetActive(true);
    runner.RunFrames(2);
    EXPECT_EQ(r->marks.size(), 1u) << "stopped routines do not come back";
    {
        engine::ScopedLogCapture log;
        node->SetActive(false);
        // Starting on a hidden node gives an empty handle and a warning, and the body is not
        // queued for later.
        EXPECT_FALSE(r->StartCoroutine(r->Forever()));
        EXPECT_TRUE(log.Contains("not showing", engine::LogLevel::Warn));
    }
}

TEST_F(Routines, DestroyedOwnerStopsRoutines) {
    r->StartCoroutine(r->Forever());
    Node::Destroy(node);
    // The node is deleted when the frame ends, so neither this pointer nor r may be used from here
    // on.
    node = nullptr;
    runner.RunFrames(3);
    EXPECT_EQ(runner.engine().runningRoutineCount(), 0u);
}

TEST_F(Routines, RoutineThatStopsItselfAndRoutineThatThrows) {
    engine::RoutineHandle self;
    // Takes its values as parameters, which are copied into the coroutine's frame. Captures would
    // live in the lambda object instead.
    auto stopper = [](Runner* r, engine::RoutineHandle* h) -> Routine {
        co_await engine::NextFrame();
        r->StopCoroutine(*h);
        r->Mark("after-stop");  // runs until the next wait
        co_await engine::NextFrame();
        r->Mark("never");
    };
    // The handle is assigned after StartCoroutine returns, by which time the body has run to its
    // first wait. That wait is what makes *h valid when it is read.
    self = r->StartCoroutine(stopper(r, &self));
    engine::ScopedLogCapture log;
    r->StartCoroutine(r->Failing());
    runner.RunFrames(3);
    EXPECT_EQ(r->marks, std::vector<std::string>{"after-stop@1"});
    EXPECT_TRUE(log.Contains("routine broke", engine::LogLevel::Error));
    // A thrown exception is logged as an error and ends its own routine; it does not escape from
    // RunFrames.
    EXPECT_EQ(runner.engine().runningRoutineCount(), 0u);
}

TEST_F(Routines, InvokeCallsAfterDelay) {
    int calls = 0;
    r->Invoke([&] { ++calls; }, 0.25);
    // The two checks fall at 0.2 s and 0.3 s, well to either side of 0.25, so the exact frame does
    // not matter.
    runner.RunSeconds(0.2);
    EXPECT_EQ(calls, 0);
    runner.RunSeconds(0.1);
    EXPECT_EQ(calls, 1);
}
