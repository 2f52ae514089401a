#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/render/color.hpp"

namespace engine {

// A text label of the interface.
class Text : public ComponentT<Text> {
public:
    std::string text;
    Color color = Color::black();
};

}  // namespace engine
