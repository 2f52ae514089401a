#pragma once

#include <memory>

#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_property.hpp"
#include "engine/ui/sprite.hpp"

namespace engine {

// A sprite, or a plain colored rectangle without one.
class Image : public ComponentT<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical };

    LayoutProperty<std::shared_ptr<Sprite>> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0 fills from the left (bottom), 1 from the right (top)
    // How much of a Filled image shows, 0..1 (values outside are clamped): a progress bar.
    float fillAmount = 1.0f;
    // Keeps the sprite's width to height ratio, fitted and centred in the rectangle.
    bool preserveAspect = false;

    // Sets the rectangle's size to the sprite's pixel size.
    void SetNativeSize();

    // What to draw, in the node's own coordinates and as fractions of the texture: the rectangle
    // after preserveAspect and filling, and the matching part of the sprite. An empty rectangle
    // (fill 0) draws nothing.
    Rect drawRect() const { return DrawRectIn(rectTransform()->rect()); }
    Rect drawUV() const;
    // drawRect for a known rectangle of the node.
    Rect DrawRectIn(const Rect& rect) const;

    float preferredWidth() const override { return sprite ? sprite->rect.width : 0.0f; }
    float preferredHeight() const override { return sprite ? sprite->rect.height : 0.0f; }
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

private:
    Rect AspectRect(Rect r) const;
};

}  // namespace engine
