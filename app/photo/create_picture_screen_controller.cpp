/*
 * Drives the create-picture screen: it finds the controls, fits the preview to the canvas height,
 * sets title and footer on each showing, and passes button clicks on to the camera controller or
 * the image picker. Awake records the drawn sizes and places that FitToHeight works from on later
 * frames, and Start binds the clicks. OnEnable gives each showing a number, which the picker's
 * callback compares before it hands a photo to the camera controller.
 */
#include "app/photo/create_picture_screen_controller.hpp"

#include <algorithm>

#include "app/photo/camera_contoroller.hpp"
#include "app/services/communication_controller.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/footer_controller.hpp"
#include "app/shell/header_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/shell_parts.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/ui/rect_transform.hpp"

namespace app {

namespace {
constexpr int kTitleCreate = 14;
constexpr int kTitleApp = 0;
constexpr int kFooterCreate = 2;

// Shared by all instances, so a rebuilt screen does not repeat an earlier one's number. Numbers
// handed out start at 1; a visit_ of 0 means the screen has not been enabled yet.
std::uint64_t& VisitCounter() {
    static std::uint64_t n = 0;
    return n;
}
}  // namespace

engine::Node* CreatePictureScreenController::ScreenNode() const { return screen ? screen : node(); }

bool CreatePictureScreenController::IsShowing() const {
    const engine::Node* n = ScreenNode();
    return n && n->activeInHierarchy();
}

void CreatePictureScreenController::Awake() {
    engine::Node* self = ScreenNode();
    if (!takePhotoButton) takePhotoButton = FindButton(self, "takePhotoButton");
    if (!galleryButton) galleryButton = FindButton(self, "galleryButton");
    if (!swichCameraButton) swichCameraButton = FindButton(self, "swichCameraButton");
    if (!activateCameraButton) activateCameraButton = FindNode(self, "activateCameraButton");
    if (!busy) busy = FindNode(self, "Busy");
    previewCard_ = FindNode(self, "PreviewCard");
    // Without a card previewSide_ stays 0, and FitToHeight then leaves the layout alone.
    if (auto* card = previewCard_ ? engine::RectTransform::Of(previewCard_) : nullptr) previewSide_ = card->sizeDelta().y;
    for (const char* name : {"SizeLabel", "SizeSlider", "BestColoursButton", "Actions"})
        if (engine::Node* n = FindNode(self, name))
            if (auto* rt = engine::RectTransform::Of(n)) below_.push_back({n, rt->anchoredPosition().x, rt->anchoredPosition().y});
}

void CreatePictureScreenController::FitToHeight() {
    auto* screenRect = engine::RectTransform::Of(ScreenNode());
    auto* card = previewCard_ ? engine::RectTransform::Of(previewCard_) : nullptr;
    if (!screenRect || !card || previewSide_ <= 0) return;
    const float height = screenRect->rect().height;
    // A height of zero or less gives nothing to fit to. fittedHeight_ starts at -1, so the first
    // usable height always gets through, and later frames work only when the height changes.
    if (height <= 0 || height == fittedHeight_) return;
    fittedHeight_ = height;
    // A drawn side of 900 on a 1440-unit canvas becomes 900 - 480 = 420, with a shift of 480. A
    // drawn side of 700 would give 220, is held at 360, and shifts by 340. Taller canvases clamp
    // back to the drawn side and shift by 0. std::clamp needs previewSide_ to be no less than
    // kMinPreview.
    const float side = std::clamp(previewSide_ - (kDrawnHeight - height), kMinPreview, previewSide_);
    const float shift = previewSide_ - side;
    card->SetSizeDelta({side, side});
    // Offsets start from the places recorded in Awake, not the current ones, so repeated height
    // changes do not add up.
    for (const Placed& p : below_)
        if (auto* rt = engine::RectTransform::Of(p.node)) rt->SetAnchoredPosition({p.x, p.y + shift});
}

void CreatePictureScreenController::Update() {
    const bool loading = CommunicationController::loadsUnderWay() > 0;
    if (busy && busy->activeSelf() != loading) busy->SetActive(loading);
    FitToHeight();
}

void CreatePictureScreenController::Start() {
    BindClick(galleryButton, [this] { OpenGallery(); });
    BindClick(swichCameraButton, [this] { CameraSwichClicked(); });
    if (activateCameraButton)
        BindClick(activateCameraButton->GetComponent<engine::Button>(), [this] { ActivateCameraClicked(); });
}

void CreatePictureScreenController::ActivateScreen(bool show) {
    if (engine::Node* n = ScreenNode()) n->SetActive(show);
    if (!show && HeaderController::headerController) HeaderController::headerController->SetTitle(kTitleApp);
}

void CreatePictureScreenController::OnEnable() {
    visit_ = ++VisitCounter();
    ShowNode(activateCameraButton, false);
    if (HeaderController::headerController) HeaderController::headerController->SetTitle(kTitleCreate);
    if (FooterController* footer = FooterController::footerController) {
        footer->SetActiveState(kFooterCreate);
        footer->ActivateFooter(true);
    }
}

void CreatePictureScreenController::BackButtonClicked() {
    if (CameraContoroller* camera = CameraContoroller::cameraControler) camera->StopCamera();
    ShowNode(activateCameraButton, false);
    PlayClick();
    if (ScreenControler::screenController) ScreenControler::screenController->ActivateCategoriesScreen();
}

void CreatePictureScreenController::OpenGallery() {
    if (pickOpen_) return;
    PlayClick();
    CommunicationController* bridge = CommunicationController::communicationController;
    if (!bridge) return;
    // Set only once the bridge is known to exist, because the callback is what clears it; set
    // before the call, so that even an immediate answer would leave it cleared.
    pickOpen_ = true;
    const std::uint64_t visit = visit_;
    // Captures the visit number rather than this, and looks the instance up again, since the
    // screen may be gone when the answer comes.
    bridge->PickImage(CommunicationController::kPickMaxSize, [visit](std::shared_ptr<engine::Texture2D> image) {
        CreatePictureScreenController* self = createPictureScreenController;
        if (!self) return;
        self->pickOpen_ = false;
        if (!image) return;  // cancelled, or a file that could not be used: nothing changes
        // Both tests are needed: leaving and returning turns visit 3 into 4 while the screen is
        // showing, whereas leaving without returning keeps the number but hides the screen.
        if (self->visit_ != visit || !self->IsShowing()) {
            engine::Log::Info("a picked photo arrived after its screen was left; dropped");
            return;
        }
        if (CameraContoroller* camera = CameraContoroller::cameraControler) camera->SetPhotoPathFromGaleryNew(std::move(image));
    });
}

void CreatePictureScreenController::CameraSwichClicked() {
    PlayClick();
    if (CameraContoroller* camera = CameraContoroller::cameraControler) camera->SwitchCamera();
}

void CreatePictureScreenController::ActivateCameraClicked() {
    ShowNode(activateCameraButton, false);
    PlayClick();
    if (CameraContoroller* camera = CameraContoroller::cameraControler) camera->StartCamera();
}

// Checks all three controllers before changing anything, so false means the screen was left as it
// was. True means only that the path was handed on, not that the photo loaded.
bool CreatePictureScreenController::OpenPhotoFile(const std::string& path) {
    CreatePictureScreenController* self = createPictureScreenController;
    CommunicationController* bridge = CommunicationController::communicationController;
    if (!self || !bridge || !FooterController::footerController) return false;
    if (!self->IsShowing()) {
        if (DialogController* dialogs = DialogController::dialogController) dialogs->DeactivateAllDialogs();
        FooterController::footerController->OpenCreateOrChooseNewCustomPictureScreen();
    }
    bridge->SaveImagePath(path);
    return true;
}

}  // namespace app
