#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

// Finds a program the way a shell would, without running one: a name with a "/" is taken as it
// stands, any other name is looked up in the folders of `path` (the PATH variable when omitted).
// Only regular files the user may execute are found.
std::optional<std::filesystem::path> FindOnPath(std::string_view program,
                                                std::optional<std::string_view> path = std::nullopt);

// A child program started with an argument vector, never through a shell, so no argument is
// ever read as shell syntax. Desktop services (dialogs, notifications, the link opener) start
// one and call Poll() once per frame until it reports the end; nothing here blocks unless asked
// to (Wait). The child reads /dev/null as its input, or the file Options::inputFile names. Destroying a running Subprocess kills it
// and reaps it, so no child outlives its owner and none is left a zombie.
//
//     auto p = platform::Subprocess::Start({"zenity", "--file-selection"}, {.captureStdout = true}, &error);
//     ... each frame: if (p && p->Poll()) use(p->exitCode(), p->output());
class Subprocess {
public:
    struct Options {
        bool captureStdout = false;   // collect the child's standard output into output()
        bool discardStderr = false;   // send its error output to /dev/null instead of ours
        // "NAME=value" entries that replace or add to this process's environment for the child.
        std::vector<std::string> environment;
        // The child's standard input; /dev/null when empty.
        std::filesystem::path inputFile;
        // Poll() kills a child still running this long after its start; zero means never.
        std::chrono::milliseconds timeout{0};
    };

    // Starts argv[0] (found by FindOnPath) with argv as its arguments. nullopt, with the reason
    // in `error` when given, when argv is empty, the program is not found or cannot be started.
    static std::optional<Subprocess> Start(std::vector<std::string> argv, const Options& options,
                                           std::string* error = nullptr);

    Subprocess(Subprocess&& other) noexcept;
    Subprocess& operator=(Subprocess&& other) noexcept;
    Subprocess(const Subprocess&) = delete;
    Subprocess& operator=(const Subprocess&) = delete;
    ~Subprocess();

    // Collects the output that is ready and checks, without waiting, whether the child ended.
    // True once it has ended (and from then on); its output is then complete.
    bool Poll();
    // Blocks until the child ends or `limit` passes (killing it then); true when it ended by itself.
    bool Wait(std::chrono::milliseconds limit);
    // Ends the child at once (SIGKILL) and reaps it. Nothing happens once it has ended.
    void Kill();

    bool finished() const { return finished_; }
    // The exit code of a child that exited; nullopt while running or after a signal ended it.
    std::optional<int> exitCode() const { return exitCode_; }
    // The signal that ended the child, 0 when it exited or is still running.
    int termSignal() const { return termSignal_; }
    bool timedOut() const { return timedOut_; }
    const std::string& output() const { return output_; }
    pid_t pid() const { return pid_; }

private:
    Subprocess() = default;
    void Drain();
    void ClosePipe();
    void Record(int status);

    pid_t pid_ = -1;
    int outFd_ = -1;
    bool finished_ = false;
    bool timedOut_ = false;
    std::optional<int> exitCode_;
    int termSignal_ = 0;
    std::string output_;
    std::chrono::steady_clock::time_point deadline_{};
    bool hasDeadline_ = false;
};

}  // namespace platform
