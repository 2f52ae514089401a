/*
 * Runs the photo-taking screen: it shows a live camera feed or a gallery photo on a backdrop,
 * draws that as a blocky preview, and turns a capture into a picture record. Enabling the screen
 * starts a coroutine that opens a device, waits for a usable frame size and fits the backdrop.
 * Update polls the feed and redraws the preview only when previewDirty_ is set, so code that
 * changes the visible source or grid size must set it. Taking a photo captures the same view at
 * the frame's end, reduces its colours, stops the camera and hands the record to the gallery.
 */
#include "app/photo/camera_contoroller.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/data/settings_keys.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/photo/best_colours.hpp"
#include "app/photo/create_picture_screen_controller.hpp"
#include "app/photo/feed_fit.hpp"
#include "app/photo/mosaic_capture.hpp"
#include "app/services/communication_controller.hpp"
#include "app/shell/shell_parts.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

// The same id is given to each captured record.
constexpr int kPictureId = 45;
// Seconds the start routine waits before it opens a device.
constexpr double kStartPause = 0.2;
constexpr float kNothingToTakeAlpha = 0.4f;

// Returns the quad's shared material, creating it if absent, so a texture set on the returned
// pointer later appears on that quad. Null when the node or its quad is missing, which callers
// check before use.
std::shared_ptr<engine::Material> MaterialOn(engine::Node* n, const char* name) {
    auto* quad = n ? n->GetComponent<engine::QuadRenderer>() : nullptr;
    if (!quad) return nullptr;
    if (!quad->sharedMaterial) quad->sharedMaterial = engine::Material::Create(name);
    return quad->sharedMaterial;
}

// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseHex(const std::string& s, engine::Color& out) {
    // The length check comes first, so s[0] is not read from an empty string.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 255, so the six-digit form yields an opaque colour.
    unsigned v[4] = {0, 0, 0, 255};
    // Pair i sits at characters 2i + 1 and 2i + 2. For "#FF8000" the loop runs for i = 0, 1 and 2
    // and gives 255, 128 and 0; nine characters add a fourth pass for alpha.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned byte = 0;
        for (int k = 1; k <= 2; ++k) {
            const char c = s[i * 2 + static_cast<std::size_t>(k)];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            byte = byte * 16 + static_cast<unsigned>(d);
        }
        v[i] = byte;
    }
    // Written only after the digits have parsed, so a failed call leaves the caller's colour
    // unchanged.
    out = engine::Color::FromBytes({static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                                    static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3])});
    return true;
}

}  // namespace

// Copies the configuration and the node and widget references. The open feed, running routines,
// captured record and display flags are left out, so a copy does not share a camera that its own
// destructor would stop. A new member must be added to this list by hand if copies should carry
// it.
CameraContoroller::CameraContoroller(const CameraContoroller& other)
    : engine::BehaviourT<CameraContoroller>(other), engine::InstanceSlot<CameraContoroller>(other),
      backgroundMat(other.backgroundMat), backgroundTrans(other.backgroundTrans),
      backgroundMatGallery(other.backgroundMatGallery), backgroundTransGallery(other.backgroundTransGallery),
      TakePhotoButton(other.TakePhotoButton), switchCameraButton(other.switchCameraButton),
      gridSizeSliderValue(other.gridSizeSliderValue), virtuCamera(other.virtuCamera),
      predefinedColors(other.predefinedColors), bestColours(other.bestColours), rig(other.rig), preview(other.preview), sizeSlider(other.sizeSlider),
      sizeText(other.sizeText), notice(other.notice), bestColoursButton(other.bestColoursButton) {}

// A feed still running when the component goes away is stopped here.
CameraContoroller::~CameraContoroller() {
    if (cameraTexture) cameraTexture->Stop();
}

void CameraContoroller::ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx) {
    ctx.AllowOnly(xml, {"type", "palette", "gridSize"});
    if (ctx.Has(xml, "palette")) {
        std::vector<engine::Color> colors;
        std::istringstream words(ctx.String(xml, "palette"));
        for (std::string w; words >> w;) {
            engine::Color c;
            if (!ParseHex(w, c)) ctx.Fail(xml, "palette colour \"" + w + "\" is not #RRGGBB");
            colors.push_back(c);
        }
        // CapturePalette reports an unusable colour list by exception; it is turned into a layout
        // failure tied to this element.
        try {
            predefinedColors = CapturePalette(colors);
        } catch (const std::invalid_argument& ex) {
            ctx.Fail(xml, ex.what());
        }
    }
    // The current value is passed as the fallback, and the range check below covers it too.
    gridSizeSliderValue = ctx.Int(xml, "gridSize", gridSizeSliderValue);
    if (gridSizeSliderValue < kMinGridSize || gridSizeSliderValue > kMaxGridSize)
        ctx.Fail(xml, "gridSize must be from " + std::to_string(kMinGridSize) + " to " + std::to_string(kMaxGridSize));
}

