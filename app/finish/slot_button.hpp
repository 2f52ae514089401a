#pragma once

#include "engine/core/instance_slot.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/button.hpp"

namespace app {

// Binds a press of the button on `n` to `action` of the controller in `slot`, reached through the
// slot at press time, so a press during tear-down does nothing. No button: nothing is bound.
template <class T>
void BindThroughSlot(engine::Node* n, engine::Instance<T> slot, void (T::*action)()) {
    auto* button = n ? n->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->onClick.AddListener([slot, action] {
        if (T* t = slot.get()) (t->*action)();
    });
}

}  // namespace app
