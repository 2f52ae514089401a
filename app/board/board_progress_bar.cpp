/*
 * Each frame copies the board's whole finish percentage, clamped to 0..100 and 0 without a board,
 * into the fill image.
 */
#include "app/board/board_progress_bar.hpp"

#include <algorithm>

#include "app/board/pixel_art.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/image.hpp"

namespace app {

void BoardProgressBar::Awake() {
    if (!fill)
        if (engine::Node* n = node()->Find("Fill")) fill = n->GetComponent<engine::Image>();
}

void BoardProgressBar::Update() {
    PixelArt* board = PixelArt::pixelArt;
    const int percent = board ? std::clamp(board->finishPercentage, 0, 100) : 0;
    // Without a fill image shown_ keeps its value.
    if (percent == shown_ || !fill) return;
    shown_ = percent;
    fill->fillAmount = static_cast<float>(percent) / 100.0f;
}

}  // namespace app
