// Child programs started with an argument vector: lookup, output, exit status, environment,
// and that no child outlives its owner.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/desktop/subprocess.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace {

using platform::FindOnPath;
using platform::Subprocess;
using namespace std::chrono_literals;

// The longest a test waits for a child, as long as the `sleep 30` children below would run if
// nothing ended them.
constexpr auto kPatience = 30s;

// The stream is a temporary, so the file is written and closed at the end of that statement. That
// has to come before the script is run: Linux refuses to execute a file that is still open for
// writing.
void WriteScript(const std::filesystem::path& p, const std::string& body, bool executable = true) {
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    ::chmod(p.c_str(), executable ? 0755 : 0644);
}

// A failed start is thrown with its reason, so callers can use the result without checking it. The
// finished child is moved out to the caller, with its output and status.
Subprocess RunToEnd(std::vector<std::string> argv, Subprocess::Options options = {.captureStdout = true}) {
    std::string error;
    auto p = Subprocess::Start(std::move(argv), options, &error);
    if (!p) throw std::runtime_error(error);
    EXPECT_TRUE(p->Wait(kPatience));
    return std::move(*p);
}

TEST(FindOnPath, LooksInEachFolderAndOnlyTakesExecutableFiles) {
    engine_test::TempDir dir;
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    std::filesystem::create_directories(dir / "b" / "tool-folder");
    WriteScript(dir / "a" / "tool", "true", false);  // not executable: skipped
    WriteScript(dir / "b" / "tool", "true");
    // The order matters: the missing folder and the plain file in a are both passed over before b
    // is reached, so the search must go on after a name that matches but can't be run.
    const std::string path = (dir / "missing").string() + ":" + (dir / "a").string() + ":" + (dir / "b").string();

    struct Case {
        std::string program;
        std::optional<std::filesystem::path> found;
    };
    const Case cases[] = {
        {"tool", dir / "b" / "tool"},
        {"tool-folder", std::nullopt},  // a folder is no program
        {"absent", std::nullopt},
        {"", std::nullopt},
        {(dir / "b" / "tool").string(), dir / "b" / "tool"},  // with a slash: taken as it stands
        {(dir / "a" / "tool").string(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindOnPath(c.program, path), c.found) << c.program;
    }
}

TEST(Subprocess, PassesArgumentsAsTheyStandWithoutAShell) {
    engine_test::TempDir dir;
    const std::string marker = (dir / "made-by-a-shell").string();
    // Under a shell, the semicolon or the $(...) would run touch and create the marker file.
    // printf gives the text back unchanged, and the marker must not exist afterwards.
    const std::string tricky = "a b; touch " + marker + " $(touch " + marker + ") `x` * \"q\" 'r'";
    Subprocess p = RunToEnd({"printf", "%s|%s", tricky, ""});
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.output(), tricky + "|");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(Subprocess, ReportsExitCodeSignalAndEnvironment) {
    EXPECT_EQ(RunToEnd({"sh", "-c", "exit 3"}).exitCode(), 3);

    // $$ is the shell's own process id, so the child ends itself by a signal. It then has a signal
    // and no exit code; the two are never both set here.
    Subprocess killed = RunToEnd({"sh", "-c", "kill -TERM $$"});
    EXPECT_EQ(killed.exitCode(), std::nullopt);
    EXPECT_EQ(killed.termSignal(), SIGTERM);

    ::setenv("PIXELART_SUBPROCESS_KEPT", "kept", 1);
    ::setenv("PIXELART_SUBPROCESS_CHANGED", "old", 1);
    // The three variables cover the three cases: one inherited from this process, one whose
    // inherited value is replaced, and one that only the child gets. The given list is laid over
    // the environment, not put in its place.
    Subprocess env = RunToEnd({"sh", "-c", "printf '%s %s %s' \"$PIXELART_SUBPROCESS_KEPT\" "
                                      "\"$PIXELART_SUBPROCESS_CHANGED\" \"$PIXELART_SUBPROCESS_NEW\""},
                         {.captureStdout = true,
                          .environment = {"PIXELART_SUBPROCESS_CHANGED=new", "PIXELART_SUBPROCESS_NEW=added"}});
    EXPECT_EQ(env.output(), "kept new added");

    // Input is empty rather than ours, so a child that reads it ends at once.
    EXPECT_EQ(RunToEnd({"cat"}).output(), "");
}

TEST(Subprocess, FindsTheProgramOnTheChildsPath) {
    engine_test::TempDir dir;
    WriteScript(dir / "fake-dialog", "echo \"picked $1\"");
    // PATH holds just the temporary folder, which this process doesn't have on its own, so the
    // lookup has to use the child's value. The script still works because /bin/sh is named in full
    // and echo is built into the shell.
    Subprocess p = RunToEnd({"fake-dialog", "x"}, {.captureStdout = true, .environment = {"PATH=" + dir.path().string()}});
    EXPECT_EQ(p.output(), "picked x\n");
}

TEST(Subprocess, CollectsOutputLargerThanAPipeHolds) {
    // A Linux pipe holds 65536 bytes by default. The output has to be read while the child runs,
    // or head would block on a full pipe and never end.
    Subprocess p = RunToEnd({"head", "-c", "300000", "/dev/zero"});
    EXPECT_EQ(p.output().size(), 300000u);
}

TEST(Subprocess, StartFailuresSayWhy) {
    std::string error;
    EXPECT_FALSE(Subprocess::Start({}, {}, &error));
    EXPECT_EQ(error, "no program given");
    // A program that isn't found is reported by Start itself, not as a child that exits with an
    // error code.
    EXPECT_FALSE(Subprocess::Start({"pixelart-no-such-program"}, {}, &error));
    EXPECT_EQ(error, "pixelart-no-such-program was not found");
}

TEST(Subprocess, PollDoesNotWaitAndKillEndsTheChild) {
    auto p = Subprocess::Start({"sleep", "30"}, {});
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->Poll());
    EXPECT_FALSE(p->finished());
    p->Kill();
    // No wait stands between the two calls, so Kill has to see the child's end itself and not just
    // send the signal.
    EXPECT_TRUE(p->Poll());
    EXPECT_EQ(p->termSignal(), SIGKILL);
    EXPECT_EQ(p->exitCode(), std::nullopt);
}

