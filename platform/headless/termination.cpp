#include "platform/headless/termination.hpp"

#include <atomic>
#include <csignal>

namespace platform {

namespace {

std::atomic<int> noted{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void NoteSignal(int sig) { noted.store(sig, std::memory_order_relaxed); }

}  // namespace

void InstallTerminationHandlers() {
    struct sigaction sa {};
    sa.sa_handler = NoteSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocking wait returns so the loop sees the signal
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &sa, nullptr);
}

int TerminationSignal() { return noted.load(std::memory_order_relaxed); }

void ClearTerminationSignal() { noted.store(0, std::memory_order_relaxed); }

}  // namespace platform
