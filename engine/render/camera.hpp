#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/color.hpp"
#include "engine/render/part_registry.hpp"

namespace engine {

class Node;

// A half-line in world space; direction is unit length.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// Every layer; parts live on layer 0 unless told otherwise.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

// An orthographic camera. It sits at its node's world position and looks along world +z (rotated
// about z with the node), so parts with a larger z are farther away. `orthographicSize` is half
// the visible height in world units; the visible width follows from the aspect of its viewport.
//
// Screen points are pixels from the bottom-left corner of the drawable area, y up, with z the
// distance in front of the camera (the convention of Input). Viewport points are 0..1 across the
// camera's own rectangle.
class Camera : public ComponentT<Camera> {
public:
    Camera();
    Camera(const Camera& other);
    ~Camera() override;

    bool enabled = true;
    float orthographicSize = 5.0f;
    Rect rect{0, 0, 1, 1};          // normalized viewport on the screen
    float depth = 0.0f;             // lower draws first
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::uint32_t cullingMask = kAllLayers;
    // When set, only parts at or below this node are drawn by this camera.
    Node* cullingRoot = nullptr;
    // Marks the camera Camera::main() answers with.
    bool isMain = false;

    // Enabled and on a showing node.
    bool isActiveAndEnabled() const;

    // The viewport in pixels, clipped to the screen.
    Rect pixelRect() const;
    float aspect() const;  // viewport width / height; 1 for an empty viewport
    // World-space half extents of the view: (orthographicSize * aspect, orthographicSize).
    Vector2 halfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // Starts on the near plane under the screen point and runs along the view direction.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // World -> screen pixels, z -> distance from the camera; what a renderer multiplies points by.
    Matrix4x4 worldToScreenMatrix() const;
    // The world rectangle the camera sees (unrotated cameras; rotated ones get the bounding box).
    Rect worldViewRect() const;

    // Showing, enabled cameras in draw order: by depth, then creation order.
    static std::vector<Camera*> allCameras();
    static void AllCameras(std::vector<Camera*>& out);  // same, without a fresh vector
    // The first showing, enabled camera marked isMain; null when none.
    static Camera* main();

private:
    template <class>
    friend class PartRegistry;
    Camera& operator=(const Camera&) = default;
    // Camera frame: world position and the rotation about z (cos, sin).
    void Frame(Vector3& pos, float& c, float& s) const;
    RegistrySlot registrySlot_;
};

}  // namespace engine
