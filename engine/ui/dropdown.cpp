/*
 * Show builds the list from new nodes under the root canvas and Hide destroys it, so an open list
 * holds the options as they were when it opened. The list pointer doubles as the open state.
 * Because options can be edited directly, the stored index may fall out of range; reads therefore
 * go through value(), which clamps it. Picking an item runs SetValue, which updates the caption
 * and may raise onValueChanged, and then Hide.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace engine {

// list_ and blocker_ are left out on purpose: a copy starts closed and cannot destroy the list of
// the original. IEventSystemHandler is named because a virtual base is constructed by the most
// derived class.
Dropdown::Dropdown(const Dropdown& o)
    : IEventSystemHandler(o),
      ComponentT<Dropdown, Selectable>(o),
      options(o.options),
      onValueChanged(o.onValueChanged),
      itemHeight(o.itemHeight),
      maxListHeight(o.maxListHeight),
      listColor(o.listColor),
      itemColor(o.itemColor),
      selectedItemColor(o.selectedItemColor),
      itemTextColor(o.itemTextColor),
      itemFontSize(o.itemFontSize),
      value_(o.value_),
      caption_(o.caption_) {}

void Dropdown::Awake() {
    Selectable::Awake();
    if (caption_.empty() && node()->Find("Label")) caption_.SetPath("Label");
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the root canvas, not under this node, so disabling the control would
    // otherwise leave it open.
    Hide();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

int Dropdown::value() const {
    if (options.empty()) return 0;
    return std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::Set(int v, bool notify) {
    // Read through value(), so pulling a stale index back into range is no change: with three
    // options and value_ 7, Set(2, true) stores 2 without an event.
    int before = value();
    value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    // Comes before the event, so listeners find the caption already showing the new option.
    RefreshShownValue();
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    Text* t = captionText();
    if (!t) return;
    t->text = options.empty() ? std::string{} : options[static_cast<std::size_t>(value())].text;
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    if (isExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (isExpanded() || !isActiveAndEnabled() || options.empty()) return;
    Canvas* c = node()->GetComponentInParent<Canvas>();
    if (!c) return;
    Node* root = c->rootCanvas()->node();
    RectTransform* rootRt = RectTransform::Of(root);
    // The corners and the root rectangle read below must match the current screen and layout.
    Canvas::ForceUpdateCanvases();

    // A full-screen catcher under the list: a press outside the list closes it.
    blocker_ = Node::Create("Blocker", root);
    RectTransform::Of(blocker_)->Stretch();
    auto* shade = blocker_->AddComponent<Image>();
    shade->color = Color::clear();
    blocker_->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });

    // The list, placed in the root canvas's space below the control.
    auto corners = rectTransform()->GetWorldCorners();
    Vector2 lowerLeft = root->InverseTransformPoint(corners[0]).xy();
    Vector2 upperRight = root->InverseTransformPoint(corners[2]).xy();
    float width = upperRight.x - lowerLeft.x;
    float rowH = itemHeight > 0 ? itemHeight : std::max(1.0f, upperRight.y - lowerLeft.y);
    float full = rowH * static_cast<float>(options.size());
    // Ten rows of 100 need 1000 and are cut to the default 800. The inner max keeps room for one
    // row when maxListHeight is smaller than that.
    float listH = std::min(full, std::max(rowH, maxListHeight));
    Rect canvasRect = rootRt->rect();
    // The list goes above only when it would cross the bottom edge and fits over the control; if
    // neither side has room it stays below.
    bool below = lowerLeft.y - listH >= canvasRect.yMin() || upperRight.y + listH > canvasRect.yMax();

    list_ = Node::Create("Dropdown List", root);
    auto* lrt = RectTransform::Of(list_);
    // FitToScreen puts the root's pivot at its centre, so with centre anchors a point in root
    // space serves directly as the anchored position. The pivot set next makes that point the
    // list's top left corner.
    lrt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    lrt->SetPivot({0, 1});
    lrt->SetSizeDelta({width, listH});
    lrt->SetAnchoredPosition({lowerLeft.x, below ? lowerLeft.y : upperRight.y + listH});
    list_->AddComponent<Image>()->color = listColor;

    Node* viewport = Node::Create("Viewport", list_);
    RectTransform::Of(viewport)->Stretch();
    viewport->AddComponent<RectMask2D>();
    Node* content = Node::Create("Content", viewport);
    auto* crt = RectTransform::Of(content);
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, full});
    auto* scroll = list_->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;

    Text* caption = captionText();
    int fontSize = itemFontSize > 0 ? itemFontSize : (caption ? caption->fontSize.get() : 14);
    for (std::size_t i = 0; i < options.size(); ++i) {
        Node* item = Node::Create("Item " + std::to_string(i), content);
        auto* irt = RectTransform::Of(item);
        irt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, rowH * static_cast<float>(i), rowH);
        // Keeps the vertical placement just made and stretches the row across its parent; a width
        // delta of 0 then means full width.
        irt->SetAnchors({0, irt->anchorMin().y}, {1, irt->anchorMax().y});
        irt->SetSizeDelta({0, rowH});
        auto* bg = item->AddComponent<Image>();
        bg->color = static_cast<int>(i) == value() ? selectedItemColor : itemColor;
        int index = static_cast<int>(i);
        // The index is captured by value because the loop is long over at the click. Listeners of
        // onValueChanged run while the list is still open.
        item->AddComponent<Button>()->onClick.AddListener([this, index] {
            SetValue(index);
            Hide();
        });
        Node* label = Node::Create("Item Label", item);
        auto* lr = RectTransform::Of(label);
        lr->Stretch();
        lr->SetOffsetMin({20, 0});
        lr->SetOffsetMax({-20, 0});
        auto* t = label->AddComponent<Text>();
        t->text = options[i].text;
        t->supportRichText = false;
        t->fontSize = fontSize;
        t->color = itemTextColor;
        t->alignment = TextAnchor::MiddleLeft;
        t->raycastTarget = false;
    }
    // Keep the chosen option in view.
    if (full > listH) scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(value()) / static_cast<float>(options.size() - 1));
}

// Clearing the pointers makes isExpanded() false at once and a second call harmless.
void Dropdown::Hide() {
    if (list_) Node::Destroy(list_);
    if (blocker_) Node::Destroy(blocker_);
    list_ = nullptr;
    blocker_ = nullptr;
}

}  // namespace engine
