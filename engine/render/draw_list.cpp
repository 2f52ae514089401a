#include "engine/render/draw_list.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/world_matrix_cache.hpp"

namespace engine {

namespace {

bool Visible(const Rect& view, const Matrix4x4& m, const Rect& local) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        Vector3 w = m.MultiplyPoint({(i & 1) ? local.xMax() : local.xMin(), (i & 2) ? local.yMax() : local.yMin(), 0});
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    return x1 >= view.xMin() && x0 <= view.xMax() && y1 >= view.yMin() && y0 <= view.yMax();
}

}  // namespace

void DrawList::Build(const Camera& camera) {
    items_.clear();
    if (!camera.node()) return;
    const Rect view = camera.worldViewRect();
    const float camZ = camera.node()->position().z;
    const Node* root = camera.cullingRoot;
    WorldMatrixCache cache;

    for (Renderer* r : Renderer::all().slots()) {
        if (!r || !r->enabled) continue;
        const Node* n = r->node();
        if (!n || !n->activeInHierarchy() || r->isPendingDestroy()) continue;
        if (!(LayerBit(r->layer) & camera.cullingMask)) continue;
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

    keys_.clear();
    bool sorted = true;
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        keys_.push_back({items_[i].sortingOrder, items_[i].distance, i});
        if (i > 0) {
            const Key& a = keys_[i - 1];
            const Key& b = keys_[i];
            if (a.order > b.order || (a.order == b.order && a.distance < b.distance)) sorted = false;
        }
    }
    if (sorted) return;
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.index < b.index;
    });
    scratch_.clear();
    scratch_.reserve(items_.size());
    for (const Key& k : keys_) scratch_.push_back(items_[k.index]);
    items_.swap(scratch_);
}

}  // namespace engine
