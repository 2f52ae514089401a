/*
 * Builds a complete scrolling page in the constructor, so a benchmark gets its scene by declaring
 * one Gallery. Nodes nest from canvas through view, viewport, content and rows down to tiles and
 * captions, while heights flow back up: a row's fitter follows its grid, and the content's fitter
 * follows the column of rows. One frame runs at the end, and callers then change the page through
 * the public pointers.
 */
#pragma once

// A gallery page of the interface for the benchmarks: a scrolling column of category rows, each
// a grid of picture tiles with an image, a button and a caption.
#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "platform/headless/headless_runner.hpp"

namespace bench {

using namespace engine;

struct Gallery {
    platform::HeadlessRunner runner{1080, 1920};
    // Both tile pointers stay null when rows or tilesPerRow is 0, so a caller that uses them needs
    // at least one tile.
    Text* firstCaption = nullptr;
    Image* firstTile = nullptr;
    Node* content = nullptr;

    explicit Gallery(int rows = 30, int tilesPerRow = 12) {
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        Node* view = Node::Create("Gallery", canvas);
        RectTransform::Of(view)->Stretch();
        view->AddComponent<Image>();
        view->AddComponent<ScrollRect>()->horizontal = false;
        Node* viewport = Node::Create("Viewport", view);
        RectTransform::Of(viewport)->Stretch();
        viewport->AddComponent<RectMask2D>();
        content = Node::Create("Content", viewport);
        auto* crt = RectTransform::Of(content);
        // Anchors and pivot sit on the top edge, so the content takes the viewport's width and
        // grows downward as rows add height.
        crt->SetAnchors({0, 1}, {1, 1});
        crt->SetPivot({0.5f, 1});
        content->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
        content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int row = 0; row < rows; ++row) {
            Node* r = Node::Create("Row" + std::to_string(row), content);
            auto* grid = r->AddComponent<GridLayoutGroup>();
            grid->cellSize = {250, 300};
            grid->spacing = {10, 10};
            grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
            // Four 250-wide cells and three gaps of 10 make 1030. The default 12 tiles fill three
            // lines, 3 * 300 + 2 * 10 = 920 high.
            grid->constraintCount = 4;
            r->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
            for (int i = 0; i < tilesPerRow; ++i) {
                Node* tile = Node::Create(std::to_string(i), r);
                auto* image = tile->AddComponent<Image>();
                if (!firstTile) firstTile = image;
                tile->AddComponent<Button>();
                Node* cap = Node::Create("Caption", tile);
                RectTransform::Of(cap)->Stretch();
                auto* t = cap->AddComponent<Text>();
                t->text = "Picture " + std::to_string(row * tilesPerRow + i);
                // The caption is stretched over the whole tile; as no ray cast target, it leaves
                // presses to the tile's own image.
                t->raycastTarget = false;
                if (!firstCaption) firstCaption = t;
            }
        }
        runner.RunFrames(1);
    }
};

}  // namespace bench
