#include "app/shell/overlay_enabler.hpp"

#include "engine/core/node.hpp"

namespace app {

void OverlayEnabler::OnEnable() {
    if (overlayObject) overlayObject->SetActive(true);
}

void OverlayEnabler::OnDisable() {
    // The overlay may go first when the scene is torn down.
    if (overlayObject && !overlayObject->isPendingDestroy()) overlayObject->SetActive(false);
}

}  // namespace app
