// The real binary under conditions a user's machine produces: a second copy on the same data
// folder, termination signals, damaged resources and bad options.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/data_folder_lock.hpp"
#include "tests/engine/io_temp_dir.hpp"
#include "tests/platform/returning_user.hpp"

namespace {

namespace fs = std::filesystem;
using engine_test::TempDir;

fs::path Binary() { return fs::path(PIXELART_BINARY_DIR) / "bin" / "pixelart"; }

struct Child {
    pid_t pid = -1;
    int status = 0;
    // Exit code, 128 + signal when killed by one (as a shell reports it).
    int Code() const { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }
};

// Starts `argv` with stdout and stderr into `log` and extra environment variables.
Child Spawn(const std::vector<std::string>& argv, const fs::path& log, const std::vector<std::string>& env = {}) {
    Child c;
    c.pid = ::fork();
    if (c.pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return c;
}

void Wait(Child& c) { ::waitpid(c.pid, &c.status, 0); }

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Polls for a file a running app writes; false after a generous limit.
bool AppearsSoon(const fs::path& p) {
    for (int i = 0; i < 1200; ++i) {
        std::error_code ec;
        if (fs::exists(p, ec)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool LogSaysSoon(const fs::path& log, const std::string& line) {
    for (int i = 0; i < 1200; ++i) {
        if (Read(log).find(line) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class AppProcess : public ::testing::Test {
protected:
    fs::path Data() const { return dir / "data"; }
    fs::path Log() const { return dir / "out.txt"; }
    fs::path Script(const std::string& text) const {
        std::ofstream(dir / "run.txt") << text;
        return dir / "run.txt";
    }
    std::vector<std::string> Headless() const {
        return {Binary().string(), "--headless", "--data-dir", Data().string(), "--script", (dir / "run.txt").string(),
                "--consent", "not-required"};
    }
    TempDir dir;
};

// Two copies on one data folder once both ran, and the last to save lost the other's session.
TEST_F(AppProcess, ASecondCopyOnTheSameDataFolderSaysSoAndExits) {
    fs::create_directories(Data());
    auto first = engine::DataFolderLock::Acquire(Data());
    Script("frames 5\n");
    Child c = Spawn(Headless(), Log());
    Wait(c);
    EXPECT_EQ(c.Code(), 1);
    EXPECT_NE(Read(Log()).find("another copy of the app (process " + std::to_string(::getpid()) + ") is using the data folder"),
              std::string::npos)
        << Read(Log());
    EXPECT_FALSE(fs::exists(Data() / "settings.json")) << "the second copy wrote nothing";
}

// A headless run ended by a signal once died on the spot and lost the session; the window saved.
TEST_F(AppProcess, TerminationSignalsSaveThenExitWithAndWithoutAWindow) {
    const bool xvfb = std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
    for (int sig : {SIGTERM, SIGHUP}) {
        for (bool window : {false, true}) {
            if (window && !xvfb) continue;
            SCOPED_TRACE(std::string(window ? "window" : "headless") + ", signal " + std::to_string(sig));
            fs::remove_all(Data());
            fs::remove(Log());
            SeedReturningUser(Data());
            // The app opens on the gallery; the screenshot shows the board is open.
            std::string longRun = "open 0 0\nscreenshot " + (dir / "open.png").string() + "\n";
            fs::remove(dir / "open.png");
            for (int i = 0; i < 20; ++i) longRun += "frames 200000\n";
            Script(longRun);
            std::vector<std::string> argv = {Binary().string(), "--data-dir", Data().string(), "--script",
                                             (dir / "run.txt").string(), "--consent", "not-required"};
            if (window) {
                argv.insert(argv.begin(), {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"});
            } else {
                argv.push_back("--headless");
            }
            Child c = Spawn(argv, Log(), {"ASAN_OPTIONS=detect_leaks=0"});
            // The board is up once the start-up screens have passed.
            ASSERT_TRUE(LogSaysSoon(Log(), "scene MainScene is up")) << Read(Log());
            ASSERT_TRUE(AppearsSoon(dir / "open.png")) << Read(Log());
            EXPECT_FALSE(fs::exists(Data() / "Animals.dat")) << "progress is written only when the board is left";
            // The app itself, not xvfb-run: it notes its process id in the lock file.
            const pid_t app = static_cast<pid_t>(std::stol(Read(Data() / engine::DataFolderLock::kFileName)));
            ASSERT_EQ(::kill(app, sig), 0);
            Wait(c);
            if (!window) EXPECT_EQ(c.Code(), 128 + sig) << Read(Log());
            EXPECT_TRUE(fs::is_regular_file(Data() / "Animals.dat")) << Read(Log());
            EXPECT_NE(Read(Log()).find("ended by signal " + std::to_string(sig) + " after saving"), std::string::npos)
                << Read(Log());
        }
    }
}

fs::path ShippedResources() { return fs::path(PIXELART_SOURCE_DIR) / "resources"; }

// The resource folder with links to the shipped files, except one layout written as given.
fs::path ResourcesWithLayout(const TempDir& dir, const std::string& name, const std::string& text) {
    const fs::path root = dir / "resources";
    fs::create_directories(root / "layouts");
    for (const auto& e : fs::directory_iterator(ShippedResources()))
        if (e.path().filename() != "layouts") fs::create_symlink(e.path(), root / e.path().filename());
    for (const auto& e : fs::directory_iterator(ShippedResources() / "layouts"))
        if (e.path().filename() != name) fs::create_symlink(e.path(), root / "layouts" / e.path().filename());
    std::ofstream(root / "layouts" / name) << text;
    return root;
}

// A missing built-in list once made the app save its stand-in heart as the user's list, which
// then hid the real pictures at every later start.
TEST_F(AppProcess, TheStandInForAMissingBuiltInListIsNeverSaved) {
    const fs::path root = dir / "resources";
    fs::create_directories(root);
    for (const auto& e : fs::directory_iterator(ShippedResources()))
        if (e.path().filename() != "Animals.bytes") fs::create_symlink(e.path(), root / e.path().filename());
    SeedReturningUser(Data());
    Script("open 0 0\nframes 400\nquit\n");
    Child c = Spawn(Headless(), Log(), {"PIXELART_RESOURCES=" + root.string()});
    Wait(c);
    EXPECT_EQ(c.Code(), 0) << Read(Log());
    EXPECT_NE(Read(Log()).find("is a stand-in and is not saved"), std::string::npos) << Read(Log());
    EXPECT_FALSE(fs::exists(Data() / "Animals.dat"));
}

// On a full disk a quit once said "saved again later" and closed with exit code 0, the session gone.
TEST_F(AppProcess, ASaveThatFailsAtQuitKeepsTheLastSavedCopyAndEndsWithCode1) {
    SeedReturningUser(Data());
    Script("open 0 0\nframes 200\nquit\n");
    Child first = Spawn(Headless(), Log());
    Wait(first);
    ASSERT_EQ(first.Code(), 0) << Read(Log());
    ASSERT_TRUE(fs::is_regular_file(Data() / "Animals.dat"));
    const std::string saved = Read(Data() / "Animals.dat");
    ASSERT_GT(saved.size(), 4096u);
    // The disk fills: no file of the app's may grow past half the list.
    std::string command = "trap '' XFSZ; ulimit -f " + std::to_string(saved.size() / 2 / 512) + "; exec";
    for (const std::string& a : Headless()) command += " '" + a + "'";
    Child second = Spawn({"sh", "-c", command}, Log());
    Wait(second);
    const std::string log = Read(Log());
    EXPECT_EQ(second.Code(), 1) << log;
    EXPECT_NE(log.find("trying once more"), std::string::npos) << log;
    EXPECT_NE(log.find("The last saved copy is kept."), std::string::npos) << log;
    EXPECT_EQ(Read(Data() / "Animals.dat"), saved);
    for (const auto& e : fs::directory_iterator(Data()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// A scene that could not be built once left the app running with no screen and exit code 0.
TEST_F(AppProcess, ADamagedLayoutEndsTheRunWithAClearMessage) {
    const fs::path root = ResourcesWithLayout(dir, "coloring_screen.xml", "<ColoringScreen><unclosed");
    SeedReturningUser(Data());
    Script("wait 20\n");
    Child c = Spawn(Headless(), Log(), {"PIXELART_RESOURCES=" + root.string()});
    Wait(c);
    EXPECT_EQ(c.Code(), 1);
    const std::string out = Read(Log());
    EXPECT_NE(out.find("pixelart: cannot start: building scene MainScene failed"), std::string::npos) << out;
    EXPECT_NE(out.find("coloring_screen.xml"), std::string::npos) << out;
}

TEST_F(AppProcess, AnEmptyDataFolderOptionIsAnError) {
    for (std::vector<std::string> option : {std::vector<std::string>{"--data-dir", ""}, {"--data-dir="}}) {
        std::vector<std::string> argv = {Binary().string(), "--headless", "--frames", "1"};
        argv.insert(argv.end(), option.begin(), option.end());
        Child c = Spawn(argv, Log(), {"HOME=" + (dir / "home").string()});
        Wait(c);
        EXPECT_EQ(c.Code(), 2);
        EXPECT_NE(Read(Log()).find("--data-dir needs a folder, not an empty path"), std::string::npos) << Read(Log());
        EXPECT_FALSE(fs::exists(dir / "home")) << "nothing was written to the real profile folder";
    }
}

TEST_F(AppProcess, PrintSheetWritesAPdfOfACataloguePictureWithoutAWindow) {
    const fs::path pdf = dir / "sheet.pdf";
    Child c = Spawn({Binary().string(), "--data-dir", Data().string(), "--print-sheet", "0", "0", pdf.string()}, Log(),
                    {"LANG=en_US.UTF-8", "LC_ALL=", "LC_PAPER="});
    Wait(c);
    ASSERT_EQ(c.Code(), 0) << Read(Log());
    EXPECT_NE(Read(Log()).find("pixelart: wrote the print sheet of"), std::string::npos) << Read(Log());
    const std::string head = Read(pdf).substr(0, 5);
    EXPECT_EQ(head, "%PDF-");
    EXPECT_NE(Read(pdf).find("/MediaBox [ 0 0 612 792 ]"), std::string::npos) << "Letter for a US locale";

    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"--print-sheet", "0", "100000", (dir / "x.pdf").string()}, 1, "no picture at category 0, index 100000"},
        {{"--print-sheet", "42", "0", (dir / "x.pdf").string()}, 1, "there is no category 42"},
        {{"--print-sheet", "0", "0"}, 2, "--print-sheet needs CATEGORY INDEX FILE.pdf"},
        {{"--print-sheet", "zero", "0", (dir / "x.pdf").string()}, 2, "--print-sheet needs CATEGORY INDEX FILE.pdf"},
        {{"--print-sheet", "0", "0", (pdf / "x.pdf").string()}, 1, "the print sheet could not be written"},  // under a file
    };
    for (const Case& k : cases) {
        std::vector<std::string> argv{Binary().string(), "--data-dir", Data().string()};
        argv.insert(argv.end(), k.args.begin(), k.args.end());
        Child bad = Spawn(argv, Log());
        Wait(bad);
        EXPECT_EQ(bad.Code(), k.code) << k.args[1];
        EXPECT_NE(Read(Log()).find(k.says), std::string::npos) << Read(Log());
    }
    EXPECT_FALSE(fs::exists(dir / "x.pdf"));
}

}  // namespace
