/*
 * Turns the board's touches of one frame into actions, keeping in the state whatever must outlast
 * the frame. The finger count picks the branch: none ends the touch, one may color or pan, two may
 * zoom, and more than two start nothing new there. The shared tail then times the still press and
 * checks whether the first finger has moved far enough to pan. The flags exclude one another, so a
 * touch that has panned or zoomed no longer colors until all fingers lift.
 */
#include "app/board/touch_gesture.hpp"

namespace app {

namespace {

void Start(const GestureTouch& t, float now, int& id, engine::Vector2& start, float& time) {
    id = t.fingerId;
    start = t.position;
    time = now;
}

}  // namespace

GestureActions StepTouchGesture(TouchGestureState& s, const GestureInput& in) {
    GestureActions a;
    const auto& touches = in.touches;
    const std::size_t n = touches.size();
    bool used = in.powerUpUsed;

    if (n == 0) {
        const TouchGestureState fresh;
        // Finger ids and start times stay: they are only read while a finger is down.
        s.startedPanZoomAlready = s.blockBecauseDoubleTap = s.longTapActive = s.alternateFingers = false;
        s.startedZoom = s.firstFingerDown = s.secondFingerDown = s.startedColoring = s.startedPan = false;
        s.checkDoubleTap = fresh.checkDoubleTap;
        s.vibrated = false;
        a.reset = true;
        return a;
    }
    if (n == 1) {
        if (s.blockBecauseDoubleTap || used) return a;
        if (in.armed != PowerUp::None) {
            a.applyPowerUp = in.armed;
            // Setting the local copy still lets the first finger be recorded below, but makes the
            // step return before the press timing. Later frames of the touch are held back by
            // in.powerUpUsed instead.
            used = true;
        }
        if (!s.firstFingerDown) {
            s.firstFingerDown = true;
            Start(touches[0], in.now, s.firstFingerId, s.firstFingerStart, s.firstFingerTime);
            a.firstFingerStarted = true;
        } else if (s.startedColoring && !s.startedPanZoomAlready) {
            a.dragColor = true;
        }
        if (s.startedZoom) {
            // One finger of a pinch lifted.
            s.startedPan = false;
            s.startedZoom = false;
        }
        // secondFingerDown stays set until all fingers lift, so a single finger with another id
        // means the first one has gone. Pan then cannot restart, since the tail looks only for the
        // first id.
        if (s.secondFingerDown && touches[0].fingerId != s.firstFingerId) {
            s.alternateFingers = true;
            s.startedPan = false;
        }
        if (s.startedPan && !s.startedZoom) {
            s.startedPanZoomAlready = true;
            a.pan = true;
        }
    } else if (n == 2) {
        if (s.blockBecauseDoubleTap || used) return a;
        if (!s.firstFingerDown) {
            s.firstFingerDown = true;
            Start(touches[0], in.now, s.firstFingerId, s.firstFingerStart, s.firstFingerTime);
            a.firstFingerStarted = true;
        }
        // Once drag-coloring has begun, a second finger cannot turn the touch into a pinch.
        if (!s.startedColoring) {
            if (!s.startedZoom) {
                if (!s.secondFingerDown) {
                    s.secondFingerDown = true;
                    Start(touches[1], in.now, s.secondFingerId, s.secondFingerStart, s.secondFingerTime);
                    a.secondFingerStarted = true;
                }
                s.startedPanZoomAlready = true;
                s.startedZoom = true;
                a.zoomStarted = true;
            }
            s.startedPan = true;
            a.zoom = true;
        }
    }

    if (used) return a;

    // With a finger down at 2.00 s and limits of 0.05 and 0.3, a frame at 2.06 reports one press,
    // and one at 2.31 reports a press and also starts drag-coloring. From the next frame
    // startedColoring closes this block and dragColor takes over.
    if (s.firstFingerDown && !s.startedColoring && !s.startedPan && !s.alternateFingers && !s.startedPanZoomAlready &&
        in.now - s.firstFingerTime > kPressDelaySeconds) {
        for (const GestureTouch& t : touches)
            if (t.fingerId == s.firstFingerId) ++a.presses;
        if (in.now - s.firstFingerTime > in.maxTimeTreshold) {
            s.longTapActive = true;
            s.startedColoring = true;
            a.showLongTap = true;
            a.dragColorAfterPress = true;
        }
    }
    a.followLongTap = s.longTapActive;

    // Runs after the actions are chosen, so a pan that starts here is first reported by the next
    // frame.
    if (n >= 1 && touches[0].moved && !s.startedColoring)
        for (const GestureTouch& t : touches)
            if (t.fingerId == s.firstFingerId && engine::Vector2::Distance(t.position, s.firstFingerStart) > in.maxTreshold &&
                !s.startedPan)
                s.startedPan = true;
    return a;
}

}  // namespace app