// Fills in only references that are still null, so ones already set are kept. The order matters:
// buttons are found before their state is shown, and backdrop nodes before their materials.
void CameraContoroller::Awake() {
    engine::Node* self = node();
    if (!TakePhotoButton) TakePhotoButton = FindNode(self, "takePhotoButton");
    // The lookup uses this exact spelling, so a node renamed in the layout would no longer be
    // found.
    if (!switchCameraButton) switchCameraButton = FindNode(self, "swichCameraButton");
    if (!preview) preview = FindComponentNamed<engine::RawImage>(self, "Preview");
    if (!sizeSlider) sizeSlider = FindComponentNamed<engine::Slider>(self, "SizeSlider");
    if (!sizeText) sizeText = FindText(self, "SizeValue");
    if (!notice) notice = FindNode(self, "Notice");
    if (!bestColoursButton) bestColoursButton = FindNode(self, "BestColoursButton");
    bestColours = SettingsKeys::IsOn(SettingsKeys::CAPTURE_BEST_COLOURS);
    ShowBestColours();
    // The backdrops and the capture camera live under the rig, not under this component's node, so
    // they are searched for there.
    if (rig) {
        if (!backgroundTrans) backgroundTrans = FindNode(rig, "backgroundTrans");
        if (!backgroundTransGallery) backgroundTransGallery = FindNode(rig, "backgroundTransGallery");
        if (!virtuCamera) virtuCamera = FindComponentNamed<engine::Camera>(rig, "virtuCamera");
    }
    // Limits the capture camera to the rig's subtree, which keeps the screen's own widgets out of
    // the picture.
    if (virtuCamera && rig) virtuCamera->cullingRoot = rig;
    if (!backgroundMat) backgroundMat = MaterialOn(backgroundTrans, "CameraFeed");
    if (!backgroundMatGallery) backgroundMatGallery = MaterialOn(backgroundTransGallery, "GalleryPhoto");
    if (sizeSlider) {
        sizeSlider->minValue = kMinGridSize;
        sizeSlider->maxValue = kMaxGridSize;
        sizeSlider->wholeNumbers = true;
        // Sets the starting value without raising the change event; the size text is updated
        // explicitly below.
        sizeSlider->SetValueWithoutNotify(static_cast<float>(gridSizeSliderValue));
    }
    UpdateSizeText();
}

// Handlers are attached here, after Awake has resolved the widgets; a missing widget is skipped.
void CameraContoroller::Start() {
    if (sizeSlider) sizeSlider->onValueChanged.AddListener([this](float v) { SliderValueChanged(v); });
    if (auto* b = TakePhotoButton ? TakePhotoButton->GetComponent<engine::Button>() : nullptr)
        BindClick(b, [this] { TakePhoto(); });
    if (auto* b = bestColoursButton ? bestColoursButton->GetComponent<engine::Button>() : nullptr)
        BindClick(b, [this] { BestColoursClicked(); });
}

void CameraContoroller::BestColoursClicked() {
    PlayClick();
    SetBestColours(!bestColours);
}

// Applies, stores and displays the choice. The preview is not marked for redraw because it shows
// block colours before any palette reduction.
void CameraContoroller::SetBestColours(bool on) {
    bestColours = on;
    engine::SettingsStore::SetInt(SettingsKeys::CAPTURE_BEST_COLOURS, on ? 1 : 0);
    // A full disk must not undo the switch; the choice is saved again with the next save.
    engine::SettingsStore::TrySave("the best-colours switch");
    ShowBestColours();
}

void CameraContoroller::ShowBestColours() {
    if (!bestColoursButton) return;
    // Exactly one of the two child nodes is meant to be visible, so they get opposite states.
    ShowNode(FindNode(bestColoursButton, "On"), bestColours);
    ShowNode(FindNode(bestColoursButton, "Off"), !bestColours);
}

