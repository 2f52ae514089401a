/*
 * Copies the width of the element's rectangle to its box collider, in a coroutine started on each
 * enabling that does nothing if either component is missing.
 */
#include "app/board/box_colider_size_fitter.hpp"

#include "engine/core/node.hpp"
#include "engine/render/box_collider.hpp"
#include "engine/ui/rect_transform.hpp"

namespace app {

void BoxColiderSizeFitter::OnEnable() { StartCoroutine(FitAtEndOfFrame()); }

engine::Routine BoxColiderSizeFitter::FitAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    auto* box = node()->GetComponent<engine::BoxCollider>();
    auto* rect = node()->GetComponent<engine::RectTransform>();
    if (!box || !rect) co_return;
    box->size = {rect->rect().width, box->size.y, 0.0f};
}

}  // namespace app
