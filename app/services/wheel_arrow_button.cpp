/*
 * Turns pointer, keyboard and disable events into paired press and release callbacks, with `held_`
 * keeping repeated events from reporting twice.
 */
#include "app/services/wheel_arrow_button.hpp"

#include "engine/core/node.hpp"

namespace app {

void WheelArrowButton::OnPointerDown(engine::PointerEventData& e) {
    engine::Selectable::OnPointerDown(e);
    if (held_) return;
    // Set before the callback, so that if the callback disables the arrow, OnDisable still sees
    // the hold and reports its release.
    held_ = true;
    if (onPressed) onPressed();
}

void WheelArrowButton::OnPointerUp(engine::PointerEventData& e) {
    engine::Selectable::OnPointerUp(e);
    if (!held_) return;
    // Cleared first, so a callback that disables the arrow does not cause a second release.
    held_ = false;
    if (onReleased) onReleased();
}

void WheelArrowButton::OnPointerClick(engine::PointerEventData& e) {
    // A pointer's click follows its own press and release, which already moved the wheel.
    if (e.pointerPress || held_ || !IsInteractable()) return;
    if (onPressed) onPressed();
    if (onReleased) onReleased();
}

void WheelArrowButton::OnDisable() {
    engine::Selectable::OnDisable();
    if (!held_) return;
    held_ = false;
    if (onReleased) onReleased();
}

}  // namespace app
