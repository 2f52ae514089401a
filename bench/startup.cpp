// Start of a run to the first interactive gallery frame for a returning user who has given
// consent: the consent scene, the bridge and loader, the loader scene and the main scene with
// the gallery's first build, headless on the virtual clock. Reports the machine time of the whole
// way, the longest single frame on the way (the loader's bar must keep moving: none over 50 ms)
// and the virtual seconds the start-up takes, most of it the loader's fixed request phase.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/loader_controller.hpp"
#include "app/scenes/app_scenes.hpp"
#include "app/services/gdpr_bridge.hpp"
#include "app/services/gdpr_controller.hpp"
#include "app/services/main_thread_invoker.hpp"
#include "engine/core/node.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/scene/scene_manager.hpp"
#include "platform/desktop/desktop_consent_library.hpp"
#include "platform/headless/headless_runner.hpp"

namespace {

using Clock = std::chrono::steady_clock;

bool GalleryInteractive() {
    app::LoaderController* loader = app::LoaderController::loaderController;
    app::AllCategoriesController* gallery = app::AllCategoriesController::allCategoriesController;
    return loader && !loader->node()->activeSelf() && gallery && gallery->built() &&
           engine::SceneManager::GetActiveScene().name == app::kMainScene;
}

void BM_StartToInteractiveGallery(benchmark::State& state) {
    double worstFrameMs = 0, virtualSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto runner = std::make_unique<platform::HeadlessRunner>();
        const auto dir = runner->UseTempDataDir();
        std::ofstream(dir / "settings.json")
            << R"({"values": {"userAgePrefsKey": 30, "prefsKeyCustomGdprFormAccepted": 1, "NUMBER_OF_ENTRIES_IN_APP": 3,)"
            << R"( "CURRENT_LANGUAGE_KEY": "ENGLISH"}, "version": 1})";
        engine::SettingsStore::Open(dir / "settings.json");
        app::GDPRController::wasGdprOrNeutralAgeScreenShown = false;
        app::LoaderController::FirstEntryInMainScene = true;
        app::GDPRBridge::Install(std::make_shared<platform::DesktopConsentLibrary>(
            platform::DesktopConsentLibrary::Answer::NotRequired, std::chrono::milliseconds(0)));
        app::RegisterAppScenes();
        state.ResumeTiming();

        const double startVirtual = runner->realtime();
        engine::SceneManager::LoadScene(0);
        for (int frame = 0; frame < 60 * 30 && !GalleryInteractive(); ++frame) {
            app::LoaderController* loader = app::LoaderController::loaderController;
            // The returning user taps Continue as soon as it shows.
            if (loader && loader->waitingForContinue()) loader->ContinueBtnClicked();
            const auto t0 = Clock::now();
            runner->Step();
            worstFrameMs = std::max(worstFrameMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        if (!GalleryInteractive()) state.SkipWithError("the gallery never became interactive");
        virtualSeconds = runner->realtime() - startVirtual;

        state.PauseTiming();
        runner.reset();
        app::GDPRBridge::Install(nullptr);
        app::MainThreadInvoker::Clear();
        engine::SettingsStore::Reset();
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worstFrameMs;
    state.counters["virtual_s"] = virtualSeconds;
}
BENCHMARK(BM_StartToInteractiveGallery)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
