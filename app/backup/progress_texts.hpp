/*
 * Names the numbers by which the progress texts are fetched; the settings code passes them to
 * XmlParserController for the localized string, so each must match its table entry.
 */
#pragma once

// Numbers of the progress texts in the interface tables.
namespace app::backup::texts {
inline constexpr int kSettingsBackup = 136;
inline constexpr int kSettingsRestore = 137;
inline constexpr int kSettingsSync = 138;
inline constexpr int kSyncTitle = 139;
inline constexpr int kSyncAddress = 140;
inline constexpr int kSyncUser = 141;
inline constexpr int kSyncPassword = 142;
inline constexpr int kSyncSave = 143;
inline constexpr int kSyncOff = 144;
inline constexpr int kSyncStatusOff = 145;
// StatusText puts the time in place of {{TIME}} here, and the reason in place of {{WHY}} in the
// next one.
inline constexpr int kSyncStatusLast = 146;
inline constexpr int kSyncStatusFailed = 147;
inline constexpr int kSyncStatusBusy = 148;
inline constexpr int kBackupDone = 149;
inline constexpr int kBackupFailed = 150;
inline constexpr int kRestoreDone = 151;
inline constexpr int kRestoreFailed = 152;
}  // namespace app::backup::texts
