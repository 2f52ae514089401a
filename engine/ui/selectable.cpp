/*
 * Records left-button presses and answers whether the widget may react. A press is recorded even
 * when IsInteractable is false, so derived widgets test that themselves, as Slider does.
 */
#include "engine/ui/selectable.hpp"

#include "engine/ui/canvas.hpp"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && node() && CanvasGroup::InteractableAt(*node());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    pressed_ = false;
}

}  // namespace engine
