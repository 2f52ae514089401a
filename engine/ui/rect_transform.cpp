/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into a node's rectangle and localPosition.
 * Setters that change size or anchors first adopt direct moves of the node, then store the value
 * and call Changed, which places the subtree and marks the layout dirty. Sync remembers the
 * position and reference point it wrote, and AdoptMoves compares the node with them to tell a move
 * made elsewhere from its own. Rectangles aren't stored but worked out from the parent's on
 * request.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/ui_kind.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {

namespace {
// Every program that uses interface rectangles can load interface elements from layout files.
[[maybe_unused]] const bool kLayoutElementsRegistered = RegisterUiLayoutElements();

Vector2 Mul(Vector2 a, Vector2 b) { return Vector2::Scale(a, b); }
}  // namespace

namespace {
// A component waiting for destruction is passed over, so Of adds a new one instead of returning
// it.
const RectTransform* Find(const Node& n) {
    for (const auto& c : n.components())
        if (!c->isPendingDestroy())
            if (auto* rt = UiKind::AsRect(c.get())) return rt;
    return nullptr;
}
}  // namespace

RectTransform* RectTransform::Of(Node* node) {
    if (!node) return nullptr;
    if (auto* rt = Find(*node)) return const_cast<RectTransform*>(rt);
    return node->AddComponent<RectTransform>();
}

Rect RectTransform::parentRect() const {
    Node* n = node();
    if (!n || !n->parent()) return {};
    const RectTransform* p = Find(*n->parent());
    return p ? p->rect() : Rect{};
}

// Climbs through the ancestors' rectangles on each call; walks down a tree use RectIn with a known
// parent to avoid that.
Rect RectTransform::rect() const { return RectIn(parentRect()); }

Rect RectTransform::RectIn(const Rect& pr) const {
    // With a parent 200 wide, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the size is 180 and
    // the rectangle starts at x = -90.
    Vector2 span = Mul(anchorMax_ - anchorMin_, pr.size());
    Vector2 size = span + sizeDelta_;
    Vector2 lo = -Mul(pivot_, size);
    return {lo.x, lo.y, size.x, size.y};
}

void RectTransform::AdoptMoves() const {
    Node* n = node();
    if (!n) return;
    Vector2 local = n->localPosition.xy();
    if (!adopted_) {
        // First look at the node: whatever position it already has counts as anchored from a
        // zero reference, so a "pos" set before this component existed is kept.
        adopted_ = true;
        anchoredPosition_ = local;
        lastLocal_ = local;
        lastReference_ = {};
        return;
    }
    // The node was moved directly since the last Sync. If Sync wrote 60 from reference 50 and the
    // node now stands at 75, anchoredPosition becomes 25.
    if (local != lastLocal_) {
        anchoredPosition_ = local - lastReference_;
        lastLocal_ = local;
    }
}

Vector2 RectTransform::anchoredPosition() const {
    AdoptMoves();
    return anchoredPosition_;
}

void RectTransform::Sync() const { SyncIn(parentRect()); }

void RectTransform::SyncIn(const Rect& pr) const {
    Node* n = node();
    if (!n) return;
    // Has to come before the position is written, or a direct move would be overwritten and lost.
    AdoptMoves();
    Vector2 lo = pr.position() + Mul(anchorMin_, pr.size());
    Vector2 hi = pr.position() + Mul(anchorMax_, pr.size());
    // The reference is the pivot's point between the anchors. For a parent from -100 to 100,
    // anchors 0.25 and 0.75 and pivot 0.5, it lies midway between -50 and 50, at 0.
    Vector2 ref = lo + Mul(hi - lo, pivot_);
    Vector2 local = ref + anchoredPosition_;
    n->SetLocalPosition({local.x, local.y, n->localPosition.z});
    lastReference_ = ref;
    lastLocal_ = local;
}

void RectTransform::SyncTree() const { SyncTreeIn(parentRect()); }

void RectTransform::SyncTreeIn(const Rect& pr) const {
    SyncIn(pr);
    Node* n = node();
    if (!n || n->children().empty()) return;
    Rect mine = RectIn(pr);
    // The walk stops at a child without a RectTransform: nodes below it see a zero parent
    // rectangle, which this change can't affect.
    for (const auto& ch : n->children())
        if (const auto* rt = Find(*ch)) rt->SyncTreeIn(mine);
}

void RectTransform::Changed() {
    // A new size may leave the position as it was; the interface draw list must still see it.
    if (node()) node()->MarkChanged();
    SyncTree();
    // Ignored during a rebuild, so sizes set by the layout itself don't ask for another one.
    LayoutRebuilder::MarkDirty();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vector2::one() - pivot_); }

