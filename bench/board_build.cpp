// Building a board from a picture record: 150 x 150 and 512 x 512, each next to the floor of a
// plain loop that initialises as many small cell structs. The first open of a 512 x 512 picture
// in a fresh board is set beside a re-open of it; "bytesPerCell" is what a first open allocated,
// per cell, "pageFaults" the fresh pages it touched.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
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

long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// One open of the large picture in a board made afresh, with the memory of earlier boards handed
// back to the system first, as in a new run of the app. `reserve`: the board has room for the
// picture as the gallery's first build leaves it; without, the open grows the board itself (a
// picture larger than any in the lists). `reopen`: the picture was opened and left once before
// the measured open. Returns the seconds the open took.
struct Open {
    double seconds = 0;
    long faults = 0;
    long long bytes = 0;
};
// Pushes the board's memory out of the processor's caches, as browsing the gallery between two
// opens would, so neither open finds the other's leftovers there.
void EvictCaches() {
    static std::vector<std::uint64_t> sweep(std::size_t{64} << 17);  // 64 MiB, past any cache here
    for (std::uint64_t& v : sweep) v += 1;
    benchmark::DoNotOptimize(sweep.data());
}

Open OpenInFreshBoard(bool reserve, bool reopen) {
    malloc_trim(0);
    auto scene = std::make_unique<bench::BoardScene>(kLarge, reopen, reserve);
    EvictCaches();
    Open o;
    o.bytes = bench::allocatedBytes.load();
    o.faults = MinorFaults();
    const auto t0 = std::chrono::steady_clock::now();
    scene->board->LoadFromCategory();
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    o.faults = MinorFaults() - o.faults;
    o.bytes = bench::allocatedBytes.load() - o.bytes;
    return o;
}

// A first open and a re-open, each in its own fresh board, in turns, so both meet the same
// machine; the time shown is the first open's, "reopenMs" the re-open's.
void BM_FirstOpenLarge(benchmark::State& state) {
    double first = 0, again = 0;
    long faults = 0;
    long long bytes = 0;
    for (auto _ : state) {
        const Open f = OpenInFreshBoard(true, false);
        const Open r = OpenInFreshBoard(true, true);
        state.SetIterationTime(f.seconds);
        first += f.seconds;
        again += r.seconds;
        faults += f.faults;
        bytes += f.bytes;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["reopenMs"] = again / n * 1e3;
    state.counters["firstOverReopen"] = first / again;
    state.counters["pageFaults"] = static_cast<double>(faults) / n;
    state.counters["bytesPerCell"] = static_cast<double>(bytes) / (n * kLarge * kLarge);
}
BENCHMARK(BM_FirstOpenLarge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

// A picture larger than any in the lists: its first open grows the board and meets fresh pages.
void BM_FirstOpenLargerThanLists(benchmark::State& state) {
    long faults = 0;
    long long bytes = 0;
    for (auto _ : state) {
        const Open f = OpenInFreshBoard(false, false);
        state.SetIterationTime(f.seconds);
        faults += f.faults;
        bytes += f.bytes;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pageFaults"] = static_cast<double>(faults) / n;
    state.counters["bytesPerCell"] = static_cast<double>(bytes) / (n * kLarge * kLarge);
}
BENCHMARK(BM_FirstOpenLargerThanLists)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// What the gallery's first build pays to give the board that room, on fresh memory.
void BM_ReserveForLargeList(benchmark::State& state) {
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        {
            auto scene = std::make_unique<bench::BoardScene>(kLarge, false, false);
            const long f0 = MinorFaults();
            state.ResumeTiming();
            scene->board->ReserveForLists();
            state.PauseTiming();
            faults += MinorFaults() - f0;
        }
        state.ResumeTiming();
    }
    state.counters["pageFaults"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReserveForLargeList)->Unit(benchmark::kMillisecond)->Iterations(30);

// Opening the large picture again and again on the board that showed it: the steady state, and
// what the board holds.
void BM_RebuildLarge(benchmark::State& state) {
    bench::BoardScene scene(kLarge);
    const long f0 = MinorFaults();
    for (auto _ : state) {
        scene.board->LoadFromCategory();
        benchmark::ClobberMemory();
    }
    state.counters["pageFaults"] = static_cast<double>(MinorFaults() - f0) / static_cast<double>(state.iterations());
    const auto& b = *scene.board;
    // What the board holds per cell between pictures: its arrays, the grid's tiles, the fill's
    // marks and queue (room only), and the preview image.
    const double cells = static_cast<double>(kLarge) * kLarge;
    const double held = static_cast<double>(b.cells().BytesHeld()) + static_cast<double>(b.grid()->BytesPerTile()) * cells +
                        cells * (1 + 2 * static_cast<double>(sizeof(app::Point)) + sizeof(engine::Color::Bytes));
    state.counters["heldBytesPerCell"] = held / cells;
}
BENCHMARK(BM_RebuildLarge)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"BM_BuildAndTearDownBoard/150", "BM_PlainCellInitFloor/150"},
                                 {"BM_BuildAndTearDownBoard/512", "BM_PlainCellInitFloor/512"},
                                 {"BM_FirstOpenLargerThanLists/iterations:30/manual_time", "BM_FirstOpenLarge/iterations:60/manual_time"}});
}
