/*
 * Gives a raw image its texture's size times the uv fractions, joining the anchors so that
 * sizeDelta alone is the size.
 */
#include "engine/ui/raw_image.hpp"

namespace engine {

void RawImage::SetNativeSize() {
    if (!texture) return;
    auto* rt = rectTransform();
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

}  // namespace engine
