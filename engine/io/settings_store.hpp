#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One key-value settings file: integers, floats and strings under UTF-8 keys. Reads and writes
// work on memory; Save() writes the whole store at once with an atomic replace.
//
// On disk it is JSON: {"version": 1, "values": {"key": 5, "other": "text", "f": 0.5}}.
// A store file that cannot be read (not JSON, wrong shape, truncated) is moved aside and the
// store starts empty, so the app runs with its defaults and the old file is kept for inspection.
// A file the system would not let be read (no permission, no file handles) is not known to be
// bad: it stays where it is, the store starts empty, and Save() fails rather than write over it.
class SettingsFile {
public:
    // A store that lives only in memory; Save() does nothing.
    SettingsFile();
    // Loads `path`; a missing file gives an empty store. Never throws for a damaged file.
    explicit SettingsFile(std::filesystem::path path);

    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // A missing key, or a key holding another type, gives `defaultValue`.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // A write replaces whatever the key held, whatever its type. Bytes that are not valid UTF-8
    // are replaced by U+FFFD, so what is in memory is exactly what a reload gives back.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    using Value = std::variant<int, float, std::string>;
    // Every key with its value, in key order (a copy, so the store can be written meanwhile).
    std::map<std::string, Value, std::less<>> Entries() const;

    // Writes the whole store to its file. Throws StorageError when the file cannot be written,
    // or could not be read when the store was loaded.
    void Save();

    // Empty for a memory-only store.
    const std::filesystem::path& path() const { return path_; }
    // Why the file could not be loaded, naming the file and where it was moved; empty when the
    // load went fine.
    const std::string& loadProblem() const { return loadProblem_; }
    // The file was there but could not be read; it is kept and Save() refuses to replace it.
    bool unreadable() const { return unreadable_; }

private:
    void Load();
    template <class T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    std::filesystem::path path_;
    std::string loadProblem_;
    bool unreadable_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
};

// The process-wide settings store the app uses everywhere. Until Open() is called it is an
// empty memory-only store, so code and tests that never open a file still read defaults.
class SettingsStore {
public:
    // Binds the store to `path`, loading what is there (see SettingsFile for damaged files).
    // Unsaved changes of the store it replaces are dropped; callers Save() first if they matter.
    static void Open(const std::filesystem::path& path);
    // Binds the store to "settings.json" in the data folder.
    static void OpenDefault();
    // Drops the current store without saving and starts an empty memory-only one.
    static void Reset();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Throws StorageError when the file cannot be written.
    static void Save();
    // Save() for callers that must go on whatever the disk says (start-up, a switch flipped):
    // a failure is logged and false returned; the values stay in memory for the next save.
    // `after` names the change being kept, so the log says which one did not reach the disk.
    static bool TrySave(std::string_view after = {});

    static SettingsFile& Current();

private:
    static std::unique_ptr<SettingsFile>& Slot();
};

}  // namespace engine
