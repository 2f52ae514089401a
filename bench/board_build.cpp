// Building a board from a picture record: 150 x 150 and 512 x 512, each next to the floor of a
// plain loop that initialises as many small cell structs. The first open of a 512 x 512 picture
// on a board that has only its initial room (it grows its arrays) is set beside a rebuild on a
// board that has room already; "bytesPerCell" is what that first open allocated, per cell.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/board_bench_scene.hpp"
#include "bench/ratio_reporter.hpp"

namespace {

benchmark::Counter PerCell(int cells) {
    return benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BuildAndTearDownBoard(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    bench::BoardScene scene(side);
    for (auto _ : state) {
        scene.board->LoadFromCategory();
        scene.board->ClearBoard();
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = side * side;
    state.counters["nsPerCell"] = PerCell(side * side);
}
BENCHMARK(BM_BuildAndTearDownBoard)->Arg(150)->Arg(512)->Unit(benchmark::kMicrosecond);

struct PlainCell {
    float x, y, z, scale;
    short number;
    int xCoor, yCoor;
    bool finished, touchable;
    const void* inside;
    const void* border;
};

void BM_PlainCellInitFloor(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    std::vector<PlainCell> cells(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    int material = 0;
    for (auto _ : state) {
        for (int x = 0, i = 0; x < side; ++x)
            for (int y = 0; y < side; ++y, ++i) {
                PlainCell& c = cells[static_cast<std::size_t>(i)];
                c = {-3.75f + 0.05f * static_cast<float>(x), -3.75f + 0.05f * static_cast<float>(y), -2.0f, 1.0f,
                     0, x, y, false, true, &material, &material};
            }
        benchmark::DoNotOptimize(cells.data());
        benchmark::ClobberMemory();
    }
    state.counters["nsPerCell"] = PerCell(side * side);
}
BENCHMARK(BM_PlainCellInitFloor)->Arg(150)->Arg(512)->Unit(benchmark::kMicrosecond);

constexpr int kLarge = 512;

void BM_FirstOpenLarge(benchmark::State& state) {
    long long bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto scene = std::make_unique<bench::BoardScene>(kLarge, false);
            const long long before = bench::allocatedBytes.load();
            state.ResumeTiming();
            scene->board->LoadFromCategory();
            state.PauseTiming();
            bytes += bench::allocatedBytes.load() - before;
        }
        state.ResumeTiming();
    }
    state.counters["bytesPerCell"] = static_cast<double>(bytes) / (static_cast<double>(state.iterations()) * kLarge * kLarge);
}
BENCHMARK(BM_FirstOpenLarge)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_RebuildLarge(benchmark::State& state) {
    bench::BoardScene scene(kLarge);
    for (auto _ : state) {
        scene.board->LoadFromCategory();
        benchmark::ClobberMemory();
    }
    const auto& b = *scene.board;
    // What the board holds per cell between pictures: its arrays, the grid's tiles, the fill's
    // buffers, and the preview image.
    const double held = static_cast<double>(b.cells().BytesHeld()) + static_cast<double>(b.grid()->BytesPerTile()) * kLarge * kLarge +
                        static_cast<double>(kLarge) * kLarge * (1 + 2 * 8 + 4);
    state.counters["heldBytesPerCell"] = held / (static_cast<double>(kLarge) * kLarge);
}
BENCHMARK(BM_RebuildLarge)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"BM_BuildAndTearDownBoard/150", "BM_PlainCellInitFloor/150"},
                                 {"BM_BuildAndTearDownBoard/512", "BM_PlainCellInitFloor/512"},
                                 {"BM_FirstOpenLarge/iterations:8", "BM_RebuildLarge"}});
}
