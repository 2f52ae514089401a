// Frame drawing on the software renderer at the reference size, 1080 x 1920: the coloring screen
// as the app loads it, on a 150 x 150 picture (22,500 cells, each a border, an inside and a
// number), zoomed out and zoomed in to the smallest camera size; next to an empty frame (a
// camera clearing the screen, nothing else). Each board case reports its median frame time and
// the ratio to the empty frame's median ("x_empty"); the aim is a full board at no more than 8x.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "app/board/coloring_controll.hpp"
#include "app/board/pixel_art.hpp"
#include "app/board/pixel_coloring_screen_controller.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/scenes/coloring_screen_scene.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_manager.hpp"
#include "platform/headless/headless_runner.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/sdl_render_target.hpp"
#include "platform/sdl/ttf_font_metrics.hpp"

namespace {

constexpr int kW = 1080, kH = 1920, kSide = 150, kColors = 20;

// Diagonal bands of every number, none colored yet.
std::shared_ptr<app::PixelArtPhotoHolder> BigPicture() {
    auto r = std::make_shared<app::PixelArtPhotoHolder>();
    r->width = r->height = kSide;
    r->fields.assign(r->CellCount(), 0);
    r->isColored.assign(r->CellCount(), 0);
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y)
            r->fields[app::PixelArtPhotoHolder::CellIndex(x, y, kSide)] = static_cast<std::int16_t>((x + 2 * y) / 7 % kColors);
    for (int k = 0; k < kColors; ++k)
        r->colors.push_back({0.2f + 0.04f * k, 0.9f - 0.03f * k, 0.3f + 0.02f * k, 1});
    return r;
}

struct Scene {
    platform::FontLibrary fonts{platform::FontLibrary::FindSystemFaces()};
    std::optional<platform::HeadlessRunner> runner;
    std::unique_ptr<platform::SdlRenderTarget> target = platform::SdlRenderTarget::Offscreen(kW, kH);
    std::optional<platform::SceneRenderer> renderer;
    engine::Camera* camera = nullptr;

    explicit Scene(bool board) {
        engine::Log::SetLevel(engine::LogLevel::Error);
        runner.emplace(kW, kH);
        renderer.emplace(*target, &fonts);
        engine::Text::SetFontMetrics(std::make_shared<platform::TtfFontMetrics>(fonts));
        engine::SceneManager::Register("Bench", [board](engine::SceneBuild&) {
            if (!board) {
                engine::Node* n = engine::Node::Create("Camera");
                n->SetLocalPosition({0, 0, -10});
                n->AddComponent<engine::Camera>();
                return;
            }
            auto* services = engine::Node::Create("Services");
            auto* gallery = services->AddComponent<app::AllCategoriesController>();
            gallery->categoryNames = {"Bench"};
            gallery->multiHolder.resize(1);
            gallery->multiHolder[0].newHolder = {BigPicture()};
            gallery->nameOfCurrentPhoto = "Bench0";
            auto parts = app::LoadColoringScreen();
            for (int i = 0; i < app::PixelArt::kInitialPoolSize; ++i) parts.board->AddFieldToPool(i);
        });
        engine::SceneManager::LoadScene("Bench");
        runner->Step();
        if (board) {
            app::PixelArt::currentCategory = 0;
            app::PixelArt::currentImage = 0;
            app::PixelColoringScreenController::pixelColoringScreenController->ActivateScreen(true);
            runner->RunFrames(3);
            camera = app::ColoringControll::coloringControll->panCamera;
        }
    }
    ~Scene() {
        renderer.reset();
        runner.reset();
        engine::Text::SetFontMetrics(nullptr);
    }

    double DrawOnceSeconds() {
        auto t0 = std::chrono::steady_clock::now();
        renderer->Draw();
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

void Measure(benchmark::State& state, Scene& scene, bool isEmpty) {
    std::vector<double> times;
    for (auto _ : state) {
        double s = scene.DrawOnceSeconds();
        times.push_back(s);
        state.SetIterationTime(s);
    }
    double med = Median(times);
    state.counters["median_ms"] = med * 1000.0;
    if (isEmpty) {
        EmptyMedian() = med;
        return;
    }
    if (EmptyMedian() > 0) state.counters["x_empty"] = med / EmptyMedian();
    const auto& st = scene.renderer->stats();
    state.counters["calls"] = static_cast<double>(st.batches);
    state.counters["parts"] = static_cast<double>(st.worldParts);
    state.counters["digits"] = static_cast<double>(st.digits);
    state.counters["fill_screens"] = st.filledScreens;
}

void BM_EmptyFrame(benchmark::State& state) {
    Scene scene(false);
    Measure(state, scene, true);
}

void BM_Board150ZoomedOut(benchmark::State& state) {
    Scene scene(true);
    Measure(state, scene, false);
}

void BM_Board150ZoomedIn(benchmark::State& state) {
    Scene scene(true);
    scene.camera->orthographicSize = 0.09f;
    scene.camera->node()->SetLocalPosition({0.4f, -0.3f, -9.5f});
    Measure(state, scene, false);
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Board150ZoomedOut)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Board150ZoomedIn)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
