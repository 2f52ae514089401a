// Drag-coloring a 150 x 150 board: one frame per cell under a held finger (touch step, grid hit
// test, coloring, recording), next to a frame with no finger down, with allocations per colored
// cell. Then the cost of finding the cell under a press on a 10 x 10 and a 512 x 512 board,
// which should be the same: the hit test is grid math, not a search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "app/board/coloring_controll.hpp"
#include "bench/board_bench_scene.hpp"
#include "bench/ratio_reporter.hpp"
#include "engine/render/camera.hpp"

namespace {

struct TouchScene {
    bench::BoardScene scene;
    app::ColoringControll* control = nullptr;
    int next = 0;  // the next cell in cell order the finger moves onto

    explicit TouchScene(int side = bench::kSide) : scene(side) {
        using engine::Node;
        Node* screen = Node::Create("ColoringScreen");
        Node::Create("panCamera", screen)->AddComponent<engine::Camera>();
        Node* main = Node::Create("mainCamera", screen);
        main->SetLocalPosition({0, 0, -10});
        main->AddComponent<engine::Camera>()->orthographicSize = 5.0f;
        control = screen->AddComponent<app::ColoringControll>();
        control->pixelControll = scene.board;
        scene.runner.RunFrames(1);
    }

    engine::Vector2 ScreenOf(int i) const {
        const int x = i / scene.side;
        const int y = i % scene.side;
        return control->panCamera->WorldToScreenPoint(scene.board->WorldPositionOf(x, y)).xy();
    }

    // A fresh board with the finger held on its first cell until drag-coloring runs.
    void Restart() {
        scene.runner.TouchUp(0);
        scene.runner.RunFrames(2);
        std::fill(scene.record->isColored.begin(), scene.record->isColored.end(), 0);
        scene.record->isFinished = false;
        scene.board->LoadFromCategory();
        app::ColoringControll::activeColor = 0;
        const engine::Vector2 p = ScreenOf(0);
        scene.runner.TouchDown(0, p.x, p.y);
        scene.runner.RunSeconds(0.35);
        next = 1;
    }
};

void BM_DragColoringFrame(benchmark::State& state) {
    TouchScene t;
    t.Restart();
    long long colored = 0;
    long long allocations = 0;
    for (auto _ : state) {
        // The last cell carries another number; stop one short of it.
        if (t.next >= bench::kCells - 1) {
            state.PauseTiming();
            t.Restart();
            state.ResumeTiming();
        }
        const engine::Vector2 p = t.ScreenOf(t.next++);
        // Queuing the move is the test harness's work; the frame is the app's.
        t.scene.runner.TouchMove(0, p.x, p.y);
        const long long before = bench::allocations.load();
        t.scene.runner.Step();
        allocations += bench::allocations.load() - before;
        ++colored;
    }
    // Every frame colors the cell the finger moved onto; a figure below 1 means frames went idle.
    const auto& done = t.scene.record->isColored;
    state.counters["coloredPerFrame"] =
        static_cast<double>(std::count(done.begin(), done.end(), 1) - 1) / static_cast<double>(t.next - 1);
    state.counters["allocsPerColoredCell"] = static_cast<double>(allocations) / static_cast<double>(colored);
}
BENCHMARK(BM_DragColoringFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleBoardFrame(benchmark::State& state) {
    TouchScene t;
    t.Restart();
    t.scene.runner.TouchUp(0);
    t.scene.runner.RunFrames(2);
    long long frames = 0;
    const long long before = bench::allocations.load();
    for (auto _ : state) {
        t.scene.runner.Step();
        ++frames;
    }
    state.counters["allocsPerFrame"] = static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_IdleBoardFrame)->Unit(benchmark::kMicrosecond);

void BM_PressFindsItsCell(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    TouchScene t(side);
    t.scene.board->LoadFromCategory();
    std::vector<engine::Vector2> points;
    for (int i = 0; i < 256; ++i) points.push_back(t.ScreenOf((i * 7919) % (side * side)));
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const app::OneField cell = t.control->RaycastFunct2DPanCamera(points[i++ & 255]);
        hits += cell ? 1 : 0;
        benchmark::DoNotOptimize(cell);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PressFindsItsCell)->Arg(10)->Arg(512)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"BM_DragColoringFrame", "BM_IdleBoardFrame"}, {"BM_PressFindsItsCell/512", "BM_PressFindsItsCell/10"}});
}
