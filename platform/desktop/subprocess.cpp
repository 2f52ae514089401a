/*
 * Starts a child program with posix_spawn and follows it to its end without blocking on its
 * output. Start finds the program, prepares its streams and environment and notes the deadline;
 * the owner then calls Poll repeatedly, or Wait, which does so for it. Poll drains the pipe, asks
 * for the exit status and enforces the deadline. Once the end is known, finished_ is true and pid_
 * is -1, which keeps later calls away from a process number the system may have given to another
 * process.
 */
#include "platform/desktop/subprocess.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace platform {

namespace {

// Folders usually carry the execute bit too, so the test for a regular file is needed as well.
bool IsExecutableFile(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

// An entry without an equals sign is all name, since substr then runs to the end.
std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// This process's environment with the given entries replacing those of the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        bool replaced = false;
        for (const auto& c : changes) replaced |= NameOf(c) == NameOf(entry);
        if (!replaced) env.emplace_back(entry);
    }
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

// The view points into env, which must outlive it unchanged. The 5 skips the name and the equals
// sign: PATH=/bin gives /bin.
std::optional<std::string_view> PathIn(const std::vector<std::string>& env) {
    for (const auto& e : env) {
        if (NameOf(e) == "PATH") return std::string_view(e).substr(5);
    }
    return std::nullopt;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

// A name with a slash is taken as a path and not searched for. Otherwise the given list wins over
// this process's PATH, and a fixed list serves when neither exists. For the list /a::/b it tries
// /a, the current folder and /b, and the first match wins.
std::optional<std::filesystem::path> FindOnPath(std::string_view program, std::optional<std::string_view> path) {
    if (program.empty()) return std::nullopt;
    if (program.find('/') != std::string_view::npos) {
        std::filesystem::path p(program);
        return IsExecutableFile(p) ? std::optional(p) : std::nullopt;
    }
    std::string_view dirs;
    if (path) {
        dirs = *path;
    } else if (const char* env = std::getenv("PATH")) {
        dirs = env;
    } else {
        dirs = "/usr/local/bin:/usr/bin:/bin";
    }
    while (true) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        // An empty entry means the current folder, as it does for a shell.
        std::filesystem::path candidate = (dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir)) /
                                          std::string(program);
        if (IsExecutableFile(candidate)) return candidate;
        if (colon == std::string_view::npos) return std::nullopt;
        dirs.remove_prefix(colon + 1);
    }
}

