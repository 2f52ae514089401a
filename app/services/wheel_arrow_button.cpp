#include "app/services/wheel_arrow_button.hpp"

#include "engine/core/node.hpp"

namespace app {

void WheelArrowButton::OnPointerDown(engine::PointerEventData&) {
    if (held_) return;
    held_ = true;
    if (onPressed) onPressed();
}

void WheelArrowButton::OnPointerUp(engine::PointerEventData&) {
    if (!held_) return;
    held_ = false;
    if (onReleased) onReleased();
}

void WheelArrowButton::OnDisable() {
    if (!held_) return;
    held_ = false;
    if (onReleased) onReleased();
}

}  // namespace app
