#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/services/analytics_services.hpp"

namespace platform {

// Remote values on a desktop: a JSON object of key -> boolean, number or text, read from a file,
// a file:// address or an http(s) address, at most 1 MiB. A good fetch is kept as
// remote_config.json in the data folder; a failed one (missing file, HTTP error, timeout, bad
// JSON, too large) falls back to that copy, else to the in-app defaults.
class DesktopRemoteConfig final : public app::RemoteConfigService {
public:
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
    static constexpr const char* kCacheFile = "remote_config.json";

    // Fetches an http(s) address: the body, or nullopt with the reason in `error`.
    // `cancelled` turns true when the config goes (the run ends): the transfer stops at once.
    using HttpGet = std::function<std::optional<std::string>(const std::string& url, std::size_t maxBytes, std::string* error,
                                                             const std::atomic<bool>& cancelled)>;

    DesktopRemoteConfig(std::filesystem::path dataFolder, std::string source, HttpGet httpGet = {});

    // Fetches through the app's web client (the one the order download uses), driven to its end
    // on the calling thread; `totalTimeout` bounds the whole request.
    static HttpGet ThroughWebClient(std::chrono::milliseconds totalTimeout = std::chrono::seconds(10));
    ~DesktopRemoteConfig() override;

    void SetDefaultsAsync(std::map<std::string, app::RemoteValue> defaults, Done done) override;
    void FetchAsync(std::int64_t cacheExpirationSeconds, Done done) override;
    void ActivateAsync(Done done) override;
    std::optional<app::RemoteValue> GetValue(std::string_view key) const override;

    // Why the last fetch failed; empty after a good one. Read on the interface thread once the
    // fetch has answered.
    std::string lastFetchProblem() const override;

    // The values of a JSON document: keys with booleans, numbers and texts; other kinds are
    // skipped. Throws std::runtime_error when it is not a JSON object.
    static std::map<std::string, app::RemoteValue> ParseValues(const std::string& json);

private:
    std::optional<std::string> ReadSource(std::string* error) const;
    std::optional<std::map<std::string, app::RemoteValue>> ReadCache() const;
    void JoinWorker();

    std::filesystem::path dataFolder_;
    std::string source_;
    HttpGet httpGet_;
    std::atomic<bool> cancelled_{false};
    mutable std::mutex lock_;
    std::map<std::string, app::RemoteValue> defaults_;
    std::optional<std::map<std::string, app::RemoteValue>> fetched_;
    std::map<std::string, app::RemoteValue> active_;
    std::string problem_;
    std::thread worker_;
};

}  // namespace platform
