/*
 * Builds UIDrawList from small interfaces and checks what is drawn, in which order, with what clip
 * and color, and when the node tree has to be walked again. Tests lay out named boxes through the
 * canvas fixture, call Build and compare the item names. Canvases come in order of sortingOrder
 * and nodes in hierarchy order within them; what is hidden, fully transparent, without area or out
 * of view is left out. The list is a snapshot, so a change shows after the next Build.
 */
#include <gtest/gtest.h>

#include <functional>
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
    // The "~" marks items that an effect such as Shadow adds, which otherwise carry the same node
    // name as the graphic itself.
    for (const auto& it : list.items()) out.push_back((it.effect ? "~" : "") + it.graphic->node()->name);
    return out;
}
}  // namespace

TEST_F(UiDrawList, HierarchyOrderCanvasOrderClippingAndFading) {
    Node* panel = Box("panel", {0, 0, 500, 500});
    panel->AddComponent<RectMask2D>();
    Box("inside", {10, 10, 100, 100}, panel);
    // Starts at x = 600 while the mask ends at 500, so nothing of it could show and it gets no
    // item at all.
    Box("clippedAway", {600, 0, 100, 100}, panel);  // wholly outside the mask
    // The last argument leaves out the box's image, so the text added next is the node's graphic.
    Node* label = Box("label", {10, 200, 200, 50}, panel, false);
    label->AddComponent<Text>()->text = "hi";
    label->AddComponent<Shadow>();
    Box("offscreen", {2000, 0, 100, 100});
    Node* faded = Box("faded", {0, 600, 100, 100});
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box("hidden", {0, 800, 100, 100})->GetComponent<Image>()->SetEnabled(false);
    auto* bar = Box("bar", {0, 900, 400, 20})->GetComponent<Image>();
    bar->type = Image::Type::Filled;
    // A quarter of the width of 400 is filled, which is why the item's bounds are 100 wide further
    // down.
    bar->fillAmount = 0.25f;

    Node* overlay = Node::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = -1;  // made last, drawn first
    Node* back = Node::Create("back", overlay);
    RectTransform::Of(back)->Stretch();
    back->AddComponent<Image>();

    UIDrawList list;
    list.Build();
    // The shadow comes before its label so that the text is drawn over it. The clipped, offscreen
    // and disabled boxes are missing.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"back", "panel", "inside", "~label", "label", "faded", "bar"}));
    const auto& items = list.items();
    EXPECT_TRUE(items[2].clipped);
    EXPECT_EQ(items[2].clipRect, (Rect{0, 0, 500, 500}));
    EXPECT_FALSE(items[1].clipped);  // the mask clips what is below it, not itself
    // The group's alpha is multiplied into the item's color: 1 * 0.5.
    EXPECT_FLOAT_EQ(items[5].color.a, 0.5f);
    EXPECT_FLOAT_EQ(items[6].screenBounds.width, 100);
    EXPECT_EQ(items[4].kind, UIDrawItem::Kind::Text);
    EXPECT_EQ(items[4].text().GenerateLayout().rich.plain, "hi");
}

// Each step changes the interface and names what the next frame's list holds, and whether the
// tree had to be walked again for it (colors and alphas are read fresh without one).
TEST_F(UiDrawList, EveryChangeShowsOnTheNextBuildAndOnlyTreeChangesWalkAgain) {
    Node* a = Box("a", {0, 0, 100, 100});
    Node* b = Box("b", {200, 0, 100, 100});
    // Starts out of view, so it is in the tree but not in the first list.
    Node* off = Box("off", {2000, 0, 100, 100});
    Node* hidden = Box("hidden", {0, 300, 100, 100});
    hidden->SetActive(false);
    Node* group = Box("group", {0, 500, 500, 100}, nullptr, false);
    auto* fade = group->AddComponent<CanvasGroup>();
    Node* c = Box("c", {0, 0, 100, 100}, group);
    Node* d = nullptr;

    // Adds the alpha to names that are partly transparent, cut to three characters: 0.5 becomes
    // "0.500000" and then "0.5".
    auto names = [](const UIDrawList& list) {
        std::string s;
        for (const auto& it : list.items()) {
            s += (s.empty() ? "" : " ") + it.graphic->node()->name;
            if (it.color.a < 1) s += ":" + std::to_string(it.color.a).substr(0, 3);
        }
        return s;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* drawn;
        bool walks;
    };
    // The steps build on each other and cannot be reordered: "d" is null until the fifth makes it,
    // and each expected list includes all changes before it. A color with alpha 0 drops its item
    // without a walk, while switching the graphic off needs one.
    const Step steps[] = {
        {"nothing", [] {}, "a b c", false},
        {"a node moves into view", [&] { RectTransform::Of(off)->SetAnchoredPosition({400, 0}); }, "a b off c", true},
        {"a node hides", [&] { a->SetActive(false); }, "b off c", true},
        {"a hidden node shows", [&] { hidden->SetActive(true); }, "b off hidden c", true},
        {"a node comes", [&] { d = Box("d", {0, 700, 100, 100}); }, "b off hidden c d", true},
        {"a group fades", [&] { fade->alpha = 0.5f; }, "b off hidden c:0.5 d", false},
        {"a color fades out", [&] { fade->alpha = 1; c->GetComponent<Image>()->color.a = 0; }, "b off hidden d", false},
        {"a graphic is switched off", [&] { b->GetComponent<Image>()->SetEnabled(false); }, "off hidden d", true},
        {"a node moves to the front", [&] { d->SetAsFirstSibling(); }, "d off hidden", true},
        {"a node shrinks to nothing", [&] { RectTransform::Of(off)->SetSizeDelta({0, 100}); }, "d hidden", true},
        {"a node is destroyed", [&] { Node::Destroy(hidden); }, "d", true},
        {"a color comes back", [&] { c->GetComponent<Image>()->color.a = 1; }, "d c", false},
        {"a parent moves away", [&] { RectTransform::Of(group)->SetAnchoredPosition({3000, 500}); }, "d", true},
    };
    // One list serves all steps, because the test is about what it can reuse from its last walk.
    UIDrawList list;
    // The first Build has to walk the tree; doing it here lets the "nothing" step expect no walk.
    list.Build();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const auto walks = list.walkCount();
        s.change();
        list.Build();
        EXPECT_EQ(names(list), s.drawn);
        // Asks just whether the count grew, so more than one walk for a change would also pass.
        EXPECT_EQ(list.walkCount() > walks, s.walks);
        // Once the frame is over (a destroyed node has left the tree), nothing walks again.
        runner.RunFrames(1);
        list.Build();
        EXPECT_EQ(names(list), s.drawn);
        // Read after the extra Build, since a destroyed node leaving the tree may itself have
        // caused a walk. From here the count must stay the same.
        const auto settled = list.walkCount();
        runner.RunFrames(2);
        list.Build();
        EXPECT_EQ(list.walkCount(), settled);
    }
}
