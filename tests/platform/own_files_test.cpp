// The app's own files under what a user's machine can do to them: something that is no file at
// their place, a file the system will not let be read, a disk that fills mid-line.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/data/utils.hpp"
#include "engine/io/append_file.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/settings_store.hpp"
#include "platform/desktop/desktop_analytics.hpp"
#include "platform/desktop/desktop_remote_config.hpp"
#include "platform/desktop/reminder_schedule.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using engine_test::TempDir;

// Runs `fn` with every free file handle taken, as under `ulimit -n` with many files open.
template <class Fn>
auto WithoutFreeFileHandles(Fn fn) {
    rlimit old{};
    ::getrlimit(RLIMIT_NOFILE, &old);
    rlimit low = old;
    low.rlim_cur = std::min<rlim_t>(old.rlim_cur, 256);
    ::setrlimit(RLIMIT_NOFILE, &low);
    std::vector<int> taken;
    for (int fd; (fd = ::dup(0)) >= 0;) taken.push_back(fd);
    struct Restore {
        std::vector<int>& taken;
        rlimit old;
        ~Restore() {
            for (int fd : taken) ::close(fd);
            ::setrlimit(RLIMIT_NOFILE, &old);
        }
    } restore{taken, old};
    return fn();
}

// The sanitizers check memory through a pipe of their own; with every handle taken they report
// objects that are fine as broken, so that case runs in the plain build only.
bool CanTakeEveryFileHandle() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

// Unless root, a file made unreadable by its mode is refused with EACCES.
bool CanRemoveReadPermission() { return ::geteuid() != 0; }

struct Refusal {
    const char* name;
    std::function<bool(const fs::path& file)> arrange;  // false: this machine cannot do it
    std::function<void(const std::function<void()>&)> run;
};

std::vector<Refusal> Refusals() {
    return {
        {"no free file handles", [](const fs::path&) { return CanTakeEveryFileHandle(); },
         [](const std::function<void()>& f) { WithoutFreeFileHandles([&] { f(); return 0; }); }},
        {"no read permission",
         [](const fs::path& file) {
             if (!CanRemoveReadPermission()) return false;
             fs::permissions(file, fs::perms::none);
             return true;
         },
         [](const std::function<void()>& f) { f(); }},
    };
}

std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A good file that could not be opened (a run as another user, `ulimit -n`) was once set aside as
// damaged, and the user started over: age screen, consent, no progress.
TEST(OwnFiles, AFileThatCannotBeReadIsKeptAndNeverWrittenOver) {
    struct File {
        const char* name;
        std::string content;
        // Loads the file as the app does (under the refusal) and gives back the app's next save
        // of it (run once the file could be read again); the save is false or throws when it
        // keeps away from the file.
        std::function<std::function<bool()>(const fs::path&)> load;
    };
    const std::vector<File> files = {
        {"settings.json", R"({"version": 1, "values": {"AGE": 1990}})",
         [](const fs::path& p) -> std::function<bool()> {
             auto s = std::make_shared<engine::SettingsFile>(p);
             EXPECT_NE(s->loadProblem().find("kept"), std::string::npos) << s->loadProblem();
             return [s] {
                 s->SetInt("AGE", 2001);
                 s->Save();
                 return true;
             };
         }},
        {"Animals.dat", "",  // a real list, written below
         [](const fs::path& p) -> std::function<bool()> {
             auto list = app::Utils().LoadSavedOrBuiltIn("Animals");
             EXPECT_TRUE(list && !list->unreadSavedFile.empty());
             return [list] {
                 if (list) app::Utils().SaveDataToBYTES("Animals", *list);
                 return true;
             };
         }},
        {"remote_config.json", R"({"show_intro": false})",
         [](const fs::path& p) -> std::function<bool()> {
             // No source answers, so the fetch falls back to the cached values.
             platform::DesktopRemoteConfig config(p.parent_path(), "");
             std::promise<void> fetched;
             config.FetchAsync(0, [&](bool) { fetched.set_value(); });
             fetched.get_future().wait();
             return [] { return false; };
         }},
        {"reminders.json", R"({"reminders": []})",
         [](const fs::path& p) -> std::function<bool()> {
             platform::ReminderSchedule schedule(p.parent_path());
             std::string problem;
             const bool written = schedule.Edit([](auto& entries) { entries.push_back({}); return true; }, &problem);
             EXPECT_NE(problem.find("kept"), std::string::npos) << problem;
             return [written] { return written; };
         }},
    };
    for (const Refusal& refusal : Refusals()) {
        for (const File& file : files) {
            SCOPED_TRACE(std::string(refusal.name) + " x " + file.name);
            TempDir dir;
            engine::DataFolder::Set(dir.path());
            const fs::path path = dir / file.name;
            std::string content = file.content;
            if (content.empty()) {
                app::PixelArtPhotoHolderMulti list;
                auto r = std::make_shared<app::PixelArtPhotoHolder>();
                r->width = r->height = 1;
                r->colors = {{1, 0, 0, 1}};
                r->fields = {0};
                r->isColored = {1};
                r->isStarted = r->isFinished = true;
                list.newHolder.push_back(r);
                const auto bytes = app::Utils().ToByteArray(list);
                content.assign(bytes.begin(), bytes.end());
            }
            dir.Write(file.name, content);
            if (!refusal.arrange(path)) continue;
            std::function<bool()> save;
            refusal.run([&] { save = file.load(path); });
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
            bool wrote = false;
            try {
                wrote = save();
            } catch (const engine::StorageError&) {
            }
            engine::DataFolder::Reset();
            EXPECT_FALSE(wrote);
            EXPECT_EQ(dir.Read(file.name), content) << "written over";
            for (const std::string& n : Names(dir)) EXPECT_EQ(n.find("damaged"), std::string::npos) << "set aside as " << n;
        }
    }
}

