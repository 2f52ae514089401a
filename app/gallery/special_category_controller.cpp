/*
 * Keeps the special event's tiles in step with its records in three places: the gallery row, the
 * event's page and My Works. A picture has the same tile name in each, built from its slot number,
 * and tiles are found again by that name. The records belong to AllCategoriesController, which
 * this code asks for the list when it refills the row or restarts a picture. Coloring progress
 * arrives through RefreshPhotoSpecialEvent, which updates the tiles and, once a picture is
 * finished, takes it out of the row and brings in the next one.
 */
#include "app/gallery/special_category_controller.hpp"

#include <algorithm>
#include <string>

#include "app/data/category_code.hpp"
#include "app/data/coloring_recording.hpp"
#include "app/data/settings_keys.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/constants.hpp"
#include "app/gallery/gallery_tiles.hpp"
#include "app/gallery/list_names.hpp"
#include "app/shell/project_settings.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/io/storage_error.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

constexpr const char* kMarker = "SpecialEvent";

// Slot 4 becomes "SpecialEvent4". Generating, refreshing and refilling all look tiles up by this
// text, so they must share this function.
std::string NameOf(int k) { return kMarker + std::to_string(k); }

// Relies on the order of the tab's children: child 0 is the marker shown for the active tab, child
// 1 the node with the label. A missing tab or child is skipped.
void MarkTitle(engine::Node* tab, bool active, const engine::Color& activeColor) {
    if (!tab) return;
    if (engine::Node* marker = tab->GetChild(0)) marker->SetActive(active);
    // Without project settings the color comes from a default-constructed ProjectSettings, so the
    // label still gets a defined inactive color.
    engine::Color inactive = ProjectSettings::projectSettings ? ProjectSettings::projectSettings->InactiveCategoryTitleColor
                                                              : ProjectSettings{}.InactiveCategoryTitleColor;
    if (engine::Node* l = tab->GetChild(1))
        if (auto* t = l->GetComponent<engine::Text>()) t->color = active ? activeColor : inactive;
}

}  // namespace

void SpecialCategoryController::InitializeSpecialEvent() {
    // The number in parentheses is the configured constant, not the length of the loaded list, so
    // the title can be set before any picture is read.
    if (panelAllSpecialTitle)
        panelAllSpecialTitle->text = XmlParserController::ReturnLocalizedText(Constants::specialEventXmlIndex) + " (" +
                                     std::to_string(Constants::numberOfPhotosForSpecialEvent) + ")";
}

void SpecialCategoryController::ActivateSpecialEventCategory() {
    if (specialEventSingleCatPanel) specialEventSingleCatPanel->SetActive(true);
    MarkTitle(specialCategoryTitle, true, activeCategoryTitleColor);
}

void SpecialCategoryController::DeactivateSpecialEventCategory() {
    if (specialEventSingleCatPanel) specialEventSingleCatPanel->SetActive(false);
    MarkTitle(specialCategoryTitle, false, activeCategoryTitleColor);
}

void SpecialCategoryController::GeneratePhotoSpecialEvent(const std::shared_ptr<PixelArtPhotoHolder>& record, int k) {
    using gallery_tiles::Tap;
    if (!record) {
        engine::Log::Warn("special event has an empty slot {}; no tile", k);
        return;
    }
    const std::string name = NameOf(k);
    // The page decides whether a picture was built, because every non-null record gets a tile
    // there, while the row and My Works take only some.
    if (gallery_tiles::Find(imagesHolderSingleCategory, name)) return;  // built already
    // One thumbnail is made and shared by up to three tiles.
    const auto thumb = PhotoTileController::MakeThumbnail(*record);
    // The count is taken before adding: at 3 one more tile is made, at 4 none. Finished pictures
    // take no place in the row.
    if (!record->isFinished && gallery_tiles::Count(contentHoldserForGalery) <= 3)
        gallery_tiles::Make(tileTemplate, contentHoldserForGalery, name, Tap::OpenColoring, *record, thumb, true);
    gallery_tiles::Make(pageTileTemplate, imagesHolderSingleCategory, name, Tap::OpenColoring, *record, thumb, true,
                        record->isFinished);
    // Only a started picture goes to My Works, where a tap opens the action dialog instead of the
    // board.
    if (record->isStarted) gallery_tiles::Make(pageTileTemplate, myWorkHolder, name, Tap::MyWorksActions, *record, thumb, true);
}

