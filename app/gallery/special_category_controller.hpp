#pragma once

#include <memory>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/data/settings_keys.hpp"
#include "engine/core/behaviour.hpp"

namespace app {

// The special event's row and page in the gallery. One instance, in `specialCategoryController`.
class SpecialCategoryController : public engine::BehaviourT<SpecialCategoryController> {
public:
    static inline SpecialCategoryController* specialCategoryController = nullptr;

    SpecialCategoryController() { specialCategoryController = this; }
    SpecialCategoryController(const SpecialCategoryController& other)
        : engine::BehaviourT<SpecialCategoryController>(other) {
        specialCategoryController = this;
    }
    ~SpecialCategoryController() override {
        if (specialCategoryController == this) specialCategoryController = nullptr;
    }

    // A special-event picture was edited: its tile and edit time follow.
    void RefreshPhotoSpecialEvent(const std::shared_ptr<PixelArtPhotoHolder>&, int index) {
        SettingsKeys::SetTimeNow(SettingsKeys::TimeOfEditSpecialEvent(index));
    }
};

}  // namespace app
