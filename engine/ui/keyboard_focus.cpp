/*
 * Moves a keyboard focus among the clickable widgets on screen, frames the focused one with four
 * thin images, and turns keys into clicks and scrolling. Process sets the order: a pointer press
 * hides the ring, Escape is dispatched, one branch handles Tab, Return or Space, or an arrow, and
 * the ring is placed last. The focus lives in one shared FocusState, where a plain widget pointer
 * is paired with a life token, so it is read through Current. The ring node is built on first need
 * and kept across scene loads.
 */
#include "engine/ui/keyboard_focus.hpp"

#include "engine/ui/back_key.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/input.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

namespace {

// Drawn above every other canvas.
constexpr int kRingSortingOrder = 32000;
const Color kRingColor{0.424f, 0.298f, 0.961f, 1.0f};

struct FocusState {
    Selectable* widget = nullptr;
    // Expires when the widget is destroyed; the raw pointer alone could not tell.
    std::weak_ptr<char> alive;
    // Set by Move and cleared by a pointer press. It may stay true without a widget, and then no
    // ring is drawn.
    bool ringShown = false;
    Node* ring = nullptr;
    Image* edges[4] = {nullptr, nullptr, nullptr, nullptr};
};

FocusState& State() {
    static FocusState s;
    return s;
}

// Clears the ring pointers when the engine tears the ring down with its scene.
class FocusRingNode : public BehaviourT<FocusRingNode> {
protected:
    void OnDestroy() override {
        // Without this reset EnsureRing would find a non-null ring and go on using a destroyed
        // node.
        FocusState& s = State();
        if (s.ring == node()) {
            s.ring = nullptr;
            std::fill(std::begin(s.edges), std::end(s.edges), nullptr);
        }
    }
};

// Returns the focused widget, or null once its token has expired, dropping the stale pointer
// before it can be dereferenced.
Selectable* Current() {
    FocusState& s = State();
    if (!s.widget || s.alive.expired()) {
        s.widget = nullptr;
        return nullptr;
    }
    return s.widget;
}

bool TakesClicks(const Selectable& s) { return dynamic_cast<const IPointerClickHandler*>(&s) != nullptr; }

// The widget must be enabled, interactable and clickable, and a raycast at its centre must hit
// something in its own subtree. A button covered by a dialog therefore fails, while one whose
// label takes the hit passes. Without an event system nothing is reachable.
bool IsReachable(Selectable& s) {
    if (!s.isActiveAndEnabled() || !s.IsInteractable() || !TakesClicks(s) || !s.node()) return false;
    RectTransform* rt = s.rectTransform();
    if (!rt) return false;
    Rect r = rt->screenRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(Screen::width) ||
        centre.y > static_cast<float>(Screen::height))
        return false;
    EventSystem* es = EventSystem::current();
    if (!es) return false;
    RaycastResult hit = es->Raycast(centre);
    return hit.node && hit.node->IsChildOf(*s.node());
}

void EnsureRing() {
    FocusState& s = State();
    if (s.ring) return;
    Node* n = Node::Create("KeyboardFocusRing");
    Node::DontDestroyOnLoad(n);
    RectTransform::Of(n)->Stretch();
    auto* canvas = n->AddComponent<Canvas>();
    canvas->sortingOrder = kRingSortingOrder;
    // Scale 1 makes the ring's units screen pixels, so screenRect values serve as positions and
    // sizes unchanged.
    canvas->SetScaleFactor(1.0f);
    n->AddComponent<FocusRingNode>();
    for (int i = 0; i < 4; ++i) {
        Node* e = Node::Create("Edge" + std::to_string(i), n);
        RectTransform* rt = RectTransform::Of(e);
        // With anchors and pivot at the bottom left, PlaceRing can write each part's x and y
        // directly.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        auto* img = e->AddComponent<Image>();
        img->color = kRingColor;
        // The ring must not take hits, or its edges, lying above every widget, could block the
        // raycast in IsReachable.
        img->raycastTarget = false;
        s.edges[i] = img;
    }
    s.ring = n;
}

