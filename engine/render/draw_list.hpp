#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class Camera;
class Component;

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

// What a camera sees, in drawing order: by sorting order, then farther before nearer, then the
// order the parts were made. Parts are left out when disabled, not showing, on a layer outside the
// camera's mask, outside its culling root, off screen or outside the clip planes.
// Particle effects come as one item each, drawn after renderers of the same order and distance.
// Keep one DrawList per camera and rebuild it every frame; it reuses its memory.
class DrawList {
public:
    void Build(const Camera& camera);
    const std::vector<DrawItem>& items() const { return items_; }

private:
    static constexpr std::size_t kMaxBuckets = 32;
    void Order();
    std::vector<DrawItem> items_;
    std::vector<DrawItem> scratch_;
    std::vector<std::pair<int, std::size_t>> orders_;
};

}  // namespace engine
