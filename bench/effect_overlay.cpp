// Laying an effect over a whole board: made once per effect and board when the user picks it, so
// it must stay well under a frame even for the largest pictures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/finish/decoration_art.hpp"
#include "engine/render/texture2d.hpp"

namespace {

void BM_ComposeEffect(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    engine::Texture2D tile(32, 32);
    tile.Fill({1, 1, 1, 0.3f});
    // Every fifth cell empty, as pictures with a background left out have.
    std::vector<std::int16_t> numbers(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = i % 5 == 0 ? -1 : static_cast<std::int16_t>(i % 7);
    for (auto _ : state) benchmark::DoNotOptimize(app::ComposeEffect(tile, numbers, side, side));
    const auto overlay = app::ComposeEffect(tile, numbers, side, side);
    state.counters["texels"] = static_cast<double>(overlay->width()) * overlay->height();
}
BENCHMARK(BM_ComposeEffect)->Arg(20)->Arg(150)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
