/*
 * Implements a cell handle that keeps no cell data itself. Calls go through the board pointer to
 * the board's cell storage: number and colored flag come from its progress, while slot, flags and
 * scale live in the drawn grid. On a handle without a board, reads return neutral values (-1,
 * false, scale 1, a null material) and writes do nothing; look calls do the same while no grid is
 * attached. Materials passed in are matched against the board's lists and turned into slot
 * indexes, and InsideMaterial goes the other way.
 */
#include "app/board/one_field.hpp"

#include "app/board/pixel_art.hpp"
#include "engine/core/time.hpp"
#include "engine/render/grid_renderer.hpp"
#include "engine/render/material.hpp"

namespace app {

using engine::GridRenderer;

namespace {
// The material getters return references, so their "none" result has to be an object that outlives
// the call.
const std::shared_ptr<engine::Material> kNoMaterial;

// Where a material sits among the board's slots: full k, shade k, or neither.
int FullIndexOf(const PixelArt& b, const std::shared_ptr<engine::Material>& slot) {
    // Slots match by pointer, not by color, so two numbers with the same color stay distinct.
    for (std::size_t k = 0; k < b.materialsForFields.size(); ++k)
        if (b.materialsForFields[k] == slot) return static_cast<int>(k);
    return -1;
}
int ShadeIndexOf(const PixelArt& b, const std::shared_ptr<engine::Material>& slot) {
    for (std::size_t k = 0; k < b.grayscaleMaterialsForFields.size(); ++k)
        if (b.grayscaleMaterialsForFields[k] == slot) return static_cast<int>(k);
    return -1;
}
}  // namespace

void OneField::ResetField() {
    if (!board_) return;
    BoardCells& c = board_->cells();
    GridRenderer* g = c.grid;
    if (g) g->SetFlags(cell_, g->flags(cell_) | GridRenderer::kLabel);
}

void OneField::SetText(int number) {
    if (!board_) return;
    GridRenderer* g = board_->cells().grid;
    if (!g) return;
    const std::uint8_t f = g->flags(cell_);
    if (number == transparentColor) {
        // Hides the label in the grid; the number kept in the progress stays, so
        // ReturnColorOfPixel still reports it.
        g->SetFlags(cell_, f & ~GridRenderer::kLabel);
        return;
    }
    g->SetTile(cell_, g->slot(cell_), f | GridRenderer::kLabel, number);
}

void OneField::FinishTheField() {
    if (board_) board_->cells().Finish(cell_);
}

void OneField::SetMeshMaterial(const std::shared_ptr<engine::Material>& slot) {
    if (!board_) return;
    BoardCells& c = board_->cells();
    if (!c.grid) return;
    // The board's material lists can be longer than this picture's palette, so a match beyond
    // paletteSize is not a slot of this grid.
    if (int k = FullIndexOf(*board_, slot); k >= 0 && k < c.paletteSize())
        c.grid->SetSlot(cell_, c.FullSlot(k));
    else if (int s = ShadeIndexOf(*board_, slot); s >= 0 && s < c.paletteSize())
        c.grid->SetSlot(cell_, c.ShadeSlot(s));
}

void OneField::SetMeshMaterialBorder(const std::shared_ptr<engine::Material>& slot) {
    if (!board_) return;
    GridRenderer* g = board_->cells().grid;
    if (!g) return;
    const std::uint8_t f = g->flags(cell_);
    g->SetFlags(cell_, slot && slot == board_->materialBorder ? f | GridRenderer::kOutline : f & ~GridRenderer::kOutline);
}

const std::shared_ptr<engine::Material>& OneField::InsideMaterial() const {
    if (!board_) return kNoMaterial;
    const BoardCells& c = board_->cells();
    if (!c.grid) return kNoMaterial;
    // Full slots come first, then the shades: with a palette of 5, slot 2 is full color 2 and slot
    // 7 is shade 2.
    const int s = c.grid->slot(cell_);
    const int p = c.paletteSize();
    if (s < p) return board_->materialsForFields[static_cast<std::size_t>(s)];
    if (s < 2 * p) return board_->grayscaleMaterialsForFields[static_cast<std::size_t>(s - p)];
    return kNoMaterial;
}

const std::shared_ptr<engine::Material>& OneField::BorderMaterial() const {
    if (!board_) return kNoMaterial;
    const BoardCells& c = board_->cells();
    if (c.grid && (c.grid->flags(cell_) & GridRenderer::kOutline)) return board_->materialBorder;
    // Without the outline flag the border counts as the full color of the cell's number, whether
    // or not the cell is colored yet.
    const int k = ReturnColorOfPixel();
    return k >= 0 && static_cast<std::size_t>(k) < board_->materialsForFields.size() ? board_->materialsForFields[static_cast<std::size_t>(k)]
                                                                                       : kNoMaterial;
}

int OneField::GetCoordinateX() const { return board_ ? board_->cells().progress.XOf(cell_) : -1; }
int OneField::GetCoordinateY() const { return board_ ? board_->cells().progress.YOf(cell_) : -1; }
int OneField::ReturnColorOfPixel() const { return board_ ? board_->cells().progress.NumberAt(cell_) : transparentColor; }
bool OneField::IsFieldFinished() const { return board_ && board_->cells().progress.IsColored(cell_); }
bool OneField::IsTouchable() const { return board_ && board_->cells().IsTouchable(cell_); }

bool OneField::IsNumberShown() const {
    if (!board_) return false;
    const BoardCells& c = board_->cells();
    return c.grid && (c.grid->flags(cell_) & GridRenderer::kLabel) && !c.progress.IsColored(cell_);
}

void OneField::Animate() {
    // The end time is on the game clock, the one PixelArt::Update passes to the cell storage.
    if (board_) board_->cells().Shrink(cell_, kAnimateScale, engine::Time::time + kAnimateSeconds);
}

void OneField::ReturnScale() {
    if (board_) board_->cells().ReturnScale(cell_);
}

float OneField::Scale() const {
    if (!board_ || !board_->cells().grid) return 1.0f;
    return board_->cells().grid->scale(cell_);
}

bool OneField::CheckDoubleTap() { return CheckDoubleTap(static_cast<float>(engine::Time::realtimeSinceStartup)); }

bool OneField::CheckDoubleTap(float now) { return board_ && CheckDoubleTap(board_->cells().lastClick(cell_), now); }

bool OneField::CheckDoubleTap(float& timeOfLastClick, float now) {
    const bool success = now - timeOfLastClick < kDoubleTapSeconds;
    // Presses at 10.0 and 10.2 succeed and store 9.7, so a third at 10.3 is 0.6 s away and fails,
    // storing 10.3. A failed check starts a new pair.
    timeOfLastClick = success ? now - 0.5f : now;
    return success;
}

}  // namespace app
