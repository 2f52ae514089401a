/*
 * Keeps int, float and string settings by key in memory and moves them to and from a versioned
 * JSON file. SettingsFile reads its file once, when built with a path; after that getters and
 * setters work on the map under one mutex, and nothing reaches the disk until Save. A damaged file
 * is set aside, while an unreadable one stays and blocks saving; both leave the store starting
 * with no values. SettingsStore passes its calls on to one process-wide SettingsFile, which is
 * memory-only until Open or OpenDefault gives it a path.
 */
#include "engine/io/settings_store.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"
#include "engine/io/utf8.hpp"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kFormatVersion = 1;

}  // namespace

SettingsFile::SettingsFile() = default;

SettingsFile::SettingsFile(fs::path path) : path_(std::move(path)) { Load(); }

void SettingsFile::Load() {
    std::error_code ec;
    // Only a file known to be missing is passed over in silence. If the check itself fails, the
    // read below runs and sorts the failure into unreadable or damaged.
    if (!fs::exists(path_, ec) && !ec) return;

    std::string why;
    // Filled apart from values_, so a file that turns out bad halfway leaves no half-loaded
    // settings.
    std::map<std::string, Value, std::less<>> loaded;
    try {
        const std::string text = ReadFileText(path_, kMaxTextFileBytes);
        json doc = json::parse(text);
        if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
        auto version = doc.find("version");
        if (version == doc.end() || !version->is_number_integer() || *version != kFormatVersion) {
            throw std::runtime_error("unknown format version");
        }
        auto values = doc.find("values");
        if (values == doc.end() || !values->is_object()) throw std::runtime_error("no \"values\" object");
        for (const auto& item : values->items()) {
            const std::string key = item.key();
            const json& v = item.value();
            // A value the store cannot hold (a number out of range, true, a list) reads as
            // missing; refusing the whole file for it would cost every other setting. null is
            // what older builds wrote for infinity.
            auto refuse = [&](const char* why) { Log::Warn("settings: \"{}\" {}; it reads as missing", key, why); };
            if (v.is_null()) {
                refuse("holds null");
            } else if (v.is_number_integer()) {
                // The parser marks non-negative integers as unsigned, and a huge one would turn
                // negative as int64_t, so the two kinds are compared apart. 3000000000 is above
                // 2147483647 and is refused; -5 takes the signed branch and is kept.
                if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                           : (v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                              v.get<std::int64_t>() > std::numeric_limits<int>::max())) {
                    refuse("is outside the integer range");
                } else {
                    loaded.emplace(key, static_cast<int>(v.get<std::int64_t>()));
                }
            } else if (v.is_number_float()) {
                const double d = v.get<double>();
                // 1e39 is a finite double but above the largest float, about 3.4e38, so it is
                // refused before the cast.
                if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
                    refuse("is outside the float range");
                } else {
                    loaded.emplace(key, static_cast<float>(d));
                }
            } else if (v.is_string()) {
                loaded.emplace(key, v.get<std::string>());
            } else {
                refuse("is neither a number nor a string");
            }
        }
    } catch (const UnreadableFileError& e) {
        // Not known to be bad: kept as it is, and never written over while this store lives.
        unreadable_ = true;
        loadProblem_ = "settings file " + path_.string() + " cannot be read (" + e.what() +
                       "); it is kept, and this run starts with default settings and saves none";
        Log::Error(loadProblem_);
        return;
    } catch (const json::exception& e) {
        why = std::string("not valid JSON (") + e.what() + ")";
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (why.empty()) {
        values_ = std::move(loaded);
        return;
    }
    fs::path aside = SetFileAside(path_);
    if (aside.empty()) {
        loadProblem_ = "settings file " + path_.string() + " is damaged (" + why +
                       ") and could not be moved aside; starting with default settings";
    } else {
        loadProblem_ = "settings file " + path_.string() + " is damaged (" + why + "); moved it to " +
                       aside.string() + " and starting with default settings";
    }
    Log::Warn(loadProblem_);
}

