/*
 * Casts rays through small scenes of box colliders and checks which nodes are hit, in what order
 * and at what distance. Each test places its nodes through the fixture and then queries Physics
 * directly or through a camera. Queries follow moved, hidden and disabled nodes without a frame
 * being run; frames are run just where a destroyed node has to leave for good. The usual ray
 * starts at z = -10 and runs toward +z, so of two boxes in its way the one with the smaller z is
 * nearer.
 */
#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "engine/render/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/physics.hpp"
#include "platform/headless/headless_runner.hpp"

using engine::BoxCollider;
using engine::Camera;
using engine::Node;
using engine::Physics;
using engine::Ray;
using engine::Vector3;

namespace {

class PhysicsTest : public ::testing::Test {
protected:
    // The position is local, so it counts from the parent when one is given. The size goes on the
    // collider and leaves the node's scale alone; the box is centred on the node, so a unit box at
    // z = -3 has its front face at -3.5.
    Node* Box(const char* name, Vector3 pos, Node* parent = nullptr, Vector3 size = {1, 1, 1}) {
        auto* n = Node::Create(name, parent);
        n->SetLocalPosition(pos);
        n->AddComponent<BoxCollider>()->size = size;
        return n;
    }
    // The direction has length 1, so a hit's distance is simply the difference in z from the
    // start.
    static Ray Down(float x, float y, float z = -10) { return {{x, y, z}, {0, 0, 1}}; }
    // Keeps the order of the hits, so one string comparison checks both which nodes were hit and
    // how they were sorted.
    static std::string Names(const std::vector<engine::RaycastHit>& hits) {
        std::string s;
        for (const auto& h : hits) s += (s.empty() ? "" : " ") + h.node->name;
        return s;
    }
    platform::HeadlessRunner runner{1080, 1920};
};

}  // namespace

