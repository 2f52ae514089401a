#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/watched.hpp"
#include "engine/render/color.hpp"
#include "engine/render/material.hpp"
#include "engine/render/part_registry.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/render/tintable.hpp"

namespace engine {

enum class DrawKind : std::uint8_t { Quad, Sprite, Text, Particles, Grid };

namespace detail {
// Moves when a renderer's enabled flag, sorting order or layer changes.
inline std::uint64_t rendererStateVersion = 0;
}  // namespace detail

// A part drawn in the world through cameras. Plain data: the platform renderer reads it, in
// creation order within one sorting order (see DrawList). Every renderer is listed in one
// registry so building the draw list walks a flat array, not the node tree.
class Renderer : public Component {
public:
    Renderer();
    Renderer(const Renderer& other);
    ~Renderer() override;

    Watched<bool, detail::rendererStateVersion> enabled = true;
    Watched<int, detail::rendererStateVersion> sortingOrder = 0;  // higher draws later, over lower
    Watched<int, detail::rendererStateVersion> layer = 0;         // checked against Camera::cullingMask

    virtual DrawKind kind() const = 0;
    // What it covers in its node's local space (x, y), for culling.
    virtual Rect localBounds() const { return {-0.5f, -0.5f, 1.0f, 1.0f}; }
    // True when localBounds() never changes, so the shared draw list may keep it; false (read
    // every frame) for parts sized by their content.
    virtual bool boundsFixed() const { return false; }
    bool isActiveAndEnabled() const;

    // Every renderer alive, in creation order; version() moves when one comes or goes.
    static const PartRegistry<Renderer>& all();
    // Moves with all().version() and whenever enabled, sortingOrder or layer of any renderer changes.
    static std::uint64_t stateVersion() { return all().version() + detail::rendererStateVersion; }

private:
    template <class>
    friend class PartRegistry;
    RegistrySlot registrySlot_;
};

// A unit quad (-0.5..0.5 on x and y) filled with a shared material. Many quads point at one
// material, so recoloring the material recolors all of them at once. `color` multiplies the
// material's color for this quad alone (white leaves it as is).
class QuadRenderer : public ComponentT<QuadRenderer, Renderer>, public Tintable {
public:
    std::shared_ptr<Material> sharedMaterial;
    Color color = Color::white();

    DrawKind kind() const override { return DrawKind::Quad; }
    bool boundsFixed() const override { return true; }
    // Material color times `color`; clear without a material.
    Color drawColor() const;
    Color tint() const override { return color; }
    void SetTint(const Color& c) override { color = c; }
};

// A texture drawn centered on its node, `pixelsPerUnit` texels per world unit unless `size` is set.
class SpriteRenderer : public ComponentT<SpriteRenderer, Renderer>, public Tintable {
public:
    std::shared_ptr<Texture2D> sprite;
    Color color = Color::white();
    float pixelsPerUnit = 100.0f;
    Vector2 size;  // world size in local units; zero: from the texture
    bool flipX = false;
    bool flipY = false;

    DrawKind kind() const override { return DrawKind::Sprite; }
    Vector2 drawSize() const;
    Rect localBounds() const override;
    Color tint() const override { return color; }
    void SetTint(const Color& c) override { color = c; }
};

enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

enum class TextAlignment : std::uint8_t { Left, Center, Right };

// Text in the world, such as the number on a board cell. One line is `characterSize` local units
// high; the anchor says which point of the text block sits on the node. The platform renderer
// picks the font by name ("" is the default font) and rasterizes at `fontSize` pixels.
class TextMesh : public ComponentT<TextMesh, Renderer>, public Tintable {
public:
    std::string text;
    Color color = Color::white();
    float characterSize = 1.0f;
    int fontSize = 32;
    std::string fontName;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    float lineSpacing = 1.0f;

    DrawKind kind() const override { return DrawKind::Text; }
    // A rough block: 0.6 of the line height per character, for culling only.
    Rect localBounds() const override;
    Color tint() const override { return color; }
    void SetTint(const Color& c) override { color = c; }
};

}  // namespace engine
