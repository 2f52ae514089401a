/*
 * Checks what a camera's draw list holds and in which order, and that the list shared between
 * cameras is rebuilt only when the tree changes. World supplies a screen, a camera and a list;
 * Part adds a renderer on its own node, and Drawn builds the list and turns it into a string of
 * node names. The first tests cover sorting, culling, matrices and colors. The later ones use
 * SmallWorld, change one thing after a first build, and look at the next build and at the rebuild
 * counter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/node.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "platform/headless/headless_runner.hpp"

using namespace engine;

namespace {

// A camera at z -10 seeing -1..1 on both axes of a 1000 x 1000 screen, and parts to put before it.
struct World {
    // Declared first so that it exists before the constructor makes nodes and is destroyed after
    // the list.
    platform::HeadlessRunner runner{1000, 1000};
    Camera* cam = nullptr;
    DrawList list;

    World() {
        auto* n = Node::Create("cam");
        n->SetLocalPosition({0, 0, -10});
        cam = n->AddComponent<Camera>();
        cam->orthographicSize = 1;
    }
    // Returns the component rather than the node, so a caller can go on to set its fields; the
    // node is reached through node().
    template <class T = QuadRenderer>
    T* Part(const char* name, Vector3 pos, int order = 0, Node* parent = nullptr) {
        auto* n = Node::Create(name, parent);
        n->SetLocalPosition(pos);
        auto* r = n->AddComponent<T>();
        r->sortingOrder = order;
        return r;
    }
    // The names of what the camera draws, in order.
    std::string Drawn() {
        // Builds afresh on each call, so the string shows the tree as it is now; it is empty when
        // nothing is drawn.
        list.Build(*cam);
        std::string s;
        for (const auto& it : list.items()) s += (s.empty() ? "" : " ") + it.part->node()->name;
        return s;
    }
};

class DrawListTest : public ::testing::Test, protected World {};

}  // namespace

// "back" is 15 from the camera and "inside" 10, so the farther goes first within order 0. The two
// texts tie on order and distance and keep the order they were made in, while "textA", made first
// of all, still waits for the lower orders.
TEST_F(DrawListTest, SortingOrderThenFartherFirstThenCreation) {
    Part("textA", {0, 0, 0}, 2);
    Part("inside", {0, 0, 0}, 0);
    Part("textB", {0.1f, 0, 0}, 2);
    Part("back", {0, 0, 5}, 0);
    Part("border", {0, 0, 0}, 1);
    EXPECT_EQ(Drawn(), "back inside border textA textB");
}

TEST_F(DrawListTest, LeavesOutWhatTheCameraDoesNotSee) {
    Part("seen", {0, 0, 0});
    // A quad reaches half a unit to each side of its node, so this one spans 2.5 to 3.5, clear of
    // the view's edge at 1.
    Part("offScreen", {3, 0, 0});
    Part("edge", {1.4f, 0, 0});  // half inside the view
    Part("behind", {0, 0, -20});
    // It is 2010 in front of the camera, so depth is limited at the far end as well as behind.
    Part("tooFar", {0, 0, 2000});
    Part("disabled", {0, 0, 0})->enabled = false;
    auto* hidden = Node::Create("hiddenParent");
    hidden->SetActive(false);
    // The child is active itself; only its parent keeps it out.
    Part("hiddenChild", {0, 0, 0}, 0, hidden);
    Part("effects", {0, 0, 0})->layer = 5;
    EXPECT_EQ(Drawn(), "seen edge effects");
    cam->cullingMask = ~LayerBit(5);
    EXPECT_EQ(Drawn(), "seen edge");
    cam->cullingMask = LayerBit(5);
    EXPECT_EQ(Drawn(), "effects");
}

TEST_F(DrawListTest, CullingRootAndWorldMatrices) {
    auto* board = Node::Create("board");
    board->SetLocalScale({0.5f, 0.5f, 1});
    board->SetLocalPosition({0.2f, 0, 0});
    Part("cell", {0.4f, 0, -2}, 0, board);
    // In plain view at the centre, so only cullingRoot can leave it out.
    Part("elsewhere", {0, 0, 0});
    cam->cullingRoot = board;
    list.Build(*cam);
    ASSERT_EQ(list.items().size(), 1u);
    const DrawItem& it = list.items()[0];
    Vector3 p = it.world.MultiplyPoint({0.5f, 0.5f, 0});
    // The quad's corner goes through the cell's offset, then the board's scale and position: 0.2 +
    // 0.5 * 0.9 = 0.65. The board's z scale is 1, so the cell stays at z -2, which is 8 from the
    // camera.
    EXPECT_FLOAT_EQ(p.x, 0.2f + 0.5f * (0.4f + 0.5f));
    EXPECT_FLOAT_EQ(p.y, 0.25f);
    EXPECT_FLOAT_EQ(it.distance, 8.0f);
    EXPECT_EQ(it.kind, DrawKind::Quad);
}

TEST_F(DrawListTest, SharedMaterialRecolorsEveryQuadAtOnce) {
    auto slot = Material::Create("shade", Color::gray());
    auto* a = Part("a", {0, 0, 0});
    auto* b = Part("b", {0, 0, 0});
    a->sharedMaterial = slot;
    b->sharedMaterial = slot;
    b->color = {1, 1, 1, 0.5f};
    // Set after both quads took the slot, so the new color must be read through the shared
    // material. Each quad's own color is multiplied in, which is how b keeps its alpha of 0.5.
    slot->SetColor({1, 0, 0, 1});
    EXPECT_EQ(a->drawColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(b->drawColor(), Color(1, 0, 0, 0.5f));
    // Without a material a quad's draw color is clear.
    EXPECT_EQ(Part("none", {0, 0, 0})->drawColor(), Color::clear());
}

TEST_F(DrawListTest, SpriteAndTextBoundsCullThem) {
    auto tex = std::make_shared<Texture2D>(200, 100);
    // 200 x 100 pixels give 2 x 1 units, so the sprite spans 0.9 to 2.9 and crosses the edge at 1.
    auto* s = Part<SpriteRenderer>("sprite", {1.9f, 0, 0});  // 2 x 1 units wide: reaches into view
    s->sprite = tex;
    EXPECT_EQ(s->drawSize(), Vector2(2, 1));
    auto* t = Part<TextMesh>("text", {-1.2f, 0, 0});
    t->text = "12";
    t->characterSize = 0.5f;
    t->anchor = TextAnchor::MiddleRight;  // the block ends left of the view
    EXPECT_EQ(Drawn(), "sprite");
    t->anchor = TextAnchor::MiddleLeft;  // the same node, now reaching into it
    EXPECT_EQ(Drawn(), "sprite text");
}

namespace {

// A board with two parts, a part off screen and a hidden one, seen by one camera; each case
// changes one thing between two builds and names what the second build must show.
struct ChangeCase {
    const char* what;
    // SmallWorld is defined further down, so it is declared here by naming it with struct.
    std::function<void(struct SmallWorld&)> change;
    const char* drawn;
};

struct SmallWorld : World {
    Node* board = nullptr;
    Node* hiddenParent = nullptr;
    Node* arm = nullptr;  // holds "tip" just beyond the right edge
    QuadRenderer *a = nullptr, *b = nullptr, *off = nullptr;

    SmallWorld() {
        // Only layer 0 is seen, so that moving a part to another layer takes it out of view.
        cam->cullingMask = LayerBit(0);
        board = Node::Create("board");
        a = Quad("a", {0, 0, 0}, 0, board);
        // Order 1 keeps b after a, and after the order 0 parts that cases bring into view.
        b = Quad("b", {0.5f, 0, 0}, 1, board);
        off = Quad("off", {3, 0, 0}, 0, nullptr);
        hiddenParent = Node::Create("hiddenParent");
        hiddenParent->SetActive(false);
        Quad("shown", {0, 0, 0}, 0, hiddenParent);
        arm = Node::Create("arm");
        // Spans 1.1 to 2.1, close enough for a turn or a smaller scale of the arm to bring it in.
        Quad("tip", {1.6f, 0, 0}, 0, arm);
    }
    QuadRenderer* Quad(const char* name, Vector3 pos, int order, Node* parent) { return Part(name, pos, order, parent); }
};

}  // namespace

TEST(SharedDrawListTest, EveryChangeToTheTreeShowsOnTheNextBuild) {
    // The strings follow from the sorting rules: "off" moved to the origin ties with a on order
    // and distance and was made later, giving "a off b". Halving the arm puts "tip" at 0.8 with
    // width 0.5, so it starts at 0.55. Turning the arm by 45 degrees puts its centre near 1.13,
    // with its corners reaching back to about 0.42.
    const ChangeCase cases[] = {
        {"a part moves into view", [](SmallWorld& w) { w.off->node()->SetLocalPosition({0, 0, 0}); }, "a off b"},
        {"its parent moves away", [](SmallWorld& w) { w.board->SetLocalPosition({5, 0, 0}); }, ""},
        {"its parent turns it into view", [](SmallWorld& w) { w.arm->SetLocalEulerAngles({0, 0, 45}); }, "a tip b"},
        {"its parent shrinks it into view", [](SmallWorld& w) { w.arm->SetLocalScale({0.5f, 0.5f, 1}); }, "a tip b"},
        {"a part hides", [](SmallWorld& w) { w.a->node()->SetActive(false); }, "b"},
        {"its parent hides", [](SmallWorld& w) { w.board->SetActive(false); }, ""},
        {"a hidden parent shows", [](SmallWorld& w) { w.hiddenParent->SetActive(true); }, "a shown b"},
        {"a part is disabled", [](SmallWorld& w) { w.a->enabled = false; }, "b"},
        {"a part changes order", [](SmallWorld& w) { w.a->sortingOrder = 5; }, "b a"},
        {"a part changes layer", [](SmallWorld& w) { w.b->layer = 3; }, "a"},
        {"a part comes", [](SmallWorld& w) { w.Quad("new", {0, 0, 0}, 2, w.board); }, "a b new"},
        {"a part comes on a new node", [](SmallWorld& w) { Node::Create("late", w.board)->AddComponent<QuadRenderer>(); }, "a late b"},
        {"a node is destroyed", [](SmallWorld& w) { Node::Destroy(w.a->node()); }, "b"},
        {"a part is destroyed", [](SmallWorld& w) { Node::Destroy(w.b); }, "a"},
        {"a part changes parent",
         [](SmallWorld& w) {
             auto* shifted = Node::Create("shifted");
             shifted->SetLocalPosition({-3, 0, 0});
             // The local position of 3 is kept under the new parent, so the part lands at -3 + 3 =
             // 0.
             w.off->node()->SetParent(shifted);
         },
         "a off b"},
        {"a part is copied into view", [](SmallWorld& w) { Node::Instantiate(*w.a->node(), w.board); }, "a a b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmallWorld w;
        // This first build fills the shared list, so the next one has to notice the change instead
        // of starting from nothing.
        ASSERT_EQ(w.Drawn(), "a b");
        c.change(w);
        // No frame has run since the change, so even a destroyed part must be gone from the list
        // at once.
        EXPECT_EQ(w.Drawn(), c.drawn);
        // And the same once the frame is over (destroys done, a fresh frame).
        w.runner.Step();
        EXPECT_EQ(w.Drawn(), c.drawn);
    }
}

TEST(SharedDrawListTest, AnUnchangedTreeIsNotRebuiltAndCamerasShareOneList) {
    SmallWorld w;
    auto* second = Node::Create("second")->AddComponent<Camera>();
    // Sees x from 2 to 4: "off" lies inside and "tip" reaches in up to 2.1.
    second->node()->SetLocalPosition({3, 0, -10});
    second->orthographicSize = 1;
    DrawList other;
    SharedDrawList& shared = SharedDrawList::Get();
    ASSERT_EQ(w.Drawn(), "a b");
    // The list is shared by the whole process, so only differences from this count mean anything.
    const auto builds = shared.rebuildCount();

    // Two cameras, several frames, and changes to what parts draw and where cameras look: these
    // are read fresh every frame and leave the shared list as it is.
    other.Build(*second);
    EXPECT_EQ(other.items().size(), 2u);  // "off tip"
    w.a->color = Color(1, 0, 0, 1);
    w.b->sharedMaterial = Material::Create("slot", Color::gray());
    w.a->node()->SetLocalPosition({0, 0, 0});  // writes that change nothing
    w.a->enabled = true;
    w.cam->node()->SetLocalPosition({3, 0, -10});
    EXPECT_EQ(w.Drawn(), "off tip");
    w.cam->node()->SetLocalPosition({0, 0, -10});
    w.runner.RunFrames(3);
    EXPECT_EQ(w.Drawn(), "a b");
    EXPECT_EQ(shared.rebuildCount(), builds);

    // One change, two cameras: one rebuild.
    w.b->node()->SetLocalPosition({0.25f, 0, 0});
    EXPECT_EQ(w.Drawn(), "a b");
    other.Build(*second);
    // The first camera's build did the rebuild and the second one reused it.
    EXPECT_EQ(shared.rebuildCount(), builds + 1);
}
