/*
 * Keeps a list of pointers that are down and turns SDL events into presses, moves and lifts on it,
 * writing the matching engine events as it goes. Mouse, fingers and the two pretend fingers of a
 * pinch share the list, told apart by source and SDL id, so they share one range of engine ids.
 * Events for a pinch mostly set a target span; Tick, called once per frame after the events, moves
 * the pretend fingers there. Positions are converted on entry, so SetGeometry must be current
 * before events are handled.
 */
#include "platform/sdl/sdl_input.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

using engine::InputEvents;
using engine::KeyCode;
using engine::PointerEvent;
using engine::Vector2;

void SdlInput::SetGeometry(float ppx, float ppy, int w, int h) {
    // A ratio of zero or below would collapse or mirror the positions, so 1 stands in for it.
    sx_ = ppx > 0 ? ppx : 1.0f;
    sy_ = ppy > 0 ? ppy : 1.0f;
    width_ = std::max(1, w);
    height_ = std::max(1, h);
}

Vector2 SdlInput::FromWindow(float x, float y) const {
    return engine::ScreenPointFromTopLeft(x * sx_, y * sy_, height_);
}

Vector2 SdlInput::FromNormalized(float x, float y) const {
    return engine::ScreenPointFromTopLeft(x * static_cast<float>(width_), y * static_cast<float>(height_), height_);
}

// Takes the smallest id not in use, so ids are reused once lifted: with 0 and 2 down, the next
// press gets 1.
int SdlInput::FreeId() const {
    for (int id = 0;; ++id)
        if (std::none_of(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; })) return id;
}

// The result points into pointers_ and must not be used after a pointer is added or removed.
SdlInput::Pointer* SdlInput::Find(Source s, std::int64_t sdlId) {
    for (auto& p : pointers_)
        if (p.source == s && p.sdlId == sdlId) return &p;
    return nullptr;
}

void SdlInput::Press(Source s, std::int64_t sdlId, Vector2 at, InputEvents& out) {
    if (Find(s, sdlId)) {  // a press we never saw released
        Move(s, sdlId, at, out);
        return;
    }
    Pointer p{s, sdlId, FreeId(), at};
    pointers_.push_back(p);
    out.pointers.push_back({PointerEvent::Kind::Down, p.id, at});
}

void SdlInput::Move(Source s, std::int64_t sdlId, Vector2 at, InputEvents& out) {
    Pointer* p = Find(s, sdlId);
    if (!p || p->position == at) return;
    p->position = at;
    out.pointers.push_back({PointerEvent::Kind::Move, p->id, at});
}

// Callers pass no position, so the event carries the last one stored. It is written before the
// erase, which leaves p invalid.
void SdlInput::Release(Source s, std::int64_t sdlId, InputEvents& out, bool cancel) {
    Pointer* p = Find(s, sdlId);
    if (!p) return;
    out.pointers.push_back({cancel ? PointerEvent::Kind::Cancel : PointerEvent::Kind::Up, p->id, p->position});
    std::erase_if(pointers_, [&](const Pointer& q) { return q.source == s && q.sdlId == sdlId; });
}

// Puts two pretend fingers level with the centre and 240 pixels apart, since a span is measured
// from the centre to each finger. They go through Press like real touches and take free ids.
void SdlInput::StartPinch(Vector2 center, bool fromWheel, InputEvents& out) {
    pinch_ = Pinch{};
    pinch_.active = true;
    pinch_.fromWheel = fromWheel;
    pinch_.justStarted = true;
    pinch_.center = center;
    pinch_.startY = center.y;
    pinch_.span = pinch_.target = kPinchStartSpan;
    pinch_.lastActivity = now_;
    Press(Source::Pinch, 0, {center.x - kPinchStartSpan, center.y}, out);
    Press(Source::Pinch, 1, {center.x + kPinchStartSpan, center.y}, out);
}

void SdlInput::PinchTo(float span, InputEvents& out) {
    pinch_.span = span;
    Move(Source::Pinch, 0, {pinch_.center.x - span, pinch_.center.y}, out);
    Move(Source::Pinch, 1, {pinch_.center.x + span, pinch_.center.y}, out);
}

void SdlInput::EndPinch(InputEvents& out) {
    if (!pinch_.active) return;
    // The last step is still owed when the gesture ends between two frames.
    if (!pinch_.justStarted && pinch_.target != pinch_.span) PinchTo(pinch_.target, out);
    Release(Source::Pinch, 0, out);
    Release(Source::Pinch, 1, out);
    pinch_ = Pinch{};
}

