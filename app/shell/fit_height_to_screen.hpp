#pragma once

#include "engine/core/behaviour.hpp"

namespace pugi {
class xml_node;
}
namespace engine {
class LayoutContext;
class RectTransform;
}  // namespace engine

namespace app {

// A card drawn taller than a short screen (a tablet held upright is 1440 units high) keeps
// `margin` above and below it: its height shrinks to what the parent holds, never grows past the
// drawn height. A sibling named "Shadow" shrinks with it. Meant for cards whose content stretches
// or scrolls, such as the language list.
class FitHeightToScreen : public engine::BehaviourT<FitHeightToScreen> {
public:
    float margin = 72;
    void ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx);
    // Fits the card to a parent `height` units high.
    void Fit(float height);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::RectTransform* card_ = nullptr;
    engine::RectTransform* shadow_ = nullptr;
    float drawnHeight_ = 0, shadowHeight_ = 0, fittedFor_ = -1;
};

}  // namespace app
