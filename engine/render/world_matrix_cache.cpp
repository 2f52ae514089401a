/*
 * Computes a node's world matrix by combining local transforms down the parent chain, keeping
 * ancestors' results in a fixed table so that siblings can reuse them.
 */
#include "engine/render/world_matrix_cache.hpp"

#include "engine/core/node.hpp"

namespace engine {

WorldMatrixCache::WorldMatrixCache() = default;

Matrix4x4 WorldMatrixCache::Compose(const Matrix4x4& p, const Node& n) {
    const Vector3& e = n.localEulerAngles;
    if (e.x != 0.0f || e.y != 0.0f || e.z != 0.0f) return p * n.localMatrix();
    const Vector3& t = n.localPosition;
    const Vector3& s = n.localScale;
    Matrix4x4 r;
    // Writes out parent * translate * scale: with an identity parent, scale 3 and position 2, a
    // point at x = 1 lands at 5.
    for (int i = 0; i < 3; ++i) {
        r.m[i][0] = p.m[i][0] * s.x;
        r.m[i][1] = p.m[i][1] * s.y;
        r.m[i][2] = p.m[i][2] * s.z;
        r.m[i][3] = p.m[i][0] * t.x + p.m[i][1] * t.y + p.m[i][2] * t.z + p.m[i][3];
    }
    return r;
}

// Nodes whose addresses hash alike overwrite each other's slot, so the returned reference is good
// only until the next call; Compose uses it up and returns a copy.
const Matrix4x4& WorldMatrixCache::Inner(const Node* node) {
    if (!node) return identity_;
    auto h = reinterpret_cast<std::uintptr_t>(node);
    Entry& e = entries_[(h >> 4 ^ h >> 12) & (kEntries - 1)];
    if (e.node == node) return e.world;
    Matrix4x4 w = Compose(Inner(node->parent()), *node);
    // The recursion may have used this slot for an ancestor; fill it only now.
    e.node = node;
    e.world = w;
    return e.world;
}

Matrix4x4 WorldMatrixCache::Of(const Node& node) { return Compose(Inner(node.parent()), node); }

}  // namespace engine
