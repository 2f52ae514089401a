#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// A row of dots that light up in turn while the app waits for something.
class BusyIndicator : public engine::BehaviourT<BusyIndicator> {
public:
    float period = 0.9f;

protected:
    void Update() override;

private:
    float t_ = 0.0f;
};

}  // namespace app
