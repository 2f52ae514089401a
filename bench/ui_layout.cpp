// A gallery page of the interface: a scrolling column of category rows, each a grid of picture
// tiles with an image, a button and a caption (about 1,500 nodes). Measured: the per-frame update
// when nothing changed, a full layout after one caption changed, a pointer hit test, and one
// frame of a finger dragging the page.
// The interface draw list over such a page is in bench/ui_draw_list.cpp.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/gallery_page.hpp"
#include "engine/ui/event_system.hpp"

namespace {

using namespace engine;
using bench::Gallery;

Gallery& Page() {
    static Gallery g;
    return g;
}

void BM_UpdateUnchanged(benchmark::State& state) {
    Page();
    for (auto _ : state) Canvas::ForceUpdateCanvases();
}
BENCHMARK(BM_UpdateUnchanged);

void BM_FullLayoutAfterTextChange(benchmark::State& state) {
    Gallery& g = Page();
    int n = 0;
    for (auto _ : state) {
        g.firstCaption->text = "Picture " + std::to_string(n++ & 1);
        Canvas::ForceUpdateCanvases();
    }
}
BENCHMARK(BM_FullLayoutAfterTextChange);

void BM_HitTest(benchmark::State& state) {
    Page();
    EventSystem* es = EventSystem::current();
    for (auto _ : state) benchmark::DoNotOptimize(es->Raycast({540, 960}));
}
BENCHMARK(BM_HitTest);

void BM_DragFrame(benchmark::State& state) {
    Gallery& g = Page();
    g.runner.TouchDown(0, 540, 900);
    g.runner.Step();
    float y = 900;
    for (auto _ : state) {
        y = y > 1500 ? 900 : y + 7;
        g.runner.TouchMove(0, 540, y);
        g.runner.Step();
    }
    g.runner.TouchUp(0);
    g.runner.Step();
}
BENCHMARK(BM_DragFrame);


}  // namespace

BENCHMARK_MAIN();
