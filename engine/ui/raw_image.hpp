#pragma once

#include <memory>

#include "engine/render/texture2d.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_property.hpp"

namespace engine {

// A texture shown whole or by a uv rectangle: for pictures made at run time.
class RawImage : public ComponentT<RawImage, Graphic> {
public:
    LayoutProperty<std::shared_ptr<Texture2D>> texture;
    // Fractions of the texture; outside 0..1 the texture's wrap mode applies.
    Rect uvRect{0, 0, 1, 1};

    void SetNativeSize();
    float preferredWidth() const override { return texture ? static_cast<float>(texture->width()) * uvRect.width : 0; }
    float preferredHeight() const override { return texture ? static_cast<float>(texture->height()) * uvRect.height : 0; }
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
};

}  // namespace engine
