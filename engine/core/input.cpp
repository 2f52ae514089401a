/*
 * Folds one frame's raw events into a single static state, which the query functions then read.
 * BeginFrame clears the one-frame flags, ages the tracked touches, applies pointer events in
 * arrival order, lets the driving touch work the mouse, then applies real mouse and key events.
 * Its last step copies the tracked touches into the list the app sees. Held flags carry over
 * between frames, while down and up flags last until the next BeginFrame.
 */
#include "engine/core/input.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {

Input::State Input::state_;

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "?";
}

// A bad index logs a warning and yields a shared default touch, whose phase is Began, so check
// touchCount() first. The reference points into a list that BeginFrame rebuilds; don't keep it
// across frames.
const Touch& Input::GetTouch(int index) {
    static const Touch none{};
    if (index < 0 || index >= touchCount()) {
        Log::Warn("Input::GetTouch({}) out of range, {} touches", index, touchCount());
        return none;
    }
    return state_.touches[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && state_.mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && state_.mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && state_.mouseUp[b]; }

// The key must be below KeyCode::Count, the length of these arrays.
bool Input::GetKey(KeyCode k) { return state_.keyHeld[static_cast<std::size_t>(k)]; }
bool Input::GetKeyDown(KeyCode k) { return state_.keyDown[static_cast<std::size_t>(k)]; }
bool Input::GetKeyUp(KeyCode k) { return state_.keyUp[static_cast<std::size_t>(k)]; }

bool Input::anyKey() {
    return std::any_of(state_.keyHeld.begin(), state_.keyHeld.end(), [](bool b) { return b; }) ||
           state_.mouseHeld[0] || state_.mouseHeld[1] || state_.mouseHeld[2];
}

// Both lists need the flag: touches is what the app reads this frame, and tracked is the source
// the next BeginFrame copies from.
void Input::SetStartedOverUI(int fingerId, bool over) {
    for (auto& t : state_.tracked)
        if (t.touch.fingerId == fingerId) t.touch.startedOverUI = over;
    for (auto& t : state_.touches)
        if (t.fingerId == fingerId) t.startedOverUI = over;
}

void Input::Reset() {
    state_ = State{};
    simulateMouseWithTouches = true;
}

// Down and up flags are set only when the held state changes. A press and release in one frame
// leaves both set and the button not held.
void Input::PressMouse(int button, bool down, Vector2 pos) {
    if (button < 0 || button >= 3) return;
    state_.mousePosition = pos;
    if (down) {
        if (!state_.mouseHeld[button]) state_.mouseDown[button] = true;
        state_.mouseHeld[button] = true;
        state_.anyKeyDown = true;
    } else {
        if (state_.mouseHeld[button]) state_.mouseUp[button] = true;
        state_.mouseHeld[button] = false;
    }
}

void Input::BeginFrame(const InputEvents& ev, double now) {
    State& s = state_;
    for (int b = 0; b < 3; ++b) s.mouseDown[b] = s.mouseUp[b] = false;
    std::fill(s.keyDown.begin(), s.keyDown.end(), false);
    std::fill(s.keyUp.begin(), s.keyUp.end(), false);
    s.anyKeyDown = false;
    s.text = ev.text;
    s.scroll = ev.scrollDelta;

    // Touches reported as ended last frame are gone now; releases that came with the press show now.
    std::erase_if(s.tracked, [](const TrackedTouch& t) {
        // Must run before the loop below, which turns pending releases into Ended; otherwise those
        // touches would vanish unseen. Pressed and lifted in frame 10: Began in 10, Ended in 11,
        // erased in 12.
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.tracked) {
        t.touch.deltaPosition = {};
        if (t.endPending || t.cancelPending) {
            t.touch.phase = t.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
            t.touch.deltaTime = static_cast<float>(now - t.lastChange);
            t.lastChange = now;
            t.endPending = t.cancelPending = false;
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
    }

    // Skips touches that are over or about to be, so a finger id reused within one frame gets an
    // entry of its own.
    auto find = [&](int id) -> TrackedTouch* {
        for (auto& t : s.tracked)
            if (t.touch.fingerId == id && t.touch.phase != TouchPhase::Ended &&
                t.touch.phase != TouchPhase::Canceled && !t.endPending && !t.cancelPending)
                return &t;
        return nullptr;
    };

    for (const PointerEvent& e : ev.pointers) {
        TrackedTouch* t = find(e.id);
        switch (e.kind) {
            case PointerEvent::Kind::Down: {
                if (t) {  // a second press of a finger already down: treat as a move
                    // Adds up over the frame's events: from x = 10, events at 14 and 20 give 4 + 6
                    // = 10.
                    t->touch.deltaPosition += e.position - t->touch.position;
                    t->touch.position = e.position;
                    if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
                    break;
                }
                TrackedTouch n;
                n.touch.fingerId = e.id;
                n.touch.position = e.position;
                n.touch.phase = TouchPhase::Began;
                bool near = Vector2::Distance(e.position, s.lastTapPosition) <= multiTapDistance;
                // Time runs from the last lift to this press. With the defaults, a lift at 5.0 s
                // and a nearby press at 5.2 s gives count 2; a press at 5.4 s starts again at 1.
                n.touch.tapCount = (now - s.lastTapEnd <= multiTapTime && near) ? s.lastTapCount + 1 : 1;
                n.lastChange = now;
                // One touch drives the mouse at a time. The flag is dropped after all pointer
                // events, so a finger landing in the same batch as the driver's lift does not take
                // over.
                bool mouseFree = std::none_of(s.tracked.begin(), s.tracked.end(),
                                              [](const TrackedTouch& o) { return o.drivesMouse; });
                n.drivesMouse = simulateMouseWithTouches && mouseFree;
                if (n.drivesMouse) PressMouse(0, true, e.position);
                s.tracked.push_back(n);
                break;
            }
            case PointerEvent::Kind::Move:
                if (!t) break;
                t->touch.deltaPosition += e.position - t->touch.position;
                t->touch.position = e.position;
                t->touch.deltaTime = static_cast<float>(now - t->lastChange);
                t->lastChange = now;
                if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
                if (t->drivesMouse) s.mousePosition = e.position;
                break;
            case PointerEvent::Kind::Up:
            case PointerEvent::Kind::Cancel: {
                if (!t) break;
                bool cancel = e.kind == PointerEvent::Kind::Cancel;
                t->touch.deltaPosition += e.position - t->touch.position;
                t->touch.position = e.position;
                // Began must stay visible for this frame, so the release is parked until the next
                // one.
                if (t->touch.phase == TouchPhase::Began) {
                    (cancel ? t->cancelPending : t->endPending) = true;
                } else {
                    t->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
                    t->touch.deltaTime = static_cast<float>(now - t->lastChange);
                    t->lastChange = now;
                }
                // A cancelled touch leaves the previous tap record as it was.
                if (!cancel) {
                    s.lastTapEnd = now;
                    s.lastTapPosition = t->touch.position;
                    s.lastTapCount = t->touch.tapCount;
                }
                break;
            }
        }
    }
    // Mouse simulation follows the touch phases the app sees this frame.
    for (auto& t : s.tracked) {
        if (!t.drivesMouse) continue;
        // Tests the phase, not the event, so a touch whose release is parked keeps button 0 held
        // until the next frame.
        if (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled) {
            PressMouse(0, false, t.touch.position);
            t.drivesMouse = false;
        }
    }

    // Real mouse input comes after the touches, so its position wins when both arrive in one
    // frame.
    for (const auto& m : ev.mouseButtons) PressMouse(m.button, m.down, m.position);
    if (ev.mouseMoved) s.mousePosition = ev.mousePosition;

    for (KeyCode k : ev.keysDown) {
        auto i = static_cast<std::size_t>(k);
        if (i >= s.keyHeld.size()) continue;
        // A repeated press of a held key sets anyKeyDown again but not keyDown.
        if (!s.keyHeld[i]) s.keyDown[i] = true;
        s.keyHeld[i] = true;
        s.anyKeyDown = true;
    }
    for (KeyCode k : ev.keysUp) {
        auto i = static_cast<std::size_t>(k);
        if (i >= s.keyHeld.size()) continue;
        if (s.keyHeld[i]) s.keyUp[i] = true;
        s.keyHeld[i] = false;
    }

    s.touches.clear();
    for (const auto& t : s.tracked) s.touches.push_back(t.touch);
}

}  // namespace engine
