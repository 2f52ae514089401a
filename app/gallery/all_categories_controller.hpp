#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/pixel_art_photo_holder_multi.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

class Utils;

// The gallery: owns every picture list of the app for the life of the main scene. One instance,
// registered in `allCategoriesController`.
class AllCategoriesController : public engine::BehaviourT<AllCategoriesController>, public engine::InstanceSlot<AllCategoriesController> {
public:
    static constexpr engine::Instance<AllCategoriesController> allCategoriesController{};

    Utils* utils = nullptr;  // the process-wide one when null
    int numberOfCategoriesToShow = 10;
    // Tile name of the picture last opened; the board names its analytics after it.
    std::string nameOfCurrentPhoto;
    std::vector<std::string> categoryNames;
    std::vector<PixelArtPhotoHolderMulti> multiHolder;
    PixelArtPhotoHolderMulti customPhotosHolder;
    PixelArtPhotoHolderMulti bonusPhotosHolder;
    PixelArtPhotoHolderMulti specialEventPhotosHolder;

    AllCategoriesController() = default;
    AllCategoriesController(const AllCategoriesController& other);

    // Reads every list: a regular category and bonus content from the saved copy when one
    // exists, else from the built-in resource; the user's list from its file or empty.
    void LoadLists();

    // Whole-list writes; the integer arguments of the custom and bonus forms are not used.
    // Storage failures reach the caller as engine::StorageError.
    void SaveCategory(int i);
    void SaveCustomCategory(int index);
    void SaveBonusCategory(int index);
    void SaveSpecialEventCategory(std::string_view name);

    // A picture was edited: its tile and its edit time follow.
    void RefreshPhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int category, int index);
    void RefreshCustomPhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int index);
    void RefreshBonusPhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int index);

private:
    Utils& Storage() const;
};

}  // namespace app
