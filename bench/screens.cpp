// Every screen of the app drawn on the software renderer at the reference size, 1080 x 1920, as
// the app shows it after a returning user's start: one row per screen with its median draw and
// "x_clear", its ratio to a bare SDL clear of the same frame measured in the same run. The
// leave_board row is the whole frame that leaves the board (its update and its drawing).
// Times are this thread's processor time, steadier than the wall clock on a shared machine.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/board/pixel_art.hpp"
#include "app/finish/choosing_background_view.hpp"
#include "app/finish/choosing_filter_view.hpp"
#include "app/finish/choosing_frame_view.hpp"
#include "app/finish/custimize_controls.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/loader_controller.hpp"
#include "app/scenes/app_scenes.hpp"
#include "app/services/gdpr_bridge.hpp"
#include "app/services/gdpr_controller.hpp"
#include "app/services/main_thread_invoker.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/tutorial_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/text.hpp"
#include "platform/desktop/desktop_consent_library.hpp"
#include "platform/headless/headless_runner.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/sdl_render_target.hpp"
#include "platform/sdl/ttf_font_metrics.hpp"

namespace {

// Most cases start a fresh App, drive it through the headless runner to the wanted screen and hand
// it to DrawRepeatedly, which times the draw alone. Those times go to the library by hand and into
// a list whose median Report publishes. BM_Clear leaves its own median in a shared static that
// Report divides by, so it has to run before the screens. An App sets process-wide state
// (settings, consent bridge, font metrics, scenes), so two must not live at once.
constexpr int kW = 1080, kH = 1920;

// Only the difference between two calls on the same thread means anything; work done by other
// threads is not counted.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Takes a copy, so sorting leaves the caller's list in measured order. An even count gives the
// upper middle value: {1, 2, 3, 4} yields v[2] = 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Stays 0 until BM_Clear has finished, for example when a filter leaves that row out; Report then
// omits x_clear instead of dividing by zero.
double& ClearMedian() {
    static double m = 0;
    return m;
}

// The null checks come first because the start-up loop calls this before the scenes have created
// either controller.
bool GalleryInteractive() {
    app::LoaderController* loader = app::LoaderController::loaderController;
    app::AllCategoriesController* gallery = app::AllCategoriesController::allCategoriesController;
    return loader && !loader->node()->activeSelf() && gallery && gallery->built() &&
           engine::SceneManager::GetActiveScene().name == app::kMainScene;
}

// The whole app started for a returning user who has given consent, with a renderer beside it.
struct App {
    // Declared ahead of the renderer, which is given a pointer to it and a reference to the
    // target, so both outlive it.
    platform::FontLibrary fonts{platform::FontLibrary::FindSystemFaces()};
    std::optional<platform::HeadlessRunner> runner;
    std::unique_ptr<platform::SdlRenderTarget> target = platform::SdlRenderTarget::Offscreen(kW, kH);
    std::optional<platform::SceneRenderer> renderer;

    // Stops on the loader's first frames when `toLoader`, else at the interactive gallery.
    explicit App(bool toLoader = false) {
        engine::Log::SetLevel(engine::LogLevel::Error);
        runner.emplace(kW, kH);
        renderer.emplace(*target, &fonts);
        engine::Text::SetFontMetrics(std::make_shared<platform::TtfFontMetrics>(fonts));
        const auto dir = runner->UseTempDataDir();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the store opens it.
        std::ofstream(dir / "settings.json")
            << R"({"values": {"userAgePrefsKey": 30, "prefsKeyCustomGdprFormAccepted": 1, "NUMBER_OF_ENTRIES_IN_APP": 3,)"
            << R"( "CURRENT_LANGUAGE_KEY": "ENGLISH"}, "version": 1})";
        engine::SettingsStore::Open(dir / "settings.json");
        // These statics outlive an App. Without setting them again, a later case would inherit
        // what an earlier one left and could start along another path.
        app::GDPRController::wasGdprOrNeutralAgeScreenShown = false;
        app::LoaderController::FirstEntryInMainScene = true;
        app::GDPRBridge::Install(std::make_shared<platform::DesktopConsentLibrary>(
            platform::DesktopConsentLibrary::Answer::NotRequired, std::chrono::milliseconds(0)));
        app::RegisterAppScenes();
        engine::SceneManager::LoadScene(0);
        // At most 1800 steps, so a start that never reaches the gallery cannot hang the program.
        for (int frame = 0; frame < 60 * 30 && !GalleryInteractive(); ++frame) {
            app::LoaderController* loader = app::LoaderController::loaderController;
            // The loader is looked up anew each frame because loading scenes can change it. At
            // frame 21, the earliest exit here, 21 steps have already run; returning also skips
            // the extra frames below.
            if (toLoader && loader && loader->node()->activeInHierarchy() && frame > 20) return;
            if (loader && loader->waitingForContinue()) loader->ContinueBtnClicked();
            runner->Step();
        }
        runner->RunFrames(30);
    }
    ~App() {
        // The renderer goes first, while the target and fonts it uses still exist, then the
        // runner. The font metrics are dropped in this body because the fonts are destroyed only
        // after it ends.
        renderer.reset();
        runner.reset();
        engine::Text::SetFontMetrics(nullptr);
        app::GDPRBridge::Install(nullptr);
        app::MainThreadInvoker::Clear();
        engine::SettingsStore::Reset();
    }

