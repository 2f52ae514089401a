#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// A 400 x 400 horizontal view at screen (100, 100) over content 1200 wide with three 400-wide
// buttons, on a reference-sized screen (one reference unit = one pixel).
struct ScrollFixture : uitest::CanvasFixture {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<std::string> clicks;
    int beginDrags = 0;

    void SetUp() override {
        CanvasFixture::SetUp();
        Node* view = Box("Palette", {100, 100, 400, 400});
        Node* viewport = Node::Create("Viewport", view);
        RectTransform::Of(viewport)->Stretch();
        viewport->AddComponent<RectMask2D>();
        Node* c = Node::Create("Content", viewport);
        content = RectTransform::Of(c);
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({1200, 400});
        for (int i = 0; i < 3; ++i) {
            Node* b = Node::Create(std::to_string(i), c);
            auto* brt = RectTransform::Of(b);
            brt->SetAnchors({0, 1}, {0, 1});
            brt->SetPivot({0, 1});
            brt->SetAnchoredPosition({400.0f * static_cast<float>(i), 0});
            brt->SetSizeDelta({400, 400});
            b->AddComponent<Image>();
            b->AddComponent<Button>()->onClick.AddListener([this, i] { clicks.push_back(std::to_string(i)); });
        }
        scroll = view->AddComponent<ScrollRect>();
        scroll->vertical = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->onBeginDrag.AddListener([this](PointerEventData&) { ++beginDrags; });
        runner.RunFrames(1);
    }

    // Finger down at x, moved by dx per frame for `frames` frames, then lifted.
    void Swipe(float x, float dx, int frames, float y = 300) { Drag(x, y, x + dx * static_cast<float>(frames), y, frames); }
};

}  // namespace

TEST_F(ScrollFixture, NormalizedPositionMapsTheHiddenWidth) {
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    struct {
        float value, anchoredX;
    } cases[] = {{0.5f, -400}, {1, -800}, {0.25f, -200}, {0, 0}};
    for (auto c : cases) {
        scroll->SetHorizontalNormalizedPosition(c.value);
        EXPECT_FLOAT_EQ(content->anchoredPosition().x, c.anchoredX) << c.value;
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.value, 1e-6) << c.value;
    }
    // Content that fits the view cannot scroll.
    content->SetSizeDelta({300, 400});
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

TEST_F(ScrollFixture, SwipeGlidesDeceleratesAndStopsAtTheEnd) {
    Swipe(450, -20, 5);  // 100 px to the left over five frames
    EXPECT_EQ(beginDrags, 1);
    float released = content->anchoredPosition().x;
    EXPECT_LT(released, -70);
    float v0 = scroll->velocity().x;
    ASSERT_LT(v0, -100);  // still moving left

    // The glide loses speed by decelerationRate per second of virtual time.
    runner.RunFrames(60);
    EXPECT_NEAR(scroll->velocity().x, v0 * 0.135f, std::fabs(v0) * 0.02f);
    EXPECT_LT(content->anchoredPosition().x, released);
    runner.RunSeconds(5);
    EXPECT_FLOAT_EQ(scroll->velocity().x, 0);

    // A hard fling stops at the right end instead of leaving the content.
    Swipe(450, -150, 3);
    runner.RunSeconds(3);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -800);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);

    // StopMovement ends a glide at once.
    Swipe(300, 40, 3);
    scroll->StopMovement();
    float held = content->anchoredPosition().x;
    runner.RunFrames(10);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, held);
}

TEST_F(ScrollFixture, ElasticContentSpringsBackFromPastTheStart) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    Swipe(200, 30, 4);  // pull to the right, past the start
    EXPECT_GT(content->anchoredPosition().x, 0);
    EXPECT_LT(content->anchoredPosition().x, 120);  // resisted: less than the finger moved
    runner.RunSeconds(2);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5);
}

TEST_F(ScrollFixture, ButtonInTheViewClicksOnTapButScrollsWhenDragged) {
    runner.Tap(150, 300);
    EXPECT_EQ(clicks, std::vector<std::string>{"0"});

    // Under the drag threshold it is still a tap.
    runner.TouchDown(0, 150, 300);
    runner.RunFrames(1);
    runner.TouchMove(0, 156, 300);
    runner.RunFrames(1);
    runner.TouchUp(0);
    runner.RunFrames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(beginDrags, 0);

    clicks.clear();
    Swipe(450, -10, 4);  // starts on button 1 and moves 40 px
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(beginDrags, 1);
    EXPECT_LT(content->anchoredPosition().x, -20);
}