void SpecialCategoryController::RefreshPhotoSpecialEvent(const std::shared_ptr<PixelArtPhotoHolder>& record, int k) {
    SettingsKeys::SetTimeNow(SettingsKeys::TimeOfEditSpecialEvent(k));
    if (!record) return;
    const std::string name = NameOf(k);
    const auto thumb = PhotoTileController::MakeThumbnail(*record);
    if (engine::Node* tile = gallery_tiles::Find(contentHoldserForGalery, name)) {
        gallery_tiles::Update(tile, *record, thumb);
        if (record->isFinished) {
            gallery_tiles::Remove(tile);
            // The finished tile leaves first and at most one other replaces it, so the row does
            // not grow.
            FindNextPhotoForShowingInGallery(k);
        }
    }
    if (engine::Node* tile = gallery_tiles::Find(imagesHolderSingleCategory, name)) {
        gallery_tiles::Update(tile, *record, thumb);
        // The page tile is hidden but kept, so GeneratePhotoSpecialEvent still finds it and does
        // not build a second one.
        if (record->isFinished) tile->SetActive(false);
    }
    gallery_tiles::RefreshMyWorks(pageTileTemplate, myWorkHolder, name, *record, thumb, record->isStarted);
}

// The position is ignored and the search starts at slot 0. If slot 0 is finished, 1 and 2 are
// already in the row and 3 is empty, slot 4 gets the tile. When no slot qualifies, the row stays
// one tile shorter.
void SpecialCategoryController::FindNextPhotoForShowingInGallery(int) {
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    if (!gallery || !contentHoldserForGalery) return;
    const auto& list = gallery->specialEventPhotosHolder.newHolder;
    // The event has no order of its own: index order from the start.
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (!list[k] || list[k]->isFinished) continue;
        const std::string name = NameOf(static_cast<int>(k));
        // Unfinished pictures already in the row are passed over; without this the first of them
        // would be added twice.
        if (gallery_tiles::Find(contentHoldserForGalery, name)) continue;
        gallery_tiles::Make(tileTemplate, contentHoldserForGalery, name, gallery_tiles::Tap::OpenColoring, *list[k],
                            PhotoTileController::MakeThumbnail(*list[k]), true);
        // One call adds one tile, matching the single tile that was removed.
        return;
    }
}

void SpecialCategoryController::ResetPhotoSpecialEvent(int k) {
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    if (!gallery) return;
    auto& list = gallery->specialEventPhotosHolder.newHolder;
    if (k < 0 || static_cast<std::size_t>(k) >= list.size() || !list[static_cast<std::size_t>(k)]) return;
    // Holding a shared pointer of its own keeps the record alive through the calls below, whatever
    // happens to the list slot.
    const std::shared_ptr<PixelArtPhotoHolder> record = list[static_cast<std::size_t>(k)];
    engine::SettingsStore::DeleteKey(SettingsKeys::TimeOfEditSpecialEvent(k));
    PictureStartedOver({CategoryCode::SPECIAL_EVENT, k}, Constants::specialEventCategoryName, *record);
    // The cells and both flags are reset before the save below, so the stored list holds the
    // restarted state.
    std::fill(record->isColored.begin(), record->isColored.end(), 0);
    record->isFinished = false;
    record->isStarted = false;
    // A failed write is only logged; the restart stays in memory, and the tiles and the board
    // still follow.
    try {
        gallery->SaveSpecialEventCategory(Constants::specialEventCategoryName);
    } catch (const engine::StorageError& ex) {
        engine::Log::Error("event pictures not saved: {}", ex.what());
    }
    // Runs after the flags are cleared, because isStarted and isFinished decide what happens to
    // the tiles.
    RefreshPhotoSpecialEvent(record, k);
    // This text has to equal NameOf(k), the name the event's tiles carry, so a change to kMarker
    // must be made here too.
    gallery->OpenStartColoring("SpecialEvent" + std::to_string(k));
}

}  // namespace app