// Changes the image in place: either a palette computed from this image, or the fixed one read
// from the layout.
void CameraContoroller::ReduceColorsOfTexture(engine::Texture2D& image) const {
    if (bestColours)
        best_colours::Reduce(image);
    else
        predefinedColors.Reduce(image);
}

// The rig must be visible before the camera starts, since both the preview and the capture draw
// it.
void CameraContoroller::OnEnable() {
    ShowNode(rig, true);
    SetCamera();
}

void CameraContoroller::OnDisable() {
    StopCamera();
    capture_ = {};
    ShowNode(rig, false);
}

// Returns the screen to live-feed mode and chooses a device index. With no device it shows the
// notice and starts nothing.
void CameraContoroller::SetCamera() {
    photoMode_ = false;
    ShowNode(backgroundTrans, true);
    ShowNode(backgroundTransGallery, false);
    previewDirty_ = true;
    engine::CameraSystem* cameras = engine::CameraSystem::Current();
    const std::size_t count = cameras ? cameras->Devices().size() : 0;
    if (count == 0) {
        ShowNode(switchCameraButton, false);
        ShowNode(backgroundTrans, false);
        ShowNotice(true);
        return;
    }
    if (count < 2) {
        red_brojKamere = 0;
        ShowNode(switchCameraButton, false);
    } else {
        // With two or more devices the second is tried first; SwitchCamera then moves to index 0.
        red_brojKamere = 1;
    }
    StartCamera();
}

// Cancels a start already in progress, so two routines cannot open devices side by side. On an
// inactive node nothing is started, and the next OnEnable does it.
void CameraContoroller::StartCamera() {
    if (start_) StopCoroutine(start_);
    start_ = {};
    if (!node() || !node()->activeInHierarchy()) return;
    start_ = StartCoroutine(StartCameraRoutine());
}

engine::Routine CameraContoroller::StartCameraRoutine() {
    photoMode_ = false;
    ShowNode(switchCameraButton, true);
    ShowNode(backgroundTrans, true);
    ShowNode(backgroundTransGallery, false);
    ShowNotice(false);
    // Keeps HasPicture false until the backdrop has been fitted to the new feed.
    feedShown_ = false;
    previewDirty_ = true;
    co_await engine::WaitForSeconds(kStartPause);

    // Hidden again until the feed's size and rotation are known, so an unfitted backdrop is not
    // seen.
    ShowNode(backgroundTrans, false);
    previewDirty_ = true;
    engine::CameraSystem* cameras = engine::CameraSystem::Current();
    // The list is read again after the pause because it may have changed. Without a camera system
    // it is empty, so the index check below fails and cameras is not dereferenced.
    std::vector<engine::CameraDeviceInfo> devices = cameras ? cameras->Devices() : std::vector<engine::CameraDeviceInfo>{};
    if (devices.size() <= 1) ShowNode(switchCameraButton, false);
    // The old feed is released before another device is opened, and the error flag is cleared so
    // the new feed can report its own failure.
    if (cameraTexture) cameraTexture->Stop();
    cameraTexture.reset();
    errorReported_ = false;
    if (red_brojKamere < 0 || static_cast<std::size_t>(red_brojKamere) >= devices.size()) {
        engine::Log::Warn("no camera at index {} ({} found)", red_brojKamere, devices.size());
    } else {
        const engine::CameraDeviceInfo& device = devices[static_cast<std::size_t>(red_brojKamere)];
        std::string error;
        cameraTexture = cameras->Open(device, engine::Screen::width, engine::Screen::height, error);
        if (!cameraTexture) {
            engine::Log::Warn("camera \"{}\" cannot be opened: {}", device.name, error.empty() ? "no reason given" : error);
        } else {
            frontFacing_ = device.isFrontFacing;
            cameraTexture->Play();
            if (backgroundMat) backgroundMat->SetMainTexture(cameraTexture->texture());
            // Forgets the previous feed's version so that Update compares against the new texture
            // from scratch.
            feedVersion_ = 0;
        }
    }
    // A feed that failed to open is never waited on or read: the screen says so and the gallery
    // stays usable.
    if (!cameraTexture) {
        ShowNotice(true);
        // Cleared on both exits, so a later StopCamera does not try to stop a finished routine.
        start_ = {};
        co_return;
    }
    // The fit needs real dimensions, so it waits until the feed reports enough height. The pointer
    // is tested as well because the condition is evaluated on later frames.
    co_await engine::WaitUntil([this] { return cameraTexture && cameraTexture->height() >= kMinFeedSide; });

    const FeedFit fit = FitAndTurn(cameraTexture->width(), cameraTexture->height(), cameraTexture->videoRotationAngle(),
                                   frontFacing_, engine::Screen::width, engine::Screen::height);
    if (backgroundTrans) {
        backgroundTrans->SetLocalEulerAngles({0, 0, fit.turnDegrees});
        backgroundTrans->SetLocalScale({fit.scaleX, fit.scaleY, 1});
    }
    ShowNode(backgroundTrans, true);
    feedShown_ = true;
    previewDirty_ = true;
    start_ = {};
}

