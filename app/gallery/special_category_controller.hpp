#pragma once

#include <memory>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/render/color.hpp"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace app {

// The special event's row, page and tab in the gallery. One instance, in `instance`.
class SpecialCategoryController : public engine::BehaviourT<SpecialCategoryController>,
                                  public engine::InstanceSlot<SpecialCategoryController> {
public:
    static constexpr engine::Instance<SpecialCategoryController> instance{};

    engine::Node* specialEventSingleCatPanel = nullptr;
    // The event's tab, handed over by the gallery when it makes the tab bar.
    engine::Node* specialCategoryTitle = nullptr;
    engine::Color activeCategoryTitleColor = engine::Color::white();
    engine::Node* contentHoldserForGalery = nullptr;
    engine::Node* imagesHolderSingleCategory = nullptr;
    engine::Node* pageTileTemplate = nullptr;
    engine::Node* tileTemplate = nullptr;
    engine::Node* myWorkHolder = nullptr;
    engine::Text* panelAllSpecialTitle = nullptr;

    SpecialCategoryController() = default;
    SpecialCategoryController(const SpecialCategoryController& other) = default;

    // The event row's title: its text and picture count.
    void InitializeSpecialEvent();
    void ActivateSpecialEventCategory();
    void DeactivateSpecialEventCategory();

    // Tile operations on the event's row and page; a null record is skipped and logged.
    void GeneratePhotoSpecialEvent(const std::shared_ptr<PixelArtPhotoHolder>& record, int index);
    void RefreshPhotoSpecialEvent(const std::shared_ptr<PixelArtPhotoHolder>& record, int index);
    void FindNextPhotoForShowingInGallery(int position);
    // Restart of event picture k: progress and edit time cleared, the event's list saved, tiles
    // refreshed, the picture opened. An empty slot or an index out of range does nothing.
    void ResetPhotoSpecialEvent(int k);
};

}  // namespace app
