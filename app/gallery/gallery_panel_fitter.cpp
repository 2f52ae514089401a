/*
 * Fits a gallery panel to the screen's shape in two stages. At start, the aspect ratio selects a
 * row of fixed figures, from which the grid's cell size and spacing, and on the all-categories
 * panel also heights, are set. After that, one-line rows are checked late in each frame, and their
 * strip is shortened to whole tiles whenever the row's width or the cell size has changed. Awake
 * has to resolve the panel and grid first, from the path ReadLayout stored.
 */
#include "app/gallery/gallery_panel_fitter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"

namespace app {

std::optional<GalleryPanelFitter::Fit> GalleryPanelFitter::FitFor(int width, int height, bool singleScreen) {
    if (width <= 0 || height <= 0) return std::nullopt;
    // Single precision throughout: 740 / 1000 must compare equal to the 0.74 boundary.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    Fit f;
    if (aspect > 0.74f) {
        f = {727.0f, 20.0f, 1600.0f, -680.0f};
    } else if (aspect > 0.55f) {
        f = {547.0f, 15.0f, 1225.0f, -290.0f};
    } else if (aspect > 0.47f) {
        // This band has no grid offset, so FitTo leaves the grid's top where the layout put it.
        f = {470.0f, 15.0f, 1050.0f, std::nullopt};
    } else {
        return std::nullopt;
    }
    if (singleScreen) f.panelHeight = f.gridTopOffset = std::nullopt;
    return f;
}

void GalleryPanelFitter::ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx) {
    ctx.AllowOnly(xml, {"type", "singleScreen", "unitScale", "captionHeight", "grid", "panelFigures", "rowExtra"});
    panelFigures = ctx.Bool(xml, "panelFigures", true);
    rowExtra = ctx.Float(xml, "rowExtra", 0.0f);
    singleScreen = ctx.Bool(xml, "singleScreen", false);
    unitScale = ctx.Float(xml, "unitScale", 1.0f);
    captionHeight = ctx.Float(xml, "captionHeight", 0.0f);
    gridPath_ = ctx.String(xml, "grid");
}

void GalleryPanelFitter::Awake() {
    if (!panel) panel = node();
    if (!panelParent && panel) panelParent = panel->parent();
    if (!gridLayoutGroup && !gridPath_.empty())
        if (engine::Node* g = node()->Find(gridPath_)) gridLayoutGroup = g->GetComponent<engine::GridLayoutGroup>();
}

void GalleryPanelFitter::Start() { FitTo(engine::Screen::width, engine::Screen::height); }

void GalleryPanelFitter::LateUpdate() {
    if (!singleScreen && !panelFigures) ClipRowToWholeTiles();
}

// n tiles take n cells but only n - 1 gaps, so one spacing is added to the width before dividing.
// For width 940, cell 300 and spacing 20 that is 960.01 / 320, which rounds down to 3.
int GalleryPanelFitter::WholeTilesIn(float width, float cell, float spacing) {
    if (cell <= 0.0f) return 1;
    // A hair of slack so a row sized for exactly n tiles is not rounded down to n - 1.
    const int n = static_cast<int>(std::floor((width + spacing + 0.01f) / (cell + spacing)));
    return std::max(n, 1);
}

void GalleryPanelFitter::ClipRowToWholeTiles() {
    if (!gridLayoutGroup || !panel) return;
    auto* row = engine::RectTransform::Of(panel);
    auto* strip = engine::RectTransform::Of(gridLayoutGroup->node());
    if (!row || !strip) return;
    const float rowWidth = row->rect().width;
    const float cell = gridLayoutGroup->cellSize.x;
    // Runs every frame, so it stops here unless the width or the cell changed. A width of 0 means
    // the row has no layout yet and must not be remembered.
    if (rowWidth <= 0.0f || (rowWidth == clippedFor_ && cell == clippedCell_)) return;
    // Has to be read before the first SetOffsetMax below, which overwrites it; later clips would
    // otherwise add up. An inset from the right is a negative offset, hence the sign.
    if (stripRightInset_ < 0.0f) stripRightInset_ = -strip->offsetMax().x;
    clippedFor_ = rowWidth;
    clippedCell_ = cell;
    const float room = rowWidth - strip->offsetMin().x - stripRightInset_;
    if (room <= 0.0f) return;
    const float spacing = gridLayoutGroup->spacing.x;
    const int n = WholeTilesIn(room, cell, spacing);
    // With room 1000, cell 300 and spacing 20, 3 tiles show 940 and the strip's right edge moves
    // in by the other 60. If even one tile is wider than the room, the minimum keeps the strip at
    // its own inset.
    const float shown = std::min(room, static_cast<float>(n) * cell + static_cast<float>(n - 1) * spacing);
    strip->SetOffsetMax({-(stripRightInset_ + room - shown), strip->offsetMax().y});
}

void GalleryPanelFitter::FitTo(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    asspectRatio = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    const std::optional<Fit> fit = FitFor(width, height, singleScreen);
    if (!fit) return;
    if (gridLayoutGroup) {
        gridLayoutGroup->cellSize = {fit->tileSize * unitScale, fit->tileSize * unitScale};
        gridLayoutGroup->spacing = {fit->spacing, fit->spacing + captionHeight};
        engine::LayoutRebuilder::MarkDirty();
    }
    if (!panelFigures) {
        if (singleScreen || !gridLayoutGroup) return;
        auto* grid = engine::RectTransform::Of(gridLayoutGroup->node());
        // The grid's top offset is negative below the panel's top, so negating it gives the inset.
        // An offset of -80, a scaled tile of 547 and a `rowExtra` of 60 make a row 687 high.
        if (auto* rt = engine::RectTransform::Of(panel); rt && grid)
            rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                          -grid->offsetMax().y + fit->tileSize * unitScale + rowExtra);
        return;
    }
    if (fit->panelHeight)
        if (auto* rt = engine::RectTransform::Of(panel)) rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, *fit->panelHeight * unitScale);
    if (fit->gridTopOffset && gridLayoutGroup)
        if (auto* rt = engine::RectTransform::Of(gridLayoutGroup->node())) {
            engine::Vector2 max = rt->offsetMax();
            rt->SetOffsetMax({max.x, *fit->gridTopOffset * unitScale});
        }
}

}  // namespace app
