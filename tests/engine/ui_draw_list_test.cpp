#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/mask.hpp"
#include "engine/ui/shadow.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_draw_list.hpp"
#include "ui_fixture.hpp"

using namespace engine;

using UiDrawList = uitest::CanvasFixture;

namespace {
std::vector<std::string> Names(const UIDrawList& list) {
    std::vector<std::string> out;
    for (const auto& it : list.items()) out.push_back((it.effect ? "~" : "") + it.graphic->node()->name);
    return out;
}
}  // namespace

TEST_F(UiDrawList, HierarchyOrderCanvasOrderClippingAndFading) {
    Node* panel = Box("panel", {0, 0, 500, 500});
    panel->AddComponent<RectMask2D>();
    Box("inside", {10, 10, 100, 100}, panel);
    Box("clippedAway", {600, 0, 100, 100}, panel);  // wholly outside the mask
    Node* label = Box("label", {10, 200, 200, 50}, panel, false);
    label->AddComponent<Text>()->text = "hi";
    label->AddComponent<Shadow>();
    Box("offscreen", {2000, 0, 100, 100});
    Node* faded = Box("faded", {0, 600, 100, 100});
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box("hidden", {0, 800, 100, 100})->GetComponent<Image>()->SetEnabled(false);
    auto* bar = Box("bar", {0, 900, 400, 20})->GetComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.25f;

    Node* overlay = Node::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = -1;  // made last, drawn first
    Node* back = Node::Create("back", overlay);
    RectTransform::Of(back)->Stretch();
    back->AddComponent<Image>();

    UIDrawList list;
    list.Build();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"back", "panel", "inside", "~label", "label", "faded", "bar"}));
    const auto& items = list.items();
    EXPECT_TRUE(items[2].clipped);
    EXPECT_EQ(items[2].clipRect, (Rect{0, 0, 500, 500}));
    EXPECT_FALSE(items[1].clipped);  // the mask clips what is below it, not itself
    EXPECT_FLOAT_EQ(items[5].color.a, 0.5f);
    EXPECT_FLOAT_EQ(items[6].screenBounds.width, 100);
    EXPECT_EQ(items[4].kind, UIDrawItem::Kind::Text);
    EXPECT_EQ(items[4].text().GenerateLayout().rich.plain, "hi");
}
