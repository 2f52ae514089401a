/*
 * Keeps the registry of living renderers, which the constructors join and the destructor leaves,
 * and computes the colors, sizes and bounds used for drawing and culling. The registry is built at
 * first use, so a renderer created during static initialisation finds it ready.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>

#include "engine/core/node.hpp"

namespace engine {

namespace {
PartRegistry<Renderer>& Parts() {
    static PartRegistry<Renderer> r;
    return r;
}
}  // namespace

Renderer::Renderer() { Parts().Add(this); }

Renderer::Renderer(const Renderer& other)
    : Component(other), enabled(other.enabled), sortingOrder(other.sortingOrder), layer(other.layer) {
    // The copy joins as a renderer of its own; registrySlot_ is not copied above, so it does not
    // take over the original's slot.
    Parts().Add(this);
}

Renderer::~Renderer() { Parts().Remove(this); }

bool Renderer::isActiveAndEnabled() const {
    return enabled && node() && node()->activeInHierarchy() && !isPendingDestroy();
}

const PartRegistry<Renderer>& Renderer::all() { return Parts(); }

Color QuadRenderer::drawColor() const {
    if (!sharedMaterial) return Color::clear();
    const Color& m = sharedMaterial->color();
    return {m.r * color.r, m.g * color.g, m.b * color.b, m.a * color.a};
}

Vector2 SpriteRenderer::drawSize() const {
    if (size.x != 0.0f || size.y != 0.0f) return size;
    if (!sprite || pixelsPerUnit <= 0.0f) return {};
    // A 200 x 100 texture at 100 pixels per unit gives 2 x 1.
    return {static_cast<float>(sprite->width()) / pixelsPerUnit, static_cast<float>(sprite->height()) / pixelsPerUnit};
}

Rect SpriteRenderer::localBounds() const {
    Vector2 s = drawSize();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

Rect TextMesh::localBounds() const {
    int lines = 1, longest = 0, cur = 0;
    // Counts UTF-8 characters, not bytes, by skipping continuation bytes.
    for (unsigned char ch : text) {
        if (ch == '\n') {
            ++lines;
            longest = std::max(longest, cur);
            cur = 0;
        } else if ((ch & 0xC0) != 0x80) {
            ++cur;
        }
    }
    longest = std::max(longest, cur);
    float w = static_cast<float>(longest) * characterSize * 0.6f;
    float h = characterSize * (1.0f + static_cast<float>(lines - 1) * lineSpacing);
    int a = static_cast<int>(anchor);
    // "ab\ncde" at size and spacing 1 gives w 1.8 and h 2; MiddleCenter is 4, so 4 % 3 = 1 and 4 /
    // 3 = 1 put the corner at -0.9, -1.
    float x = a % 3 == 0 ? 0.0f : (a % 3 == 1 ? -w * 0.5f : -w);
    float y = a / 3 == 0 ? -h : (a / 3 == 1 ? -h * 0.5f : 0.0f);
    return {x, y, w, h};
}

}  // namespace engine
