/*
 * Turns the interface trees under the root canvases into a flat list of draw items. Build runs
 * layout, lets Stale decide whether the kept walk still matches the tree, and has Walk and Visit
 * collect sources and canvas groups again if not. It then folds the group alphas and passes each
 * source to Emit, which reads colours, sprites and effects fresh. Sources and groups hold raw
 * pointers into the tree, so follow them only after Stale has returned false or Walk has refilled
 * them.
 */
#include "engine/ui/ui_draw_list.hpp"

#include <algorithm>

#include "engine/core/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/shadow.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_kind.hpp"

namespace engine {

// The casts in these three accessors are unchecked: call only the one that matches `kind`, which
// Visit sets from the component's own class.
const Image& UIDrawItem::image() const { return static_cast<const Image&>(*graphic); }
const RawImage& UIDrawItem::rawImage() const { return static_cast<const RawImage&>(*graphic); }
const Text& UIDrawItem::text() const { return static_cast<const Text&>(*graphic); }

namespace {

struct Walk {
    std::vector<UIDrawList::Source>& out;
    std::vector<UIDrawList::Group>& groups;
    const Canvas* canvas;
};

// Rectangles that do not meet give a zero-sized result, never a negative one: x spans 0..10 and
// 20..30 give x0 = 20, x1 = 10, and the second Max lifts x1 back to 20.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = Mathf::Max(a.xMin(), b.xMin()), y0 = Mathf::Max(a.yMin(), b.yMin());
    float x1 = Mathf::Min(a.xMax(), b.xMax()), y1 = Mathf::Min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, Mathf::Max(x0, x1), Mathf::Max(y0, y1));
}

// Shared edges count as touching, so a graphic exactly on the border is kept.
bool Touches(const Rect& a, const Rect& b) {
    return a.xMax() >= b.xMin() && a.xMin() <= b.xMax() && a.yMax() >= b.yMin() && a.yMin() <= b.yMax();
}

// `group`, `clipped`, `clip` and `whole` are passed by value: what a node changes in them reaches
// its own subtree but not its siblings.
void Visit(Walk& w, const Node& n, const Matrix4x4& parent, const Rect& parentRect, int group, bool clipped, Rect clip,
           const Node* whole) {
    if (!n.activeInHierarchy()) return;
    const RectTransform* rt = nullptr;
    const Mask* mask = nullptr;
    bool rectMask = false;
    bool anyGraphic = false;
    int lastGroup = -1;
    const Shadow* shadow = nullptr;
    const Outline* outline = nullptr;
    // A first pass over all components, before a source is stored: a mask, shadow or canvas group
    // may come after the graphic it affects.
    for (const auto& c : n.components()) {
        Component* comp = c.get();
        if (comp->isPendingDestroy()) continue;
        std::uint16_t k = UiKind::Of(*comp);
        if (k & UiKind::Graphic) {
            anyGraphic = true;
        } else if (k & UiKind::Shadow) {
            if (!shadow) shadow = static_cast<const Shadow*>(comp);
        } else if (k & UiKind::Outline) {
            if (!outline) outline = static_cast<const Outline*>(comp);
        } else if (k & UiKind::Rect) {
            rt = static_cast<const RectTransform*>(comp);
        } else if (k & UiKind::CanvasGroup) {
            // Several groups on one node chain up, each the parent of the next. A parent is always
            // pushed before its child, so its index is smaller; Build depends on that.
            w.groups.push_back({static_cast<const CanvasGroup*>(comp), group, false});
            group = lastGroup = static_cast<int>(w.groups.size()) - 1;
        } else if (k & UiKind::ShowsMask) {
            auto* m = static_cast<const Mask*>(comp);
            if (m->enabled()) mask = m;
        } else if (k & UiKind::Mask) {
            rectMask = rectMask || comp->AsBehaviour()->enabled();
        } else if (k & UiKind::DrawnWhole) {
            if (comp->AsBehaviour()->enabled()) whole = &n;
        }
    }
    // The alpha after the node's last group decides whether its subtree is faded out entirely.
    if (lastGroup >= 0) w.groups[static_cast<std::size_t>(lastGroup)].closes = true;
    Matrix4x4 m = parent * n.localMatrix();
    // Without a RectTransform the node draws nothing itself, and its children are laid against an
    // empty parent rectangle.
    Rect rect = rt ? rt->RectIn(parentRect) : Rect{};
    if (anyGraphic && rt) {
        const Rect bounds = TransformedBounds(m, rect);
        for (const auto& c : n.components()) {
            Component* comp = c.get();
            if (comp->isPendingDestroy()) continue;
            const std::uint16_t k = UiKind::Of(*comp);
            if (!(k & UiKind::Graphic)) continue;
            auto* g = static_cast<const Graphic*>(comp);
            UIDrawItem::Kind kind;
            if (k & UiKind::ImageGraphic)
                kind = UIDrawItem::Kind::Image;
            else if (k & UiKind::RawImageGraphic)
                kind = UIDrawItem::Kind::RawImage;
            else if (k & UiKind::TextGraphic)
                kind = UIDrawItem::Kind::Text;
            else
                continue;
            // Stored with the clip inherited from above; a mask on this node narrows it only
            // further down, for the children.
            w.out.push_back({g, kind, w.canvas, m, rect, bounds, group, mask, shadow, outline, clipped, clip, whole});
        }
    }
    if ((mask || rectMask) && rt) {
        // The clip is a screen box, so a rotated mask clips to its bounding rectangle, not to its
        // slanted edges.
        Rect mine = TransformedBounds(m, rect);
        clip = clipped ? Intersect(clip, mine) : mine;
        clipped = true;
        if (clip.width <= 0 || clip.height <= 0) return;  // nothing below can show
    }
    // Children come after the node's own graphics and in sibling order, so later ones paint over
    // earlier ones.
    for (const auto& ch : n.children()) Visit(w, *ch, m, rect, group, clipped, clip, whole);
}

}  // namespace

