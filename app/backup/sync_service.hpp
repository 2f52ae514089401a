#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/backup/progress_sync.hpp"
#include "app/backup/secret_store.hpp"

namespace app::backup {

// The app's one sync: configured from the settings (address and user) and the secret store
// (password), it syncs when the app starts, when the board is left and when the app goes to
// the background, and shows what came in on the gallery's tiles at once.
class SyncService {
public:
    static constexpr const char* kAddressKey = "SyncAddress";
    static constexpr const char* kUserKey = "SyncUser";
    static constexpr const char* kLastSyncedKey = "SyncLastSynced";

    // The platform installs one (desktop: libcurl and libsecret); without one there is no sync.
    static void Install(std::shared_ptr<DavClient> client, std::shared_ptr<SecretStore> secrets);
    static SyncService* Get();

    SyncService(std::shared_ptr<DavClient> client, std::shared_ptr<SecretStore> secrets);
    ~SyncService();

    // Turns sync on for `address` (off when empty). The password is kept in the secret store
    // first; when it cannot be kept there, sync stays off and says why. Answered a frame or
    // more later (the secret service may be slow): see status().
    void Change(const std::string& address, const std::string& user, const std::string& password);

    // Called once a frame by the app.
    void OnFrame();
    // Drops every transfer at once.
    void Quit();

    std::string address() const;
    std::string user() const;
    bool enabled() const { return sync_.enabled(); }
    bool busy() const { return sync_.busy() || pending_.valid(); }
    // Why sync is off or the last one failed; empty when all went well.
    const std::string& problem() const { return problem_.empty() ? sync_.failure() : problem_; }
    // The local time (TimeString value) of the last sync that went through.
    std::optional<std::int64_t> lastSynced() const;

    ProgressSync& sync() { return sync_; }

private:
    struct Setup {
        std::string address, user, password, why;
        bool ok = false;
    };
    void LoadStored();
    void Apply(Setup s);

    std::shared_ptr<SecretStore> secrets_;
    ProgressSync sync_;
    std::future<Setup> pending_;
    std::string problem_;
    bool started_ = false, boardWasShown_ = false, wasPaused_ = false;
};

// Shows what a sync wrote into the data folder on the gallery's lists in memory: the same
// record objects take the joined coloring, and new own pictures get their tiles.
void ApplyToGallery(const ProgressSnapshot& before, const ProgressSnapshot& after);

}  // namespace app::backup
