/*
 * Stands in for outside analytics services by writing what they would be told to local files. Each
 * service builds a JSON object, stamps it through Stamp, turns it into text with Dump and hands it
 * to its own JsonLinesSink. Writing happens on the calling thread; the dependency check alone uses
 * a worker, which shares the sink's path. A failed write costs that line and does not stop the
 * caller.
 */
#include "platform/desktop/desktop_analytics.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/io/append_file.hpp"

namespace platform {

namespace {

std::string Stamp(const DesktopMainAnalytics::Clock& clock) { return clock ? clock() : UtcTimeStamp(); }

// The indent of -1 keeps the object on one line, and line breaks inside strings are escaped, so
// one record stays one line. Invalid UTF-8 is replaced, where the default handler would throw.
std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

std::string UtcTimeStamp() {
    const std::time_t t = std::chrono::system_clock::to_time_t(engine::WallClock::Now());
    std::tm utc{};
    // gmtime_r fills the caller's struct, so threads stamping at once do not share a static
    // buffer.
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

bool JsonLinesSink::Append(const std::string& jsonLine, std::string* error) {
    std::lock_guard<std::mutex> guard(lock_);
    // A line goes in whole or not at all, never through a link, never waiting on a FIFO.
    return engine::AppendWhole(path_, jsonLine + "\n", error);
}

DesktopMainAnalytics::DesktopMainAnalytics(std::filesystem::path dataFolder, std::shared_ptr<DesktopRemoteConfig> remoteConfig, Clock clock)
    : sink_(dataFolder / AnalyticsFiles::kMain), remoteConfig_(std::move(remoteConfig)), clock_(std::move(clock)) {}

DesktopMainAnalytics::~DesktopMainAnalytics() {
    if (worker_.joinable()) worker_.join();
}

void DesktopMainAnalytics::CheckAndFixDependenciesAsync(std::function<void(std::string status)> done) {
    // Assigning to a thread that is still joinable would terminate the program, so a second call
    // waits here for the first check to end.
    if (worker_.joinable()) worker_.join();
    // The worker uses sink_ through this, which is why the destructor joins it. The callback runs
    // on this worker thread, so it must not touch state that belongs to the caller's thread
    // without care.
    worker_ = std::thread([this, done = std::move(done)] {
        std::string error;
        const int fd = engine::OpenForAppend(sink_.path(), &error);
        if (fd < 0) {
            done("UnavailableOther: " + error);
            return;
        }
        ::close(fd);
        done("Available");
    });
}

void DesktopMainAnalytics::LogEvent(std::string_view name, const std::vector<app::MainAnalyticsEventParameter>& parameters) {
    nlohmann::json line = {{"time", Stamp(clock_)}, {"event", std::string(name)}};
    if (!parameters.empty()) {
        nlohmann::json params = nlohmann::json::object();
        // Each value keeps its own JSON type, so a number is not written as text. If a name occurs
        // twice, the later value wins.
        for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        line["parameters"] = std::move(params);
    }
    std::string error;
    if (!sink_.Append(Dump(line), &error)) engine::Log::Warn("analytics: event \"{}\" not written: {}", name, error);
}

DesktopSecondAnalytics::DesktopSecondAnalytics(std::filesystem::path dataFolder, DesktopMainAnalytics::Clock clock)
    : sink_(dataFolder / AnalyticsFiles::kSecond), clock_(std::move(clock)) {}

void DesktopSecondAnalytics::Start(std::string_view apiKey, bool crashReporting, bool debugLogging, bool messaging) {
    sink_.Append(Dump({{"time", Stamp(clock_)},
                       {"start", {{"keyGiven", !apiKey.empty()}, {"crashReporting", crashReporting}, {"debugLogging", debugLogging}, {"messaging", messaging}}}}));
}

DesktopAttribution::DesktopAttribution(std::filesystem::path dataFolder, DesktopMainAnalytics::Clock clock)
    : sink_(dataFolder / AnalyticsFiles::kAttribution), clock_(std::move(clock)) {}

void DesktopAttribution::Start(std::string_view devKey) {
    started_ = true;
    sink_.Append(Dump({{"time", Stamp(clock_)}, {"start", {{"keyGiven", !devKey.empty()}}}}));
}

void DesktopAttribution::SendEvent(std::string_view name, const std::optional<std::map<std::string, std::string>>& values) {
    // Events sent before Start are dropped, not queued.
    if (!started_) return;
    nlohmann::json line = {{"time", Stamp(clock_)}, {"event", std::string(name)}};
    // No map leaves the key out, while an empty map is written as "values":{}.
    if (values) line["values"] = *values;
    sink_.Append(Dump(line));
}

}  // namespace platform
