#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/photo/capture_palette.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/camera_device.hpp"

namespace pugi {
class xml_node;
}

namespace engine {
class Camera;
class LayoutContext;
class Material;
class Node;
class RawImage;
class Slider;
class Text;
class Texture2D;
}  // namespace engine

namespace app {

struct PixelArtPhotoHolder;

// The live picture of the create-picture screen and the photo taken from it: the camera feed or
// a picked photo on a backdrop that the capture view sees, shown in the preview as N x N blocks;
// taking the photo reduces those blocks to the fixed palette and hands the new picture to My
// Works. Lives on the screen's node, so it starts and stops with the screen. One instance, in
// `cameraControler`.
class CameraContoroller : public engine::BehaviourT<CameraContoroller>, public engine::InstanceSlot<CameraContoroller> {
public:
    static constexpr engine::Instance<CameraContoroller> cameraControler{};
    // A feed smaller than this has not delivered a frame yet.
    static constexpr int kMinFeedSide = 50;
    static constexpr int kMinGridSize = 10;
    static constexpr int kMaxGridSize = 100;

    // The camera backdrop and its material, the photo backdrop and its material.
    std::shared_ptr<engine::Material> backgroundMat;
    engine::Node* backgroundTrans = nullptr;
    std::shared_ptr<engine::Material> backgroundMatGallery;
    engine::Node* backgroundTransGallery = nullptr;
    engine::Node* TakePhotoButton = nullptr;
    engine::Node* switchCameraButton = nullptr;
    // The running feed, or none.
    std::unique_ptr<engine::CameraFeed> cameraTexture;
    // The device in use: 0 or 1.
    int red_brojKamere = 0;
    // N, cells per side of the picture taken.
    int gridSizeSliderValue = 40;
    // The capture view, and its usual target: the preview's N x N blocks.
    engine::Camera* virtuCamera = nullptr;
    std::shared_ptr<engine::Texture2D> rt;
    CapturePalette predefinedColors;
    // Own pictures in the photo's best colours instead of the fixed palette; remembered.
    bool bestColours = false;
    // The last record a capture made.
    std::shared_ptr<PixelArtPhotoHolder> tempHolder;
    std::string photoPathFromGalery;

    // Scene parts found by name when not set: the world root holding the backdrops and the
    // capture view (shown while the screen is), the preview, the size slider and its value text,
    // and the notice shown while there is nothing to show.
    engine::Node* rig = nullptr;
    engine::RawImage* preview = nullptr;
    engine::Slider* sizeSlider = nullptr;
    engine::Text* sizeText = nullptr;
    engine::Node* notice = nullptr;
    // The best-colours switch beside the size slider, with its on and off looks.
    engine::Node* bestColoursButton = nullptr;

    CameraContoroller() = default;
    CameraContoroller(const CameraContoroller& other);
    ~CameraContoroller() override;

    void SliderValueChanged(float value);
    void BestColoursClicked();
    void SetBestColours(bool on);
    void SwitchCamera();
    void StartCamera();
    void StartCameraAgain() { StartCamera(); }
    void StopCamera();
    void TakePhoto();
    void SetPhotoPathFromGaleryNew(std::shared_ptr<engine::Texture2D> image);
    void SetPhotoPathFromGalery(const std::string& path);
    // When the screen becomes visible: live mode on the right device.
    void SetCamera();

    void ReduceColorsOfTexture(engine::Texture2D& image) const;
    int FindNearest(const engine::Color& color) const { return predefinedColors.FindNearest(color); }

    // The layout may set `palette` (colours separated by spaces, each #RRGGBB) and `gridSize`.
    void ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx);

    // Live mode with a frame on the backdrop, or photo mode: something to take.
    bool HasPicture() const;
    bool photoMode() const { return photoMode_; }
    bool capturing() const { return static_cast<bool>(capture_); }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine StartCameraRoutine();
    engine::Routine TakeSceenshot();
    void ShowPhoto(std::shared_ptr<engine::Texture2D> image);
    void FitPhotoBackdrop(const engine::Texture2D& image);
    void RefreshPreview();
    void ShowNotice(bool show);
    void UpdateSizeText();
    void ShowBestColours();

    engine::RoutineHandle start_;
    engine::RoutineHandle capture_;
    bool photoMode_ = false;
    bool feedShown_ = false;
    bool previewDirty_ = true;
    bool errorReported_ = false;
    std::uint64_t feedVersion_ = 0;
    bool frontFacing_ = false;
};

}  // namespace app
