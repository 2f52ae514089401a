#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One reminder waiting to be shown by the desktop.
struct ScheduledReminder {
    int id = 0;
    std::int64_t fireAt = 0;  // Unix seconds
    std::string title;
    std::string text;
    std::string channel;
    std::string urgency = "normal";  // notify-send's low, normal or critical
    std::string picture;             // an image file to show with it, or empty
    friend bool operator==(const ScheduledReminder&, const ScheduledReminder&) = default;
};

// An advisory lock on a file in the data folder, held while the object lives.
class FileLock {
public:
    // Waits for the lock when `wait`, else gives up at once (held() false).
    FileLock(const std::filesystem::path& path, bool wait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

// The reminders waiting in the data folder (reminders.json, written whole). The app edits it
// when it schedules and cancels; the companion program takes what is due and shows it. Both
// hold reminders.lock while they read and write.
class ReminderSchedule {
public:
    static constexpr const char* kFile = "reminders.json";
    static constexpr const char* kLockFile = "reminders.lock";
    // Held by the companion for as long as it runs, so only one runs per data folder.
    static constexpr const char* kCompanionLockFile = "reminders-companion.lock";

    explicit ReminderSchedule(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) {}

    // Reads the entries under the lock, lets `edit` change them and writes them back when it
    // returns true. A damaged file is set aside and read as empty, with the reason in
    // `problem`. False when the file could not be written, or could not be read at all (no
    // permission, no file handles): such a file is kept and never written over.
    bool Edit(const std::function<bool(std::vector<ScheduledReminder>&)>& edit, std::string* problem = nullptr);
    std::vector<ScheduledReminder> Read(std::string* problem = nullptr) const;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file() const { return folder_ / kFile; }

    static std::string Encode(const std::vector<ScheduledReminder>& reminders);
    // Throws std::runtime_error for anything that is not a schedule.
    static std::vector<ScheduledReminder> Decode(const std::string& text);

private:
    std::vector<ScheduledReminder> ReadUnlocked(std::string* problem, bool* unreadable = nullptr) const;
    std::filesystem::path folder_;
};

// The notification service's markup (a subset of HTML) shows these characters as text.
std::string EscapeMarkup(std::string_view text);
// The notify-send argument list of a reminder: options first, then "--", the title and the
// escaped text, so nothing in the texts is taken as an option.
std::vector<std::string> NotifySendArguments(const ScheduledReminder& reminder);
// Shows the reminder through notify-send (found on PATH); false with the reason when it failed.
bool PostReminder(const ScheduledReminder& reminder, std::string* error);

// True while a companion program runs for the data folder.
bool CompanionRunning(const std::filesystem::path& dataFolder);
// Starts `program --data-dir FOLDER` in a session of its own, so it outlives the app.
bool StartCompanion(const std::filesystem::path& program, const std::filesystem::path& dataFolder, std::string* error);

// The companion's work: shows each reminder when it is due, removes it from the file, and
// returns once nothing is left (0), or at once when another companion runs for the folder.
// `poll` is how often it looks at the file, which the app changes meanwhile.
struct CompanionOptions {
    std::chrono::milliseconds poll{std::chrono::seconds(15)};
    std::function<std::int64_t()> now;  // Unix seconds; the system clock when empty
    std::function<bool(const ScheduledReminder&, std::string*)> post;  // PostReminder when empty
    std::function<void(const std::string&)> report;                  // messages; stderr when empty
};
int RunCompanion(const std::filesystem::path& dataFolder, const CompanionOptions& options);

}  // namespace platform
