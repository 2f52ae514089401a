#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

// The frames list of the customization bar. One instance, in `choosingFrameView`.
class ChoosingFrameView : public engine::BehaviourT<ChoosingFrameView>, public engine::InstanceSlot<ChoosingFrameView> {
public:
    static constexpr engine::Instance<ChoosingFrameView> choosingFrameView{};

    ChoosingFrameView() = default;
    ChoosingFrameView(const ChoosingFrameView& other) : engine::BehaviourT<ChoosingFrameView>(other), engine::InstanceSlot<ChoosingFrameView>(other) {}

    void InitializeFrames() {}
};

}  // namespace app
