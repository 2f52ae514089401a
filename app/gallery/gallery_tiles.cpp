#include "app/gallery/gallery_tiles.hpp"

#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/constants.hpp"
#include "app/gallery/my_works_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/drawn_whole.hpp"
#include "engine/ui/image.hpp"

namespace app::gallery_tiles {

engine::Node* Make(engine::Node* tileTemplate, engine::Node* container, const std::string& name, Tap tap,
                   const PixelArtPhotoHolder& record, const PhotoTileController::Thumbnail& thumb, bool specialFrame,
                   bool hidden) {
    if (!tileTemplate || !container) return nullptr;
    // A board that leaves while the scene is torn down still refreshes its picture; the dying
    // template would clone to an empty node, and nobody would see the tile anyway.
    if (tileTemplate->isPendingDestroy() || container->isPendingDestroy()) return nullptr;
    engine::Node* tile = engine::Node::Instantiate(*tileTemplate, container);
    tile->name = name;
    // A tile stays the same picture most frames, scrolling or not: drawn once and copied.
    if (!tile->GetComponent<engine::DrawnWhole>()) tile->AddComponent<engine::DrawnWhole>();
    auto* button = tile->GetComponent<engine::Button>();
    if (!button) button = tile->AddComponent<engine::Button>();
    button->onClick.RemoveAllListeners();
    // Through the slot, so a press that lands while the scene is torn down does nothing.
    button->onClick.AddListener([name, tap] {
        AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
        if (!gallery) return;
        if (tap == Tap::OpenColoring)
            gallery->OpenStartColoring(name);
        else
            gallery->OpenChooseActionDialogMyWorks(name);
    });
    if (specialFrame) UseSpecialFrame(tile);
    Update(tile, record, thumb);
    tile->SetActive(!hidden);
    return tile;
}

engine::Node* Find(const engine::Node* container, std::string_view name) {
    if (!container) return nullptr;
    // Skipping dying nodes lets a tile be removed and made again under the same name within one
    // frame, with the new one found.
    for (const auto& c : container->children())
        if (!c->isPendingDestroy() && c->name == name) return c.get();
    return nullptr;
}

int Count(const engine::Node* container) {
    if (!container) return 0;
    int n = 0;
    for (const auto& c : container->children())
        if (!c->isPendingDestroy()) ++n;
    return n;
}

void Remove(engine::Node* tile) {
    if (!tile) return;
    // Destruction waits for the end of the frame, so the tile is hidden first and is not drawn or
    // pressed in between.
    tile->SetActive(false);
    engine::Node::Destroy(tile);
}

void Update(engine::Node* tile, const PixelArtPhotoHolder& record, const PhotoTileController::Thumbnail& thumb) {
    if (!tile) return;
    PhotoTileController::SetThumbnail(tile, thumb.texture);
    // A template without the label component still works: it is added on the first update and
    // reused afterwards.
    auto* labels = tile->GetComponent<PhotoTileController>();
    if (!labels) labels = tile->AddComponent<PhotoTileController>();
    labels->SetSettings(record, thumb.painted, thumb.transparent);
}

// Brings the My Works container in line with `keep`, so repeated calls neither duplicate a tile
// nor fail on a missing one. Make may return null, for example during teardown, and Update accepts
// that.
void RefreshMyWorks(engine::Node* tileTemplate, engine::Node* myWorks, const std::string& name,
                    const PixelArtPhotoHolder& record, const PhotoTileController::Thumbnail& thumb, bool keep) {
    engine::Node* tile = Find(myWorks, name);
    if (keep) {
        if (!tile) tile = Make(tileTemplate, myWorks, name, Tap::MyWorksActions, record, thumb, false);
        Update(tile, record, thumb);
    } else if (tile) {
        Remove(tile);
    }
    // A refreshed picture was edited just now: it moves to the top (or leaves the filter's view).
    if (MyWorksController* works = MyWorksController::myWorksController; works && works->workHolder == myWorks)
        works->SortChildrenByTimeStamp();
}

void SetNew(engine::Node* tile, bool isNew) {
    if (!tile) return;
    if (auto* labels = tile->GetComponent<PhotoTileController>()) {
        if (isNew)
            labels->SetIsNew();
        else
            labels->SetNotNew();
    }
}

void UseSpecialFrame(engine::Node* tile) {
    if (!tile || !Constants::specialCategoryBoxSprite) return;
    // The frame part holds the card's shadow and the card; the event's frame takes the card's place.
    if (engine::Node* frame = tile->GetChild(0)) {
        engine::Node* card = frame->Find("Card");
        if (auto* image = (card ? card : frame)->GetComponent<engine::Image>()) image->sprite = Constants::specialCategoryBoxSprite;
    }
}

}  // namespace app::gallery_tiles
