#pragma once

#include "engine/core/instance_slot.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/pixel_art_photo_holder_multi.hpp"
#include "app/data/pixel_photo_holder_bytes.hpp"

namespace app {

// Reads, writes and probes picture payloads. A list is known by its list name: its built-in copy
// is the resource "<name>.bytes" at the top of the resource folder, its saved copy the file
// "<name>.dat" in the data folder, written whole. Storage failures are engine::StorageError and reach the caller.
//
// One instance lives for the whole app and registers itself in `utils`.
class Utils : public engine::InstanceSlot<Utils> {
public:
    static constexpr engine::Instance<Utils> utils{};

    static constexpr const char* CUSTOM_PHOTOS_LIST = "customPhotosHolder";
    static constexpr const char* BONUS_CONTENT_LIST = "BonusContent";

    Utils() = default;
    Utils(const Utils&) = delete;
    Utils& operator=(const Utils&) = delete;

    // Nothing when the list has no built-in resource; throws when the resource is damaged.
    std::optional<PixelArtPhotoHolderMulti> GetDataFromResourcesBYTES(std::string_view name) const;
    // Throws when the file is missing, empty or damaged. Empty slots stay empty.
    PixelArtPhotoHolderMulti GetDataFromSavedBYTES(std::string_view name) const;
    // Replaces the saved file of the name with the whole list. A stand-in list is not written.
    void SaveDataToBYTES(std::string_view name, const PixelArtPhotoHolderMulti& list) const;
    bool CheckIfBYTESExists(std::string_view name) const;

    // No input gives no result; damaged input throws.
    std::optional<PixelPhotoHolderBytesMulti> FromByteArray(std::span<const std::uint8_t> bytes) const;
    std::vector<std::uint8_t> ToByteArray(const PixelArtPhotoHolderMulti& list) const;

    // The copy of a list the app works with. With a built-in copy, that is the list, and the
    // saved copy carries the user's progress onto its pictures (the same picture at the same
    // place, or found by its cells when pictures moved); so pictures a later build adds are
    // seen, and a saved list with fewer or other pictures hides none. A started or finished
    // picture whose cells the built-in list no longer has stays the saved copy, cells, palette
    // and progress: in its place when the built-in picture there is its newer version, else
    // after the built-in pictures. Without a built-in
    // copy (the user's own list) it is the saved copy. A saved file found damaged, or anything
    // at its path that is not a file, is moved aside (kept for support, never deleted) and
    // logged, so the next save writes a good file again. A file the system would not let be
    // read (no permission, no file handles) stays where it is: the list comes back with
    // `unreadSavedFile` set, and saving it fails rather than writing over that file. Nothing
    // when neither copy can be had.
    std::optional<PixelArtPhotoHolderMulti> LoadSavedOrBuiltIn(std::string_view name) const;

    // The progress of `saved` carried onto the pictures of `builtIn`, as described above.
    static PixelArtPhotoHolderMulti CarryProgress(const PixelArtPhotoHolderMulti& saved, PixelArtPhotoHolderMulti builtIn);

    // "<data folder>/<name>.dat". A list name is one plain file name: empty names and names with
    // a path separator, "..", or NUL are refused with engine::StorageError, so no name can
    // write outside the data folder.
    static std::filesystem::path SavedFilePath(std::string_view name);
};

// The same picture: id, size and cells; progress and palette may differ.
bool SamePicture(const PixelArtPhotoHolder& a, const PixelArtPhotoHolder& b);
// Empty when the picture can be stored as it is; otherwise what keeps it from being stored.
std::string StorageProblem(const PixelArtPhotoHolder& record);
// Puts a picture into a list at `index` (growing the list) only when it can be stored: one that
// cannot would make every later save of the whole list fail. A refused picture is logged with
// the list's name and false returned; the list is left as it was.
bool AdmitRecord(PixelArtPhotoHolderMulti& list, std::size_t index, std::shared_ptr<PixelArtPhotoHolder> record,
                 std::string_view listName);

}  // namespace app
