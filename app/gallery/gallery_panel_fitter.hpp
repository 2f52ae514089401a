#pragma once

#include <string>

#include <pugixml.hpp>

#include "engine/core/behaviour.hpp"

namespace engine {
class GridLayoutGroup;
class LayoutContext;
class Node;
}  // namespace engine

namespace app {

// Sizes the tiles of one gallery panel so that whole tiles fill its width between equal
// margins: a row (`singleScreen` false) is one line of tiles, a page a grid of them. Portrait
// phones take `columns` a line, wider screens `wideColumns`, so a tablet gets larger tiles.
// It follows the panel's width as it changes.
class GalleryPanelFitter : public engine::BehaviourT<GalleryPanelFitter> {
public:
    engine::Node* panel = nullptr;
    engine::GridLayoutGroup* gridLayoutGroup = nullptr;
    bool singleScreen = false;
    int columns = 4;
    int wideColumns = 3;
    // Reference units: the outer margins on both sides and the gap between tiles.
    float margin = 32.0f;
    float gutter = 24.0f;
    // Room under each square tile for its caption, added to a page grid's vertical gap.
    float captionHeight = 0.0f;
    // A row's height below its tile line (caption and the gap to the next row).
    float rowExtra = 0.0f;

    // Screens wider than this (width / height) are wide.
    static constexpr float kWideAspect = 0.6f;

    struct Fit {
        int columns = 1;
        float tileSize = 0;
    };
    // The tiles of a panel `width` units wide on a screen of that aspect.
    Fit FitFor(float width, float aspect) const;
    // Applies the fit for the panel's current width to its grid.
    void Refit();

    // Layout attributes: singleScreen, columns, wideColumns, margin, gutter, captionHeight,
    // rowExtra and grid, the path of the tile grid from this node.
    void ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    std::string gridPath_;
    float fittedWidth_ = -1.0f;
    float fittedAspect_ = -1.0f;
};

}  // namespace app
