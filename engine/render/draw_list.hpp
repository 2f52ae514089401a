#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class Camera;
class Component;
class Node;

// One part to draw through one camera.
struct DrawItem {
    DrawKind kind = DrawKind::Quad;
    const Component* part = nullptr;
    Matrix4x4 world;         // local -> world of the part's node (identity for world-space particles)
    float distance = 0.0f;   // in front of the camera
    int sortingOrder = 0;

    template <class T>
    const T& as() const { return static_cast<const T&>(*part); }
};

// A world part that may be drawn: enabled, showing and not on its way out.
struct WorldPart {
    const Renderer* part = nullptr;
    const Node* node = nullptr;
    Matrix4x4 world;
    float z = 0.0f;  // world depth; the farther (larger z) draws first
    int sortingOrder = 0;
    std::uint32_t layerBit = 0;
    DrawKind kind = DrawKind::Quad;
    bool boundsFixed = false;
    Rect bounds;  // the part's localBounds() when boundsFixed
};

// Every world part that may be drawn, in drawing order, with its world matrix: one list that
// lasts from frame to frame and that every camera reads. It is rebuilt only when it went stale: a
// renderer came, went or changed its enabled flag, order or layer; or a node that holds parts (or
// one of its ancestors) moved, showed, hid or changed parent. What a part draws (colors, text,
// texture, its bounds) is read fresh every frame and never makes it stale.
class SharedDrawList {
public:
    static SharedDrawList& Get();
    // Rebuilds when stale; true when it did.
    bool Refresh();
    const std::vector<WorldPart>& parts() const { return parts_; }
    // Rebuilds so far, for tests and benchmarks.
    std::uint64_t rebuildCount() const { return rebuilds_; }

private:
    bool Stale() const;
    void Rebuild();
    void Order();

    std::vector<WorldPart> parts_;
    std::vector<WorldPart> scratch_;
    std::vector<std::pair<int, std::size_t>> orders_;
    // The roots of every node holding a renderer at the last rebuild, and what was seen then.
    std::vector<const Node*> roots_;
    bool built_ = false;
    std::uint64_t renderers_ = 0;
    std::uint64_t structure_ = 0;
    std::uint64_t stamp_ = 0;
    std::uint64_t rebuilds_ = 0;
};

// What a camera sees, in drawing order: by sorting order, then farther before nearer, then the
// order the parts were made. Parts are left out when disabled, not showing, on a layer outside the
// camera's mask, outside its culling root, off screen or outside the clip planes.
// Particle effects come as one item each, drawn after renderers of the same order and distance.
// Keep one DrawList per camera and build it every frame: it filters the shared list (refreshing
// that first when it went stale) and reuses its memory.
class DrawList {
public:
    void Build(const Camera& camera);
    const std::vector<DrawItem>& items() const { return items_; }

private:
    // Which shared parts lie under the camera's culling root, kept while neither changes.
    void RefreshRootFilter(const Node* root, const SharedDrawList& shared);

    std::vector<DrawItem> items_;
    std::vector<DrawItem> particles_;
    std::vector<DrawItem> merged_;
    std::vector<std::uint8_t> underRoot_;
    const Node* filterRoot_ = nullptr;
    std::uint64_t filterBuild_ = 0;
};

}  // namespace engine
