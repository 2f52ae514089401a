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

GalleryPanelFitter::Fit GalleryPanelFitter::FitFor(float width, float aspect) const {
    Fit f;
    f.columns = std::max(1, aspect > kWideAspect ? wideColumns : columns);
    const float room = width - 2.0f * margin - static_cast<float>(f.columns - 1) * gutter;
    // Whole units, so tiles and gaps land on the same pixels on every line.
    f.tileSize = std::max(1.0f, std::floor(room / static_cast<float>(f.columns)));
    return f;
}

void GalleryPanelFitter::ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx) {
    ctx.AllowOnly(xml, {"type", "singleScreen", "columns", "wideColumns", "margin", "gutter", "captionHeight", "grid", "rowExtra"});
    singleScreen = ctx.Bool(xml, "singleScreen", false);
    columns = ctx.Int(xml, "columns", singleScreen ? 3 : 4);
    wideColumns = ctx.Int(xml, "wideColumns", 3);
    margin = ctx.Float(xml, "margin", singleScreen ? 36.0f : 32.0f);
    gutter = ctx.Float(xml, "gutter", 24.0f);
    rowExtra = ctx.Float(xml, "rowExtra", 0.0f);
    captionHeight = ctx.Float(xml, "captionHeight", 0.0f);
    gridPath_ = ctx.String(xml, "grid");
}

void GalleryPanelFitter::Awake() {
    if (!panel) panel = node();
    if (!gridLayoutGroup && !gridPath_.empty())
        if (engine::Node* g = node()->Find(gridPath_)) gridLayoutGroup = g->GetComponent<engine::GridLayoutGroup>();
}

void GalleryPanelFitter::Start() { Refit(); }

void GalleryPanelFitter::LateUpdate() { Refit(); }

void GalleryPanelFitter::Refit() {
    if (!gridLayoutGroup || !panel) return;
    auto* rt = engine::RectTransform::Of(panel);
    if (!rt) return;
    const float width = rt->rect().width;
    const float aspect = engine::Screen::height > 0 ? static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height) : 0.0f;
    if (width <= 0.0f || (width == fittedWidth_ && aspect == fittedAspect_)) return;
    fittedWidth_ = width;
    fittedAspect_ = aspect;
    const Fit fit = FitFor(width, aspect);
    // The line is centred: what rounding the tiles down left over goes to both margins alike.
    const float line = static_cast<float>(fit.columns) * fit.tileSize + static_cast<float>(fit.columns - 1) * gutter;
    const float side = std::floor((width - line) * 0.5f);
    gridLayoutGroup->cellSize = {fit.tileSize, fit.tileSize};
    if (singleScreen) {
        gridLayoutGroup->spacing = {gutter, gutter + captionHeight};
        gridLayoutGroup->padding.left = side;
        gridLayoutGroup->padding.right = width - line - side;
        gridLayoutGroup->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        gridLayoutGroup->constraintCount = fit.columns;
    } else {
        gridLayoutGroup->spacing = {gutter, gutter};
        if (auto* strip = engine::RectTransform::Of(gridLayoutGroup->node())) {
            // The strip's padding is room for the tiles' shadows inside its mask; a tile past
            // the line starts a gutter beyond it and is masked whole.
            const engine::RectOffset& pad = gridLayoutGroup->padding;
            strip->SetOffsetMin({side - pad.left, strip->offsetMin().y});
            strip->SetOffsetMax({-(width - line - side - pad.right), strip->offsetMax().y});
            // The row is as tall as its strip's top inset, a tile and the caption below it.
            rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                          -strip->offsetMax().y + pad.top + fit.tileSize + rowExtra);
        }
    }
    engine::LayoutRebuilder::MarkDirty();
}

}  // namespace app
