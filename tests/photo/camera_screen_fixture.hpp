#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/board/pixel_art.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/photo/camera_contoroller.hpp"
#include "app/photo/create_picture_screen_controller.hpp"
#include "app/services/platform_services.hpp"
#include "app/shell/footer_controller.hpp"
#include "app/shell/sound_controller.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/render/camera_device.hpp"
#include "platform/desktop/desktop_platform_services.hpp"
#include "platform/desktop/script_file_dialogs.hpp"
#include "platform/desktop/synthetic_camera.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/sdl_render_target.hpp"
#include "platform/sdl/sdl_screen_capture.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace app::test {

// Counts the clicks the app plays.
class ClickCounter : public engine::AudioDevice {
public:
    int clicks = 0;
    engine::VoiceId Play(const std::shared_ptr<const engine::AudioClip>& clip, bool loop, float gain) override {
        // A clip counts when "click" occurs anywhere in its name; a null clip is passed on
        // uncounted. Playing is still forwarded, so the voice id returned belongs to the same
        // silent device that Stop, SetGain and IsPlaying ask.
        if (clip && clip->name().find("click") != std::string::npos) ++clicks;
        return silent.Play(clip, loop, gain);
    }
    void Stop(engine::VoiceId v) override { silent.Stop(v); }
    void SetGain(engine::VoiceId v, float g) override { silent.SetGain(v, g); }
    bool IsPlaying(engine::VoiceId v) const override { return silent.IsPlaying(v); }
    engine::SilentAudioDevice silent;
};

// The toasts the app showed.
class ToastLibrary : public RecordingLibrary {
public:
    std::vector<std::string> toasts;
    void ToastMessage(const std::string& m) override { toasts.push_back(m); }
};

// The real main scene with the create-picture screen, a synthetic camera, an offscreen renderer
// for the capture view, and a picture picker the test answers.
class CameraScreenTest : public ShellTest {
public:
    void SetUp() override {
        engine::AudioDevice::Install(audio);
        engine::ScreenCapture::Install(&capture);
        PlatformServices::Install(std::make_shared<platform::DesktopPlatformServices>());
        FileDialogs::Install(dialogs);
        library = toasts;
        // Runs last, so whatever the base fixture starts finds the devices and the toast library
        // already in place.
        ShellTest::SetUp();
    }
    void TearDown() override {
        // The base goes down first, while the services are still installed. Clearing the globals
        // afterwards matters most for the screen capture, which was installed as a raw pointer to
        // a member of this fixture.
        ShellTest::TearDown();
        engine::CameraSystem::Install(nullptr);
        FileDialogs::Install(nullptr);
        PlatformServices::Install(nullptr);
        engine::ScreenCapture::Install(nullptr);
        engine::AudioDevice::Install(nullptr);
    }

    void UseCameras(const std::string& settings) {
        std::string error;
        auto parsed = platform::SyntheticCameraSettings::Parse(settings, error);
        // A failed ASSERT leaves only this helper, not the calling test, and the camera system
        // installed before stays in use.
        ASSERT_TRUE(parsed) << error;
        engine::CameraSystem::Install(std::make_shared<platform::SyntheticCameraSystem>(*parsed));
    }
    // The footer's create item, then long enough for the camera to start.
    void OpenScreen(double seconds = 1.0) {
        Press("ShellBars/Footer/createCustomPictureButton");
        runner->RunSeconds(seconds);
    }

    static CameraContoroller& Camera() { return *CameraContoroller::cameraControler; }
    static CreatePictureScreenController& Screen() { return *CreatePictureScreenController::createPictureScreenController; }
    static std::size_t OwnPictures() { return AllCategoriesController::allCategoriesController->customPhotosHolder.newHolder.size(); }

    std::shared_ptr<ClickCounter> audio = std::make_shared<ClickCounter>();
    std::unique_ptr<platform::SdlRenderTarget> target = platform::SdlRenderTarget::Offscreen(108, 192);
    // The renderer refers to the target, and the capture to both, so these three members must keep
    // this order of declaration.
    platform::SceneRenderer renderer{*target, nullptr};
    platform::SdlScreenCapture capture{*target, renderer};
    std::shared_ptr<platform::ScriptFileDialogs> dialogs = std::make_shared<platform::ScriptFileDialogs>();
    std::shared_ptr<ToastLibrary> toasts = std::make_shared<ToastLibrary>();
};

}  // namespace app::test
