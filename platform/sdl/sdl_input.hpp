#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/input.hpp"

union SDL_Event;

namespace platform {

// Turns SDL events into the engine's raw input for one frame.
//
// The left mouse button is one touch (press, drag, release). SDL finger events are real touches;
// each finger keeps its id for as long as it is down. The mouse wheel and a right-button drag
// are a two-finger pinch around the pointer, so a desktop user can zoom: wheel up or dragging
// up spreads the fingers. Escape and the platform back key are the back key. Positions arrive in
// window points and leave as drawable pixels with the engine's bottom-left origin.
class SdlInput {
public:
    static constexpr float kPinchStartSpan = 120.0f;  // pixels from the centre to each finger
    static constexpr float kWheelStep = 1.12f;        // span factor per wheel notch
    static constexpr float kDragPixelsPerE = 200.0f;  // right-drag distance that scales the span by e
    static constexpr double kWheelIdleSeconds = 0.25;

    // Drawable pixels per window point and the drawable height, for converting positions.
    void SetGeometry(float pixelsPerPointX, float pixelsPerPointY, int drawableWidth, int drawableHeight);

    void Handle(const SDL_Event& event, engine::InputEvents& out);
    // Once per frame after the events: moves a running pinch and ends a wheel pinch gone idle.
    void Tick(double now, engine::InputEvents& out);
    // Lifts every pointer (the window lost focus): the app sees them cancelled.
    void CancelAll(engine::InputEvents& out);

    int activePointerCount() const { return static_cast<int>(pointers_.size()); }
    bool pinchActive() const { return pinch_.active; }

private:
    enum class Source { Mouse, Finger, Pinch };
    struct Pointer {
        Source source;
        std::int64_t sdlId;  // finger id for touches, 0 or 1 for the pinch's two fingers
        int id;
        engine::Vector2 position;
    };
    struct Pinch {
        bool active = false;
        bool fromWheel = false;
        bool justStarted = false;
        engine::Vector2 center;  // engine coordinates
        float startY = 0;        // pointer y when a right drag began, engine coordinates
        float span = 0, target = 0;
        double lastActivity = 0;
    };

    engine::Vector2 FromWindow(float x, float y) const;
    engine::Vector2 FromNormalized(float x, float y) const;
    int FreeId() const;
    Pointer* Find(Source s, std::int64_t sdlId);
    void Press(Source s, std::int64_t sdlId, engine::Vector2 at, engine::InputEvents& out);
    void Move(Source s, std::int64_t sdlId, engine::Vector2 at, engine::InputEvents& out);
    void Release(Source s, std::int64_t sdlId, engine::InputEvents& out, bool cancel = false);
    void StartPinch(engine::Vector2 center, bool fromWheel, engine::InputEvents& out);
    void EndPinch(engine::InputEvents& out);
    void PinchTo(float span, engine::InputEvents& out);

    float sx_ = 1.0f, sy_ = 1.0f;
    int width_ = 1, height_ = 1;
    engine::Vector2 mouse_;
    double now_ = 0.0;
    std::vector<Pointer> pointers_;
    Pinch pinch_;
};

// The engine key for an SDL key code; KeyCode::None for keys the app does not use.
engine::KeyCode KeyFromSdl(int sdlKeycode);

}  // namespace platform
