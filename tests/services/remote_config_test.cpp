/*
 * Drives the remote configuration from service creation to activation and checks what the
 * controller's readers return along the way. Use builds a service and hands it to main,
 * StartManager sets the sequence going, RunUntilActive steps it until the log reports activation,
 * and Reader then asks a controller. The sources set flags to false whose default is true, so a
 * reading shows where it came from: false was fetched, true is the default. The log is shared by
 * all rounds of a test and has to be cleared before each restart.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/services/remote_config_bridge.hpp"
#include "app/services/remote_config_controller.hpp"
#include "engine/io/data_folder.hpp"
#include "app/services/web_request.hpp"
#include "platform/desktop/curl_web_client.hpp"
#include "platform/desktop/desktop_remote_config.hpp"
#include "tests/platform/local_http_server.hpp"
#include "services_fixture.hpp"

namespace services_test {
namespace {

namespace fs = std::filesystem;
using app::RemoteConfigBridge;

// The desktop's remote values in the test's data folder, read from `source`.
class RemoteConfigTest : public ServicesTest {
protected:
    // main keeps a raw pointer, so `remote` has to live as long as a manager may ask it. Assigning
    // a new service releases the fixture's hold on the old one, which is why the tests destroy the
    // old manager before calling this again.
    void Use(std::string source, platform::DesktopRemoteConfig::HttpGet http = {}) {
        remote = std::make_shared<platform::DesktopRemoteConfig>(engine::DataFolder::Path(), std::move(source), std::move(http));
        main->remote = remote.get();
    }
    // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of
    // its statement, so the file is complete when the path is returned.
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path p = engine::DataFolder::Path() / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Ready, defaults given, fetched on a worker thread and activated on the interface thread.
    // The bound is generous: a loaded machine or a sanitizer build can keep the worker waiting.
    void RunUntilActive(std::chrono::milliseconds step = std::chrono::milliseconds(1)) {
        // Running into the deadline is not reported here: the loop just ends, so callers assert
        // activated() afterwards.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!activated() && std::chrono::steady_clock::now() < deadline) {
            Settle(1);
            std::this_thread::sleep_for(step);
        }
    }
    // The line stays in the capture until log.Clear(). Without that call a second start in the
    // same test would look active at once, and RunUntilActive would return without stepping.
    bool activated() { return log.Contains("remote configuration: activation"); }
    // Calls the given reader on a controller made for this one call, so nothing kept in a
    // controller object can colour the answer.
    bool Reader(bool (app::RemoteConfigController::*read)() const) { return (app::RemoteConfigController{}.*read)(); }

    engine::ScopedLogCapture log;
    std::shared_ptr<platform::DesktopRemoteConfig> remote;
};

TEST_F(RemoteConfigTest, DefaultsBeforeTheServiceIsReady) {
    Use(Write("rc.json", R"({"force_update": false, "show_tutorial": false})").string());
    // Holds back readiness. The file says false for both flags, so the true readings below can
    // only be the defaults.
    main->holdCheck = true;
    StartManager();
    Settle();
    EXPECT_FALSE(manager->remoteConfigInitialized);
    EXPECT_TRUE(Reader(&app::RemoteConfigController::ForceUpdate));
    EXPECT_TRUE(Reader(&app::RemoteConfigController::ShowTutorial));
}

TEST_F(RemoteConfigTest, ActivatedValuesWithWrongKindsReadAsDefaults) {
    // Only force_update has the kind its reader wants. A text and a number stand where booleans
    // belong, and those two readers are expected to fall back to true rather than convert "no" or
    // 0 to false.
    Use(Write("rc.json", R"({"force_update": false, "background_music": "no", "show_intro": 0, "other": [1]})").string());
    StartManager();
    RunUntilActive();
    ASSERT_TRUE(activated());
    EXPECT_TRUE(manager->remoteConfigInitialized);
    EXPECT_FALSE(Reader(&app::RemoteConfigController::ForceUpdate));
    EXPECT_TRUE(Reader(&app::RemoteConfigController::BackgroundMusic));
    EXPECT_TRUE(log.Contains("\"background_music\" is a text", engine::LogLevel::Warn));
    EXPECT_TRUE(Reader(&app::RemoteConfigController::ShowIntro));
    EXPECT_TRUE(Reader(&app::RemoteConfigController::ShowTutorial)) << "not on the server: the default";
    // Other kinds through the bridge.
    EXPECT_EQ(std::get<std::string>(*RemoteConfigBridge::ReturnSimpleRCData("background_music", RemoteConfigBridge::Type::String)), "no");
    EXPECT_EQ(std::get<float>(*RemoteConfigBridge::ReturnSimpleRCData("show_intro", RemoteConfigBridge::Type::Single)), 0.0f);
    // The same key was just read as a Single, so the empty result comes from the requested type
    // and not from the value.
    EXPECT_FALSE(RemoteConfigBridge::ReturnSimpleRCData("show_intro", RemoteConfigBridge::Type::Double));
    EXPECT_TRUE(log.Contains("ReturnSimpleRCData - dataType is not a valid type", engine::LogLevel::Error));
    // The good fetch is kept for runs whose fetch fails.
    EXPECT_TRUE(fs::exists(engine::DataFolder::Path() / platform::DesktopRemoteConfig::kCacheFile));
}

TEST_F(RemoteConfigTest, FailedFetchStillActivatesTheDefaults) {
    // The padding alone is kMaxBytes long, so the whole text exceeds the limit by the length of
    // the rest. It is valid JSON, which leaves its size as the only ground for refusal.
    const std::string big = "{\"force_update\": false, \"pad\": \"" + std::string(platform::DesktopRemoteConfig::kMaxBytes, 'x') + "\"}";
    struct Case {
        const char* what;
        std::string source;
    } cases[] = {
        {"missing file", (engine::DataFolder::Path() / "absent.json").string()},
        {"bad JSON", Write("bad.json", "{\"force_update\": fal").string()},
        {"not an object", Write("list.json", "[false]").string()},
        {"over 1 MiB", Write("big.json", big).string()},
        {"a folder", engine::DataFolder::Path().string()},
        {"file:// relative", "file://rc.json"},
        {"unknown scheme", "ftp://example.org/rc.json"},
        {"no source", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        app::AppEventHelper::ClearQueue();
        // There is no manager in the first round. Later rounds destroy the previous one and run a
        // step before Use replaces the service it was started with.
        if (manager) engine::Node::Destroy(manager->node());
        Settle(1);
        Use(c.source);
        StartManager();
        RunUntilActive();
        ASSERT_TRUE(activated());
        EXPECT_TRUE(log.Contains("fetch failed", engine::LogLevel::Warn));
        // bad.json breaks off inside "fal" and big.json says false in full, so a service that used
        // part of a refused file would show up here as false.
        EXPECT_TRUE(Reader(&app::RemoteConfigController::ForceUpdate));
    }
}

TEST_F(RemoteConfigTest, ServerAnswersThroughTheWebClient) {
    app::WebRequests::Install(std::make_shared<platform::CurlWebClient>());
    platform_test::LocalHttpServer server;
    using S = platform_test::LocalHttpServer;
    server.Answer("/rc.json", S::Ok(R"({"force_update": false, "show_intro": false})"));
    server.Answer("/bad.json", S::Ok("{\"force_update\": fal"));
    server.Answer("/big.json", S::Ok("{\"force_update\": false, \"pad\": \"" + std::string(platform::DesktopRemoteConfig::kMaxBytes, 'x') + "\"}"));
    // A complete raw response: the transfer itself succeeds, and only the status tells that it
    // failed.
    server.Answer("/error.json", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    server.Answer("/silent.json", S::kSilent);
    server.Start();
    // No answer is registered for /missing.json, and that too has to count as a failed fetch.
    struct Case {
        const char* path;
        bool fetched;
    } cases[] = {{"/rc.json", true}, {"/missing.json", false}, {"/error.json", false}, {"/bad.json", false}, {"/big.json", false}, {"/silent.json", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log.Clear();
        if (manager) engine::Node::Destroy(manager->node());
        Settle(1);
        // The first round succeeds and leaves a cache file. If it stayed, the failing rounds would
        // read false from it instead of the default true.
        fs::remove(engine::DataFolder::Path() / platform::DesktopRemoteConfig::kCacheFile);
        // The 800 ms limit lets the silent address fail long before the 30 s bound of
        // RunUntilActive.
        Use(server.Url(c.path), platform::DesktopRemoteConfig::ThroughWebClient(std::chrono::milliseconds(800)));
        StartManager();
        RunUntilActive(std::chrono::milliseconds(5));
        ASSERT_TRUE(activated());
        // One flag settles three results: a good fetch logs no warning and both readers give
        // false, while a failed one logs the warning and both give true.
        EXPECT_EQ(log.Contains("fetch failed", engine::LogLevel::Warn), !c.fetched);
        EXPECT_EQ(Reader(&app::RemoteConfigController::ForceUpdate), !c.fetched);
        EXPECT_EQ(Reader(&app::RemoteConfigController::ShowIntro), !c.fetched);
    }
    app::WebRequests::Install(nullptr);
}

// A source that never answered kept the process alive up to the 10 s limit after the run ended.
TEST_F(RemoteConfigTest, TheEndOfTheRunCancelsATransferThatNeverAnswers) {
    app::WebRequests::Install(std::make_shared<platform::CurlWebClient>());
    platform_test::LocalHttpServer server;
    server.Answer("/silent.json", platform_test::LocalHttpServer::kSilent);
    server.Start();
    // Held by a unique_ptr of the test's own, so that reset() below runs the destructor at a known
    // moment.
    auto config = std::make_unique<platform::DesktopRemoteConfig>(engine::DataFolder::Path(), server.Url("/silent.json"),
                                                                  platform::DesktopRemoteConfig::ThroughWebClient());
    std::atomic<bool> answered{false};
    // The callback writes to a local variable, so the fetch must be over before the test returns.
    // It may arrive on another thread, hence the atomic.
    config->FetchAsync(0, [&](bool) { answered = true; });
    // Gives the transfer time to get under way, so that the reset meets one in progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    config.reset();
    // Five seconds is half the transfer's own limit, so a destructor that sat the limit out would
    // fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the run waited on the transfer";
    EXPECT_TRUE(answered) << "the fetch ends, as failed";
    app::WebRequests::Install(nullptr);
}

TEST_F(RemoteConfigTest, FailedFetchFallsBackToTheLastGoodOne) {
    const fs::path good = Write("rc.json", R"({"show_intro": false})");
    Use("file://" + good.string());
    StartManager();
    RunUntilActive();
    // Proves that the first run really fetched the value. Without it the second half would say
    // nothing about the kept copy.
    ASSERT_FALSE(Reader(&app::RemoteConfigController::ShowIntro));

    engine::Node::Destroy(manager->node());
    Settle(1);
    log.Clear();
    // With the source gone the second fetch can only fail. As the default is true, the false read
    // at the end must come from the values kept by the first run.
    fs::remove(good);
    Use(good.string());
    StartManager();
    RunUntilActive();
    ASSERT_TRUE(activated());
    EXPECT_FALSE(Reader(&app::RemoteConfigController::ShowIntro));
}

// A service whose fetch answers only when told, to look at the readers in between.
class HeldRemoteConfig : public app::RemoteConfigService {
public:
    std::map<std::string, app::RemoteValue> defaults;
    // Set once a fetch has been asked for, so the test also uses it to see that the sequence got
    // that far.
    Done fetchDone;
    bool active = false;
    void SetDefaultsAsync(std::map<std::string, app::RemoteValue> d, Done done) override {
        defaults = std::move(d);
        // Answers from another thread, yet joins it, so the callback has finished before this
        // method returns.
        std::thread([done] { done(true); }).join();
    }
    void FetchAsync(std::int64_t expiration, Done done) override {
        EXPECT_EQ(expiration, 0) << "every run asks afresh";
        fetchDone = std::move(done);
    }
    void ActivateAsync(Done done) override {
        active = true;
        done(true);
    }
    std::optional<app::RemoteValue> GetValue(std::string_view key) const override {
        // Comes before the defaults, so force_update turns from its default to false at the moment
        // of activation. The other keys keep reading their defaults.
        if (active && key == "force_update") return app::RemoteValue{false};
        if (auto it = defaults.find(std::string(key)); it != defaults.end()) return it->second;
        return std::nullopt;  // what an unset value would read as
    }
};

TEST_F(RemoteConfigTest, BetweenReadinessAndActivationReadersGetTheDefaults) {
    HeldRemoteConfig held;
    main->remote = &held;
    StartManager();
    Settle();
    ASSERT_TRUE(manager->remoteConfigInitialized);
    ASSERT_TRUE(held.fetchDone);
    EXPECT_TRUE(Reader(&app::RemoteConfigController::ForceUpdate));
    EXPECT_TRUE(Reader(&app::RemoteConfigController::ShowTutorial));
    // Fails the fetch from another thread. The steps that follow give the manager time to act on
    // the answer and activate.
    std::thread([done = held.fetchDone] { done(false); }).join();
    Settle(3);
    EXPECT_TRUE(held.active) << "a failed fetch is still followed by the activation";
    EXPECT_FALSE(Reader(&app::RemoteConfigController::ForceUpdate));
}

TEST_F(RemoteConfigTest, UnderAgeUserReadsDefaultsAllRun) {
    app::GDPRController::_neutralAgeRequired = true;
    Use(Write("rc.json", R"({"force_update": false})").string());
    StartManager();
    // A fixed number of steps, because RunUntilActive would wait out its whole 30 s for an
    // activation that is not expected.
    Settle(20);
    EXPECT_FALSE(manager->remoteConfigInitialized);
    EXPECT_TRUE(Reader(&app::RemoteConfigController::ForceUpdate));
}

}  // namespace
}  // namespace services_test