void SdlInput::Handle(const SDL_Event& e, InputEvents& out) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // SDL's mouse copy of a finger
            Vector2 at = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // Wheel pinches are centred on the last mouse position, so it is kept between events.
            mouse_ = at;
            out.mouseMoved = true;
            out.mousePosition = at;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                if (down)
                    Press(Source::Mouse, 0, at, out);
                else
                    Release(Source::Mouse, 0, out);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                if (down) {
                    // A wheel pinch may still be waiting out its idle time. Its fingers must lift
                    // first, because the new ones use the same source and ids and Press would turn
                    // them into moves.
                    if (pinch_.active) EndPinch(out);
                    StartPinch(at, false, out);
                } else if (pinch_.active && !pinch_.fromWheel) {
                    EndPinch(out);
                }
                out.mouseButtons.push_back({1, down, at});
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                out.mouseButtons.push_back({2, down, at});
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            Vector2 at = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            mouse_ = at;
            out.mouseMoved = true;
            out.mousePosition = at;
            Move(Source::Mouse, 0, at, out);
            if (pinch_.active && !pinch_.fromWheel) {
                // The exponential makes equal drags scale by equal factors: 200 pixels up gives
                // 120 * e, about 326, and 200 down about 44. Only the target is set here; Tick
                // moves the fingers.
                float span = kPinchStartSpan * std::exp((at.y - pinch_.startY) / kDragPixelsPerE);
                pinch_.target = std::clamp(span, 8.0f, static_cast<float>(std::max(width_, height_)) * 2.0f);
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            float notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            out.scrollDelta += notches;
            // While the left button drags, a pinch would put two more touches beside it, so only
            // the scroll is reported.
            if (notches == 0.0f || Find(Source::Mouse, 0)) return;
            // A right-button drag owns the running pinch, and the wheel must not pull its target
            // away.
            if (pinch_.active && !pinch_.fromWheel) return;
            if (!pinch_.active) StartPinch(mouse_, true, out);
            // Builds on the target rather than the span, so several notches in one frame add up:
            // two from a fresh start give 120 * 1.12 * 1.12, about 150.5.
            float span = pinch_.target * std::pow(kWheelStep, notches);
            pinch_.target = std::clamp(span, 8.0f, static_cast<float>(std::max(width_, height_)) * 2.0f);
            pinch_.lastActivity = now_;
            return;
        }
        case SDL_FINGERDOWN:
            Press(Source::Finger, static_cast<std::int64_t>(e.tfinger.fingerId), FromNormalized(e.tfinger.x, e.tfinger.y), out);
            return;
        case SDL_FINGERMOTION:
            Move(Source::Finger, static_cast<std::int64_t>(e.tfinger.fingerId), FromNormalized(e.tfinger.x, e.tfinger.y), out);
            return;
        case SDL_FINGERUP:
            // The lift position is stored without a Move, so the Up event alone carries it.
            if (Pointer* p = Find(Source::Finger, static_cast<std::int64_t>(e.tfinger.fingerId)))
                p->position = FromNormalized(e.tfinger.x, e.tfinger.y);
            Release(Source::Finger, static_cast<std::int64_t>(e.tfinger.fingerId), out);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat && e.type == SDL_KEYDOWN) {
                // Held keys repeat only for editing keys; the back key acts once per press.
                KeyCode k = KeyFromSdl(e.key.keysym.sym);
                if (k == KeyCode::Backspace || k == KeyCode::Delete || k == KeyCode::LeftArrow || k == KeyCode::RightArrow)
                    out.keysDown.push_back(k);
                return;
            }
            KeyCode k = KeyFromSdl(e.key.keysym.sym);
            if (k == KeyCode::None) return;
            (e.type == SDL_KEYDOWN ? out.keysDown : out.keysUp).push_back(k);
            return;
        }
        case SDL_TEXTINPUT:
            out.text += e.text.text;
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll(out);
            return;
        default:
            return;
    }
}

void SdlInput::Tick(double now, InputEvents& out) {
    // Stored even when no pinch runs, because StartPinch and the wheel case stamp their activity
    // with it.
    now_ = now;
    if (!pinch_.active) return;
    if (pinch_.justStarted) {
        // The fingers land this frame; moving them in the same frame would make no gesture.
        pinch_.justStarted = false;
        pinch_.lastActivity = now;
        return;
    }
    // However many events came in, the fingers take at most one step per frame here.
    if (pinch_.target != pinch_.span) PinchTo(pinch_.target, out);
    // A wheel has no release, so more than a quarter of a second without a notch counts as one. A
    // drag pinch ends with its button instead.
    if (pinch_.fromWheel && now - pinch_.lastActivity > kWheelIdleSeconds) EndPinch(out);
}

// The pinch's fingers are in pointers_ too, so they are cancelled with the rest and the pinch
// state is just reset. A button or finger released afterwards finds no pointer and sends no second
// lift.
void SdlInput::CancelAll(InputEvents& out) {
    for (const auto& p : pointers_) out.pointers.push_back({PointerEvent::Kind::Cancel, p.id, p.position});
    pointers_.clear();
    pinch_ = Pinch{};
}

KeyCode KeyFromSdl(int k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return KeyCode::LeftShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_MENU: return KeyCode::Menu;
        default: break;
    }
    // SDL's letter codes are consecutive and the engine's are taken to be so too: SDLK_c becomes A
    // + 2. The digits work the same way.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    return KeyCode::None;
}

}  // namespace platform
