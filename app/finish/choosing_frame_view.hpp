#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// The frames list of the customization bar. One instance, in `choosingFrameView`.
class ChoosingFrameView : public engine::BehaviourT<ChoosingFrameView> {
public:
    static inline ChoosingFrameView* choosingFrameView = nullptr;

    ChoosingFrameView() { choosingFrameView = this; }
    ChoosingFrameView(const ChoosingFrameView& other) : engine::BehaviourT<ChoosingFrameView>(other) {
        choosingFrameView = this;
    }
    ~ChoosingFrameView() override {
        if (choosingFrameView == this) choosingFrameView = nullptr;
    }

    void InitializeFrames() {}
};

}  // namespace app
