/*
 * ForceUpdateCanvases fits the root canvases to the screen, rebuilds layouts when they are dirty
 * and then syncs rectangle positions, in that order. Enabled canvases sit in a shared static list;
 * the roots are filtered out of it and sorted on demand, so reparenting needs no bookkeeping.
 * Stamps kept on a canvas let an unchanged tree skip its sync. The group queries stand apart: they
 * walk from a node towards the root and combine the CanvasGroup settings met on the way.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/ui_kind.hpp"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float sx = screen.x / referenceResolution.x;
    float sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // With sx 4, sy 1 and m 0.5 the logs 2 and 0 blend to 1, so the scale is 2; a plain average
    // would give 2.5.
    float logW = std::log2(sx), logH = std::log2(sy);
    return std::pow(2.0f, Mathf::LerpUnclamped(logW, logH, m));
}

void Canvas::SetScaleFactor(float s) {
    manualScale_ = s > 0 ? s : 1.0f;
    LayoutRebuilder::MarkDirty();
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent, and a disabled canvas does not count: a canvas below it is
    // still a root.
    for (Node* p = node() ? node()->parent() : nullptr; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* top = this;
    for (Node* p = node() ? node()->parent() : nullptr; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) top = c;
    return top;
}

void Canvas::Awake() { RectTransform::Of(node()); }

void Canvas::OnEnable() {
    // Taken anew on each enable, so a canvas switched off and on again rises above others of equal
    // sortingOrder.
    enableSerial_ = ++serial_;
    enabled_.push_back(this);
    LayoutRebuilder::MarkDirty();
    EventSystem::Ensure();
}

void Canvas::OnDisable() {
    std::erase(enabled_, this);
    LayoutRebuilder::MarkDirty();
}

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : enabled_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial_ < b->enableSerial_;
    });
    return out;
}

void Canvas::FitToScreen() {
    Node* n = node();
    Vector2 screen{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    float s = scaler ? scaler->ComputeScaleFactor(screen) : manualScale_;
    // Written as a negated test so that NaN, which fails every comparison, is caught too; the size
    // below is divided by s.
    if (!(s > 0) || !std::isfinite(s)) s = 1.0f;
    scaleFactor_ = s;
    // An overlay canvas ignores its parents: world space is screen pixels.
    n->SetLocalScale({s, s, 1.0f});
    n->SetLocalEulerAngles({});
    RectTransform* rt = RectTransform::Of(n);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(screen / s);
    Vector2 centre = screen * 0.5f;
    if (n->parent()) {
        Vector3 local = n->parent()->InverseTransformPoint({centre.x, centre.y, 0});
        // Both anchors are {0, 0}, so the centre has to be measured from the corner of the
        // parent's rectangle rather than from the parent's origin.
        rt->SetAnchoredPosition(local.xy() - rt->parentRect().position());
    } else {
        rt->SetAnchoredPosition(centre);
    }
}

void Canvas::ForceUpdateCanvases() {
    if (updating_) return;
    updating_ = true;
    Vector2 screen{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    if (screen != lastScreen_) {
        lastScreen_ = screen;
        LayoutRebuilder::MarkDirty();
    }
    // One list serves all the passes. Fitting comes before layout so that layouts work from
    // rectangles already sized for this screen.
    auto roots = RootCanvasesInOrder();
    for (Canvas* c : roots) c->FitToScreen();
    if (LayoutGroup::AnyChildrenChanged()) LayoutRebuilder::MarkDirty();
    if (LayoutRebuilder::dirty()) {
        for (Canvas* c : roots) LayoutRebuilder::Rebuild(*c->node());
        LayoutRebuilder::ClearDirty();
    }
    // Positions follow their anchors already unless something under the canvas changed since the
    // last sync: every move, size or parent change goes through a setter that marks the tree. A
    // page of hidden screens is then not walked every frame.
    auto topOf = [](const Canvas* c) { return c->node()->root(); };
    // Either difference forces a sync. The change stamp belongs to the canvas's own tree, while
    // the structure version is shared by all trees.
    for (Canvas* c : roots)
        if (c->syncedStamp_ != topOf(c)->changeStamp() || c->syncedStructure_ != Node::structureVersion())
            c->rectTransform()->SyncTree();
    // Noted only after every sync: canvases that share a tree would otherwise wake each other.
    for (Canvas* c : roots) {
        c->syncedStamp_ = topOf(c)->changeStamp();
        c->syncedStructure_ = Node::structureVersion();
    }
    updating_ = false;
}

namespace {
// Visits groups from the node upwards and gives false as soon as f does. A group with
// ignoreParentGroups is itself applied before it ends the walk, and that ending counts as true.
template <class F>
bool WalkGroups(const Node& node, F&& f) {
    for (const Node* n = &node; n; n = n->parent()) {
        for (const auto& c : n->components()) {
            auto* g = UiKind::AsCanvasGroup(c.get());
            if (!g || g->isPendingDestroy()) continue;
            if (!f(*g)) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}
}  // namespace

float CanvasGroup::AlphaAt(const Node& node) {
    float a = 1.0f;
    WalkGroups(node, [&](const CanvasGroup& g) {
        // Groups of alpha 0.5 and 0.4 give 0.2, and no groups leave 1. Returning true keeps the
        // walk going.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const Node& node) {
    return WalkGroups(node, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::BlocksRaycastsAt(const Node& node) {
    return WalkGroups(node, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace engine
