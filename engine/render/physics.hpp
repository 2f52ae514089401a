#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/camera.hpp"

namespace engine {

class BoxCollider;
class Node;

struct RaycastHit {
    Node* node = nullptr;
    BoxCollider* collider = nullptr;
    Vector3 point;
    float distance = 0.0f;  // along the ray from its origin
};

// Ray casts against every BoxCollider. Boxes follow their node's world transform (position,
// scale, rotation). A box that contains the ray's origin is not hit, as the ray starts inside it.
// Ties in distance go to the collider made first.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit within maxDistance, or nothing. Allocates nothing.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             std::uint32_t layerMask = kAllLayers);
    // Every hit within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              std::uint32_t layerMask = kAllLayers);
    // Same into a caller's vector (cleared first), which keeps its capacity between calls.
    static void RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                           std::uint32_t layerMask = kAllLayers);
};

// The nearest touch area under a screen point (pixels, bottom-left origin), seen through camera.
std::optional<RaycastHit> RaycastFromCamera(const Camera& camera, Vector2 screenPoint,
                                            float maxDistance = Physics::kInfinity,
                                            std::uint32_t layerMask = kAllLayers);

}  // namespace engine
