/*
 * Process turns touches, or the mouse when there are none, into pointer events for interface
 * nodes. It casts into the root canvases from the top one down, then walks from the node hit
 * towards the root to find the handler for an event. A PointerState carries the press, click and
 * drag targets from Press through Move to Release, and targets are checked again between calls
 * because a handler may destroy or disable them. Several systems may be enabled, but only the
 * current one processes input.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/keyboard_focus.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/ui_kind.hpp"

namespace engine {

namespace {

// Shares the key space of pointers_ with finger ids, so no finger may use this value.
constexpr int kMouseId = -1;
constexpr double kMultiClickTime = 0.3;

// The screen point in a node's own coordinates; interface transforms are 2D (scale and a turn
// about z), so the 2 x 2 part and the translation are all that matter.
bool LocalPoint(const Matrix4x4& m, Vector2 p, Vector2& local) {
    // Inverts the 2 x 2 part directly. With scale 2 and translation (100, 50), the point (140, 70)
    // leaves (40, 20) after the subtraction, det is 4 and the local point is (20, 10).
    float a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1];
    float det = a * d - b * c;
    // A node scaled to zero has no inverse and so cannot be hit.
    if (std::fabs(det) < 1e-12f) return false;
    float x = p.x - m.m[0][3], y = p.y - m.m[1][3];
    local = {(d * x - b * y) / det, (-c * x + a * y) / det};
    return true;
}

bool Inside(const Rect& r, Vector2 q) { return q.x >= r.xMin() && q.x <= r.xMax() && q.y >= r.yMin() && q.y <= r.yMax(); }

// Collects hits below one node in drawing order (bottom first), with the parent's world matrix
// and rectangle handed down so nothing is recomputed up the tree.
void CollectHits(const Node& n, const Matrix4x4& parentWorld, const Rect& parentRect, Vector2 p, bool blocking,
                 std::vector<RaycastResult>& out) {
    if (!n.activeInHierarchy()) return;
    const RectTransform* rt = nullptr;
    Graphic* target = nullptr;
    bool mask = false;
    for (const auto& c : n.components()) {
        Component* comp = c.get();
        if (comp->isPendingDestroy()) continue;
        std::uint16_t k = UiKind::Of(*comp);
        if (k & UiKind::Graphic) {
            auto* g = static_cast<Graphic*>(comp);
            if (!target && g->raycastTarget && g->isActiveAndEnabled()) target = g;
        } else if (k & UiKind::Rect) {
            rt = static_cast<const RectTransform*>(comp);
        } else if (k & UiKind::CanvasGroup) {
            auto* cg = static_cast<const CanvasGroup*>(comp);
            // Works downwards what BlocksRaycastsAt works upwards: a group narrows the value
            // handed down, or replaces it when it ignores its parents.
            blocking = cg->ignoreParentGroups ? cg->blocksRaycasts : blocking && cg->blocksRaycasts;
        } else if (k & UiKind::Mask) {
            if (comp->AsBehaviour()->enabled()) mask = true;
        }
    }
    Matrix4x4 world = parentWorld * n.localMatrix();
    Rect r = rt ? rt->RectIn(parentRect) : Rect{};
    // Tested only after the loop, since a group or mask may follow the graphic among the
    // components. A node without a RectTransform is never hit itself, but its children are still
    // visited.
    if (rt && (mask || (target && blocking))) {
        Vector2 local;
        bool in = LocalPoint(world, p, local) && Inside(r, local);
        if (mask && !in) return;  // nothing below a mask shows outside it
        if (target && blocking && in) out.push_back({const_cast<Node*>(&n), target, p});
    }
    // Children are visited even when blocking is false, because a group further down that ignores
    // its parents can turn it on again.
    for (const auto& ch : n.children()) CollectHits(*ch, world, r, p, blocking, out);
}

void CanvasHits(const Canvas& c, Vector2 p, std::vector<RaycastResult>& out) {
    const Node* n = c.node();
    // A root canvas can still have parents that are not canvases; their matrix and rectangle start
    // the walk.
    Matrix4x4 parent = n->parent() ? n->parent()->localToWorldMatrix() : Matrix4x4::identity();
    const auto* prt = n->parent() ? n->parent()->GetComponent<RectTransform>() : nullptr;
    CollectHits(*n, parent, prt ? prt->rect() : Rect{}, p, true, out);
}

}  // namespace

bool EventSystem::Target::valid() const {
    // The token is tested before behaviour is dereferenced, as the raw pointer may dangle once the
    // token has expired.
    return behaviour && !alive.expired() && behaviour->isActiveAndEnabled() && !behaviour->isPendingDestroy();
}

Node* EventSystem::Target::node() const { return valid() ? behaviour->node() : nullptr; }

// Finds the nearest active component at or above `from` that implements I. Disabled ones and those
// about to be destroyed are passed over and the search goes on upwards. A null start gives an
// empty target.
template <class I>
EventSystem::Target EventSystem::FindHandler(Node* from) {
    for (Node* n = from; n; n = n->parent()) {
        for (const auto& c : n->components()) {
            Behaviour* b = c->AsBehaviour();
            if (!b || !b->isActiveAndEnabled() || b->isPendingDestroy()) continue;
            if (auto* h = dynamic_cast<I*>(b)) return Target{b, h, h->aliveToken()};
        }
    }
    return {};
}

// Calls f(handler) when the target still lives and implements I.
template <class I, class F>
static void Send(const Node* at, F&& f) {
    // Unlike a call through a Target, this reaches further components on the node that implement
    // I, not just the first one found.
    if (!at) return;
    for (const auto& c : at->components()) {
        Behaviour* b = c->AsBehaviour();
        if (!b || !b->isActiveAndEnabled() || b->isPendingDestroy()) continue;
        if (auto* h = dynamic_cast<I*>(b)) {
            auto token = h->aliveToken();
            f(*h);
            if (token.expired()) return;  // destroyed by its own handler: stop here
        }
    }
}

EventSystem* EventSystem::Ensure() {
    if (current_) return current_;
    if (!Engine::current()) return nullptr;
    Node* n = Node::Create("EventSystem");
    Node::DontDestroyOnLoad(n);
    auto* es = n->AddComponent<EventSystem>();
    // OnEnable may already have made the new system current by now; this covers the case where it
    // has not.
    if (!current_) current_ = es;
    return current_;
}

void EventSystem::OnEnable() {
    if (!current_) current_ = this;
    // A negative hook_ means not registered, which keeps a repeated enable from adding a second
    // hook.
    if (Engine* e = Engine::current(); e && hook_ < 0)
        hook_ = e->AddHook(FramePhase::AfterInput, [this] {
            if (current_ == this) Process();
        });
}

void EventSystem::OnDisable() {
    if (hook_ >= 0)
        if (Engine* e = Engine::current()) e->RemoveHook(hook_);
    hook_ = -1;
    if (current_ == this) current_ = nullptr;
    // Presses, drags and hovers under way are dropped here without up, end or exit events.
    pointers_.clear();
}

void EventSystem::OnDestroy() {
    if (current_ == this) current_ = nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    std::vector<RaycastResult> all;
    auto canvases = Canvas::RootCanvasesInOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<RaycastResult> hits;
        CanvasHits(**it, p, hits);
        // Canvases come top first but the hits within one come bottom first, so each batch is
        // reversed to make the whole result run from top to bottom.
        all.insert(all.end(), hits.rbegin(), hits.rend());
    }
    return all;
}

RaycastResult EventSystem::Raycast(Vector2 p) const {
    // The buffer is reused between calls to save allocations. The result is returned by value, so
    // the next cast may overwrite it.
    std::vector<RaycastResult>& hits = scratchHits_;
    auto canvases = Canvas::RootCanvasesInOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        hits.clear();
        CanvasHits(**it, p, hits);
        // The last hit is the one drawn on top, and canvases below the first one hit need no
        // search.
        if (!hits.empty()) return hits.back();
    }
    return {};
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, s] : pointers_)
        if (id == pointerId) return s.data.pointerCurrentRaycast.isValid();
    return false;
}

Node* EventSystem::currentSelectedGameObject() const { return selected_.node(); }

void EventSystem::SetSelectedGameObject(Node* node) {
    Target next = FindHandler<ISelectHandler>(node);
    if (next.valid() && next.node() != node) next.Clear();  // only the node itself is selectable
    if (selected_.valid() && next.valid() && selected_.behaviour == next.behaviour) return;
    if (!selected_.valid() && !next.valid()) {
        selected_.Clear();
        return;
    }
    Target old = selected_;
    // Changed before the callbacks, so a handler that asks sees the new selection. It is checked
    // again before OnSelect because OnDeselect may have removed the widget or selected another.
    selected_ = next;
    if (old.valid())
        if (auto* d = dynamic_cast<IDeselectHandler*>(old.behaviour)) d->OnDeselect();
    if (selected_.valid())
        if (auto* s = dynamic_cast<ISelectHandler*>(selected_.behaviour)) s->OnSelect();
}

EventSystem::PointerState& EventSystem::StateFor(int id) {
    for (auto& [pid, s] : pointers_)
        if (pid == id) return s;
    pointers_.push_back({id, PointerState{}});
    pointers_.back().second.data.pointerId = id;
    return pointers_.back().second;
}

// Event data exposes plain node pointers, so they are derived again from the targets; a node
// destroyed or disabled since the last event then reads as null instead of dangling.
void EventSystem::RefreshNodes(PointerState& s) {
    s.data.pointerCurrentRaycast = Raycast(s.data.position);
    s.data.pointerPress = s.press.node();
    s.data.pointerDrag = s.drag.node();
    s.data.pointerEnter = s.data.pointerCurrentRaycast.node;
    if (s.data.pointerPressRaycast.node && !s.active) s.data.pointerPressRaycast = {};
}

// Exit and enter are raised when the handler changes, not when the node does, so crossing between
// two children of one widget is silent. Only components that implement IPointerEnterHandler are
// tracked, so one with just the exit interface gets no exit from here.
void EventSystem::UpdateHover(PointerState& s) {
    Node* over = s.data.pointerCurrentRaycast.node;
    Target next = FindHandler<IPointerEnterHandler>(over);
    if (s.enter.valid() && next.valid() && s.enter.behaviour == next.behaviour) return;
    if (s.enter.valid())
        if (auto* h = dynamic_cast<IPointerExitHandler*>(s.enter.behaviour)) h->OnPointerExit(s.data);
    s.enter = next;
    // Checked once more because the exit handler may have destroyed or disabled the new target.
    if (s.enter.valid())
        if (auto* h = dynamic_cast<IPointerEnterHandler*>(s.enter.behaviour)) h->OnPointerEnter(s.data);
}

void EventSystem::Press(PointerState& s, Vector2 pos, bool isTouch) {
    PointerEventData& d = s.data;
    d.Reset();
    d.position = pos;
    d.pressPosition = pos;
    d.delta = {};
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    s.active = true;
    RefreshNodes(s);
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    Node* hit = d.pointerCurrentRaycast.node;
    s.overUI = hit != nullptr;
    // A finger does not hover before it lands, so enter has to be raised here to come before down.
    // The mouse gets its hover update at the end of Process.
    if (isTouch) UpdateHover(s);

    // A press outside the selected widget takes the keyboard focus away.
    Target sel = FindHandler<ISelectHandler>(hit);
    // Compares the nearest selectable above the hit, so pressing a child of the selected widget
    // keeps the focus.
    if (!sel.valid() || sel.behaviour != selected_.behaviour) SetSelectedGameObject(nullptr);

    Target press = FindHandler<IPointerDownHandler>(hit);
    Target click = FindHandler<IPointerClickHandler>(hit);
    // A widget that handles clicks but not presses still counts as pressed, which lets a drag
    // cancel its click in Move.
    if (!press.valid()) press = click;
    double now = Time::unscaledTime;
    bool sameAgain = press.valid() && s.press.behaviour == press.behaviour && now - d.clickTime < kMultiClickTime;
    d.clickCount = sameAgain ? d.clickCount + 1 : 1;
    d.clickTime = now;
    s.press = press;
    s.click = click;
    s.drag = FindHandler<IDragHandler>(hit);
    d.rawPointerPress = hit;
    d.pointerPress = s.press.node();
    d.pointerDrag = s.drag.node();

    // Turns the threshold from reference units into screen pixels: 10 units at scale 1.5 make a
    // drag start at 15 pixels. Without a canvas the scale stays 1.
    float scale = 1.0f;
    if (auto* g = d.pointerCurrentRaycast.graphic)
        if (Canvas* c = g->canvas()) scale = c->rootCanvas()->scaleFactor();
    s.threshold = pixelDragThreshold * scale;

    if (s.press.valid())
        if (auto* h = dynamic_cast<IPointerDownHandler*>(s.press.behaviour)) h->OnPointerDown(d);
    // A handler may clear useDragThreshold here, and Move then begins the drag at the first
    // movement.
    if (s.drag.valid()) Send<IInitializePotentialDragHandler>(s.drag.node(), [&](auto& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerState& s, Vector2 pos) {
    PointerEventData& d = s.data;
    d.delta = pos - d.position;
    d.position = pos;
    RefreshNodes(s);
    // Without a drag target the click stays possible however far the pointer strays; Release then
    // decides by what lies under it.
    if (!s.active || !s.drag.valid() || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        // Measured from the press position rather than the last one, so a slow drag adds up to the
        // threshold.
        float dist = Vector2::Distance(d.pressPosition, pos);
        if (d.useDragThreshold && dist < s.threshold) return;
        d.dragging = true;
        Send<IBeginDragHandler>(s.drag.node(), [&](auto& h) { h.OnBeginDrag(d); });
        // The begin handler may have destroyed or disabled the target.
        if (!s.drag.valid()) return;
    }
    // Once dragging, the press is over: a button under a scroll view lets go without a click.
    if (s.press.valid() && s.press.behaviour != s.drag.behaviour && s.press.node() != s.drag.node()) {
        if (auto* h = dynamic_cast<IPointerUpHandler*>(s.press.behaviour)) h->OnPointerUp(d);
        d.eligibleForClick = false;
        // Emptying the press also keeps Release from sending OnPointerUp a second time. A widget
        // that takes both press and drag does not get here and keeps its click.
        s.press.Clear();
        s.click.Clear();
        d.pointerPress = nullptr;
    }
    // The move that begins a drag also delivers its first OnDrag.
    if (s.drag.valid()) Send<IDragHandler>(s.drag.node(), [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& s, Vector2 pos, bool canceled) {
    PointerEventData& d = s.data;
    d.delta = pos - d.position;
    d.position = pos;
    RefreshNodes(s);
    if (s.press.valid())
        if (auto* h = dynamic_cast<IPointerUpHandler*>(s.press.behaviour)) h->OnPointerUp(d);
    if (!canceled && d.eligibleForClick && s.click.valid()) {
        // The release must find the same click handler as the press, though not the same node:
        // pressing a button's label and letting go on its background still clicks.
        Target under = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.node);
        if (under.valid() && under.behaviour == s.click.behaviour)
            if (auto* h = dynamic_cast<IPointerClickHandler*>(s.click.behaviour)) h->OnPointerClick(d);
    }
    // Sent for a canceled pointer too, so a drag that began gets its end as long as the target is
    // valid.
    if (d.dragging && s.drag.valid()) Send<IEndDragHandler>(s.drag.node(), [&](auto& h) { h.OnEndDrag(d); });
    // Cleared only after the handlers have run, since they may read dragging and pointerPress from
    // the event data.
    d.dragging = false;
    d.eligibleForClick = false;
    s.active = false;
    s.click.Clear();
    s.drag.Clear();
    s.press.Clear();
    d.pointerPress = d.pointerDrag = d.rawPointerPress = nullptr;
}

void EventSystem::ProcessScroll() {
    float wheel = Input::mouseScrollDelta();
    if (wheel == 0.0f) return;
    Vector2 pos = Input::mousePosition().xy();
    RaycastResult hit = Raycast(pos);
    // The nearest handler takes the wheel, so an inner scroll view wins over one around it.
    Target t = FindHandler<IScrollHandler>(hit.node);
    if (!t.valid()) return;
    PointerEventData& d = StateFor(kMouseId).data;
    d.position = pos;
    d.scrollDelta = wheel;
    if (auto* h = dynamic_cast<IScrollHandler*>(t.behaviour)) h->OnScroll(d);
    // The data belongs to the mouse pointer and is reused, so the wheel amount must not leak into
    // its later events.
    d.scrollDelta = 0;
}

void EventSystem::Process() {
    // Hit tests read rectangles and world matrices, so layout and positions must be current first.
    Canvas::ForceUpdateCanvases();
    const auto& touches = Input::touches();
    // Pointers of fingers that ended last frame are gone now.
    std::erase_if(pointers_, [&](const auto& p) {
        if (p.first == kMouseId) return false;
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.first; });
    });
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began) {
            PointerState& s = StateFor(t.fingerId);
            Press(s, t.position, true);
            if (s.overUI) Input::SetStartedOverUI(t.fingerId, true);
            continue;
        }
        PointerState* s = nullptr;
        for (auto& [id, st] : pointers_)
            if (id == t.fingerId) s = &st;
        if (!s) continue;  // began before this event system ran
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            if (s->active) {
                // The finger may have moved since the last frame. This last move lets a short
                // swipe begin its drag, and lose its click, before Release judges it.
                if (t.phase == TouchPhase::Ended) Move(*s, t.position);
                Release(*s, t.position, t.phase == TouchPhase::Canceled);
            }
            UpdateHover(*s);
            // A lifted finger hovers over nothing, so whatever it was over gets its exit now.
            if (s->enter.valid())
                if (auto* h = dynamic_cast<IPointerExitHandler*>(s->enter.behaviour)) h->OnPointerExit(s->data);
            s->enter.Clear();
        } else if (s->active) {
            Move(*s, t.position);
        }
    }
    // The mouse is not read while touches exist, so a touch that the platform mirrors as a mouse
    // press is not handled twice.
    if (touches.empty()) {
        Vector2 mp = Input::mousePosition().xy();
        PointerState& m = StateFor(kMouseId);
        if (Input::GetMouseButtonDown(0)) {
            Press(m, mp, false);
        } else if (m.active && mp != m.data.position) {
            Move(m, mp);
        } else {
            // Also reached while a held mouse rests: the node under it is looked up again because
            // the interface may have moved.
            m.data.delta = mp - m.data.position;
            m.data.position = mp;
            RefreshNodes(m);
        }
        // Not an else branch, so a press and release within one frame still make a full click.
        if (Input::GetMouseButtonUp(0) && m.active) Release(m, mp, false);
        UpdateHover(m);
        ProcessScroll();
    }
    // Keys after pointers, so a press this frame hides the focus ring before Tab could move it.
    KeyboardFocus::Process();
}

}  // namespace engine