void RectTransform::SetAnchorMin(Vector2 v) {
    // Setting the same value again must not mark the layout dirty.
    if (v == anchorMin_) return;
    AdoptMoves();
    anchorMin_ = v;
    Changed();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    AdoptMoves();
    anchorMax_ = v;
    Changed();
}
// Changing both anchors together costs one walk of the subtree instead of two.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    AdoptMoves();
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}
void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    AdoptMoves();
    pivot_ = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Must run before the assignment: a direct move still pending would otherwise be adopted
    // inside Sync and replace the new value.
    AdoptMoves();
    anchoredPosition_ = v;
    // Children are placed in this node's own coordinates, so only this node moves.
    Sync();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    AdoptMoves();
    sizeDelta_ = v;
    Changed();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    AdoptMoves();
    // Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and
    // position 0, going from -50 to -30 gives offset 20, size 80 and position 10, so the other
    // corner stays at 10 + 40 = 50.
    Vector2 offset = v - (anchoredPosition_ - Mul(sizeDelta_, pivot_));
    sizeDelta_ -= offset;
    anchoredPosition_ += Mul(offset, Vector2::one() - pivot_);
    Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    AdoptMoves();
    // The mirror case: the size grows by the offset and the position by the pivot's share of it,
    // which leaves the lower-left corner in place.
    Vector2 offset = v - (anchoredPosition_ + Mul(sizeDelta_, Vector2::one() - pivot_));
    sizeDelta_ += offset;
    anchoredPosition_ += Mul(offset, pivot_);
    Changed();
}

void RectTransform::Stretch() {
    AdoptMoves();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    AdoptMoves();
    Vector2 parentSize = parentRect().size();
    Vector2 sd = sizeDelta_;
    // The anchored span is taken off the wanted size: for 150 in a parent 200 wide with anchors
    // 0.25 and 0.75, sizeDelta is 150 - 100 = 50.
    if (axis == Axis::Horizontal)
        sd.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    if (sd == sizeDelta_) return;
    sizeDelta_ = sd;
    Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    AdoptMoves();
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    if (vertical) {
        anchorMin_.y = anchorMax_.y = anchor;
        sizeDelta_.y = size;
        // The position is that of the pivot, measured from the edge. Top with inset 10, size 40
        // and pivot 0.5 gives -10 - 20 = -30, so the upper side lies 10 below the edge.
        float p = fromEnd ? -inset - size * (1.0f - pivot_.y) : inset + size * pivot_.y;
        anchoredPosition_.y = p;
    } else {
        anchorMin_.x = anchorMax_.x = anchor;
        sizeDelta_.x = size;
        float p = fromEnd ? -inset - size * (1.0f - pivot_.x) : inset + size * pivot_.x;
        anchoredPosition_.x = p;
    }
    Changed();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    Node* n = node();
    if (!n) return c;
    // Places this node alone; the ancestors' transforms are used as they stand.
    Sync();
    Matrix4x4 m = n->localToWorldMatrix();
    for (auto& p : c) p = m.MultiplyPoint(p);
    return c;
}

Rect TransformedBounds(const Matrix4x4& m, const Rect& r) {
    // All four corners are needed because of rotation: a 100 by 50 rectangle turned by 90 degrees
    // has a box of 50 by 100.
    const Vector3 c[4] = {m.MultiplyPoint({r.xMin(), r.yMin(), 0}), m.MultiplyPoint({r.xMin(), r.yMax(), 0}),
                          m.MultiplyPoint({r.xMax(), r.yMax(), 0}), m.MultiplyPoint({r.xMax(), r.yMin(), 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = Mathf::Min(x0, p.x);
        x1 = Mathf::Max(x1, p.x);
        y0 = Mathf::Min(y0, p.y);
        y1 = Mathf::Max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

Rect RectTransform::screenRect() const {
    Node* n = node();
    if (!n) return rect();
    Sync();
    return TransformedBounds(n->localToWorldMatrix(), rect());
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                              Vector2& localPoint) {
    Node* n = rt.node();
    if (!n) return false;
    rt.Sync();
    Matrix4x4 m = n->localToWorldMatrix();
    // A zero scale has no inverse; Matrix4x4::Inverse would answer with the identity.
    Vector3 sx = m.MultiplyVector({1, 0, 0}), sy = m.MultiplyVector({0, 1, 0});
    // The area factor of the transform in the screen plane; it is also zero when the rectangle is
    // turned edge-on. On a false return localPoint is left untouched.
    float det = sx.x * sy.y - sx.y * sy.x;
    if (Mathf::Abs(det) < 1e-12f) return false;
    localPoint = m.Inverse().MultiplyPoint({screenPoint.x, screenPoint.y, 0}).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rt, screenPoint, local)) return false;
    Rect r = rt.rect();
    // Edges count as inside, so a point on the border shared by two rectangles is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
