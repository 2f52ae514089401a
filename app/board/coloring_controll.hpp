#pragma once

#include <array>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/input.hpp"
#include "engine/core/math.hpp"
#include "app/board/one_field.hpp"
#include "app/board/touch_gesture.hpp"
#include "engine/render/color.hpp"

namespace engine {
class Button;
class Camera;
class RectTransform;
}  // namespace engine

namespace app {

class PixelArt;
class PowerUpsController;

// Turns touches on the coloring screen into coloring, panning and zooming, and owns the board
// camera and the navigator. One instance, registered in `coloringControll`.
//
// Every frame it runs a small touch state machine over the touches that did not begin on an
// interface control: a still press colors the cell under it, a long press drag-colors, a moving
// press pans, two fingers pinch, two quick presses on a cell pick its number.
//
// Parts left unset by the scene wiring are found by name below the node it sits on when it wakes:
// "panCamera", "mainCamera", "longTapPointer", "backButton", "settingsButton", "ZoomInButton",
// "ZoomOutButton", "PreviewNavigator" (whose child "Frame" is the navigator's frame).
//
// The touch rules themselves are the pure step of touch_gesture; this class feeds it the frame's
// touches and does what it asks. The gesture's state (which fingers, what the touch became) is
// the TouchGestureState base.
class ColoringControll : public engine::BehaviourT<ColoringControll>,
                         public engine::InstanceSlot<ColoringControll>,
                         public TouchGestureState {
public:
    static constexpr engine::Instance<ColoringControll> coloringControll{};

    // The chosen palette number; PixelArt::ClickedOnColor sets it, opening the board resets it.
    static inline int activeColor = 0;
    // Zoomed-in display mode: uncolored cells are white and the navigator shows.
    static inline bool smallOrthograficSize = false;
    // Follows the vibration setting; a wrong press vibrates only while it is on.
    static inline bool vibrationActive = true;

    static constexpr float kPressDelay = 0.05f;           // still press before the first coloring
    static constexpr float kRaycastDistance = 30.0f;
    static constexpr float kDisplayModeSize = 1.2f;        // below: zoomed-in display mode
    static constexpr int kManyCells = 600;                  // from here the pinch may zoom to 0.09
    static constexpr float kNavigatorFrameScale = 120.0f;   // frame side per camera size unit
    static constexpr float kNavigatorPositionScale = 60.0f;
    static constexpr float kNavigatorHalfExtent = 141.6f;
    static constexpr float kShareSize = 3.0f;
    // The largest camera size the user's own zoom reaches, unless the whole picture needs more.
    static constexpr float kLargestSize = 2.36f;
    // At the opening size the picture is at most this share of the screen's width, and its mat
    // keeps the margin that leaves on every side.
    static constexpr float kPictureWidthShare = 960.0f / 1080.0f;
    // Puts the picture in the middle of the band a share or save captures (the rig sits at -0.37).
    static constexpr engine::Vector3 kEffectsCameraPosition{0.0f, -0.53f, -9.5f};

    // Scene references.
    PixelArt* pixelControll = nullptr;
    PowerUpsController* powerUpsControll = nullptr;
    engine::Camera* panCamera = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Node* longTapPointer = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::Button* zoomInButton = nullptr;
    engine::Button* zoomOutButton = nullptr;
    engine::Node* PreviewNavigator = nullptr;
    engine::RectTransform* previewFrame = nullptr;
    engine::Node* navigatorCard = nullptr;  // "NavigatorCard": the navigator's card, shown with it
    engine::RectTransform* topBar = nullptr;  // "TopBar": the header over the board
    engine::RectTransform* sheet = nullptr;   // "Sheet": the palette sheet under it
    engine::Node* PixelColoring_screenController = nullptr;

    float initialDistance = 0.0f;
    float initialPanCameraSize = 1.4f;
    float maxTreshold = 10.0f;
    float maxTimeTreshold = 0.3f;
    engine::Vector3 firstFingerInitialPosition;
    engine::Vector3 secondFingerInitialPosition;
    engine::Vector3 firstFingerInitialWorldPosition;
    engine::Vector3 secondFingerInitialWorldPosition;
    engine::Vector3 cameraStartingPosition;
    engine::Vector3 panCameraPostitionOnStart{0.0f, 0.0f, -9.5f};
    float orthographicSizePanCameraOnStart = 2.36f;
    int zAxis = -10;
    bool finishedPhoto = false;
    float newOrthSize = 2.36f;
    std::array<float, 3> zoomConditions{0.6f, 1.3f, 2.36f};
    float maxOrtographicSize = 2.36f;
    float minOrtographicSize = 0.2f;
    engine::Color lightGray{0.88f, 0.88f, 0.88f, 1.0f};
    engine::Color activeSelectedColor{0.81f, 0.93f, 0.93f, 1.0f};

    ColoringControll() = default;
    ColoringControll(const ColoringControll& other);

    // The unfinished cell under a screen point, seen through the board camera; a false handle
    // for none.
    OneField RaycastFunct2DPanCamera(engine::Vector2 screenPoint) const;
    // The screen position of the touch that leads the gesture (the first board touch of the frame).
    engine::Vector2 PrimaryTouchPosition() const;
    // The board touches of this frame: touches that began on an interface control are left out.
    const std::vector<engine::Touch>& boardTouches() const { return touches_; }

    void SetPanCameraOrtographicSizeForShare(float size);
    // The screen rectangle the board shows in, between the header and the palette sheet; the
    // whole view when the screen has neither.
    engine::Rect FreeBoardArea() const;
    // The size the board opens at: the whole picture and its mat inside FreeBoardArea, at most
    // kPictureWidthShare of the width, as the camera sits when the board opens.
    float OpeningSize() const;
    // Opens the camera at OpeningSize for the board just built; the user's zoom may go out as
    // far as that when it is beyond kLargestSize.
    void FitOpeningZoom();
    void ResetZoomAndPanForEffects();
    void FadeZoomAndPanWhenFinished();

    // Navigator: moves the camera to a point in navigator coordinates; the two are the same.
    void FrameClicked(float x, float y);
    void FrameDrag(float x, float y);
    void RefreshMapPositionAndScale();

    void ZoomInButtonClicked();
    void ZoomOutButtonClicked();
    // Switches the display mode when the camera size crossed 1.2.
    void SetScreenForSpecificPanCamerSize();
    void ConvertPixelsToWhite();
    void ConvertPixelsToGrayScale();
    void SetPanCameraMinAndMaxOrtographicSize();

    // One short vibration for a wrong press, when vibration is on.
    void Vibrate();

    float PanCameraSize() const;
    engine::Vector3 PanCameraPosition() const;

    // A camera move that eases to `size` at `localPosition` (relative to the camera's parent)
    // over kFlightSeconds, as the find button asks. A touch on the board, a zoom button or the
    // navigator ends it where it is.
    static constexpr float kFlightSeconds = 0.25f;
    void FlyTo(engine::Vector3 localPosition, float size);
    bool flying() const { return flight_.active; }
    // The world point in the middle of the board's view: where the board's middle shows when
    // it opens (a little above the screen's middle, clear of the palette), for the camera as it is.
    engine::Vector3 ViewMiddle() const;
    // Where the camera goes so that `world` shows at the view's middle at `size`, kept within
    // the pan limits of that size.
    engine::Vector3 CameraPositionShowing(engine::Vector3 world, float size) const;
    // The largest size up to `upTo` at which `world` can be shown at the view's middle: near an
    // edge the pan limits of a large size hold the camera back, so it goes closer instead.
    float SizeCentring(engine::Vector3 world, float upTo) const;
    // The camera size at which a board cell spans `units` reference units on screen.
    float SizeShowingCellAs(float units) const;
    // The board cells the camera sees, inclusive, clamped to the grid; false without a board.
    bool CellsInView(int& x0, int& y0, int& x1, int& y1) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void CollectBoardTouches();
    void ResetAction();
    void FirstFingerStarted();
    void SecondFingerStarted();
    void StartFinger(const engine::Touch& t, engine::Vector3& screen, engine::Vector3& world);
    engine::Vector3 FirstTouchPosition() const;
    engine::Vector3 SecondTouchPosition() const;
    engine::Vector3 ScreenToMainWorld(engine::Vector2 screen) const;
    void ColorPixels(bool firstTime);
    void PanCamera();
    void ZoomStarted();
    void ZoomCamera();
    void SetPanCameraSize(float size);
    void SetPanCameraLocalPosition(engine::Vector3 position);
    void ClampPanCameraPosition();
    void ShowLongTapPointer(bool show);
    void ApplyDisplayMode(bool zoomedIn);
    const engine::Touch* TouchOfFinger(int fingerId) const;

    void StepFlight();
    // The offset of the view's middle from the camera's centre at the opening size.
    engine::Vector2 ViewMiddleOffsetAtOpening() const;
    engine::Vector3 PositionShowing(engine::Vector3 world, float size) const;

    std::vector<engine::Touch> touches_;
    std::vector<GestureTouch> gestureTouches_;
    struct Flight {
        bool active = false;
        double start = 0.0;
        engine::Vector3 from, to;
        float fromSize = 0.0f, toSize = 0.0f;
    } flight_;
};

}  // namespace app
