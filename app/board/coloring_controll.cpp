/*
 * Turns the frame's board touches into coloring, panning and zooming. Update gathers the touches
 * that did not start over the interface, lets StepTouchGesture decide, and carries out the actions
 * it returns. Pan and pinch work from values captured when a finger lands or a pinch starts, so
 * those captures must run first. Buttons, flights and navigator taps move the same board camera,
 * whose size and local position also drive the pan limits, the navigator frame and the display
 * mode. A larger size shows more of the board and leaves less room to pan.
 */
#include "app/board/coloring_controll.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/board/node_lookup.hpp"
#include "app/board/one_field.hpp"
#include "app/board/pixel_art.hpp"
#include "app/board/power_ups_controller.hpp"
#include "app/services/communication_controller.hpp"
#include "app/shell/header_controller.hpp"
#include "engine/anim/tween.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/grid_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/physics.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace app {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

REGISTER_BEHAVIOUR(ColoringControll);

namespace {

bool AnyPowerUpUsed() {
    return PowerUpsController::magicWandUsed || PowerUpsController::bombUsed ||
           PowerUpsController::killTheColorUsed;
}

// Gesture timing and the double-tap check must share this clock; camera flights run on Time::time
// instead.
float Now() { return static_cast<float>(engine::Time::realtimeSinceStartup); }

}  // namespace

// Only the two bases are copied. The other members start from their own defaults, so the copy's
// Awake looks its references up under its own node rather than keeping those of the source.
ColoringControll::ColoringControll(const ColoringControll& other)
    : engine::BehaviourT<ColoringControll>(other), engine::InstanceSlot<ColoringControll>(other) {}

void ColoringControll::Awake() {
    // Ten fingers is more than any phone reports; the list never grows while touching.
    touches_.reserve(10);
    engine::Node* self = node();
    // Each lookup runs only when the reference is still unset, so one assigned beforehand wins.
    // The names are those of the nodes in the layout, and renaming a node there leaves its
    // reference null.
    if (!panCamera) panCamera = FindComponentNamed<engine::Camera>(self, "panCamera");
    if (!mainCamera) mainCamera = FindComponentNamed<engine::Camera>(self, "mainCamera");
    if (!longTapPointer) longTapPointer = FindDescendant(self, "longTapPointer");
    if (!backButton) backButton = FindComponentNamed<engine::Button>(self, "backButton");
    if (!settingsButton) settingsButton = FindComponentNamed<engine::Button>(self, "settingsButton");
    if (!zoomInButton) zoomInButton = FindComponentNamed<engine::Button>(self, "ZoomInButton");
    if (!zoomOutButton) zoomOutButton = FindComponentNamed<engine::Button>(self, "ZoomOutButton");
    if (!PreviewNavigator) PreviewNavigator = FindDescendant(self, "PreviewNavigator");
    if (!navigatorCard) navigatorCard = FindDescendant(self, "NavigatorCard");
    if (!topBar) topBar = FindComponentNamed<engine::RectTransform>(self, "TopBar");
    if (!sheet) sheet = FindComponentNamed<engine::RectTransform>(self, "Sheet");
    // Searched below the navigator, so this has to follow the lookup of PreviewNavigator.
    if (!previewFrame && PreviewNavigator)
        previewFrame = FindComponentNamed<engine::RectTransform>(PreviewNavigator, "Frame");
    if (!pixelControll) pixelControll = PixelArt::pixelArt;
    if (!powerUpsControll) powerUpsControll = PowerUpsController::powerUpsController;
}

void ColoringControll::Start() {
    if (backButton)
        backButton->onClick.AddListener([] {
            if (HeaderController::headerController) HeaderController::headerController->OpenLastActiveScreen();
        });
    if (settingsButton)
        settingsButton->onClick.AddListener([] {
            if (HeaderController::headerController) HeaderController::headerController->OpenSettingsDialog();
        });
    if (zoomInButton) zoomInButton->onClick.AddListener([this] { ZoomInButtonClicked(); });
    if (zoomOutButton) zoomOutButton->onClick.AddListener([this] { ZoomOutButtonClicked(); });
}

