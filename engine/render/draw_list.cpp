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

// Drawing order: sorting order, then farther first.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.distance > b.distance;
}

}  // namespace

SharedDrawList& SharedDrawList::Get() {
    static SharedDrawList list;
    return list;
}

bool SharedDrawList::Stale() const {
    // The counters first: a root in roots_ may be gone, and then they have moved.
    if (!built_ || renderers_ != Renderer::stateVersion() || structure_ != Node::structureVersion()) return true;
    for (const Node* r : roots_)
        if (r->changeStamp() > stamp_) return true;
    return false;
}

bool SharedDrawList::Refresh() {
    if (!Stale()) return false;
    Rebuild();
    return true;
}

void SharedDrawList::Rebuild() {
    ++rebuilds_;
    built_ = true;
    renderers_ = Renderer::stateVersion();
    structure_ = Node::structureVersion();
    stamp_ = Node::lastChangeStamp();
    parts_.clear();
    roots_.clear();
    WorldMatrixCache cache;
    const Node* lastKey = nullptr;

    for (Renderer* r : Renderer::all().slots()) {
        if (!r) continue;
        const Node* n = r->node();
        if (!n) continue;
        // Disabled and hidden parts count too: enabling or showing them must make the list stale.
        // Cells share a parent, so the root is looked up once per run of siblings.
        const Node* key = n->parent() ? n->parent() : n;
        if (key != lastKey) {
            lastKey = key;
            const Node* root = n->root();
            if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) roots_.push_back(root);
        }
        if (!r->enabled || !n->activeInHierarchy() || r->isPendingDestroy()) continue;
        Matrix4x4 m = cache.Of(*n);
        const bool fixed = r->boundsFixed();
        parts_.push_back({r, n, m, m.m[2][3], r->sortingOrder, LayerBit(r->layer), r->kind(), fixed,
                          fixed ? r->localBounds() : Rect{}});
    }
    Order();
}

void SharedDrawList::Order() {
    auto farFirst = [](const WorldPart& a, const WorldPart& b) { return a.z > b.z; };
    // A board has a handful of sorting orders over tens of thousands of parts: bucket by order
    // (stable, so creation order holds), then sort by depth only where a bucket needs it.
    static constexpr std::size_t kMaxBuckets = 32;
    orders_.clear();
    for (const WorldPart& p : parts_) {
        auto o = std::find_if(orders_.begin(), orders_.end(), [&](const auto& e) { return e.first == p.sortingOrder; });
        if (o != orders_.end()) {
            ++o->second;
        } else if (orders_.size() < kMaxBuckets) {
            orders_.push_back({p.sortingOrder, 1});
        } else {
            std::stable_sort(parts_.begin(), parts_.end(), [&](const WorldPart& a, const WorldPart& b) {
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
    scratch_.resize(parts_.size());
    for (const WorldPart& p : parts_) {
        auto o = std::lower_bound(orders_.begin(), orders_.end(), p.sortingOrder,
                                  [](const auto& e, int v) { return e.first < v; });
        scratch_[o->second++] = p;
    }
    parts_.swap(scratch_);
    std::size_t begin = 0;
    for (const auto& o : orders_) {
        auto b = parts_.begin() + static_cast<std::ptrdiff_t>(begin);
        auto e = parts_.begin() + static_cast<std::ptrdiff_t>(o.second);
        if (!std::is_sorted(b, e, farFirst)) std::stable_sort(b, e, farFirst);
        begin = o.second;
    }
}

void DrawList::RefreshRootFilter(const Node* root, const SharedDrawList& shared) {
    if (root == filterRoot_ && filterBuild_ == shared.rebuildCount() && underRoot_.size() == shared.parts().size())
        return;
    filterRoot_ = root;
    filterBuild_ = shared.rebuildCount();
    underRoot_.resize(shared.parts().size());
    for (std::size_t i = 0; i < underRoot_.size(); ++i) underRoot_[i] = shared.parts()[i].node->IsChildOf(*root);
}

void DrawList::Build(const Camera& camera) {
    items_.clear();
    if (!camera.node()) return;
    SharedDrawList& shared = SharedDrawList::Get();
    shared.Refresh();
    const Rect view = camera.worldViewRect();
    const float camZ = camera.node()->position().z;
    const Node* root = camera.cullingRoot;
    if (root) RefreshRootFilter(root, shared);

    const auto& parts = shared.parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const WorldPart& p = parts[i];
        // The layer and depth sit in the list itself: a camera that draws one layer (an
        // overlay) skips the rest without touching their parts.
        if (!(p.layerBit & camera.cullingMask)) continue;
        const float dist = p.z - camZ;
        if (dist < camera.nearClipPlane || dist > camera.farClipPlane) continue;
        if (root && !underRoot_[i]) continue;
        if (!Visible(view, p.world, p.boundsFixed ? p.bounds : p.part->localBounds())) continue;
        items_.push_back({p.kind, p.part, p.world, dist, p.sortingOrder});
    }

    // Particles change every frame, so they are gathered here and merged in after the renderers
    // of the same order and distance.
    particles_.clear();
    for (ParticleEffect* e : ParticleEffect::all().slots()) {
        if (!e || e->particleCount() == 0) continue;
        const Node* n = e->node();
        if (!n || !n->activeInHierarchy() || e->isPendingDestroy()) continue;
        if (!(LayerBit(e->layer) & camera.cullingMask)) continue;
        if (root && !n->IsChildOf(*root)) continue;
        float dist = n->position().z - camZ;
        if (dist < camera.nearClipPlane || dist > camera.farClipPlane) continue;
        if (!Visible(view, Matrix4x4::identity(), e->bounds())) continue;
        particles_.push_back({DrawKind::Particles, e, Matrix4x4::identity(), dist, e->sortingOrder});
    }
    if (particles_.empty()) return;
    std::stable_sort(particles_.begin(), particles_.end(), DrawsBefore);
    merged_.clear();
    std::merge(items_.begin(), items_.end(), particles_.begin(), particles_.end(), std::back_inserter(merged_),
               DrawsBefore);
    items_.swap(merged_);
}

}  // namespace engine
