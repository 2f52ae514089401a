/*
 * Grows a list of nodes cloned from a template and fits preview pictures into them. Hidden slots
 * stay in the list, so a caller activates the one it asked for and then fills it.
 */
#include "app/photo/result_slots.hpp"

#include <cmath>
#include <string>

#include "engine/core/node.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/ui/raw_image.hpp"

namespace app {

engine::Node* SlotAt(std::vector<engine::Node*>& slots, const engine::Node& slotTemplate, engine::Node* holder,
                     std::size_t i) {
    while (slots.size() <= i) {
        engine::Node* made = engine::Node::Instantiate(slotTemplate, holder);
        // The size before the push is also the new index: slot 2 of an empty list makes "0", "1"
        // and "2".
        made->name = std::to_string(slots.size());
        made->SetActive(false);
        slots.push_back(made);
    }
    return slots[i];
}

float PreviewHeight(const engine::Texture2D& texture, float width) {
    if (texture.width() <= 0) return 0.0f;
    return std::floor(width * static_cast<float>(texture.height()) / static_cast<float>(texture.width()));
}

void ShowPreview(engine::Node* imageNode, std::shared_ptr<engine::Texture2D> texture, float width) {
    auto* image = imageNode ? imageNode->GetComponent<engine::RawImage>() : nullptr;
    if (!image || !texture) return;
    const float height = PreviewHeight(*texture, width);
    image->texture = std::move(texture);
    image->rectTransform()->SetSizeDelta({width, height});
    // A 100 x 200 texture at width 600 gets height 1200 and scale 0.5, so it is drawn 300 x 600.
    const float fit = height > width ? width / height : 1.0f;
    imageNode->SetLocalScale({fit, fit, 1.0f});
}

}  // namespace app
