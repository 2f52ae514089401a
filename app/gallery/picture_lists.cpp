// The one mapping from a picture reference's category code to its list, and what is done to a
// picture by its reference: put back, refreshed, saved, restarted, named.
#include "app/data/category_code.hpp"
#include "app/data/utils.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/constants.hpp"
#include "app/gallery/special_category_controller.hpp"
#include "app/shell/project_settings.hpp"
#include "engine/core/log.hpp"

namespace app {

// Resolves a picture reference, a category code and an index, to the list that holds the picture.
// Three codes stand for the own, bonus and event lists; any other code goes through RegularList
// and becomes an index into multiHolder and categoryNames. RecordAt and PutBack reach their slots
// through ListOf, while refreshing, saving and restarting switch on the same codes to call the
// method for that list. A new special list therefore needs a case in each of these switches, or
// its code would be treated as a regular category.
int AllCategoriesController::RegularList(int code) {
    // A single-category app keeps every regular picture in list 0.
    return ProjectSettings::projectSettings && ProjectSettings::projectSettings->isSingleCategoryApp ? 0 : code;
}

// Returns a pointer to a member list, which the controller keeps owning. A pointer into
// multiHolder goes stale if that vector reallocates, so it should not be stored.
const PixelArtPhotoHolderMulti* AllCategoriesController::ListOf(int code) const {
    switch (code) {
        case CategoryCode::CUSTOM_PHOTOS: return &customPhotosHolder;
        case CategoryCode::BONUS_CONTENT: return &bonusPhotosHolder;
        case CategoryCode::SPECIAL_EVENT: return &specialEventPhotosHolder;
        default: break;
    }
    const int list = RegularList(code);
    // With 12 regular lists, 11 is the last valid index and 12 gives null. In a single-category
    // app the index is 0 whatever the regular code, so null then means that no list exists.
    if (list < 0 || static_cast<std::size_t>(list) >= multiHolder.size()) return nullptr;
    return &multiHolder[static_cast<std::size_t>(list)];
}

PixelArtPhotoHolderMulti* AllCategoriesController::ListOf(int code) {
    // The cast to const selects the const overload; without it this function would call itself
    // without end. Casting the const away again is allowed because this overload runs on a
    // non-const controller.
    return const_cast<PixelArtPhotoHolderMulti*>(static_cast<const AllCategoriesController*>(this)->ListOf(code));
}

// Gives an empty string for a regular code without a name. The bound is that of categoryNames, not
// multiHolder, so a caller cannot infer from a list's existence that it has a name.
std::string AllCategoriesController::ListNameOf(int code) const {
    switch (code) {
        case CategoryCode::CUSTOM_PHOTOS: return Utils::CUSTOM_PHOTOS_LIST;
        case CategoryCode::BONUS_CONTENT: return Utils::BONUS_CONTENT_LIST;
        case CategoryCode::SPECIAL_EVENT: return Constants::specialEventCategoryName;
        default: break;
    }
    const int list = RegularList(code);
    return list >= 0 && static_cast<std::size_t>(list) < categoryNames.size() ? categoryNames[static_cast<std::size_t>(list)] : std::string();
}

// Null can mean an unknown list, an index out of range or an empty slot; callers cannot tell these
// apart.
std::shared_ptr<PixelArtPhotoHolder> AllCategoriesController::RecordAt(int code, int index) const {
    const PixelArtPhotoHolderMulti* list = ListOf(code);
    if (!list || index < 0 || static_cast<std::size_t>(index) >= list->newHolder.size()) return nullptr;
    return list->newHolder[static_cast<std::size_t>(index)];
}

bool AllCategoriesController::PutBack(PictureRef where, const std::shared_ptr<PixelArtPhotoHolder>& record) {
    PixelArtPhotoHolderMulti* list = ListOf(where.code);
    if (!list || !record || where.index < 0) return false;
    const auto index = static_cast<std::size_t>(where.index);
    // Compares pointers, not contents: the very same object is already in the slot, so nothing has
    // to be stored.
    if (index < list->newHolder.size() && list->newHolder[index] == record) return true;
    // A slot holding another picture is never written over: both pictures' progress would go.
    if (index < list->newHolder.size() && list->newHolder[index] && !SamePicture(*list->newHolder[index], *record)) {
        engine::Log::Error("picture {} of list {} holds another picture; the board's picture is not saved over it", where.index,
                           where.code);
        return false;
    }
    // The record goes back into its list only when it can be stored there.
    return AdmitRecord(*list, index, record, std::to_string(where.code));
}

// Regular codes are mapped by RegularList first, so in a single-category app the tile refreshed
// belongs to list 0. Event tiles belong to SpecialCategoryController, and without an instance of
// it the refresh is skipped.
void AllCategoriesController::RefreshPicture(PictureRef where, const std::shared_ptr<PixelArtPhotoHolder>& record) {
    switch (where.code) {
        case CategoryCode::CUSTOM_PHOTOS: RefreshCustomPhoto(record, where.index); break;
        case CategoryCode::BONUS_CONTENT: RefreshBonusPhoto(record, where.index); break;
        case CategoryCode::SPECIAL_EVENT:
            if (SpecialCategoryController::instance) SpecialCategoryController::instance->RefreshPhotoSpecialEvent(record, where.index);
            break;
        default: RefreshPhoto(record, RegularList(where.code), where.index); break;
    }
}

// The index is passed on for own and bonus pictures only; event and regular pictures are saved by
// list. Nothing is caught here, so a caller that must go on after a failed write has to handle
// engine::StorageError itself.
void AllCategoriesController::SaveListOf(int code, int index) {
    switch (code) {
        case CategoryCode::CUSTOM_PHOTOS: SaveCustomCategory(index); break;
        case CategoryCode::BONUS_CONTENT: SaveBonusCategory(index); break;
        case CategoryCode::SPECIAL_EVENT: SaveSpecialEventCategory(Constants::specialEventCategoryName); break;
        default: SaveCategory(RegularList(code)); break;
    }
}

void AllCategoriesController::ResetPicture(PictureRef where) {
    switch (where.code) {
        case CategoryCode::CUSTOM_PHOTOS: ResetCustomPhoto(where.index); break;
        case CategoryCode::BONUS_CONTENT: ResetBonusPhoto(where.index); break;
        // Without a SpecialCategoryController an event picture is not restarted at all: its
        // progress stays and the board does not open.
        case CategoryCode::SPECIAL_EVENT:
            if (SpecialCategoryController::instance) SpecialCategoryController::instance->ResetPhotoSpecialEvent(where.index);
            break;
        default: ResetPhoto(where.code, where.index); break;
    }
}

}  // namespace app
