#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

// The outside analytics, attribution and remote-configuration services, as the app sees them.
// The platform installs its own (the desktop writes local files); without one every call does
// nothing and the main service never reports ready.

// One converted parameter of the main service: an integer, a floating-point number or a text.
struct MainAnalyticsEventParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};

// A value the remote-configuration service holds under a key, as it came from the server.
using RemoteValue = std::variant<bool, std::int64_t, double, std::string>;

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    using Done = std::function<void(bool ok)>;
    // Each call may answer on a worker thread; `done` runs exactly once.
    virtual void SetDefaultsAsync(std::map<std::string, RemoteValue> defaults, Done done) = 0;
    // Fetches from the server; zero expiration asks afresh.
    virtual void FetchAsync(std::int64_t cacheExpirationSeconds, Done done) = 0;
    virtual void ActivateAsync(Done done) = 0;
    // The active value of `key`, or the in-app default when none was fetched; nullopt when neither.
    virtual std::optional<RemoteValue> GetValue(std::string_view key) const = 0;
    // Why the last fetch failed, for the log; empty when it did not.
    virtual std::string lastFetchProblem() const { return {}; }
};

class MainAnalyticsService {
public:
    virtual ~MainAnalyticsService() = default;
    // "Available" when the service can run; any other text names the problem. Answers on a
    // worker thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(std::string status)> done) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<MainAnalyticsEventParameter>& parameters) = 0;
    virtual RemoteConfigService* remoteConfig() { return nullptr; }
};

class SecondAnalyticsService {
public:
    virtual ~SecondAnalyticsService() = default;
    virtual void Start(std::string_view apiKey, bool crashReporting, bool debugLogging, bool messaging) = 0;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void Start(std::string_view devKey) = 0;
    virtual void SendEvent(std::string_view name, const std::optional<std::map<std::string, std::string>>& values) = 0;
};

// The services of the run, installed by the platform before the first scene.
struct AnalyticsServices {
    std::shared_ptr<MainAnalyticsService> main;
    std::shared_ptr<SecondAnalyticsService> second;
    std::shared_ptr<AttributionService> attribution;

    static void Install(AnalyticsServices services) { Slot() = std::move(services); }
    static const AnalyticsServices& Current() { return Slot(); }

private:
    static AnalyticsServices& Slot() {
        static AnalyticsServices s;
        return s;
    }
};

}  // namespace app
