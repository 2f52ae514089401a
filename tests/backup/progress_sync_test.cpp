// Syncing through a server: both devices end with every cell, a write in between is joined
// rather than lost, and a failing server never changes what is here.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <map>

#include "app/backup/progress_archive.hpp"
#include "app/backup/progress_sync.hpp"
#include "tests/backup/sync_test_util.hpp"

namespace app::backup {
namespace {

using testing::Device;
using testing::Picture;

// An in-memory WebDAV file store that answers on the first poll.
class FakeServer : public DavClient {
public:
    bool honoursConditions = true;
    long failWith = 0;              // answer every request with this status
    bool unreachable = false;       // no answer at all
    std::vector<std::uint8_t> body; // the file, empty when there is none
    int version = 0;
    int puts = 0;
    // Runs just before a PUT is taken, to play another device writing at that moment.
    std::function<void()> beforePut;

    std::string Etag() const { return "\"v" + std::to_string(version) + "\""; }

    std::unique_ptr<DavOperation> Start(DavRequest request) override {
        DavResponse r;
        if (unreachable) {
            r.error = "connection refused";
        } else if (failWith) {
            r.status = failWith;
        } else if (request.method == "GET") {
            r.status = body.empty() ? 404 : 200;
            r.body = body;
            r.etag = body.empty() ? "" : Etag();
        } else {
            if (beforePut) std::exchange(beforePut, nullptr)();
            const bool absent = body.empty();
            bool ok = true;
            for (const std::string& h : request.headers) {
                if (!honoursConditions) break;
                if (h == "If-None-Match: *" && !absent) ok = false;
                if (h.starts_with("If-Match: ") && (absent || h.substr(10) != Etag())) ok = false;
            }
            if (ok) {
                body = request.body;
                ++version;
                ++puts;
                r.status = 201;
            } else {
                r.status = 412;
            }
        }
        return std::make_unique<Answered>(std::move(r));
    }

private:
    struct Answered : DavOperation {
        explicit Answered(DavResponse r) : r_(std::move(r)) {}
        bool Poll() override { return true; }
        const DavResponse& response() const override { return r_; }
        DavResponse r_;
    };
};

// Polls until the sync is idle (its joins run on a worker thread), at most a few seconds.
void PollUntilIdle(ProgressSync& sync, ProgressSync::Clock::time_point now, bool mayWrite = true) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    sync.Poll(now, mayWrite);
    while (sync.busy() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sync.Poll(now, mayWrite);
    }
}

struct Synced {
    std::shared_ptr<FakeServer> server;
    ProgressSync sync;
    const Device& device;
    Synced(std::shared_ptr<FakeServer> s, const Device& d) : server(s), sync(s, d.path()), device(d) {
        sync.Configure({"https://dav.example/progress", "ann", "secret"});
    }
    // Runs one sync to its end.
    void Run(ProgressSync::Clock::time_point now = ProgressSync::Clock::now()) {
        device.Use();
        sync.Request();
        PollUntilIdle(sync, now);
        ASSERT_FALSE(sync.busy());
    }
};

TEST(ProgressSync, TwoDevicesEndWithEveryCell) {
    auto server = std::make_shared<FakeServer>();
    Device a, b;
    a.Save("Animals", {Picture(1, {0, 1}), Picture(2, {})});
    b.Save("Animals", {Picture(1, {2, 9}), Picture(2, {5})});
    Synced sa(server, a), sb(server, b);
    sa.Run();
    sb.Run();
    sa.Run();
    EXPECT_EQ(a.Colored("Animals", 0), (std::vector<int>{0, 1, 2, 9}));
    EXPECT_EQ(b.Colored("Animals", 0), (std::vector<int>{0, 1, 2, 9}));
    EXPECT_EQ(a.Colored("Animals", 1), (std::vector<int>{5}));
    EXPECT_TRUE(sa.sync.failure().empty()) << sa.sync.failure();
    EXPECT_TRUE(sa.sync.lastSynced().has_value());
    // In step, a further sync reads and writes nothing.
    const int puts = server->puts;
    sb.Run();
    sa.Run();
    EXPECT_EQ(server->puts, puts);
}

TEST(ProgressSync, AWriteInBetweenIsNeverLost) {
    for (bool honours : {true, false}) {
        SCOPED_TRACE(honours ? "conditional writes" : "a server that ignores conditions");
        auto server = std::make_shared<FakeServer>();
        server->honoursConditions = honours;
        Device a, b;
        a.Save("Animals", {Picture(1, {0})});
        b.Save("Animals", {Picture(1, {3})});
        Synced sa(server, a), sb(server, b);
        sa.Run();
        a.Save("Animals", {Picture(1, {0, 4})});
        // B writes its copy just as A's write arrives.
        server->beforePut = [&] {
            sb.Run();
            a.Use();
        };
        sa.Run();
        EXPECT_TRUE(sa.sync.failure().empty()) << sa.sync.failure();
        if (!honours) {
            // Such a server keeps only the last write; B still holds its cells and gives them
            // back with its next sync.
            sb.Run();
            sa.Run();
        }
        const ProgressSnapshot onServer = ReadArchive(server->body);
        std::vector<int> colored;
        const auto& r = *onServer.lists.at("Animals").newHolder.at(0);
        for (std::size_t i = 0; i < r.isColored.size(); ++i)
            if (r.isColored[i]) colored.push_back(static_cast<int>(i));
        EXPECT_EQ(colored, (std::vector<int>{0, 3, 4}));
        EXPECT_EQ(a.Colored("Animals", 0), (std::vector<int>{0, 3, 4}));
        sb.Run();
        EXPECT_EQ(b.Colored("Animals", 0), (std::vector<int>{0, 3, 4}));
    }
}

TEST(ProgressSync, AFailingServerChangesNothingHereAndIsTriedAgainLater) {
    struct Case {
        const char* what;
        std::function<void(FakeServer&)> set;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"server error", [](FakeServer& s) { s.failWith = 500; }, "answered 500"},
        {"wrong password", [](FakeServer& s) { s.failWith = 401; }, "user name or password"},
        {"unreachable", [](FakeServer& s) { s.unreachable = true; }, "cannot be reached"},
        {"damaged copy", [](FakeServer& s) { s.body.assign(300, 7); }, "cannot be used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = std::make_shared<FakeServer>();
        c.set(*server);
        const std::vector<std::uint8_t> before = server->body;
        Device a;
        a.Save("Animals", {Picture(1, {0, 1})});
        const std::string local = a.Bytes("Animals.dat");
        Synced sa(server, a);
        const auto t0 = ProgressSync::Clock::now();
        sa.Run(t0);
        EXPECT_NE(sa.sync.failure().find(c.says), std::string::npos) << sa.sync.failure();
        EXPECT_EQ(a.Bytes("Animals.dat"), local);
        EXPECT_EQ(server->body, before) << "a copy we cannot read is never written over";
        // Not before the wait; after it, by itself.
        *server = FakeServer();
        sa.sync.Poll(t0 + std::chrono::seconds(1));
        EXPECT_FALSE(sa.sync.busy());
        PollUntilIdle(sa.sync, t0 + ProgressSync::kFirstRetry);
        EXPECT_TRUE(sa.sync.failure().empty()) << sa.sync.failure();
        EXPECT_FALSE(server->body.empty());
    }
}

TEST(ProgressSync, WaitsWhileTheBoardHoldsAPicture) {
    auto server = std::make_shared<FakeServer>();
    Device a, b;
    a.Save("Animals", {Picture(1, {0})});
    b.Save("Animals", {Picture(1, {3})});
    Synced sa(server, a), sb(server, b);
    sa.Run();
    b.Use();
    sb.sync.Request();
    const auto now = ProgressSync::Clock::now();
    PollUntilIdle(sb.sync, now, /*mayWrite=*/false);
    EXPECT_EQ(b.Colored("Animals", 0), (std::vector<int>{3}));
    PollUntilIdle(sb.sync, now, /*mayWrite=*/false);
    EXPECT_FALSE(sb.sync.busy()) << "no new sync while the board is shown";
    // The server has B's cell already.
    EXPECT_EQ(ReadArchive(server->body).lists.at("Animals").newHolder.at(0)->isColored.at(3), 1);
    PollUntilIdle(sb.sync, now, true);
    EXPECT_EQ(b.Colored("Animals", 0), (std::vector<int>{0, 3}));
}

TEST(ProgressSync, AddressesThatMaySync) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"https://cloud.example/remote.php/dav/files/ann/", true},
        {"HTTPS://nas.local:5006/progress", true},
        {"http://127.0.0.1:8080/", true},
        {"http://localhost/dav", true},
        {"http://[::1]:8080/", true},
        {"http://nas.local/dav", false},
        {"http://127.0.0.1.evil.example/", false},
        {"https://ann:secret@cloud.example/", false},
        {"ftp://cloud.example/", false},
        {"cloud.example", false},
        {"https:///nohost", false},
    };
    for (const auto& [address, ok] : cases) EXPECT_EQ(SyncAddressProblem(address).empty(), ok) << address;
    ProgressSync sync(std::make_shared<FakeServer>(), "/nonexistent");
    sync.Configure({"http://nas.local/dav", "", ""});
    EXPECT_FALSE(sync.enabled());
    EXPECT_FALSE(sync.failure().empty());
}

}  // namespace
}  // namespace app::backup
