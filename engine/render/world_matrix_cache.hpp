#pragma once

#include <array>
#include <cstdint>

#include "engine/core/math.hpp"

namespace engine {

class Node;

// World matrices of many nodes within one pass (a ray cast, a draw list). Siblings share their
// parent's matrix instead of walking the chain again; the cache is only good while no transform
// changes, so make one per pass.
class WorldMatrixCache {
public:
    WorldMatrixCache();
    // The node's local-to-world matrix.
    Matrix4x4 Of(const Node& node);
    // parent * local transform of node, fast when the node has no rotation.
    static Matrix4x4 Compose(const Matrix4x4& parent, const Node& node);

private:
    const Matrix4x4& Inner(const Node* node);

    struct Entry {
        const Node* node = nullptr;
        Matrix4x4 world;
    };
    static constexpr std::size_t kEntries = 256;
    std::array<Entry, kEntries> entries_;
    Matrix4x4 identity_;
};

}  // namespace engine
