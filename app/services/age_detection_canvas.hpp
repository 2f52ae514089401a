#pragma once

#include "app/services/year_wheel_screen.hpp"

namespace app {

// The same wheel without the fade and without an accept action: confirming only logs whether
// the age is under the limit.
class AgeDetectionCanvas : public engine::ComponentT<AgeDetectionCanvas, YearWheelScreen> {
public:
    AgeDetectionCanvas() { fadeRows = false; }
    // The last confirmed age, -1 before any.
    int lastAge = -1;

protected:
    void Confirmed(int age) override;
};

}  // namespace app
