/*
 * Keeps local progress and one archive on a WebDAV server joined, as a state machine that Poll
 * moves on. A round reads the server's copy, joins it on a worker thread, writes what is new to
 * the local files, uploads what the server lacks, then reads the copy back and verifies it on a
 * worker thread. Network phases share op_, while each worker phase has its own future. Every round
 * ends in Succeed or Fail, unless CancelAll drops it, and a conflict returns to StartRead within a
 * limit shared by all causes.
 */
#include "app/backup/progress_sync.hpp"

#include <algorithm>

#include "app/backup/progress_archive.hpp"
#include "app/backup/progress_files.hpp"
#include "app/data/time_string.hpp"
#include "engine/core/log.hpp"

namespace app::backup {

namespace {

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    if (!host.starts_with("127.")) return false;
    return std::all_of(host.begin(), host.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

// Returns an empty string for a usable address, otherwise the reason to show. The scheme is
// matched in lower case, but the rest is cut from the address as typed; the offsets fit both, as
// Lower keeps the length.
std::string SyncAddressProblem(std::string_view address) {
    const std::string a = Lower(address);
    std::string_view rest;
    bool plain = false;
    if (a.starts_with("https://")) {
        rest = std::string_view(address).substr(8);
    } else if (a.starts_with("http://")) {
        rest = std::string_view(address).substr(7);
        plain = true;
    } else {
        return "the address must start with https://";
    }
    if (address.find_first_of(" \t\r\n") != std::string_view::npos) return "the address has a space in it";
    std::string_view authority = rest.substr(0, rest.find('/'));
    if (authority.find('@') != std::string_view::npos) return "put the user name in its own field, not in the address";
    std::string_view host = authority;
    if (host.starts_with("[")) {
        // An IPv6 host has colons of its own, so it is cut after the bracket: "[::1]:8080" gives
        // "[::1]". With no closing bracket, npos + 1 wraps to 0 and the host comes out empty,
        // which is refused below.
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return "the address has no server name";
    // Plain http is not encrypted, so it is accepted only where the traffic stays on this machine.
    if (plain && !IsLoopbackHost(Lower(host))) return "the address must start with https:// (http only for this machine)";
    return {};
}

std::string SyncFileUrl(std::string_view address) {
    std::string url(address);
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url + "/quillamon-progress.zip";
}

ProgressSync::ProgressSync(std::shared_ptr<DavClient> client, std::filesystem::path dataFolder)
    : client_(std::move(client)), folder_(std::move(dataFolder)) {}

void ProgressSync::Configure(SyncConfig config) {
    // Ends the round that still runs with the old address before the configuration is replaced.
    // This can block for as long as a worker needs to finish.
    CancelAll();
    config_ = std::move(config);
    failure_.clear();
    retryAt_ = {};
    retryWait_ = kFirstRetry;
    if (!config_.address.empty()) {
        if (std::string why = SyncAddressProblem(config_.address); !why.empty()) {
            failure_ = why;
            // Clearing the address makes enabled() false, so Poll does nothing while failure()
            // still tells why.
            config_.address.clear();
        }
    }
}

// Only a flag, so several asks during one round add up to a single further one.
void ProgressSync::Request() { requested_ = true; }

void ProgressSync::CancelAll() {
    op_.reset();
    // A join on its way only reads and packs; it is let finish rather than cut.
    if (joining_.valid()) joining_.wait();
    if (verifying_.valid()) verifying_.wait();
    // The results are thrown away unread, so a join that finished here changes neither the local
    // files nor the server.
    joining_ = {};
    verifying_ = {};
    phase_ = Phase::Idle;
    round_ = 0;
}

DavRequest ProgressSync::Base(const char* method) const {
    DavRequest r;
    r.method = method;
    r.url = SyncFileUrl(config_.address);
    r.user = config_.user;
    r.password = config_.password;
    return r;
}

namespace {

template <class T>
bool Ready(const std::future<T>& f) {
    // A wait of zero seconds asks without blocking. valid() has to come first, as waiting on an
    // empty future is undefined.
    return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Runs on a worker thread with its own copies of the arguments and touches no member of
// ProgressSync. Exceptions become j.failure, so get() on the future does not throw them into Poll.
ProgressSync::Joined Join(const std::filesystem::path& folder, std::vector<std::uint8_t> body, bool none) {
    ProgressSync::Joined j;
    try {
        ProgressSnapshot remote;
        if (!none) remote = ReadArchive(body);
        j.local = ReadLocalProgress(folder, &j.problems, &j.stamps, /*log=*/false);
        // Merging in both directions tells what each side lacks. If this device has pictures A and
        // B and the server B and C, toLocal reports C and toRemote below reports A.
        j.merged = Merge(j.local, remote, &j.toLocal);
        if (j.toLocal.changed) {
            j.plan = PlanLocalWrite(j.local, j.merged);
            j.writeLocal = !j.plan.empty();
        }
        MergeReport toRemote;
        Merge(remote, j.merged, &toRemote);
        // With no copy on the server the archive is written even when the merge reports no change,
        // so that the file comes into being.
        if (none || toRemote.changed) j.upload = WriteArchive(j.merged);
    } catch (const ArchiveError& e) {
        // Someone else's file, or one that broke on the way: never written over.
        j.failure = std::string("the copy on the server cannot be used: ") + e.what();
    } catch (const std::exception& e) {
        j.failure = std::string("the local progress cannot be joined: ") + e.what();
    }
    return j;
}

// Empty when the server's copy holds everything of ours; otherwise what is wrong or "behind".
std::string Verify(const std::filesystem::path& folder, std::vector<std::uint8_t> body) {
    try {
        MergeReport toRemote;
        // The server's copy takes the local side here, so "changed" means it lacks something.
        // Local progress is read afresh, so coloring saved since the upload also counts as
        // "behind" and brings another round.
        Merge(ReadArchive(body), ReadLocalProgress(folder, nullptr, nullptr, false), &toRemote);
        return toRemote.changed ? "behind" : "";
    } catch (const ArchiveError& e) {
        return std::string("the copy on the server cannot be used: ") + e.what();
    } catch (const std::exception& e) {
        return std::string("the local progress cannot be read: ") + e.what();
    }
}

}  // namespace

// Moves at most one phase on per call. The worker phases return from the switch, and the network
// phases leave it to poll op_.
void ProgressSync::Poll(Clock::time_point now, bool mayWrite) {
    if (!client_ || !enabled()) return;
    switch (phase_) {
        case Phase::Idle:
            // After a failure a request waits for retryAt_. One put off because of the board also
            // waits for mayWrite; otherwise it would start round after round that could not write
            // locally.
            if (requested_ && now >= retryAt_ && (mayWrite || !waitingForBoard_)) {
                requested_ = false;
                waitingForBoard_ = false;
                round_ = 0;
                StartRead();
            }
            return;
        case Phase::Joining:
            if (Ready(joining_)) OnJoined(joining_.get(), now, mayWrite);
            return;
        case Phase::Verifying:
            if (Ready(verifying_)) {
                const std::string why = verifying_.get();
                if (why.empty()) return Succeed();
                if (why != "behind") return Fail(why, now);
                // Conflicts found by a 412, a vanished copy or this check share one counter. With
                // kMaxRounds at 5, the first four start over and the fifth fails.
                if (++round_ >= kMaxRounds) return Fail("the copy on the server keeps changing", now);
                StartRead();
            }
            return;
        default:
            break;
    }
    if (!op_ || !op_->Poll()) return;
    const DavResponse r = op_->response();
    // Released before the handler runs, because the handler may put the next operation into op_.
    op_.reset();
    if (phase_ == Phase::Reading) OnRead(r, now);
    else if (phase_ == Phase::Writing) OnWritten(r, now);
    else if (phase_ == Phase::Checking) OnChecked(r, now);
}

void ProgressSync::StartRead() {
    phase_ = Phase::Reading;
    op_ = client_->Start(Base("GET"));
}

// A 404 passes as no problem, since on the first read it just means there is no copy yet. Callers
// for which it means something else test for it themselves.
std::string ProgressSync::AnswerProblem(const DavResponse& r) {
    if (!r.error.empty()) return "the server cannot be reached (" + r.error + ")";
    if (r.status == 404) return {};
    if (r.status == 401 || r.status == 403) return "the server refused the user name or password";
    if (r.status < 200 || r.status > 299) return "the server answered " + std::to_string(r.status);
    return {};
}

void ProgressSync::OnRead(const DavResponse& r, Clock::time_point now) {
    if (std::string why = AnswerProblem(r); !why.empty()) return Fail(why, now);
    etag_ = r.status == 404 ? std::string() : r.etag;
    phase_ = Phase::Joining;
    joining_ = std::async(std::launch::async, Join, folder_, r.body, r.status == 404);
}

void ProgressSync::OnJoined(Joined j, Clock::time_point now, bool mayWrite) {
    if (!j.failure.empty()) return Fail(j.failure, now);
    if (!j.problems.empty()) engine::Log::Warn("sync: {}", j.problems);
    if (j.writeLocal) {
        if (!mayWrite || !UnchangedSince(folder_, j.plan, j.stamps)) {
            // The board holds a picture in memory and would write over what came in, or saved
            // one since the join read it: this side takes the join later; the server gets ours now.
            waitingForBoard_ = !mayWrite;
            // Asks for a later round but does not stop this one: the upload below still goes out.
            requested_ = true;
        } else {
            try {
                ApplyLocalWrite(folder_, j.plan);
            } catch (const std::exception& e) {
                // Leaves before the upload, so the server's copy is not touched when the local
                // write fails.
                return Fail(std::string("the joined progress cannot be saved: ") + e.what(), now);
            }
            engine::Log::Info("sync: {} pictures joined, {} added, {} lists added from the server", j.toLocal.picturesJoined,
                              j.toLocal.picturesAdded, j.toLocal.listsAdded);
            if (onLocalChanged) onLocalChanged(j.local, j.merged);
        }
    }
    if (j.upload.empty()) return Succeed();
    DavRequest put = Base("PUT");
    put.body = std::move(j.upload);
    put.headers.push_back("Content-Type: application/zip");
    // Without an ETag the PUT may only create the file; with one it may only replace the version
    // that was read. A server that honours this answers 412 otherwise, and OnWritten starts over.
    put.headers.push_back(etag_.empty() ? "If-None-Match: *" : "If-Match: " + etag_);
    phase_ = Phase::Writing;
    op_ = client_->Start(std::move(put));
}

void ProgressSync::OnWritten(const DavResponse& r, Clock::time_point now) {
    if (r.error.empty() && r.status == 412) {
        // Another device wrote in between: read its copy and join again.
        if (++round_ >= kMaxRounds) return Fail("the copy on the server keeps changing", now);
        return StartRead();
    }
    if (std::string why = AnswerProblem(r); !why.empty()) return Fail(why, now);
    // AnswerProblem lets 404 through, but a PUT answered that way has stored nothing.
    if (r.status == 404) return Fail("the server answered 404", now);
    // Read back: a server that ignores conditional writes may have taken another device's
    // copy over ours at the same moment.
    phase_ = Phase::Checking;
    op_ = client_->Start(Base("GET"));
}

void ProgressSync::OnChecked(const DavResponse& r, Clock::time_point now) {
    if (std::string why = AnswerProblem(r); !why.empty()) return Fail(why, now);
    if (r.status == 404) {
        if (++round_ >= kMaxRounds) return Fail("the copy on the server keeps changing", now);
        return StartRead();
    }
    phase_ = Phase::Verifying;
    verifying_ = std::async(std::launch::async, Verify, folder_, r.body);
}

void ProgressSync::Fail(std::string why, Clock::time_point now) {
    op_.reset();
    phase_ = Phase::Idle;
    failure_ = std::move(why);
    // The request stays set, so Poll tries again by itself once retryAt_ has come.
    requested_ = true;
    retryAt_ = now + retryWait_;
    // Doubled after retryAt_ is set, so the waits in a row are 30, 60, 120, 240 and 480 seconds,
    // then 900 instead of 960.
    retryWait_ = std::min<std::chrono::seconds>(retryWait_ * 2, std::chrono::minutes(15));
    engine::Log::Warn("sync: {}; trying again in {} s", failure_, std::chrono::duration_cast<std::chrono::seconds>(retryAt_ - now).count());
}

void ProgressSync::Succeed() {
    op_.reset();
    phase_ = Phase::Idle;
    failure_.clear();
    // The next failure starts from the short wait again. requested_ is left alone, so an ask made
    // during this round still gets its own.
    retryWait_ = kFirstRetry;
    lastSynced_ = TimeString::NowValue();
    engine::Log::Info("sync: done");
}

}  // namespace app::backup