// The caller must hold mutex_, and the pointer is good only while it does, since a setter may
// change the value. Null covers both a missing key and a value of another type: after SetInt("a",
// 1), GetFloat("a", 0.5f) gives 0.5.
template <class T>
const T* SettingsFile::Find(std::string_view key) const {
    auto it = values_.find(key);
    // Put stores keys as valid UTF-8, so a key with broken bytes can only be found under its
    // repaired form; valid keys skip the second search.
    if (it == values_.end() && !IsValidUtf8(key)) it = values_.find(ToValidUtf8(key));
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int SettingsFile::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float SettingsFile::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string SettingsFile::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

// The setters all end here, so keys are repaired in one place. The type is replaced along with the
// value: a key set as a string and then as an int holds the int.
void SettingsFile::Put(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    std::string k = ToValidUtf8(key);
    auto it = values_.find(k);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::move(k), std::move(value));
    }
}

void SettingsFile::SetInt(std::string_view key, int value) { Put(key, value); }

void SettingsFile::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; storing one would make the whole file unreadable later.
    if (!std::isfinite(value)) {
        Log::Warn("settings: refused a non-finite value for \"" + ToValidUtf8(key) + "\"");
        return;
    }
    Put(key, value);
}

void SettingsFile::SetString(std::string_view key, std::string_view value) { Put(key, ToValidUtf8(value)); }

bool SettingsFile::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key) || (!IsValidUtf8(key) && values_.contains(ToValidUtf8(key)));
}

void SettingsFile::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() && !IsValidUtf8(key)) it = values_.find(ToValidUtf8(key));
    if (it != values_.end()) values_.erase(it);
}

std::map<std::string, SettingsFile::Value, std::less<>> SettingsFile::Entries() const {
    std::lock_guard lock(mutex_);
    return values_;
}

void SettingsFile::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

void SettingsFile::Save() {
    if (path_.empty()) return;
    // The file still holds settings this run could not read; writing now would replace them with
    // whatever was set since the start.
    if (unreadable_) throw StorageError(loadProblem_);
    // The text is made under the lock and written after it is released, so a slow disk does not
    // hold up getters and setters.
    std::string text;
    {
        std::lock_guard lock(mutex_);
        // Started as an object because a plain json is null; with no settings that would be
        // written as null, and Load would refuse the file for lacking a "values" object.
        json values = json::object();
        for (const auto& entry : values_) {
            const std::string& key = entry.first;
            const Value& v = entry.second;
            // JSON has no infinity; it would be written as null.
            if (const float* f = std::get_if<float>(&v); f && !std::isfinite(*f)) continue;
            // Each value keeps its own JSON kind: float 2 is written as 2.0 and loads as a float
            // again, int 2 as 2.
            std::visit([&](const auto& x) { values[key] = x; }, v);
        }
        json doc = {{"version", kFormatVersion}, {"values", std::move(values)}};
        text = doc.dump(2);
        text += '\n';
    }
    WriteFileAtomic(path_, text);
}

std::unique_ptr<SettingsFile>& SettingsStore::Slot() {
    static std::unique_ptr<SettingsFile> slot = std::make_unique<SettingsFile>();
    return slot;
}

SettingsFile& SettingsStore::Current() { return *Slot(); }

// The new file is loaded before the old object is destroyed. Changes not saved by then are lost,
// and references obtained from Current end with it.
void SettingsStore::Open(const fs::path& path) { Slot() = std::make_unique<SettingsFile>(path); }
void SettingsStore::OpenDefault() { Open(DataFolder::SettingsPath()); }
void SettingsStore::Reset() { Slot() = std::make_unique<SettingsFile>(); }

int SettingsStore::GetInt(std::string_view key, int defaultValue) { return Current().GetInt(key, defaultValue); }
float SettingsStore::GetFloat(std::string_view key, float defaultValue) { return Current().GetFloat(key, defaultValue); }
std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
void SettingsStore::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
bool SettingsStore::HasKey(std::string_view key) { return Current().HasKey(key); }
void SettingsStore::DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void SettingsStore::DeleteAll() { Current().DeleteAll(); }
void SettingsStore::Save() { Current().Save(); }

// Turns a StorageError into a log line and false, for callers that can carry on unsaved; other
// exceptions pass through. An empty after only shortens the message.
bool SettingsStore::TrySave(std::string_view after) {
    try {
        Current().Save();
        return true;
    } catch (const StorageError& e) {
        if (after.empty()) {
            Log::Error("settings not saved: {}", e.what());
        } else {
            Log::Error("settings not saved after {}: {}", after, e.what());
        }
        return false;
    }
}

}  // namespace engine
