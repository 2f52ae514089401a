/*
 * Gives each start-up test an app without a window and without traces of the test before. SetUp
 * clears the settings, the queued main-thread calls and the static flags, then puts in a log sink,
 * a runner and the scenes; TearDown takes these down again. A test picks the consent answer with
 * InstallLibrary, loads a scene and steps the runner. What the app logs passes through the sink
 * into `log` and `events`, where the test looks for it.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/gallery/loader_controller.hpp"
#include "app/scenes/app_scenes.hpp"
#include "app/services/consent_library.hpp"
#include "app/services/gdpr_bridge.hpp"
#include "app/services/gdpr_controller.hpp"
#include "app/services/localization_manager.hpp"
#include "app/services/main_thread_invoker.hpp"
#include "app/services/miscellaneous_helper.hpp"
#include "engine/core/log.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/scene/scene_manager.hpp"
#include "platform/headless/headless_runner.hpp"

namespace app_test {

// A consent library that answers as told: at once on the caller's thread, from a thread of its
// own, twice, or never.
class ScriptedConsentLibrary : public app::ConsentLibrary {
public:
    enum class Answer { Own, Accepted, NotRequired, Silent };
    Answer answer = Answer::Own;
    bool fromThread = false;
    bool twice = false;
    int requests = 0;
    bool lastUnderAge = false;
    // A copy of the latest callbacks, with which a test can still answer after a Silent request.
    app::ConsentLibrary::Callbacks kept;

    // The request is recorded before the Silent case returns, so unanswered requests are counted
    // too. Own has no branch of its own: it is what remains when the answer is neither Accepted
    // nor NotRequired.
    void RequestGDPRStatus(bool underAge, Callbacks callbacks) override {
        ++requests;
        lastUnderAge = underAge;
        kept = callbacks;
        if (answer == Answer::Silent) return;
        auto reply = answer == Answer::Accepted      ? callbacks.ConsentFormAccepted
                     : answer == Answer::NotRequired ? callbacks.ConsentFormNotRequired
                                                     : callbacks.PresentCustomGdprFormIfNeeded;
        const int times = twice ? 2 : 1;
        if (fromThread) {
            // The join means the replies are over when the request returns, though they ran on
            // another thread.
            std::thread([reply, times] {
                for (int i = 0; i < times; ++i) reply();
            }).join();
        } else {
            for (int i = 0; i < times; ++i) reply();
        }
    }
};

// The four scenes on the virtual clock, with a light main scene that builds in a few steps, and
// every analytics event the bridge logs.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SettingsStore::Reset();
        app::MainThreadInvoker::Clear();
        app::GDPRController::wasGdprOrNeutralAgeScreenShown = false;
        app::GDPRController::_neutralAgeRequired = false;
        app::LoaderController::FirstEntryInMainScene = true;
        app::LocalizationManager::Invalidate();
        events.clear();
        log.clear();
        mainBuilds = 0;
        // In place before the runner is created, so lines logged during its creation are caught as
        // well. SetSink returns the former sink, which TearDown needs.
        previousSink = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) {
            // Log lines can come from other threads, so the sink and Logged share this lock.
            std::lock_guard<std::mutex> guard(logLock);
            constexpr std::string_view prefix = "analytics event ";
            // The line "analytics event x" adds "x" to events and the whole line to log.
            if (line.starts_with(prefix)) events.emplace_back(line.substr(prefix.size()));
            log.emplace_back(line);
        });
        runner = std::make_unique<platform::HeadlessRunner>(screenWidth, screenHeight);
        runner->UseTempDataDir();
        app::RegisterAppScenes();
        // Registered after the app's own scenes so that this builder is the one given last for the
        // main scene.
        engine::SceneManager::Register(app::kMainScene, [this](engine::SceneBuild& build) {
            ++mainBuilds;
            // Four empty steps spread the build out, so that the scene is not finished in a single
            // one.
            for (int i = 0; i < 4; ++i) build.Then([](engine::SceneBuild&) {});
        });
    }
    void TearDown() override {
        // The runner goes first, while the library and the sink it may still use are in place. The
        // sink captures `this`, so it must be replaced before the fixture is gone.
        runner.reset();
        app::GDPRBridge::Install(nullptr);
        app::MainThreadInvoker::Clear();
        engine::Log::SetSink(previousSink);
        engine::SettingsStore::Reset();
    }

    void InstallLibrary(ScriptedConsentLibrary::Answer answer) {
        // The fixture keeps a share of the library, so a test can read its counters or change its
        // answer after installing it.
        library = std::make_shared<ScriptedConsentLibrary>();
        library->answer = answer;
        app::GDPRBridge::Install(library);
    }
    std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name; }
    bool Logged(std::string_view text) {
        std::lock_guard<std::mutex> guard(logLock);
        for (const auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    int screenWidth = 1080, screenHeight = 1920;  // set before SetUp for another screen
    std::unique_ptr<platform::HeadlessRunner> runner;
    std::shared_ptr<ScriptedConsentLibrary> library;
    std::vector<std::string> events;
    std::vector<std::string> log;
    std::mutex logLock;
    int mainBuilds = 0;
    engine::Log::Sink previousSink;
};

}  // namespace app_test
