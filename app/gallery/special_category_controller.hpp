#pragma once

#include <memory>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/data/settings_keys.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

// The special event's row and page in the gallery. One instance, in `specialCategoryController`.
class SpecialCategoryController : public engine::BehaviourT<SpecialCategoryController>, public engine::InstanceSlot<SpecialCategoryController> {
public:
    static constexpr engine::Instance<SpecialCategoryController> specialCategoryController{};

    SpecialCategoryController() = default;
    SpecialCategoryController(const SpecialCategoryController& other)
        : engine::BehaviourT<SpecialCategoryController>(other), engine::InstanceSlot<SpecialCategoryController>(other) {}

    // A special-event picture was edited: its tile and edit time follow.
    void RefreshPhotoSpecialEvent(const std::shared_ptr<PixelArtPhotoHolder>&, int index) {
        SettingsKeys::SetTimeNow(SettingsKeys::TimeOfEditSpecialEvent(index));
    }
};

}  // namespace app
