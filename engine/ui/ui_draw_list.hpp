#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/color.hpp"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;
class Node;
class Outline;
class Shadow;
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
    // The canvas-group alpha alone (a text's spans carry colors of their own).
    float alpha = 1.0f;
    // Shadow or outline copy shifted by `offset` local units, drawn before the graphic itself.
    bool effect = false;
    Vector2 offset;
    // Screen rectangle to clip to, from the masks above.
    bool clipped = false;
    Rect clipRect;
    // Screen-space bounds of the quad (before clipping).
    Rect screenBounds;
    // The nearest node above with an enabled DrawnWhole: its items follow one another.
    const Node* whole = nullptr;

    const Image& image() const;
    const RawImage& rawImage() const;
    const Text& text() const;  // glyphs and span colors: text().GenerateLayout()
};

// Every interface graphic that shows, in drawing order: root canvases by sortingOrder (then the
// order they were enabled), each in hierarchy order, a parent before its children. Left out:
// disabled or hidden graphics, fully transparent ones (color alpha or canvas group), fill 0,
// mask graphics with showMaskGraphic off, and anything wholly outside the screen or its clip.
// Layout runs first (Canvas::ForceUpdateCanvases). Keep one list and build it every frame.
//
// The walk of the tree is kept between frames: it is redone only when a node under a root canvas
// moved, showed, hid, changed order or size, or a component came, went or was switched on or
// off. Colors, canvas-group alphas, fills, sprites, textures and effects are read fresh each frame.
class UIDrawList {
public:
    void Build();
    const std::vector<UIDrawItem>& items() const { return items_; }
    // Walks of the tree so far, for tests and benchmarks.
    std::uint64_t walkCount() const { return walks_; }

    // One graphic the last walk found, with what the tree fixed about it.
    struct Source {
        const Graphic* graphic = nullptr;
        UIDrawItem::Kind kind = UIDrawItem::Kind::Image;
        const Canvas* canvas = nullptr;
        Matrix4x4 world;
        Rect rect;          // the node's rectangle
        Rect rectBounds;    // its screen box; what the graphic draws lies inside
        int group = -1;     // innermost canvas group above or at the node
        const Mask* mask = nullptr;  // a mask on the node that may hide this graphic
        const Shadow* shadow = nullptr;
        const Outline* outline = nullptr;
        bool clipped = false;
        Rect clipRect;
        const Node* whole = nullptr;
    };
    // A canvas group and the one its alpha multiplies (-1: none).
    struct Group {
        const CanvasGroup* group = nullptr;
        int parent = -1;
        bool closes = false;  // the node's last group: its alpha 0 hides the subtree
    };

private:
    bool Stale(const std::vector<Canvas*>& roots) const;
    void Walk(const std::vector<Canvas*>& roots);
    void Emit(const Source& s, float alpha, const Rect& screen);

    std::vector<UIDrawItem> items_;
    std::vector<Source> sources_;
    std::vector<Group> groups_;
    std::vector<float> alphas_;
    std::vector<std::uint8_t> hidden_;
    std::vector<const Canvas*> walkedRoots_;
    std::vector<const Node*> walkedTops_;  // the tree roots above those canvases
    bool walked_ = false;
    std::uint64_t structure_ = 0;
    std::uint64_t stamp_ = 0;
    std::uint64_t walks_ = 0;
};

}  // namespace engine
