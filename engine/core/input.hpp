#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// Screen coordinates everywhere in the engine are pixels with the origin at the BOTTOM-LEFT corner
// of the drawable area and y going UP. Platforms whose windows count from the top convert once,
// with ScreenPointFromTopLeft, before feeding events.
inline Vector2 ScreenPointFromTopLeft(float x, float yFromTop, int screenHeight) {
    return {x, static_cast<float>(screenHeight) - yFromTop};
}

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, bottom-left origin
    Vector2 deltaPosition;  // movement since the previous frame
    float deltaTime = 0.0f; // seconds since the touch last changed
    int tapCount = 1;       // 2 for the second quick tap at the same place, and so on
    TouchPhase phase = TouchPhase::Began;
    // Set by the interface event system for a touch that began on an interactable widget; the
    // board ignores such touches. Kept for the whole life of the touch.
    bool startedOverUI = false;
};

enum class KeyCode : std::uint16_t {
    None = 0,
    Escape,  // also the device back key
    Return,
    Space,
    Backspace,
    Tab,
    Delete,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Home,
    End,
    LeftShift,
    LeftControl,
    Menu,
    Mouse0,
    Mouse1,
    Mouse2,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Count
};

// Raw input the platform gathered since the previous frame, in arrival order.
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int id = 0;
    Vector2 position;
};

struct MouseButtonEvent {
    int button = 0;  // 0 left, 1 right, 2 middle
    bool down = true;
    Vector2 position;
};

struct InputEvents {
    std::vector<PointerEvent> pointers;
    std::vector<MouseButtonEvent> mouseButtons;
    bool mouseMoved = false;
    Vector2 mousePosition;
    std::vector<KeyCode> keysDown;
    std::vector<KeyCode> keysUp;
    std::string text;  // UTF-8 text typed this frame
    float scrollDelta = 0.0f;

    void Clear() { *this = InputEvents{}; }
};

// What the app reads each frame. The engine turns the platform's raw events into touches with
// phases at the start of every frame: a touch shows Began on its first frame, Moved or Stationary
// while held, and Ended (or Canceled) on exactly one frame after the finger lifts, then it is
// gone. A touch pressed and released between two frames shows Began, then Ended on the next frame.
// With simulateMouseWithTouches (on by default) the first touch also drives mouse button 0.
class Input {
public:
    static int touchCount() { return static_cast<int>(state_.touches.size()); }
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches() { return state_.touches; }
    static bool touchSupported() { return true; }

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition() { return {state_.mousePosition.x, state_.mousePosition.y, 0.0f}; }
    static float mouseScrollDelta() { return state_.scroll; }

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown() { return state_.anyKeyDown; }
    static bool anyKey();
    static const std::string& inputString() { return state_.text; }

    static inline bool simulateMouseWithTouches = true;
    // Seconds and pixels within which a new touch counts as the next tap of the previous one.
    static inline float multiTapTime = 0.3f;
    static inline float multiTapDistance = 60.0f;

    // For the interface event system, during its input step.
    static void SetStartedOverUI(int fingerId, bool over);

    // Called by the engine at the start of each frame.
    static void BeginFrame(const InputEvents& events, double realtime);
    static void Reset();

private:
    struct TrackedTouch {
        Touch touch;
        double lastChange = 0.0;
        bool endPending = false;  // released on the frame it began; shown as Ended next frame
        bool cancelPending = false;
        bool drivesMouse = false;
    };
    struct State {
        std::vector<TrackedTouch> tracked;
        std::vector<Touch> touches;
        bool mouseHeld[3] = {false, false, false};
        bool mouseDown[3] = {false, false, false};
        bool mouseUp[3] = {false, false, false};
        Vector2 mousePosition;
        float scroll = 0.0f;
        std::vector<bool> keyHeld = std::vector<bool>(static_cast<std::size_t>(KeyCode::Count), false);
        std::vector<bool> keyDown = std::vector<bool>(static_cast<std::size_t>(KeyCode::Count), false);
        std::vector<bool> keyUp = std::vector<bool>(static_cast<std::size_t>(KeyCode::Count), false);
        bool anyKeyDown = false;
        std::string text;
        double lastTapEnd = -1e9;
        Vector2 lastTapPosition;
        int lastTapCount = 0;
    };
    static void PressMouse(int button, bool down, Vector2 pos);
    static State state_;
};

}  // namespace engine