void ColoringControll::OnEnable() {
    finishedPhoto = false;
    flight_.active = false;
    cameraStartingPosition = PanCameraPosition();
    // The start values go in first as a known base; FitOpeningZoom below replaces the size when
    // the board already exists.
    SetPanCameraSize(orthographicSizePanCameraOnStart);
    SetPanCameraLocalPosition(panCameraPostitionOnStart);
    // The board always opens fully zoomed out; a zoomed-in mode left from the last picture
    // would hide the back button and show the navigator over the whole board.
    if (smallOrthograficSize) ApplyDisplayMode(false);
    RefreshMapPositionAndScale();
    touches_.clear();
    // Runs after the camera is placed, because it also stores the camera position that later pans
    // start from.
    ResetAction();
    // A board built before this ran opens at its own size; otherwise the board asks once built.
    if (pixelControll && pixelControll->grid() && pixelControll->grid()->columns() > 0) FitOpeningZoom();
    // The palette bar opens with its lowest open number chosen; when the board was built before
    // this ran, follow it, else the board sets it as it builds.
    activeColor = pixelControll && !pixelControll->restOfColors.empty() ? pixelControll->restOfColors.front() : 0;
    if (HeaderController::headerController) HeaderController::headerController->ActivateHeader(false);
}

void ColoringControll::OnDisable() {
    ShowLongTapPointer(false);
    if (HeaderController::headerController) HeaderController::headerController->ActivateHeader(true);
}

// ---- per frame --------------------------------------------------------------------------------

void ColoringControll::CollectBoardTouches() {
    touches_.clear();
    // A touch that began on a button stays out for as long as it lasts, even after it slides onto
    // the board. The order of the input is kept, and touches_[0] is taken as the coloring finger.
    for (const engine::Touch& t : engine::Input::touches())
        if (!t.startedOverUI) touches_.push_back(t);
}

void ColoringControll::Update() {
    // A finished picture stays framed for decorating and for the band a share or save captures.
    for (engine::Button* b : {zoomInButton, zoomOutButton})
        if (b && b->node()->activeSelf() == PixelArt::blockPanAndZoom) b->node()->SetActive(!PixelArt::blockPanAndZoom);
    if (finishedPhoto) {
        // This clears finishedPhoto itself, so the camera is framed once and later frames go on to
        // the block check below.
        ResetZoomAndPanForEffects();
        return;
    }
    if (PixelArt::blockPanAndZoom) return;

    CollectBoardTouches();
    // The finger wins over a camera move still on its way.
    if (!touches_.empty()) flight_.active = false;
    if (flight_.active) StepFlight();
    gestureTouches_.clear();
    for (const engine::Touch& t : touches_)
        gestureTouches_.push_back({t.fingerId, t.position, t.phase == engine::TouchPhase::Moved});
    GestureInput in;
    in.touches = gestureTouches_;
    in.now = Now();
    in.powerUpUsed = AnyPowerUpUsed();
    // One power-up at most is armed per frame: the wand goes before the bomb, and the bomb before
    // killTheColor.
    if (PowerUpsController::magicWandActivated)
        in.armed = PowerUp::MagicWand;
    else if (PowerUpsController::bombActivated && !PowerUpsController::bombUsed)
        in.armed = PowerUp::Bomb;
    else if (PowerUpsController::killTheColorActivated && !PowerUpsController::killTheColorUsed)
        in.armed = PowerUp::KillTheColor;
    in.maxTreshold = maxTreshold;
    in.maxTimeTreshold = maxTimeTreshold;

    const GestureActions a = StepTouchGesture(*this, in);
    // A reset drops the frame's other actions, so nothing below acts on a gesture that has just
    // been given up.
    if (a.reset) {
        ResetAction();
        return;
    }
    if (powerUpsControll) {
        switch (a.applyPowerUp) {
            case PowerUp::MagicWand: powerUpsControll->CheckMagicWandAction(); break;
            case PowerUp::Bomb: powerUpsControll->CheckBombWandAction(); break;
            case PowerUp::KillTheColor: powerUpsControll->CheckKillTheColorAction(); break;
            case PowerUp::None: break;
        }
    } else if (a.applyPowerUp != PowerUp::None) {
        // Without the power-ups the touch is still used up, as it would be with them.
        PowerUpsController::magicWandUsed = true;
    }
    // The order matters from here on. Finger starts store the positions that panning and
    // ZoomStarted read, and ZoomStarted stores the size and distance that ZoomCamera reads. With
    // the zoom before its start, the first pinch frame would be measured against the previous
    // pinch.
    if (a.firstFingerStarted) FirstFingerStarted();
    if (a.secondFingerStarted) SecondFingerStarted();
    if (a.dragColor) ColorPixels(false);
    if (a.pan) PanCamera();
    if (a.zoomStarted) ZoomStarted();
    if (a.zoom) ZoomCamera();
    // More than one press can fall in a frame, and each goes through the full check, so a second
    // press on a cell just colored finds no touchable cell.
    for (int i = 0; i < a.presses; ++i) ColorPixels(true);
    if (a.showLongTap) ShowLongTapPointer(true);
    if (a.dragColorAfterPress) ColorPixels(false);
    if (a.followLongTap && longTapPointer) {
        Vector3 p = FirstTouchPosition();
        longTapPointer->SetPosition({p.x, p.y, -5.0f});
    }
}