bool UIDrawList::Stale(const std::vector<Canvas*>& roots) const {
    // The counters and pointers first: the nodes in walkedTops_ may be gone, and then they moved.
    if (!walked_ || structure_ != Node::structureVersion()) return true;
    // The four-iterator form compares lengths too, so an added or removed canvas, or a new order,
    // forces a walk.
    if (!std::equal(roots.begin(), roots.end(), walkedRoots_.begin(), walkedRoots_.end())) return true;
    for (const Node* top : walkedTops_)
        if (top->changeStamp() > stamp_) return true;
    return false;
}

void UIDrawList::Walk(const std::vector<Canvas*>& roots) {
    ++walks_;
    walked_ = true;
    structure_ = Node::structureVersion();
    // Taken before the tree is read, so that a change stamped after this point compares as newer
    // in Stale.
    stamp_ = Node::lastChangeStamp();
    sources_.clear();
    groups_.clear();
    walkedRoots_.assign(roots.begin(), roots.end());
    walkedTops_.clear();
    for (Canvas* c : roots) {
        const Node* n = c->node();
        const Node* top = n->root();
        // Canvases can share a tree root; it is kept once, so Stale checks each tree once.
        if (std::find(walkedTops_.begin(), walkedTops_.end(), top) == walkedTops_.end()) walkedTops_.push_back(top);
        // Inside this method the plain name Walk means the method; `struct` selects the type.
        struct Walk w{sources_, groups_, c};
        // The walk starts at the canvas node, which may itself have a parent. Visit multiplies in
        // only local matrices, so the parent's world matrix and rectangle have to be supplied
        // here.
        Matrix4x4 parent = n->parent() ? n->parent()->localToWorldMatrix() : Matrix4x4::identity();
        const auto* prt = n->parent() ? n->parent()->GetComponent<RectTransform>() : nullptr;
        Visit(w, *n, parent, prt ? prt->rect() : Rect{}, -1, false, {}, nullptr);
    }
}

