/*
 * Registers scenes as builder callbacks and checks how SceneManager switches between them: at
 * once, at the end of a frame, or step by step in the background. Probe components write their
 * lifecycle calls to a shared journal, whose text shows what was torn down and what woke, and in
 * which order. Tests empty the journal with Take just before the part they measure. Nodes marked
 * with DontDestroyOnLoad live in a separate persistent scene and outlast the switch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/scene/scene_manager.hpp"
#include "platform/headless/headless_runner.hpp"
#include "probe.hpp"

using engine::Node;
using engine::SceneBuild;
using engine::SceneManager;

namespace {

// Wired by the scene builder; checks that the wiring was there when it woke.
class Wired : public engine::BehaviourT<Wired> {
public:
    Node* target = nullptr;
    bool targetSetAtAwake = false;

protected:
    // Records the state at this moment, because looking at target later could not tell whether it
    // had been set in time.
    void Awake() override { targetSetAtAwake = target != nullptr; }
};

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is shared between tests, so entries from an earlier one have to go first.
        probe::Journal().clear();
        // The order of registration gives the build index: "First" is 0 and "Second" is 1, which
        // later tests rely on.
        SceneManager::Register("First", [](SceneBuild&) {
            Node::Create("first-root")->AddComponent<probe::Probe>("first");
        });
        SceneManager::Register("Second", [](SceneBuild& b) {
            Node::Create("second-root")->AddComponent<probe::Probe>("second");
            // Then adds further build steps, so with its main callback this scene takes three. A
            // background load spreads them over frames.
            b.Then([](SceneBuild&) { Node::Create("second-extra"); });
            b.Then([](SceneBuild&) { Node::Create("second-last"); });
        });
    }
    platform::HeadlessRunner runner;
};

}  // namespace

TEST_F(Scenes, SingleLoadReplacesRootsButKeepsPersistentOnes) {
    SceneManager::LoadScene("First");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    auto* keeper = Node::Create("keeper");
    keeper->AddComponent<probe::Probe>("keep");
    Node::DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper->scene(), SceneManager::persistentScene());
    probe::Take();

    SceneManager::LoadScene(1);
    // The old scene is fully torn down before the new one wakes. The keeper's probe adds nothing,
    // since it is neither disabled nor woken again.
    EXPECT_EQ(probe::Take(), "first:OnDisable first:OnDestroy second:Awake second:OnEnable");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(Node::FindInScenes("first-root"), nullptr);
    EXPECT_NE(Node::FindInScenes("keeper"), nullptr);
    EXPECT_NE(Node::FindInScenes("second-last"), nullptr) << "a plain load runs every step";
    EXPECT_TRUE(keeper->activeInHierarchy());
}

TEST_F(Scenes, LoadFromInsideAFrameHappensAtItsEnd) {
    SceneManager::LoadScene("First");
    auto* trigger = Node::Create("t");
    // Persistent, so the node that asks for the load is not torn down by it.
    Node::DontDestroyOnLoad(trigger);
    auto* p = trigger->AddComponent<probe::Probe>("t");
    // Its own Update entries would land between those of "first" and break the unbroken run of
    // text searched for below.
    p->recordUpdates = false;
    p->onUpdate = [](probe::Probe& self) {
        // Asked for during Update of frame 2, the load waits until the frame is over, so "first"
        // still gets its LateUpdate.
        if (engine::Time::frameCount == 2) SceneManager::LoadScene("Second");
        (void)self;
    };
    probe::Take();
    runner.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    runner.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    std::string j = probe::Take();
    // Searches within the journal, because the entries of frame 1 come before this run.
    EXPECT_NE(j.find("first:Update first:LateUpdate first:OnDisable first:OnDestroy second:Awake second:OnEnable"),
              std::string::npos)
        << "the old scene finished its frame before it went: " << j;
}

TEST_F(Scenes, AsyncLoadReportsRisingProgressThenSwitches) {
    SceneManager::LoadScene("First");
    auto op = SceneManager::LoadSceneAsync("Second");
    ASSERT_NE(op, nullptr);
    std::vector<float> seen;
    int loadedCalls = 0;
    SceneManager::AddSceneLoaded([&](const engine::SceneInfo& s) {
        EXPECT_EQ(s.name, "Second");
        ++loadedCalls;
    });
    // The bound of 6 makes a load that never ends fail the test instead of hanging it.
    for (int i = 0; i < 6 && !op->isDone(); ++i) {
        // Read before each frame, so the values are the progress after 0, 1, 2 and 3 build steps.
        seen.push_back(op->progress());
        EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
        EXPECT_EQ(Node::FindInScenes("second-root"), nullptr) << "not showing until switched in";
        runner.RunFrames(1);
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(seen.size(), 4u);  // three build steps, then the switch
    EXPECT_FLOAT_EQ(seen[0], 0.0f);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    // 0.9 means that everything is built and just the switch is left; the switch itself brings it
    // to 1.
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_EQ(loadedCalls, 1);
}

TEST_F(Scenes, AsyncLoadWaitsForActivationPermission) {
    auto op = SceneManager::LoadSceneAsync("First");
    // Set before the first frame runs, so the scene cannot switch in before the permission is
    // taken away.
    op->allowSceneActivation = false;
    // Far more frames than the single build step needs, so what holds the load at 0.9 is the
    // missing permission.
    runner.RunFrames(10);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    runner.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
}

TEST_F(Scenes, BuilderWiresReferencesBeforeAnythingWakes) {
    SceneManager::Register("Wiring", [](SceneBuild&) {
        auto* a = Node::Create("a");
        auto* w = a->AddComponent<Wired>();
        // The component was added before its target existed. It is found set in Awake because
        // waking waits until the builder is done.
        w->target = Node::Create("b");
    });
    SceneManager::LoadScene("Wiring");
    auto* w = Node::FindInScenes("a")->GetComponent<Wired>();
    EXPECT_TRUE(w->targetSetAtAwake);
}

TEST_F(Scenes, UnknownScenesAreReportedNotLoaded) {
    engine::ScopedLogCapture log;
    SceneManager::LoadScene("Nope");
    SceneManager::LoadScene(42);
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
    // One error for each failed call: an unknown name, an index out of range and an unknown name
    // in the background.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
    // -1 shows that no registered scene became active.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, -1);
    EXPECT_EQ(SceneManager::GetBuildIndex("Second"), 1);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
}

TEST_F(Scenes, RoutineAwaitsBackgroundLoadAndPersistentOwnerSurvives) {
    struct Loader : engine::BehaviourT<Loader> {
        std::vector<float> progress;
        bool finished = false;
        engine::Routine Load() {
            auto op = SceneManager::LoadSceneAsync("Second");
            while (!op->isDone()) {
                progress.push_back(op->progress());
                // Gives up one frame per pass. Without it the loop would spin forever, since the
                // load moves on just as frames run.
                co_await nullptr;
            }
            co_await op;
            finished = true;
        }
    };
    auto* n = Node::Create("loader");
    // The load destroys the nodes of the scene it replaces, and a destroyed owner stops its
    // routines. Without this, finished would never be set.
    Node::DontDestroyOnLoad(n);
    auto* l = n->AddComponent<Loader>();
    l->StartCoroutine(l->Load());
    runner.RunFrames(8);
    EXPECT_TRUE(l->finished);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    ASSERT_GE(l->progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(l->progress.begin(), l->progress.end()));
}

TEST_F(Scenes, AButtonPressedOutsideAFrameThatLoadsASceneIsNotTornDownUnderItsOwnEvent) {
    SceneManager::LoadScene("First");
    Node* root = Node::FindInScenes("first-root");
    ASSERT_NE(root, nullptr);
    // Sits on a node of "First", so the load its first listener asks for will destroy the button
    // itself.
    auto* button = root->AddComponent<engine::Button>();
    int after = 0;
    button->onClick.AddListener([] { SceneManager::LoadScene("Second"); });
    button->onClick.AddListener([&] { ++after; });  // still runs: the button is alive
    // No frame is running, where a plain LoadScene would switch at once. During a button's event
    // the switch is put off to the next frame, so the remaining listeners still run.
    button->Press();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    runner.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
}