void ColoringControll::ResetAction() {
    // A step with empty input, holding no touches and no armed power-up, brings the gesture state
    // on this object back to rest.
    static_cast<void>(StepTouchGesture(*this, GestureInput{}));
    PowerUpsController::magicWandUsed = false;
    PowerUpsController::bombUsed = false;
    PowerUpsController::killTheColorUsed = false;
    ShowLongTapPointer(false);
    cameraStartingPosition = PanCameraPosition();
}

// The step has taken the finger's id, time and screen start; the camera side is kept here.
void ColoringControll::FirstFingerStarted() {
    // The action comes from the same touch list, but the index is still checked before use.
    if (touches_.empty()) return;
    StartFinger(touches_[0], firstFingerInitialPosition, firstFingerInitialWorldPosition);
}

void ColoringControll::SecondFingerStarted() {
    if (touches_.size() < 2) return;
    StartFinger(touches_[1], secondFingerInitialPosition, secondFingerInitialWorldPosition);
}

void ColoringControll::StartFinger(const engine::Touch& t, Vector3& screen, Vector3& world) {
    // Taken again for either finger, so a pan that follows continues from where the camera is now
    // and does not jump back to where the first finger found it.
    cameraStartingPosition = PanCameraPosition();
    screen = {t.position.x, t.position.y, 0.0f};
    // Measured through the main camera, which panning and zooming leave alone. Through the board
    // camera the start point would shift with every move the gesture itself makes.
    world = ScreenToMainWorld(t.position);
}

