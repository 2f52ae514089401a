/*
 * Answers ray casts by testing the ray against the registered box colliders one by one. Colliders
 * enter a shared registry when constructed and leave it when destroyed, so a query needs no scene
 * walk. The casts go through ForEachHit, which filters by state and layer, tries the cheap
 * StraightHit where it applies, turns to the general HitDistance otherwise, and passes each hit to
 * a callback. Raycast keeps the nearest hit, while RaycastAll gathers and sorts them.
 */
#include "engine/render/physics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/render/box_collider.hpp"
#include "engine/render/world_matrix_cache.hpp"

namespace engine {

namespace {

PartRegistry<BoxCollider>& Colliders() {
    static PartRegistry<BoxCollider> r;
    return r;
}

// Without rotation or shear the scale can be read straight off the diagonal. The comparison is
// exact, so the slightest tilt selects the general path.
bool AxisAligned(const Matrix4x4& m) {
    return m.m[0][1] == 0.0f && m.m[0][2] == 0.0f && m.m[1][0] == 0.0f && m.m[1][2] == 0.0f && m.m[2][0] == 0.0f &&
           m.m[2][1] == 0.0f;
}

// Entry distance of the ray into the box with world matrix m, or a negative value for a miss
// (including rays that start inside the box).
float HitDistance(const Matrix4x4& m, const BoxCollider& box, const Ray& ray) {
    const Vector3 c = m.MultiplyPoint(box.center);
    const Vector3 p = c - ray.origin;
    const Vector3& d = ray.direction;
    // Slab test: each axis gives the stretch of ray between two opposite faces, and tmin to tmax
    // shrinks to the overlap of these stretches.
    float tmin = -Physics::kInfinity, tmax = Physics::kInfinity;
    const float half[3] = {std::fabs(box.size.x) * 0.5f, std::fabs(box.size.y) * 0.5f, std::fabs(box.size.z) * 0.5f};
    const bool axisAligned = AxisAligned(m);
    for (int i = 0; i < 3; ++i) {
        float e, f, h;
        if (axisAligned) {
            float len = std::fabs(m.m[i][i]);
            // A scale of zero along an axis makes the box a miss, whereas a size of zero still
            // leaves a flat box that can be hit.
            if (len == 0.0f) return -1.0f;
            e = (&p.x)[i];
            f = (&d.x)[i];
            h = half[i] * len;
        } else {
            // A matrix column is one box axis in world space and its length is the scale, so the
            // unit column projects the centre offset and the ray onto that axis.
            Vector3 col{m.m[0][i], m.m[1][i], m.m[2][i]};
            float len = col.Magnitude();
            if (len == 0.0f) return -1.0f;
            Vector3 a = col / len;
            e = Vector3::Dot(a, p);
            f = Vector3::Dot(a, d);
            h = half[i] * len;
        }
        // A ray almost parallel to the faces would divide by nearly zero; it stays in play only if
        // its origin lies between them.
        if (std::fabs(f) > 1e-9f) {
            // With e = 5, h = 1 and f = 0.5 the faces lie at 8 and 12. A negative f yields them in
            // reverse order, hence the swap.
            float t1 = (e - h) / f, t2 = (e + h) / f;
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax || tmax < 0.0f) return -1.0f;
        } else if (e < -h || e > h) {
            return -1.0f;
        }
    }
    return tmin >= 0.0f ? tmin : -1.0f;
}

// The common case of a ray straight along z into unrotated boxes under an unrotated parent:
// rejects on x and y before touching anything else. Returns false when it cannot decide.
bool StraightHit(const Matrix4x4& p, const Node& n, const BoxCollider& box, const Ray& ray, float& t) {
    // Only the node's own rotation is checked here; the caller must already have established that
    // the parent is aligned and the ray runs along z.
    const Vector3& e = n.localEulerAngles;
    if (e.x != 0.0f || e.y != 0.0f || e.z != 0.0f) return false;
    const Vector3& lp = n.localPosition;
    const Vector3& ls = n.localScale;
    // From here on, returning true with t still at -1 is a firm miss, and the caller does not try
    // HitDistance.
    t = -1.0f;
    float sx = p.m[0][0] * ls.x;
    // Works out the world centre without composing a matrix. Parent scale 2, parent offset 1,
    // local position 3, local scale 1 and box centre 0.5 give 2 * 3.5 + 1 = 8.
    float cx = p.m[0][0] * (lp.x + ls.x * box.center.x) + p.m[0][3];
    float hx = std::fabs(sx * box.size.x) * 0.5f;
    if (sx == 0.0f || std::fabs(ray.origin.x - cx) > hx) return true;
    float sy = p.m[1][1] * ls.y;
    float cy = p.m[1][1] * (lp.y + ls.y * box.center.y) + p.m[1][3];
    float hy = std::fabs(sy * box.size.y) * 0.5f;
    if (sy == 0.0f || std::fabs(ray.origin.y - cy) > hy) return true;
    float sz = p.m[2][2] * ls.z;
    if (sz == 0.0f) return true;
    float cz = p.m[2][2] * (lp.z + ls.z * box.center.z) + p.m[2][3];
    float hz = std::fabs(sz * box.size.z) * 0.5f;
    // direction.z is +1 or -1 here
    float dz = ray.direction.z;
    // Multiplying by dz turns z offsets into distances along the ray. From z = 10 looking along -1
    // at a box with cz = 0 and hz = 1, near is 9 and far is 11.
    float near = (cz - dz * hz - ray.origin.z) * dz;
    float far = (cz + dz * hz - ray.origin.z) * dz;
    if (far < 0.0f || near < 0.0f) return true;  // behind, or the ray starts inside
    t = near;
    return true;
}

// Hits arrive in registry order, not by distance, so callers choose or sort. The raw slots are
// walked without the registry's walk guard, so onHit must not create colliders: an Add could
// compact the slots and leave count stale.
template <class F>
void ForEachHit(const Ray& rayIn, float maxDistance, std::uint32_t layerMask, F&& onHit) {
    Ray ray = rayIn;
    ray.direction = ray.direction.Normalized();
    // Unit length makes t a distance that can be held against maxDistance. The negated comparison
    // also rejects NaN.
    if (ray.direction == Vector3::zero() || !(maxDistance >= 0.0f)) return;
    const bool straight = ray.direction.x == 0.0f && ray.direction.y == 0.0f;
    WorldMatrixCache cache;
    const Node* lastParent = nullptr;
    Matrix4x4 parentWorld;
    bool parentAligned = true, haveParent = false;
    const auto& slots = Colliders().slots();
    const std::size_t count = slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Colliders and nodes are scattered on the heap: fetch a few ahead, the box, then its node.
        if (i + 16 < count && slots[i + 16]) __builtin_prefetch(slots[i + 16]);
        if (i + 8 < count && slots[i + 8] && slots[i + 8]->node()) __builtin_prefetch(slots[i + 8]->node());
        BoxCollider* box = slots[i];
        if (!box || !box->enabled) continue;
        const Node* n = box->node();
        if (!n || !n->activeInHierarchy() || box->isPendingDestroy()) continue;
        if (!(LayerBit(box->layer) & layerMask)) continue;
        // Neighbouring slots often share a parent, whose matrix is then reused. haveParent is
        // needed because a null lastParent is also a valid value, that of a root node.
        if (!haveParent || n->parent() != lastParent) {
            lastParent = n->parent();
            parentWorld = lastParent ? cache.Of(*lastParent) : Matrix4x4::identity();
            parentAligned = AxisAligned(parentWorld);
            haveParent = true;
        }
        float t;
        if (!(straight && parentAligned && StraightHit(parentWorld, *n, *box, ray, t)))
            t = HitDistance(WorldMatrixCache::Compose(parentWorld, *n), *box, ray);
        if (t >= 0.0f && t <= maxDistance) onHit(*box, t, ray);
    }
}

