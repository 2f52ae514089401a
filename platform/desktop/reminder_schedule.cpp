#include "platform/desktop/reminder_schedule.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/io/append_file.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "platform/desktop/subprocess.hpp"

namespace platform {

namespace {

constexpr std::size_t kMaxScheduleBytes = std::size_t{1} << 20;

// Fractions are dropped: 99.9 reads as 99, so a reminder for second 100 is not shown early.
std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& path, bool wait) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd_ < 0) return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Release();
        return;
    }
    int r;
    do {
        r = ::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (r != 0 && errno == EINTR);
    if (r != 0) Release();
}

FileLock::~FileLock() { Release(); }

// Closing the descriptor gives the flock up. Setting fd_ to -1 makes a second call harmless, which
// the destructor relies on after an early release.
void FileLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string ReminderSchedule::Encode(const std::vector<ScheduledReminder>& reminders) {
    // Made as an array from the start, so an empty schedule is written as an empty list and not as
    // null, which Decode would refuse.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& r : reminders)
        list.push_back({{"id", r.id},
                        {"fireAt", r.fireAt},
                        {"title", r.title},
                        {"text", r.text},
                        {"channel", r.channel},
                        {"urgency", r.urgency},
                        {"picture", r.picture}});
    // The replace handler swaps bytes that are not valid UTF-8 for the replacement character; the
    // default handler would throw and the schedule would not be saved.
    return nlohmann::json{{"reminders", list}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// One bad entry refuses the whole text, and ReadUnlocked then sets the file aside. Unknown keys
// are ignored, and missing texts read as empty.
std::vector<ScheduledReminder> ReminderSchedule::Decode(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error("not valid JSON");
    if (!j.is_object() || !j.contains("reminders") || !j["reminders"].is_array())
        throw std::runtime_error("no list of reminders");
    std::vector<ScheduledReminder> out;
    for (const nlohmann::json& e : j["reminders"]) {
        // The object test must come first, because value() throws on other kinds. A missing key
        // gives null here, which fails the whole-number test.
        if (!e.is_object() || !e.value("id", nlohmann::json()).is_number_integer() ||
            !e.value("fireAt", nlohmann::json()).is_number_integer())
            throw std::runtime_error("a reminder without a whole-number id and time");
        ScheduledReminder r;
        r.id = e["id"].get<int>();
        r.fireAt = e["fireAt"].get<std::int64_t>();
        auto text = [&](const char* key) {
            const nlohmann::json v = e.value(key, nlohmann::json(""));
            if (!v.is_string()) throw std::runtime_error(std::string("a reminder's ") + key + " is not text");
            return v.get<std::string>();
        };
        r.title = text("title");
        r.text = text("text");
        r.channel = text("channel");
        r.urgency = text("urgency");
        r.picture = text("picture");
        // Notify-send knows only these three levels, so an empty or unknown urgency becomes normal
        // instead of making the post fail later.
        if (r.urgency != "low" && r.urgency != "normal" && r.urgency != "critical") r.urgency = "normal";
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<ScheduledReminder> ReminderSchedule::ReadUnlocked(std::string* problem, bool* unreadable) const {
    const std::filesystem::path path = file();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
    try {
        return Decode(engine::ReadFileText(path, kMaxScheduleBytes));
    } catch (const engine::UnreadableFileError& ex) {
        // Only a file read and found bad is set aside; this one may be fine once it can be read.
        if (problem) *problem = std::string(ex.what()) + "; kept as it is";
        if (unreadable) *unreadable = true;
        return {};
    } catch (const std::exception& ex) {
        const auto aside = engine::SetFileAside(path);
        if (problem) *problem = path.string() + ": " + ex.what() + (aside.empty() ? "" : "; set aside as " + aside.filename().string());
        return {};
    }
}

std::vector<ScheduledReminder> ReminderSchedule::Read(std::string* problem) const {
    FileLock lock(folder_ / kLockFile, true);
    return ReadUnlocked(problem);
}

bool ReminderSchedule::Edit(const std::function<bool(std::vector<ScheduledReminder>&)>& edit, std::string* problem) {
    FileLock lock(folder_ / kLockFile, true);
    bool unreadable = false;
    std::vector<ScheduledReminder> entries = ReadUnlocked(problem, &unreadable);
    // Writing what is known over reminders that could not be read would lose them.
    if (unreadable) return false;
    if (!edit(entries)) return true;
    try {
        engine::WriteFileAtomic(file(), Encode(entries));
        return true;
    } catch (const std::exception& ex) {
        if (problem) *problem = ex.what();
        return false;
    }
}

// Goes character by character, so an ampersand it has just written is not escaped again: R&D
// becomes R&amp;D.
std::string EscapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::vector<std::string> NotifySendArguments(const ScheduledReminder& reminder) {
    // Title and urgency are joined to their options with an equals sign, so a title that starts
    // with a dash stays a value.
    std::vector<std::string> args = {"notify-send", "--app-name=" + reminder.title, "--urgency=" + reminder.urgency};
    std::error_code ec;
    // Checked when the reminder is shown: a picture deleted since it was scheduled is left out,
    // and the reminder still appears.
    if (!reminder.picture.empty() && std::filesystem::is_regular_file(reminder.picture, ec))
        args.push_back("--icon=" + reminder.picture);
    args.push_back("--");
    args.push_back(reminder.title);
    args.push_back(EscapeMarkup(reminder.text));
    return args;
}

// Blocks the caller until notify-send ends, for about 10 seconds at most; Wait kills it after
// that.
bool PostReminder(const ScheduledReminder& reminder, std::string* error) {
    Subprocess::Options options;
    options.timeout = std::chrono::seconds(10);
    auto child = Subprocess::Start(NotifySendArguments(reminder), options, error);
    if (!child) return false;
    if (!child->Wait(std::chrono::seconds(10))) {
        if (error) *error = "notify-send did not finish within 10 s";
        return false;
    }
    // The exit code is empty when a signal ended the program. An empty optional differs from 0, so
    // that counts as a failure too, and the message then carries no code.
    if (child->exitCode() != 0) {
        if (error) *error = "notify-send failed" + (child->exitCode() ? " with exit code " + std::to_string(*child->exitCode()) : std::string());
        return false;
    }
    return true;
}

// Tries to take the companion's lock without waiting. If that works no companion holds it, and the
// probe gives it up again on return.
bool CompanionRunning(const std::filesystem::path& dataFolder) {
    FileLock probe(dataFolder / ReminderSchedule::kCompanionLockFile, false);
    return !probe.held();
}

bool StartCompanion(const std::filesystem::path& program, const std::filesystem::path& dataFolder, std::string* error) {
    // Everything the child needs is made before fork: after it only async-signal-safe calls.
    const std::string prog = program.string();
    // Absolute: the companion outlives the app's working folder too.
    std::error_code ec;
    const std::string folder = std::filesystem::absolute(dataFolder, ec).string();
    const std::string logPath = (std::filesystem::path(folder) / "reminders.log").string();
    const char* argv[] = {prog.c_str(), "--data-dir", folder.c_str(), nullptr};
    // A FIFO or anything else that is no file at the log's place gets no output, not a wait.
    const int logFd = engine::OpenForAppend(logPath, nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        if (error) *error = std::string("fork: ") + std::strerror(errno);
        if (logFd >= 0) ::close(logFd);
        return false;
    }
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, 0);
            ::dup2(devNull, 1);
            ::dup2(logFd >= 0 ? logFd : devNull, 2);
        }
        // No descriptor of the app survives: its data-folder lock must end with it.
        ::close_range(3, ~0U, 0);
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    if (logFd >= 0) ::close(logFd);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (error) *error = "could not start " + prog;
        return false;
    }
    return true;
}

int RunCompanion(const std::filesystem::path& dataFolder, const CompanionOptions& options) {
    auto report = [&](const std::string& message) {
        if (options.report) options.report(message);
        else std::cerr << "pixelart-reminders: " << message << std::endl;
    };
    FileLock running(dataFolder / ReminderSchedule::kCompanionLockFile, false);
    if (!running.held()) return 0;  // another one serves this folder
    ReminderSchedule schedule(dataFolder);
    // The app rewrites the schedule by renaming a new file over it: that wakes the wait at once,
    // so a cancel or a sooner reminder is seen without waiting for the next poll.
    int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch >= 0 && ::inotify_add_watch(watch, dataFolder.c_str(), IN_MOVED_TO | IN_DELETE | IN_DELETE_SELF) < 0) {
        ::close(watch);
        watch = -1;
    }
    struct Closer {
        int fd;
        ~Closer() {
            if (fd >= 0) ::close(fd);
        }
    } closer{watch};
    // Waits up to `wait`, less when the schedule file is replaced or removed.
    auto waitForChange = [&](std::chrono::milliseconds wait) {
        if (watch < 0) {
            std::this_thread::sleep_for(wait);
            return;
        }
        const auto end = std::chrono::steady_clock::now() + wait;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            pollfd p{watch, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return;
            alignas(inotify_event) char buf[4096];
            bool ours = false;
            for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
                for (char* at = buf; at < buf + n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(at);
                    if ((e->mask & (IN_DELETE_SELF | IN_IGNORED)) || (e->len > 0 && std::string_view(e->name) == ReminderSchedule::kFile))
                        ours = true;
                    at += sizeof(inotify_event) + e->len;
                }
            }
            if (ours) return;
        }
    };
    // Shown ones are remembered, so a schedule that cannot be written never shows one twice.
    std::set<std::pair<int, std::int64_t>> shown;
    for (;;) {
        // A data folder removed meanwhile (a test's, a reset) leaves nothing to show.
        std::error_code ec;
        if (!std::filesystem::is_directory(dataFolder, ec)) return 0;
        std::vector<ScheduledReminder> due;
        bool nothingLeft = false;
        std::int64_t next = 0;
        const std::int64_t now = options.now ? options.now() : SystemNow();
        std::string problem;
        const bool written = schedule.Edit(
            [&](std::vector<ScheduledReminder>& entries) {
                auto firstLater = std::stable_partition(entries.begin(), entries.end(), [&](const ScheduledReminder& r) { return r.fireAt <= now; });
                due.assign(entries.begin(), firstLater);
                entries.erase(entries.begin(), firstLater);
                if (entries.empty()) {
                    // Given up while the schedule is still locked: an app that adds a reminder
                    // after this sees no companion and starts a new one.
                    nothingLeft = true;
                    running.Release();
                } else {
                    next = std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; })->fireAt;
                }
                return !due.empty();
            },
            &problem);
        if (!problem.empty()) report(problem);
        if (!written) report("the schedule could not be written");
        std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; });
        for (const ScheduledReminder& r : due) {
            if (!shown.insert({r.id, r.fireAt}).second) continue;
            std::string error;
            const bool ok = options.post ? options.post(r, &error) : PostReminder(r, &error);
            if (!ok) report("reminder " + std::to_string(r.id) + " not shown: " + error);
        }
        if (nothingLeft) return 0;
        auto wait = options.poll;
        // A schedule that could not be read or written is tried again at the poll, not at once.
        const auto untilNext = std::chrono::seconds(std::max<std::int64_t>(next - now, 0));
        if (written && untilNext < wait) wait = std::chrono::duration_cast<std::chrono::milliseconds>(untilNext);
        waitForChange(std::max(wait, std::chrono::milliseconds(50)));
    }
}

}  // namespace platform
