#include "engine/render/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/world_matrix_cache.hpp"

namespace engine {

namespace {

// The world box of an affine-mapped local rectangle, as center and half extents: cheaper than
// mapping four corners, and exact for any rotation about z.
bool Visible(const Rect& view, const Matrix4x4& m, const Rect& local) {
    const float cx = local.x + local.width * 0.5f, cy = local.y + local.height * 0.5f;
    const float ex = local.width * 0.5f, ey = local.height * 0.5f;
    const float wx = m.m[0][0] * cx + m.m[0][1] * cy + m.m[0][3];
    const float wy = m.m[1][0] * cx + m.m[1][1] * cy + m.m[1][3];
    const float hx = std::fabs(m.m[0][0]) * ex + std::fabs(m.m[0][1]) * ey;
    const float hy = std::fabs(m.m[1][0]) * ex + std::fabs(m.m[1][1]) * ey;
    return wx + hx >= view.xMin() && wx - hx <= view.xMax() && wy + hy >= view.yMin() && wy - hy <= view.yMax();
}

}  // namespace

void DrawList::Order() {
    auto farFirst = [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; };
    // A board has a handful of sorting orders over tens of thousands of parts: bucket by order
    // (stable, so creation order holds), then sort by distance only where a bucket needs it.
    orders_.clear();
    for (const DrawItem& it : items_) {
        auto o = std::find_if(orders_.begin(), orders_.end(), [&](const auto& e) { return e.first == it.sortingOrder; });
        if (o != orders_.end()) {
            ++o->second;
        } else if (orders_.size() < kMaxBuckets) {
            orders_.push_back({it.sortingOrder, 1});
        } else {
            std::stable_sort(items_.begin(), items_.end(), [&](const DrawItem& a, const DrawItem& b) {
                return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : farFirst(a, b);
            });
            return;
        }
    }
    std::sort(orders_.begin(), orders_.end());
    std::size_t start = 0;
    for (auto& o : orders_) {
        std::size_t n = o.second;
        o.second = start;  // now the bucket's first slot
        start += n;
    }
    scratch_.resize(items_.size());
    for (const DrawItem& it : items_) {
        auto o = std::lower_bound(orders_.begin(), orders_.end(), it.sortingOrder,
                                  [](const auto& e, int v) { return e.first < v; });
        scratch_[o->second++] = it;
    }
    items_.swap(scratch_);
    std::size_t begin = 0;
    for (const auto& o : orders_) {
        auto b = items_.begin() + static_cast<std::ptrdiff_t>(begin);
        auto e = items_.begin() + static_cast<std::ptrdiff_t>(o.second);
        if (!std::is_sorted(b, e, farFirst)) std::stable_sort(b, e, farFirst);
        begin = o.second;
    }
}

void DrawList::Build(const Camera& camera) {
    items_.clear();
    if (!camera.node()) return;
    const Rect view = camera.worldViewRect();
    const float camZ = camera.node()->position().z;
    const Node* root = camera.cullingRoot;
    WorldMatrixCache cache;

    const auto& slots = Renderer::all().slots();
    const std::size_t count = slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The parts are scattered on the heap: fetch a few ahead, the part first, then its node.
        if (i + 16 < count && slots[i + 16]) __builtin_prefetch(slots[i + 16]);
        if (i + 8 < count && slots[i + 8] && slots[i + 8]->node()) __builtin_prefetch(slots[i + 8]->node());
        Renderer* r = slots[i];
        // The layer first: it is on the part itself, so a camera that draws one layer (an
        // overlay) skips the rest without touching their nodes.
        if (!r || !r->enabled || !(LayerBit(r->layer) & camera.cullingMask)) continue;
        const Node* n = r->node();
        if (!n || !n->activeInHierarchy() || r->isPendingDestroy()) continue;
        if (root && !n->IsChildOf(*root)) continue;
        Matrix4x4 m = cache.Of(*n);
        float dist = m.m[2][3] - camZ;
        if (dist < camera.nearClipPlane || dist > camera.farClipPlane) continue;
        if (!Visible(view, m, r->localBounds())) continue;
        items_.push_back({r->kind(), r, m, dist, r->sortingOrder});
    }
    for (ParticleEffect* e : ParticleEffect::all().slots()) {
        if (!e || e->particleCount() == 0) continue;
        const Node* n = e->node();
        if (!n || !n->activeInHierarchy() || e->isPendingDestroy()) continue;
        if (!(LayerBit(e->layer) & camera.cullingMask)) continue;
        if (root && !n->IsChildOf(*root)) continue;
        float dist = n->position().z - camZ;
        if (dist < camera.nearClipPlane || dist > camera.farClipPlane) continue;
        if (!Visible(view, Matrix4x4::identity(), e->bounds())) continue;
        items_.push_back({DrawKind::Particles, e, Matrix4x4::identity(), dist, e->sortingOrder});
    }

    Order();
}

}  // namespace engine
