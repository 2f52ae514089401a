#include "platform/desktop/desktop_remote_config.hpp"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "app/services/web_request.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/web_address.hpp"

namespace platform {

namespace {

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

std::string ToJson(const std::map<std::string, app::RemoteValue>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) std::visit([&](const auto& x) { j[k] = x; }, v);
    // The replace handler swaps invalid UTF-8 for a replacement character, where the default
    // handler would throw.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

DesktopRemoteConfig::DesktopRemoteConfig(std::filesystem::path dataFolder, std::string source, HttpGet httpGet)
    : dataFolder_(std::move(dataFolder)), source_(std::move(source)), httpGet_(std::move(httpGet)) {}

DesktopRemoteConfig::HttpGet DesktopRemoteConfig::ThroughWebClient(std::chrono::milliseconds totalTimeout) {
    return [totalTimeout](const std::string& url, std::size_t maxBytes, std::string* error,
                          const std::atomic<bool>& cancelled) -> std::optional<std::string> {
        app::WebRequestLimits limits;
        limits.maxBodyBytes = maxBytes;
        limits.totalTimeout = totalTimeout;
        limits.connectTimeout = std::min(limits.connectTimeout, totalTimeout);
        auto op = app::WebRequests::Get(url, limits);
        while (!op->Poll()) {
            if (cancelled) {
                *error = "cancelled: the run ended";
                return std::nullopt;  // the operation ends its transfer as it goes
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const app::WebResponse& r = op->response();
        if (!r.ok) {
            *error = r.error.empty() ? "HTTP status " + std::to_string(r.status) : r.error;
            return std::nullopt;
        }
        return r.body;
    };
}

DesktopRemoteConfig::~DesktopRemoteConfig() {
    // A source that never answers must not keep the process alive after the run.
    cancelled_ = true;
    JoinWorker();
}

void DesktopRemoteConfig::JoinWorker() {
    // A std::thread that is destroyed or assigned to while joinable ends the program, so both the
    // destructor and a new fetch wait here first. The wait also keeps this object alive while the
    // worker uses it.
    if (worker_.joinable()) worker_.join();
}

std::map<std::string, app::RemoteValue> DesktopRemoteConfig::ParseValues(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error("not valid JSON");
    if (!j.is_object()) throw std::runtime_error("not a JSON object of values");
    std::map<std::string, app::RemoteValue> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const nlohmann::json& v = it.value();
        // Whole numbers become int64 when they fit; 9223372036854775808 is one too large and is
        // kept as a double. Null, arrays and nested objects are left out without an error, so
        // their keys fall back to the defaults.
        if (v.is_boolean()) out[it.key()] = v.get<bool>();
        else if (v.is_number_integer() && (v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT64_MAX : true))
            out[it.key()] = v.get<std::int64_t>();
        else if (v.is_number()) out[it.key()] = v.get<double>();
        else if (v.is_string()) out[it.key()] = v.get<std::string>();
    }
    return out;
}

std::optional<std::string> DesktopRemoteConfig::ReadSource(std::string* error) const {
    if (source_.empty()) {
        *error = "no source of remote values given";
        return std::nullopt;
    }
    if (engine::IsHttpAddress(source_)) {
        if (!httpGet_) {
            *error = "no web access in this build";
            return std::nullopt;
        }
        return httpGet_(source_, kMaxBytes, error, cancelled_);
    }
    std::string path = source_;
    if (StartsWith(path, "file://")) {
        path = path.substr(7);
        // Only local files: file://localhost/... or file:///...
        if (StartsWith(path, "localhost/")) path = path.substr(9);
        if (!StartsWith(path, "/")) {
            *error = "a file:// address must name an absolute local path: " + source_;
            return std::nullopt;
        }
    } else if (source_.find("://") != std::string::npos) {
        *error = "not a file, file:// or http(s) address: " + source_;
        return std::nullopt;
    }
    try {
        return engine::ReadFileText(path, kMaxBytes);
    } catch (const std::exception& ex) {
        *error = ex.what();
        return std::nullopt;
    }
}

std::optional<std::map<std::string, app::RemoteValue>> DesktopRemoteConfig::ReadCache() const {
    const std::filesystem::path path = dataFolder_ / kCacheFile;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    try {
        return ParseValues(engine::ReadFileText(path, kMaxBytes));
    } catch (const engine::UnreadableFileError&) {
        return std::nullopt;  // not known to be bad: kept where it is
    } catch (const std::exception&) {
        engine::SetFileAside(path);
        return std::nullopt;
    }
}

void DesktopRemoteConfig::SetDefaultsAsync(std::map<std::string, app::RemoteValue> defaults, Done done) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        defaults_ = std::move(defaults);
    }
    // The callback runs before this call returns, on the caller's thread. The new defaults replace
    // the earlier set as a whole.
    if (done) done(true);
}

void DesktopRemoteConfig::FetchAsync(std::int64_t /*cacheExpirationSeconds*/, Done done) {
    // Every fetch asks the source afresh; the cached copy serves only when that fails.
    JoinWorker();
    // The callback moves into the worker and runs on that thread, not on the caller's.
    worker_ = std::thread([this, done = std::move(done)] {
        std::string error;
        std::optional<std::map<std::string, app::RemoteValue>> values;
        if (auto body = ReadSource(&error)) {
            // httpGet_ is supplied from outside, so the size limit passed to it is checked again
            // on what it returned.
            if (body->size() > kMaxBytes) {
                error = "remote values larger than 1 MiB";
            } else {
                try {
                    values = ParseValues(*body);
                } catch (const std::exception& ex) {
                    error = std::string("remote values: ") + ex.what();
                }
            }
        }
        if (values) {
            try {
                engine::WriteFileAtomic(dataFolder_ / kCacheFile, ToJson(*values));
            } catch (const std::exception&) {
                // The values serve this run all the same.
            }
        } else {
            // The error stays set when the cache steps in, so the callback reports false although
            // older values may be waiting for ActivateAsync.
            values = ReadCache();
        }
        {
            std::lock_guard<std::mutex> guard(lock_);
            // This also replaces a fetch that was never activated, and leaves nothing to activate
            // when source and cache both failed.
            fetched_ = std::move(values);
            problem_ = error;
        }
        if (done) done(error.empty());
    });
}

void DesktopRemoteConfig::ActivateAsync(Done done) {
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (fetched_) {
            // The comparison must come before the move, which empties the fetched map. The new set
            // replaces the active one completely, so a key missing from it falls back to its
            // default. With nothing fetched, the active values stay and the callback gets false.
            changed = *fetched_ != active_;
            active_ = std::move(*fetched_);
            fetched_.reset();
        }
    }
    if (done) done(changed);
}

std::optional<app::RemoteValue> DesktopRemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard<std::mutex> guard(lock_);
    // The value is returned as a copy, so it stays valid when another thread activates a new set
    // after the lock is released.
    if (auto it = active_.find(std::string(key)); it != active_.end()) return it->second;
    if (auto it = defaults_.find(std::string(key)); it != defaults_.end()) return it->second;
    return std::nullopt;
}

std::string DesktopRemoteConfig::lastFetchProblem() const {
    std::lock_guard<std::mutex> guard(lock_);
    return problem_;
}

}  // namespace platform
