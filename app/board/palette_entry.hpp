#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/color.hpp"

namespace engine {
class Node;
class ScrollRect;
class Texture2D;
}  // namespace engine

namespace app {

// The parts of one palette entry in the bar, by position: 0 the frame, 1 the swatch, 2 the
// selection mark, 3 the number label, 4 the done mark. Missing parts are skipped.
struct PaletteEntry {
    static constexpr int kFrame = 0;
    static constexpr int kSwatch = 1;
    static constexpr int kSelectionMark = 2;
    static constexpr int kLabel = 3;
    static constexpr int kDoneMark = 4;
    static constexpr float kSelectedGrowth = 0.2f;
    // Labels on dark colors are drawn white.
    static constexpr float kDarkChannel = 0.51f;

    // A fresh entry from the template: swatch color, label text and color, frame shown, and a
    // press that calls `onPress`.
    static void Setup(engine::Node& entry, const engine::Color& color, const std::string& label,
                      std::function<void()> onPress);
    static bool NeedsWhiteLabel(const engine::Color& color) {
        return color.r < kDarkChannel && color.g < kDarkChannel && color.b < kDarkChannel;
    }
    // Swatch grown by 0.2 and selection mark shown.
    static void Select(engine::Node& entry);
    static void ResetSwatch(engine::Node& entry);
    static void ShowSelectionMark(engine::Node& entry, bool show);
    static void ShowDoneMark(engine::Node& entry, bool show);
    static void ShowLabel(engine::Node& entry, bool show);
    // The count of cells left under the number (the child named "Left"), shown while 1..below-1
    // remain, in the number's own colour.
    static void ShowLeft(engine::Node& entry, int remaining, int below);
    // The bar under the swatch (the child named "Share"): the colored share of the number's
    // cells, in ink, and whole in the success colour once every cell is colored.
    static void ShowShare(engine::Node& entry, int remaining, int total);
    static engine::Node* Part(const engine::Node& entry, int index);

    // The bar's scroller: 0 the left end, 1 the right end.
    static float ScrollPosition(const engine::ScrollRect* scroller);
    static void SetScrollPosition(engine::ScrollRect* scroller, float position);

    // Shows a texture in a view (its raw image).
    static void ShowTexture(engine::Node* view, const std::shared_ptr<engine::Texture2D>& texture);
    // Starts the particle effects of a node and its children.
    static void PlayEffect(engine::Node* effect);
};

}  // namespace app
