#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "platform/headless/headless_runner.hpp"

using namespace engine;

namespace {

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* n = Node::Create("cam");
        n->localPosition = {0, 0, -10};
        cam = n->AddComponent<Camera>();
        cam->orthographicSize = 1;
    }
    template <class T = QuadRenderer>
    T* Part(const char* name, Vector3 pos, int order = 0, Node* parent = nullptr) {
        auto* n = Node::Create(name, parent);
        n->localPosition = pos;
        auto* r = n->AddComponent<T>();
        r->sortingOrder = order;
        return r;
    }
    std::string Drawn() {
        list.Build(*cam);
        std::string s;
        for (const auto& it : list.items()) s += (s.empty() ? "" : " ") + it.part->node()->name;
        return s;
    }
    platform::HeadlessRunner runner{1000, 1000};
    Camera* cam = nullptr;
    DrawList list;
};

}  // namespace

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
    Part("offScreen", {3, 0, 0});
    Part("edge", {1.4f, 0, 0});  // half inside the view
    Part("behind", {0, 0, -20});
    Part("tooFar", {0, 0, 2000});
    Part("disabled", {0, 0, 0})->enabled = false;
    auto* hidden = Node::Create("hiddenParent");
    hidden->SetActive(false);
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
    board->localScale = {0.5f, 0.5f, 1};
    board->localPosition = {0.2f, 0, 0};
    Part("cell", {0.4f, 0, -2}, 0, board);
    Part("elsewhere", {0, 0, 0});
    cam->cullingRoot = board;
    list.Build(*cam);
    ASSERT_EQ(list.items().size(), 1u);
    const DrawItem& it = list.items()[0];
    Vector3 p = it.world.MultiplyPoint({0.5f, 0.5f, 0});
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
    slot->SetColor({1, 0, 0, 1});
    EXPECT_EQ(a->drawColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(b->drawColor(), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(Part("none", {0, 0, 0})->drawColor(), Color::clear());
}

TEST_F(DrawListTest, SpriteAndTextBoundsCullThem) {
    auto tex = std::make_shared<Texture2D>(200, 100);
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
