// Costs of the texture paths the app hits per picture: painting a preview, scaling a
// thumbnail by sampling, and PNG encode/decode for saving and sharing.
#include <benchmark/benchmark.h>

#include "engine/render/image_codec.hpp"
#include "engine/render/texture2d.hpp"

namespace {

// The casts keep the low eight bits, so the gradients wrap: x = 37 gives 259, stored as 3. The
// picture depends only on side, which keeps runs comparable.
engine::Texture2D Pattern(int side) {
    engine::Texture2D t(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) t.SetPixel32(x, y, {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3), 90, 255});
    }
    return t;
}

void BM_SetPixel(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    engine::Texture2D t(side, side);
    const engine::Color c(0.3f, 0.6f, 0.9f);
    for (auto _ : state) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) t.SetPixel(x, y, c);
        }
        // Applied once per full picture, after its pixel writes, so its cost is spread over side *
        // side items.
        t.Apply();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_SetPixel)->Arg(64)->Arg(256);

void BM_ScaleBySampling(benchmark::State& state) {
    engine::Texture2D src = Pattern(128);
    // Argument 0 times point sampling and 1 times bilinear.
    src.filterMode = state.range(0) ? engine::FilterMode::Bilinear : engine::FilterMode::Point;
    engine::Texture2D dst(512, 512);
    for (auto _ : state) {
        for (int y = 0; y < 512; ++y) {
            // Adding 0.5 samples at the center of the target pixel. For x = 0 that is 0.5 / 512,
            // or 0.125 of a pixel into the 128-wide source; without it the samples would shift
            // toward the origin.
            for (int x = 0; x < 512; ++x) dst.SetPixel(x, y, src.Sample((x + 0.5f) / 512, (y + 0.5f) / 512));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(BM_ScaleBySampling)->Arg(0)->Arg(1);

void BM_EncodePng(benchmark::State& state) {
    engine::Texture2D t = Pattern(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(t.EncodeToPNG());
}
BENCHMARK(BM_EncodePng)->Arg(256)->Arg(1024);

void BM_DecodePng(benchmark::State& state) {
    // Encoded once before the loop, so only decoding is timed; the one texture below receives each
    // result.
    const auto png = Pattern(static_cast<int>(state.range(0))).EncodeToPNG();
    engine::Texture2D t;
    for (auto _ : state) benchmark::DoNotOptimize(t.LoadImage(png));
}
BENCHMARK(BM_DecodePng)->Arg(256)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
