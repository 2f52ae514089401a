/*
 * Labels a slider by looking its value up in a list read from the layout, once on waking and again
 * on each change.
 */
#include "app/photo/slider_value_text.hpp"

#include <cmath>

#include "engine/scene/layout.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace app {

std::string SliderValueText::TextFor(float value) const {
    // Floor, not a plain cast: -0.5 becomes -1 and is rejected, where a cast would give position
    // 0.
    const auto i = static_cast<long>(std::floor(value));
    const std::string shown = i >= 0 && i < static_cast<long>(values.size()) ? values[static_cast<std::size_t>(i)] : "";
    return shown + "px";
}

void SliderValueText::SetValue(float value) {
    if (auto* text = GetComponent<engine::Text>()) text->text = TextFor(value);
}

void SliderValueText::ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx) {
    ctx.AllowOnly(xml, {"type", "values"});
    const std::string all = ctx.String(xml, "values", "");
    values.clear();
    std::size_t start = 0;
    // Empty pieces keep their position: "a||b" gives "a", "" and "b".
    while (!all.empty()) {
        const std::size_t bar = all.find('|', start);
        values.push_back(all.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
}

void SliderValueText::Awake() {
    if (!slider) return;
    slider->onValueChanged.AddListener([this](float v) { SetValue(v); });
    // The listener hears later changes, so the starting value is shown here.
    SetValue(slider->value());
}

}  // namespace app
