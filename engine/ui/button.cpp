/*
 * Left clicks and direct calls share one path, which raises onClick only while interactable.
 */
#include "engine/ui/button.hpp"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