// Cancels a pending start as well as the feed, otherwise the routine could open a camera after the
// screen had moved on. Calling it with nothing running is harmless, and photoMode_ is left to the
// caller.
void CameraContoroller::StopCamera() {
    if (start_) StopCoroutine(start_);
    start_ = {};
    if (cameraTexture) cameraTexture->Stop();
    cameraTexture.reset();
    feedShown_ = false;
    previewDirty_ = true;
}

// Toggles between indices 0 and 1, so with three devices the third is not reached. The old device
// is stopped before the new start begins.
void CameraContoroller::SwitchCamera() {
    StopCamera();
    red_brojKamere = red_brojKamere == 0 ? 1 : 0;
    StartCamera();
}

void CameraContoroller::SliderValueChanged(float value) {
    // Rounds down before clamping, so 20.9 counts as 20 when that lies within the limits.
    gridSizeSliderValue = std::clamp(static_cast<int>(std::floor(value)), kMinGridSize, kMaxGridSize);
    UpdateSizeText();
    previewDirty_ = true;
}

void CameraContoroller::UpdateSizeText() {
    // The two escaped bytes are the UTF-8 multiplication sign. The space after them also matters:
    // a hex escape swallows any hex digits that follow it directly.
    if (sizeText) sizeText->text = std::to_string(gridSizeSliderValue) + " \xC3\x97 " + std::to_string(gridSizeSliderValue);
}

// In photo mode the visible gallery backdrop is enough. For the camera, a feed must be open,
// fitted and tall enough; both TakePhoto and the button's fading rely on this answer.
bool CameraContoroller::HasPicture() const {
    if (photoMode_) return backgroundTransGallery && backgroundTransGallery->activeSelf();
    return feedShown_ && cameraTexture && cameraTexture->height() >= kMinFeedSide;
}

void CameraContoroller::TakePhoto() {
    // A second tap while a capture waits for the frame's end replaces it: one record per photo.
    if (capture_) StopCoroutine(capture_);
    capture_ = {};
    if (!HasPicture()) {
        engine::Log::Info("take photo: nothing to take yet");
        return;
    }
    capture_ = StartCoroutine(TakeSceenshot());
}

// Waits for the frame's end, captures the blocks and builds the record from them. A failed capture
// returns before StopCamera, so the live feed carries on.
engine::Routine CameraContoroller::TakeSceenshot() {
    co_await engine::WaitForEndOfFrame();
    // The routine is past its only wait, so the handle is dropped and a later tap will not try to
    // stop it.
    capture_ = {};
    std::shared_ptr<engine::Texture2D> image = virtuCamera ? CaptureBlocks(*virtuCamera, gridSizeSliderValue) : nullptr;
    if (!image) {
        engine::Log::Warn("take photo: the capture view could not be drawn");
        co_return;
    }
    // Must come before Initialize, which builds the record from the pixels it is given.
    ReduceColorsOfTexture(*image);
    StopCamera();
    auto record = std::make_shared<PixelArtPhotoHolder>();
    record->Initialize(*image, kPictureId);
    record->isFromDevice = true;
    // Keeps a reference of its own, so the record remains available here even when no gallery
    // controller exists.
    tempHolder = record;
    engine::Log::Info("took a {} x {} photo with {} colours", record->width, record->height, record->colors.size());
    if (AllCategoriesController* gallery = AllCategoriesController::allCategoriesController)
        gallery->AddCustomHolderToMulti(record);
}

void CameraContoroller::SetPhotoPathFromGaleryNew(std::shared_ptr<engine::Texture2D> image) {
    StopCamera();
    if (!image) return;
    ShowPhoto(std::move(image));
}

