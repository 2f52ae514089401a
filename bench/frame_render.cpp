// Frame drawing on the software renderer at the reference size, 1080 x 1920: a 150 x 150 board
// (22,500 cells, each a border, an inside and a number) zoomed out and zoomed in to the smallest
// camera size, next to an empty frame. Each board case reports its median frame time and the
// ratio to the empty frame's median ("x_empty"); the aim is a full board at no more than 8x.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "platform/headless/headless_runner.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/sdl_render_target.hpp"

namespace {

constexpr int kW = 1080, kH = 1920, kSide = 150, kColors = 24;

struct Scene {
    platform::HeadlessRunner runner{kW, kH};
    platform::FontLibrary fonts{platform::FontLibrary::FindSystemFaces()};
    std::unique_ptr<platform::SdlRenderTarget> target = platform::SdlRenderTarget::Offscreen(kW, kH);
    platform::SceneRenderer renderer{*target, &fonts};
    engine::Camera* camera = nullptr;
    engine::Node* board = nullptr;

    explicit Scene(bool withBoard) {
        engine::Node* cam = engine::Node::Create("panCamera");
        cam->localPosition = {0, 0, -9.5f};
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 2.36f;
        camera->backgroundColor = {0.95f, 0.95f, 0.95f, 1};
        if (withBoard) Build();
        runner.Step();
    }

    // The board as the coloring screen lays it out: cells 0.05 apart, the container scaled so the
    // board is 2.5 units wide; uncolored cells share one shade slot per number and one border.
    void Build() {
        board = engine::Node::Create("Fields");
        std::vector<std::shared_ptr<engine::Material>> shades;
        for (int k = 0; k < kColors; ++k) {
            float v = 0.3f + 0.6f * static_cast<float>(k) / kColors;
            shades.push_back(engine::Material::Create("shade" + std::to_string(k), {v, v, v, 1}));
        }
        auto border = engine::Material::Create("border", {0.75f, 0.75f, 0.75f, 1});
        const float left = -kSide * 0.025f, bottom = -kSide * 0.025f;
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y) {
                int n = (x * 7 + y * 3) % kColors;
                engine::Node* cell = engine::Node::Create("cell", board);
                cell->localPosition = {left + 0.05f * x, bottom + 0.05f * y, -2};
                cell->localScale = {0.05f, 0.05f, 1};
                auto* b = engine::Node::Create("Border", cell)->AddComponent<engine::QuadRenderer>();
                b->sharedMaterial = border;
                engine::Node* in = engine::Node::Create("Inside", cell);
                in->localPosition = {0, 0, -0.01f};
                in->localScale = {0.9f, 0.9f, 1};
                in->AddComponent<engine::QuadRenderer>()->sharedMaterial = shades[static_cast<std::size_t>(n)];
                engine::Node* num = engine::Node::Create("Number", cell);
                num->localPosition = {0, 0, -0.02f};
                auto* t = num->AddComponent<engine::TextMesh>();
                t->text = std::to_string(n);
                t->characterSize = 0.6f;
                t->color = {0.2f, 0.2f, 0.2f, 1};
            }
        board->localScale = {50.0f / kSide, 50.0f / kSide, 1};
    }

    double DrawOnceSeconds() {
        auto t0 = std::chrono::steady_clock::now();
        renderer.Draw();
        auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(t1 - t0).count();
    }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double& EmptyMedian() {
    static double m = 0;
    return m;
}

void Run(benchmark::State& state, Scene& scene) {
    std::vector<double> times;
    for (auto _ : state) {
        double s = scene.DrawOnceSeconds();
        times.push_back(s);
        state.SetIterationTime(s);
    }
    double med = Median(times);
    state.counters["median_ms"] = med * 1000.0;
    if (EmptyMedian() > 0) state.counters["x_empty"] = med / EmptyMedian();
    state.counters["batches"] = static_cast<double>(scene.renderer.stats().batches);
    state.counters["parts"] = static_cast<double>(scene.renderer.stats().worldParts);
    state.counters["digits"] = static_cast<double>(scene.renderer.stats().digits);
}

void BM_EmptyFrame(benchmark::State& state) {
    Scene scene(false);
    std::vector<double> times;
    for (auto _ : state) {
        double s = scene.DrawOnceSeconds();
        times.push_back(s);
        state.SetIterationTime(s);
    }
    EmptyMedian() = Median(times);
    state.counters["median_ms"] = EmptyMedian() * 1000.0;
}

void BM_Board150ZoomedOut(benchmark::State& state) {
    Scene scene(true);
    Run(state, scene);
}

void BM_Board150ZoomedIn(benchmark::State& state) {
    Scene scene(true);
    scene.camera->orthographicSize = 0.09f;
    scene.camera->node()->localPosition = {0.7f, -0.4f, -9.5f};
    Run(state, scene);
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Board150ZoomedOut)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Board150ZoomedIn)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