    double DrawSeconds() {
        const double t0 = ThreadCpuSeconds();
        renderer->Draw();
        return ThreadCpuSeconds() - t0;
    }
    // Needs an App started as far as the gallery, since the controller is used without a null
    // check.
    void OpenPicture() {
        app::AllCategoriesController::allCategoriesController->OpenPictureByCode(0, 0);
        runner->RunFrames(40);
    }
};

// Times are in seconds: a median of 0.012 shows as 12 ms, and against a clear of 0.001 gives an
// x_clear of 12.
void Report(benchmark::State& state, const std::vector<double>& times) {
    const double med = Median(times);
    state.counters["median_ms"] = med * 1000.0;
    if (ClearMedian() > 0) state.counters["x_clear"] = med / ClearMedian();
}

// Draws the same frame again and again; `between` runs untimed before each draw.
void DrawRepeatedly(benchmark::State& state, App& a, const std::function<void()>& between = {}) {
    a.renderer->Draw();  // first draw uploads textures and fills caches
    std::vector<double> times;
    for (auto _ : state) {
        if (between) between();
        const double s = a.DrawSeconds();
        times.push_back(s);
        // The rows are registered with manual time, so this value is what the library reports and
        // counts towards the minimum time.
        state.SetIterationTime(s);
    }
    Report(state, times);
}

void BM_Clear(benchmark::State& state) {
    auto target = platform::SdlRenderTarget::Offscreen(kW, kH);
    SDL_Renderer* r = target->renderer();
    std::vector<double> times;
    for (auto _ : state) {
        const double t0 = ThreadCpuSeconds();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
        SDL_RenderClear(r);
        // SDL queues render commands; without the flush the clock could stop before the clear was
        // carried out.
        SDL_RenderFlush(r);
        const double s = ThreadCpuSeconds() - t0;
        times.push_back(s);
        state.SetIterationTime(s);
    }
    // The library may call this function several times with growing iteration counts; the last
    // call's median is the one kept.
    ClearMedian() = Median(times);
    state.counters["median_ms"] = ClearMedian() * 1000.0;
}

void BM_Screen_tutorial(benchmark::State& state) {
    App a;
    app::TutorialController::tutorialController->Activate(true);
    a.runner->RunSeconds(1.5);
    DrawRepeatedly(state, a);
}

void Dialog(benchmark::State& state, app::DialogController::DialogMode mode) {
    App a;
    app::DialogController::dialogController->ActivateDialog(mode);
    a.runner->RunSeconds(1.0);
    DrawRepeatedly(state, a);
}
void BM_Screen_settings(benchmark::State& state) { Dialog(state, app::DialogController::DialogMode::SettingsDialog); }
void BM_Screen_rate(benchmark::State& state) { Dialog(state, app::DialogController::DialogMode::RateDialog); }

void BM_Screen_my_works_dialog(benchmark::State& state) {
    App a;
    app::AllCategoriesController* gallery = app::AllCategoriesController::allCategoriesController;
    // The key is the first category's name followed by "0"; at(0) throws if there are no
    // categories.
    gallery->OpenChooseActionDialogMyWorks(gallery->categoryNames.at(0) + "0");
    a.runner->RunSeconds(1.0);
    DrawRepeatedly(state, a);
}

void BM_Screen_gallery(benchmark::State& state) {
    App a;
    DrawRepeatedly(state, a);
}

// A finger drags the gallery up and down; each frame is drawn after the content moved.
void BM_Screen_gallery_scroll(benchmark::State& state) {
    App a;
    const float x = kW * 0.5f, y0 = kH * 0.35f;
    // The press gets a step of its own before the first move. Down, move and up must share the
    // finger id 7.
    a.runner->TouchDown(7, x, y0);
    a.runner->Step();
    int frame = 0;
    DrawRepeatedly(state, a, [&] {
        // A triangle wave of 120 frames at 8 pixels a frame: y runs from 672 at phase 0 to 1152 at
        // phase 60 and back to 680 at phase 119, so the finger never jumps.
        const int phase = frame++ % 120;
        const float y = y0 + static_cast<float>(phase < 60 ? phase : 120 - phase) * 8.0f;
        a.runner->TouchMove(7, x, y);
        a.runner->Step();
    });
    a.runner->TouchUp(7);
    a.runner->Step();
}

void BM_Screen_loader(benchmark::State& state) {
    // The runner is not stepped again after this, so the loader stays at the same point for each
    // draw.
    App a(true);
    DrawRepeatedly(state, a);
}

void BM_Screen_customize(benchmark::State& state) {
    App a;
    a.OpenPicture();
    app::PixelArt::pixelArt->ColorAllFields();
    a.runner->RunSeconds(4.0);
    app::PixelArt::pixelArt->ContinueButtonOnFinieshedColoringClicked();
    a.runner->RunFrames(2);
    // Closes any dialog left open, so that none is drawn over the customize screen.
    if (app::DialogController* d = app::DialogController::dialogController) d->DeactivateAllDialogs();
    app::CustimizeControls::custimizeControls->Activate(true);
    a.runner->RunFrames(2);
    // An effect, a background and a frame are all applied, so the measured draw includes the three
    // together.
    app::ChoosingFilterView::choosingFilterView->SetEffect("0");
    app::ChoosingBackgroundView::choosingBackgroundView->SetBackground("0");
    app::ChoosingFrameView::choosingFrameView->SetFrame("0");
    a.runner->RunSeconds(1.0);
    DrawRepeatedly(state, a);
}

void BM_Screen_board_fit(benchmark::State& state) {
    App a;
    a.OpenPicture();
    DrawRepeatedly(state, a);
}

// The frame in which the back key leaves the board: its update (saving, tiles, reminder image)
// and its drawing.
void BM_Screen_leave_board(benchmark::State& state) {
    // One App serves all iterations; each pass opens the picture again after the last one left it.
    App a;
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        a.OpenPicture();
        // An untimed draw of the board first, so its first-draw work stays out of the measured
        // frame.
        a.renderer->Draw();
        a.runner->PressBack();
        state.ResumeTiming();
        const double t0 = ThreadCpuSeconds();
        a.runner->Step();
        a.renderer->Draw();
        const double s = ThreadCpuSeconds() - t0;
        times.push_back(s);
        state.SetIterationTime(s);
    }
    // Looked at once, after the loop. A missing board counts as left; one still active marks the
    // row as an error.
    if (app::AllCategoriesController::allCategoriesController &&
        app::PixelArt::pixelArt && app::PixelArt::pixelArt->node()->activeInHierarchy())
        state.SkipWithError("the back key did not leave the board");
    Report(state, times);
}

}  // namespace

// Benchmarks run in registration order by default, so this one stays first to have the clear
// median ready for the rows below.
BENCHMARK(BM_Clear)->Name("Clear")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Screen_tutorial)->Name("BM_Screen/tutorial")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Screen_settings)->Name("BM_Screen/settings")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Screen_my_works_dialog)->Name("BM_Screen/my_works_dialog")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Screen_rate)->Name("BM_Screen/rate")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Screen_gallery)->Name("BM_Screen/gallery")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Screen_gallery_scroll)->Name("BM_Screen/gallery_scroll")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Screen_loader)->Name("BM_Screen/loader")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Screen_customize)->Name("BM_Screen/customize")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Screen_board_fit)->Name("BM_Screen/board_fit")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
// A fixed count, because each pass also spends 40 untimed frames opening the picture, which a
// minimum time would not count. With 15 times the median is the eighth smallest.
BENCHMARK(BM_Screen_leave_board)->Name("BM_Screen/leave_board")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

BENCHMARK_MAIN();
