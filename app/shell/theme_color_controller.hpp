#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// Tints its view's image with the theme colour when the view wakes.
class ThemeColorController : public engine::BehaviourT<ThemeColorController> {
protected:
    void Awake() override;
};

}  // namespace app
