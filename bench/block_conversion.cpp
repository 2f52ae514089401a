// Block conversion of a 4000 x 3000 photo at size index 8 (150 cells), difficulty 3, next to one
// plain integer pass that sums the same pixels. The closing line prints conversion time / pass
// time: the cost of the conversion over simply reading the image once.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/photo/start_screen_controller.hpp"
#include "bench/ratio_reporter.hpp"

namespace {

const engine::Texture2D& Photo() {
    static const engine::Texture2D photo = [] {
        engine::Texture2D t(4000, 3000);
        std::uint32_t noise = 12345;
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int n = static_cast<int>(noise >> 27);  // 0..31 of grain
                t.SetPixel32(x, y, {static_cast<std::uint8_t>((x / 16 + n) & 255),
                                    static_cast<std::uint8_t>((y / 12 + n) & 255),
                                    static_cast<std::uint8_t>(((x + y) / 28 + n) & 255), 255});
            }
        }
        return t;
    }();
    return photo;
}

void SetRate(benchmark::State& state, const engine::Texture2D& t) {
    const double pixels = static_cast<double>(t.width()) * t.height();
    state.counters["MP/s"] =
        benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BlockConversion(benchmark::State& state) {
    const engine::Texture2D& photo = Photo();
    for (auto _ : state) {
        app::PixelArtPhotoHolder record;
        engine::Texture2D preview = app::StartScreenController::AnalysePhotoAndGenerateColors(photo, 8, 3, record);
        benchmark::DoNotOptimize(preview);
        benchmark::DoNotOptimize(record.fields.data());
    }
    SetRate(state, photo);
}
BENCHMARK(BM_BlockConversion)->Unit(benchmark::kMillisecond);

// The floor: read every pixel once and add up its channels as integers.
void BM_PlainSumPass(benchmark::State& state) {
    const engine::Texture2D& photo = Photo();
    for (auto _ : state) {
        std::uint64_t r = 0, g = 0, b = 0;
        for (const engine::Color::Bytes& p : photo.GetPixels32()) {
            r += p.r;
            g += p.g;
            b += p.b;
        }
        benchmark::DoNotOptimize(r + g + b);
    }
    SetRate(state, photo);
}
BENCHMARK(BM_PlainSumPass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {{"BM_BlockConversion", "BM_PlainSumPass"}});
}
