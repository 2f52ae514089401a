#pragma once

#include <cstdint>
#include <span>

#include "engine/core/math.hpp"

namespace app {

// What the board's touch handling remembers between frames: which fingers it follows and what
// the current touch has become. Everything is cleared when the last finger lifts.
struct TouchGestureState {
    int firstFingerId = -1;
    int secondFingerId = -1;
    float firstFingerTime = 0.0f;
    float secondFingerTime = 0.0f;
    engine::Vector2 firstFingerStart;
    engine::Vector2 secondFingerStart;
    bool firstFingerDown = false;
    bool secondFingerDown = false;
    bool startedColoring = false;        // long-press drag-coloring is on
    bool startedPan = false;
    bool startedZoom = false;
    bool startedPanZoomAlready = false;  // this touch panned or zoomed; it can no longer color
    bool alternateFingers = false;       // the first finger lifted while the second stays
    bool checkDoubleTap = true;          // the touch may still be the second press of a double press
    bool blockBecauseDoubleTap = false;  // this touch picked a number; it does nothing more
    bool longTapActive = false;
    bool vibrated = false;               // this touch has vibrated once already
};

// One board touch of this frame, as the step sees it.
struct GestureTouch {
    int fingerId = 0;
    engine::Vector2 position;
    bool moved = false;
};

enum class PowerUp : std::uint8_t { None, MagicWand, Bomb, KillTheColor };

struct GestureInput {
    std::span<const GestureTouch> touches;  // the board touches, in the order the device gives them
    float now = 0.0f;                       // real time, seconds
    PowerUp armed = PowerUp::None;
    bool powerUpUsed = false;               // a power-up was applied during this touch
    float maxTreshold = 10.0f;              // pixels before a pan starts
    float maxTimeTreshold = 0.3f;           // seconds of still pressing before drag-coloring
};

// What the frame asks of the board, to be done in the order the fields are listed.
struct GestureActions {
    bool reset = false;              // all fingers lifted: the touch is over
    PowerUp applyPowerUp = PowerUp::None;
    bool firstFingerStarted = false; // touch 0 became the first finger
    bool secondFingerStarted = false;
    bool dragColor = false;          // color under the first finger, drag-coloring
    bool pan = false;
    bool zoomStarted = false;
    bool zoom = false;
    int presses = 0;                 // presses on the cell under the first finger
    bool showLongTap = false;        // drag-coloring starts now
    bool dragColorAfterPress = false;
    bool followLongTap = false;      // the long-press marker follows the first finger
};

// The touch rules of the coloring board as one step per frame: a still press colors after
// 0.05 s, a long press drag-colors, a moving press pans, two fingers pinch, an armed power-up
// takes the first frame of a one-finger touch. Pure: the caller does what the result asks and
// tells the state what a press found (a double press, a vibration).
GestureActions StepTouchGesture(TouchGestureState& state, const GestureInput& in);

inline constexpr float kPressDelaySeconds = 0.05f;

}  // namespace app
