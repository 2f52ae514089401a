#pragma once

#include <functional>
#include <vector>

#include "engine/render/color.hpp"
#include "engine/render/texture2d.hpp"

// Our own generated art is drawn straight at its grid: one colour per cell, so the block
// conversion meets uniform blocks and keeps every colour the drawing chose.
namespace content {

class GridArt {
public:
    static constexpr int kPixelsPerCell = 8;

    explicit GridArt(int grid);
    int grid() const { return grid_; }

    // Each cell takes the colour most of its 5 x 5 sample points show; alpha 0 is an empty cell.
    // The shader gets cell units, x to the right and y downwards from the top-left corner.
    void Draw(const std::function<engine::Color(double x, double y)>& shade);
    engine::Color& at(int x, int y) { return cells_[static_cast<std::size_t>(y) * grid_ + x]; }
    const engine::Color& at(int x, int y) const { return cells_[static_cast<std::size_t>(y) * grid_ + x]; }

    // Cells whose colour no 4-neighbour shares take the colour most of their neighbours have.
    void Despeckle();
    // Moves every colour onto the levels the block conversion keeps at this grid for its finest
    // difficulty, so converting the drawing changes no colour.
    void SnapToConversionLevels();
    // kPixelsPerCell pixels per cell.
    engine::Texture2D Render() const;

private:
    int grid_;
    std::vector<engine::Color> cells_;
};

}  // namespace content
