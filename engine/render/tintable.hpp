#pragma once

#include "engine/render/color.hpp"

namespace engine {

// A component whose color animations and fades can drive: world renderers here, interface
// images and texts in their own module. Found on a node with dynamic_cast over its components.
class Tintable {
public:
    virtual ~Tintable() = default;
    virtual Color tint() const = 0;
    virtual void SetTint(const Color& color) = 0;
};

}  // namespace engine
