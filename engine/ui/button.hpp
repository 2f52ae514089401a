#pragma once

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

// Raises onClick when a press is released over it and was not turned into a drag.
class Button : public ComponentT<Button, Selectable>, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // What a click does, without a pointer (keyboard activation, scripted presses).
    void Press();
};

}  // namespace engine
