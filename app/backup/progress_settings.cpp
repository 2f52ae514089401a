/*
 * Runs the settings rows that back up, restore and sync progress, and keeps the status line
 * current. A backup or restore click only opens a file dialog; Update polls it on later frames and
 * hands the chosen path to Answered, which does the transfer and shows a toast. Saving the sync
 * form passes its fields to SyncService and sets a flag, and Update closes the form once the
 * service is idle, enabled and without a problem. Awake looks up the widgets that Start binds and
 * OpenSyncForm fills, and a widget that is not found stays null.
 */
#include "app/backup/progress_settings.hpp"

#include "app/backup/progress_files.hpp"
#include "app/backup/progress_texts.hpp"
#include "app/backup/progress_transfer.hpp"
#include "app/backup/sync_service.hpp"
#include "app/board/pixel_art.hpp"
#include "app/data/time_string.hpp"
#include "app/photo/file_dialogs.hpp"
#include "app/shell/shell_parts.hpp"
#include "app/shell/toast_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/ui/input_field.hpp"

namespace app::backup {

namespace {

std::string Text(int number) { return XmlParserController::ReturnLocalizedText(number); }

// Only the first occurrence is replaced; a text without the placeholder comes back unchanged.
std::string Replace(std::string text, std::string_view placeholder, std::string_view value) {
    if (auto at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}

// "14:05" today, "2027-01-02 14:05" on another day.
std::string LocalMoment(std::int64_t value) {
    const auto local = TimeString::ToLocal(value);
    const auto day = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::hh_mm_ss hm(std::chrono::floor<std::chrono::minutes>(local - day));
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", static_cast<int>(hm.hours().count()), static_cast<int>(hm.minutes().count()));
    // Both moments are turned into local time before they are cut to days, so "today" changes at
    // the user's own midnight.
    const auto today = std::chrono::floor<std::chrono::days>(TimeString::ToLocal(TimeString::NowValue()));
    if (day == today) return time;
    const std::chrono::year_month_day ymd(day);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u ", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return date + std::string(time);
}

void Toast(const std::string& text, bool ok) {
    // Without a toast controller the message is dropped silently.
    if (ToastController* t = ToastController::toastController) ok ? t->Show(text) : t->ShowFailure(text);
}

engine::Text* TextIn(engine::Node* row, std::string_view name) { return row ? FindText(row, name) : nullptr; }

// The board keeps its picture's cells in memory until it is left; a backup or a restore
// works on what is saved, so that goes first.
void SaveTheBoard() {
    if (PixelArt* board = PixelArt::pixelArt; board && board->IsShown()) board->SaveCurrentProgrees();
}

}  // namespace

// The order of the tests decides what is shown. The problem comes before enabled(), so a service
// that is off because of a problem shows the reason and not just "off".
std::string ProgressSettings::StatusText() {
    SyncService* s = SyncService::Get();
    if (!s) return Text(texts::kSyncStatusOff);
    if (!s->problem().empty()) return Replace(Text(texts::kSyncStatusFailed), "{{WHY}}", s->problem());
    if (!s->enabled()) return Text(texts::kSyncStatusOff);
    if (s->busy()) return Text(texts::kSyncStatusBusy);
    if (auto t = s->lastSynced()) return Replace(Text(texts::kSyncStatusLast), "{{TIME}}", LocalMoment(*t));
    // Enabled, idle and never synced so far: shown like a running sync, as there is no time to
    // give yet.
    return Text(texts::kSyncStatusBusy);
}

void ProgressSettings::Awake() {
    engine::Node* self = node();
    card_ = FindNode(self, "Card");
    backupButton_ = FindButton(self, "BackupButton");
    restoreButton_ = FindButton(self, "RestoreButton");
    syncButton_ = FindButton(self, "SyncButton");
    syncStatus_ = TextIn(FindNode(self, "SyncButton"), "Status");
    form_ = FindNode(self, "SyncForm");
    if (form_) {
        address_ = FindComponentNamed<engine::InputField>(form_, "AddressField");
        user_ = FindComponentNamed<engine::InputField>(form_, "UserField");
        password_ = FindComponentNamed<engine::InputField>(form_, "PasswordField");
        formStatus_ = TextIn(form_, "Status");
        saveButton_ = FindButton(form_, "SaveButton");
        offButton_ = FindButton(form_, "OffButton");
        formClose_ = FindButton(form_, "CloseButton");
    }
}

void ProgressSettings::Start() {
    BindClick(backupButton_, [this] { BackupClicked(); });
    BindClick(restoreButton_, [this] { RestoreClicked(); });
    BindClick(syncButton_, [this] {
        PlayClick();
        OpenSyncForm(true);
    });
    BindClick(saveButton_, [this] { SaveSyncClicked(); });
    BindClick(offButton_, [this] { SyncOffClicked(); });
    BindClick(formClose_, [this] {
        PlayClick();
        OpenSyncForm(false);
    });
}

// Each time the dialog is enabled it starts with the card, even if it was left with the form open.
void ProgressSettings::OnEnable() { OpenSyncForm(false); }

void ProgressSettings::OpenSyncForm(bool open) {
    if (!form_) return;
    form_->SetActive(open);
    ShowNode(card_, !open);
    if (!open) return;
    SyncService* s = SyncService::Get();
    // The fields are filled anew on each opening, so edits that were not saved are gone. The
    // password is left blank instead of being shown again.
    if (address_) address_->SetTextWithoutNotify(s ? s->address() : std::string());
    if (user_) user_->SetTextWithoutNotify(s ? s->user() : std::string());
    if (password_) password_->SetTextWithoutNotify("");
}

void ProgressSettings::SaveSyncClicked() {
    PlayClick();
    SyncService* s = SyncService::Get();
    if (!s) return;
    const std::string address = address_ ? address_->text() : std::string();
    s->Change(address, user_ ? user_->text() : std::string(), password_ ? password_->text() : std::string());
    if (password_) password_->SetTextWithoutNotify("");
    // An empty address leaves no outcome to wait for, so the form closes at once; with any other
    // address it stays open until Update sees the result.
    waitingForChange_ = !address.empty();
    if (!waitingForChange_) OpenSyncForm(false);
}

void ProgressSettings::SyncOffClicked() {
    PlayClick();
    if (SyncService* s = SyncService::Get()) s->Change("", "", "");
    // Clears the wait of an earlier save, so that Update does not go on acting on it.
    waitingForChange_ = false;
    OpenSyncForm(false);
}

void ProgressSettings::BackupClicked() {
    PlayClick();
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::SaveFile;
    r.title = Text(texts::kSettingsBackup);
    // The suggested name carries the local date, year first with padded numbers (2027-01-02), so
    // backups sort by day.
    const auto day = std::chrono::floor<std::chrono::days>(TimeString::ToLocal(TimeString::NowValue()));
    const std::chrono::year_month_day ymd(day);
    char name[64];
    std::snprintf(name, sizeof name, "quillamon-progress-%04d-%02u-%02u.zip", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    r.suggestedName = name;
    r.filterName = "Progress";
    r.extensions = {"zip"};
    // A new dialog replaces one still pending, whose answer is then never polled. asking_ is set
    // along with it, so the answer is always read as belonging to the latest click.
    dialog_ = FileDialogs::Show(r);
    asking_ = Asking::BackupFile;
}

void ProgressSettings::RestoreClicked() {
    PlayClick();
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::OpenFiles;
    r.title = Text(texts::kSettingsRestore);
    r.filterName = "Progress";
    r.extensions = {"zip"};
    dialog_ = FileDialogs::Show(r);
    asking_ = Asking::RestoreFile;
}

// Relies on asking_ still holding the kind of dialog that was answered; Update resets it only
// after this returns.
void ProgressSettings::Answered(const std::string& path) {
    const std::filesystem::path folder = engine::DataFolder::Path();
    SaveTheBoard();
    if (asking_ == Asking::BackupFile) {
        const TransferResult r = ExportProgress(folder, path);
        Toast(Text(r.ok ? texts::kBackupDone : texts::kBackupFailed), r.ok);
    } else {
        const TransferResult r = ImportProgress(folder, path, ApplyToGallery);
        Toast(Text(r.ok ? texts::kRestoreDone : texts::kRestoreFailed), r.ok);
    }
}

void ProgressSettings::Update() {
    if (dialog_ && dialog_->Poll()) {
        // Taking the dialog out of the member first means a finished one is not polled again on
        // the next frame.
        std::unique_ptr<PendingDialog> done = std::move(dialog_);
        const Asking was = asking_;
        if (!done->error.empty()) {
            engine::Log::Warn("progress file dialog: {}", done->error);
            Toast(Text(was == Asking::BackupFile ? texts::kBackupFailed : texts::kRestoreFailed), false);
        } else if (!done->paths.empty()) {
            // One file is enough, so only the first path counts. No error and no path means
            // nothing was chosen, and that passes without a toast.
            Answered(done->paths.front());
        }
        asking_ = Asking::Nothing;
    }
    const std::string status = StatusText();
    // The text is put together every frame but assigned only when it differs, so an unchanged
    // label is left alone.
    if (syncStatus_ && syncStatus_->text != status) syncStatus_->text = status;
    if (formStatus_ && formStatus_->text != status) formStatus_->text = status;
    if (waitingForChange_) {
        SyncService* s = SyncService::Get();
        if (s && !s->busy()) {
            waitingForChange_ = false;
            // Turned on: the form closes; refused: it stays with the reason under it.
            if (s->enabled() && s->problem().empty()) OpenSyncForm(false);
        }
    }
}

}  // namespace app::backup