TEST_F(PhysicsTest, NearestHitFirstWithPointAndDistance) {
    Box("far", {0, 0, 5});
    // Shifted by 0.2 but half a unit wide to each side, so the ray at x = 0 still meets it;
    // "aside" begins at x = 2.5 and is missed.
    Box("near", {0.2f, 0, -3});
    Box("aside", {3, 0, -3});
    auto hit = Physics::Raycast(Down(0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->name, "near");
    EXPECT_FLOAT_EQ(hit->distance, 6.5f);  // front face at z = -3.5
    EXPECT_FLOAT_EQ(hit->point.z, -3.5f);
    EXPECT_EQ(hit->collider, hit->node->GetComponent<BoxCollider>());
    // "far" was created first yet comes second: the order follows distance, not creation.
    EXPECT_EQ(Names(Physics::RaycastAll(Down(0, 0))), "near far");
    EXPECT_FALSE(Physics::Raycast(Down(10, 10)));
    // Pointing away from everything.
    EXPECT_FALSE(Physics::Raycast({{0, 0, -10}, {0, 0, -1}}));
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOnShowingNodes) {
    auto* parent = Node::Create("parent");
    Box("child", {0, 0, 0}, parent);
    auto* off = Box("off", {0, 0, -2});
    auto* gone = Box("gone", {0, 0, -4});
    off->GetComponent<BoxCollider>()->enabled = false;
    // The child's own active flag is untouched; it drops out because its parent is hidden. All
    // three boxes lie on the ray, so each needs its own reason to be passed over.
    parent->SetActive(false);
    Node::Destroy(gone);  // pending until the end of the frame, already out of reach
    EXPECT_FALSE(Physics::Raycast(Down(0, 0)));
    runner.RunFrames(1);
    EXPECT_FALSE(Physics::Raycast(Down(0, 0)));
    parent->SetActive(true);
    EXPECT_EQ(Physics::Raycast(Down(0, 0))->node->name, "child");
    off->GetComponent<BoxCollider>()->enabled = true;
    // The front face of "off" is at z = -2.5 and that of "child" at -0.5, so once enabled again
    // "off" is hit first.
    EXPECT_EQ(Physics::Raycast(Down(0, 0))->node->name, "off");
}

TEST_F(PhysicsTest, MaxDistanceAndLayerMask) {
    // Without depth, the box is a plane at z = 0, exactly 10 from the ray's start. It can still be
    // hit, and the limit is inclusive: 10 reaches it, 9.99 does not.
    auto* flat = Box("flat", {0, 0, 0}, nullptr, {1, 1, 0});
    EXPECT_FALSE(Physics::Raycast(Down(0, 0), 9.99f));
    EXPECT_FLOAT_EQ(Physics::Raycast(Down(0, 0), 10.0f)->distance, 10.0f);
    flat->GetComponent<BoxCollider>()->layer = 3;
    EXPECT_FALSE(Physics::Raycast(Down(0, 0), 30, engine::LayerBit(1)));
    EXPECT_TRUE(Physics::Raycast(Down(0, 0), 30, engine::LayerBit(3)));
    // A negative or NaN limit finds nothing instead of everything.
    EXPECT_FALSE(Physics::Raycast(Down(0, 0), -1));
    EXPECT_FALSE(Physics::Raycast(Down(0, 0), std::nanf("")));
}

TEST_F(PhysicsTest, RayStartingInsideABoxDoesNotHitIt) {
    // Spans -2 to 2 on each axis, so the ray starts at its centre. Leaving through the far face
    // does not count as a hit either.
    Box("around", {0, 0, 0}, nullptr, {4, 4, 4});
    Box("ahead", {0, 0, 5});
    EXPECT_EQ(Names(Physics::RaycastAll(Down(0, 0, 0))), "ahead");
}

TEST_F(PhysicsTest, ScaledAndMovedParentsLikeTheBoard) {
    // A 50-wide board: cells 0.05 apart, container scaled to 50 / width, as the board lays them out.
    const int w = 50, h = 30;
    auto* board = Node::Create("board");
    board->SetLocalPosition({0.5f, -0.25f, 0});
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            auto* c = Box((std::to_string(x) + "," + std::to_string(y)).c_str(),
                          {-w * 0.025f + 0.05f * x, -h * 0.025f + 0.05f * y, -2}, board, {0.05f, 0.05f, 0});
            (void)c;
        }
    board->SetLocalScale({50.0f / w, 50.0f / w, 1});
    auto* camNode = Node::Create("pan");
    camNode->SetLocalPosition({0.5f, -0.25f, -9.5f});
    auto* cam = camNode->AddComponent<Camera>();
    cam->orthographicSize = 2.36f;
    struct Probe {
        int x, y;
    };
    // Two opposite corner cells and two inner ones.
    for (Probe p : {Probe{0, 0}, Probe{49, 29}, Probe{17, 4}, Probe{25, 15}}) {
        Node* cell = board->Find(std::to_string(p.x) + "," + std::to_string(p.y));
        // The offset of 0.01 is less than half a cell (0.025), so the point is off centre but
        // still inside this cell and no neighbour may answer for it.
        Vector3 s = cam->WorldToScreenPoint(cell->position() + Vector3{0.01f, -0.01f, 0});
        auto hit = engine::RaycastFromCamera(*cam, {s.x, s.y}, 30);
        ASSERT_TRUE(hit) << p.x << "," << p.y;
        EXPECT_EQ(hit->node, cell);
        // Camera and cells are 9.5 - 2 = 7.5 apart, but the ray starts on the near plane, which
        // shortens the distance by that much.
        EXPECT_NEAR(hit->distance, 7.5f - cam->nearClipPlane, 1e-4);
    }
    // Beyond the last column's right edge.
    Vector3 out = cam->WorldToScreenPoint(board->TransformPoint({w * 0.025f + 0.01f, 0, -2}));
    // The last column is centred at -1.25 + 49 * 0.05 = 1.2 and ends at 1.225; the point lies at
    // 1.26.
    EXPECT_FALSE(engine::RaycastFromCamera(*cam, {out.x, out.y}, 30));
    // Too far for the limit.
    Vector3 mid = cam->WorldToScreenPoint(board->position());
    // Cell 25,15 is centred at this x and y and was hit above with a limit of 30, so the limit
    // alone makes this ray miss.
    EXPECT_FALSE(engine::RaycastFromCamera(*cam, {mid.x, mid.y}, 5));
}

TEST_F(PhysicsTest, RotatedAboutZ) {
    auto* bar = Box("bar", {0, 0, 0}, nullptr, {2, 0.2f, 1});
    // Turned by 90 degrees, the bar reaches 1 up and down but just 0.1 sideways. Without the
    // rotation the two results below would swap.
    bar->SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(Physics::Raycast(Down(0.05f, 0.9f)));
    EXPECT_FALSE(Physics::Raycast(Down(0.9f, 0.05f)));
    auto* parent = Node::Create("turned");
    parent->SetLocalEulerAngles({0, 0, 45});
    // One unit along the parent's turned x axis is (cos 45, sin 45), about (0.707, 0.707) in the
    // world. The bar does not reach that far in x.
    Box("inTurned", {1, 0, 0}, parent, {0.2f, 0.2f, 1});
    const float d = 0.70710678f;
    EXPECT_EQ(Physics::Raycast(Down(d, d))->node->name, "inTurned");
}

TEST_F(PhysicsTest, InstantiatedCollidersAreHitAndDestroyedOnesAreNot) {
    auto* original = Box("cell", {0, 0, 0});
    auto* copy = Node::Instantiate(*original);
    // Moved off the original, so that each ray can meet just one of the two.
    copy->SetLocalPosition({2, 0, 0});
    EXPECT_EQ(Physics::Raycast(Down(2, 0))->node, copy);
    Node::Destroy(copy);
    runner.RunFrames(1);
    EXPECT_FALSE(Physics::Raycast(Down(2, 0)));
    EXPECT_EQ(Physics::Raycast(Down(0, 0))->node, original);
}
