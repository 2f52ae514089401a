#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class Node;
class Texture2D;
}  // namespace engine

namespace app {

// Slot i of a list of slots made from one template under `holder`; missing ones up to i are
// made as they are needed (hidden, named by their position), so a run of any size fits.
engine::Node* SlotAt(std::vector<engine::Node*>& slots, const engine::Node& slotTemplate, engine::Node* holder,
                     std::size_t i);

// Height of a preview shown `width` wide: the whole part of width x height / width of the texture.
float PreviewHeight(const engine::Texture2D& texture, float width);

// Puts `texture` into the RawImage of `imageNode` with the size width x PreviewHeight. A picture
// taller than wide is drawn scaled down so it stays inside a width x width box.
void ShowPreview(engine::Node* imageNode, std::shared_ptr<engine::Texture2D> texture, float width);

}  // namespace app
