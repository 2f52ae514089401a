// Building the per-camera draw list for a full 150 x 150 board: three parts per cell (inside,
// border, number), all on screen when zoomed out, about a tenth when zoomed in.
#include <benchmark/benchmark.h>

#include "engine/core/node.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/material_library.hpp"
#include "engine/render/renderer.hpp"
#include "platform/headless/headless_runner.hpp"

namespace {

constexpr int kSide = 150;

void BM_DrawListBoard(benchmark::State& state) {
    platform::HeadlessRunner runner{1080, 1920};
    auto shade = engine::MaterialLibrary::Get("shade");
    auto border = engine::MaterialLibrary::Get("border");
    auto* board = engine::Node::Create("board");
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y) {
            auto* cell = engine::Node::Create("cell", board);
            cell->localPosition = {-kSide * 0.025f + 0.05f * x, -kSide * 0.025f + 0.05f * y, -2};
            cell->localScale = {0.05f, 0.05f, 1};
            auto* inside = engine::Node::Create("Inside", cell)->AddComponent<engine::QuadRenderer>();
            inside->sharedMaterial = shade;
            auto* edge = engine::Node::Create("Border", cell)->AddComponent<engine::QuadRenderer>();
            edge->sharedMaterial = border;
            edge->sortingOrder = 1;
            auto* text = engine::Node::Create("Number", cell)->AddComponent<engine::TextMesh>();
            text->text = "12";
            text->sortingOrder = 2;
            text->characterSize = 0.5f;
        }
    board->localScale = {50.0f / kSide, 50.0f / kSide, 1};
    auto* camNode = engine::Node::Create("pan");
    camNode->localPosition = {0, 0, -9.5f};
    auto* cam = camNode->AddComponent<engine::Camera>();
    cam->orthographicSize = state.range(0) == 0 ? 2.36f : 0.3f;
    engine::DrawList list;
    for (auto _ : state) {
        list.Build(*cam);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["drawn"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_DrawListBoard)->Arg(0)->Arg(1)->ArgNames({"zoomedIn"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
