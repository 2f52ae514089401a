#pragma once

#include <memory>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

// Keeps an image of the picture last worked on, for the reminders. One instance, in
// `savePhotoForNotifHelper`.
class SavePhotoForNoificationHelper : public engine::BehaviourT<SavePhotoForNoificationHelper>, public engine::InstanceSlot<SavePhotoForNoificationHelper> {
public:
    static constexpr engine::Instance<SavePhotoForNoificationHelper> savePhotoForNotifHelper{};

    // The record to draw.
    std::shared_ptr<PixelArtPhotoHolder> holder;

    SavePhotoForNoificationHelper() = default;
    SavePhotoForNoificationHelper(const SavePhotoForNoificationHelper& other)
        : engine::BehaviourT<SavePhotoForNoificationHelper>(other), engine::InstanceSlot<SavePhotoForNoificationHelper>(other), holder(other.holder) {}

    void SavePhotoForNotification(std::shared_ptr<PixelArtPhotoHolder> record) { holder = std::move(record); }
};

}  // namespace app
