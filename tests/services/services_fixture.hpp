/*
 * Gives service tests a headless engine whose analytics back ends are recording fakes. SetUp
 * installs the fakes and the main thread invoker but no manager, so a test can first adjust the
 * fakes and then call StartManager and Settle. Events sent through the app end up in the fakes'
 * `sent` lists, where the test reads them. The settings, the queues and the age flag outlive a
 * single test, so they are reset both before and after each one.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/services/analytics_manager.hpp"
#include "app/services/analytics_services.hpp"
#include "app/services/app_event_helper.hpp"
#include "app/services/gdpr_controller.hpp"
#include "app/services/main_thread_invoker.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/settings_store.hpp"
#include "platform/headless/headless_runner.hpp"

namespace services_test {

// The main analytics service as a test sees it: what it was sent, and a dependency check that
// answers from a thread of its own (or waits to be told).
class FakeMainAnalytics : public app::MainAnalyticsService {
public:
    std::string status = "Available";
    bool holdCheck = false;
    int checks = 0;
    // Filled only while holdCheck is set; calling it later delivers the answer that was held back.
    std::function<void(std::string)> heldDone;
    std::vector<std::pair<std::string, std::vector<app::MainAnalyticsEventParameter>>> sent;
    // Not owned: whoever sets it keeps the service alive. It stays null unless a test provides
    // one.
    app::RemoteConfigService* remote = nullptr;

    void CheckAndFixDependenciesAsync(std::function<void(std::string)> done) override {
        ++checks;
        if (holdCheck) {
            heldDone = std::move(done);
            return;
        }
        // The callback runs on a foreign thread, yet the join means it has finished before this
        // returns. That exercises the hand-over between threads while keeping the test repeatable.
        std::thread([done, s = status] { done(s); }).join();
    }
    void LogEvent(std::string_view name, const std::vector<app::MainAnalyticsEventParameter>& parameters) override {
        // The name is copied because a string_view need not outlive the call.
        sent.emplace_back(std::string(name), parameters);
    }
    app::RemoteConfigService* remoteConfig() override { return remote; }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : sent) out.push_back(e.first);
        return out;
    }
};

class FakeAttribution : public app::AttributionService {
public:
    int starts = 0;
    // The optional is stored as received, so a test can tell an event without values from one with
    // an empty map.
    std::vector<std::pair<std::string, std::optional<std::map<std::string, std::string>>>> sent;
    void Start(std::string_view) override { ++starts; }
    void SendEvent(std::string_view name, const std::optional<std::map<std::string, std::string>>& values) override {
        sent.emplace_back(std::string(name), values);
    }
};

// A headless engine with the invoker and, once Start() is called, the analytics manager.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test may have left before the engine exists, so the new runner
        // starts from a known state.
        engine::SettingsStore::Reset();
        app::MainThreadInvoker::Clear();
        app::AppEventHelper::ClearQueue();
        app::GDPRController::_neutralAgeRequired = false;
        runner = std::make_unique<platform::HeadlessRunner>();
        // Comes before any node is created, so files written by the test go to a temporary folder.
        runner->UseTempDataDir();
        main = std::make_shared<FakeMainAnalytics>();
        attribution = std::make_shared<FakeAttribution>();
        // The middle service is left out. The fixture shares ownership of the two fakes, so their
        // records stay readable throughout the test.
        app::AnalyticsServices::Install({main, nullptr, attribution});
        engine::Node::Create("MainThreadInvoker")->AddComponent<app::MainThreadInvoker>();
    }
    void TearDown() override {
        // The engine goes first, while the services are still installed; only then are they
        // removed and the queues emptied.
        runner.reset();
        app::AnalyticsServices::Install({});
        app::MainThreadInvoker::Clear();
        app::AppEventHelper::ClearQueue();
        app::GDPRController::_neutralAgeRequired = false;
        engine::SettingsStore::Reset();
    }

    app::AnalyticsManager* StartManager() {
        // Replaces the pointer without destroying an earlier manager, so a test that starts a
        // second one destroys the first itself.
        manager = engine::Node::Create("AnalyticsManager")->AddComponent<app::AnalyticsManager>();
        return manager;
    }
    // Start runs on the next frame, the queued start-up one frame later, the answer after that.
    void Settle(int frames = 6) { runner->RunFrames(frames); }

    static void LogMain(std::string_view name, bool once = false,
                        std::optional<std::vector<app::AppEventHelper::ParameterObject>> params = std::nullopt) {
        // Addresses the main service alone, so the event is expected in main->sent and not in
        // attribution->sent.
        app::AppEventHelper::LogEvent({app::AppEventHelper::AnalyticsType::MainAnalytics}, once, name, std::move(params));
    }

    std::unique_ptr<platform::HeadlessRunner> runner;
    std::shared_ptr<FakeMainAnalytics> main;
    std::shared_ptr<FakeAttribution> attribution;
    app::AnalyticsManager* manager = nullptr;
};

}  // namespace services_test
