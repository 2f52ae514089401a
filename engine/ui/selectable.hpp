#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

// Base of the interactive widgets: whether it reacts, which graphic shows it, and whether a
// pointer is holding it down. A widget that is not interactable still takes the pointer (it
// blocks what lies under it) but does nothing.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    Selectable() = default;
    Selectable(const Selectable& o)
        : IEventSystemHandler(o), Behaviour(o), interactable(o.interactable), keyboardFocusable(o.keyboardFocusable) {}

    bool interactable = true;
    // False keeps the widget out of the Tab walk (a full-screen "tap anywhere" catcher, say);
    // a pointer still presses it.
    bool keyboardFocusable = true;
    // Interactable, enabled and not turned off by a CanvasGroup above.
    bool IsInteractable() const;
    // Held down by a pointer right now.
    bool isPressed() const { return pressed_ && isActiveAndEnabled(); }

    // The graphic on the same node, if any.
    Graphic* targetGraphic() const { return node() ? node()->GetComponent<Graphic>() : nullptr; }
    RectTransform* rectTransform() const { return RectTransform::Of(node()); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override { RectTransform::Of(node()); }
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
