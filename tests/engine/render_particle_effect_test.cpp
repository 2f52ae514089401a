/*
 * Checks the particle effect's emission, motion, repeatability, play state and drawing. The
 * fixture makes an effect on a fresh node, and each test sets its fields before emitting. Time
 * passes either through the runner's frames, which drive the whole effect, or through direct
 * Simulate calls, which let one test step exact amounts. Emit adds particles at once, so tests
 * that need an exact count do not depend on the rate.
 */
#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/particle_effect.hpp"
#include "platform/headless/headless_runner.hpp"

using namespace engine;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    ParticleEffect* Effect(bool playOnAwake = false) {
        auto* n = Node::Create("fx");
        node = n;
        auto* e = n->AddComponent<ParticleEffect>();
        e->playOnAwake = playOnAwake;
        // Longer than the runs that count particles, so that the count equals what was emitted.
        e->startLifetime = 10.0f;
        return e;
    }
    platform::HeadlessRunner runner;
    Node* node = nullptr;
};

}  // namespace

TEST_F(ParticleTest, RateAndBurstsCountOnTheFrameClock) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleBurst> bursts;
        bool looping;
        float duration;
        float startDelay;
        int frames;  // of 0.1 s
        int expected;
    };
    // With bursts in each cycle, 25 frames make 2.5 s: the burst at 0 fires in three cycles and
    // the one at 0.55 in two, 19 in all. The delay leaves 0.5 s of emission at 10 a second, so 5.
    // A rate of 2.5 gives 2 after one second, the half being carried over. A burst timed exactly
    // at the duration still fires.
    const Case cases[] = {
        {"rate", 10, {}, false, 5, 0, 10, 10},
        {"fractionalRateCarries", 2.5f, {}, false, 5, 0, 10, 2},
        {"stopsAtTheEndOfACycle", 10, {}, false, 1, 0, 30, 10},
        {"loopsKeepGoing", 10, {}, true, 1, 0, 30, 30},
        {"burstAtStart", 0, {{0, 30}}, false, 1, 0, 1, 30},
        {"burstsEachCycle", 0, {{0, 5}, {0.55f, 2}}, true, 1, 0, 25, 5 * 3 + 2 * 2},
        {"burstAtTheEnd", 0, {{1, 4}}, false, 1, 0, 20, 4},
        {"delayHoldsEmission", 10, {}, false, 5, 0.5f, 10, 5},
        {"cappedByMax", 100, {{0, 2000}}, false, 5, 0, 10, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* e = Effect();
        e->rateOverTime = c.rate;
        e->bursts = c.bursts;
        e->looping = c.looping;
        e->duration = c.duration;
        e->startDelay = c.startDelay;
        e->Play();
        runner.RunFrames(c.frames, 0.1);
        EXPECT_NEAR(e->particleCount(), c.expected, 1);  // float steps may shift one emission by a frame
        // The old effect is removed before the next case makes its own.
        Node::Destroy(node);
        runner.RunFrames(1);
    }
}

TEST_F(ParticleTest, LifetimeGravityColorAndSize) {
    auto* e = Effect();
    e->rateOverTime = 0;
    e->startLifetime = 1.0f;
    e->startSpeed = 0.0f;
    e->gravity = 2.0f;
    e->startColor = {1, 0.5f, 1, 1};
    e->colorOverLifetime = {{0, Color::white()}, {1, {1, 1, 1, 0}}};
    e->startSize = 0.2f;
    e->endSizeFactor = 0.0f;
    // Set before emitting: the particles start at the node's place, and their positions are in
    // world units.
    node->SetLocalPosition({1, 2, 3});
    e->Emit(3);
    ASSERT_EQ(e->particleCount(), 3);
    // Five steps are half of the 1 s lifetime. Gravity gives -2 * 0.5 = -1, alpha falls from 1 to
    // 0.5, and the size is halfway from 0.2 to 0.
    for (int i = 0; i < 5; ++i) e->Simulate(0.1f);
    const Particle& p = e->particles()[0];
    EXPECT_NEAR(p.age, 0.5f, 1e-5);
    EXPECT_NEAR(p.velocity.y, -1.0f, 1e-5);
    EXPECT_LT(p.position.y, 2.0f);
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    EXPECT_NEAR(p.size, 0.1f, 1e-5);
    // 1.1 s in total; the extra step leaves room for rounding in the sum.
    for (int i = 0; i < 6; ++i) e->Simulate(0.1f);
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_FALSE(e->isAlive());
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    auto* a = Effect();
    auto* b = Node::Create("other")->AddComponent<ParticleEffect>();
    for (auto* e : {a, b}) {
        e->spreadAngle = 360;
        e->radius = 0.5f;
        e->startSpeed = {1, 3};
        // Set before Play, which starts the random sequence from the seed.
        e->randomSeed = 42;
        e->Play();
        e->Emit(20);
    }
    // No frame has run, so the rate has added nothing to the 20.
    ASSERT_EQ(a->particleCount(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
    }
    // Replaying restarts the sequence.
    Vector3 first = a->particles()[0].velocity;
    a->Clear();
    a->Play();
    a->Emit(1);
    EXPECT_EQ(a->particles()[0].velocity, first);
}

TEST_F(ParticleTest, PlayStopClearAndHiding) {
    auto* e = Effect(true);  // starts when shown
    EXPECT_TRUE(e->isPlaying());
    runner.RunFrames(5, 0.1);
    int n = e->particleCount();
    EXPECT_GT(n, 0);
    e->Stop();
    EXPECT_TRUE(e->isPlaying());  // still flying
    EXPECT_FALSE(e->isEmitting());
    runner.RunFrames(3, 0.1);
    // Stop ends emission only, and the particles live for 10 s, so none is added or lost.
    EXPECT_EQ(e->particleCount(), n);
    e->Clear();
    EXPECT_FALSE(e->isPlaying());

    e->Play();
    runner.RunFrames(3, 0.1);
    EXPECT_GT(e->particleCount(), 0);
    node->SetActive(false);
    // Hiding drops the particles instead of freezing them.
    EXPECT_EQ(e->particleCount(), 0);
    node->SetActive(true);  // plays again on its own
    EXPECT_TRUE(e->isPlaying());
}

TEST_F(ParticleTest, DrawnThroughTheCameraThatSeesThem) {
    auto* camNode = Node::Create("overlay");
    camNode->SetLocalPosition({0, 0, -10});
    auto* cam = camNode->AddComponent<Camera>();
    cam->orthographicSize = 1;
    auto* e = Effect();
    e->layer = 4;
    // Without speed the particles stay at the node, in the middle of the view.
    e->startSpeed = 0.0f;
    DrawList list;
    list.Build(*cam);
    EXPECT_TRUE(list.items().empty());  // nothing emitted yet
    e->Emit(2);
    list.Build(*cam);
    // Two particles still make one item, since the effect is drawn as a single part.
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].kind, DrawKind::Particles);
    EXPECT_EQ(&list.items()[0].as<ParticleEffect>(), e);
    cam->cullingMask = ~LayerBit(4);
    list.Build(*cam);
    EXPECT_TRUE(list.items().empty());
}
