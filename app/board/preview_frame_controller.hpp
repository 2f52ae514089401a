#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/ui/event_system.hpp"

namespace app {

// Sits on the navigator: a press or a drag on it moves the board camera to the pointed place.
class PreviewFrameController : public engine::BehaviourT<PreviewFrameController>,
                               public engine::IPointerDownHandler,
                               public engine::IDragHandler {
public:
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;

private:
    // The pointer in the navigator's own coordinates, origin at its pivot.
    bool LocalPoint(const engine::PointerEventData& e, engine::Vector2& local) const;
};

}  // namespace app
