#include "app/photo/converted_image_controller.hpp"

#include "engine/core/node.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"

namespace app {

void ConvertedImageController::Awake() {
    if (!colorStrip) colorStrip = node()->Find("ColorStrip");
}

void ConvertedImageController::SetCollors(std::span<const engine::Color> colors) {
    // Results are filled in while their screen is still hidden, before the item has woken.
    if (!colorStrip) colorStrip = node()->Find("ColorStrip");
    if (!colorStrip) return;
    // Swatches are kept and reused from run to run; the ones beyond this palette hide.
    std::size_t i = 0;
    for (const auto& child : colorStrip->children()) {
        if (i < colors.size()) {
            if (auto* image = child->GetComponent<engine::Image>()) image->color = colors[i];
            child->SetActive(true);
        } else {
            child->SetActive(false);
        }
        ++i;
    }
    for (; i < colors.size(); ++i) {
        engine::Node* swatch = engine::Node::Create(std::to_string(i), colorStrip);
        auto* image = swatch->AddComponent<engine::Image>();
        image->color = colors[i];
        image->raycastTarget = false;
        image->rectTransform()->SetSizeDelta({kSwatch, kSwatch});
    }
    colorStrip->SetActive(true);
}

void ConvertedImageController::OnDisable() {
    if (colorStrip) colorStrip->SetActive(false);
}

}  // namespace app
