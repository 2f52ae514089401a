#pragma once

#include <filesystem>
#include <memory>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/texture2d.hpp"

namespace app {

// Keeps an image of the picture last worked on, for the reminders. One instance, in
// `savePhotoForNotifHelper`.
class SavePhotoForNoificationHelper : public engine::BehaviourT<SavePhotoForNoificationHelper>, public engine::InstanceSlot<SavePhotoForNoificationHelper> {
public:
    static constexpr engine::Instance<SavePhotoForNoificationHelper> savePhotoForNotifHelper{};

    // The record to draw.
    std::shared_ptr<PixelArtPhotoHolder> holder;
    // The drawn image, one pixel per cell.
    std::shared_ptr<engine::Texture2D> tempTex;

    SavePhotoForNoificationHelper() = default;
    SavePhotoForNoificationHelper(const SavePhotoForNoificationHelper& other)
        : engine::BehaviourT<SavePhotoForNoificationHelper>(other), engine::InstanceSlot<SavePhotoForNoificationHelper>(other), holder(other.holder) {}

    // Writes the image of `record` and, at the end of the frame, stores its path in the
    // settings. A failed write is logged; the board's save goes on regardless.
    void SavePhotoForNotification(std::shared_ptr<PixelArtPhotoHolder> record);

    static std::filesystem::path GenerateSavedPhotoTempImagePath();
    // Colored cells in their colour, uncolored ones gray, empty ones transparent.
    static engine::Texture2D DrawRecord(const PixelArtPhotoHolder& record);

private:
    engine::Routine SaveRoutine(std::string path);
    // Writes tempTex; false (logged) when it could not be written.
    bool WriteImage(const std::filesystem::path& path);
};

}  // namespace app
