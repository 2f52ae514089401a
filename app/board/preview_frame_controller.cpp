/*
 * Turns presses and drags on the navigator into camera moves by handing the touch controller the
 * pointer's position in the navigator's local coordinates.
 */
#include "app/board/preview_frame_controller.hpp"

#include "app/board/coloring_controll.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/rect_transform.hpp"

namespace app {

REGISTER_BEHAVIOUR(PreviewFrameController);

bool PreviewFrameController::LocalPoint(const engine::PointerEventData& e, engine::Vector2& local) const {
    const engine::RectTransform* rt = engine::RectTransform::Of(node());
    // The null test must come first, since the conversion dereferences rt. When either part fails,
    // both handlers ignore the event.
    return rt && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, e.position, local);
}

void PreviewFrameController::OnPointerDown(engine::PointerEventData& e) {
    engine::Vector2 p;
    if (ColoringControll::coloringControll && LocalPoint(e, p)) ColoringControll::coloringControll->FrameDrag(p.x, p.y);
}

void PreviewFrameController::OnDrag(engine::PointerEventData& e) {
    engine::Vector2 p;
    if (ColoringControll::coloringControll && LocalPoint(e, p))
        ColoringControll::coloringControll->FrameClicked(p.x, p.y);
}

}  // namespace app
