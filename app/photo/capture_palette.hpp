#pragma once

#include <span>
#include <vector>

#include "engine/render/color.hpp"

namespace engine {
class Texture2D;
}

namespace app {

// The fixed palette a captured photo is reduced to. Distances are integer sums of squared byte
// differences over r, g and b (alpha plays no part), so equal distances are exact and the earlier
// entry wins a tie.
class CapturePalette {
public:
    // The palette the capture screen ships with: greys, skin tones and the common hues.
    CapturePalette();
    // Throws std::invalid_argument for an empty palette or an entry that is not fully opaque: a
    // capture has no alpha, so such an entry would make cells the board cannot show as captured.
    explicit CapturePalette(std::span<const engine::Color> colors);

    const std::vector<engine::Color>& colors() const { return colors_; }

    // Index of the entry nearest to `color`.
    int FindNearest(engine::Color::Bytes color) const;
    int FindNearest(const engine::Color& color) const { return FindNearest(color.ToBytes()); }
    // Every pixel replaced by its nearest entry (all four channels), then applied.
    void Reduce(engine::Texture2D& image) const;

    static std::vector<engine::Color> DefaultColors();

private:
    std::vector<engine::Color> colors_;
    std::vector<engine::Color::Bytes> bytes_;
};

}  // namespace app
