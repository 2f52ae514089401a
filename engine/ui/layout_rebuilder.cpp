/*
 * Runs the layout passes over a node tree and answers what size a node asks for. For an axis,
 * sizes are first calculated from the leaves up and then applied from the root down, with the
 * horizontal axis finished before the vertical one starts. The size queries combine the answers of
 * the live layout elements on a node, and groups and fitters use them while the passes run.
 */
#include "engine/ui/layout_rebuilder.hpp"

#include <algorithm>
#include <climits>

#include "engine/core/behaviour.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/ui_kind.hpp"

namespace engine {

namespace {

// Components that are not behaviours have no enabled state, so they count as live until they are
// pending destruction.
bool Live(const Component& c) {
    if (c.isPendingDestroy()) return false;
    if (auto* b = const_cast<Component&>(c).AsBehaviour()) return b->isActiveAndEnabled();
    return true;
}

// The highest priority with a non-negative answer wins, and the larger value wins a tie. If
// priority 0 says 120 and priority 1 says 80, the result is 80; if priority 1 says -1, it is 120.
template <class F>
float Property(const RectTransform& rt, float fallback, F&& get) {
    float value = fallback;
    int maxPriority = INT_MIN;
    for (const auto& c : rt.node()->components()) {
        const ILayoutElement* e = UiKind::AsLayoutElement(c.get());
        if (!e || !Live(*c)) continue;
        int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        float v = get(*e);
        if (v < 0) continue;
        if (priority > maxPriority) {
            value = v;
            maxPriority = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

template <class F>
void ForElements(Node& n, F&& f) {
    // Indexing and rereading the size keeps the loop valid if a callback adds a component, which
    // could invalidate an iterator.
    for (std::size_t i = 0; i < n.components().size(); ++i) {
        Component* c = n.components()[i].get();
        if (!(UiKind::Of(*c) & UiKind::LayoutElement) || !Live(*c)) continue;
        if (auto* e = UiKind::AsLayoutElement(c)) f(*e);
    }
}

template <class F>
void ForControllers(Node& n, F&& f) {
    // Self controllers (fitters) size the node before groups place its children.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n.components().size(); ++i) {
            Component* c = n.components()[i].get();
            if (!(UiKind::Of(*c) & UiKind::LayoutController) || !Live(*c)) continue;
            if (auto* lc = UiKind::AsLayoutController(c); lc && lc->isSelfController() == (pass == 0)) f(*lc);
        }
}

void Calc(Node& n, int axis) {
    if (!n.activeInHierarchy()) return;
    // Children go first, since a group's totals are built from the sizes its children report.
    for (const auto& ch : n.children()) Calc(*ch, axis);
    ForElements(n, [axis](ILayoutElement& e) {
        if (axis == 0)
            e.CalculateLayoutInputHorizontal();
        else
            e.CalculateLayoutInputVertical();
    });
}

void Apply(Node& n, int axis) {
    if (!n.activeInHierarchy()) return;
    // The node's own controllers run before the descent, because children divide up the rectangle
    // set here.
    ForControllers(n, [axis](ILayoutController& c) {
        if (axis == 0)
            c.SetLayoutHorizontal();
        else
            c.SetLayoutVertical();
    });
    for (const auto& ch : n.children()) Apply(*ch, axis);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
    if (!rt.node()) return 0;
    return axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.minWidth(); })
                     : Property(rt, 0, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
    if (!rt.node()) return 0;
    float pref = axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.preferredWidth(); })
                           : Property(rt, 0, [](const ILayoutElement& e) { return e.preferredHeight(); });
    // Min and preferred may come from different components, so preferred is raised to min: 100 and
    // 60 give 100.
    return std::max(GetMinSize(rt, axis), pref);
}

// The fallback of 0 means the node claims no share of spare space.
float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
    if (!rt.node()) return 0;
    return axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : Property(rt, 0, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

bool LayoutUtility::TakesPartInLayout(const Node& child) {
    if (!child.activeInHierarchy() || child.isPendingDestroy()) return false;
    bool hasRect = false;
    for (const auto& c : child.components()) {
        if (c->isPendingDestroy()) continue;
        std::uint16_t k = UiKind::Of(*c);
        if (k & UiKind::Rect) {
            hasRect = true;
        } else if (k & UiKind::LayoutElementComponent) {
            auto* le = static_cast<const LayoutElement*>(c.get());
            // A disabled layout element cannot opt its node out. The scan goes on after a rect is
            // found because this element may come later.
            if (le->isActiveAndEnabled() && le->ignoreLayout()) return false;
        }
    }
    return hasRect;
}

void LayoutRebuilder::Rebuild(Node& root) {
    // A nested call returns at once, leaving the passes already running undisturbed.
    if (rebuilding_) return;
    rebuilding_ = true;
    Calc(root, 0);
    Apply(root, 0);
    // Heights can depend on final widths, as with an unconstrained grid's row count, so this must
    // follow the horizontal Apply().
    Calc(root, 1);
    Apply(root, 1);
    rebuilding_ = false;
}

}  // namespace engine
