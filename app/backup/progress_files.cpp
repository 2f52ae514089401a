/*
 * Moves progress between the folder on disk and a snapshot in memory. Reading gathers list and
 * recording files, restart marks and the settings store, and can stamp the files as it goes.
 * Writing has two steps: a plan holds what differs between two snapshots, and applying it stages
 * the files, renames them and then updates the settings. A caller that let time pass between
 * reading and applying can check the plan against the stamps first; WriteLocalProgress plans and
 * applies at once without that check. Restart marks have a file of their own, which NoteRestart
 * reads, changes and rewrites whole.
 */
#include "app/backup/progress_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "app/data/payload_codec.hpp"
#include "app/data/time_string.hpp"
#include "app/data/utils.hpp"
#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/io/storage_error.hpp"

namespace app::backup {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// A recording is read only up to this size, as its own reader does.
constexpr std::size_t kMaxRecordingBytes = std::size_t{64} << 20;

// The tail alone does not count: a file called just ".dat" would give a list with an empty name.
bool EndsWith(std::string_view s, std::string_view tail) { return s.size() > tail.size() && s.ends_with(tail); }

// The two outputs are independent. Problems gather in one string, such as "a; b", and a null
// pointer drops them.
void Note(std::string* problems, const std::string& what, bool log) {
    if (log) engine::Log::Warn("progress: {}", what);
    if (problems) *problems += (problems->empty() ? "" : "; ") + what;
}

// Each value keeps its own type, so an integer stays an integer; ApplyLocalWrite later picks the
// setter by that type.
json SettingsAsJson() {
    json out = json::object();
    for (const auto& [key, value] : engine::SettingsStore::Current().Entries())
        std::visit([&](const auto& v) { out[key] = v; }, value);
    return out;
}

json RestartMarksToJsonImpl(const std::map<std::string, RestartMarks, std::less<>>& marks) {
    json lists = json::object();
    for (const auto& [list, pictures] : marks) {
        json& l = lists[list];
        // Set explicitly so that a list without marks is written as {} and not as null.
        l = json::object();
        for (const auto& [key, m] : pictures) l[key] = {{"count", m.count}, {"at", m.at}};
    }
    return {{"version", 1}, {"lists", lists}};
}

// Flushes the directory itself, so that renames in it survive a power loss. This is best effort:
// the files are already in place, so a failure is not reported.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Throws only when there is no "lists" object. A malformed mark is skipped by itself, so one bad
// entry does not cost the others, and a list appears in the result only once it has a good mark.
std::map<std::string, RestartMarks, std::less<>> RestartMarksFromJson(const json& doc) {
    std::map<std::string, RestartMarks, std::less<>> out;
    if (!doc.is_object() || !doc.contains("lists") || !doc["lists"].is_object()) throw engine::StorageError("no lists");
    for (const auto& [list, pictures] : doc["lists"].items()) {
        if (!pictures.is_object()) continue;
        for (const auto& [key, m] : pictures.items()) {
            if (!m.is_object() || !m.contains("count") || !m["count"].is_number_integer() || !m.contains("at") ||
                !m["at"].is_number_integer())
                continue;
            out[list][key] = RestartMark{m["count"].get<int>(), m["at"].get<std::int64_t>()};
        }
    }
    return out;
}

std::map<std::string, RestartMarks, std::less<>> ReadRestartMarks(const fs::path& folder) {
    const fs::path path = folder / kRestartsFile;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return {};
    try {
        return RestartMarksFromJson(json::parse(engine::ReadFileText(path, engine::kMaxTextFileBytes)));
    } catch (const std::exception& e) {
        // Set aside so that the next NoteRestart can write a new file without destroying the
        // damaged one.
        const fs::path aside = engine::SetFileAside(path);
        engine::Log::Warn("restart marks {} cannot be read ({}); set aside as {}", path.string(), e.what(), aside.string());
        return {};
    }
}

// Raises the picture's count by one and stamps it with the current time. Merge compares both: the
// higher count tells which side restarted last, the time whether that came after the other side's
// edit. Errors are logged and not thrown, so the caller's restart goes on even when it cannot be
// noted.
void NoteRestart(std::string_view listName, const PixelArtPhotoHolder& record) {
    try {
        const fs::path folder = Utils::SavedFilePath(listName).parent_path();
        auto marks = ReadRestartMarks(folder);
        RestartMark& m = marks[std::string(listName)][PictureKey(listName, record)];
        ++m.count;
        m.at = TimeString::NowValue();
        engine::WriteFileAtomic(folder / kRestartsFile, RestartMarksToJsonImpl(marks).dump(1));
    } catch (const std::exception& e) {
        engine::Log::Error("the restart of a picture of {} is not noted: {}", listName, e.what());
    }
}

// lstat looks at a link itself, not its target. Time is in nanoseconds (1 s and 5 ns give
// 1000000005), and the inode reveals a file replaced by a rename even when size and time agree.
// Any lstat failure reads as "not there".
std::optional<FileStamp> StampOf(const fs::path& folder, std::string_view name) {
    struct stat st {};
    if (::lstat((folder / name).c_str(), &st) != 0) return std::nullopt;
    return FileStamp{static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     static_cast<std::uintmax_t>(st.st_size), static_cast<std::uintmax_t>(st.st_ino)};
}

bool UnchangedSince(const fs::path& folder, const LocalWritePlan& plan, const FileStamps& stamps) {
    for (const auto& [file, bytes] : plan.files) {
        // ReadLocalProgress stamps lists and recordings but not this file, so there is nothing to
        // compare it with.
        if (file == kRestartsFile) continue;
        const std::optional<FileStamp> now = StampOf(folder, file);
        auto then = stamps.find(file);
        // Appearing or vanishing is a change too. A new list that had no stamp and still has no
        // file passes; if the app has saved one since, the plan is stale.
        if (now.has_value() != (then != stamps.end())) return false;
        if (now && *now != then->second) return false;
    }
    return true;
}

ProgressSnapshot ReadLocalProgress(const fs::path& folder, std::string* problems, FileStamps* stamps, bool log) {
    ProgressSnapshot s;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec) throw engine::StorageError("cannot list " + folder.string() + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) throw engine::StorageError("cannot list " + folder.string() + ": " + ec.message());
        const std::string file = it->path().filename().string();
        std::error_code sec;
        // The link itself is examined, so symbolic links are skipped, as are staging files left by
        // a write that was cut short.
        if (!fs::is_regular_file(fs::symlink_status(it->path(), sec)) || engine::IsTemporaryFileName(file)) continue;
        // Stamped before the read on purpose: a file that changes in between keeps the older
        // stamp, so UnchangedSince notices. The other order would hide the change.
        if (stamps && (EndsWith(file, ".dat") || EndsWith(file, ".rec")))
            if (auto st = StampOf(folder, file)) (*stamps)[file] = *st;
        // Caught per file, so one unreadable file does not stop the rest.
        try {
            if (EndsWith(file, ".dat")) {
                const std::string name = file.substr(0, file.size() - 4);
                std::vector<std::uint8_t> bytes = engine::ReadFileBytes(it->path(), kMaxPayloadBytes);
                if (bytes.empty()) continue;
                s.lists.emplace(name, FromStorageForm(DecodePayload(bytes)));
            } else if (EndsWith(file, ".rec")) {
                s.recordings.emplace(file, engine::ReadFileBytes(it->path(), kMaxRecordingBytes));
            }
        } catch (const std::exception& e) {
            Note(problems, file + " is left as it is: " + e.what(), log);
        }
    }
    s.restarts = ReadRestartMarks(folder);
    s.settings = SettingsAsJson();
    return s;
}

