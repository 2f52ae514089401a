/*
 * Filters the picture tiles and puts them in order of their last edit. The tiles are children of
 * workHolder, a node shared with the gallery and the special category controller; this code only
 * shows, hides and reorders them. Enabling the screen and choosing a filter both end in
 * SortChildrenByTimeStamp, which uses a tile's node name as the key to its stored edit time and to
 * its record in the gallery.
 */
#include "app/gallery/my_works_controller.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/data/settings_keys.hpp"
#include "app/data/time_string.hpp"
#include "engine/io/settings_store.hpp"

#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/special_category_controller.hpp"
#include "app/shell/footer_controller.hpp"
#include "app/shell/header_controller.hpp"
#include "app/shell/sound_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {
constexpr int kTitleMyWorks = 13;
constexpr int kTitleApp = 0;
constexpr int kFooterMyWorks = 1;
// Filter labels: ink on the chosen part's white thumb, muted on the others.
constexpr engine::Color kChosenLabel = engine::Color::FromBytes({0x1F, 0x1B, 0x2E, 0xFF});
constexpr engine::Color kOtherLabel = engine::Color::FromBytes({0x7A, 0x75, 0x90, 0xFF});
}  // namespace

engine::Node* MyWorksController::ScreenNode() const { return screen ? screen : node(); }

void MyWorksController::ActivateScreen(bool show) {
    if (engine::Node* n = ScreenNode()) n->SetActive(show);
    if (FooterController* footer = FooterController::footerController) {
        footer->ActivateFooter(true);
        // On hiding, the footer's marked tab is left alone, so the screen that follows has to set
        // its own.
        if (show) footer->SetActiveState(kFooterMyWorks);
    }
    if (HeaderController* header = HeaderController::headerController) {
        header->ShowBackButton(true);
        header->SetTitle(show ? kTitleMyWorks : kTitleApp);
    }
}

std::int64_t MyWorksController::EditTimeOf(const engine::Node& tile, std::int64_t now) {
    // A time that cannot be parsed becomes now, which sorts the tile ahead of earlier edits.
    return TimeString::Parse(engine::SettingsStore::GetString(SettingsKeys::TimeOfEdit(tile.name))).value_or(now);
}

void MyWorksController::Start() {
    for (std::size_t i = 0; i < filterButtons.size(); ++i) {
        auto* button = filterButtons[i] ? filterButtons[i]->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        button->onClick.RemoveAllListeners();
        // The place in the array is the filter's value, so button 2 chooses Finished; the buttons
        // must be listed in the order of the enum.
        const auto f = static_cast<Filter>(i);
        // Through the slot, so a press during tear-down does nothing.
        button->onClick.AddListener([f] {
            if (SoundController* sounds = SoundController::soundsController) sounds->PlaySound(SoundController::SOUND_IDS::STANDARD_BTN_CLICK);
            if (MyWorksController* works = myWorksController) works->SetFilter(f);
        });
    }
    MarkFilter();
}

void MyWorksController::OnDestroy() {
    if (!workHolder) return;
    // Cleared only while it still points to this screen's holder: if a newer screen has already
    // put its own there, that one must stay.
    if (AllCategoriesController* gallery = AllCategoriesController::allCategoriesController; gallery && gallery->myWorkHolder == workHolder)
        gallery->myWorkHolder = nullptr;
    if (SpecialCategoryController* special = SpecialCategoryController::instance; special && special->myWorkHolder == workHolder)
        special->myWorkHolder = nullptr;
}

bool MyWorksController::Passes(Filter f, const PixelArtPhotoHolder* record) {
    if (!record || f == Filter::All) return true;
    // Only InProgress and Finished get this far, so an unfinished record passes exactly when the
    // filter is not Finished.
    return record->isFinished == (f == Filter::Finished);
}

void MyWorksController::SetFilter(Filter f) {
    filter_ = f;
    MarkFilter();
    SortChildrenByTimeStamp();
}

void MyWorksController::MarkFilter() {
    for (std::size_t i = 0; i < filterButtons.size(); ++i) {
        if (!filterButtons[i]) continue;
        const bool chosen = static_cast<Filter>(i) == filter_;
        if (engine::Node* thumb = filterButtons[i]->Find("Thumb")) thumb->SetActive(chosen);
        if (engine::Node* label = filterButtons[i]->Find("Label"))
            if (auto* text = label->GetComponent<engine::Text>()) text->color = chosen ? kChosenLabel : kOtherLabel;
    }
}

void MyWorksController::SortChildrenByTimeStamp() {
    if (!workHolder) return;
    // Collected into a separate list, because SetSiblingIndex below changes the order of the
    // children being walked.
    std::vector<std::pair<std::int64_t, engine::Node*>> tiles;
    const std::int64_t now = TimeString::NowValue();
    // Tiles about to be destroyed are left out; otherwise a picture just deleted could count as
    // shown and hold back the empty view.
    for (const auto& c : workHolder->children())
        if (!c->isPendingDestroy()) tiles.emplace_back(EditTimeOf(*c, now), c.get());
    const AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    bool anyShown = false;
    for (const auto& [time, tile] : tiles) {
        // The record is looked up only for a real filter. Without a gallery it is null, and Passes
        // then lets the tile show. The temporary shared pointer lives until Passes has returned.
        const bool shown = filter_ == Filter::All || Passes(filter_, gallery ? gallery->RecordOfTile(tile->name).get() : nullptr);
        tile->SetActive(shown);
        anyShown = anyShown || shown;
    }
    // Must come before the early return, so that a list without tiles also switches to the empty
    // view.
    if (workAll) workAll->SetActive(anyShown);
    if (emptyAll) emptyAll->SetActive(!anyShown);
    if (tiles.empty()) return;
    std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Going upwards from 0, each move only shifts tiles that are not placed yet.
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i].second->SetSiblingIndex(static_cast<int>(i));
}

}  // namespace app
