// A 100 x 100 picture from a 12-megapixel photo (4000 x 3000, one of the sample photos scaled up):
// the centre square averaged into blocks, then the cells reduced to the fixed palette or given
// the photo's own best colours. The ratio line says what the best colours cost over the fixed
// palette in the same run; the whole best-colours step is meant to stay under 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/photo/best_colours.hpp"
#include "app/photo/capture_palette.hpp"
#include "bench/ratio_reporter.hpp"
#include "engine/io/read_file.hpp"
#include "engine/render/texture2d.hpp"

namespace {

using Bytes = engine::Color::Bytes;
constexpr int kGrid = 100;

const engine::Texture2D& Photo() {
    static const engine::Texture2D photo = [] {
        engine::Texture2D small;
        const auto file = std::filesystem::path(PIXELART_SOURCE_DIR) / "content/photos/lady_bird.jpg";
        if (!small.LoadImage(engine::ReadFileBytes(file, 4u << 20))) std::abort();
        engine::Texture2D big(4000, 3000);
        std::vector<Bytes> px(4000u * 3000u);
        for (int y = 0; y < 3000; ++y)
            for (int x = 0; x < 4000; ++x)
                px[static_cast<std::size_t>(y) * 4000 + static_cast<std::size_t>(x)] =
                    small.GetPixelBilinear((x + 0.5f) / 4000.0f, (y + 0.5f) / 3000.0f).ToBytes();
        big.SetPixels32(px);
        return big;
    }();
    return photo;
}

void BM_FixedPalette(benchmark::State& state) {
    const engine::Texture2D& photo = Photo();
    const app::CapturePalette palette;
    for (auto _ : state) {
        std::vector<Bytes> cells = app::best_colours::CentreBlocks(photo, kGrid);
        for (Bytes& c : cells) c = palette.colors()[static_cast<std::size_t>(palette.FindNearest(c))].ToBytes();
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_FixedPalette)->Unit(benchmark::kMillisecond);

void BM_BestColours(benchmark::State& state) {
    const engine::Texture2D& photo = Photo();
    std::size_t colours = 0;
    for (auto _ : state) {
        std::vector<Bytes> cells = app::best_colours::CentreBlocks(photo, kGrid);
        app::best_colours::Result r = app::best_colours::Choose(cells, kGrid, kGrid);
        colours = r.palette.size();
        benchmark::DoNotOptimize(r.numbers.data());
    }
    state.counters["colours"] = static_cast<double>(colours);
}
BENCHMARK(BM_BestColours)->Unit(benchmark::kMillisecond);

// The palette step alone, on the blocks made once.
void BM_BestColoursOnBlocks(benchmark::State& state) {
    const std::vector<Bytes> cells = app::best_colours::CentreBlocks(Photo(), kGrid);
    for (auto _ : state) {
        app::best_colours::Result r = app::best_colours::Choose(cells, kGrid, kGrid);
        benchmark::DoNotOptimize(r.numbers.data());
    }
}
BENCHMARK(BM_BestColoursOnBlocks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, {{"BM_BestColours", "BM_FixedPalette"}}); }
