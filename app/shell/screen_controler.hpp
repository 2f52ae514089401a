#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

// The screen switcher: every screen exists from the start and is shown or hidden here. One
// instance, in `screenController`.
class ScreenControler : public engine::BehaviourT<ScreenControler>, public engine::InstanceSlot<ScreenControler> {
public:
    static constexpr engine::Instance<ScreenControler> screenController{};

    ScreenControler() = default;
    ScreenControler(const ScreenControler& other) = default;

    // Hides every screen that exists so far: the gallery and the board.
    void DeactivateAllScreens();
    // Every screen hidden, then the gallery shown.
    void ActivateCategoriesScreen();

protected:
    void Start() override { ActivateCategoriesScreen(); }
};

}  // namespace app
