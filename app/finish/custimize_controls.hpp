#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/node.hpp"

namespace app {

// The customization bar of a finished picture. One instance, in `custimizeControls`.
class CustimizeControls : public engine::BehaviourT<CustimizeControls>, public engine::InstanceSlot<CustimizeControls> {
public:
    static constexpr engine::Instance<CustimizeControls> custimizeControls{};

    CustimizeControls() = default;
    CustimizeControls(const CustimizeControls& other) : engine::BehaviourT<CustimizeControls>(other), engine::InstanceSlot<CustimizeControls>(other) {}

    // Shows or hides the bar.
    void Activate(bool show) {
        if (engine::Node* n = node()) n->SetActive(show);
    }

    // Drops the background and frame pictures made for the picture that was on the board.
    void ClearTexturesUsedForCustimizingPhoto() {}
};

}  // namespace app
