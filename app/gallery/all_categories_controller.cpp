#include "app/gallery/all_categories_controller.hpp"

#include "app/data/settings_keys.hpp"
#include "app/data/utils.hpp"
#include "app/gallery/constants.hpp"
#include "engine/core/log.hpp"
#include "engine/io/storage_error.hpp"

namespace app {

AllCategoriesController::AllCategoriesController(const AllCategoriesController& other)
    : engine::BehaviourT<AllCategoriesController>(other), engine::InstanceSlot<AllCategoriesController>(other),
      utils(other.utils),
      numberOfCategoriesToShow(other.numberOfCategoriesToShow),
      nameOfCurrentPhoto(other.nameOfCurrentPhoto),
      categoryNames(other.categoryNames),
      multiHolder(other.multiHolder),
      customPhotosHolder(other.customPhotosHolder),
      bonusPhotosHolder(other.bonusPhotosHolder),
      specialEventPhotosHolder(other.specialEventPhotosHolder) {}

Utils& AllCategoriesController::Storage() const {
    if (utils) return *utils;
    if (Utils::utils) return *Utils::utils;
    static Utils fallback;
    return fallback;
}

void AllCategoriesController::LoadLists() {
    Utils& u = Storage();
    multiHolder.assign(categoryNames.size(), {});
    for (std::size_t i = 0; i < categoryNames.size(); ++i) {
        if (auto list = u.LoadSavedOrBuiltIn(categoryNames[i])) {
            multiHolder[i] = std::move(*list);
        } else {
            engine::Log::Warn("category {} has no pictures", categoryNames[i]);
        }
    }
    customPhotosHolder = u.LoadSavedOrBuiltIn(Utils::CUSTOM_PHOTOS_LIST).value_or(PixelArtPhotoHolderMulti{});
    bonusPhotosHolder = u.LoadSavedOrBuiltIn(Utils::BONUS_CONTENT_LIST).value_or(PixelArtPhotoHolderMulti{});
    if (Constants::specialEventActive && !Constants::specialEventCategoryName.empty())
        specialEventPhotosHolder =
            u.LoadSavedOrBuiltIn(Constants::specialEventCategoryName).value_or(PixelArtPhotoHolderMulti{});
}

void AllCategoriesController::SaveCategory(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= categoryNames.size() || static_cast<std::size_t>(i) >= multiHolder.size())
        throw engine::StorageError("no picture list for category " + std::to_string(i));
    Storage().SaveDataToBYTES(categoryNames[static_cast<std::size_t>(i)], multiHolder[static_cast<std::size_t>(i)]);
}

void AllCategoriesController::SaveCustomCategory(int) {
    Storage().SaveDataToBYTES(Utils::CUSTOM_PHOTOS_LIST, customPhotosHolder);
}

void AllCategoriesController::SaveBonusCategory(int) {
    Storage().SaveDataToBYTES(Utils::BONUS_CONTENT_LIST, bonusPhotosHolder);
}

void AllCategoriesController::SaveSpecialEventCategory(std::string_view name) {
    Storage().SaveDataToBYTES(name, specialEventPhotosHolder);
}

void AllCategoriesController::RefreshPhoto(const std::shared_ptr<PixelArtPhotoHolder>&, int category, int index) {
    if (category < 0 || static_cast<std::size_t>(category) >= categoryNames.size()) return;
    SettingsKeys::SetTimeNow(SettingsKeys::TimeOfEditRegular(categoryNames[static_cast<std::size_t>(category)], index));
}

void AllCategoriesController::RefreshCustomPhoto(const std::shared_ptr<PixelArtPhotoHolder>&, int index) {
    SettingsKeys::SetTimeNow(SettingsKeys::TimeOfEditCustom(index));
}

void AllCategoriesController::RefreshBonusPhoto(const std::shared_ptr<PixelArtPhotoHolder>&, int index) {
    SettingsKeys::SetTimeNow(SettingsKeys::TimeOfEditBonus(index));
}

}  // namespace app