// Blocks on `fn` at most a few seconds; a FIFO it waits on is then opened for reading so the
// test ends either way.
bool ReturnsPromptly(const std::function<void()>& fn, const fs::path& fifo) {
    auto done = std::async(std::launch::async, fn);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
    const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    done.wait();
    if (unblock >= 0) ::close(unblock);
    return false;
}

// A FIFO at an analytics file once blocked start-up at frame 3 (and a quit waited on it for
// good); one at the reminders log blocked the window from closing.
TEST(OwnFiles, SomethingThatIsNoFileAtAnAppendedFileIsRefusedWithoutWaitingOnIt) {
    struct Kind {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Kind> kinds = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
        {"socket", [](const fs::path& p) {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             std::snprintf(a.sun_path, sizeof a.sun_path, "%s", p.c_str());
             ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
             ::close(s);
         }},
    };
    using platform::AnalyticsFiles;
    const std::vector<const char*> names = {AnalyticsFiles::kMain, AnalyticsFiles::kSecond, AnalyticsFiles::kAttribution,
                                            "reminders.log"};
    for (const Kind& kind : kinds) {
        for (const char* name : names) {
            SCOPED_TRACE(std::string(kind.name) + " at " + name);
            TempDir dir;
            const fs::path path = dir / name;
            kind.make(path);
            if (std::string_view(name) == "reminders.log") {
                std::string error;
                EXPECT_TRUE(ReturnsPromptly([&] { platform::StartCompanion("/bin/true", dir.path(), &error); }, path));
                continue;
            }
            bool appended = true;
            EXPECT_TRUE(ReturnsPromptly([&] { appended = platform::JsonLinesSink(path).Append("{}", nullptr); }, path));
            EXPECT_FALSE(appended);
            if (std::string_view(name) == AnalyticsFiles::kMain) {
                platform::DesktopMainAnalytics analytics(dir.path(), nullptr);
                std::promise<std::string> status;
                analytics.CheckAndFixDependenciesAsync([&](std::string s) { status.set_value(std::move(s)); });
                auto answer = status.get_future();
                const bool answered = answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
                if (!answered) {
                    const int unblock = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
                    answer.wait();
                    if (unblock >= 0) ::close(unblock);
                }
                EXPECT_TRUE(answered);
                EXPECT_EQ(answer.get().rfind("UnavailableOther", 0), 0u);
            }
        }
    }
}

// A line written short (a full disk) left a torn line that the next event was glued onto.
TEST(OwnFiles, AnAppendedLineGoesInWholeOrNotAtAll) {
    TempDir dir;
    const fs::path path = dir / "analytics-main.jsonl";
    ASSERT_TRUE(engine::AppendWhole(path, "{\"event\":\"first\"}\n", nullptr));
    const auto before = fs::file_size(path);
    // The child may write only a few more bytes, as on a disk that fills up.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(before + 10), static_cast<rlim_t>(before + 10)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool ok = platform::JsonLinesSink(path).Append(std::string(200, 'x'), &error);
        ::_exit(ok ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a short write was reported as written";
    EXPECT_EQ(fs::file_size(path), before) << "a torn line was left";
    ASSERT_TRUE(engine::AppendWhole(path, "{\"event\":\"second\"}\n", nullptr));
    EXPECT_EQ(dir.Read("analytics-main.jsonl"), "{\"event\":\"first\"}\n{\"event\":\"second\"}\n");
}

}  // namespace
