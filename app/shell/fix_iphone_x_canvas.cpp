/*
 * Adjusts the canvas scaler's reference resolution on very tall screens each time the component is
 * enabled.
 */
#include "app/shell/fix_iphone_x_canvas.hpp"

#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/canvas.hpp"

namespace app {

void FixIphoneXCanvas::OnEnable() { Apply(engine::Screen::width, engine::Screen::height); }

void FixIphoneXCanvas::Apply(int width, int height) {
    if (!node() || !node()->GetComponent<engine::Canvas>()) return;
    // Without a width there is no ratio to speak of.
    if (width <= 0 || height <= 0) return;
    auto* scaler = node()->GetComponent<engine::CanvasScaler>();
    if (static_cast<float>(height) / static_cast<float>(width) <= 2.0f || !scaler ||
        scaler->uiScaleMode != engine::CanvasScaler::ScaleMode::ScaleWithScreenSize)
        return;
    const engine::Vector2 ref = scaler->referenceResolution;
    // A reference that is itself 2:1 or taller is left alone. Otherwise the height stays and the
    // width becomes 9/16 of it: 1440x1920 turns into 1080x1920, and a second run gives the same
    // result.
    if (ref.y < 2.0f * ref.x) {
        scaler->referenceResolution = {ref.y * 0.5625f, ref.y};
        scaler->matchWidthOrHeight = 0.0f;
    }
}

}  // namespace app
