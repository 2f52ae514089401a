#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// Turns touches on the coloring screen into coloring, panning and zooming, and owns the board
// camera and the navigator. One instance, registered in `coloringControll`.
class ColoringControll : public engine::BehaviourT<ColoringControll> {
public:
    static inline ColoringControll* coloringControll = nullptr;

    // The chosen palette number; PixelArt::ClickedOnColor sets it, opening the board resets it.
    static inline int activeColor = 0;
    // Zoomed-in display mode: uncolored cells are white and the navigator shows.
    static inline bool smallOrthograficSize = false;
    // Follows the vibration setting; a wrong press vibrates only while it is on.
    static inline bool vibrationActive = true;
};

}  // namespace app
