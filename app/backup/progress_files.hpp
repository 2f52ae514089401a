#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/backup/progress_snapshot.hpp"

namespace app::backup {

// The file beside the lists that keeps their restart marks.
inline constexpr const char* kRestartsFile = "restarts.json";

// Reads the progress kept in `folder`: every saved list ("<name>.dat"), the restart marks, the
// recordings ("*.rec") and the values of the settings store (the store in memory, which is what
// the running app holds; it is bound to the folder's settings file). A saved list that cannot be
// read is left out and left alone, so it is never written over by a merge. Never throws for
// a damaged file; throws engine::StorageError when the folder cannot be listed.
// `stamps`, when given, gets the stamp of every list and recording file read. `log` false
// leaves the problems to the caller (a worker thread does not log).
ProgressSnapshot ReadLocalProgress(const std::filesystem::path& folder, std::string* problems = nullptr,
                                   FileStamps* stamps = nullptr, bool log = true);

// The files and settings that make `before` into `merged`: only what differs. Pure, so a
// worker thread can make it.
struct LocalWritePlan {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;  // file name -> whole content
    std::vector<std::pair<std::string, nlohmann::json>> settings;          // key -> new value
    bool empty() const { return files.empty() && settings.empty(); }
};
LocalWritePlan PlanLocalWrite(const ProgressSnapshot& before, const ProgressSnapshot& merged);

// The stamp of the file `name` in `folder` now; nothing when it is not there.
std::optional<FileStamp> StampOf(const std::filesystem::path& folder, std::string_view name);
// Whether every file the plan writes is as it was when it was read (`stamps`).
bool UnchangedSince(const std::filesystem::path& folder, const LocalWritePlan& plan, const FileStamps& stamps);

// Carries out a plan in `folder`: every file is first written beside its target as a temporary
// file; only when all of them are written are they renamed into place, then the settings store
// takes the new values and is saved. A failure before the renames changes nothing and throws
// engine::StorageError.
void ApplyLocalWrite(const std::filesystem::path& folder, const LocalWritePlan& plan);

// Both in one.
void WriteLocalProgress(const std::filesystem::path& folder, const ProgressSnapshot& before, const ProgressSnapshot& merged);

// Notes that the picture `record` of the list `listName` was started over, now.
void NoteRestart(std::string_view listName, const PixelArtPhotoHolder& record);

// Restart marks of the folder ("restarts.json"); a damaged file is set aside and reads as none.
std::map<std::string, RestartMarks, std::less<>> ReadRestartMarks(const std::filesystem::path& folder);

// The restart marks' file form: {"version": 1, "lists": {list: {picture key: {"count", "at"}}}}.
std::map<std::string, RestartMarks, std::less<>> RestartMarksFromJson(const nlohmann::json& doc);
nlohmann::json RestartMarksToJson(const std::map<std::string, RestartMarks, std::less<>>& marks);

}  // namespace app::backup
