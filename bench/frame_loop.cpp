// Cost of the frame loop's Update dispatch over 20,000 behaviours, next to a bare loop of virtual
// calls over as many objects of one dynamic type, as the behaviours are. The closing line prints
// engine time / bare time per frame. Then a frame where most behaviours sit on hidden nodes.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/ratio_reporter.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/node.hpp"
#include "platform/headless/headless_runner.hpp"

// The floor's type lives outside the anonymous namespace and its Update is never inlined: a type
// the compiler can see whole would have its calls turned into a plain loop of additions, which is
// no dispatch at all.
namespace floor_types {
extern long long sink;
struct Plain {
    virtual ~Plain() = default;
    [[gnu::noinline]] virtual void Update() { ++sink; }
};
long long sink = 0;
}  // namespace floor_types

namespace {

constexpr int kNodes = 20000;

long long& g_sink = floor_types::sink;
using floor_types::Plain;

class Ticker : public engine::BehaviourT<Ticker> {
protected:
    void Update() override { ++g_sink; }
};



void BM_EngineFrame(benchmark::State& state) {
    platform::HeadlessRunner runner;
    auto* root = engine::Node::Create("root");
    for (int i = 0; i < kNodes; ++i) engine::Node::Create("n", root)->AddComponent<Ticker>();
    runner.RunFrames(2);  // Start calls out of the way
    for (auto _ : state) runner.Step();
    benchmark::DoNotOptimize(g_sink);
    state.counters["behaviours"] = kNodes;
    state.SetItemsProcessed(state.iterations() * kNodes);
}

// A pool parked out of sight: 20,000 behaviours on hidden nodes and 100 showing. A frame costs
// what the 100 cost, however many are parked.
void BM_EngineFrameMostlyHidden(benchmark::State& state) {
    platform::HeadlessRunner runner;
    auto* parked = engine::Node::Create("parked");
    for (int i = 0; i < kNodes; ++i) engine::Node::Create("n", parked)->AddComponent<Ticker>();
    auto* shown = engine::Node::Create("shown");
    for (int i = 0; i < 100; ++i) engine::Node::Create("n", shown)->AddComponent<Ticker>();
    runner.RunFrames(2);
    parked->SetActive(false);
    runner.RunFrames(1);
    for (auto _ : state) runner.Step();
    benchmark::DoNotOptimize(g_sink);
    state.counters["hidden"] = kNodes;
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> objects;
    for (int i = 0; i < kNodes; ++i) objects.push_back(std::make_unique<Plain>());
    std::vector<Plain*> order;
    for (auto& o : objects) order.push_back(o.get());
    for (auto _ : state) {
        // DoNotOptimize hides the type from the compiler, so every call stays a virtual call.
        for (Plain* p : order) {
            benchmark::DoNotOptimize(p);
            p->Update();
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(g_sink);
    state.SetItemsProcessed(state.iterations() * kNodes);
}

BENCHMARK(BM_EngineFrame);
BENCHMARK(BM_PlainVirtualLoop);
BENCHMARK(BM_EngineFrameMostlyHidden);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {{"BM_EngineFrame", "BM_PlainVirtualLoop"}});
}
