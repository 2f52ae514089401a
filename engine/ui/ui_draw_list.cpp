#include "engine/ui/ui_draw_list.hpp"

#include "engine/core/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/shadow.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_kind.hpp"

namespace engine {

const Image& UIDrawItem::image() const { return static_cast<const Image&>(*graphic); }
const RawImage& UIDrawItem::rawImage() const { return static_cast<const RawImage&>(*graphic); }
const Text& UIDrawItem::text() const { return static_cast<const Text&>(*graphic); }

namespace {

struct Walk {
    std::vector<UIDrawItem>& out;
    const Canvas* canvas;
    Rect screen;
};

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = Mathf::Max(a.xMin(), b.xMin()), y0 = Mathf::Max(a.yMin(), b.yMin());
    float x1 = Mathf::Min(a.xMax(), b.xMax()), y1 = Mathf::Min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, Mathf::Max(x0, x1), Mathf::Max(y0, y1));
}

bool Touches(const Rect& a, const Rect& b) {
    return a.xMax() >= b.xMin() && a.xMin() <= b.xMax() && a.yMax() >= b.yMin() && a.yMin() <= b.yMax();
}

void Emit(Walk& w, const Graphic& g, const Matrix4x4& m, const Rect& rect, float alpha, bool clipped, const Rect& clip) {
    UIDrawItem it;
    it.graphic = &g;
    it.canvas = w.canvas;
    it.world = m;
    it.clipped = clipped;
    it.clipRect = clip;
    if (auto* img = dynamic_cast<const Image*>(&g)) {
        it.kind = UIDrawItem::Kind::Image;
        it.localRect = img->DrawRectIn(rect);
        it.uv = img->drawUV();
        it.texture = img->sprite ? img->sprite->texture.get() : nullptr;
        if (it.localRect.width <= 0 || it.localRect.height <= 0) return;
    } else if (auto* raw = dynamic_cast<const RawImage*>(&g)) {
        it.kind = UIDrawItem::Kind::RawImage;
        it.localRect = rect;
        it.uv = raw->uvRect;
        it.texture = raw->texture.get().get();
    } else if (dynamic_cast<const Text*>(&g)) {
        it.kind = UIDrawItem::Kind::Text;
        it.localRect = rect;
    } else {
        return;
    }
    it.screenBounds = TransformedBounds(m, it.localRect);
    if (!Touches(it.screenBounds, clipped ? Intersect(clip, w.screen) : w.screen)) return;
    Color base = g.color;
    base.a *= alpha;
    auto addEffect = [&](Color c, Vector2 off) {
        UIDrawItem e = it;
        e.effect = true;
        e.offset = off;
        c.a *= alpha * (g.color.a);
        e.color = c;
        w.out.push_back(e);
    };
    if (auto* s = g.node()->GetComponent<Shadow>(); s && s->enabled()) addEffect(s->effectColor, s->effectDistance);
    if (auto* o = g.node()->GetComponent<Outline>(); o && o->enabled()) {
        Vector2 d = o->effectDistance;
        addEffect(o->effectColor, {d.x, d.y});
        addEffect(o->effectColor, {d.x, -d.y});
        addEffect(o->effectColor, {-d.x, d.y});
        addEffect(o->effectColor, {-d.x, -d.y});
    }
    it.color = base;
    w.out.push_back(it);
}

void Visit(Walk& w, const Node& n, const Matrix4x4& parent, const Rect& parentRect, float alpha, bool clipped, Rect clip) {
    if (!n.activeInHierarchy()) return;
    const RectTransform* rt = nullptr;
    const Mask* mask = nullptr;
    bool rectMask = false;
    bool anyGraphic = false;
    for (const auto& c : n.components()) {
        Component* comp = c.get();
        if (comp->isPendingDestroy()) continue;
        std::uint16_t k = UiKind::Of(*comp);
        if (k & UiKind::Graphic) {
            anyGraphic = true;
        } else if (k & UiKind::Rect) {
            rt = static_cast<const RectTransform*>(comp);
        } else if (k & UiKind::CanvasGroup) {
            auto* g = static_cast<const CanvasGroup*>(comp);
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        } else if (k & UiKind::ShowsMask) {
            auto* m = static_cast<const Mask*>(comp);
            if (m->enabled()) mask = m;
        } else if (k & UiKind::Mask) {
            rectMask = rectMask || comp->AsBehaviour()->enabled();
        }
    }
    if (alpha <= 0) return;
    Matrix4x4 m = parent * n.localMatrix();
    Rect rect = rt ? rt->RectIn(parentRect) : Rect{};
    if (anyGraphic && rt && !(mask && !mask->showMaskGraphic)) {
        for (const auto& c : n.components()) {
            auto* g = UiKind::AsGraphic(c.get());
            if (!g || g->isPendingDestroy() || !g->isActiveAndEnabled() || g->color.a <= 0) continue;
            Emit(w, *g, m, rect, alpha, clipped, clip);
        }
    }
    if ((mask || rectMask) && rt) {
        Rect mine = TransformedBounds(m, rect);
        clip = clipped ? Intersect(clip, mine) : mine;
        clipped = true;
        if (clip.width <= 0 || clip.height <= 0) return;  // nothing below can show
    }
    for (const auto& ch : n.children()) Visit(w, *ch, m, rect, alpha, clipped, clip);
}

}  // namespace

void UIDrawList::Build() {
    items_.clear();
    Canvas::ForceUpdateCanvases();
    Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    for (Canvas* c : Canvas::RootCanvasesInOrder()) {
        Walk w{items_, c, screen};
        const Node* n = c->node();
        Matrix4x4 parent = n->parent() ? n->parent()->localToWorldMatrix() : Matrix4x4::identity();
        const auto* prt = n->parent() ? n->parent()->GetComponent<RectTransform>() : nullptr;
        Visit(w, *n, parent, prt ? prt->rect() : Rect{}, 1.0f, false, {});
    }
}

}  // namespace engine
