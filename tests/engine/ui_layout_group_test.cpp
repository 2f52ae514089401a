/*
 * Checks how layout groups and the size fitter arrange children, by comparing the rectangles left
 * after a canvas update with sums worked out by hand. The fixture supplies a group and a maker of
 * children with preferred sizes; each group test adds the layout component it needs and reads
 * results relative to the group's upper-left corner. Some steps force the update and others run a
 * frame, so both routes to a new layout are exercised. The last test fits a lone text instead,
 * using the font's own metrics.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// One 500 x 100 group at the screen's lower-left.
struct LayoutFixture : uitest::CanvasFixture {
    Node* group = nullptr;

    void SetUp() override {
        CanvasFixture::SetUp();
        group = Box("Group", {0, 0, 500, 100}, nullptr, false);
    }
    // The preferred size goes to the LayoutElement while `size` is the child's own rectangle, so a
    // test can tell which of the two a group used. Tests pass -1 for an axis whose preferred size
    // plays no part in their sums.
    Node* Child(float prefW, float prefH, Vector2 size = {60, 30}) {
        Node* n = Node::Create("c" + std::to_string(group->childCount()), group);
        RectTransform::Of(n)->SetSizeDelta(size);
        auto* le = n->AddComponent<LayoutElement>();
        le->SetPreferredWidth(prefW);
        le->SetPreferredHeight(prefH);
        return n;
    }
    // The child's rectangle relative to the group's upper-left corner, y measured down.
    static Rect FromTopLeft(Node* group, Node* child) {
        // Pending layout has to be applied before the rectangles are read. The screen is
        // reference-sized, so pixel differences equal layout units.
        Canvas::ForceUpdateCanvases();
        Rect g = RectTransform::Of(group)->screenRect();
        Rect c = RectTransform::Of(child)->screenRect();
        // Screen y grows upward, so the top edges are subtracted: a group top at 100 and a child
        // top at 95 give y = 5.
        return {c.x - g.x, g.yMax() - c.yMax(), c.width, c.height};
    }
};

void ExpectRectNear(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 0.01f);
    EXPECT_NEAR(r.y, want.y, 0.01f);
    EXPECT_NEAR(r.width, want.width, 0.01f);
    EXPECT_NEAR(r.height, want.height, 0.01f);
}

}  // namespace

// Padding leaves an inner area of 460 x 95. Preferred widths plus two gaps take 220, leaving 240,
// or 80 more per child when shared: 180, 130, 130. Uncontrolled children take 3 * 60 + 20 = 200,
// so centring starts at 20 + 260 / 2 = 150 and right alignment at 20 + 260 = 280. Vertically,
// centring gives 5 + 65 / 2 = 37.5.
TEST_F(LayoutFixture, HorizontalGroupPlacesChildrenByPaddingSpacingAndAlignment) {
    struct Case {
        const char* name;
        bool control, expand;
        TextAnchor align;
        Rect want[3];
    } cases[] = {
        {"controlled, packed left", true, false, TextAnchor::UpperLeft,
         {{20, 5, 100, 40}, {130, 5, 50, 40}, {190, 5, 50, 40}}},
        {"controlled, surplus shared", true, true, TextAnchor::UpperLeft,
         // 240 spare over three flexible children; heights expand to the inner 95
         {{20, 5, 180, 95}, {210, 5, 130, 95}, {350, 5, 130, 95}}},
        {"own sizes, centred", false, false, TextAnchor::MiddleCenter,
         {{150, 37.5f, 60, 30}, {220, 37.5f, 60, 30}, {290, 37.5f, 60, 30}}},
        {"own sizes, lower right", false, false, TextAnchor::LowerRight,
         {{280, 70, 60, 30}, {350, 70, 60, 30}, {420, 70, 60, 30}}},
    };
    auto* h = group->AddComponent<HorizontalLayoutGroup>();
    h->padding = {20, 20, 5, 0};
    h->spacing = 10;
    Node* kids[3] = {Child(100, 40), Child(50, 40), Child(50, 40)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h->childControlWidth = h->childControlHeight = c.control;
        h->childForceExpandWidth = h->childForceExpandHeight = c.expand;
        h->childAlignment = c.align;
        // The controlled cases overwrite the children's sizes. Without this reset, the own-size
        // cases would start from what the case before them left behind.
        for (Node* k : kids) RectTransform::Of(k)->SetSizeDelta({60, 30});
        for (int i = 0; i < 3; ++i) ExpectRectNear(FromTopLeft(group, kids[i]), c.want[i]);
    }
}

TEST_F(LayoutFixture, VerticalGroupWithFitterGrowsWithShownChildren) {
    auto* v = group->AddComponent<VerticalLayoutGroup>();
    v->padding = {0, 0, 10, 10};
    v->spacing = 4;
    v->childForceExpandHeight = false;
    auto* fit = group->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Node* a = Child(-1, 50);
    Child(-1, 30);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(RectTransform::Of(group)->rect().height, 10 + 50 + 4 + 30 + 10);

    // Hiding a child, or adding one as the gallery does with tiles, lays the group out again.
    a->SetActive(false);
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(RectTransform::Of(group)->rect().height, 10 + 30 + 10);
    // Index 1 still means the 30-high child, since the hidden one keeps its place in the child
    // list.
    Node* copy = Node::Instantiate(*group->GetChild(1), group);
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(RectTransform::Of(group)->rect().height, 10 + 30 + 4 + 30 + 10);
    // The copy comes after the padding, the visible child and one gap, at y = 44. It spans the
    // full 500 because the fitter changes height alone.
    ExpectRectNear(FromTopLeft(group, copy), {0, 10 + 30 + 4, 500, 30});

    // An ignored child keeps its own place.
    Node* free = Child(-1, 500);
    free->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    runner.RunFrames(1);
    // Had the 500-high child been counted, the height would be far above these 84 units.
    EXPECT_FLOAT_EQ(RectTransform::Of(group)->rect().height, 10 + 30 + 4 + 30 + 10);
}

TEST_F(LayoutFixture, GridFillsRowsOfFixedColumnsFromTheStartCorner) {
    auto* g = group->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->padding = {8, 0, 6, 0};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    group->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<Node*> kids;
    for (int i = 0; i < 7; ++i) kids.push_back(Child(-1, -1));
    // A column step is 100 + 10 and a row step 50 + 5. Child 2 is therefore at x = 8 + 220, child
    // 3 starts the second row, and child 6 is alone in the third. The cell size replaces the
    // children's own 60 x 30.
    ExpectRectNear(FromTopLeft(group, kids[0]), {8, 6, 100, 50});
    ExpectRectNear(FromTopLeft(group, kids[2]), {8 + 220, 6, 100, 50});
    ExpectRectNear(FromTopLeft(group, kids[3]), {8, 6 + 55, 100, 50});
    ExpectRectNear(FromTopLeft(group, kids[6]), {8, 6 + 110, 100, 50});
    EXPECT_FLOAT_EQ(RectTransform::Of(group)->rect().height, 6 + 3 * 50 + 2 * 5);

    g->startCorner = GridLayoutGroup::Corner::UpperRight;  // a field change is picked up too
    runner.RunFrames(1);
    // Filling from the right starts in the third column of the block, x = 228, not at the right
    // edge of the 500-wide group.
    ExpectRectNear(FromTopLeft(group, kids[0]), {8 + 220, 6, 100, 50});
}

TEST_F(LayoutFixture, FitterSizesATextToItsWords) {
    Node* label = Node::Create("Label", canvas);
    auto* t = label->AddComponent<Text>();
    t->fontSize = 20;
    t->text = "ab cd";
    auto* fit = label->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    const FontMetrics& fm = Text::fontMetrics();
    // One advance stands for all four letters, so the sum relies on a, b, c and d being equally
    // wide in these metrics.
    float want = 4 * fm.Advance(U'a', 20, FontStyle::Normal) + fm.Advance(U' ', 20, FontStyle::Normal);
    EXPECT_FLOAT_EQ(RectTransform::Of(label)->rect().width, want);
    EXPECT_FLOAT_EQ(RectTransform::Of(label)->rect().height, fm.LineHeight(20));
    t->text = "ab cd\nef";
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(RectTransform::Of(label)->rect().height, 2 * fm.LineHeight(20));
}
