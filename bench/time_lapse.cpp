// Recording a colored cell (the recorder's one write into reserved storage, on a 150 x 150
// picture, every cell once) next to a plain append of the same two numbers to a reserved
// vector; the board session's coloring of every cell with and without the recording listening;
// a save point's chunk for those cells; and writing the time-lapse GIF of a busy 150 x 150
// picture colored number by number, with its size and frame count.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "app/board/board_recording.hpp"
#include "app/board/board_session.hpp"
#include "app/data/coloring_recorder.hpp"
#include "app/finish/replay_schedule.hpp"
#include "app/finish/time_lapse_gif.hpp"
#include "bench/ratio_reporter.hpp"
#include "engine/io/data_folder.hpp"
#include "tests/finish/time_lapse_fixture.hpp"

namespace {

std::atomic<long long> allocations{0};

constexpr std::uint32_t kCells = 150 * 150;

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pixelart-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Cells in the order a drag goes, down one column and up the next.
std::uint32_t DragCell(std::uint32_t i) {
    const std::uint32_t x = i / 150, y = i % 150;
    return x * 150 + (x % 2 ? 149 - y : y);
}

void BM_RecordColoredCell(benchmark::State& state) {
    TempFolder dir;
    app::ColoringRecorder rec;
    const app::RecordingHeader header{"Bench", 1, 150, 150};
    long long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rec.Open(dir.path / "Bench-0.rec", header, true);
        const long long before = allocations.load();
        state.ResumeTiming();
        for (std::uint32_t i = 0; i < kCells; ++i) rec.Record(DragCell(i), i * (1.0 / 60.0));
        state.PauseTiming();
        allocs += allocations.load() - before;
        benchmark::DoNotOptimize(rec.pending());
        state.ResumeTiming();
    }
    state.counters["allocsPerCell"] = static_cast<double>(allocs) / (static_cast<double>(state.iterations()) * kCells);
    state.counters["nsPerCell"] =
        benchmark::Counter(kCells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecordColoredCell)->Unit(benchmark::kMicrosecond);

void BM_PlainAppendFloor(benchmark::State& state) {
    std::vector<std::uint32_t> cells, ticks;
    cells.reserve(kCells);
    ticks.reserve(kCells);
    for (auto _ : state) {
        cells.clear();
        ticks.clear();
        for (std::uint32_t i = 0; i < kCells; ++i) {
            cells.push_back(DragCell(i));
            ticks.push_back(i / 6);
        }
        benchmark::DoNotOptimize(cells.data());
        benchmark::DoNotOptimize(ticks.data());
    }
    state.counters["nsPerCell"] =
        benchmark::Counter(kCells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainAppendFloor)->Unit(benchmark::kMicrosecond);

// Every cell of a 150 x 150 picture through the session's one way of coloring, with the
// recording listening (1) or nobody (0); a drag's order, all in one frame's time.
void BM_SessionColorsEveryCell(benchmark::State& state) {
    TempFolder dir;
    const bool recorded = state.range(0) != 0;
    auto record = std::make_shared<app::PixelArtPhotoHolder>(app::test::BusyPicture());
    const std::vector<engine::Color::Bytes> bytes(record->colors.size(), engine::Color::Bytes{0, 0, 0, 255});
    app::BoardSession session;
    app::BoardRecording recording;
    long long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(record->isColored.begin(), record->isColored.end(), 0);
        session.Build(record, {0, 0}, {}, {}, bytes, bytes, {0, 0, 0, 0});
        if (recorded) {
            recording.Open(session, dir.path / "Bench-0.rec", "Bench");
            session.SetObserver(&recording);
        } else {
            session.SetObserver(nullptr);
        }
        const long long before = allocations.load();
        state.ResumeTiming();
        for (std::uint32_t i = 0; i < kCells; ++i) session.ColorCell(DragCell(i));
        state.PauseTiming();
        allocs += allocations.load() - before;
        state.ResumeTiming();
    }
    state.counters["allocsPerCell"] = static_cast<double>(allocs) / (static_cast<double>(state.iterations()) * kCells);
    state.counters["nsPerCell"] =
        benchmark::Counter(kCells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SessionColorsEveryCell)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A save point after every cell of the picture was colored: one chunk encoded and written.
void BM_SavePointChunk(benchmark::State& state) {
    TempFolder dir;
    app::ColoringRecorder rec;
    const app::RecordingHeader header{"Bench", 1, 150, 150};
    double bytesPerCell = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rec.Open(dir.path / "Bench-0.rec", header, true);
        for (std::uint32_t i = 0; i < kCells; ++i) rec.Record(DragCell(i), i * (1.0 / 60.0));
        state.ResumeTiming();
        rec.Save();
        state.PauseTiming();
        bytesPerCell = static_cast<double>(std::filesystem::file_size(rec.path())) / kCells;
        state.ResumeTiming();
    }
    state.counters["bytesPerCell"] = bytesPerCell;
}
BENCHMARK(BM_SavePointChunk)->Unit(benchmark::kMillisecond);

void BM_WriteTimeLapseGif150(benchmark::State& state) {
    const app::PixelArtPhotoHolder picture = app::test::BusyPicture();
    const app::ColoringRecording recording = app::test::NumberByNumber(picture);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const app::ReplaySchedule schedule = app::MakeReplaySchedule(picture, &recording);
        std::vector<std::uint8_t> gif = app::EncodeTimeLapseGif(picture, schedule);
        bytes = gif.size();
        benchmark::DoNotOptimize(gif.data());
    }
    state.counters["gifKiB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["frames"] = app::kTimeLapseMaxSteps + 1;
}
BENCHMARK(BM_WriteTimeLapseGif150)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {{"BM_RecordColoredCell", "BM_PlainAppendFloor"},
                                             {"BM_SessionColorsEveryCell/1", "BM_SessionColorsEveryCell/0"}});
}
