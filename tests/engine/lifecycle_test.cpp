/*
 * Pins the order in which nodes and behaviours get their callbacks, from Awake to OnDestroy. Tests
 * build a small tree, change it, advance the headless runner by whole frames and compare the
 * journal that Probe fills. Take hands over the entries and leaves the journal empty, so an
 * expected string covers only what happened since the previous call. Hooks such as onUpdate let a
 * test change the tree from inside a callback. Counter and Idle check the frame loop's lists
 * without the journal.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "platform/headless/headless_runner.hpp"
#include "probe.hpp"

using engine::Node;
using probe::Probe;
using probe::Take;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    // The journal is shared between tests, so leftovers of an earlier one would end up in front of
    // the first expected string.
    void SetUp() override { probe::Journal().clear(); }
    void TearDown() override { probe::Journal().clear(); }
    platform::HeadlessRunner runner;
};

// Keeps Update and LateUpdate out of the journal so that expected strings stay short. The updates
// counter still grows, and Start is still recorded.
Probe* Quiet(Probe* p) {
    p->recordUpdates = false;
    return p;
}

}  // namespace

TEST_F(Lifecycle, AwakeAndEnableAtOnceStartOnNextFrameThenUpdates) {
    auto* n = Node::Create("n");
    n->AddComponent<Probe>("a");
    EXPECT_EQ(Take(), "a:Awake a:OnEnable");
    runner.RunFrames(1);
    EXPECT_EQ(Take(), "a:Start a:Update a:LateUpdate");
    runner.RunFrames(1);
    EXPECT_EQ(Take(), "a:Update a:LateUpdate");
}

TEST_F(Lifecycle, InactiveNodeWakesOnlyWhenShown) {
    auto* parent = Node::Create("parent");
    parent->SetActive(false);
    auto* child = Node::Create("child", parent);
    child->AddComponent<Probe>("c");
    runner.RunFrames(2);
    EXPECT_EQ(Take(), "");
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the node's own flag and stays true; only activeInHierarchy takes the hidden
    // parent into account.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(Take(), "c:Awake c:OnEnable");
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), "c:OnDisable c:OnEnable");  // Awake once only
}

TEST_F(Lifecycle, ActivationIsParentFirstDeactivationChildrenFirst) {
    auto* a = Node::Create("a");
    a->SetActive(false);
    auto* b = Node::Create("b", a);
    auto* c = Node::Create("c", b);
    auto* d = Node::Create("d", a);
    a->AddComponent<Probe>("a");
    b->AddComponent<Probe>("b");
    c->AddComponent<Probe>("c");
    d->AddComponent<Probe>("d");
    a->SetActive(true);
    // Activation walks depth first: a, then b with its child c, then the sibling d.
    EXPECT_EQ(Take(), "a:Awake a:OnEnable b:Awake b:OnEnable c:Awake c:OnEnable d:Awake d:OnEnable");
    a->SetActive(false);
    // Siblings keep their order here too, but a node follows its children: c before b, then d, and
    // a last.
    EXPECT_EQ(Take(), "c:OnDisable b:OnDisable d:OnDisable a:OnDisable");
}

TEST_F(Lifecycle, UpdateRunsInCreationOrderNotTreeOrder) {
    auto* root = Node::Create("root");
    auto* late = Node::Create("late");
    // The node root is older than late, yet its Probe is added second. The order follows the
    // creation of the behaviours, not of their nodes.
    late->AddComponent<Probe>("first");
    root->AddComponent<Probe>("second");
    Node::Create("child", late)->AddComponent<Probe>("third");
    Take();
    runner.RunFrames(2);
    // A phase finishes for all three behaviours before the next begins, so no LateUpdate runs
    // until the last Update is done. Start appears only in the first of the two frames.
    EXPECT_EQ(Take(),
              "first:Start second:Start third:Start first:Update second:Update third:Update "
              "first:LateUpdate second:LateUpdate third:LateUpdate "
              "first:Update second:Update third:Update first:LateUpdate second:LateUpdate third:LateUpdate");
}

TEST_F(Lifecycle, BehaviourAddedDuringUpdateStartsNextFrame) {
    auto* n = Node::Create("n");
    auto* spawner = Quiet(n->AddComponent<Probe>("s"));
    Probe* spawned = nullptr;
    spawner->onUpdate = [&](Probe& self) {
        if (!spawned) spawned = Quiet(self.node()->AddComponent<Probe>("x"));
    };
    runner.RunFrames(1);
    // x wakes inside the Update of s, so its Awake and OnEnable land in this frame, after s:Start.
    // Its Start and first Update wait for the next one.
    EXPECT_EQ(Take(), "s:Awake s:OnEnable s:Start x:Awake x:OnEnable");
    EXPECT_EQ(spawned->updates, 0);
    runner.RunFrames(1);
    EXPECT_EQ(Take(), "x:Start");
    EXPECT_EQ(spawned->updates, 1);
}

TEST_F(Lifecycle, DisabledBehaviourSkipsUpdateAndStart) {
    auto* p = Quiet(Node::Create("n")->AddComponent<Probe>("p"));
    p->SetEnabled(false);
    EXPECT_EQ(Take(), "p:Awake p:OnEnable p:OnDisable");
    runner.RunFrames(3);
    EXPECT_EQ(p->updates, 0);
    EXPECT_EQ(Take(), "");
    p->SetEnabled(true);
    runner.RunFrames(1);
    // Start was still owed after three disabled frames and comes in the first frame after
    // enabling, ahead of the Update counted below.
    EXPECT_EQ(Take(), "p:OnEnable p:Start");
    EXPECT_EQ(p->updates, 1);
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameWithDisableBeforeDestroy) {
    auto* parent = Node::Create("parent");
    auto* child = Node::Create("child", parent);
    Quiet(parent->AddComponent<Probe>("p"));
    Quiet(child->AddComponent<Probe>("c"));
    runner.RunFrames(1);
    Take();
    Node::Destroy(parent);
    Node::Destroy(parent);  // a second call is harmless
    EXPECT_EQ(Take(), "");
    EXPECT_TRUE(parent->isPendingDestroy());
    // A node waiting for destruction is already hidden from lookups, although its callbacks have
    // not run yet.
    EXPECT_EQ(Node::FindInScenes("parent"), nullptr);
    runner.RunFrames(1);
    // Disabling covers the whole subtree before the first OnDestroy, and both passes take the
    // child before the parent.
    EXPECT_EQ(Take(), "c:OnDisable p:OnDisable c:OnDestroy p:OnDestroy");
    EXPECT_EQ(runner.engine().behaviourCount(), 0u);
}

TEST_F(Lifecycle, PendingDestroyGetsNoMoreUpdates) {
    auto* a = Quiet(Node::Create("a")->AddComponent<Probe>("a"));
    auto* b = Quiet(Node::Create("b")->AddComponent<Probe>("b"));
    int bUpdates = 0;
    b->onUpdate = [&](Probe&) { ++bUpdates; };
    runner.RunFrames(1);
    // Set after the first frame, in which b updated once. In the second frame a runs first and
    // marks b, so the count stays at 1.
    a->onUpdate = [&](Probe&) { Node::Destroy(b->node()); };
    runner.RunFrames(1);
    EXPECT_EQ(bUpdates, 1) << "b was destroyed by a, which updates first";
}

TEST_F(Lifecycle, DestroyComponentLeavesNodeAlive) {
    auto* n = Node::Create("n");
    auto* p = Quiet(n->AddComponent<Probe>("p"));
    runner.RunFrames(1);
    Take();
    Node::Destroy(p);
    // The lookup skips the component at once, while OnDisable and OnDestroy wait for the end of
    // the frame.
    EXPECT_EQ(n->GetComponent<Probe>(), nullptr);
    runner.RunFrames(1);
    EXPECT_EQ(Take(), "p:OnDisable p:OnDestroy");
    EXPECT_TRUE(n->components().empty());
    EXPECT_NE(Node::FindInScenes("n"), nullptr);
}

TEST_F(Lifecycle, ChangesFromInsideCallbacksAreSafe) {
    // Awake of the parent hides a sibling subtree that is mid-activation and destroys another.
    auto* root = Node::Create("root");
    root->SetActive(false);
    auto* a = Node::Create("a", root);
    auto* b = Node::Create("b", root);
    auto* c = Node::Create("c", root);
    auto* pa = a->AddComponent<Probe>("a");
    b->AddComponent<Probe>("b");
    c->AddComponent<Probe>("c");
    pa->onAwake = [&](Probe&) {
        b->SetActive(false);
        Node::Destroy(c);
        Node::Create("made", root)->AddComponent<Probe>("m");
    };
    root->SetActive(true);
    // The root already counts as active while a is in Awake, so m wakes at once, nested between
    // a:Awake and a:OnEnable. b is hidden before its turn and never wakes. c still wakes, because
    // its destruction is only pending.
    EXPECT_EQ(Take(), "a:Awake m:Awake m:OnEnable a:OnEnable c:Awake c:OnEnable");
    runner.RunFrames(1);
    std::string frame = Take();
    EXPECT_NE(frame.find("c:OnDisable c:OnDestroy"), std::string::npos) << frame;
    EXPECT_EQ(frame.find("b:"), std::string::npos) << frame;
    EXPECT_EQ(frame.find("c:Update"), std::string::npos) << frame;
}

TEST_F(Lifecycle, DeactivatingSelfInOnEnableAndDestroyInOnDestroy) {
    auto* n = Node::Create("n");
    n->SetActive(false);
    auto* other = Node::Create("other");
    auto* p = n->AddComponent<Probe>("p");
    Quiet(other->AddComponent<Probe>("o"));
    Take();
    p->onEnable = [](Probe& self) { self.node()->SetActive(false); };
    p->onDestroy = [&](Probe&) { Node::Destroy(other); };
    n->SetActive(true);
    EXPECT_EQ(Take(), "p:Awake p:OnEnable p:OnDisable");
    Node::Destroy(n);
    runner.RunFrames(1);
    // p was disabled by its own OnEnable, so it gets neither Start nor a second OnDisable. Its
    // OnDestroy destroys other, and that is carried out within the same frame.
    EXPECT_EQ(Take(), "o:Start p:OnDestroy o:OnDisable o:OnDestroy");
}

TEST_F(Lifecycle, ReparentingUnderInactiveParentHidesAndBack) {
    auto* hidden = Node::Create("hidden");
    hidden->SetActive(false);
    auto* n = Node::Create("n");
    n->AddComponent<Probe>("p");
    Take();
    // The node's own active flag is untouched, which is why moving it back to the top level is
    // enough to enable it again.
    n->SetParent(hidden);
    EXPECT_EQ(Take(), "p:OnDisable");
    n->SetParent(nullptr);
    EXPECT_EQ(Take(), "p:OnEnable");
}

TEST_F(Lifecycle, PauseAndQuitReachShowingBehaviours) {
    Node::Create("a")->AddComponent<Probe>("a");
    auto* off = Node::Create("off");
    off->AddComponent<Probe>("off");
    off->SetActive(false);
    Take();
    runner.Pause(true);
    runner.Pause(true);  // no change, no call
    runner.Pause(false);
    EXPECT_EQ(Take(), "a:Pause a:Resume");
    runner.engine().Shutdown();
    std::string s = Take();
    // rfind with position 0 is a prefix test: Quit has to be the very first entry, ahead of the
    // disabling and destroying.
    EXPECT_EQ(s.rfind("a:Quit", 0), 0u) << s;
    EXPECT_NE(s.find("a:OnDisable"), std::string::npos);
    // The hidden behaviour gets no Pause or Resume, but it was awake once and still receives
    // OnDestroy at shutdown.
    EXPECT_NE(s.find("off:OnDestroy"), std::string::npos);
}

TEST_F(Lifecycle, ExceptionInUpdateIsLoggedAndFrameGoesOn) {
    auto* bad = Quiet(Node::Create("bad")->AddComponent<Probe>("bad"));
    auto* good = Quiet(Node::Create("good")->AddComponent<Probe>("good"));
    // bad is created first, so its exception comes before the turn of good in both frames; good
    // must still reach two updates.
    bad->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    engine::ScopedLogCapture log;
    runner.RunFrames(2);
    EXPECT_EQ(good->updates, 2);
    EXPECT_TRUE(log.Contains("boom", engine::LogLevel::Error));
}

namespace {

// Counts its Updates; its LateUpdate is the empty default.
struct Counter : engine::BehaviourT<Counter> {
    // Has to be set before the first frame, since Update uses it without a null check.
    std::vector<int>* log = nullptr;
    int id = 0;
    void Update() override { log->push_back(id); }
};

struct Idle : engine::BehaviourT<Idle> {};

}  // namespace

// Behaviours without per-frame work leave the frame loop's lists; the others keep their order,
// also when many idle ones are destroyed and the lists are squeezed.
TEST_F(Lifecycle, BehavioursWithoutUpdateLeaveTheFrameLoopAndTheRestKeepTheirOrder) {
    std::vector<int> log;
    std::vector<Node*> idle;
    for (int i = 0; i < 3; ++i) {
        // A hundred idle behaviours in front of each counter leave wide gaps between the three
        // that must keep their order.
        for (int k = 0; k < 100; ++k) {
            idle.push_back(Node::Create("idle"));
            idle.back()->AddComponent<Idle>();
        }
        auto* c = Node::Create("counter")->AddComponent<Counter>();
        c->log = &log;
        c->id = i;
    }
    runner.RunFrames(2);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    for (Node* n : idle) Node::Destroy(n);
    runner.RunFrames(1);
    log.clear();
    // A counter added after the idle ones are gone has to land behind the three survivors, hence
    // 0, 1, 2, 3 in both frames.
    auto* late = Node::Create("late")->AddComponent<Counter>();
    late->log = &log;
    late->id = 3;
    runner.RunFrames(2);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
}

TEST_F(Lifecycle, ShowingAndHidingDuringUpdateKeepsCreationOrder) {
    std::string order;
    Node* n[3];
    Probe* p[3];
    for (int i = 0; i < 3; ++i) {
        n[i] = Node::Create("n");
        p[i] = Quiet(n[i]->AddComponent<Probe>(std::string(1, static_cast<char>('a' + i))));
        p[i]->onUpdate = [&order](Probe& self) { order += self.tag; };
    }
    runner.RunFrames(1);
    n[1]->SetActive(false);
    // A later behaviour shown during the pass runs in it; an earlier one hidden stops next frame.
    p[0]->onUpdate = [&](Probe& self) {
        order += self.tag;
        n[1]->SetActive(true);
    };
    p[2]->onUpdate = [&](Probe& self) {
        order += self.tag;
        n[0]->SetActive(false);
    };
    order.clear();
    runner.RunFrames(1);
    // a shows b before the pass gets there, so b runs. c then hides a, which has already had its
    // turn.
    EXPECT_EQ(order, "abc");
    // An earlier behaviour shown during the pass waits for the next frame.
    p[2]->onUpdate = [&](Probe& self) {
        order += self.tag;
        n[0]->SetActive(true);
    };
    order.clear();
    runner.RunFrames(1);
    // a is hidden when the frame starts. c shows it again, but the pass is already beyond its
    // place, so it runs only in the next frame.
    EXPECT_EQ(order, "bc");
    order.clear();
    runner.RunFrames(1);
    EXPECT_EQ(order, "abc");
}
