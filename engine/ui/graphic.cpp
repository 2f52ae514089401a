/*
 * Finds the canvas above a graphic, tells whether its own alpha times that of its canvas groups
 * leaves it visible, and tests screen points.
 */
#include "engine/ui/graphic.hpp"

#include "engine/ui/canvas.hpp"

namespace engine {

Canvas* Graphic::canvas() const { return node() ? node()->GetComponentInParent<Canvas>() : nullptr; }

bool Graphic::IsDrawn() const {
    if (!isActiveAndEnabled()) return false;
    return color.a * CanvasGroup::AlphaAt(*node()) > 0.0f;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    return RectTransformUtility::RectangleContainsScreenPoint(*rectTransform(), screenPoint);
}

}  // namespace engine
