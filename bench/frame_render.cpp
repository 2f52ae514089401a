// Frame drawing on the software renderer at the reference size, 1080 x 1920: the coloring screen
// as the app loads it on a 150 x 150 and a 512 x 512 picture, zoomed out (the opening view) and
// zoomed in to the smallest camera size, next to two floors of the same screen size: a camera
// clearing the screen and nothing else ("x_empty"), and the coloring screen with its bars and
// buttons but no picture on the board ("x_screen"). The aim is every board frame within 4x.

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

// Builds one of three scenes offscreen, lets it settle, then draws the same state over and over
// and times only the draw. Scene owns the engine, target and renderer for one benchmark run;
// Measure collects the draw times and reduces them to a median. The medians of the two floors stay
// in function statics, from which later benchmarks form their ratios, so the floors have to run
// before the boards. No engine frame is stepped between draws, which leaves updates out of the
// figures.
constexpr int kW = 1080, kH = 1920, kColors = 20;

// Diagonal bands of every number, none colored yet.
std::shared_ptr<app::PixelArtPhotoHolder> BigPicture(int kSide) {
    auto r = std::make_shared<app::PixelArtPhotoHolder>();
    r->width = r->height = kSide;
    r->fields.assign(r->CellCount(), 0);
    r->isColored.assign(r->CellCount(), 0);
    // Integer division makes bands seven steps wide: x = 10, y = 2 gives 14 / 7 = 2. The remainder
    // keeps each number below kColors, within the colors pushed next.
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y)
            r->fields[app::PixelArtPhotoHolder::CellIndex(x, y, kSide)] = static_cast<std::int16_t>((x + 2 * y) / 7 % kColors);
    // The factors keep every channel within 0 to 1 for 20 colors: the last, k = 19, is 0.96, 0.33,
    // 0.68. More colors would need smaller steps.
    for (int k = 0; k < kColors; ++k)
        r->colors.push_back({0.2f + 0.04f * k, 0.9f - 0.03f * k, 0.3f + 0.02f * k, 1});
    return r;
}

// Member order matters: the renderer is given the target and the address of the fonts, so both are
// declared before it and outlive it. The runner and renderer are optional so that the constructor
// can choose when each starts and the destructor when each ends.
struct Scene {
    platform::FontLibrary fonts{platform::FontLibrary::FindSystemFaces()};
    std::optional<platform::HeadlessRunner> runner;
    std::unique_ptr<platform::SdlRenderTarget> target = platform::SdlRenderTarget::Offscreen(kW, kH);
    std::optional<platform::SceneRenderer> renderer;
    engine::Camera* camera = nullptr;

    // side 0: the coloring screen with an empty board; negative: a bare clearing camera.
    explicit Scene(int side) {
        const bool board = side >= 0;
        engine::Log::SetLevel(engine::LogLevel::Error);
        runner.emplace(kW, kH);
        renderer.emplace(*target, &fonts);
        engine::Text::SetFontMetrics(std::make_shared<platform::TtfFontMetrics>(fonts));
        // The captures are by value, so the registered builder holds no reference to the
        // constructor's arguments.
        engine::SceneManager::Register("Bench", [board, side](engine::SceneBuild&) {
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
            // For side 0 the category exists but holds no picture, which leaves the bars and
            // buttons over an empty board.
            if (side > 0) gallery->multiHolder[0].newHolder = {BigPicture(side)};
            gallery->nameOfCurrentPhoto = "Bench0";
            auto parts = app::LoadColoringScreen();
            for (int i = 0; i < app::PixelArt::kInitialPoolSize; ++i) parts.board->AddFieldToPool(i);
        });
        engine::SceneManager::LoadScene("Bench");
        // Runs a frame after the load, before the screen controllers are reached through their
        // static pointers below.
        runner->Step();
        if (board) {
            // The picture is chosen before the screen is activated, since activation takes no
            // picture argument. The three frames after it keep the opening work out of the timed
            // draws.
            app::PixelArt::currentCategory = 0;
            app::PixelArt::currentImage = 0;
            app::PixelColoringScreenController::pixelColoringScreenController->ActivateScreen(true);
            runner->RunFrames(3);
            // Stays null for the bare clearing scene, so only board scenes may use it.
            camera = app::ColoringControll::coloringControll->panCamera;
        }
    }
    // Takes the renderer down while the scene still exists, then the engine. The font metrics are
    // static and were built on this scene's fonts, so they are cleared before the fonts member
    // goes.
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

// Takes a copy because sorting would reorder the caller's times. An even count gives the upper
// middle value: 1, 2, 3, 4 yields 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Zero means not measured yet; Measure then leaves the ratio out instead of dividing by it.
double& EmptyMedian() {
    static double m = 0;
    return m;
}
double& ScreenMedian() {
    static double m = 0;
    return m;
}

enum class Kind { Empty, Screen, Board };

// Reports each draw's own time as the iteration time, so the vector's bookkeeping is not counted.
// Each kind returns once its counters are set: the empty frame has no ratio, the screen only
// x_empty, a board both.
void Measure(benchmark::State& state, Scene& scene, Kind kind) {
    std::vector<double> times;
    for (auto _ : state) {
        double s = scene.DrawOnceSeconds();
        times.push_back(s);
        state.SetIterationTime(s);
    }
    double med = Median(times);
    state.counters["median_ms"] = med * 1000.0;
    if (kind == Kind::Empty) {
        // The library may call a benchmark several times while it settles on an iteration count;
        // each call overwrites the value, so the last one stands.
        EmptyMedian() = med;
        return;
    }
    if (EmptyMedian() > 0) state.counters["x_empty"] = med / EmptyMedian();
    if (kind == Kind::Screen) {
        ScreenMedian() = med;
        return;
    }
    if (ScreenMedian() > 0) state.counters["x_screen"] = med / ScreenMedian();
    // Read after the loop, so these describe the drawn board and not a sum over iterations.
    const auto& st = scene.renderer->stats();
    state.counters["calls"] = static_cast<double>(st.batches);
    state.counters["parts"] = static_cast<double>(st.worldParts);
    state.counters["digits"] = static_cast<double>(st.digits);
    state.counters["fill_screens"] = st.filledScreens;
}

void BM_EmptyFrame(benchmark::State& state) {
    Scene scene(-1);
    Measure(state, scene, Kind::Empty);
}

void BM_ScreenWithoutPicture(benchmark::State& state) {
    Scene scene(0);
    Measure(state, scene, Kind::Screen);
}

void BM_BoardZoomedOut(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    Measure(state, scene, Kind::Board);
}

void BM_BoardZoomedIn(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    // Set after the scene has settled and with no frame stepped afterwards, so the first timed
    // draw already uses this view.
    scene.camera->orthographicSize = 0.09f;
    scene.camera->node()->SetLocalPosition({0.4f, -0.3f, -9.5f});
    Measure(state, scene, Kind::Board);
}

}  // namespace

// Registration order is run order, so the two floors stay first. UseManualTime is needed for the
// times Measure sets to count. If a filter skips a floor, the boards still run, without that
// ratio.
BENCHMARK(BM_EmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScreenWithoutPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BoardZoomedOut)->Arg(150)->Arg(512)->ArgName("side")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BoardZoomedIn)->Arg(150)->Arg(512)->ArgName("side")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