void PlaceRing() {
    FocusState& s = State();
    const bool show = s.ringShown && Current();
    if (!show) {
        if (s.ring) s.ring->SetActive(false);
        return;
    }
    EnsureRing();
    s.ring->SetActive(true);
    Rect r = KeyboardFocus::ringRect();
    const float w = KeyboardFocus::kRingWidth;
    const Rect parts[4] = {
        {r.x, r.y, r.width, w},                       // bottom
        {r.x, r.y + r.height - w, r.width, w},        // top
        {r.x, r.y, w, r.height},                      // left
        {r.x + r.width - w, r.y, w, r.height},        // right
    };
    for (int i = 0; i < 4; ++i) {
        if (!s.edges[i]) continue;
        RectTransform* rt = s.edges[i]->rectTransform();
        rt->SetAnchoredPosition({parts[i].x, parts[i].y});
        rt->SetSizeDelta({parts[i].width, parts[i].height});
    }
}

}  // namespace

// Tests reachability afresh, so a widget covered since the last Process already gives null.
Node* KeyboardFocus::focused() {
    Selectable* w = Current();
    if (!w || !IsReachable(*w)) return nullptr;
    return w->node();
}

bool KeyboardFocus::ringVisible() { return State().ringShown && focused() != nullptr; }

Rect KeyboardFocus::ringRect() {
    Selectable* w = Current();
    if (!w || !State().ringShown || !w->rectTransform()) return {};
    Rect r = w->rectTransform()->screenRect();
    // Grows the rectangle outwards on each side: if gap and width added up to 5, a 100 x 40 widget
    // at (20, 30) would give 110 x 50 at (15, 25).
    const float g = kRingGap + kRingWidth;
    return {r.x - g, r.y - g, r.width + 2 * g, r.height + 2 * g};
}

std::vector<Selectable*> KeyboardFocus::Reachable() {
    // The screen rectangles and raycasts below need up-to-date positions.
    Canvas::ForceUpdateCanvases();
    std::vector<Selectable*> out;
    for (Canvas* c : Canvas::RootCanvasesInOrder()) {
        if (!c->node()) continue;
        for (Selectable* s : c->node()->GetComponentsInChildren<Selectable>())
            if (IsReachable(*s)) out.push_back(s);
    }
    // Reading order: rows from the top (16-pixel bands absorb small differences in height),
    // then left to right.
    auto key = [](Selectable* s) {
        // Screen y grows upwards, so the band is negated to put higher rows first: centres at y
        // 100 and 40 give -6 and -2.
        Rect r = s->rectTransform()->screenRect();
        float cy = r.y + r.height * 0.5f, cx = r.x + r.width * 0.5f;
        return std::pair<float, float>{-std::floor(cy / 16.0f), cx};
    };
    std::stable_sort(out.begin(), out.end(), [&](Selectable* a, Selectable* b) { return key(a) < key(b); });
    return out;
}

std::vector<Selectable*> KeyboardFocus::TabOrder() {
    std::vector<Selectable*> out = Reachable();
    std::erase_if(out, [](const Selectable* s) { return !s->keyboardFocusable; });
    return out;
}

void KeyboardFocus::Move(int step) {
    FocusState& s = State();
    std::vector<Selectable*> all = TabOrder();
    s.ringShown = true;
    if (all.empty()) {
        // Clear also turns ringShown off, so it is set again afterwards.
        Clear();
        s.ringShown = true;
        return;
    }
    Selectable* cur = Current();
    auto it = std::find(all.begin(), all.end(), cur);
    std::ptrdiff_t n = static_cast<std::ptrdiff_t>(all.size());
    // When the current widget is not in the order, a forward step starts at the first and a
    // backward one at the last. Otherwise the index wraps: with 3 widgets, step -1 from index 0
    // gives (0 - 1 + 3) % 3 = 2.
    std::ptrdiff_t i;
    if (it == all.end())
        i = step >= 0 ? 0 : n - 1;
    else
        i = ((it - all.begin()) + step % n + n) % n;
    s.widget = all[static_cast<std::size_t>(i)];
    // The token must change together with the widget, or Current would judge the new one by the
    // old one's life.
    s.alive = s.widget->aliveToken();
    PlaceRing();
}

bool KeyboardFocus::Activate() {
    Selectable* w = Current();
    if (!w || !IsReachable(*w)) return false;
    auto* click = dynamic_cast<IPointerClickHandler*>(w);
    if (!click) return false;
    // The handler sees a single left click of the mouse pointer at the widget's centre; no down or
    // up event is sent around it.
    PointerEventData e;
    e.pointerId = -1;
    e.button = PointerEventData::InputButton::Left;
    Rect r = w->rectTransform()->screenRect();
    e.position = e.pressPosition = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    e.clickCount = 1;
    e.eligibleForClick = true;
    click->OnPointerClick(e);
    return true;
}

