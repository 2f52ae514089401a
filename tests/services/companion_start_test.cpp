/*
 * Runs the real reminder companion program through DesktopNotifications and follows it until it
 * ends by itself. A reminder an hour away keeps it alive while the test checks that it took over
 * no lock; then a due reminder makes it call notify-send and quit. A small shell script, first on
 * PATH, stands in for notify-send and writes its arguments into the folder named by NOTIFY_LOG.
 * The companion gets both variables by inheritance, so they are set before the first Schedule.
 */
#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/desktop/desktop_notifications.hpp"
#include "platform/desktop/reminder_schedule.hpp"
#include "platform/headless/headless_runner.hpp"

namespace services_test {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for as long as it lives: the companion the app starts inherits
// the app's environment.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may no longer be
        // valid after setenv.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

template <class F>
bool WaitFor(F done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the time limit, so one that already holds passes without a
    // sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(CompanionStart, TheAppStartsItDetachedWithoutItsLocksAndItEndsOnItsOwn) {
    platform::HeadlessRunner runner;
    const fs::path dir = runner.UseTempDataDir();
    const fs::path fake = dir / "bin", calls = dir / "calls";
    fs::create_directories(fake);
    fs::create_directories(calls);
    std::ofstream(fake / "notify-send") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$NOTIFY_LOG/call\"\n";
    fs::permissions(fake / "notify-send", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    ScopedEnv pathEnv("PATH", fake.string() + ":" + (path ? path : "/usr/bin:/bin"));
    ScopedEnv logEnv("NOTIFY_LOG", calls.string());

    // A lock the app holds on its data folder must end with the app, not live on in the companion.
    const fs::path appLock = dir / "app.lock";
    int held = ::open(appLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // A flock lock belongs to the open file, which both descriptors share. If the companion
    // inherited this one, the lock would outlive both closes below.
    const int inherited = ::fcntl(held, F_DUPFD, 3);  // a descriptor without close-on-exec

    const fs::path program = fs::path(PIXELART_BINARY_DIR) / "bin" / "pixelart-reminders";
    platform::DesktopNotifications service(dir, program);
    app::LocalNotification later;
    later.title = "Quillamon";
    later.text = "later";
    later.fireTime = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() + 3600;
    service.Schedule(later, 1000);
    ASSERT_TRUE(WaitFor([&] { return platform::CompanionRunning(dir); }));
    ::close(inherited);
    ::close(held);
    platform::FileLock again(appLock, false);
    EXPECT_TRUE(again.held()) << "the companion kept the app's lock";

    // Due now: shown, and with nothing left the companion ends.
    app::LocalNotification now = later;
    now.text = "now";
    // Taking the hour off again gives the second in which the first reminder was built, so this
    // one is already due.
    now.fireTime -= 3600;
    // With the distant reminder still listed, the schedule would never become empty and the
    // companion would not end.
    service.Cancel(1000);
    service.Schedule(now, 1002);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(calls / "call") && service.schedule().Read().empty(); }));
    ASSERT_TRUE(WaitFor([&] { return !platform::CompanionRunning(dir); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the last line written
    std::ifstream in(calls / "call");
    std::string last, line;
    while (std::getline(in, line)) last = line;
    EXPECT_EQ(last, "now");
    EXPECT_TRUE(service.schedule().Read().empty());
}

}  // namespace
}  // namespace services_test
