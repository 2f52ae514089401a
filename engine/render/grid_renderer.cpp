/*
 * Keeps per-tile state in parallel arrays sharing one index, and tracks which tiles need sending
 * on. Resize sets the layout and marks everything changed; later slot changes pass through Touch,
 * which grows one box, and TakeDirty hands that box over and resets it. Opacity, picking and
 * bounds are computed on demand from the public fields.
 */
#include "engine/render/grid_renderer.hpp"

#include "engine/render/contrast.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/warm_storage.hpp"

namespace engine {

const Color& GridRenderer::LabelColorOn(const Color& tile) const { return ReadableOn(tile, labelColor, lightLabelColor); }

Rect GridRenderer::localBounds() const {
    return {origin.x, origin.y, cellSize * static_cast<float>(columns_), cellSize * static_cast<float>(rows_)};
}

// With the defaults 12 and 24, cells 18 pixels wide give (18 - 12) / (24 - 12) = 0.5. The second
// test keeps the divisor above zero.
float GridRenderer::LineOpacity(float cellPixels) const {
    if (cellPixels < minLinePixels) return 0.0f;
    if (fullLinePixels <= minLinePixels) return 1.0f;
    return std::clamp((cellPixels - minLinePixels) / (fullLinePixels - minLinePixels), 0.0f, 1.0f);
}

float GridRenderer::LabelOpacity(float cellPixels) const {
    if (cellPixels < minLabelPixels) return 0.0f;
    if (fullLabelPixels <= minLabelPixels) return 1.0f;
    const float t = std::clamp((cellPixels - minLabelPixels) / (fullLabelPixels - minLabelPixels), 0.0f, 1.0f);
    return kFaintestLabel + (1.0f - kFaintestLabel) * t;
}

void GridRenderer::Reserve(std::size_t tiles) {
    ReserveWarm(slot_, tiles);
    ReserveWarm(flags_, tiles);
    ReserveWarm(label_, tiles);
    // The finishing wave scales tiles; its room is kept too, so the wave allocates nothing.
    ReserveWarm(scale_, tiles);
}

void GridRenderer::Resize(int columns, int rows, bool clear) {
    columns_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
    const std::size_t n = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    if (clear) {
        slot_.assign(n, kNoSlot);
        flags_.assign(n, 0);
        label_.assign(n, kNoLabel);
    } else {
        // Old values stay at their linear index, which may now mean another tile, and added slots
        // read 0 rather than kNoSlot, so the caller must overwrite them all.
        slot_.resize(n);
        flags_.resize(n);
        label_.resize(n);
    }
    if (scaledTiles_ > 0 || !scale_.empty()) scale_.assign(n, 255);
    scaledTiles_ = 0;
    ++layoutVersion_;
    dirty_ = n > 0;
    // While this is set, SetTile and SetSlot skip Touch, as the box already covers the grid.
    allDirty_ = dirty_;
    dirtyBox_ = {0, 0, columns_ - 1, rows_ - 1};
}

// Undoes Index: with 3 rows, index 7 is x = 7 / 3 = 2, y = 7 % 3 = 1.
void GridRenderer::Touch(std::size_t index) {
    const int x = static_cast<int>(index / static_cast<std::size_t>(rows_));
    const int y = static_cast<int>(index % static_cast<std::size_t>(rows_));
    if (!dirty_) {
        dirty_ = true;
        dirtyBox_ = {x, y, x, y};
        return;
    }
    dirtyBox_.x0 = std::min(dirtyBox_.x0, x);
    dirtyBox_.y0 = std::min(dirtyBox_.y0, y);
    dirtyBox_.x1 = std::max(dirtyBox_.x1, x);
    dirtyBox_.y1 = std::max(dirtyBox_.y1, y);
}

void GridRenderer::SetFlags(std::size_t index, std::uint8_t flags) { flags_[index] = flags; }

void GridRenderer::SetScale(std::size_t index, float scale) {
    const auto b = static_cast<std::uint8_t>(std::lround(std::clamp(scale, 0.0f, 1.0f) * 255.0f));
    // The array is only created by the first tile that is not whole; until then scale() answers 1.
    if (scale_.empty()) {
        if (b == 255) return;
        scale_.assign(slot_.size(), 255);
    }
    if (scale_[index] == b) return;
    // Old and new bytes differ here, so the count moves only when a tile leaves or regains 255.
    if (scale_[index] == 255) ++scaledTiles_;
    if (b == 255) --scaledTiles_;
    scale_[index] = b;
}

bool GridRenderer::TileAt(Vector2 local, int& x, int& y) const {
    if (cellSize <= 0.0f) return false;
    // Flooring keeps -0.2 from truncating to column 0; it becomes -1 and is rejected.
    const float fx = std::floor((local.x - origin.x) / cellSize);
    const float fy = std::floor((local.y - origin.y) / cellSize);
    if (fx < 0.0f || fy < 0.0f || fx >= static_cast<float>(columns_) || fy >= static_cast<float>(rows_)) return false;
    x = static_cast<int>(fx);
    y = static_cast<int>(fy);
    return true;
}

Vector2 GridRenderer::TileCenter(int x, int y) const {
    return {origin.x + (static_cast<float>(x) + 0.5f) * cellSize, origin.y + (static_cast<float>(y) + 0.5f) * cellSize};
}

bool GridRenderer::TakeDirty(Box& box) const {
    if (!dirty_) return false;
    box = dirtyBox_;
    dirty_ = false;
    allDirty_ = false;
    return true;
}

std::size_t GridRenderer::BytesPerTile() const {
    const std::size_t n = std::max<std::size_t>(slot_.size(), 1);
    const std::size_t bytes = slot_.capacity() * sizeof(std::uint16_t) + flags_.capacity() + label_.capacity() * sizeof(Label) +
                              scale_.capacity();
    return bytes / n;
}

}  // namespace engine