const engine::Touch* ColoringControll::TouchOfFinger(int fingerId) const {
    for (const engine::Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

Vector3 ColoringControll::FirstTouchPosition() const {
    // The finger is found by its id, since its place in the list changes when another finger
    // lifts. A finger that is up or no longer listed gives the fixed point (100, 100).
    const engine::Touch* t = firstFingerDown ? TouchOfFinger(firstFingerId) : nullptr;
    return t ? ScreenToMainWorld(t->position) : Vector3{100.0f, 100.0f, 0.0f};
}

Vector3 ColoringControll::SecondTouchPosition() const {
    const engine::Touch* t = secondFingerDown ? TouchOfFinger(secondFingerId) : nullptr;
    return t ? ScreenToMainWorld(t->position) : Vector3{100.0f, 100.0f, 0.0f};
}

Vector3 ColoringControll::ScreenToMainWorld(Vector2 screen) const {
    if (!mainCamera) return {screen.x, screen.y, static_cast<float>(zAxis)};
    return mainCamera->ScreenToWorldPoint({screen.x, screen.y, static_cast<float>(zAxis)});
}

Vector2 ColoringControll::PrimaryTouchPosition() const {
    // An empty list falls back to the live input with the same interface filter. The result (-1,
    // -1) means no finger is on the board, so callers must test for it before using the point.
    if (!touches_.empty()) return touches_[0].position;
    for (const engine::Touch& t : engine::Input::touches())
        if (!t.startedOverUI) return t.position;
    return {-1.0f, -1.0f};
}

OneField ColoringControll::RaycastFunct2DPanCamera(Vector2 screenPoint) const {
    // Grid math rather than a ray per cell: the point goes back through the board camera and
    // the board's transform, and the cell is where it falls.
    if (!panCamera || !pixelControll || !pixelControll->fieldParent) return {};
    const Vector3 world = panCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
    // The inverse transform takes the board's own position and scale into account, so the result
    // is in the same local units as the grid whatever the zoom.
    const Vector3 local = pixelControll->fieldParent->InverseTransformPoint(world);
    int x = 0, y = 0;
    // Points beside the board stop here, so At receives only coordinates that CellAtLocal
    // accepted.
    if (!pixelControll->CellAtLocal(local.xy(), x, y)) return {};
    OneField cell = pixelControll->fieldMatrix.At(x, y);
    // Colored cells take no touches; never hand one out as a target.
    return cell && cell.IsTouchable() ? cell : OneField{};
}

// Handles presses and drags alike: it finds the touchable cell under the first finger, then either
// picks that cell's number on a double tap, colors the cell when its number is the active one, or
// signals a wrong number. Only a press can count as a double tap, so dragging over a cell twice
// does not change the active number.
void ColoringControll::ColorPixels(bool firstTime) {
    if (touches_.empty()) return;
    const float now = Now();
    OneField cell = RaycastFunct2DPanCamera(touches_[0].position);
    if (!cell) return;
    const int number = cell.ReturnColorOfPixel();
    const bool matches = number == activeColor;
    // This comes before the number is compared, because a double tap is how a cell of another
    // number gets chosen. The flag is cleared first, so each time it is set it allows one test.
    if (firstTime && checkDoubleTap) {
        checkDoubleTap = false;
        if (cell.CheckDoubleTap(now)) {
            if (pixelControll) pixelControll->ClickedOnColor(std::to_string(number));
            // Tells the gesture that this touch has chosen a number, while the return keeps the
            // same press from coloring the cell.
            blockBecauseDoubleTap = true;
            return;
        }
    }
    if (!matches) {
        // One vibration and one flash per touch, however long it is held over cells of other
        // numbers; the flash shows with vibration off too.
        if (!vibrated) {
            vibrated = true;
            Vibrate();
            if (pixelControll) pixelControll->FlashWrongField(cell.GetCoordinateX(), cell.GetCoordinateY());
        }
        return;
    }
    if (pixelControll) pixelControll->PressField(cell.GetCoordinateX(), cell.GetCoordinateY());
}

void ColoringControll::Vibrate() {
    if (vibrationActive && CommunicationController::communicationController)
        CommunicationController::communicationController->Vibrate();
}

// ---- camera -----------------------------------------------------------------------------------

float ColoringControll::PanCameraSize() const { return panCamera ? panCamera->orthographicSize : 0.0f; }

Vector3 ColoringControll::PanCameraPosition() const {
    return panCamera ? panCamera->node()->localPosition : Vector3{};
}

void ColoringControll::SetPanCameraSize(float size) {
    if (panCamera) panCamera->orthographicSize = size;
}

void ColoringControll::SetPanCameraLocalPosition(Vector3 position) {
    if (panCamera) panCamera->node()->SetLocalPosition(position);
}

void ColoringControll::ClampPanCameraPosition() {
    // The room to pan is what the view leaves of the largest size. With a largest size of 5 and a
    // current size of 3 the camera may go 2 units each way; at 5 it is held at the centre. The
    // lower bound of 0 keeps the clamp range valid if the size is ever larger.
    const float limit = Mathf::Max(0.0f, maxOrtographicSize - PanCameraSize());
    Vector3 p = PanCameraPosition();
    SetPanCameraLocalPosition({Mathf::Clamp(p.x, -limit, limit), Mathf::Clamp(p.y, -limit, limit), p.z});
}

void ColoringControll::PanCamera() {
    if (!panCamera) return;
    const Vector3 p = FirstTouchPosition();
    const float mainSize = mainCamera ? mainCamera->orthographicSize : 1.0f;
    // Finger distances are in main camera units, and this ratio turns them into board camera units
    // so the board keeps up with the finger. At a board size of 2 and a main size of 4, moving the
    // finger 1 unit right moves the camera 0.5 left.
    const float r = PanCameraSize() / mainSize;
    const float limit = Mathf::Max(0.0f, maxOrtographicSize - PanCameraSize());
    const Vector3 start = firstFingerInitialWorldPosition;
    // Always worked out from the stored start, not from the last frame, so rounding does not add
    // up and the board returns to its place when the finger does.
    const float x = Mathf::Clamp(r * (start.x - p.x) + cameraStartingPosition.x, -limit, limit);
    const float y = Mathf::Clamp(r * (start.y - p.y) + cameraStartingPosition.y, -limit, limit);
    SetPanCameraLocalPosition({x, y, static_cast<float>(zAxis)});
    RefreshMapPositionAndScale();
}

void ColoringControll::SetPanCameraMinAndMaxOrtographicSize() {
    maxOrtographicSize = zoomConditions[2];
    // Pictures with many cells have smaller cells on screen, so they may be zoomed in much
    // further.
    minOrtographicSize = PixelArt::numberOfPixelsForColoring < kManyCells ? 0.6f : 0.09f;
}

void ColoringControll::ZoomStarted() {
    // The limits are refreshed at the start of every pinch, since both the largest size and the
    // number of cells can differ from picture to picture.
    SetPanCameraMinAndMaxOrtographicSize();
    initialPanCameraSize = PanCameraSize();
    // Uses the world points stored when each finger landed, so both starts must have been recorded
    // by now.
    initialDistance = Vector2::Distance(firstFingerInitialWorldPosition.xy(), secondFingerInitialWorldPosition.xy());
}

void ColoringControll::ZoomCamera() {
    if (!panCamera) return;
    const float d = Vector2::Distance(FirstTouchPosition().xy(), SecondTouchPosition().xy());
    const float mainSize = mainCamera ? mainCamera->orthographicSize : 1.0f;
    // Spreading the fingers makes the size smaller, which zooms in. With a start size of 4, and
    // the largest size and the main size both 5, spreading them by 1 unit gives 4 - 1 * 5 / 5 = 3.
    const float size = Mathf::Clamp(initialPanCameraSize - (d - initialDistance) * zoomConditions[2] / mainSize,
                                    minOrtographicSize, maxOrtographicSize);
    SetPanCameraSize(size);
    // Zooming out shrinks the room to pan, so a camera near the edge has to be pulled back in.
    ClampPanCameraPosition();
    RefreshMapPositionAndScale();
    SetScreenForSpecificPanCamerSize();
}

void ColoringControll::ZoomInButtonClicked() {
    flight_.active = false;
    const float s = PanCameraSize();
    if (s < zoomConditions[0]) return;
    // The three zoom conditions act as stops, smallest first, and each click goes to the next one
    // in. From between the second and third it goes to the second, and from the second itself to
    // the first. Below the first there is nothing further to do.
    if (s > zoomConditions[1] && s <= zoomConditions[2])
        newOrthSize = zoomConditions[1];
    else if (s >= zoomConditions[0] && s <= zoomConditions[1])
        newOrthSize = zoomConditions[0];
    // No position clamp is needed here, because a smaller size only widens the room to pan.
    SetPanCameraSize(newOrthSize);
    SetScreenForSpecificPanCamerSize();
    RefreshMapPositionAndScale();
}

void ColoringControll::ZoomOutButtonClicked() {
    flight_.active = false;
    const float s = PanCameraSize();
    if (s > zoomConditions[2]) return;
    // The mirror of zooming in: a size exactly on a stop goes on to the next larger one, so a
    // click on the second stop leads to the third.
    if (s >= zoomConditions[1] && s < zoomConditions[2])
        newOrthSize = zoomConditions[2];
    else if (s >= zoomConditions[0] && s < zoomConditions[1])
        newOrthSize = zoomConditions[1];
    SetPanCameraSize(newOrthSize);
    ClampPanCameraPosition();
    SetScreenForSpecificPanCamerSize();
    RefreshMapPositionAndScale();
}

// Returns the screen area between the header and the sheet, in pixels, for fitting the opening
// picture. Without the bars or their canvas it is the whole camera view.
engine::Rect ColoringControll::FreeBoardArea() const {
    if (!panCamera) return {};
    const engine::Rect view = panCamera->pixelRect();
    engine::Canvas* canvas = topBar && sheet ? topBar->node()->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!canvas || !canvas->rectTransform()) return view;
    // The interface may not be laid out for this screen yet (the board opens as the screen shows):
    // the header hangs from the top and the sheet stands on the bottom by the same reference
    // units whatever the screen, so take those from the layout as it is and scale them anew.
    const engine::Rect laidOut = canvas->rectTransform()->screenRect();
    const float laidOutScale = canvas->node()->lossyScale().y;
    if (!(laidOutScale > 0.0f)) return view;
    // Dividing by the scale in use turns pixels into reference units, which hold on other screens.
    // A header 100 pixels high at scale 0.5 is 200 units, and becomes 200 pixels at scale 1.
    const float headerUnits = (laidOut.yMax() - topBar->screenRect().yMin()) / laidOutScale;
    const float sheetUnits = (sheet->screenRect().yMax() - laidOut.yMin()) / laidOutScale;
    const engine::Vector2 screenSize{static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
    const engine::CanvasScaler* scaler = canvas->GetComponent<engine::CanvasScaler>();
    const float k = scaler ? scaler->ComputeScaleFactor(screenSize) : canvas->scaleFactor();
    // The bottom is clamped to the view first and the top to no lower than the bottom, so the area
    // can shrink to nothing but never turns over.
    const float bottom = std::clamp(sheetUnits * k, view.yMin(), view.yMax());
    const float top = std::clamp(screenSize.y - headerUnits * k, bottom, view.yMax());
    return engine::Rect::MinMax(view.xMin(), bottom, view.xMax(), top);
}

// Finds the largest scale at which the picture, with its mat and margin, fits the free area, and
// turns it into a camera size. Whenever the board, its grid or a usable result is lacking, the
// fixed start size is returned.
float ColoringControll::OpeningSize() const {
    const float fallback = orthographicSizePanCameraOnStart;
    if (!panCamera || !pixelControll || !pixelControll->fieldParent || !pixelControll->grid()) return fallback;
    const engine::GridRenderer& grid = *pixelControll->grid();
    const float scale = pixelControll->fieldParent->lossyScale().x;
    const float boardW = static_cast<float>(grid.columns()) * grid.cellSize * scale;
    const float boardH = static_cast<float>(grid.rows()) * grid.cellSize * scale;
    if (boardW <= 0.0f || boardH <= 0.0f) return fallback;
    // The mat reaches 2 % of the picture's width beyond each edge.
    const float pad = boardW * 0.02f;
    const float matW = boardW + 2.0f * pad, matH = boardH + 2.0f * pad;
    const engine::Rect view = panCamera->pixelRect();
    const engine::Rect free = FreeBoardArea();
    // Half of what the mat leaves free across. The mat is 1.04 times as wide as the picture, as
    // the pad is added on both sides, and the same margin is then kept above and below.
    const float margin = 0.5f * (free.width - kPictureWidthShare * free.width * matW / boardW);
    // Pixels per world unit: the picture's width cap (which leaves the mat its margin across),
    // and the mat up and down from where the picture's middle sits above the view's middle (d)
    // when the board opens.
    float k = kPictureWidthShare * free.width / boardW;
    const float d = ViewMiddleOffsetAtOpening().y;
    const float mid = view.y + 0.5f * view.height;
    const float up = free.yMax() - margin - mid, down = mid - free.yMin() - margin;
    // The mat's top lies d + matH / 2 world units above the view's middle and has up pixels to fit
    // in. If that distance is not positive, the edge is on the other side of the middle and sets
    // no bound. The next line does the same for the bottom edge.
    if (d + 0.5f * matH > 0.0f && up > 0.0f) k = std::min(k, up / (d + 0.5f * matH));
    if (0.5f * matH - d > 0.0f && down > 0.0f) k = std::min(k, down / (0.5f * matH - d));
    if (!(k > 0.0f) || !std::isfinite(k)) return fallback;
    // The orthographic size is half the view's height in world units: 1920 pixels at 192 pixels
    // per unit show 10 units, which is a size of 5.
    return view.height / (2.0f * k);
}

void ColoringControll::FitOpeningZoom() {
    if (!pixelControll || !pixelControll->grid() || PixelArt::blockPanAndZoom) return;
    const float size = OpeningSize();
    // The user zooms out no further than the whole picture, or kLargestSize where that is more.
    zoomConditions[2] = std::max(kLargestSize, size);
    // Has to be set before the clamp below, which works out the room to pan from it. Where the
    // opening size is also the largest, that room is 0 and the camera is centred.
    maxOrtographicSize = zoomConditions[2];
    SetPanCameraSize(size);
    newOrthSize = size;
    ClampPanCameraPosition();
    RefreshMapPositionAndScale();
}

void ColoringControll::SetPanCameraOrtographicSizeForShare(float size) {
    // The position is neither clamped nor moved, and the display mode stays as it is.
    SetPanCameraSize(size);
    RefreshMapPositionAndScale();
}

void ColoringControll::ResetZoomAndPanForEffects() {
    SetPanCameraSize(kShareSize);
    SetPanCameraLocalPosition(kEffectsCameraPosition);
    finishedPhoto = false;
    RefreshMapPositionAndScale();
}

void ColoringControll::FadeZoomAndPanWhenFinished() {
    // Only marks the picture as finished; the next Update does the framing, ahead of any touch
    // handling.
    finishedPhoto = true;
    longTapActive = false;
    ShowLongTapPointer(false);
}

// ---- camera moves ----------------------------------------------------------------------------

void ColoringControll::FlyTo(Vector3 localPosition, float size) {
    // A size of 0 or less is refused, because the flight scales by the ratio of the two sizes.
    if (!panCamera || size <= 0.0f) return;
    flight_.active = true;
    flight_.start = engine::Time::time;
    // Starting from the current values lets a new flight replace one still under way without a
    // jump.
    flight_.from = PanCameraPosition();
    flight_.to = localPosition;
    flight_.fromSize = PanCameraSize();
    flight_.toSize = size;
}

void ColoringControll::StepFlight() {
    const float t = Mathf::Clamp01(static_cast<float>((engine::Time::time - flight_.start) / kFlightSeconds));
    const float e = engine::ApplyEase(engine::Ease::OutCubic, t);
    // Zoom by ratio, so a long way in feels as even as a short one.
    const float size = flight_.fromSize > 0.0f ? flight_.fromSize * std::pow(flight_.toSize / flight_.fromSize, e) : flight_.toSize;
    SetPanCameraSize(size);
    SetPanCameraLocalPosition(Vector3::Lerp(flight_.from, flight_.to, e));
    SetScreenForSpecificPanCamerSize();
    RefreshMapPositionAndScale();
    if (t >= 1.0f) {
        flight_.active = false;
        // Keeps the remembered button size in line with where the flight ended.
        newOrthSize = flight_.toSize;
    }
}

// Gives the world offset from the camera's opening place to the board's middle. Since it relies on
// fixed start values and not on the current camera, later pans and zooms do not change it.
Vector2 ColoringControll::ViewMiddleOffsetAtOpening() const {
    if (!panCamera || !pixelControll || !pixelControll->fieldParent) return {};
    // The board opens centred on the view's middle with the camera at its opening place.
    const engine::Node* rig = panCamera->node()->parent();
    const Vector3 opening = rig ? rig->TransformPoint(panCameraPostitionOnStart) : panCameraPostitionOnStart;
    return (pixelControll->fieldParent->position() - opening).xy();
}

Vector3 ColoringControll::ViewMiddle() const {
    if (!panCamera) return {};
    const Vector3 centre = panCamera->node()->position();
    // A fixed distance on screen covers less of the world when zoomed in, so the offset shrinks
    // with the size: at half the start size it is half as long.
    const float k = PanCameraSize() / orthographicSizePanCameraOnStart;
    const Vector2 d = ViewMiddleOffsetAtOpening() * k;
    return {centre.x + d.x, centre.y + d.y, centre.z};
}

Vector3 ColoringControll::PositionShowing(Vector3 world, float size) const {
    if (!panCamera) return {};
    const Vector2 d = ViewMiddleOffsetAtOpening() * (size / orthographicSizePanCameraOnStart);
    // The reverse of ViewMiddle: the offset for the wanted size is taken off the point, so the
    // point lands in the view's middle once the camera is there. The depth stays the camera's own.
    const Vector3 centre{world.x - d.x, world.y - d.y, panCamera->node()->position().z};
    const engine::Node* rig = panCamera->node()->parent();
    // Camera moves set a local position, so the world point is brought into the space of the
    // camera's parent.
    return rig ? rig->InverseTransformPoint(centre) : centre;
}

// Finds the largest size, up to the given one, at which the pan limits still let the camera put
// the point in the view's middle. With no offset, a largest size of 5 and a point 3 units to the
// side, sizes up to 2 fit, so asking for 4 gives about 2.
float ColoringControll::SizeCentring(Vector3 world, float upTo) const {
    auto fits = [&](float size) {
        const Vector3 p = PositionShowing(world, size);
        // The small allowance keeps rounding from rejecting a point that lies exactly on the
        // limit.
        const float limit = Mathf::Max(0.0f, maxOrtographicSize - size) + 1e-5f;
        return std::fabs(p.x) <= limit && std::fabs(p.y) <= limit;
    };
    if (!panCamera || upTo <= 0.0f || fits(upTo)) return upTo;
    // The sizes that fit run from 0 up to a bound; halve towards it.
    float lo = 0.0f, hi = upTo;
    // After 32 halvings the gap is far below what a float size can show. lo holds only sizes that
    // passed the test.
    for (int i = 0; i < 32; ++i) {
        const float mid = 0.5f * (lo + hi);
        (fits(mid) ? lo : hi) = mid;
    }
    // When no tried size fits, the wanted size is returned, and CameraPositionShowing then gets as
    // near as the limits allow.
    return lo > 0.0f ? lo : upTo;
}

Vector3 ColoringControll::CameraPositionShowing(Vector3 world, float size) const {
    if (!panCamera) return {};
    Vector3 local = PositionShowing(world, size);
    // The limit belongs to the size asked for, not the current one, so the result suits a flight
    // that changes both at once.
    const float limit = Mathf::Max(0.0f, maxOrtographicSize - size);
    local.x = Mathf::Clamp(local.x, -limit, limit);
    local.y = Mathf::Clamp(local.y, -limit, limit);
    local.z = PanCameraPosition().z;
    return local;
}

float ColoringControll::SizeShowingCellAs(float units) const {
    if (!panCamera || !pixelControll || !pixelControll->fieldParent || units <= 0.0f) return PanCameraSize();
    const float cellWorld = pixelControll->widthStep * pixelControll->fieldParent->lossyScale().x;
    const float pixelsHigh = panCamera->pixelRect().height;
    // Reference units are pixels of the 1920-high canvas.
    const float pixelsPerUnit = static_cast<float>(std::max(engine::Screen::height, 1)) / 1920.0f;
    // With cells 0.1 world units wide, a screen and view both 1920 pixels high, and 96 units
    // wanted, the size is 0.1 * 1920 / (2 * 96) = 1. The view then shows 2 world units, or 960
    // pixels per unit, and a cell covers 96 pixels.
    return cellWorld * pixelsHigh / (2.0f * units * pixelsPerUnit);
}

// Turns two opposite corners of the view into an inclusive range of cells. On false the four
// outputs are left untouched, so the caller must check the result.
bool ColoringControll::CellsInView(int& x0, int& y0, int& x1, int& y1) const {
    if (!panCamera || !pixelControll || !pixelControll->fieldParent) return false;
    const int w = pixelControll->fieldMatrix.width(), h = pixelControll->fieldMatrix.height();
    if (w <= 0 || h <= 0) return false;
    const engine::Rect px = panCamera->pixelRect();
    const Vector3 a = panCamera->ScreenToWorldPoint({px.x, px.y, 0.0f});
    const Vector3 b = panCamera->ScreenToWorldPoint({px.x + px.width, px.y + px.height, 0.0f});
    const Vector2 ca = pixelControll->CellCoordsAtLocal(pixelControll->fieldParent->InverseTransformPoint(a).xy());
    const Vector2 cb = pixelControll->CellCoordsAtLocal(pixelControll->fieldParent->InverseTransformPoint(b).xy());
    // Rounds down before clamping, so -0.3 becomes -1 and then 0. A view that lies wholly beside
    // the board therefore still yields the cells along the nearest edge.
    auto cell = [](float v, int n) { return std::clamp(static_cast<int>(std::floor(v)), 0, n - 1); };
    // The smaller and larger of the corners are sorted out here, so the range is in order even if
    // the board's axes run against the screen's.
    x0 = cell(std::min(ca.x, cb.x), w);
    x1 = cell(std::max(ca.x, cb.x), w);
    y0 = cell(std::min(ca.y, cb.y), h);
    y1 = cell(std::max(ca.y, cb.y), h);
    return true;
}

// ---- display mode -----------------------------------------------------------------------------

void ColoringControll::SetScreenForSpecificPanCamerSize() {
    const float size = PanCameraSize();
    // Acts only when the size crosses the threshold, so a steady pinch does not recolor the whole
    // board each frame. A size exactly on the threshold counts as zoomed out.
    if (size < kDisplayModeSize && !smallOrthograficSize)
        ApplyDisplayMode(true);
    else if (size >= kDisplayModeSize && smallOrthograficSize)
        ApplyDisplayMode(false);
}

void ColoringControll::ApplyDisplayMode(bool zoomedIn) {
    // Must be set before the recoloring, which reads it to choose the shades.
    smallOrthograficSize = zoomedIn;
    if (zoomedIn) {
        ConvertPixelsToWhite();
        // The gesture thresholds change with the mode and reach StepTouchGesture through the next
        // Update.
        maxTreshold = 12.0f;
        maxTimeTreshold = 0.2f;
    } else {
        ConvertPixelsToGrayScale();
        maxTreshold = 10.0f;
        maxTimeTreshold = 0.3f;
    }
    // The navigator takes over when zoomed in, and the back and settings buttons return when
    // zoomed out.
    if (backButton) backButton->node()->SetActive(!zoomedIn);
    if (settingsButton) settingsButton->node()->SetActive(!zoomedIn);
    if (PreviewNavigator) PreviewNavigator->SetActive(zoomedIn);
    if (navigatorCard) navigatorCard->SetActive(zoomedIn);
}

// Both modes recolor through the palette bar's one shade rule, which reads the mode just set.
void ColoringControll::ConvertPixelsToWhite() {
    if (pixelControll) pixelControll->RecolorShades(activeColor);
}

void ColoringControll::ConvertPixelsToGrayScale() {
    if (pixelControll) pixelControll->RecolorShades(activeColor);
}

// ---- navigator --------------------------------------------------------------------------------

void ColoringControll::RefreshMapPositionAndScale() {
    if (!previewFrame || !panCamera) return;
    // The frame grows with the camera size, as a larger size shows more of the picture. Every path
    // that moves or resizes the camera has to call this, or the frame shows an old place.
    const float side = PanCameraSize() * kNavigatorFrameScale;
    const Vector3 p = PanCameraPosition();
    previewFrame->SetSizeDelta({side, side});
    previewFrame->SetAnchoredPosition({p.x * kNavigatorPositionScale, p.y * kNavigatorPositionScale});
}

void ColoringControll::FrameClicked(float x, float y) {
    if (!panCamera) return;
    flight_.active = false;
    // The navigator's half extent maps to the full room to pan, so a tap halfway to its edge moves
    // the camera half of that room. Fully zoomed out the room is 0 and any tap leaves the camera
    // centred.
    const float a = Mathf::Max(0.0f, maxOrtographicSize - PanCameraSize());
    SetPanCameraLocalPosition({Mathf::Clamp(x / kNavigatorHalfExtent * a, -a, a),
                               Mathf::Clamp(y / kNavigatorHalfExtent * a, -a, a), static_cast<float>(zAxis)});
    RefreshMapPositionAndScale();
}

void ColoringControll::FrameDrag(float x, float y) { FrameClicked(x, y); }

void ColoringControll::ShowLongTapPointer(bool show) {
    // The state is compared first, so repeated calls with the same value do not switch the node
    // again.
    if (longTapPointer && longTapPointer->activeSelf() != show) longTapPointer->SetActive(show);
}

}  // namespace app
