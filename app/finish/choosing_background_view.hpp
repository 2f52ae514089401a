#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

// The backgrounds list of the customization bar. One instance, in `choosingBackgroundView`.
class ChoosingBackgroundView : public engine::BehaviourT<ChoosingBackgroundView>, public engine::InstanceSlot<ChoosingBackgroundView> {
public:
    static constexpr engine::Instance<ChoosingBackgroundView> choosingBackgroundView{};
    // The backgrounds list was left with its back button.
    static inline bool backgroundsbackClicked = false;

    ChoosingBackgroundView() = default;
    ChoosingBackgroundView(const ChoosingBackgroundView& other) : engine::BehaviourT<ChoosingBackgroundView>(other), engine::InstanceSlot<ChoosingBackgroundView>(other) {}

    void InitializeBackgrounds() {}
};

}  // namespace app
