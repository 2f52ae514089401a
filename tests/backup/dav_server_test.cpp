// Syncing through real servers on this machine: a WebDAV server (rclone's), and servers that
// fail, drip or never answer.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/backup/progress_sync.hpp"
#include "platform/desktop/curl_dav_client.hpp"
#include "platform/desktop/subprocess.hpp"
#include "tests/backup/sync_test_util.hpp"

namespace app::backup {
namespace {

using namespace std::chrono_literals;
using testing::Device;
using testing::Picture;

int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

bool Connects(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// rclone serving a temporary folder over WebDAV on a free loopback port.
class WebDavServer {
public:
    WebDavServer() {
        if (!platform::FindOnPath("rclone")) return;
        port_ = FreePort();
        std::string error;
        platform::Subprocess::Options quiet;
        quiet.discardStderr = true;
        process_ = platform::Subprocess::Start(
            {"rclone", "serve", "webdav", root_.path().string(), "--addr", "127.0.0.1:" + std::to_string(port_)}, quiet, &error);
        for (int i = 0; process_ && i < 100 && !Connects(port_); ++i) std::this_thread::sleep_for(50ms);
        if (!Connects(port_)) process_.reset();
    }
    bool up() const { return process_.has_value(); }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    engine_test::TempDir root_;
    int port_ = 0;
    std::optional<platform::Subprocess> process_;
};

void RunToEnd(ProgressSync& sync, const Device& d) {
    d.Use();
    sync.Request();
    const auto until = std::chrono::steady_clock::now() + 20s;
    sync.Poll(ProgressSync::Clock::now());
    while (sync.busy() && std::chrono::steady_clock::now() < until) {
        sync.Poll(ProgressSync::Clock::now());
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_FALSE(sync.busy()) << "the sync did not end";
}

TEST(WebDavSync, TwoDataFoldersThroughARealServerEndWithEveryCell) {
    WebDavServer server;
    if (!server.up()) GTEST_SKIP() << "rclone (Debian package rclone) is not installed";
    auto client = std::make_shared<platform::CurlDavClient>();
    Device a, b;
    a.Save("Animals", {Picture(1, {0, 1}), Picture(2, {})});
    b.Save("Animals", {Picture(1, {2, 9}), Picture(2, {5})});
    b.Save("Food", {Picture(7, {3})});
    ProgressSync sa(client, a.path()), sb(client, b.path());
    sa.Configure({server.address(), "", ""});
    sb.Configure({server.address(), "", ""});
    RunToEnd(sa, a);
    RunToEnd(sb, b);
    RunToEnd(sa, a);
    EXPECT_TRUE(sa.failure().empty()) << sa.failure();
    EXPECT_TRUE(sb.failure().empty()) << sb.failure();
    for (const Device* d : {&a, &b}) {
        EXPECT_EQ(d->Colored("Animals", 0), (std::vector<int>{0, 1, 2, 9}));
        EXPECT_EQ(d->Colored("Animals", 1), (std::vector<int>{5}));
        EXPECT_EQ(d->Colored("Food", 0), (std::vector<int>{3}));
    }
}

// A kill at any moment of a sync leaves every list whole, with at least the cells it had.
TEST(WebDavSync, AKillDuringASyncLosesNothingHere) {
    WebDavServer server;
    if (!server.up()) GTEST_SKIP() << "rclone (Debian package rclone) is not installed";
    Device other, here;
    other.Save("Animals", {Picture(1, {8, 9, 10}), Picture(2, {1})});
    {
        ProgressSync s(std::make_shared<platform::CurlDavClient>(), other.path());
        s.Configure({server.address(), "", ""});
        RunToEnd(s, other);
    }
    for (int kill = 0; kill < 12; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        here.Save("Animals", {Picture(1, {0, 1}), Picture(2, {})});
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ProgressSync s(std::make_shared<platform::CurlDavClient>(), here.path());
            s.Configure({server.address(), "", ""});
            for (;;) {
                here.Use();
                s.Request();
                s.Poll(ProgressSync::Clock::now());
                std::this_thread::sleep_for(100us);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + kill * 9));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::vector<int> cells = here.Colored("Animals", 0);
        EXPECT_TRUE(cells == (std::vector<int>{0, 1}) || cells == (std::vector<int>{0, 1, 8, 9, 10})) << cells.size();
    }
}

// A server that answers badly, slowly or never: the polls never wait on it, nothing local
// changes, and a quit drops the transfer at once.
TEST(WebDavSync, AServerThatFailsDripsOrNeverAnswersLeavesTheAppResponsive) {
    enum class Mode { Error, Drip, Silent };
    for (Mode mode : {Mode::Error, Mode::Drip, Mode::Silent}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::listen(listener, 4);
        socklen_t len = sizeof addr;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
        std::atomic<bool> stop{false};
        std::thread serve([&] {
            const int c = ::accept(listener, nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            (void)::recv(c, buf, sizeof buf, 0);
            if (mode == Mode::Error) {
                const char answer[] = "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                (void)::send(c, answer, sizeof answer - 1, MSG_NOSIGNAL);
            } else if (mode == Mode::Drip) {
                const char head[] = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
                (void)::send(c, head, sizeof head - 1, MSG_NOSIGNAL);
                while (!stop && ::send(c, "x", 1, MSG_NOSIGNAL) == 1) std::this_thread::sleep_for(50ms);
            }
            while (!stop) std::this_thread::sleep_for(10ms);
            ::close(c);
        });
        Device d;
        d.Save("Animals", {Picture(1, {0, 1})});
        const std::string before = d.Bytes("Animals.dat");
        ProgressSync sync(std::make_shared<platform::CurlDavClient>(), d.path());
        sync.Configure({"http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/", "", ""});
        sync.Request();
        std::chrono::nanoseconds longest{0};
        const auto until = std::chrono::steady_clock::now() + 1500ms;
        while (std::chrono::steady_clock::now() < until) {
            const auto t = std::chrono::steady_clock::now();
            sync.Poll(ProgressSync::Clock::now());
            longest = std::max(longest, std::chrono::steady_clock::now() - t);
            std::this_thread::sleep_for(5ms);
        }
        // Far below a frame's share; a poll that waited on the server would take seconds.
        EXPECT_LT(longest, 200ms);
        if (mode == Mode::Error) {
            EXPECT_FALSE(sync.busy());
            EXPECT_NE(sync.failure().find("500"), std::string::npos) << sync.failure();
        } else {
            EXPECT_TRUE(sync.busy());
        }
        const auto t = std::chrono::steady_clock::now();
        sync.CancelAll();
        EXPECT_LT(std::chrono::steady_clock::now() - t, 200ms);
        EXPECT_FALSE(sync.busy());
        EXPECT_EQ(d.Bytes("Animals.dat"), before);
        stop = true;
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
        serve.join();
    }
}

}  // namespace
}  // namespace app::backup
