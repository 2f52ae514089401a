#pragma once

#include <functional>

#include "app/services/year_wheel_screen.hpp"

namespace app {

// The age screen of the consent step: the user turns the wheel to a birth year and confirms; the
// chosen age goes to `acceptBtnAction`.
class NeutralAgeScreenController : public engine::ComponentT<NeutralAgeScreenController, YearWheelScreen> {
public:
    std::function<void(int)> acceptBtnAction;

    void ActivateScreen();
    void DeactivateScreen();

protected:
    void Confirmed(int age) override;
};

}  // namespace app
