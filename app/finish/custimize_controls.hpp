#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// The customization bar of a finished picture. One instance, in `custimizeControls`.
class CustimizeControls : public engine::BehaviourT<CustimizeControls> {
public:
    static inline CustimizeControls* custimizeControls = nullptr;

    CustimizeControls() { custimizeControls = this; }
    CustimizeControls(const CustimizeControls& other) : engine::BehaviourT<CustimizeControls>(other) {
        custimizeControls = this;
    }
    ~CustimizeControls() override {
        if (custimizeControls == this) custimizeControls = nullptr;
    }

    // Drops the background and frame pictures made for the picture that was on the board.
    void ClearTexturesUsedForCustimizingPhoto() {}
};

}  // namespace app
