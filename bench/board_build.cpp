// Building and tearing down a 150 x 150 board from the cell pool, next to the floor of a plain
// loop that initialises as many small cell structs.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/board_bench_scene.hpp"

namespace {

void BM_BuildAndTearDownBoard(benchmark::State& state) {
    bench::BoardScene scene;
    for (auto _ : state) {
        scene.board->LoadFromCategory();
        scene.board->ClearBoard();
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = bench::kCells;
    state.counters["nsPerCell"] = benchmark::Counter(static_cast<double>(bench::kCells),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildAndTearDownBoard)->Unit(benchmark::kMicrosecond);

struct PlainCell {
    float x, y, z, scale;
    short number;
    int xCoor, yCoor;
    bool finished, touchable;
    const void* inside;
    const void* border;
};

void BM_PlainCellInitFloor(benchmark::State& state) {
    std::vector<PlainCell> cells(bench::kCells);
    int material = 0;
    for (auto _ : state) {
        for (int x = 0, i = 0; x < bench::kSide; ++x)
            for (int y = 0; y < bench::kSide; ++y, ++i) {
                PlainCell& c = cells[static_cast<std::size_t>(i)];
                c = {-3.75f + 0.05f * static_cast<float>(x), -3.75f + 0.05f * static_cast<float>(y), -2.0f, 1.0f,
                     0, x, y, false, true, &material, &material};
            }
        benchmark::DoNotOptimize(cells.data());
        benchmark::ClobberMemory();
    }
    state.counters["nsPerCell"] = benchmark::Counter(static_cast<double>(bench::kCells),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainCellInitFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_BuildAndTearDownBoard", "BM_PlainCellInitFloor");
    benchmark::Shutdown();
    return 0;
}
