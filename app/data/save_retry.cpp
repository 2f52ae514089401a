/*
 * Runs save callbacks and keeps the set of category codes whose save failed. Attempt adds a code
 * on a storage error and removes it on success; RetryPending goes through the set and drops the
 * codes that now save. The set lasts as long as the process and has no lock, so calls must not
 * overlap across threads.
 */
#include "app/data/save_retry.hpp"

#include <vector>

#include "app/data/user_notice.hpp"
#include "engine/core/log.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"

namespace app {

namespace {

std::set<int>& Pending() {
    static std::set<int> pending;
    return pending;
}

}  // namespace

void SaveRetry::RetryPending(const std::function<void(int)>& save) {
    // Walks a copy, since erasing a code from the set would invalidate the iterator of a loop over
    // it.
    const std::vector<int> codes(Pending().begin(), Pending().end());
    for (int code : codes) {
        try {
            save(code);
            Pending().erase(code);
            engine::Log::Info("saved list of category {} on a later try", code);
        } catch (const engine::StorageError& e) {
            engine::Log::Error("saving list of category {} failed again: {}", code, e.what());
        }
    }
}

void SaveRetry::Attempt(int categoryCode, const std::function<void()>& save) {
    try {
        try {
            save();
        } catch (const engine::UnreadableFileError&) {
            throw;
        } catch (const engine::StorageError& e) {
            // Once more at once: a save point may be the last (a quit), and a passing failure
            // (a file handle short, space just freed) should not cost the session.
            engine::Log::Warn("saving the picture failed, trying once more: {}", e.what());
            // A throw from this second call leaves the inner try and reaches the outer handlers,
            // which sort it by kind.
            save();
        }
        Pending().erase(categoryCode);
    } catch (const engine::UnreadableFileError& e) {
        engine::Log::Error("the picture is not saved: {}", e.what());
        // An earlier failure may have left the code pending; dropping it keeps RetryPending from
        // saving this list.
        Pending().erase(categoryCode);
        UserNotice::Tell(KeptText());
    } catch (const engine::StorageError& e) {
        engine::Log::Error("saving the picture failed: {}", e.what());
        Pending().insert(categoryCode);
        UserNotice::Tell(FailedText());
    }
}

std::string SaveRetry::FailedText() {
    return UserNotice::Text(kFailedTextNumber, kFailedText);
}

std::string SaveRetry::QuitFailedText() {
    return UserNotice::Text(kQuitFailedTextNumber, kQuitFailedText);
}

std::string SaveRetry::KeptText() {
    return UserNotice::Text(kKeptTextNumber, kKeptText);
}

const std::set<int>& SaveRetry::pending() { return Pending(); }

void SaveRetry::Clear() { Pending().clear(); }

}  // namespace app
