#pragma once

#include <functional>

#include "engine/ui/event_system.hpp"
#include "engine/ui/selectable.hpp"

namespace app {

// An arrow of the year wheel: it acts while it is held, so it reports the press and the release
// rather than a click. It is a selectable that takes clicks so the keyboard focus reaches it:
// Enter on it turns the wheel by one year (a press and a release at once), otherwise the age
// screen could not be left without a pointer.
class WheelArrowButton : public engine::ComponentT<WheelArrowButton, engine::Selectable>,
                         public engine::IPointerClickHandler {
public:
    std::function<void()> onPressed;
    std::function<void()> onReleased;

    WheelArrowButton() = default;
    WheelArrowButton(const WheelArrowButton& other)
        : engine::IEventSystemHandler(other), engine::ComponentT<WheelArrowButton, engine::Selectable>(other) {}

    bool held() const { return held_; }
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    // A hold that ends because the arrow went away still ends the motion.
    void OnDisable() override;

private:
    bool held_ = false;
};

}  // namespace app
