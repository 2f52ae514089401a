// The find button's search on a 512 x 512 board with one cell left at the far corner, next to a
// plain scan of the cell numbers for the same cell, and the allocations per press.
//
// The board is all one number. The first press on a board builds the index of the cells left
// (one pass over the cell numbers) and searches it. The worst a later press can meet is an index
// built with every cell left and colored down to one since, so it walks that number's whole
// group; a press after that finds the group already cleared of colored cells.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "app/board/board_progress.hpp"
#include "app/board/cell_finder.hpp"
#include "bench/ratio_reporter.hpp"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

// Counts every allocation of the program, so a press can be shown to allocate nothing. The new
// below is malloc, so the frees match it, whatever the compiler guesses once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kSide = 512;

struct OneLeft {
    std::vector<std::int16_t> numbers;
    app::BoardProgress fresh;    // every cell left, what the board was opened with
    app::BoardProgress oneLeft;  // the same board colored down to the far corner
    std::size_t corner = 0;

    OneLeft() : numbers(static_cast<std::size_t>(kSide) * kSide, 0) {
        std::vector<std::uint8_t> colored(numbers.size(), 1);
        corner = numbers.size() - 1;
        colored[corner] = 0;
        fresh.Reset(numbers, {}, kSide, kSide, 1);
        oneLeft.Reset(numbers, colored, kSide, kSide, 1);
    }
};

void BM_FindLastCell(benchmark::State& state) {
    OneLeft board;
    app::CellFinder finder;
    finder.Reserve(board.numbers.size(), 1);
    long long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        finder.Build(board.fresh);
        const long long before = allocations.load();
        state.ResumeTiming();
        const std::size_t found = finder.Next(board.oneLeft, 0, 0.5, 0.5);
        benchmark::DoNotOptimize(found);
        state.PauseTiming();
        allocs += allocations.load() - before;
        if (found != board.corner) state.SkipWithError("found the wrong cell");
        state.ResumeTiming();
    }
    state.counters["allocsPerPress"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindLastCell)->Unit(benchmark::kMicrosecond);

void BM_FirstFindLastCell(benchmark::State& state) {
    OneLeft board;
    app::CellFinder finder;
    finder.Reserve(board.numbers.size(), 1);
    for (auto _ : state) {
        finder.Build(board.oneLeft);
        benchmark::DoNotOptimize(finder.Next(board.oneLeft, 0, 0.5, 0.5));
    }
}
BENCHMARK(BM_FirstFindLastCell)->Unit(benchmark::kMicrosecond);

void BM_FindLastCellAgain(benchmark::State& state) {
    OneLeft board;
    app::CellFinder finder;
    finder.Reserve(board.numbers.size(), 1);
    finder.Build(board.fresh);
    finder.Next(board.oneLeft, 0, 0.5, 0.5);
    for (auto _ : state) benchmark::DoNotOptimize(finder.Next(board.oneLeft, 0, 0.5, 0.5));
}
BENCHMARK(BM_FindLastCellAgain)->Unit(benchmark::kMicrosecond);

// The floor: one walk over every cell's number and colored flag, measuring the uncolored cells
// of the number from the same point.
void BM_PlainScanFloor(benchmark::State& state) {
    OneLeft board;
    const std::int16_t* numbers = board.oneLeft.numbers().data();
    const std::uint8_t* colored = board.oneLeft.colored().data();
    const std::size_t n = board.oneLeft.numbers().size();
    for (auto _ : state) {
        double best = std::numeric_limits<double>::infinity();
        std::size_t found = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (numbers[i] != 0 || colored[i]) continue;
            const double dx = static_cast<double>(i / kSide), dy = static_cast<double>(i % kSide);
            const double d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                found = i;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainScanFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"BM_FirstFindLastCell", "BM_PlainScanFloor"},
                                 {"BM_FindLastCell", "BM_PlainScanFloor"},
                                 {"BM_FindLastCellAgain", "BM_PlainScanFloor"}});
}
