#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/backup/dav_client.hpp"
#include "app/backup/progress_files.hpp"
#include "app/backup/progress_snapshot.hpp"

namespace app::backup {

struct SyncConfig {
    std::string address;  // empty: sync is off
    std::string user;
    std::string password;
};

// Keeps the data folder's progress and the copy on a WebDAV server joined. A sync reads the
// server's copy, joins it into the local progress (Merge), and writes the result back with a
// conditional write on the ETag it read; when the server says the copy changed meanwhile (412)
// or, read again, it lacks something of ours (a server that ignores conditions), it starts
// over. Everything is polled once a frame; nothing waits on the network. A failure leaves
// the local progress as it was and tries again later.
class ProgressSync {
public:
    using Clock = std::chrono::steady_clock;

    ProgressSync(std::shared_ptr<DavClient> client, std::filesystem::path dataFolder);

    void Configure(SyncConfig config);
    bool enabled() const { return !config_.address.empty(); }

    // Asks for a sync (start, board left, background); asks while one runs make one more after it.
    void Request();
    // Moves the sync on. While `mayWrite` is false (the board shows a picture) nothing local is
    // written: the server still gets this side's progress, and what it brings is taken by a
    // sync once `mayWrite` is true again.
    void Poll(Clock::time_point now, bool mayWrite = true);
    // Drops every transfer at once (the app quits).
    void CancelAll();

    bool busy() const { return phase_ != Phase::Idle; }
    // For the settings: why the last sync did not go through (empty when it did), and the
    // local time (a TimeString value) of the last one that did.
    const std::string& failure() const { return failure_; }
    std::optional<std::int64_t> lastSynced() const { return lastSynced_; }

    // Called after local files changed, with the progress before and after, so the app can
    // show the joined pictures.
    std::function<void(const ProgressSnapshot& before, const ProgressSnapshot& after)> onLocalChanged;

    // Waits after a failure; doubled after each one in a row, up to a quarter of an hour.
    static constexpr std::chrono::seconds kFirstRetry{30};
    static constexpr int kMaxRounds = 5;

    // What a worker thread made of the server's copy: the join and what to write where.
    struct Joined {
        std::string failure;
        std::string problems;
        ProgressSnapshot local, merged;
        FileStamps stamps;
        MergeReport toLocal;
        bool writeLocal = false;
        std::vector<std::uint8_t> upload;  // empty: the server holds all of ours
        LocalWritePlan plan;
    };

private:
    // Reading and checking wait on the network; joining and verifying on a worker thread, as
    // reading, joining and packing a user's lists takes longer than a frame.
    enum class Phase { Idle, Reading, Joining, Writing, Checking, Verifying };

    void StartRead();
    void OnRead(const DavResponse& r, Clock::time_point now);
    void OnJoined(Joined j, Clock::time_point now, bool mayWrite);
    void OnWritten(const DavResponse& r, Clock::time_point now);
    void OnChecked(const DavResponse& r, Clock::time_point now);
    void Fail(std::string why, Clock::time_point now);
    void Succeed();
    DavRequest Base(const char* method) const;
    // Empty when the answer carries a copy (or says there is none); otherwise why not.
    static std::string AnswerProblem(const DavResponse& r);

    std::shared_ptr<DavClient> client_;
    std::filesystem::path folder_;
    SyncConfig config_;
    Phase phase_ = Phase::Idle;
    std::unique_ptr<DavOperation> op_;
    std::future<Joined> joining_;
    std::future<std::string> verifying_;  // empty: the server holds all of ours
    bool requested_ = false;
    bool waitingForBoard_ = false;
    int round_ = 0;
    std::string etag_;
    Clock::time_point retryAt_{};
    std::chrono::seconds retryWait_ = kFirstRetry;
    std::string failure_;
    std::optional<std::int64_t> lastSynced_;
};

}  // namespace app::backup