void CameraContoroller::SetPhotoPathFromGalery(const std::string& path) {
    // Doubles as the token of the latest request: if A is picked and then B, A's result finds B
    // stored here and is dropped.
    photoPathFromGalery = path;
    CommunicationController::LoadPickedImageOffThread(
        path, CommunicationController::kPickMaxSize, [path](std::shared_ptr<engine::Texture2D> image, std::string error) {
            // The instance is looked up when loading ends instead of capturing this, since the
            // controller may be gone by then.
            CameraContoroller* self = cameraControler;
            // Another photo given meanwhile wins; this one is dropped.
            if (!self || self->photoPathFromGalery != path) return;
            if (!image) {
                // A broken or missing file changes nothing but says why: a live feed (or its
                // start) goes on, so the screen is never left without a picture to take.
                CommunicationController::ReportUnusablePhoto(error);
                return;
            }
            // The camera is stopped only once the photo has loaded, and before ShowPhoto: a start
            // routine still pending would switch the screen back to the feed.
            self->StopCamera();
            self->ShowPhoto(std::move(image));
        });
}

// Switches the screen from feed to photo. It expects a non-null image and a camera already
// stopped, which both callers ensure.
void CameraContoroller::ShowPhoto(std::shared_ptr<engine::Texture2D> image) {
    if (CreatePictureScreenController* screen = CreatePictureScreenController::createPictureScreenController)
        ShowNode(screen->activateCameraButton, true);
    ShowNode(switchCameraButton, false);
    ShowNode(backgroundTrans, false);
    ShowNode(backgroundTransGallery, true);
    ShowNotice(false);
    // Has to precede the move below, which empties the pointer.
    FitPhotoBackdrop(*image);
    if (backgroundMatGallery) backgroundMatGallery->SetMainTexture(std::move(image));
    photoMode_ = true;
    previewDirty_ = true;
}

void CameraContoroller::FitPhotoBackdrop(const engine::Texture2D& image) {
    if (!backgroundTransGallery || image.width() <= 0 || image.height() <= 0) return;
    // The photo keeps its aspect and covers the square view: the capture is its centre.
    const float aspect = static_cast<float>(image.width()) / static_cast<float>(image.height());
    // The shorter side is always 10 units and the longer one grows with the aspect: 1600 x 1200
    // gives about 13.33 x 10, and 600 x 1200 gives 10 x 20.
    const float x = aspect >= 1.0f ? 10.0f * aspect : 10.0f;
    const float y = aspect >= 1.0f ? 10.0f : 10.0f / aspect;
    backgroundTransGallery->SetLocalEulerAngles({0, 0, 0});
    backgroundTransGallery->SetLocalScale({x, y, 1});
}

void CameraContoroller::ShowNotice(bool show) { ShowNode(notice, show); }

void CameraContoroller::Update() {
    if (cameraTexture) {
        cameraTexture->Poll();
        // The error is checked each frame but logged once per opened feed; the start routine
        // resets the flag.
        if (!cameraTexture->error().empty() && !errorReported_) {
            errorReported_ = true;
            engine::Log::Warn("camera feed stopped: {}", cameraTexture->error());
            ShowNotice(true);
        }
        // A new version means a new frame, so the preview is redrawn at the feed's pace. Frames
        // arriving before the feed is shown are noted but not drawn, because the start routine
        // marks the preview itself.
        if (cameraTexture->texture()->version() != feedVersion_) {
            feedVersion_ = cameraTexture->texture()->version();
            if (feedShown_) previewDirty_ = true;
        }
    }
    RefreshPreview();
    // The take-photo button fades while there is nothing to take.
    if (auto* group = TakePhotoButton ? TakePhotoButton->GetComponent<engine::CanvasGroup>() : nullptr)
        group->alpha = HasPicture() ? 1.0f : kNothingToTakeAlpha;
}

// Redraws the block preview when something has changed, using the same capture call as
// TakeSceenshot so both show the same blocks.
void CameraContoroller::RefreshPreview() {
    if (!previewDirty_ || !virtuCamera) return;
    std::shared_ptr<engine::Texture2D> blocks = CaptureBlocks(*virtuCamera, gridSizeSliderValue);
    // The dirty flag stays set after a failed capture, so the next frame tries again.
    if (!blocks) return;
    previewDirty_ = false;
    // While the grid size is unchanged the existing texture is refilled; a new size replaces it,
    // which is why the widget's texture is assigned again below.
    if (rt && rt->width() == blocks->width() && rt->height() == blocks->height()) {
        rt->SetPixels32(blocks->GetPixels32());
        rt->Apply();
    } else {
        rt = std::move(blocks);
    }
    if (preview) preview->texture = rt;
}

}  // namespace app
