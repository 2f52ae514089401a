#pragma once

#include <functional>

#include "engine/core/behaviour.hpp"
#include "engine/ui/event_system.hpp"

namespace app {

// An arrow of the year wheel: it acts while it is held, so it reports the press and the release
// rather than a click.
class WheelArrowButton : public engine::BehaviourT<WheelArrowButton>,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
public:
    std::function<void()> onPressed;
    std::function<void()> onReleased;

    WheelArrowButton() = default;
    WheelArrowButton(const WheelArrowButton& other)
        : engine::IEventSystemHandler(other), engine::BehaviourT<WheelArrowButton>(other) {}

    bool held() const { return held_; }
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;

protected:
    // A hold that ends because the arrow went away still ends the motion.
    void OnDisable() override;

private:
    bool held_ = false;
};

}  // namespace app
