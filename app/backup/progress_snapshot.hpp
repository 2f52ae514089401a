#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/data/pixel_art_photo_holder_multi.hpp"

namespace app::backup {

// How often a picture was started over and when last (a local time value, see TimeString).
// Kept beside the lists, so two copies of a picture can tell a restart from an old state.
struct RestartMark {
    int count = 0;
    std::int64_t at = 0;
    bool operator==(const RestartMark&) const = default;
};
// Restart marks of one list, by PictureKey.
using RestartMarks = std::map<std::string, RestartMark, std::less<>>;

// A picture within its list is the same picture on another device when id and size agree; the
// user's own pictures (which share one id) when their content does.
std::string PictureKey(std::string_view listName, const PixelArtPhotoHolder& record);
bool IsOwnPicturesList(std::string_view listName);

// Everything of one user's progress that travels between devices: the saved lists, the restart
// marks, the settings values and the coloring recordings.
struct ProgressSnapshot {
    std::map<std::string, PixelArtPhotoHolderMulti, std::less<>> lists;  // by list name
    std::map<std::string, RestartMarks, std::less<>> restarts;           // by list name
    nlohmann::json settings = nlohmann::json::object();                 // key -> int, float or string
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> recordings;  // by file name
};

// What a file looked like when it was read, so a write can tell whether someone else (the
// board's save) wrote it since. A file that was not there has no stamp.
struct FileStamp {
    std::int64_t modified = 0;
    std::uintmax_t size = 0;
    std::uintmax_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};
using FileStamps = std::map<std::string, FileStamp, std::less<>>;

// What a merge did, for the user's notice and the log.
struct MergeReport {
    int picturesJoined = 0;   // a picture on both sides whose coloring was joined
    int picturesAdded = 0;    // a picture only the other side had
    int restartsTaken = 0;    // a restart on the other side that started a picture over here
    int listsAdded = 0;       // a whole list only the other side had
    int settingsAdded = 0;
    int recordingsAdded = 0;
    bool changed = false;     // the result differs from `local`
};

// Joins the other side's progress into the local one; never loses a colored cell unless a
// restart on one side came after the other side's last edit. Coloring only grows otherwise,
// finished stays finished, own pictures are joined by their content, and the local value of a
// setting wins where both sides have one. Neither input is changed; the result shares no
// record with them.
ProgressSnapshot Merge(const ProgressSnapshot& local, const ProgressSnapshot& remote, MergeReport* report = nullptr);

// Settings that belong to this device and never travel (consent, age, how it syncs).
bool IsDeviceSetting(std::string_view key);

}  // namespace app::backup
