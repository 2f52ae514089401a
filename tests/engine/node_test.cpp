/*
 * Checks the node tree: paths, sibling order, transforms, reparenting, component lookups, cloning
 * and detached building. Nodes are created through static Node functions while the fixture's
 * runner is alive, and the tests hold plain pointers to them. Counter shows which state a clone
 * takes over and which it finds for itself, Plain stands for a component without callbacks, and
 * Probe records wake-ups in the shared journal.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "platform/headless/headless_runner.hpp"
#include "probe.hpp"

using engine::Node;
using engine::Vector3;

namespace {

// A behaviour with state and a pointer, to see what Instantiate copies.
class Counter : public engine::BehaviourT<Counter> {
public:
    int value = 0;
    Node* label = nullptr;  // looked up by name in Awake, so clones find their own
    int awakes = 0;

protected:
    void Awake() override {
        ++awakes;
        label = node()->Find("Label");
    }
};

class Plain : public engine::ComponentT<Plain> {
public:
    std::string text;
};

// Compares with a tolerance, as rotation and inversion leave small rounding errors in the floats.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class Nodes : public ::testing::Test {
protected:
    void SetUp() override { probe::Journal().clear(); }
    platform::HeadlessRunner runner;
};

}  // namespace

TEST_F(Nodes, FindByPathAndIndex) {
    auto* root = Node::Create("Root");
    auto* a = Node::Create("A", root);
    auto* b = Node::Create("B", a);
    auto* second = Node::Create("A", root);  // same name: the first one wins
    b->SetActive(false);
    EXPECT_EQ(root->Find("A"), a);
    EXPECT_EQ(root->Find("A/B"), b) << "inactive nodes are found too";
    EXPECT_EQ(root->Find("A/C"), nullptr);
    // An empty path, or an empty part as in A//B, matches nothing; it does not stand for the node
    // itself.
    EXPECT_EQ(root->Find(""), nullptr);
    EXPECT_EQ(root->Find("A//B"), nullptr);
    EXPECT_EQ(root->GetChild(1), second);
    EXPECT_EQ(root->childCount(), 2);
    EXPECT_EQ(Node::FindInScenes("Root/A/B"), b);
    EXPECT_EQ(b->path(), "Root/A/B");
    engine::ScopedLogCapture log;
    // The valid indices are 0 and 1. One past the end gives null and a warning, not an exception.
    EXPECT_EQ(root->GetChild(2), nullptr);
    EXPECT_TRUE(log.Contains("out of range", engine::LogLevel::Warn));
}

TEST_F(Nodes, SiblingOrder) {
    auto* root = Node::Create("Root");
    auto* a = Node::Create("a", root);
    auto* b = Node::Create("b", root);
    auto* c = Node::Create("c", root);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(root->GetChild(2), a);
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 2);
    // An index past the end is limited to the last place, here 2.
    b->SetSiblingIndex(99);
    EXPECT_EQ(root->GetChild(2), b);
}

TEST_F(Nodes, TransformsComposeAndInvert) {
    auto* parent = Node::Create("p");
    parent->SetLocalPosition({10, 20, 0});
    parent->SetLocalScale({2, 2, 1});
    parent->SetLocalEulerAngles({0, 0, 90});
    auto* child = Node::Create("c", parent);
    child->SetLocalPosition({1, 0, -1});
    // Scaling makes (1, 0) into (2, 0), the rotation turns that into (0, 2), and adding (10, 20)
    // gives (10, 22). The z scale is 1, so z stays -1.
    ExpectNear(child->position(), {10, 22, -1});  // rotated 90 degrees, scaled by 2
    ExpectNear(parent->InverseTransformPoint(child->position()), child->localPosition);
    ExpectNear(child->lossyScale(), {2, 2, 1});
    // Sets the world position, so the local one has to be worked out back through the parent's
    // rotation and scale.
    child->SetPosition({0, 0, 0});
    ExpectNear(child->position(), {0, 0, 0});
}

TEST_F(Nodes, SetParentKeepsLocalOrWorld) {
    auto* a = Node::Create("a");
    a->SetLocalPosition({5, 0, 0});
    auto* b = Node::Create("b");
    b->SetLocalPosition({1, 1, 0});
    // Without a second argument the local position stays, so the world x becomes 5 + 1 = 6.
    b->SetParent(a);
    ExpectNear(b->localPosition, {1, 1, 0});
    ExpectNear(b->position(), {6, 1, 0});
    // With true the world position stays and the local one is recomputed.
    b->SetParent(nullptr, true);
    ExpectNear(b->position(), {6, 1, 0});
    engine::ScopedLogCapture log;
    a->SetParent(b);
    b->SetParent(a);  // would make a cycle: refused
    EXPECT_TRUE(log.Contains("own descendant", engine::LogLevel::Error));
    // The refused call leaves the tree as it was, with a still under b.
    EXPECT_EQ(a->parent(), b);
}

TEST_F(Nodes, ComponentLookups) {
    auto* root = Node::Create("root");
    auto* mid = Node::Create("mid", root);
    auto* leaf = Node::Create("leaf", mid);
    auto* c1 = leaf->AddComponent<Counter>();
    auto* c2 = root->AddComponent<Counter>();
    mid->AddComponent<Plain>();
    // The search starts at the node itself, so root finds its own Counter before the one on leaf.
    EXPECT_EQ(root->GetComponentInChildren<Counter>(), c2);
    EXPECT_EQ(mid->GetComponentInChildren<Counter>(), c1);
    EXPECT_EQ(leaf->GetComponentInParent<Plain>(), mid->GetComponent<Plain>());
    EXPECT_EQ(root->GetComponentsInChildren<Counter>().size(), 2u);
    mid->SetActive(false);
    // Hiding mid also hides leaf, so only the Counter on root is left unless inactive nodes are
    // asked for.
    EXPECT_EQ(root->GetComponentsInChildren<Counter>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Counter>(true).size(), 2u);
    EXPECT_EQ(mid->GetComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Counter>(true), c1);
}

TEST_F(Nodes, InstantiateClonesSubtreeWithFreshLifecycle) {
    auto* tmpl = Node::Create("Tile");
    // Hidden before the components are added, so the original never runs Awake and its awakes
    // stays 0.
    tmpl->SetActive(false);
    Node::Create("Label", tmpl);
    tmpl->SetLocalPosition({3, 4, 0});
    auto* counter = tmpl->AddComponent<Counter>();
    counter->value = 7;
    tmpl->AddComponent<Plain>()->text = "hi";
    tmpl->AddComponent<probe::Probe>("tile");

    auto* holder = Node::Create("Holder");
    Node* copy = Node::Instantiate(*tmpl, holder);
    EXPECT_EQ(probe::Take(), "") << "the template is inactive, so is the copy";
    EXPECT_FALSE(copy->activeSelf());
    copy->SetActive(true);
    EXPECT_EQ(probe::Take(), "tile:Awake tile:OnEnable");

    auto* cc = copy->GetComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    EXPECT_NE(cc, counter);
    // The value is copied from the original, whereas label is set by the clone's own Awake and so
    // points into the copy.
    EXPECT_EQ(cc->value, 7);
    EXPECT_EQ(cc->awakes, 1);
    EXPECT_EQ(cc->label, copy->Find("Label")) << "found its own part in Awake";
    EXPECT_EQ(copy->GetComponent<Plain>()->text, "hi");
    EXPECT_EQ(copy->name, "Tile");
    EXPECT_EQ(copy->parent(), holder);
    ExpectNear(copy->localPosition, {3, 4, 0});
    EXPECT_EQ(counter->awakes, 0) << "the original never showed";
    runner.RunFrames(1);
    EXPECT_EQ(probe::Take(), "tile:Start tile:Update tile:LateUpdate");
}

TEST_F(Nodes, DetachedTreeWakesWhenAttached) {
    auto tree = Node::CreateDetached("T");
    tree->AddComponent<probe::Probe>("t");
    // Adding a child to a detached tree does not wake it either, although both nodes are active.
    Node::Create("child", tree.get())->AddComponent<probe::Probe>("c");
    EXPECT_EQ(probe::Take(), "");
    // Attach takes over ownership and returns a plain pointer; tree must not be used after the
    // move. The waiting callbacks run inside this call, parent first.
    Node* t = Node::Attach(std::move(tree));
    EXPECT_EQ(probe::Take(), "t:Awake t:OnEnable c:Awake c:OnEnable");
    EXPECT_EQ(t->scene(), engine::SceneManager::activeScene());
}
