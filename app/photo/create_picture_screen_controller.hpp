#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace app {

// The create-picture screen: the live camera or a picked photo as coarse blocks, with the size
// slider and the take-photo button (both served by CameraContoroller on the same node), the
// gallery, switch-camera and activate-camera buttons. One instance, in
// `createPictureScreenController`.
class CreatePictureScreenController : public engine::BehaviourT<CreatePictureScreenController>,
                                      public engine::InstanceSlot<CreatePictureScreenController> {
public:
    static constexpr engine::Instance<CreatePictureScreenController> createPictureScreenController{};

    // The screen that is shown and hidden; the controller's own node when not set.
    engine::Node* screen = nullptr;
    // Found by name when not set.
    engine::Button* takePhotoButton = nullptr;
    engine::Button* galleryButton = nullptr;
    engine::Button* swichCameraButton = nullptr;
    engine::Node* activateCameraButton = nullptr;
    // Shown over the preview while a picked or dropped photo is decoded ("Busy" when not set).
    engine::Node* busy = nullptr;

    CreatePictureScreenController() = default;
    CreatePictureScreenController(const CreatePictureScreenController& other)
        : engine::BehaviourT<CreatePictureScreenController>(other), engine::InstanceSlot<CreatePictureScreenController>(other),
          screen(other.screen), takePhotoButton(other.takePhotoButton), galleryButton(other.galleryButton),
          swichCameraButton(other.swichCameraButton), activateCameraButton(other.activateCameraButton), busy(other.busy) {}

    // Shows or hides the screen; the bars are set when it becomes visible (OnEnable) and the
    // title goes back to the app's name when it is hidden.
    void ActivateScreen(bool show);
    // Back from this screen: the camera stops and the gallery shows.
    void BackButtonClicked();
    void OpenGallery();
    void CameraSwichClicked();
    void ActivateCameraClicked();
    engine::Node* ScreenNode() const;
    bool IsShowing() const;
    // True while the gallery picker is open; taps on the gallery button are ignored meanwhile.
    bool pickOpen() const { return pickOpen_; }

    // A photo file given to the app from outside (dropped on the window): the create-picture
    // screen opens, over whatever was showing, and shows it. False while the app has no main
    // scene to show it in.
    static bool OpenPhotoFile(const std::string& path);

    // The layout is drawn for a 1920-unit tall canvas; a shorter one (a tablet held upright is
    // 1440 units tall) shrinks the square preview and moves the controls under it up by as much,
    // so they stay clear of the footer. A taller one keeps the layout as drawn.
    static constexpr float kDrawnHeight = 1920;
    static constexpr float kMinPreview = 360;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void FitToHeight();

    bool pickOpen_ = false;
    // The preview card and the controls under it, with the size and places the layout gives them.
    struct Placed {
        engine::Node* node = nullptr;
        float x = 0, y = 0;
    };
    engine::Node* previewCard_ = nullptr;
    float previewSide_ = 0;
    std::vector<Placed> below_;
    float fittedHeight_ = -1;
    // Which showing of the screen this is; a pick answered in another one is dropped.
    std::uint64_t visit_ = 0;
};

}  // namespace app