void KeyboardFocus::Clear() {
    FocusState& s = State();
    s.widget = nullptr;
    s.alive.reset();
    s.ringShown = false;
    PlaceRing();
}

namespace {

// Axis 1 is vertical, 0 horizontal. The nearest enabled list at or above the focused widget wins,
// even when the ring is hidden.
ScrollRect* ListToScroll(int axis) {
    if (Selectable* w = Current(); w && w->node())
        for (Node* n = w->node(); n; n = n->parent())
            if (auto* sr = n->GetComponent<ScrollRect>(); sr && sr->isActiveAndEnabled() && (axis ? sr->vertical : sr->horizontal))
                return sr;
    // The topmost canvas first: an open dialog's list before the screen's under it.
    auto canvases = Canvas::RootCanvasesInOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (!(*it)->node()) continue;
        for (ScrollRect* sr : (*it)->node()->GetComponentsInChildren<ScrollRect>())
            if (axis ? sr->vertical : sr->horizontal) return sr;
    }
    return nullptr;
}

}  // namespace

bool EditingText() {
    EventSystem* es = EventSystem::current();
    Node* selected = es ? es->currentSelectedGameObject() : nullptr;
    return selected && selected->GetComponent<InputField>();
}

// Positive pages go up or left: the step is added to the vertical position but subtracted from the
// horizontal one. Clamping stops a step at either end.
bool KeyboardFocus::Scroll(int axis, float pages) {
    ScrollRect* sr = ListToScroll(axis);
    if (!sr || !sr->content()) return false;
    RectTransform* view = sr->viewport();
    const float viewSize = axis ? view->rect().height : view->rect().width;
    const float contentSize = axis ? sr->content()->rect().height : sr->content()->rect().width;
    // The length that does not fit the view, and the divisor of the step. A view of 1000 over
    // content of 3000 hides 2000, so one page moves 1000 * 0.8 / 2000 = 0.4. Content that fits
    // returns early, which also avoids dividing by zero.
    const float hidden = contentSize - viewSize;
    if (hidden <= 0.0f) return false;
    // Vertical positions run from 0 at the bottom to 1 at the top; horizontal from the left.
    const float step = pages * viewSize * 0.8f / hidden;
    if (axis)
        sr->SetVerticalNormalizedPosition(Mathf::Clamp01(sr->verticalNormalizedPosition() + step));
    else
        sr->SetHorizontalNormalizedPosition(Mathf::Clamp01(sr->horizontalNormalizedPosition() - step));
    return true;
}

void KeyboardFocus::Process() {
    FocusState& s = State();
    bool pointerPressed = Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1);
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) pointerPressed = true;
    // Only the ring goes; the widget is kept, so the next Tab continues from it if it is still in
    // the order.
    if (pointerPressed) s.ringShown = false;

    // The back key goes to its listeners once, whoever else reads the keys.
    if (Input::GetKeyDown(KeyCode::Escape)) BackKey::Dispatch();
    // At most one branch runs per frame, Tab first. Return and Space end the chain even when the
    // hidden ring keeps them from activating anything.
    if (Input::GetKeyDown(KeyCode::Tab)) {
        Move(Input::GetKey(KeyCode::LeftShift) ? -1 : 1);
    } else if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space)) {
        if (s.ringShown) Activate();
    } else if (EditingText()) {
        // Arrows move the caret of the field being edited.
    } else if (Input::GetKeyDown(KeyCode::DownArrow)) {
        Scroll(1, -1.0f);
    } else if (Input::GetKeyDown(KeyCode::UpArrow)) {
        Scroll(1, 1.0f);
    } else if (Input::GetKeyDown(KeyCode::RightArrow)) {
        Scroll(0, -1.0f);
    } else if (Input::GetKeyDown(KeyCode::LeftArrow)) {
        Scroll(0, 1.0f);
    }
    // The focused widget may have moved, been hidden or been covered since the last frame.
    if (s.ringShown && Current() && !IsReachable(*Current())) s.widget = nullptr;
    // Runs every frame, with or without a key, so the ring follows a moving widget and disappears
    // once the focus is dropped.
    PlaceRing();
}

}  // namespace engine
