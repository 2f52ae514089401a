/*
 * Tests the animation state machine: parameters, transitions, clips and the behaviours attached to
 * states. Behaviours write their calls to one shared event list, which tests read and empty in a
 * single step, so each comparison covers what happened since the last one. The fixture drives a
 * small drawer controller through a headless runner with fixed frame times, which makes positions
 * and event order predictable. The rule tests build smaller controllers or clips, and some advance
 * the animator or sample the clip directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.hpp"
#include "engine/core/node.hpp"
#include "engine/core/time.hpp"
#include "engine/render/renderer.hpp"
#include "platform/headless/headless_runner.hpp"

using namespace engine;

namespace {

// The list outlives single tests, so what one test leaves behind would show up in the next unless
// it is cleared.
std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

// Joins the events with single spaces in the order they came and empties the list, so a second
// call straight after returns an empty string.
std::string TakeEvents() {
    std::string s;
    for (const auto& e : Events()) s += (s.empty() ? "" : " ") + e;
    Events().clear();
    return s;
}

// Records its calls; fires once when the state has lasted its length, as close-on-end behaviours do.
class Recorder : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override {
        entryTime = Time::time;
        length = s.length;
        // Re-arms the end event, so that entering the state again can fire it again.
        fired = false;
        Events().push_back("enter:" + std::string(s.name));
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override {
        ++updates;
        // The small tolerance absorbs rounding in summed frame times. For a length of 0.25 and
        // steps of 0.1, the elapsed times are 0.1, 0.2 and 0.3, so the third update fires.
        if (!fired && Time::time - entryTime >= length - 0.001) {
            fired = true;
            Events().push_back("end:" + std::string(s.name));
        }
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s) override { Events().push_back("exit:" + std::string(s.name)); }
    double entryTime = 0;
    float length = 0;
    bool fired = false;
    // Not reset on entry, so it counts updates over all visits to the state.
    int updates = 0;
};

// Builds the drawer: Idle comes first and is the starting state, the value 1 leads to Open from
// anywhere, and -1 leads from Open to Closing, which moves on to Closed by itself.
std::shared_ptr<AnimatorController> Drawer() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("draweInt", AnimatorParameterType::Int);
    auto clip = std::make_shared<AnimationClip>();
    clip->AddTrack("Panel", "pos.x", {{0, -800}, {0.5f, 0}});
    c->AddState("Idle");
    // With a length of 0 the state takes its length from the clip, here 0.5 seconds.
    c->AddState("Open", 0, clip);
    auto closeClip = std::make_shared<AnimationClip>();
    closeClip->AddTrack("Panel", "pos.x", {{0, 0}, {0.25f, -800}});
    c->AddState("Closing", 0, closeClip).AddBehaviour<Recorder>();
    c->AddState("Closed", 1.0f);
    c->AddTransition("Any", "Open").When("draweInt", ConditionMode::Equals, 1);
    c->AddTransition("Open", "Closing").When("draweInt", ConditionMode::Equals, -1);
    // Exit time is a fraction of the state's length, so 1.0 means once the full 0.25 seconds have
    // passed.
    c->AddTransition("Closing", "Closed").AtExitTime(1.0f);
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Events().clear();
        root = Node::Create("drawer");
        panel = Node::Create("Panel", root);
        anim = root->AddComponent<Animator>();
        // Set after the component was added, so the animator enters its first state on its first
        // step and not on creation.
        anim->controller = Drawer();
    }
    platform::HeadlessRunner runner;
    Node* root = nullptr;
    Node* panel = nullptr;
    Animator* anim = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, IntegerParameterDrivesTransitionsAndClips) {
    runner.RunFrames(1);
    EXPECT_TRUE(anim->IsInState("Idle"));
    anim->SetInteger("draweInt", 1);
    EXPECT_EQ(anim->GetInteger("draweInt"), 1);
    runner.RunFrames(1, 0.1);
    EXPECT_TRUE(anim->IsInState("Open"));
    EXPECT_FLOAT_EQ(panel->localPosition.x, -800);  // entered at time 0
    runner.RunFrames(2, 0.1);
    // Two frames after entry 0.2 of 0.5 seconds have passed, a fraction of 0.4, which puts the
    // panel at -800 + 320 = -480.
    EXPECT_NEAR(panel->localPosition.x, -800 + 800 * 0.4f, 1e-2);
    auto info = anim->GetCurrentAnimatorStateInfo();
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_NEAR(info.normalizedTime, 0.4f, 1e-5);
    runner.RunFrames(10, 0.1);
    EXPECT_FLOAT_EQ(panel->localPosition.x, 0);  // holds the last key
    EXPECT_TRUE(anim->IsInState("Open"));        // no self transition while the value stays
}

TEST_F(AnimatorTest, StateBehaviourSeesEnterUpdatesAndLengthThenExitTimeLeaves) {
    runner.RunFrames(1);
    anim->SetInteger("draweInt", 1);
    runner.RunFrames(1, 0.1);
    anim->SetInteger("draweInt", -1);
    runner.RunFrames(1, 0.1);
    EXPECT_EQ(TakeEvents(), "enter:Closing");
    auto* rec = anim->GetBehaviour<Recorder>();
    ASSERT_NE(rec, nullptr);
    EXPECT_FLOAT_EQ(rec->length, 0.25f);
    runner.RunFrames(2, 0.1);
    EXPECT_EQ(TakeEvents(), "");
    // The frame that entered the state does not count as an update, so two further frames give
    // two.
    EXPECT_EQ(rec->updates, 2);
    // The third update reaches the length: the behaviour fires once, then exit time leaves.
    runner.RunFrames(1, 0.1);
    EXPECT_EQ(TakeEvents(), "end:Closing exit:Closing");
    EXPECT_TRUE(anim->IsInState("Closed"));
    // The frame overshoots the clip, 0.3 against 0.25 seconds, and Closed has no clip of its own,
    // yet the panel rests exactly on the last key.
    EXPECT_FLOAT_EQ(panel->localPosition.x, -800);
    runner.RunFrames(5, 0.1);
    EXPECT_EQ(TakeEvents(), "");
    // Entering again fires again.
    anim->SetInteger("draweInt", 1);
    runner.RunFrames(1, 0.1);
    anim->SetInteger("draweInt", -1);
    // One frame enters Closing and three more take it past 0.25 seconds, so the whole cycle fits
    // into four.
    runner.RunFrames(4, 0.1);
    EXPECT_EQ(TakeEvents(), "enter:Closing end:Closing exit:Closing");
}

TEST_F(AnimatorTest, PlayHidingAndUnknownNames) {
    runner.RunFrames(1);
    // The second argument is a fraction of the length: 0.5 of 0.25 seconds starts at 0.125. The
    // pose is applied at once, so the panel is halfway at -400 with no frame run.
    anim->Play("Closing", 0.5f);
    EXPECT_EQ(TakeEvents(), "enter:Closing");
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().time, 0.125f, 1e-6);
    EXPECT_FLOAT_EQ(panel->localPosition.x, -400);
    // Unknown names are ignored: the state stays as it was, and the unknown parameter still reads
    // 0 after being set.
    anim->Play("NoSuchState");
    anim->SetInteger("noSuchParameter", 3);
    EXPECT_TRUE(anim->IsInState("Closing"));
    EXPECT_EQ(anim->GetInteger("noSuchParameter"), 0);

    // Gives the parameter a value other than its default, so the reset after hiding can be seen.
    anim->SetInteger("draweInt", 1);
    root->SetActive(false);
    EXPECT_EQ(TakeEvents(), "exit:Closing");
    root->SetActive(true);  // back to defaults: parameter 0, default state
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(anim->GetInteger("draweInt"), 0);
}

TEST(AnimatorRules, TriggersBoolsAndAnyStateFirst) {
    platform::HeadlessRunner runner;
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("go", AnimatorParameterType::Trigger);
    c->AddParameter("fast", AnimatorParameterType::Bool);
    c->AddParameter("level", AnimatorParameterType::Float, 0.5f);
    // Overrides the rule that the first state added is the starting one.
    c->defaultState = "B";
    c->AddState("A", 1);
    c->AddState("B", 1);
    c->AddState("C", 1).loop = true;
    c->AddTransition("B", "A").When("go", ConditionMode::If);
    c->AddTransition("Any", "C").When("fast", ConditionMode::If).When("level", ConditionMode::Greater, 0.7f);
    c->AddTransition("A", "B").AtExitTime(0.5f);
    auto* anim = Node::Create("n")->AddComponent<Animator>();
    anim->controller = c;
    anim->Step(0.1f);
    EXPECT_TRUE(anim->IsInState("B"));
    anim->SetTrigger("go");
    anim->Step(0.1f);
    EXPECT_TRUE(anim->IsInState("A"));
    EXPECT_FALSE(anim->GetBool("go"));  // used up by the transition
    // 0.3 of A's one second has passed, short of the exit time of 0.5. The next step brings it to
    // 0.6 and A is left.
    anim->Step(0.3f);
    EXPECT_TRUE(anim->IsInState("A"));
    anim->Step(0.3f);
    EXPECT_TRUE(anim->IsInState("B"));
    // Both conditions must hold; then the any-state transition wins over B's own.
    anim->SetBool("fast", true);
    anim->SetTrigger("go");
    anim->Step(0.1f);
    // Level is still 0.5, below the 0.7 it has to exceed, so the any-state transition is held back
    // and the trigger takes B to A.
    EXPECT_TRUE(anim->IsInState("A"));
    anim->SetFloat("level", 0.9f);
    anim->Step(0.1f);
    EXPECT_TRUE(anim->IsInState("C"));
    anim->Step(2.5f);  // looping: normalized time counts passes
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 2.5f, 1e-5);
    // Both conditions for C still hold, yet the state is not entered again. A restart would have
    // put the normalized time back to 0.
    EXPECT_TRUE(anim->IsInState("C"));
}

TEST(AnimatorRules, ClipTracksActiveColorAndMissingParts) {
    platform::HeadlessRunner runner;
    auto* root = Node::Create("splash");
    auto* mask = Node::Create("Mask", root);
    auto* quad = mask->AddComponent<QuadRenderer>();
    auto clip = std::make_shared<AnimationClip>();
    clip->AddTrack("Mask", "color.a", {{0, 1}, {1, 0}});
    clip->AddTrack("Mask", "active", {{0, 1}, {1, 0}}, true);
    clip->AddTrack("Mask", "scale", {{1, 2}, {0, 1}});  // keys sorted on the way in
    // Neither this missing node nor the unknown property below may disturb the other tracks when
    // the clip is sampled.
    clip->AddTrack("Gone", "pos.x", {{0, 5}});
    clip->AddTrack("", "no.such.property", {{0, 5}});
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    clip->Sample(*root, 0.25f);
    // At a quarter of the way alpha falls from 1 to 0.75 and the sorted scale keys give 1 + 0.25 =
    // 1.25.
    EXPECT_FLOAT_EQ(quad->color.a, 0.75f);
    EXPECT_FLOAT_EQ(mask->localScale.x, 1.25f);
    EXPECT_TRUE(mask->activeSelf());
    clip->Sample(*root, 1.0f);
    EXPECT_FALSE(mask->activeSelf());
    // Alpha still reaches its last key although the same sample switches the node off.
    EXPECT_FLOAT_EQ(quad->color.a, 0.0f);
}

TEST(AnimatorRules, EachCopyGetsItsOwnStateBehaviours) {
    platform::HeadlessRunner runner;
    auto c = std::make_shared<AnimatorController>();
    c->AddState("S", 1).AddBehaviour<Recorder>();
    auto* a = Node::Create("a");
    auto* anim = a->AddComponent<Animator>();
    anim->controller = c;
    auto* b = Node::Instantiate(*a);
    auto* copy = b->GetComponent<Animator>();
    ASSERT_NE(copy, nullptr);
    // The copies share one controller, so progress through the states has to live in the animators
    // and their own behaviour instances.
    EXPECT_EQ(copy->controller, c);
    runner.RunFrames(2);
    ASSERT_NE(anim->GetBehaviour<Recorder>(), nullptr);
    EXPECT_NE(anim->GetBehaviour<Recorder>(), copy->GetBehaviour<Recorder>());
    // The copy entered its state on showing; the original only got its controller afterwards
    // and entered on its first step.
    EXPECT_EQ(copy->GetBehaviour<Recorder>()->updates, 2);
    EXPECT_EQ(anim->GetBehaviour<Recorder>()->updates, 1);
    // Both recorders logged an entry that this test never reads, so the shared list is emptied for
    // whatever runs next.
    Events().clear();
}