void UIDrawList::Emit(const Source& s, float alpha, const Rect& screen) {
    const Graphic& g = *s.graphic;
    // These states are tested every frame because sources outlive the frame in which they were
    // collected.
    if (g.isPendingDestroy() || !g.isActiveAndEnabled() || g.color.a <= 0) return;
    if (s.mask && !s.mask->showMaskGraphic) return;
    const Rect area = s.clipped ? Intersect(s.clipRect, screen) : screen;
    // What a graphic draws lies within its node's rectangle: most of a long page goes here.
    if (!Touches(s.rectBounds, area)) return;
    UIDrawItem it;
    it.kind = s.kind;
    it.graphic = &g;
    it.canvas = s.canvas;
    it.world = s.world;
    it.clipped = s.clipped;
    it.clipRect = s.clipRect;
    it.alpha = alpha;
    it.localRect = s.rect;
    it.screenBounds = s.rectBounds;
    it.whole = s.whole;
    if (s.kind == UIDrawItem::Kind::Image) {
        const auto& img = static_cast<const Image&>(g);
        it.localRect = img.DrawRectIn(s.rect);
        it.uv = img.drawUV();
        it.texture = img.sprite ? img.sprite->texture.get() : nullptr;
        if (it.localRect.width <= 0 || it.localRect.height <= 0) return;
        // An image may draw in another rectangle than its node's, so its bounds are computed and
        // tested again.
        it.screenBounds = TransformedBounds(s.world, it.localRect);
        if (!Touches(it.screenBounds, area)) return;
    } else if (s.kind == UIDrawItem::Kind::RawImage) {
        const auto& raw = static_cast<const RawImage&>(g);
        it.uv = raw.uvRect;
        it.texture = raw.texture.get().get();
    }
    Color base = g.color;
    base.a *= alpha;
    auto addEffect = [&](Color c, Vector2 off) {
        UIDrawItem e = it;
        e.effect = true;
        e.offset = off;
        // An effect fades with its graphic and with the canvas groups: effect alpha 0.5, group
        // alpha 0.5 and graphic alpha 1 give 0.25.
        c.a *= alpha * (g.color.a);
        e.color = c;
        items_.push_back(e);
    };
    if (s.shadow && s.shadow->enabled() && !s.shadow->isPendingDestroy())
        addEffect(s.shadow->effectColor, s.shadow->effectDistance);
    if (s.outline && s.outline->enabled() && !s.outline->isPendingDestroy()) {
        // A distance of (1, -1) gives copies at (1, -1), (1, 1), (-1, -1) and (-1, 1).
        Vector2 d = s.outline->effectDistance;
        addEffect(s.outline->effectColor, {d.x, d.y});
        addEffect(s.outline->effectColor, {d.x, -d.y});
        addEffect(s.outline->effectColor, {-d.x, d.y});
        addEffect(s.outline->effectColor, {-d.x, -d.y});
    }
    it.color = base;
    // Pushed after the effect copies, so the graphic paints over them.
    items_.push_back(it);
}

void UIDrawList::Build() {
    items_.clear();
    // Must come before Stale: layout can move or resize nodes, and the walk has to see the final
    // positions.
    Canvas::ForceUpdateCanvases();
    const std::vector<Canvas*> roots = Canvas::RootCanvasesInOrder();
    if (Stale(roots)) Walk(roots);

    // Canvas-group alphas, parents before children (walk order); what lies under a node whose
    // groups fade it out entirely is hidden.
    alphas_.resize(groups_.size());
    hidden_.resize(groups_.size());
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const Group& gr = groups_[i];
        const auto up = static_cast<std::size_t>(gr.parent);
        const float above = gr.parent < 0 ? 1.0f : alphas_[up];
        alphas_[i] = gr.group->ignoreParentGroups ? gr.group->alpha : above * gr.group->alpha;
        // Only the node's last group can start hiding. If its first group has alpha 0 and its
        // second ignores parents with alpha 1, the result is 1 and the node shows. Once a group is
        // hidden, the groups below it are too, whatever their own alpha.
        hidden_[i] = (gr.parent >= 0 && hidden_[up]) || (gr.closes && alphas_[i] <= 0);
    }

    const Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    for (const Source& s : sources_) {
        // A source without a group (-1) keeps full alpha and must not index the arrays.
        float alpha = 1.0f;
        if (s.group >= 0) {
            if (hidden_[static_cast<std::size_t>(s.group)]) continue;
            alpha = alphas_[static_cast<std::size_t>(s.group)];
        }
        Emit(s, alpha, screen);
    }
}

}  // namespace engine
