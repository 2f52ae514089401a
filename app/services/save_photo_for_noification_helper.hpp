#pragma once

#include <memory>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/core/behaviour.hpp"

namespace app {

// Keeps an image of the picture last worked on, for the reminders. One instance, in
// `savePhotoForNotifHelper`.
class SavePhotoForNoificationHelper : public engine::BehaviourT<SavePhotoForNoificationHelper> {
public:
    static inline SavePhotoForNoificationHelper* savePhotoForNotifHelper = nullptr;

    // The record to draw.
    std::shared_ptr<PixelArtPhotoHolder> holder;

    SavePhotoForNoificationHelper() { savePhotoForNotifHelper = this; }
    SavePhotoForNoificationHelper(const SavePhotoForNoificationHelper& other)
        : engine::BehaviourT<SavePhotoForNoificationHelper>(other), holder(other.holder) {
        savePhotoForNotifHelper = this;
    }
    ~SavePhotoForNoificationHelper() override {
        if (savePhotoForNotifHelper == this) savePhotoForNotifHelper = nullptr;
    }

    void SavePhotoForNotification(std::shared_ptr<PixelArtPhotoHolder> record) { holder = std::move(record); }
};

}  // namespace app
