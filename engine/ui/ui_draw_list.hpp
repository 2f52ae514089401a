#pragma once

#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/color.hpp"

namespace engine {

class Canvas;
class Graphic;
class Image;
class RawImage;
class Text;
class Texture2D;

// One interface graphic to draw, in order.
struct UIDrawItem {
    enum class Kind { Image, RawImage, Text };
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas it belongs to
    // The node's local space to screen pixels (y up); draw `localRect` through it.
    Matrix4x4 world;
    Rect localRect;
    Rect uv{0, 0, 1, 1};  // of `texture`; null texture: a plain colored rectangle
    const Texture2D* texture = nullptr;
    // Tint after canvas-group alpha; for effect copies the effect's color (alpha multiplied).
    Color color = Color::white();
    // Shadow or outline copy shifted by `offset` local units, drawn before the graphic itself.
    bool effect = false;
    Vector2 offset;
    // Screen rectangle to clip to, from the masks above.
    bool clipped = false;
    Rect clipRect;
    // Screen-space bounds of the quad (before clipping).
    Rect screenBounds;

    const Image& image() const;
    const RawImage& rawImage() const;
    const Text& text() const;  // glyphs and span colors: text().GenerateLayout()
};

// Every interface graphic that shows, in drawing order: root canvases by sortingOrder (then the
// order they were enabled), each in hierarchy order, a parent before its children. Left out:
// disabled or hidden graphics, fully transparent ones (color alpha or canvas group), fill 0,
// mask graphics with showMaskGraphic off, and anything wholly outside the screen or its clip.
// Layout runs first (Canvas::ForceUpdateCanvases). Keep one list and rebuild it every frame;
// it reuses its memory.
class UIDrawList {
public:
    void Build();
    const std::vector<UIDrawItem>& items() const { return items_; }

private:
    std::vector<UIDrawItem> items_;
};

}  // namespace engine
