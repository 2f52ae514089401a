/*
 * Drives tweens on scene nodes through a headless runner and checks what they leave in node
 * transforms, colours and callbacks. Each fixture test starts tweens, steps the runner by a number
 * of frames and a frame time, then reads the node and the returned handle. Nothing moves between
 * RunFrames calls, except where Cancel(true) applies the end value at once. The easing curves are
 * checked on their own, without a runner.
 */
#include <gtest/gtest.h>

#include "engine/anim/tween.hpp"
#include "engine/core/node.hpp"
#include "engine/core/time.hpp"
#include "engine/render/renderer.hpp"
#include "platform/headless/headless_runner.hpp"

using namespace engine;

namespace {
class TweenTest : public ::testing::Test {
protected:
    platform::HeadlessRunner runner;
    // Declared after the runner, so the runner already exists when the node is created.
    Node* n = Node::Create("n");
};
}  // namespace

TEST_F(TweenTest, MoveReachesTheTargetAndCompletesOnce) {
    int done = 0;
    auto h = Tween::Move(n, {10, 0, 0}, 1.0f, Ease::Linear);
    h.OnComplete([&] { ++done; });
    EXPECT_TRUE(h.isActive());
    // Five frames of 0.1 s are half of the 1 s linear move, so x is 5.
    runner.RunFrames(5, 0.1);
    EXPECT_NEAR(n->localPosition.x, 5.0f, 1e-4);
    // Six frames, not five: 1.1 s in total passes the end even if the summed steps round slightly
    // below 1 s.
    runner.RunFrames(6, 0.1);
    EXPECT_FLOAT_EQ(n->localPosition.x, 10.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(h.isActive());
    runner.RunFrames(3, 0.1);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, CancelStopsWhereItIsOrJumpsToTheEnd) {
    int done = 0;
    auto a = Tween::Scale(n, {2, 2, 2}, 1.0f, Ease::Linear);
    a.OnComplete([&] { ++done; });
    runner.RunFrames(5, 0.1);
    a.Cancel();
    float held = n->localScale.x;
    runner.RunFrames(10, 0.1);
    EXPECT_FLOAT_EQ(n->localScale.x, held);
    EXPECT_EQ(done, 0);

    auto b = Tween::Move(n, {0, 4, 0}, 2.0f);
    b.OnComplete([&] { ++done; });
    // The flag applies the end value and fires the callback inside the call, with no frame run.
    // The count is 1 because the plain Cancel above fired nothing.
    b.Cancel(true);
    EXPECT_FLOAT_EQ(n->localPosition.y, 4.0f);
    EXPECT_EQ(done, 1);
    b.Cancel(true);  // stale handle: nothing
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SameKindReplacesOtherKindsRunTogether) {
    auto* quad = n->AddComponent<QuadRenderer>();
    auto first = Tween::Move(n, {10, 0, 0}, 1.0f, Ease::Linear);
    auto fade = Tween::Fade(n, 0.0f, 1.0f);
    runner.RunFrames(5, 0.1);
    auto second = Tween::Move(n, {0, 0, 0}, 0.5f, Ease::Linear);
    EXPECT_FALSE(first.isActive());
    EXPECT_TRUE(fade.isActive());
    EXPECT_EQ(Tween::runningCount(n), 2);
    // One more second covers both the 0.5 s move and the fade's remaining 0.5 s.
    runner.RunFrames(10, 0.1);
    EXPECT_FLOAT_EQ(n->localPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(quad->color.a, 0.0f);
}

TEST_F(TweenTest, DelayUnscaledValueAndNodeLifetime) {
    float seen = -1;
    Tween::Value(n, 0, 100, 1.0f, [&](float v) { seen = v; }).SetDelay(0.5f);
    runner.RunFrames(5, 0.1);
    // The delay has used up these 0.5 s, and the callback was not even given the start value.
    EXPECT_EQ(seen, -1);
    runner.RunFrames(5, 0.1);
    EXPECT_NEAR(seen, 50, 1e-3);

    auto* paused = Node::Create("paused");
    Time::timeScale = 0.0f;
    auto u = Tween::Move(paused, {1, 0, 0}, 0.2f, Ease::Linear).SetUnscaled();
    auto s = Tween::Move(n, {1, 0, 0}, 0.2f, Ease::Linear);
    runner.RunFrames(5, 0.1);
    EXPECT_FLOAT_EQ(paused->localPosition.x, 1.0f);
    EXPECT_FALSE(u.isActive());
    EXPECT_TRUE(s.isActive());
    // The scale is static state shared with later tests, so it has to go back to 1.
    Time::timeScale = 1.0f;

    Node::Destroy(n);
    runner.RunFrames(1);
    EXPECT_FALSE(s.isActive());  // gone with its node
    auto copySource = Node::Create("src");
    Tween::Move(copySource, {3, 0, 0}, 1.0f);
    auto* copy = Node::Instantiate(*copySource);
    EXPECT_EQ(Tween::runningCount(copy), 0);  // tweens are not copied
}

TEST(TweenEase, EndsAreFixedAndOutBackOvershoots) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::OutBack}) {
        EXPECT_NEAR(ApplyEase(e, 0), 0, 1e-6);
        EXPECT_NEAR(ApplyEase(e, 1), 1, 1e-6);
        EXPECT_NEAR(ApplyEase(e, 2), 1, 1e-6);  // clamped
    }
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_NEAR(ApplyEase(Ease::InOutQuad, 0.5f), 0.5f, 1e-6);
}
