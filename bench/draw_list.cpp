// Building the per-camera draw list for a full 150 x 150 board: three parts per cell (inside,
// border, number), all on screen when zoomed out, about a tenth when zoomed in. "changed" moves
// one cell before every build, so the shared list is rebuilt each time; unchanged frames only
// filter it.
#include <benchmark/benchmark.h>

#include "engine/core/node.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/material_library.hpp"
#include "engine/render/renderer.hpp"
#include "platform/headless/headless_runner.hpp"

namespace {

// Lays out a 150 x 150 board of real nodes once, then times DrawList::Build for one camera over
// it. Two flags span the four cases: one picks the camera size, the other decides whether a cell
// moves before each build. Building goes through the shared list, whose rebuild count is reported
// beside the number of items the camera kept, so a time can be read against the work behind it.
constexpr int kSide = 150;

void BM_DrawListBoard(benchmark::State& state) {
    platform::HeadlessRunner runner{1080, 1920};
    auto shade = engine::MaterialLibrary::Get("shade");
    auto border = engine::MaterialLibrary::Get("border");
    auto* board = engine::Node::Create("board");
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y) {
            auto* cell = engine::Node::Create("cell", board);
            // Centres the grid on the board: -150 * 0.025 = -3.75 for the first cell, up to -3.75
            // + 0.05 * 149 = 3.7 for the last.
            cell->SetLocalPosition({-kSide * 0.025f + 0.05f * x, -kSide * 0.025f + 0.05f * y, -2});
            cell->SetLocalScale({0.05f, 0.05f, 1});
            auto* inside = engine::Node::Create("Inside", cell)->AddComponent<engine::QuadRenderer>();
            inside->sharedMaterial = shade;
            auto* edge = engine::Node::Create("Border", cell)->AddComponent<engine::QuadRenderer>();
            // A cell's three parts share one position, so the sorting orders 1 and 2 settle that
            // the number lies over the border.
            edge->sharedMaterial = border;
            edge->sortingOrder = 1;
            auto* text = engine::Node::Create("Number", cell)->AddComponent<engine::TextMesh>();
            text->text = "12";
            text->sortingOrder = 2;
            text->characterSize = 0.5f;
        }
    // 50 / 150 shrinks the 7.5 wide grid to 2.5 units, and the cells follow through their parent.
    board->SetLocalScale({50.0f / kSide, 50.0f / kSide, 1});
    auto* camNode = engine::Node::Create("pan");
    camNode->SetLocalPosition({0, 0, -9.5f});
    auto* cam = camNode->AddComponent<engine::Camera>();
    cam->orthographicSize = state.range(0) == 0 ? 2.36f : 0.3f;
    engine::DrawList list;
    const bool changed = state.range(1) != 0;
    engine::Node* moved = board->GetChild(0);
    const engine::Vector3 home = moved->localPosition;
    // The count runs on across benchmarks, so only the difference from here belongs to this one.
    const auto rebuildsBefore = engine::SharedDrawList::Get().rebuildCount();
    int frame = 0;
    for (auto _ : state) {
        // Offsets alternate 0.001, 0, 0.001 from the saved home, so the cell differs from the
        // frame before yet never drifts out of place.
        if (changed) moved->SetLocalPosition(home + engine::Vector3{0, 0.001f * static_cast<float>(++frame & 1), 0});
        list.Build(*cam);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["drawn"] = static_cast<double>(list.items().size());
    state.counters["rebuilds"] = static_cast<double>(engine::SharedDrawList::Get().rebuildCount() - rebuildsBefore);
}
BENCHMARK(BM_DrawListBoard)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"zoomedIn", "changed"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
