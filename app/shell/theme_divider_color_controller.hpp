#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// Tints its view's image with the divider colour when the view wakes.
class ThemeDividerColorController : public engine::BehaviourT<ThemeDividerColorController> {
protected:
    void Awake() override;
};

}  // namespace app
