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
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return "the address has no server name";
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
    CancelAll();
    config_ = std::move(config);
    failure_.clear();
    retryAt_ = {};
    retryWait_ = kFirstRetry;
    if (!config_.address.empty()) {
        if (std::string why = SyncAddressProblem(config_.address); !why.empty()) {
            failure_ = why;
            config_.address.clear();
        }
    }
}

void ProgressSync::Request() { requested_ = true; }

void ProgressSync::CancelAll() {
    op_.reset();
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

void ProgressSync::Poll(Clock::time_point now, bool mayWrite) {
    if (!client_ || !enabled()) return;
    if (phase_ == Phase::Idle) {
        if (requested_ && now >= retryAt_ && (mayWrite || !waitingForBoard_)) {
            requested_ = false;
            waitingForBoard_ = false;
            round_ = 0;
            StartRead(now);
        }
        return;
    }
    if (!op_ || !op_->Poll()) return;
    const DavResponse r = op_->response();
    op_.reset();
    switch (phase_) {
        case Phase::Reading: OnRead(r, now, mayWrite); break;
        case Phase::Writing: OnWritten(r, now); break;
        case Phase::Checking: OnChecked(r, now); break;
        case Phase::Idle: break;
    }
}

void ProgressSync::StartRead(Clock::time_point) {
    phase_ = Phase::Reading;
    op_ = client_->Start(Base("GET"));
}

std::optional<ProgressSnapshot> ProgressSync::RemoteOf(const DavResponse& r, Clock::time_point now) {
    if (!r.error.empty()) {
        Fail("the server cannot be reached (" + r.error + ")", now);
        return std::nullopt;
    }
    if (r.status == 404) return ProgressSnapshot{};
    if (r.status == 401 || r.status == 403) {
        Fail("the server refused the user name or password", now);
        return std::nullopt;
    }
    if (r.status < 200 || r.status > 299) {
        Fail("the server answered " + std::to_string(r.status), now);
        return std::nullopt;
    }
    try {
        return ReadArchive(r.body);
    } catch (const ArchiveError& e) {
        // Someone else's file, or one that broke on the way: never written over.
        Fail(std::string("the copy on the server cannot be used: ") + e.what(), now);
        return std::nullopt;
    }
}

void ProgressSync::OnRead(const DavResponse& r, Clock::time_point now, bool mayWrite) {
    std::optional<ProgressSnapshot> remote = RemoteOf(r, now);
    if (!remote) return;
    etag_ = r.status == 404 ? std::string() : r.etag;
    try {
        const ProgressSnapshot local = ReadLocalProgress(folder_);
        MergeReport toLocal;
        ProgressSnapshot merged = Merge(local, *remote, &toLocal);
        if (toLocal.changed) {
            if (mayWrite) {
                WriteLocalProgress(folder_, local, merged);
                engine::Log::Info("sync: {} pictures joined, {} added, {} lists added from the server", toLocal.picturesJoined,
                                  toLocal.picturesAdded, toLocal.listsAdded);
                if (onLocalChanged) onLocalChanged(local, merged);
            } else {
                // The board holds a picture in memory and would write over what came in: this
                // side takes it once the board is left; the server gets ours now.
                waitingForBoard_ = true;
                requested_ = true;
            }
        }
        MergeReport toRemote;
        Merge(*remote, merged, &toRemote);
        if (r.status != 404 && !toRemote.changed) return Succeed();
        DavRequest put = Base("PUT");
        put.body = WriteArchive(merged);
        put.headers.push_back("Content-Type: application/zip");
        put.headers.push_back(etag_.empty() ? "If-None-Match: *" : "If-Match: " + etag_);
        phase_ = Phase::Writing;
        op_ = client_->Start(std::move(put));
    } catch (const std::exception& e) {
        Fail(std::string("the local progress cannot be joined: ") + e.what(), now);
    }
}

void ProgressSync::OnWritten(const DavResponse& r, Clock::time_point now) {
    if (r.error.empty() && r.status == 412) {
        // Another device wrote in between: read its copy and join again.
        if (++round_ >= kMaxRounds) return Fail("the copy on the server keeps changing", now);
        return StartRead(now);
    }
    if (!r.error.empty()) return Fail("the server cannot be reached (" + r.error + ")", now);
    if (r.status == 401 || r.status == 403) return Fail("the server refused the user name or password", now);
    if (r.status < 200 || r.status > 299) return Fail("the server answered " + std::to_string(r.status), now);
    // Read back: a server that ignores conditional writes may have taken another device's
    // copy over ours at the same moment.
    phase_ = Phase::Checking;
    op_ = client_->Start(Base("GET"));
}

void ProgressSync::OnChecked(const DavResponse& r, Clock::time_point now) {
    std::optional<ProgressSnapshot> remote = RemoteOf(r, now);
    if (!remote) return;
    try {
        MergeReport toRemote;
        Merge(*remote, ReadLocalProgress(folder_), &toRemote);
        if (!toRemote.changed) return Succeed();
    } catch (const std::exception& e) {
        return Fail(std::string("the local progress cannot be read: ") + e.what(), now);
    }
    if (++round_ >= kMaxRounds) return Fail("the copy on the server keeps changing", now);
    StartRead(now);
}

void ProgressSync::Fail(std::string why, Clock::time_point now) {
    op_.reset();
    phase_ = Phase::Idle;
    failure_ = std::move(why);
    requested_ = true;
    retryAt_ = now + retryWait_;
    retryWait_ = std::min<std::chrono::seconds>(retryWait_ * 2, std::chrono::minutes(15));
    engine::Log::Warn("sync: {}; trying again in {} s", failure_, std::chrono::duration_cast<std::chrono::seconds>(retryAt_ - now).count());
}

void ProgressSync::Succeed() {
    op_.reset();
    phase_ = Phase::Idle;
    failure_.clear();
    retryWait_ = kFirstRetry;
    lastSynced_ = TimeString::NowValue();
    engine::Log::Info("sync: done");
}

}  // namespace app::backup
