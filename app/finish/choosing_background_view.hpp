#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// The backgrounds list of the customization bar. One instance, in `choosingBackgroundView`.
class ChoosingBackgroundView : public engine::BehaviourT<ChoosingBackgroundView> {
public:
    static inline ChoosingBackgroundView* choosingBackgroundView = nullptr;

    ChoosingBackgroundView() { choosingBackgroundView = this; }
    ChoosingBackgroundView(const ChoosingBackgroundView& other) : engine::BehaviourT<ChoosingBackgroundView>(other) {
        choosingBackgroundView = this;
    }
    ~ChoosingBackgroundView() override {
        if (choosingBackgroundView == this) choosingBackgroundView = nullptr;
    }

    void InitializeBackgrounds() {}
};

}  // namespace app