RaycastHit MakeHit(BoxCollider& box, float t, const Ray& ray) {
    return {box.node(), &box, ray.GetPoint(t), t};
}

}  // namespace

BoxCollider::BoxCollider() { Colliders().Add(this); }

BoxCollider::BoxCollider(const BoxCollider& other) : ComponentT<BoxCollider>(other) {
    *this = other;
    Colliders().Add(this);
}

BoxCollider::~BoxCollider() { Colliders().Remove(this); }

bool BoxCollider::isActiveAndEnabled() const {
    return enabled && node() && node()->activeInHierarchy() && !isPendingDestroy();
}

Rect BoxCollider::worldRect() const {
    if (!node()) return {};
    Matrix4x4 m = node()->localToWorldMatrix();
    float x0 = Physics::kInfinity, y0 = Physics::kInfinity, x1 = -Physics::kInfinity, y1 = -Physics::kInfinity;
    // Bits 0 and 1 of i pick the x and y side. Taking the minimum and maximum of all four corners
    // keeps the rectangle ordered when rotation or negative scale swaps them.
    for (int i = 0; i < 4; ++i) {
        Vector3 corner{center.x + size.x * ((i & 1) ? 0.5f : -0.5f), center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                       center.z};
        Vector3 w = m.MultiplyPoint(corner);
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    BoxCollider* best = nullptr;
    float bestT = 0.0f;
    // t is measured along the normalized ray, so the hit point has to come from that ray and not
    // from the caller's.
    Ray used = ray;
    ForEachHit(ray, maxDistance, layerMask, [&](BoxCollider& box, float t, const Ray& r) {
        // The strict comparison leaves a tie with the earlier slot, which is the older collider.
        if (!best || t < bestT) {
            best = &box;
            bestT = t;
            used = r;
        }
    });
    if (!best) return std::nullopt;
    return MakeHit(*best, bestT, used);
}

void Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, std::uint32_t layerMask) {
    out.clear();
    ForEachHit(ray, maxDistance, layerMask,
               [&](BoxCollider& box, float t, const Ray& r) { out.push_back(MakeHit(box, t, r)); });
    // Stability matters here: equal distances stay in registry order, matching the tie rule of
    // Raycast.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    std::vector<RaycastHit> out;
    RaycastAll(ray, out, maxDistance, layerMask);
    return out;
}

std::optional<RaycastHit> RaycastFromCamera(const Camera& camera, Vector2 screenPoint, float maxDistance,
                                            std::uint32_t layerMask) {
    return Physics::Raycast(camera.ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f}), maxDistance, layerMask);
}

}  // namespace engine
