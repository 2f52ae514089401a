#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace pugi {
class xml_node;
}

namespace engine {
class LayoutContext;
class Slider;
}  // namespace engine

namespace app {

// The label of a slider: the configured string of the slider's position (indexed by the whole
// part of its value) followed by "px". In a layout: <SliderValueText values="a|b|c"/>; the scene
// sets the slider before the label wakes.
class SliderValueText : public engine::BehaviourT<SliderValueText> {
public:
    std::vector<std::string> values;
    engine::Slider* slider = nullptr;

    // The label text for a slider value; a position without a configured string shows only "px".
    std::string TextFor(float value) const;
    void SetValue(float value);

    void ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx);

protected:
    void Awake() override;
};

}  // namespace app
