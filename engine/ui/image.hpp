#pragma once

#include "engine/core/component.hpp"
#include "engine/render/color.hpp"

namespace engine {

// A picture of the interface, tinted by `color`.
class Image : public ComponentT<Image> {
public:
    Color color = Color::white();
};

}  // namespace engine
