/*
 * Captures a band of the screen, writes it as a PNG and passes the file's path to the platform
 * bridge, all in one coroutine that spans two frames. A failed capture or write ends the routine
 * early, so the bridge only hears of a file that was written.
 */
#include "app/finish/save_photo_helper.hpp"

#include <exception>
#include <filesystem>

#include "app/finish/share_image.hpp"
#include "app/services/communication_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/render/texture2d.hpp"

namespace app {

void SavePhotoHelper::TakeScreenShotAndSavePhoto() { StartCoroutine(SaveRoutine()); }

engine::Routine SavePhotoHelper::SaveRoutine() {
    co_await engine::WaitForEndOfFrame();
    width = engine::Screen::width;
    height = engine::Screen::height;
    tex = CaptureScreenBand(rectT);
    if (!tex) co_return;
    std::filesystem::path path;
    try {
        // The name is fixed, so each save replaces the picture before it.
        path = engine::DataFolder::File("saved_photo.png");
        engine::WriteFileAtomic(path, tex->EncodeToPNG());
    } catch (const std::exception& ex) {
        engine::Log::Error("cannot write the picture to save: {}", ex.what());
        co_return;
    }
    co_await engine::NextFrame();
    co_await engine::WaitForEndOfFrame();
    if (CommunicationController* bridge = CommunicationController::communicationController)
        bridge->SaveImage(path.string());
    else
        engine::Log::Info("no platform bridge to save {} to the gallery", path.string());
}

}  // namespace app
