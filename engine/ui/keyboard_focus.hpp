#pragma once

#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Node;
class Selectable;

// Keyboard reach of the interface, as desktop users expect it: Tab and Shift+Tab move a focus
// through every widget a pointer could press right now, in reading order (top to bottom, then
// left to right); Enter or Space presses the focused one as a click would. A widget counts when
// it is showing, interactable, takes clicks, and a press at its centre would reach it (so a
// dialog's scrim hides what lies under it from the walk too), unless it is marked to stay out of
// the walk (`Selectable::keyboardFocusable`).
//
// The arrow keys scroll the list the focus is in (or, without a focus, the topmost list that
// shows) by most of its view, so the walk can reach what lies beyond it.
//
// The focus shows as a ring drawn on top of everything once the keyboard has moved it; a pointer
// press hides the ring until the next Tab. The event system runs Process() every frame after it
// has routed the pointers.
class KeyboardFocus {
public:
    // Reads this frame's keys and moves, presses or hides the focus.
    static void Process();

    // The focused widget's node, null when nothing is focused or it stopped being reachable.
    static Node* focused();
    // The ring is drawn this frame.
    static bool ringVisible();
    // The ring's rectangle in screen pixels (bottom-left origin); empty without a ring.
    static Rect ringRect();

    // Every widget a press could reach right now, in reading order.
    static std::vector<Selectable*> Reachable();
    // What Tab walks through: the reachable widgets that take the keyboard focus, in reading order.
    static std::vector<Selectable*> TabOrder();
    // One step forward (+1) or back (-1), wrapping around; shows the ring.
    static void Move(int step);
    // Presses the focused widget through its click handler. False when nothing is focused.
    static bool Activate();
    static void Clear();
    // Scrolls by `pages` views along the axis (0 across, 1 up and down; positive moves toward
    // the start: the left or the top). False when there is no list to scroll.
    static bool Scroll(int axis, float pages);

    // Pixels of the ring's stroke and of its gap around the widget.
    static constexpr float kRingWidth = 6.0f;
    static constexpr float kRingGap = 6.0f;
};

}  // namespace engine
