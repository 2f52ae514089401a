// Cost of the frame loop's Update dispatch over 20,000 behaviours, next to a bare loop of virtual
// calls over as many objects. The closing line prints engine time / bare time per frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/node.hpp"
#include "platform/headless/headless_runner.hpp"

namespace {

constexpr int kNodes = 20000;

long long g_sink = 0;

class Ticker : public engine::BehaviourT<Ticker> {
protected:
    void Update() override { ++g_sink; }
};

struct Plain {
    virtual ~Plain() = default;
    virtual void Update() { ++g_sink; }
};
// Two dynamic types, mixed, so the compiler cannot turn the calls into a sum.
struct PlainOther : Plain {
    void Update() override { g_sink += 2; }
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

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> objects;
    for (int i = 0; i < kNodes; ++i)
        objects.push_back(i % 7 == 0 ? std::make_unique<PlainOther>() : std::make_unique<Plain>());
    std::vector<Plain*> order;
    for (auto& o : objects) order.push_back(o.get());
    for (auto _ : state) {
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

// Prints the usual table, then the ratio of the two per-iteration times.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                perIteration_[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto e = perIteration_.find("BM_EngineFrame");
        auto p = perIteration_.find("BM_PlainVirtualLoop");
        if (e != perIteration_.end() && p != perIteration_.end() && p->second > 0)
            std::printf("frame loop / plain virtual loop over %d behaviours: %.2fx (%.1f ns vs %.1f ns per behaviour)\n",
                        kNodes, e->second / p->second, e->second * 1e9 / kNodes, p->second * 1e9 / kNodes);
    }

private:
    std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