TEST(Subprocess, TimeoutKillsAChildThatRunsTooLong) {
    auto p = Subprocess::Start({"sleep", "30"}, {.timeout = 1ms});
    ASSERT_TRUE(p);
    // False means that the time limit struck, not that the child still runs: the signal that ended
    // it is already known below.
    EXPECT_FALSE(p->Wait(kPatience));
    EXPECT_TRUE(p->timedOut());
    EXPECT_EQ(p->termSignal(), SIGKILL);
}

TEST(Subprocess, DestroyingOrReplacingARunningChildEndsIt) {
    // The ids are copied out because they are needed after the objects that own the children are
    // gone.
    pid_t first = -1, second = -1;
    {
        auto p = Subprocess::Start({"sleep", "30"}, {});
        ASSERT_TRUE(p);
        first = p->pid();
        auto q = Subprocess::Start({"sleep", "30"}, {});
        ASSERT_TRUE(q);
        second = q->pid();
        *p = std::move(*q);  // the first child is killed here
        // Signal 0 sends nothing and just asks whether the process exists. A zombie would still
        // count as existing, so -1 shows that the child was also reaped.
        EXPECT_EQ(::kill(first, 0), -1);
        EXPECT_EQ(p->pid(), second);
    }
    // q gave its child away in the move, so it is p's destructor that ends the second one.
    EXPECT_EQ(::kill(second, 0), -1);  // gone and reaped, not a zombie
}

}  // namespace
