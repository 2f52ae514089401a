#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/color.hpp"

namespace engine {
class Texture2D;
}

namespace app {

// A palette chosen for the photo instead of the fixed one: the cells are clustered in CIELAB
// (k-means seeded by a median cut), colours closer than a just-noticeable step are merged, every
// colour keeps enough cells to be worth a number, and lone cells join a neighbour. No dithering:
// each cell is one flat colour, as the board needs.
namespace best_colours {

constexpr int kMaxColours = 30;
// The near-colour merge stops here; a photo with fewer distinct colours keeps fewer.
constexpr int kMinColours = 8;
// Colours closer than this (CIEDE2000) are one colour to the eye.
constexpr double kMergeDistance = 5.0;
// A colour on fewer cells is folded into the nearest other one.
constexpr int kMinCells = 10;

struct Lab {
    float L = 0, a = 0, b = 0;
};

// sRGB bytes to CIELAB (D65) and back (clamped to bytes, alpha 255).
Lab ToLab(engine::Color::Bytes c);
engine::Color::Bytes FromLab(const Lab& lab);
// CIEDE2000 with kL = kC = kH = 1.
double Ciede2000(const Lab& x, const Lab& y);

struct Result {
    std::vector<engine::Color::Bytes> palette;  // opaque, distinct
    std::vector<std::uint8_t> numbers;          // one per cell, the order of the cells given
};

// The palette and each cell's number for a width x height grid of opaque block colours, row by
// row (the grid's shape decides which cells are neighbours). Deterministic.
Result Choose(std::span<const engine::Color::Bytes> cells, int width, int height);

// Every pixel replaced by its colour of Choose, then applied.
void Reduce(engine::Texture2D& image);

// The n x n block averages of the photo's centre square (what the create-picture screen shows
// of a picked photo), row by row from the bottom as the texture stores them.
std::vector<engine::Color::Bytes> CentreBlocks(const engine::Texture2D& photo, int n);

// Mean CIEDE2000 of `got` against `want`, cell by cell (same sizes).
double MeanError(std::span<const engine::Color::Bytes> want, std::span<const engine::Color::Bytes> got);

}  // namespace best_colours
}  // namespace app
