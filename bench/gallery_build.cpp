// The gallery on the real catalogue, headless at 1080 x 1920:
//  - reading every picture list alone (the floor);
//  - the gallery's first build (pool, tabs, every list read, the first four tiles of each
//    category) as a multiple of that floor ("x_read_lists");
//  - the content loader building the rest, one tile per category per frame: its worst frame
//    next to the 16.7 ms frame budget ("x_budget");
// The first three are measured in this thread's processor time.
//  - start-up: from nothing to the first drawn gallery frame (fonts, engine, main scene, first
//    build, one frame drawn in software), aimed under 0.5 s.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data/utils.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/categories_screen_controller.hpp"
#include "app/gallery/content_loader_controller.hpp"
#include "app/gallery/order_change_settings_so.hpp"
#include "app/scenes/coloring_screen_scene.hpp"
#include "app/scenes/gallery_screen_scene.hpp"
#include "app/scenes/main_scene.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/scene/scene_manager.hpp"
#include "platform/headless/headless_runner.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/sdl_render_target.hpp"
#include "platform/sdl/ttf_font_metrics.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// This thread's processor time: steadier than the wall clock on a loaded machine. Ratios and
// the loader's frames are taken from it; the wall-clock figures are printed beside them.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

std::vector<std::string> Names() { return {std::begin(app::kCategoryNames), std::end(app::kCategoryNames)}; }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double& ReadListsMedian() {
    static double m = 0;
    return m;
}

// The gallery and the board screens of the main scene with their services, not yet built.
struct GalleryScene {
    std::optional<platform::HeadlessRunner> runner;
    app::Utils utils;
    app::OrderChangeSettingsSO order;
    app::BonusContentSO bonus;
    app::AllCategoriesController* gallery = nullptr;
    app::ContentLoaderController* loader = nullptr;

    GalleryScene() {
        engine::Log::SetLevel(engine::LogLevel::Error);
        runner.emplace(1080, 1920);
        runner->UseTempDataDir();
        engine::SceneManager::Register("GalleryBench", [this](engine::SceneBuild&) {
            engine::Node* services = engine::Node::Create("Services");
            loader = services->AddComponent<app::ContentLoaderController>();
            loader->orderChangeSettings = &order;
            auto parts = app::LoadGalleryScreen(Names());
            app::LoadColoringScreen();
            gallery = parts.gallery;
            gallery->buildOnStart = false;  // built by the benchmark itself
            gallery->utils = &utils;
            gallery->orderChangeSettings = &order;
            gallery->bonusSettings = &bonus;
            parts.screenController->ActivateScreen(true);
        });
        engine::SceneManager::LoadScene("GalleryBench");
        runner->Step();
    }
};

void BM_ReadEveryList(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    app::Utils utils;
    std::vector<double> times;
    for (auto _ : state) {
        const double t0 = ThreadCpuSeconds();
        std::size_t pictures = 0;
        for (const auto& name : Names())
            if (auto list = utils.LoadSavedOrBuiltIn(name)) pictures += list->newHolder.size();
        if (auto bonus = utils.LoadSavedOrBuiltIn(app::Utils::BONUS_CONTENT_LIST)) pictures += bonus->newHolder.size();
        benchmark::DoNotOptimize(pictures);
        const double s = ThreadCpuSeconds() - t0;
        times.push_back(s);
        state.SetIterationTime(s);
        state.counters["pictures"] = static_cast<double>(pictures);
    }
    ReadListsMedian() = Median(times);
    state.counters["median_ms"] = ReadListsMedian() * 1000.0;
}
BENCHMARK(BM_ReadEveryList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FirstBuild(benchmark::State& state) {
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        GalleryScene scene;
        state.ResumeTiming();
        const double t0 = ThreadCpuSeconds();
        scene.gallery->FirstBuild();
        const double s = ThreadCpuSeconds() - t0;
        state.PauseTiming();
        times.push_back(s);
        state.SetIterationTime(s);
        scene.runner.reset();
        state.ResumeTiming();
    }
    double med = Median(times);
    state.counters["median_ms"] = med * 1000.0;
    if (ReadListsMedian() > 0) state.counters["x_read_lists"] = med / ReadListsMedian();
}
BENCHMARK(BM_FirstBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoaderWorstFrame(benchmark::State& state) {
    double worst = 0, worstWall = 0;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GalleryScene scene;
        scene.gallery->FirstBuild();
        scene.loader->LoadRestOfContentAfterEntryInApp();
        scene.runner->RunSeconds(0.1);  // the loader's routines wait this long before the first tile
        state.ResumeTiming();
        double iterationWorst = 0, total = 0;
        int n = 0;
        while (!scene.loader->finished() && n < 100000) {
            const double c0 = ThreadCpuSeconds();
            const auto w0 = Clock::now();
            scene.runner->Step();
            const double s = ThreadCpuSeconds() - c0;
            worstWall = std::max(worstWall, std::chrono::duration<double>(Clock::now() - w0).count());
            iterationWorst = std::max(iterationWorst, s);
            total += s;
            ++n;
        }
        state.SetIterationTime(total);
        state.PauseTiming();
        worst = std::max(worst, iterationWorst);
        frames = n;
        scene.runner.reset();
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst * 1000.0;
    state.counters["worst_wall_ms"] = worstWall * 1000.0;
    state.counters["x_budget"] = worst * 1000.0 / kFrameBudgetMs;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LoaderWorstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartToFirstGalleryFrame(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    std::vector<double> times;
    for (auto _ : state) {
        auto t0 = Clock::now();
        platform::FontLibrary fonts{platform::FontLibrary::FindSystemFaces()};
        auto target = platform::SdlRenderTarget::Offscreen(1080, 1920);
        std::optional<platform::HeadlessRunner> runner;
        runner.emplace(1080, 1920);
        runner->UseTempDataDir();
        std::optional<platform::SceneRenderer> renderer;
        renderer.emplace(*target, &fonts);
        engine::Text::SetFontMetrics(std::make_shared<platform::TtfFontMetrics>(fonts));
        engine::SceneManager::Register("MainScene", app::BuildMainScene);
        engine::SceneManager::LoadScene("MainScene");
        int frames = 0;
        while (!(app::AllCategoriesController::allCategoriesController &&
                 app::AllCategoriesController::allCategoriesController->built()) &&
               frames < 100) {
            runner->Step();
            ++frames;
        }
        renderer->Draw();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.PauseTiming();
        times.push_back(s);
        state.SetIterationTime(s);
        state.counters["frames"] = frames;
        renderer.reset();
        runner.reset();
        engine::Text::SetFontMetrics(nullptr);
        state.ResumeTiming();
    }
    state.counters["median_ms"] = Median(times) * 1000.0;
}
BENCHMARK(BM_StartToFirstGalleryFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
