/*
 * Joins two snapshots into a new one and leaves both inputs untouched. The result starts as a copy
 * of the local side. Lists that both sides have are merged picture by picture, with cells, restart
 * marks, edit times and recordings following each pair; what only the remote side has is added.
 * Lists must come before settings, because they collect the remote edit-time keys that the
 * settings pass has to leave out. Those keys and the recording names hold a picture's position, so
 * they are rewritten whenever a picture sits elsewhere on this side.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>

#include "app/backup/progress_snapshot.hpp"
#include "app/data/checksum.hpp"
#include "app/data/settings_keys.hpp"
#include "app/data/time_string.hpp"
#include "app/data/utils.hpp"

namespace app::backup {

namespace {

using json = nlohmann::json;
using Record = PixelArtPhotoHolder;

// Compares the drawing, not the progress: coloured cells and ids play no part. Colours must match
// exactly, component by component.
bool SameContent(const Record& a, const Record& b) {
    if (a.width != b.width || a.height != b.height || a.fields != b.fields || a.colors.size() != b.colors.size())
        return false;
    for (std::size_t i = 0; i < a.colors.size(); ++i)
        if (a.colors[i].r != b.colors[i].r || a.colors[i].g != b.colors[i].g || a.colors[i].b != b.colors[i].b ||
            a.colors[i].a != b.colors[i].a)
            return false;
    return true;
}

// The user's own pictures are told apart by content, others by id and size, so id 7 at 32x32 and
// id 7 at 64x64 are two pictures.
bool SamePicture(std::string_view list, const Record& a, const Record& b) {
    if (IsOwnPicturesList(list)) return SameContent(a, b);
    return a.id == b.id && a.width == b.width && a.height == b.height;
}

// Edit times are stored in the settings by position in the list, so one picture can have different
// keys on the two sides.
std::string EditKey(std::string_view list, std::size_t index) {
    const int i = static_cast<int>(index);
    if (list == Utils::CUSTOM_PHOTOS_LIST) return SettingsKeys::TimeOfEditCustom(i);
    if (list == Utils::BONUS_CONTENT_LIST) return SettingsKeys::TimeOfEditBonus(i);
    return SettingsKeys::TimeOfEditRegular(list, i);
}

std::optional<std::int64_t> TimeAt(const json& settings, const std::string& key) {
    auto it = settings.find(key);
    if (it == settings.end() || !it->is_string()) return std::nullopt;
    return TimeString::Parse(it->get<std::string>());
}

// A default mark stands for a picture without one, so callers need not tell the cases apart.
RestartMark MarkOf(const ProgressSnapshot& s, std::string_view list, const std::string& key) {
    auto l = s.restarts.find(list);
    if (l == s.restarts.end()) return {};
    auto m = l->second.find(key);
    return m == l->second.end() ? RestartMark{} : m->second;
}

// Cells with a negative field are not for colouring and are cleared: fields {2, -1, 0} give {1, 0,
// 1}.
void MarkComplete(Record& r) {
    for (std::size_t i = 0; i < r.fields.size() && i < r.isColored.size(); ++i) r.isColored[i] = r.fields[i] >= 0;
}

bool AnyColored(const Record& r) {
    return std::any_of(r.isColored.begin(), r.isColored.end(), [](std::uint8_t c) { return c != 0; });
}

// Cells with a negative field are ignored, and one beyond the end of isColored counts as
// uncoloured. A picture with nothing to colour returns false, so it is not taken for finished.
bool AllColored(const Record& r) {
    bool any = false;
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
        if (r.fields[i] < 0) continue;
        any = true;
        if (i >= r.isColored.size() || !r.isColored[i]) return false;
    }
    return any;
}

// A restart on one side wins over the other side's cells when it came after that side's last
// edit (or when that side never said when it edited).
bool RestartWins(const RestartMark& restarted, const RestartMark& other, std::optional<std::int64_t> otherEdit) {
    // With counts 2 and 1 and a restart at 100, an edit by the other side at 90 loses and one at
    // 110 does not. Equal counts never win, so a restart both sides know of is not applied again.
    return restarted.count > other.count && (!otherEdit || restarted.at >= *otherEdit);
}

// Merges one list that both sides have. `out` already holds a copy of the local list, so local
// positions are valid in it, while marks and times are read from the untouched inputs. The set of
// consumed keys is shared by all lists of one Merge.
struct ListMerge {
    std::string_view name;
    const ProgressSnapshot& local;
    const ProgressSnapshot& remote;
    ProgressSnapshot& out;
    MergeReport& report;
    std::set<std::string, std::less<>>& consumedRemoteKeys;

    // Picture 3 of "cats" has "cats-3.rec"; the last loop of Merge takes this form apart again.
    std::string RecordingName(std::size_t index) const { return std::string(name) + "-" + std::to_string(index) + ".rec"; }

    // The other side's recording of picture `remoteIndex`, as this side's of `localIndex`,
    // unless this side has one.
    void TakeRecording(std::size_t remoteIndex, std::size_t localIndex) {
        auto it = remote.recordings.find(RecordingName(remoteIndex));
        if (it == remote.recordings.end() || out.recordings.contains(RecordingName(localIndex))) return;
        out.recordings.emplace(RecordingName(localIndex), it->second);
        ++report.recordingsAdded;
        report.changed = true;
    }

    // `a` is the merged copy of the local record, changed in place.
    void Join(Record& a, const Record& b, std::size_t localIndex, std::size_t remoteIndex) {
        const std::string key = PictureKey(name, a);
        const RestartMark mA = MarkOf(local, name, key), mB = MarkOf(remote, name, key);
        const std::optional<std::int64_t> editA = TimeAt(local.settings, EditKey(name, localIndex));
        const std::optional<std::int64_t> editB = TimeAt(remote.settings, EditKey(name, remoteIndex));
        if (a.fields != b.fields) return;  // another drawing under the same id: the local one stays
        const std::vector<std::uint8_t> before = a.isColored;
        const bool finishedBefore = a.isFinished, startedBefore = a.isStarted;
        // The remote cells replace the local ones whole; a union would bring back what the restart
        // erased.
        if (RestartWins(mB, mA, editA)) {
            a.isColored = b.isColored;
            a.isFinished = b.isFinished;
            ++report.restartsTaken;
        } else if (!RestartWins(mA, mB, editB)) {
            for (std::size_t i = 0; i < a.isColored.size() && i < b.isColored.size(); ++i)
                if (a.fields[i] >= 0 && b.isColored[i]) a.isColored[i] = 1;
            a.isFinished = a.isFinished || b.isFinished;
        }
        // Keeps flag and cells in step: a finished picture gets all its cells, and a picture with
        // all its cells becomes finished.
        if (a.isFinished || AllColored(a)) {
            a.isFinished = true;
            MarkComplete(a);
        }
        // Derived from the cells, so a picture emptied by a remote restart is no longer marked as
        // started.
        a.isStarted = a.isFinished || AnyColored(a);
        if (a.isColored != before || a.isFinished != finishedBefore || a.isStarted != startedBefore) {
            ++report.picturesJoined;
            report.changed = true;
        }
        // Takes the larger of each part: {1, 100} and {3, 50} give {3, 100}. With the count caught
        // up, the next merge does not see the same restart as new.
        if (const RestartMark m{std::max(mA.count, mB.count), std::max(mA.at, mB.at)}; m != mA) {
            out.restarts[std::string(name)][key] = m;
            report.changed = true;
        }
        // The later edit time is kept, under the key of the local position.
        if (editB && (!editA || *editB > *editA)) {
            out.settings[EditKey(name, localIndex)] = TimeString::Format(*editB);
            report.changed = true;
        }
    }

    void Run(const PixelArtPhotoHolderMulti& from) {
        PixelArtPhotoHolderMulti& into = out.lists[std::string(name)];
        // Fixed before the loop, so pictures appended below are never candidates for a match and
        // `matched` needs no growth.
        const std::size_t localCount = into.newHolder.size();
        std::vector<bool> matched(localCount, false);
        for (std::size_t j = 0; j < from.newHolder.size(); ++j) {
            // Done even for empty slots and skipped pictures. Otherwise the settings pass could
            // give a remote time to whichever local picture has the same position.
            consumedRemoteKeys.insert(EditKey(name, j));
            const Record* b = from.newHolder[j].get();
            if (!b) continue;
            std::optional<std::size_t> at;
            // The same position is tried first, so identical copies pair up in order: {A, A} with
            // {A, A} gives 0-0 and 1-1. `matched` keeps a local picture from being joined twice.
            if (j < localCount && !matched[j] && into.newHolder[j] && SamePicture(name, *into.newHolder[j], *b)) at = j;
            for (std::size_t i = 0; !at && i < localCount; ++i)
                if (!matched[i] && into.newHolder[i] && SamePicture(name, *into.newHolder[i], *b)) at = i;
            if (at) {
                matched[*at] = true;
                Join(*into.newHolder[*at], *b, *at, j);
                TakeRecording(j, *at);
                continue;
            }
            // A picture only the other side has: the user's own always, others once started.
            if (!IsOwnPicturesList(name) && !b->isStarted) continue;
            // The position the new picture will get. With 3 local pictures, remote picture 4 lands
            // at 3, so its edit time and "cats-4.rec" are stored under 3.
            const std::size_t n = into.newHolder.size();
            into.newHolder.push_back(std::make_shared<Record>(*b));
            ++report.picturesAdded;
            report.changed = true;
            const std::string key = PictureKey(name, *b);
            if (RestartMark m = MarkOf(remote, name, key); m.count > 0) out.restarts[std::string(name)][key] = m;
            if (auto t = TimeAt(remote.settings, EditKey(name, j))) out.settings[EditKey(name, n)] = TimeString::Format(*t);
            TakeRecording(j, n);
        }
    }
};

// Records are held by shared pointers, so a plain copy would let Join change the caller's
// snapshot. Empty slots are copied too, since dropping one would shift the positions that edit
// times and recordings rely on.
PixelArtPhotoHolderMulti DeepCopy(const PixelArtPhotoHolderMulti& list) {
    PixelArtPhotoHolderMulti copy;
    copy.isStandIn = list.isStandIn;
    copy.newHolder.reserve(list.newHolder.size());
    for (const auto& r : list.newHolder) copy.newHolder.push_back(r ? std::make_shared<Record>(*r) : nullptr);
    return copy;
}

}  // namespace

bool IsOwnPicturesList(std::string_view listName) { return listName == Utils::CUSTOM_PHOTOS_LIST; }

// Names a picture in the restart marks without using its position: "7:32x32" by id and size, or
// for the user's own a checksum of the content. These keys are stored in restarts.json, so a
// change to their form cuts existing marks off from their pictures.
std::string PictureKey(std::string_view listName, const PixelArtPhotoHolder& r) {
    const std::string size = std::to_string(r.width) + "x" + std::to_string(r.height);
    if (!IsOwnPicturesList(listName)) return std::to_string(r.id) + ":" + size;
    // Two bytes per cell and sixteen per colour: 1024 cells and 10 colours need 2048 + 160 = 2208.
    // The copies below fill exactly this much.
    std::vector<std::uint8_t> content(r.fields.size() * sizeof(std::int16_t) + r.colors.size() * sizeof(float) * 4);
    std::uint8_t* p = content.data();
    for (std::int16_t f : r.fields) {
        std::memcpy(p, &f, sizeof f);
        p += sizeof f;
    }
    for (const engine::Color& c : r.colors)
        for (float v : {c.r, c.g, c.b, c.a}) {
            std::memcpy(p, &v, sizeof v);
            p += sizeof v;
        }
    // Eight hex digits and the terminator; %08x keeps leading zeros, so the checksum part has a
    // fixed width.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", Crc32c(content));
    return std::string("own:") + hex + ":" + size;
}

// Keys that Merge never takes from the remote side, even when the local side lacks them.
bool IsDeviceSetting(std::string_view key) {
    return key == "prefsKeyCustomGdprFormAccepted" || key == "userAgePrefsKey" || key.starts_with("Sync");
}

ProgressSnapshot Merge(const ProgressSnapshot& local, const ProgressSnapshot& remote, MergeReport* reportOut) {
    MergeReport report;
    ProgressSnapshot out;
    out.settings = local.settings;
    out.restarts = local.restarts;
    out.recordings = local.recordings;
    for (const auto& [name, list] : local.lists) out.lists.emplace(name, DeepCopy(list));

    std::set<std::string, std::less<>> consumed;
    for (const auto& [name, list] : remote.lists) {
        // A list only the remote side has keeps its positions, so no key needs rewriting: its
        // marks come along here, its edit times and recordings through the two loops below under
        // their own names.
        if (!out.lists.contains(name)) {
            out.lists.emplace(name, DeepCopy(list));
            if (auto r = remote.restarts.find(name); r != remote.restarts.end()) out.restarts[name] = r->second;
            ++report.listsAdded;
            report.changed = true;
            continue;
        }
        ListMerge{name, local, remote, out, report, consumed}.Run(list);
    }
    for (const auto& [key, value] : remote.settings.items()) {
        // Skips edit times already handled with their pictures, settings tied to the device, and
        // anything the local side has set, whose value wins.
        if (consumed.contains(key) || IsDeviceSetting(key) || out.settings.contains(key)) continue;
        out.settings[key] = value;
        ++report.settingsAdded;
        report.changed = true;
    }
    // Recordings of pictures in lists both sides have were placed with their pictures above.
    for (const auto& [name, bytes] : remote.recordings) {
        // Split at the last dash, since a list name may contain one: "my-cats-12.rec" belongs to
        // "my-cats".
        const std::size_t dash = name.rfind('-');
        const std::string list = dash == std::string::npos ? std::string() : name.substr(0, dash);
        // For a list on both sides the name alone proves nothing, as the number in it may point to
        // a different picture here.
        if (out.recordings.contains(name) || (local.lists.contains(list) && remote.lists.contains(list))) continue;
        out.recordings.emplace(name, bytes);
        ++report.recordingsAdded;
        report.changed = true;
    }
    if (reportOut) *reportOut = report;
    return out;
}

}  // namespace app::backup
