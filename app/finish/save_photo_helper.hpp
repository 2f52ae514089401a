#pragma once

#include <memory>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Node;
class Texture2D;
}  // namespace engine

namespace app {

// Saves the picture as it shows on the screen to the device gallery. One instance, in
// `savePhotoHelper`.
class SavePhotoHelper : public engine::BehaviourT<SavePhotoHelper>, public engine::InstanceSlot<SavePhotoHelper> {
public:
    static constexpr engine::Instance<SavePhotoHelper> savePhotoHelper{};

    engine::Node* rectT = nullptr;  // the capture anchor
    // The screen's size in pixels at the last capture, and the capture.
    int width = 0;
    int height = 0;
    std::shared_ptr<engine::Texture2D> tex;

    SavePhotoHelper() = default;
    SavePhotoHelper(const SavePhotoHelper& other)
        : engine::BehaviourT<SavePhotoHelper>(other), engine::InstanceSlot<SavePhotoHelper>(other), rectT(other.rectT) {}

    // At the end of the frame: capture the band, write it to the data folder, and a frame later
    // hand the file to the gallery.
    void TakeScreenShotAndSavePhoto();

private:
    engine::Routine SaveRoutine();
};

}  // namespace app