std::optional<Subprocess> Subprocess::Start(std::vector<std::string> argv, const Options& options,
                                            std::string* error) {
    if (argv.empty() || argv[0].empty()) {
        SetError(error, "no program given");
        return std::nullopt;
    }
    std::vector<std::string> env = ChildEnvironment(options.environment);
    // Searched with the child's PATH, so a PATH given in the options decides which program is
    // found.
    const auto program = FindOnPath(argv[0], PathIn(env));
    if (!program) {
        SetError(error, argv[0] + " was not found");
        return std::nullopt;
    }

    int pipeFds[2] = {-1, -1};
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 makes as its
    // standard output does not carry the flag and stays open.
    if (options.captureStdout && ::pipe2(pipeFds, O_CLOEXEC) != 0) {
        SetError(error, std::string("cannot make a pipe: ") + std::strerror(errno));
        return std::nullopt;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without an input file the child reads an immediate end of input instead of the app's own
    // input.
    const std::string input = options.inputFile.empty() ? std::string("/dev/null") : options.inputFile.string();
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    if (options.captureStdout) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (options.discardStderr) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // The child starts with default signal handling and an open mask, whatever ours are.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // The mask and the default signals set above take effect only with these flags.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // Both arrays point into argv and env, which must not change before the spawn, and each must
    // end with a null pointer.
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    // The error comes back as the result and not in errno, so the message below is made from rc.
    const int rc = ::posix_spawn(&pid, program->c_str(), &actions, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The parent's write end must go, or reading would never reach the end of the output.
    if (options.captureStdout) ::close(pipeFds[1]);
    if (rc != 0) {
        if (options.captureStdout) ::close(pipeFds[0]);
        SetError(error, "cannot start " + program->string() + ": " + std::strerror(rc));
        return std::nullopt;
    }

    Subprocess p;
    p.pid_ = pid;
    if (options.captureStdout) {
        p.outFd_ = pipeFds[0];
        ::fcntl(p.outFd_, F_SETFL, ::fcntl(p.outFd_, F_GETFL) | O_NONBLOCK);
    }
    if (options.timeout.count() > 0) {
        p.hasDeadline_ = true;
        p.deadline_ = std::chrono::steady_clock::now() + options.timeout;
    }
    return p;
}

Subprocess::Subprocess(Subprocess&& other) noexcept { *this = std::move(other); }

// A child this object still runs is killed before the other's is taken over. The source is left
// finished and without pid or pipe, so its destructor does not kill the child that moved here.
Subprocess& Subprocess::operator=(Subprocess&& other) noexcept {
    if (this == &other) return *this;
    Kill();
    ClosePipe();
    pid_ = std::exchange(other.pid_, -1);
    outFd_ = std::exchange(other.outFd_, -1);
    finished_ = other.finished_;
    timedOut_ = other.timedOut_;
    exitCode_ = other.exitCode_;
    termSignal_ = other.termSignal_;
    output_ = std::move(other.output_);
    deadline_ = other.deadline_;
    hasDeadline_ = other.hasDeadline_;
    other.finished_ = true;
    return *this;
}

// Dropping a Subprocess kills a child that still runs; a caller that needs its result must wait
// for it first.
Subprocess::~Subprocess() {
    Kill();
    ClosePipe();
}

// Takes what is in the pipe now and returns without waiting, because Start made the read end
// non-blocking.
void Subprocess::Drain() {
    if (outFd_ < 0) return;
    char buf[4096];
    while (true) {
        const ssize_t n = ::read(outFd_, buf, sizeof buf);
        if (n > 0) {
            output_.append(buf, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // End of output, or nothing more for now (EAGAIN).
            if (n == 0) ClosePipe();
            return;
        }
    }
}

void Subprocess::ClosePipe() {
    if (outFd_ >= 0) ::close(outFd_);
    outFd_ = -1;
}

// Called once waitpid has reaped the child. Exactly one of exit code and signal is set for a child
// that has ended.
void Subprocess::Record(int status) {
    finished_ = true;
    if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) termSignal_ = WTERMSIG(status);
    // What the child wrote before it ended is already in the pipe. A grandchild that kept the
    // pipe open must not hold us up, so the pipe is closed after this last read.
    Drain();
    ClosePipe();
    pid_ = -1;
}

// Draining comes first on each call: a child that fills the pipe would block in its write and
// never end.
bool Subprocess::Poll() {
    if (finished_) return true;
    Drain();
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        Record(status);
        return true;
    }
    if (r < 0 && errno != EINTR) {
        // Someone else reaped the child; all that is known is that it ended.
        finished_ = true;
        ClosePipe();
        pid_ = -1;
        return true;
    }
    // Looked at only after waitpid, so a child that has already ended keeps its real result even
    // when polled late. The deadline acts only while someone calls Poll or Wait.
    if (hasDeadline_ && std::chrono::steady_clock::now() >= deadline_) {
        timedOut_ = true;
        Kill();
        return true;
    }
    return false;
}

// The child has ended on return, by itself or killed. With a timeout of 3 seconds and a limit of
// 10, Poll kills it after 3, the loop ends, and timedOut_ makes the result false.
bool Subprocess::Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!Poll()) {
        if (std::chrono::steady_clock::now() >= end) {
            timedOut_ = true;
            Kill();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return !timedOut_;
}

void Subprocess::Kill() {
    // The guard matters: kill with a pid of -1 would signal every process we may signal, and with
    // 0 our own process group.
    if (finished_ || pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    pid_t r;
    do {
        // Waits for the killed child so that it leaves no zombie; Record then still collects the
        // output it had written.
        r = ::waitpid(pid_, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) {
        Record(status);
    } else {
        finished_ = true;
        ClosePipe();
        pid_ = -1;
    }
}

}  // namespace platform
