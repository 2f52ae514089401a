// The interface draw list over a gallery page of 800 tiles (50 rows of 16, 1,600 graphics, most
// of them scrolled out of the screen): a frame with nothing changed, one where a tile's color
// changed (read fresh, no new walk), and one where the page scrolled (the tree moved, so it is
// walked again).
#include <benchmark/benchmark.h>

#include "bench/gallery_page.hpp"
#include "engine/ui/ui_draw_list.hpp"

namespace {

using namespace engine;

// 50 rows of 16: 800 tiles, 1,600 graphics.
void BM_UIDrawList800Tiles(benchmark::State& state) {
    bench::Gallery g(50, 16);
    UIDrawList list;
    list.Build();
    const auto walksBefore = list.walkCount();
    const int change = static_cast<int>(state.range(0));
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (change == 1) g.firstTile->color = (n & 1) ? Color::white() : Color::gray();
        if (change == 2) RectTransform::Of(g.content)->SetAnchoredPosition({0, static_cast<float>(n & 63)});
        list.Build();
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["drawn"] = static_cast<double>(list.items().size());
    state.counters["walks"] = static_cast<double>(list.walkCount() - walksBefore);
}
BENCHMARK(BM_UIDrawList800Tiles)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"unchanged/tinted/scrolled"});

}  // namespace

BENCHMARK_MAIN();
