/*
 * Owns the one sync service and ties it to settings, secret store and gallery. Secret-store calls
 * run in a std::async task held in pending_, which works on copies and returns a Setup. OnFrame
 * collects the finished Setup and passes it to Apply, which saves the address and configures
 * sync_. OnFrame also requests syncs and polls sync_; progress that came in reaches the gallery's
 * records through onLocalChanged and ApplyToGallery.
 */
#include "app/backup/sync_service.hpp"

#include "app/board/pixel_art.hpp"
#include "app/data/category_code.hpp"
#include "app/data/time_string.hpp"
#include "app/data/utils.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/settings_store.hpp"

namespace app::backup {

namespace {

std::unique_ptr<SyncService>& Slot() {
    static std::unique_ptr<SyncService> service;
    return service;
}

// A zero timeout asks without blocking the frame. valid() has to come first, since wait_for on a
// future without a task is undefined.
bool Ready(const std::future<auto>& f) { return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

}  // namespace

void SyncService::Install(std::shared_ptr<DavClient> client, std::shared_ptr<SecretStore> secrets) {
    if (Slot()) Slot()->Quit();
    // A null client leaves the slot empty, so Get() returns null and callers must test for it.
    // Otherwise the new service is built before the assignment destroys the old one.
    Slot() = client ? std::make_unique<SyncService>(std::move(client), std::move(secrets)) : nullptr;
}

SyncService* SyncService::Get() { return Slot().get(); }

SyncService::SyncService(std::shared_ptr<DavClient> client, std::shared_ptr<SecretStore> secrets)
    : secrets_(std::move(secrets)), sync_(std::move(client), engine::DataFolder::Path()) {
    sync_.onLocalChanged = [](const ProgressSnapshot& before, const ProgressSnapshot& after) { ApplyToGallery(before, after); };
}

SyncService::~SyncService() {
    sync_.CancelAll();
    // A secret-service call in flight is waited for here: it holds no lock of ours.
    if (pending_.valid()) pending_.wait();
}

std::string SyncService::address() const { return engine::SettingsStore::GetString(kAddressKey); }
std::string SyncService::user() const { return engine::SettingsStore::GetString(kUserKey); }

std::optional<std::int64_t> SyncService::lastSynced() const {
    // A sync of this run wins; before the first one, the time saved by an earlier run is parsed
    // from the settings.
    if (auto t = sync_.lastSynced()) return t;
    return TimeString::Parse(engine::SettingsStore::GetString(kLastSyncedKey));
}

void SyncService::LoadStored() {
    const std::string a = address(), u = user();
    if (a.empty()) return;
    auto secrets = secrets_;
    // The task captures copies and no `this`, so it shares no members with the frame code. Its
    // shared_ptr copy keeps the store alive until it ends.
    pending_ = std::async(std::launch::async, [a, u, secrets] {
        Setup s{a, u, {}, {}, true};
        std::string why;
        if (!secrets) {
            s.ok = false;
            s.why = "there is no secret service to keep the password";
        } else if (auto p = secrets->Lookup(a, u, &why)) {
            // Lookup returns nothing both when no password is kept and when the service fails;
            // only the text in `why` tells them apart. The comparison below must therefore match
            // the store's wording exactly. Either way ok stays true and sync goes on with an empty
            // password.
            s.password = *p;
        } else if (why != "no password is kept for this address") {
            // No service: only a server that asks for no password can be synced with.
            engine::Log::Info("sync: the secret service cannot be asked ({}); syncing without a password", why);
        }
        return s;
    });
}

void SyncService::Change(const std::string& address, const std::string& user, const std::string& password) {
    // Waits for the earlier task, so two tasks never work on the secret store at once and a store
    // cannot overtake a forget.
    if (pending_.valid()) pending_.wait();
    // Read before the keys are deleted or replaced, because the old pair is needed to forget its
    // password. `this->` is required, as the parameters hide the methods.
    const std::string oldAddress = this->address(), oldUser = this->user();
    problem_.clear();
    if (address.empty()) {
        engine::SettingsStore::DeleteKey(kAddressKey);
        engine::SettingsStore::DeleteKey(kUserKey);
        engine::SettingsStore::TrySave("sync turned off");
        sync_.Configure({});
        if (secrets_ && !oldAddress.empty()) {
            auto secrets = secrets_;
            pending_ = std::async(std::launch::async, [secrets, oldAddress, oldUser] {
                secrets->Forget(oldAddress, oldUser);
                return Setup{};
            });
        }
        return;
    }
    // A refused address changes only problem_: the saved settings and the running configuration
    // stay as they were.
    if (std::string why = SyncAddressProblem(address); !why.empty()) {
        problem_ = why;
        return;
    }
    auto secrets = secrets_;
    pending_ = std::async(std::launch::async, [address, user, password, secrets, oldAddress, oldUser] {
        Setup s{address, user, password, {}, true};
        if (!password.empty()) {
            std::string why;
            // On failure the task returns before the old password is forgotten. The settings still
            // name the old address too, so the next start can load that pair again.
            if (!secrets || !secrets->Store(address, user, password, &why)) {
                s.ok = false;
                s.why = "the password cannot be kept safely (" + (secrets ? why : std::string("no secret service")) + ")";
                return s;
            }
        } else if (secrets) {
            // An empty password means the server needs none; one kept earlier for this pair must
            // go, or LoadStored would pick it up at the next start.
            secrets->Forget(address, user);
        }
        // Runs last, once the new password is kept. Changing only the user from "a" to "b" forgets
        // the entry for "a"; with an unchanged pair this would erase what was just stored, hence
        // the comparison.
        if (secrets && !oldAddress.empty() && (oldAddress != address || oldUser != user)) secrets->Forget(oldAddress, oldUser);
        return s;
    });
}

void SyncService::Apply(Setup s) {
    if (!s.ok) {
        problem_ = s.why;
        sync_.Configure({});
        return;
    }
    if (s.address.empty()) return;  // a forget finished
    problem_.clear();
    // A Setup from LoadStored carries the values already in the settings, so a normal start writes
    // nothing here.
    if (address() != s.address || user() != s.user) {
        engine::SettingsStore::SetString(kAddressKey, s.address);
        engine::SettingsStore::SetString(kUserKey, s.user);
        engine::SettingsStore::TrySave("sync turned on");
    }
    sync_.Configure({s.address, s.user, s.password});
    sync_.Request();
}

void SyncService::OnFrame() {
    if (!started_) {
        started_ = true;
        LoadStored();
    }
    if (Ready(pending_)) Apply(pending_.get());
    PixelArt* board = PixelArt::pixelArt;
    const bool boardShown = board && board->IsShown();
    // Compares with the previous frame, so leaving the board requests one sync, not one for each
    // frame it stays hidden. The pause test below works the same way.
    if (boardWasShown_ && !boardShown) sync_.Request();
    boardWasShown_ = boardShown;
    const bool paused = engine::Application::isPaused();
    if (paused && !wasPaused_) sync_.Request();
    wasPaused_ = paused;
    // Taken from sync_ and not from lastSynced(), whose fallback to the saved time would hide
    // whether this run has synced. Comparing around Poll limits the settings write to frames where
    // the time moved.
    const std::optional<std::int64_t> before = sync_.lastSynced();
    sync_.Poll(ProgressSync::Clock::now(), !boardShown);
    if (sync_.lastSynced() != before && sync_.lastSynced()) {
        engine::SettingsStore::SetString(kLastSyncedKey, TimeString::Format(*sync_.lastSynced()));
        engine::SettingsStore::TrySave("sync time");
    }
}

void SyncService::Quit() { sync_.CancelAll(); }

void ApplyToGallery(const ProgressSnapshot&, const ProgressSnapshot& after) {
    AllCategoriesController* g = AllCategoriesController::allCategoriesController;
    if (!g) return;
    std::vector<int> codes;
    for (std::size_t c = 0; c < g->multiHolder.size(); ++c) codes.push_back(static_cast<int>(c));
    codes.insert(codes.end(), {CategoryCode::CUSTOM_PHOTOS, CategoryCode::BONUS_CONTENT, CategoryCode::SPECIAL_EVENT});
    for (int code : codes) {
        const std::string name = g->ListNameOf(code);
        PixelArtPhotoHolderMulti* live = g->ListOf(code);
        // A list without a name, or not loaded in the gallery, is treated like one the snapshot
        // does not contain.
        auto it = name.empty() || !live ? after.lists.end() : after.lists.find(name);
        if (it == after.lists.end()) continue;
        const auto& merged = it->second.newHolder;
        for (std::size_t j = 0; j < merged.size(); ++j) {
            const auto& m = merged[j];
            if (!m) continue;
            std::optional<std::size_t> at;
            // The same position is tried first, which avoids a scan when the orders agree.
            // Otherwise the whole live list is searched: a picture at 3 in the snapshot may be at
            // 5 in memory, and then `at` is 5.
            if (j < live->newHolder.size() && live->newHolder[j] && SamePicture(*live->newHolder[j], *m)) at = j;
            for (std::size_t i = 0; !at && i < live->newHolder.size(); ++i)
                if (live->newHolder[i] && SamePicture(*live->newHolder[i], *m)) at = i;
            if (!at) {
                // An own picture made on the other device takes its place as in the saved list.
                if (code != CategoryCode::CUSTOM_PHOTOS || (j < live->newHolder.size() && live->newHolder[j])) continue;
                // The gallery gets its own record, since the snapshot is const and belongs to the
                // caller. A tile is made only if AdmitRecord accepts the record.
                auto record = std::make_shared<PixelArtPhotoHolder>(*m);
                if (AdmitRecord(*live, j, record, name)) g->GenerateCustomPhoto(record, static_cast<int>(j));
                continue;
            }
            PixelArtPhotoHolder& r = *live->newHolder[*at];
            if (r.isColored == m->isColored && r.isFinished == m->isFinished && r.isStarted == m->isStarted) continue;
            // Written into the existing object, so every holder of this shared record sees the new
            // coloring without being handed another pointer.
            r.isColored = m->isColored;
            r.isFinished = m->isFinished;
            r.isStarted = m->isStarted;
            const int index = static_cast<int>(*at);
            // A regular tile not built yet is built from the record when its turn comes.
            if (code < CategoryCode::CUSTOM_PHOTOS && !g->IsGenerated(AllCategoriesController::RegularList(code), index)) continue;
            g->RefreshPicture({code, index}, live->newHolder[*at]);
        }
    }
}

}  // namespace app::backup
