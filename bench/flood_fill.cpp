// The wand's region fill over one region filling a 150 x 150 and a 512 x 512 board (all but one
// cell), next to a plain breadth-first search over a byte grid of the same size, and the
// allocations per colored cell.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/board_bench_scene.hpp"
#include "bench/ratio_reporter.hpp"

namespace {

// Times the wand on a real board and a breadth-first search over bytes, both reaching side * side
// - 1 cells, and main pairs the two by side for the ratios. Before each wand call the record is
// wiped and the board reloaded with the clock stopped; the plain search resets its own buffers
// inside the timed part. Both report through this counter, whose inverted rate is elapsed time /
// (cells * iterations), which makes boards of different sizes comparable.
benchmark::Counter PerCell(int cells) {
    return benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WandFillsBoardRegion(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int cells = side * side;
    bench::BoardScene scene(side);
    auto& colored = scene.record->isColored;
    long long allocs = 0;
    scene.board->LoadFromCategory();
    for (auto _ : state) {
        state.PauseTiming();
        // The wand leaves its region colored, so the marks are zeroed first and the board then
        // loaded from them; otherwise later iterations would find nothing to fill.
        std::fill(colored.begin(), colored.end(), 0);
        scene.board->LoadFromCategory();
        // Sampled after the reload, which keeps the load's own allocations out of the count.
        long long before = bench::allocations.load();
        state.ResumeTiming();
        scene.board->ApplyMagicWand(0, 0);
        state.PauseTiming();
        allocs += bench::allocations.load() - before;
        state.ResumeTiming();
    }
    state.counters["allocsPerCell"] = static_cast<double>(allocs) / (static_cast<double>(state.iterations()) * (cells - 1));
    state.counters["nsPerCell"] = PerCell(cells - 1);
}
BENCHMARK(BM_WandFillsBoardRegion)->Arg(150)->Arg(512)->Unit(benchmark::kMicrosecond);

void BM_PlainBfsFloor(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> grid(static_cast<std::size_t>(side * side), 0);
    // The one cell of another number: at side 150 the search reaches 22499 of 22500 cells.
    grid.back() = 1;
    std::vector<std::uint8_t> seen;
    std::vector<int> queue;
    // Each cell is queued at most once, so this room suffices and the queue never reallocates
    // while timed.
    queue.reserve(grid.size());
    for (auto _ : state) {
        seen.assign(grid.size(), 0);
        queue.clear();
        queue.push_back(0);
        seen[0] = 1;
        // Nothing is popped: head walks the vector while it grows, hence the size is read anew
        // each turn.
        for (std::size_t head = 0; head < queue.size(); ++head) {
            int i = queue[head];
            int x = i / side, y = i % side;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                // Must come before the index is formed: y = -1 would otherwise land on the last
                // cell of the previous row.
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= side || ny[k] >= side) continue;
                int j = nx[k] * side + ny[k];
                if (seen[static_cast<std::size_t>(j)] || grid[static_cast<std::size_t>(j)] != 0) continue;
                // Marked when queued, not when visited, or a cell with two queued neighbours would
                // enter twice.
                seen[static_cast<std::size_t>(j)] = 1;
                queue.push_back(j);
            }
        }
        benchmark::DoNotOptimize(queue.data());
    }
    state.counters["nsPerCell"] = PerCell(side * side - 1);
}
BENCHMARK(BM_PlainBfsFloor)->Arg(150)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Names carry the argument suffix, so a changed Arg or function name has to be changed here
    // too.
    return bench::RunWithRatios(argc, argv,
                                {{"BM_WandFillsBoardRegion/150", "BM_PlainBfsFloor/150"},
                                 {"BM_WandFillsBoardRegion/512", "BM_PlainBfsFloor/512"}});
}