static std::vector<std::uint8_t> ListBytes(const PixelArtPhotoHolderMulti& list) { return Utils().ToByteArray(list); }

// Compares the snapshots, not the disk. Nothing is ever planned for removal: a list, recording or
// setting found only in `before` stays as it is.
LocalWritePlan PlanLocalWrite(const ProgressSnapshot& before, const ProgressSnapshot& merged) {
    LocalWritePlan plan;
    for (const auto& [name, list] : merged.lists) {
        std::vector<std::uint8_t> bytes = ListBytes(list);
        auto old = before.lists.find(name);
        // Both sides are encoded afresh, so a file whose stored bytes merely differ in encoding is
        // not rewritten.
        if (old != before.lists.end() && ListBytes(old->second) == bytes) continue;
        plan.files.emplace_back(std::string(Utils::SavedFilePath(name).filename()), std::move(bytes));
    }
    for (const auto& [file, bytes] : merged.recordings) {
        auto old = before.recordings.find(file);
        if (old != before.recordings.end() && old->second == bytes) continue;
        // The name is joined to the folder as it stands, so one that has a slash or starts with a
        // dot is left out of the plan.
        if (file.find('/') != std::string::npos || file.starts_with(".")) continue;
        plan.files.emplace_back(file, bytes);
    }
    if (merged.restarts != before.restarts) {
        const std::string text = RestartMarksToJsonImpl(merged.restarts).dump(1);
        plan.files.emplace_back(kRestartsFile, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // JSON numbers compare by value, so 1 and 1.0 count as equal and cause no write.
    for (const auto& [key, value] : merged.settings.items())
        if (!before.settings.contains(key) || before.settings[key] != value) plan.settings.emplace_back(key, value);
    return plan;
}

void ApplyLocalWrite(const fs::path& folder, const LocalWritePlan& plan) {
    struct Staged {
        fs::path staging, target;
    };
    std::vector<Staged> staged;
    try {
        for (const auto& [file, bytes] : plan.files) {
            // Named as the engine names its temporary files, so a run cut short leaves nothing
            // that the next start does not sweep away.
            const fs::path staging = folder / (file + ".tmp-restore");
            engine::WriteFileAtomic(staging, bytes);
            staged.push_back({staging, folder / file});
        }
    } catch (...) {
        for (const Staged& s : staged) ::unlink(s.staging.c_str());
        throw;
    }
    for (const Staged& s : staged) {
        if (::rename(s.staging.c_str(), s.target.c_str()) != 0) {
            // Read before the unlinks below, which may overwrite errno. Targets renamed earlier
            // keep their new content; their staging names no longer exist, so unlinking them does
            // nothing.
            const std::string why = std::strerror(errno);
            for (const Staged& r : staged) ::unlink(r.staging.c_str());
            throw engine::StorageError("cannot move " + s.target.string() + " into place: " + why);
        }
    }
    if (!staged.empty()) SyncFolder(folder);
    if (plan.settings.empty()) return;
    for (const auto& [key, value] : plan.settings) {
        // The integer test must come first, because is_number is true for integers as well: 5 goes
        // to SetInt, 0.5 to SetFloat.
        if (value.is_number_integer()) engine::SettingsStore::SetInt(key, value.get<int>());
        else if (value.is_number()) engine::SettingsStore::SetFloat(key, value.get<float>());
        else if (value.is_string()) engine::SettingsStore::SetString(key, value.get<std::string>());
    }
    engine::SettingsStore::Save();
}

void WriteLocalProgress(const fs::path& folder, const ProgressSnapshot& before, const ProgressSnapshot& merged) {
    ApplyLocalWrite(folder, PlanLocalWrite(before, merged));
}

json RestartMarksToJson(const std::map<std::string, RestartMarks, std::less<>>& marks) { return RestartMarksToJsonImpl(marks); }

}  // namespace app::backup
