#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/color.hpp"

namespace engine {
class Texture2D;
}

namespace app {

// One picture: grid size, palette and, per cell, its palette number and whether it is colored.
// Cells are in cell order: index = x * height + y (column by column from the left, bottom to top).
struct PixelArtPhotoHolder {
    std::int32_t id = 0;
    std::vector<engine::Color> colors;    // the palette; a cell's number indexes it
    std::vector<std::int16_t> fields;     // palette number per cell, -1 for an empty cell
    std::vector<std::uint8_t> isColored;  // 1 once the cell is colored, else 0; bytes, not bits, so
                                          // the board can flip entries without proxies
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool isFinished = false;
    bool isFromDevice = false;
    bool isStarted = false;

    std::size_t CellCount() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
    static constexpr std::size_t CellIndex(int x, int y, int height) {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y);
    }

    // Fills the record from an image in which every pixel is one cell (the camera capture's
    // result): size, palette, cells and id; isStarted and isFinished become false, isColored all
    // false. isFromDevice is left for the caller.
    void Initialize(const engine::Texture2D& image, int newId);

    // The same from any pixel source. pixelAt(x, y) gives the
    // pixel with y = 0 the bottom row. A pixel is opaque when its alpha is 1 or more; the others
    // become empty cells. The palette lists the opaque colors by first appearance in cell order.
    void InitializeFromPixels(int imageWidth, int imageHeight,
                              const std::function<engine::Color(int x, int y)>& pixelAt, int newId);
};

}  // namespace app
