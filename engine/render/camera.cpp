/*
 * Converts points between world, viewport and screen space for orthographic cameras, and finds the
 * cameras that are showing. Conversions between screen and world pass through viewport space:
 * pixelRect gives the screen side, Frame and halfExtents the world side. worldToScreenMatrix folds
 * that path into a single matrix. Constructors and the destructor keep a shared registry in step
 * with the living cameras, and AllCameras and main test each camera's state when asked, so
 * enabling or hiding one needs no notice to the registry.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/render_layout.hpp"

namespace engine {

namespace {
// Any program that uses cameras links this file, so layouts know the world parts from the start.
[[maybe_unused]] const bool kLayoutElementsRegistered = (RegisterRenderLayout(), true);

// Built on first use, so a camera created during static initialization still finds a ready
// registry.
PartRegistry<Camera>& Cameras() {
    static PartRegistry<Camera> r;
    return r;
}
}  // namespace

Camera::Camera() { Cameras().Add(this); }

Camera::Camera(const Camera& other) : ComponentT<Camera>(other) {
    *this = other;
    // The copy is a camera of its own and must register its own address; copying the fields does
    // not do that.
    Cameras().Add(this);
}

Camera::~Camera() { Cameras().Remove(this); }

bool Camera::isActiveAndEnabled() const {
    return enabled && node() && node()->activeInHierarchy() && !isPendingDestroy();
}

Rect Camera::pixelRect() const {
    // Clamps both edges rather than the width, so a viewport hanging off the screen is cut, not
    // shifted: x -0.25 with width 0.5 on 800 pixels covers 0 to 200.
    float x0 = Mathf::Clamp01(rect.x), x1 = Mathf::Clamp01(rect.x + rect.width);
    float y0 = Mathf::Clamp01(rect.y), y1 = Mathf::Clamp01(rect.y + rect.height);
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    return Rect::MinMax(x0 * w, y0 * h, x1 * w, y1 * h);
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.height > 0.0f && p.width > 0.0f ? p.width / p.height : 1.0f;
}

void Camera::Frame(Vector3& pos, float& c, float& s) const {
    // Without a node the camera acts as if it stood unrotated at the origin.
    if (!node()) {
        pos = {};
        c = 1.0f;
        s = 0.0f;
        return;
    }
    pos = node()->position();
    float rz = node()->eulerAngles().z;
    if (rz == 0.0f) {
        c = 1.0f;
        s = 0.0f;
    } else {
        c = std::cos(rz * Mathf::Deg2Rad);
        s = std::sin(rz * Mathf::Deg2Rad);
    }
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector3 pos;
    float c, s;
    Frame(pos, c, s);
    Vector2 he = halfExtents();
    // Moves 0..1 to -1..1 about the center, then scales to world units: with size 5 and aspect 2,
    // v.x 0.75 gives 0.5 * 10 = 5. The next line rotates this offset and adds the position.
    float lx = (v.x * 2.0f - 1.0f) * he.x, ly = (v.y * 2.0f - 1.0f) * he.y;
    return {pos.x + c * lx - s * ly, pos.y + s * lx + c * ly, pos.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    Vector3 pos;
    float c, s;
    Frame(pos, c, s);
    Vector2 he = halfExtents();
    Vector3 d = w - pos;
    // The inverse of the rotation in ViewportToWorldPoint, with the sign of s swapped; the two
    // must change together.
    float lx = c * d.x + s * d.y, ly = -s * d.x + c * d.y;
    // A view with no extent on an axis answers with the center instead of dividing by zero.
    float vx = he.x != 0.0f ? lx / he.x * 0.5f + 0.5f : 0.5f;
    float vy = he.y != 0.0f ? ly / he.y * 0.5f + 0.5f : 0.5f;
    return {vx, vy, d.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 sp) const {
    Rect p = pixelRect();
    float vx = p.width > 0.0f ? (sp.x - p.x) / p.width : 0.5f;
    float vy = p.height > 0.0f ? (sp.y - p.y) / p.height : 0.5f;
    return {vx, vy, sp.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 sp) const { return ViewportToWorldPoint(ScreenToViewportPoint(sp)); }

Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
    Vector3 o = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    return {o, {0, 0, 1}};
}

Ray Camera::ScreenPointToRay(Vector3 sp) const { return ViewportPointToRay(ScreenToViewportPoint(sp)); }

Matrix4x4 Camera::worldToScreenMatrix() const {
    Vector3 pos;
    float c, s;
    Frame(pos, c, s);
    Rect p = pixelRect();
    // Pixels are square: pixels per world unit is the same on both axes.
    float k = orthographicSize != 0.0f && p.height > 0.0f ? p.height / (2.0f * orthographicSize) : 0.0f;
    float cx = p.x + p.width * 0.5f, cy = p.y + p.height * 0.5f;
    Matrix4x4 m;
    m.m[0][0] = c * k;
    m.m[0][1] = s * k;
    // The offset puts the camera's position on the viewport center. Unrotated at x 2, with k 60
    // and cx 400, it is 400 - 120 = 280, so world x 3 lands on pixel 460, one unit right of
    // center.
    m.m[0][3] = cx - k * (c * pos.x + s * pos.y);
    m.m[1][0] = -s * k;
    m.m[1][1] = c * k;
    m.m[1][3] = cy - k * (-s * pos.x + c * pos.y);
    m.m[2][3] = -pos.z;
    return m;
}

Rect Camera::worldViewRect() const {
    Vector3 a = ViewportToWorldPoint({0, 0, 0}), b = ViewportToWorldPoint({1, 0, 0});
    Vector3 c = ViewportToWorldPoint({0, 1, 0}), d = ViewportToWorldPoint({1, 1, 0});
    float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
    float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
    return Rect::MinMax(x0, y0, x1, y1);
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.clear();
    Cameras().ForEach([&](Camera& c) {
        if (c.isActiveAndEnabled()) out.push_back(&c);
    });
    // A stable sort keeps cameras of equal depth in registry order.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    AllCameras(out);
    return out;
}

Camera* Camera::main() {
    Camera* found = nullptr;
    Cameras().ForEach([&](Camera& c) {
        // ForEach visits the remaining cameras too, so `found` is tested first to keep the
        // earliest match.
        if (!found && c.isMain && c.isActiveAndEnabled()) found = &c;
    });
    return found;
}

}  // namespace engine
