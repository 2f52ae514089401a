#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class Canvas;

// Anything an interface node draws: a color tint and whether pointers hit it. The renderer draws
// graphics of showing, enabled nodes from their data (see ui_draw_list.hpp).
class Graphic : public Behaviour, public ILayoutElement {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    Color color = Color::white();
    // Pointer hit tests consider this graphic (and it blocks what lies under it).
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return RectTransform::Of(node()); }
    Canvas* canvas() const;
    // Showing, enabled, and not fully transparent through its color and canvas groups.
    bool IsDrawn() const;
    // The screen point is over this graphic's rectangle (masks are the caller's business).
    bool Raycast(Vector2 screenPoint) const;

protected:
    void Awake() override { RectTransform::Of(node()); }
    void OnEnable() override { LayoutRebuilder::MarkDirty(); }
    void OnDisable() override { LayoutRebuilder::MarkDirty(); }
};

}  // namespace engine
