#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/gallery/photo_tile_controller.hpp"

namespace engine {
class Node;
}

namespace app {

// The pieces every tile operation is made of, shared by the regular, bonus, own and
// special-event variants.
namespace gallery_tiles {

// What a press on a tile does.
enum class Tap { OpenColoring, MyWorksActions };

// A new tile from `tileTemplate` at the end of `container`, named `name`, with its button bound,
// its thumbnail and its labels. Shown unless `hidden`. Null without a template or container.
engine::Node* Make(engine::Node* tileTemplate, engine::Node* container, const std::string& name, Tap tap,
                   const PixelArtPhotoHolder& record, const PhotoTileController::Thumbnail& thumb, bool specialFrame,
                   bool hidden = false);

// The tile of that name in `container` that is not being removed, or null.
engine::Node* Find(const engine::Node* container, std::string_view name);
// Tiles of `container` that are not being removed.
int Count(const engine::Node* container);
// Hides the tile at once and removes it at the end of the frame.
void Remove(engine::Node* tile);
// New thumbnail and labels for an existing tile.
void Update(engine::Node* tile, const PixelArtPhotoHolder& record, const PhotoTileController::Thumbnail& thumb);
// A refreshed picture's My Works tile: made from `tileTemplate` if missing and updated when
// `keep`, else removed if there is one.
void RefreshMyWorks(engine::Node* tileTemplate, engine::Node* myWorks, const std::string& name,
                    const PixelArtPhotoHolder& record, const PhotoTileController::Thumbnail& thumb, bool keep);
// The tile's "new" badge.
void SetNew(engine::Node* tile, bool isNew);
// The special event's box frame in the tile's frame image (part 0), when the event has one.
void UseSpecialFrame(engine::Node* tile);

}  // namespace gallery_tiles

}  // namespace app
