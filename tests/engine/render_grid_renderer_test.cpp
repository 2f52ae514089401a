/*
 * Checks the grid renderer's arithmetic and bookkeeping, and whether a draw list picks the grid
 * up, without comparing drawn pixels. Most cases use a bare GridRenderer, calling Resize before
 * they address tiles through Index. Only the culling case needs a headless runner, a camera and
 * nodes, because there the draw list has to find the grid itself.
 */
#include "engine/render/grid_renderer.hpp"

#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/camera.hpp"
#include "platform/headless/headless_runner.hpp"

using namespace engine;

TEST(GridRendererTest, TileAtFloorsLocalPointsAndRefusesPointsOutside) {
    GridRenderer g;
    g.cellSize = 0.5f;
    g.origin = {-1.0f, -0.5f};
    g.Resize(4, 2);
    // The grid spans x -1 to 1 and y -0.5 to 0.5; lower edges are inside, upper edges outside. For
    // (0.25, -0.26) the offsets 1.25 and 0.24 divided by 0.5 give 2.5 and 0.48, which floor to
    // tile (2, 0).
    struct Case {
        Vector2 p;
        bool inside;
        int x, y;
    } cases[] = {
        {{-1.0f, -0.5f}, true, 0, 0},   {{-0.51f, 0.49f}, true, 0, 1}, {{0.99f, 0.49f}, true, 3, 1},
        {{1.0f, 0.0f}, false, 0, 0},    {{-1.01f, 0.0f}, false, 0, 0}, {{0.0f, 0.5f}, false, 0, 0},
        {{0.25f, -0.26f}, true, 2, 0},
    };
    for (const Case& c : cases) {
        int x = -1, y = -1;
        ASSERT_EQ(g.TileAt(c.p, x, y), c.inside) << c.p.x << "," << c.p.y;
        if (c.inside) EXPECT_EQ(std::pair(x, y), std::pair(c.x, c.y)) << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(g.TileCenter(3, 1), (Vector2{0.75f, 0.25f}));
}

TEST(GridRendererTest, DirtyBoxCoversChangedSlotsOnlyAndIsTakenOnce) {
    GridRenderer g;
    g.Resize(10, 10);
    GridRenderer::Box b{};
    ASSERT_TRUE(g.TakeDirty(b));  // a new size is all dirty
    EXPECT_EQ(b.x1, 9);
    EXPECT_FALSE(g.TakeDirty(b));
    g.SetFlags(g.Index(5, 5), GridRenderer::kOutline);  // flags are not texels
    EXPECT_FALSE(g.TakeDirty(b));
    g.SetSlot(g.Index(2, 7), 1);
    g.SetSlot(g.Index(4, 3), 1);
    g.SetSlot(g.Index(4, 3), 1);
    ASSERT_TRUE(g.TakeDirty(b));
    // Both corners are inclusive: slots (2, 7) and (4, 3) span x 2 to 4 and y 3 to 7.
    EXPECT_EQ((std::array{b.x0, b.y0, b.x1, b.y1}), (std::array{2, 3, 4, 7}));
}

TEST(GridRendererTest, ScaledTilesAreCountedAndResetWithTheSize) {
    GridRenderer g;
    g.Resize(3, 3);
    g.SetScale(g.Index(1, 1), 0.8f);
    g.SetScale(g.Index(2, 1), 0.8f);
    EXPECT_EQ(g.scaledTiles(), 2);
    EXPECT_NEAR(g.scale(g.Index(1, 1)), 0.8f, 0.01f);
    // A scale of 1 counts as unscaled, so setting it takes the tile out of the count.
    g.SetScale(g.Index(1, 1), 1.0f);
    EXPECT_EQ(g.scaledTiles(), 1);
    // Resizing to the same size must still reset the scales.
    g.Resize(3, 3);
    EXPECT_EQ(g.scaledTiles(), 0);
    EXPECT_EQ(g.scale(g.Index(2, 1)), 1.0f);
}

TEST(GridRendererTest, DrawListCullsTheGridByItsWholeArea) {
    platform::HeadlessRunner runner{100, 100};
    Node* cam = Node::Create("Camera");
    cam->SetLocalPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    // Half the view's height; with a square screen the camera sees -1 to 1 on both axes, so an
    // origin of 0.9 overlaps by 0.1 and 1.1 misses.
    camera->orthographicSize = 1.0f;
    auto* g = Node::Create("Grid")->AddComponent<GridRenderer>();
    g->cellSize = 1.0f;
    g->origin = {0.9f, 0.9f};  // only the lower-left tile's corner is in view
    g->Resize(50, 50);
    DrawList list;
    list.Build(*camera);
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].kind, DrawKind::Grid);
    g->origin = {1.1f, 1.1f};
    list.Build(*camera);
    EXPECT_TRUE(list.items().empty());
}

// Labels are not drawn below their first size, faint there, and whole from their full size.
TEST(GridRendererTest, LabelsFadeFromTheirFirstSizeToTheirFullSize) {
    GridRenderer g;
    g.minLabelPixels = 14;
    g.fullLabelPixels = 40;
    struct Case {
        float cell, opacity;
    };
    const float faint = GridRenderer::kFaintestLabel;
    // Size 27 is halfway from 14 to 40, so its opacity is halfway from faint to 1.
    for (const Case& c : {Case{13.9f, 0.0f}, Case{14, faint}, Case{27, faint + (1 - faint) * 0.5f}, Case{40, 1.0f},
                          Case{300, 1.0f}})
        EXPECT_FLOAT_EQ(g.LabelOpacity(c.cell), c.opacity) << c.cell;
    g.fullLabelPixels = 0;  // no fade: whole from the first size
    EXPECT_FLOAT_EQ(g.LabelOpacity(14), 1.0f);
    EXPECT_FLOAT_EQ(g.LabelOpacity(13), 0.0f);
}

TEST(GridRendererTest, LinesFadeInEvenlyBetweenTheirTwoSizes) {
    GridRenderer g;
    g.minLinePixels = 12;
    g.fullLinePixels = 24;
    struct Case {
        float cell, opacity;
    };
    // Unlike labels, lines start from zero: 12 gives 0, and 18 gives (18 - 12) / 12 = 0.5.
    for (const Case& c : {Case{11.9f, 0.0f}, Case{12, 0.0f}, Case{18, 0.5f}, Case{24, 1.0f}, Case{200, 1.0f}})
        EXPECT_FLOAT_EQ(g.LineOpacity(c.cell), c.opacity) << c.cell;
    // No fade range: lines are whole from their first size.
    g.fullLinePixels = 12;
    EXPECT_FLOAT_EQ(g.LineOpacity(12), 1.0f);
    EXPECT_FLOAT_EQ(g.LineOpacity(11), 0.0f);
}
