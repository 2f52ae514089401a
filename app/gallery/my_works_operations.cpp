// The gallery's My Works operations: choosing a picture for the action dialog, own pictures
// added and deleted, and restarts.
#include <algorithm>

#include "app/data/category_code.hpp"
#include "app/data/coloring_recording.hpp"
#include "app/data/settings_keys.hpp"
#include "app/data/utils.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/gallery_tiles.hpp"
#include "app/gallery/list_names.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/gallery/my_works_controller.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/io/storage_error.hpp"

namespace app {

namespace {

// Turns a My Works tile name into a list code and a slot number, and applies the chosen action to
// the record stored there. The records are shared pointers, so a change made here is at once the
// change in the list that gets saved. The three restarts run in one order: find the slot, drop its
// stored edit time, clear the progress, report it through PictureStartedOver, save, refresh the
// tiles and open the board. Storage failures are logged and do not stop the steps that follow.
constexpr const char* kCustom = "customImage";
// Prefix plus slot number is the tile name, so bonus slot 4 is addressed as "BonusContent4".
constexpr const char* kBonus = "BonusContent";

// Overwrites the cells in place, so isColored keeps its length and still has one entry for each it
// had before. It changes memory only; the caller has to save the list afterwards.
void ClearProgress(PixelArtPhotoHolder& record) {
    std::fill(record.isColored.begin(), record.isColored.end(), 0);
    record.isFinished = false;
    record.isStarted = false;
}

// The record in a slot of `list`, or null for an index out of range or an empty slot.
std::shared_ptr<PixelArtPhotoHolder> Slot(const PixelArtPhotoHolderMulti& list, int k) {
    // The sign is tested before the cast, because a negative int turns into a huge std::size_t.
    // With 3 slots, k = 2 is the last one accepted and k = 3 gives null.
    if (k < 0 || static_cast<std::size_t>(k) >= list.newHolder.size()) return nullptr;
    return list.newHolder[static_cast<std::size_t>(k)];
}

// A failed write keeps the change in memory; the board saves the list again when it is left.
template <class Save>
void SaveLogged(const char* what, Save save) {
    // Only StorageError is absorbed here. Any other exception passes on to the caller and skips
    // its remaining steps.
    try {
        save();
    } catch (const engine::StorageError& ex) {
        engine::Log::Error("{} not saved: {}", what, ex.what());
    }
}

// Does nothing while no My Works controller exists; the controller also sorts when it is enabled.
void Resort() {
    if (MyWorksController* works = MyWorksController::myWorksController) works->SortChildrenByTimeStamp();
}

}  // namespace

std::shared_ptr<PixelArtPhotoHolder> AllCategoriesController::RecordOfTile(std::string_view name) const {
    const std::optional<int> index = IndexOf(name);
    // The name supplies both halves of the address: its category code and its index. A name
    // without an index gives null, as does an address that RecordAt finds empty.
    return index ? RecordAt(CategoryCodeOf(name, categoryNames, isSingleCategoryApp, 0), *index) : nullptr;
}

void AllCategoriesController::OpenChooseActionDialogMyWorks(const std::string& name) {
    const std::optional<int> index = IndexOf(name);
    const int code = CategoryCodeOf(name, categoryNames, isSingleCategoryApp, 0);
    const std::shared_ptr<PixelArtPhotoHolder> record = RecordOfTile(name);
    if (!record) {
        engine::Log::Warn("My Works tile {} addresses no picture; no dialog", name);
        return;
    }
    nameOfImageForColoring = name;
    MyWorksChooseActionDialog::currentCategory = code;
    // Dereferencing index is valid here: RecordOfTile returns null when IndexOf finds no number,
    // and that case has already returned.
    MyWorksChooseActionDialog::currentPhoto = *index;
    // The record has to be in the dialog before the dialog is shown, since its OnEnable fills the
    // buttons and the card from tempHolder.
    if (MyWorksChooseActionDialog* dialog = MyWorksChooseActionDialog::myWorksChooseActionDialog) dialog->SetHolder(record);
    if (DialogController* dialogs = DialogController::dialogController)
        dialogs->ActivateDialog(DialogController::DialogMode::MyWorksChooseActionDialog);
}

void AllCategoriesController::AddCustomHolderToMulti(const std::shared_ptr<PixelArtPhotoHolder>& record) {
    if (!record) return;
    // The count before push_back is the new picture's slot. With 3 slots in the list, n is 3 and
    // the tile is "customImage3". Emptied slots count too, so a deleted picture's number is not
    // used again here.
    const int n = static_cast<int>(customPhotosHolder.newHolder.size());
    customPhotosHolder.newHolder.push_back(record);
    GenerateCustomPhoto(record, n);
    if (ScreenControler* screens = ScreenControler::screenController) screens->DeactivateAllScreens();
    OpenStartColoring(kCustom + std::to_string(n));
    // Saved last, so a failed write still leaves the picture in the list and opened for coloring.
    SaveLogged("own pictures", [&] { SaveCustomCategory(n); });
}

void AllCategoriesController::DeleteCustomPhoto(const std::string& name) {
    const std::optional<int> k = IndexOf(name);
    if (!k || !Slot(customPhotosHolder, *k)) return;
    // The slot is emptied, not erased. Erasing slot 1 of 4 would move pictures 2 and 3 down, and
    // their tile names, edit times and recordings, which are all keyed by slot number, would then
    // point at the wrong pictures.
    customPhotosHolder.newHolder[static_cast<std::size_t>(*k)] = nullptr;
    SaveLogged("own pictures", [&] { SaveCustomCategory(*k); });
    DeleteRecording(Utils::CUSTOM_PHOTOS_LIST, *k);
    gallery_tiles::Remove(gallery_tiles::Find(myWorkHolder, kCustom + std::to_string(*k)));
    // Sorting again after the removal also lets the screen change to its empty view when the last
    // tile has gone.
    Resort();
}

void AllCategoriesController::ResetPhoto(int i, int j) {
    // Both bounds are needed because i indexes multiHolder for the record and categoryNames for
    // the settings key.
    if (i < 0 || static_cast<std::size_t>(i) >= multiHolder.size() || static_cast<std::size_t>(i) >= categoryNames.size()) return;
    const std::shared_ptr<PixelArtPhotoHolder> record = Slot(multiHolder[static_cast<std::size_t>(i)], j);
    if (!record) return;
    engine::SettingsStore::DeleteKey(SettingsKeys::TimeOfEditRegular(categoryNames[static_cast<std::size_t>(i)], j));
    // Clearing comes before SaveCategory, otherwise the old progress would be written back to
    // storage.
    ClearProgress(*record);
    PictureStartedOver({i, j}, categoryNames[static_cast<std::size_t>(i)], *record);
    SaveLogged("category", [&] { SaveCategory(i); });
    RefreshPhoto(record, i, j);
    OpenStartColoring(TileName(i, j));
}

void AllCategoriesController::ResetBonusPhoto(int k) {
    const std::shared_ptr<PixelArtPhotoHolder> record = Slot(bonusPhotosHolder, k);
    if (!record) return;
    engine::SettingsStore::DeleteKey(SettingsKeys::TimeOfEditBonus(k));
    ClearProgress(*record);
    PictureStartedOver({CategoryCode::BONUS_CONTENT, k}, Utils::BONUS_CONTENT_LIST, *record);
    // Saved now as well, so a restart is not lost when the board is never left.
    SaveLogged("bonus pictures", [&] { SaveBonusCategory(k); });
    RefreshBonusPhoto(record, k);
    OpenStartColoring(kBonus + std::to_string(k));
}

// A slot emptied by DeleteCustomPhoto yields no record, so restarting a deleted picture does
// nothing.
void AllCategoriesController::ResetCustomPhoto(int k) {
    const std::shared_ptr<PixelArtPhotoHolder> record = Slot(customPhotosHolder, k);
    if (!record) return;
    engine::SettingsStore::DeleteKey(SettingsKeys::TimeOfEditCustom(k));
    ClearProgress(*record);
    PictureStartedOver({CategoryCode::CUSTOM_PHOTOS, k}, Utils::CUSTOM_PHOTOS_LIST, *record);
    SaveLogged("own pictures", [&] { SaveCustomCategory(k); });
    RefreshCustomPhoto(record, k);
    OpenStartColoring(kCustom + std::to_string(k));
}

}  // namespace app
