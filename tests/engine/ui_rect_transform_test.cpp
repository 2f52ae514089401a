/*
 * Checks the arithmetic that turns anchors, pivot, anchored position and size delta into
 * rectangles, and the canvas scaling on top of it. The fixture tests place one child in a parent
 * of known size, change one side of the relation and read the other: local position, offsets,
 * world corners or a point mapped from the screen. The scaler is then tested alone as a plain
 * calculation, and the last test joins both by following a corner node to its pixels before and
 * after a change of screen size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "platform/headless/headless_runner.hpp"

using namespace engine;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

// A 400 x 200 parent with its pivot at the centre, so its rect is (-200,-100)..(200,100).
struct RectFixture : ::testing::Test {
    // Members are initialised in this order: the runner exists before any node, and each transform
    // is taken from a node already made.
    platform::HeadlessRunner runner;
    Node* parentNode = Node::Create("parent");
    RectTransform* parent = RectTransform::Of(parentNode);
    Node* childNode = Node::Create("child", parentNode);
    RectTransform* child = RectTransform::Of(childNode);
    void SetUp() override { parent->SetSizeDelta({400, 200}); }
};

struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;         // expected local rect
    Vector2 local;     // expected node localPosition
    // Distances of the lower-left and upper-right corners from their anchors. offsetMin is
    // anchoredPosition - pivot * sizeDelta, and offsetMax adds sizeDelta to that: position -5,
    // pivot 1 and width 30 give -35 and -5.
    Vector2 offsetMin, offsetMax;
};

}  // namespace

TEST_F(RectFixture, AnchorsPivotAndSizeDeltaGiveRectAndPosition) {
    // The size is the anchor span times the parent's size plus the size delta, and the rect starts
    // at -pivot * size. With anchors .25 to .75 the width is 0.5 * 400 = 200; the left anchor lies
    // at -100, so a shift of 5 puts the node at -95. In the full stretch, 400 - 20 gives 380.
    const RectCase cases[] = {
        {"centred fixed size", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50},
         {-50, -25, 100, 50}, {0, 0}, {-50, -25}, {50, 25}},
        {"lower-left anchor, pivot at corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
         {0, 0, 100, 50}, {-190, -80}, {10, 20}, {110, 70}},
        {"upper-right anchor, pivot upper-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 40},
         {-30, -40, 30, 40}, {195, 95}, {-35, -45}, {-5, -5}},
        {"full stretch with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10},
         {-190, -95, 380, 190}, {0, 0}, {10, 5}, {-10, -5}},
        {"horizontal stretch, top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 60},
         {-200, -60, 400, 60}, {0, 100}, {0, -60}, {0, 0}},
        {"stretch with pivot off centre and a shift", {.25f, 0}, {.75f, 1}, {0, 0}, {5, 0}, {0, 0},
         {0, 0, 200, 200}, {-95, -100}, {5, 0}, {5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same child serves every case, so all four inputs are set each time and nothing
        // carries over.
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(child->rect(), c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        EXPECT_FLOAT_EQ(childNode->localPosition.x, c.local.x);
        EXPECT_FLOAT_EQ(childNode->localPosition.y, c.local.y);
        EXPECT_FLOAT_EQ(child->offsetMin().x, c.offsetMin.x);
        EXPECT_FLOAT_EQ(child->offsetMin().y, c.offsetMin.y);
        EXPECT_FLOAT_EQ(child->offsetMax().x, c.offsetMax.x);
        EXPECT_FLOAT_EQ(child->offsetMax().y, c.offsetMax.y);
    }
}

TEST_F(RectFixture, OffsetsAndSizeSettersKeepTheOtherEdge) {
    child->Stretch();
    // With the pivot off centre, moving one edge has to change both size and position, or the
    // opposite edge would drift.
    child->SetPivot({0.25f, 0.75f});
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    // Left edge 10 in from the parent's left, right edge 30 in from its right.
    Rect r = child->rect();
    EXPECT_FLOAT_EQ(r.width, 400 - 10 - 30);
    EXPECT_FLOAT_EQ(r.height, 200 - 20 - 40);
    // World corners run from lower-left through upper-left to upper-right at indices 0, 1 and 2.
    // The parent is centred on the origin, so its edges are at -200, 200, -100 and 100.
    auto corners = child->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[0].x, -200 + 10);
    EXPECT_FLOAT_EQ(corners[0].y, -100 + 20);
    EXPECT_FLOAT_EQ(corners[2].x, 200 - 30);
    EXPECT_FLOAT_EQ(corners[2].y, 100 - 40);

    // A fixed-size child grows about its pivot; a stretched one only changes its size delta.
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child->rect().width, 100);
    // The anchors still span the parent's 400, so a width of 100 is stored as a delta of -300.
    EXPECT_FLOAT_EQ(child->sizeDelta().x, 100 - 400);

    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    // The corners are a copy taken earlier and must be read again after the change.
    corners = child->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[1].y, 100 - 15);
    EXPECT_FLOAT_EQ(corners[0].y, 100 - 15 - 50);
}

TEST_F(RectFixture, ParentResizeMovesAnchoredChildrenAndDirectMovesAreKept) {
    child->SetAnchors({1, 0}, {1, 0});
    child->SetAnchoredPosition({-10, 10});
    // The anchor is the parent's right edge at 200, and 10 to the left of it is 190. Both anchors
    // coincide, so the child's size does not enter.
    EXPECT_FLOAT_EQ(childNode->localPosition.x, 190);
    parent->SetSizeDelta({600, 200});
    EXPECT_FLOAT_EQ(childNode->localPosition.x, 290);  // still 10 from the right edge

    // Code that moves the node itself moves the anchored position with it.
    childNode->SetLocalPosition(childNode->localPosition + Vector3{5, 0, 0});
    // The node is now at 295 and the anchor at 300, which leaves -5. That offset, not the local
    // position, survives the next resize: 200 - 5 = 195.
    EXPECT_FLOAT_EQ(child->anchoredPosition().x, -5);
    parent->SetSizeDelta({400, 200});
    EXPECT_FLOAT_EQ(childNode->localPosition.x, 195);
}

TEST_F(RectFixture, ScreenPointToLocalPointFollowsScaleAndPosition) {
    parentNode->SetLocalPosition({500, 300, 0});
    parentNode->SetLocalScale({2, 2, 1});
    child->SetSizeDelta({50, 50});
    child->SetAnchoredPosition({20, 0});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*child, {560, 310}, local));
    // Undo the parent first, then the child: (560 - 500) / 2 - 20 = 10 and (310 - 300) / 2 = 5.
    EXPECT_FLOAT_EQ(local.x, 10);
    EXPECT_FLOAT_EQ(local.y, 5);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*child, {560, 310}));
    // This point maps to x = 30, outside the child's half width of 25.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*child, {600, 310}));
    parentNode->SetLocalScale({0, 0, 1});
    // A zero scale cannot be inverted, so the call reports failure and `local` is not read.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*child, {560, 310}, local));
}

// The width and height ratios against 1080 x 1920 are blended as logarithms. For 2160 x 960 they
// are 2 and 0.5, whose logs cancel to give 1, where a plain average would give 1.25.
TEST(CanvasScalerTest, MatchBlendsWidthAndHeightInLogSpace) {
    CanvasScaler s;
    struct Case {
        float w, h, match, expected;
    } cases[] = {
        {1080, 1920, 0.0f, 1.0f},    {1080, 1920, 1.0f, 1.0f},  {540, 960, 0.5f, 0.5f},
        {1440, 2560, 0.0f, 1.3333334f},
        {720, 1920, 0.0f, 0.6666667f},  // narrow phone: width rules at 0
        {720, 1920, 1.0f, 1.0f},        // height rules at 1
        {720, 1920, 0.5f, std::sqrt(0.6666667f)},
        {2160, 960, 0.5f, 1.0f},  // twice as wide, half as high: the log blend keeps 1
    };
    for (const auto& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor({c.w, c.h}), c.expected, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
    // The loop leaves match at 0.5, which would give about 0.816 here. Expand takes the smaller
    // ratio and Shrink the larger, so neither uses it.
    s.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    EXPECT_NEAR(s.ComputeScaleFactor({720, 1920}), 720.0f / 1080.0f, 1e-6f);
    s.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
    EXPECT_NEAR(s.ComputeScaleFactor({720, 1920}), 1.0f, 1e-6f);
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor({720, 1920}), 2);
}

TEST(CanvasTest, RootCanvasCoversTheScreenInReferenceUnits) {
    platform::HeadlessRunner runner(720, 1280);
    Node* root = Node::Create("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    Node* corner = Node::Create("corner", root);
    auto* rt = RectTransform::Of(corner);
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({108, 192});
    Canvas::ForceUpdateCanvases();

    auto* canvas = root->GetComponent<Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), 720.0f / 1080.0f, 1e-5f);
    // Dividing 720 x 1280 by the factor 2/3 gives the reference size back, centred on the pivot.
    ExpectRect(canvas->rectTransform()->rect(), -540, -960, 1080, 1920);
    // A tenth of the reference canvas in the upper-right corner is a tenth of the screen there.
    Rect s = rt->screenRect();
    // 108 x 192 units shrink to 72 x 128 pixels, so the left edge is 720 - 72 and the bottom 1280
    // - 128.
    EXPECT_NEAR(s.x, 648, 1e-3);
    EXPECT_NEAR(s.y, 1152, 1e-3);
    EXPECT_NEAR(s.width, 72, 1e-3);
    EXPECT_NEAR(s.height, 128, 1e-3);

    // A new window size is picked up on the next update.
    Screen::Set(1080, 1920, 440);
    Canvas::ForceUpdateCanvases();
    // At the reference size the factor is 1, so the left edge is 1080 - 108.
    EXPECT_NEAR(rt->screenRect().x, 972, 1e-3);
}
