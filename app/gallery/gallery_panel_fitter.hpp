#pragma once

#include <optional>
#include <string>

#include <pugixml.hpp>

#include "engine/core/behaviour.hpp"

namespace engine {
class GridLayoutGroup;
class LayoutContext;
class Node;
}  // namespace engine

namespace app {

// Sizes the tiles of one gallery panel to the screen's shape when it starts: wider screens get
// larger tiles. On the all-categories panel (`singleScreen` false) it also sets the panel's
// height and where its tile grid begins.
class GalleryPanelFitter : public engine::BehaviourT<GalleryPanelFitter> {
public:
    engine::Node* panel = nullptr;
    engine::Node* panelParent = nullptr;
    engine::GridLayoutGroup* gridLayoutGroup = nullptr;
    float asspectRatio = 0.0f;
    int screenWidth = 0;
    int screenHeight = 0;
    bool singleScreen = false;
    // Tile sizes and panel heights are in fitter units; this many reference units make one, so
    // one rule serves panels whose tiles are drawn at different scales. Spacing is in reference
    // units as it stands.
    float unitScale = 1.0f;
    // Room under each square tile for its caption, added to the grid's vertical spacing.
    float captionHeight = 0.0f;
    // Whether the all-categories figures (panel height, grid top) are applied as they stand.
    // A one-line row instead takes its height from its tile: the grid's top inset, the tile and
    // `rowExtra` (caption and gap).
    bool panelFigures = true;
    float rowExtra = 0.0f;

    struct Fit {
        float tileSize = 0;
        float spacing = 0;
        std::optional<float> panelHeight;    // all-categories panel only
        std::optional<float> gridTopOffset;  // all-categories panel only
    };
    // Nothing for a screen of aspect 0.47 or less, or without a size: the layout stays as it is.
    static std::optional<Fit> FitFor(int width, int height, bool singleScreen);

    // Applies FitFor to the panel for the given screen.
    void FitTo(int width, int height);

    // A one-line row shows only the tiles that fit whole: its strip ends after the last of them,
    // so a larger tile on a wide screen is left out rather than cut in half (a tile past the
    // strip's mask is neither drawn nor pressable). Kept up as the row's width changes.
    void ClipRowToWholeTiles();
    // How many tiles of `cell` with `spacing` between them fit in `width`; at least one.
    static int WholeTilesIn(float width, float cell, float spacing);

    // Layout attributes: singleScreen, unitScale, captionHeight, panelFigures, rowExtra and grid,
    // the path of the tile grid from this node. The panel is this node unless set.
    void ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    std::string gridPath_;
    float stripRightInset_ = -1.0f;  // the strip's own right inset, read once from the layout
    float clippedFor_ = -1.0f;       // the row width the strip was last clipped for
    float clippedCell_ = -1.0f;
};

}  // namespace app
