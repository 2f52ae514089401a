#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/services/analytics_services.hpp"
#include "platform/desktop/desktop_remote_config.hpp"

namespace platform {

// Appends one JSON object per line to a file in the data folder. Each line goes out in one
// write to a file opened for appending, so a line is whole or absent; nothing leaves the machine.
class JsonLinesSink {
public:
    explicit JsonLinesSink(std::filesystem::path path) : path_(std::move(path)) {}
    // False when the line could not be written; the reason is in `error`.
    bool Append(const std::string& jsonLine, std::string* error = nullptr);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::mutex lock_;
};

// File names of the sinks, one per analytics type, in the data folder.
struct AnalyticsFiles {
    static constexpr const char* kMain = "analytics-main.jsonl";
    static constexpr const char* kSecond = "analytics-second.jsonl";
    static constexpr const char* kSocial = "analytics-social.jsonl";
    static constexpr const char* kAttribution = "analytics-attribution.jsonl";
};

// The main analytics service on a desktop: events become lines of analytics-main.jsonl; the
// dependency check (can the data folder hold the file?) answers on a worker thread, as the
// outside service does. It also carries the remote configuration.
class DesktopMainAnalytics final : public app::MainAnalyticsService {
public:
    using Clock = std::function<std::string()>;  // the time stamp of a line

    DesktopMainAnalytics(std::filesystem::path dataFolder, std::shared_ptr<DesktopRemoteConfig> remoteConfig, Clock clock = {});
    ~DesktopMainAnalytics() override;

    void CheckAndFixDependenciesAsync(std::function<void(std::string status)> done) override;
    void LogEvent(std::string_view name, const std::vector<app::MainAnalyticsEventParameter>& parameters) override;
    app::RemoteConfigService* remoteConfig() override { return remoteConfig_.get(); }

private:
    JsonLinesSink sink_;
    std::shared_ptr<DesktopRemoteConfig> remoteConfig_;
    Clock clock_;
    std::thread worker_;
};

class DesktopSecondAnalytics final : public app::SecondAnalyticsService {
public:
    explicit DesktopSecondAnalytics(std::filesystem::path dataFolder, DesktopMainAnalytics::Clock clock = {});
    // Notes the start; the key itself is never written, only whether one was given.
    void Start(std::string_view apiKey, bool crashReporting, bool debugLogging, bool messaging) override;

private:
    JsonLinesSink sink_;
    DesktopMainAnalytics::Clock clock_;
};

class DesktopAttribution final : public app::AttributionService {
public:
    explicit DesktopAttribution(std::filesystem::path dataFolder, DesktopMainAnalytics::Clock clock = {});
    void Start(std::string_view devKey) override;
    void SendEvent(std::string_view name, const std::optional<std::map<std::string, std::string>>& values) override;

private:
    JsonLinesSink sink_;
    DesktopMainAnalytics::Clock clock_;
    bool started_ = false;
};

// The UTC time of the engine's wall clock as "YYYY-MM-DDTHH:MM:SSZ".
std::string UtcTimeStamp();

}  // namespace platform
