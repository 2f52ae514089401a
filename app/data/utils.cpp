/*
 * Turns lists of pictures into bytes and back, and settles what the app works with when a list has
 * a built-in resource, a saved file or both. Loading goes from raw bytes through DecodePayload to
 * the storage form and on to the records; saving goes the other way and ends in one atomic write.
 * LoadSavedOrBuiltIn reads the saved file first, then the resource, and merges them with
 * CarryProgress. What it learns about an unreadable file travels in the list's unreadSavedFile,
 * which SaveDataToBYTES checks, so that field must stay with the list between loading and saving.
 */
#include "app/data/utils.hpp"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "app/data/payload_codec.hpp"
#include "app/data/save_retry.hpp"
#include "app/data/user_notice.hpp"
#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/resources.hpp"
#include "engine/io/storage_error.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

// The length 3 is given by hand because the set ends in NUL, which a plain literal would lose.
// Dots are refused only as the whole name: ".." fails, "a..b" passes.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

fs::path Utils::SavedFilePath(std::string_view name) {
    if (!IsPlainName(name)) throw engine::StorageError("not a usable list name: " + Quoted(name));
    return engine::DataFolder::File(std::string(name) + ".dat");
}

std::optional<PixelArtPhotoHolderMulti> Utils::GetDataFromResourcesBYTES(std::string_view name) const {
    // Resources are found by the last part of the name.
    const std::size_t slash = name.find_last_of('/');
    // "packs/Cats" looks up "Cats"; "packs/" leaves nothing to look up and counts as no resource.
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (base.empty()) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes = engine::Resources::LoadBytes(base, kMaxPayloadBytes);
    if (!bytes) return std::nullopt;
    try {
        std::optional<PixelPhotoHolderBytesMulti> form = FromByteArray(*bytes);
        // Thrown inside the try so that this message also gets the list name put in front.
        if (!form) throw engine::StorageError("empty file");
        return FromStorageForm(std::move(*form));
    } catch (const engine::StorageError& e) {
        throw engine::StorageError("built-in list " + Quoted(name) + ": " + e.what());
    }
}

PixelArtPhotoHolderMulti Utils::GetDataFromSavedBYTES(std::string_view name) const {
    const fs::path path = SavedFilePath(name);
    // The file is read whole and closed before decoding starts.
    const std::vector<std::uint8_t> bytes = engine::ReadFileBytes(path, kMaxPayloadBytes);
    // The read above stays outside this try, so what it throws keeps its own type.
    // LoadSavedOrBuiltIn depends on that to tell an unreadable file, which it leaves in place,
    // from a damaged one, which it moves aside.
    try {
        std::optional<PixelPhotoHolderBytesMulti> form = FromByteArray(bytes);
        if (!form) throw engine::StorageError("empty file");
        return FromStorageForm(std::move(*form));
    } catch (const engine::StorageError& e) {
        throw engine::StorageError(path.string() + ": " + e.what());
    }
}

void Utils::SaveDataToBYTES(std::string_view name, const PixelArtPhotoHolderMulti& list) const {
    const fs::path path = SavedFilePath(name);
    if (list.isStandIn) {
        engine::Log::Info("list {} is a stand-in and is not saved", Quoted(name));
        return;
    }
    if (!list.unreadSavedFile.empty())
        throw engine::UnreadableFileError("list " + Quoted(name) + " is not saved over its saved copy, which could not be read (" +
                                   list.unreadSavedFile + ")");
    engine::WriteFileAtomic(path, ToByteArray(list));
}

bool Utils::CheckIfBYTESExists(std::string_view name) const {
    // Tested first because SavedFilePath throws on such a name, while this probe answers false.
    // With the error code, a failed file query is also answered with false.
    if (!IsPlainName(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(SavedFilePath(name), ec);
}

std::optional<PixelPhotoHolderBytesMulti> Utils::FromByteArray(std::span<const std::uint8_t> bytes) const {
    if (bytes.empty()) return std::nullopt;
    return DecodePayload(bytes);
}

std::vector<std::uint8_t> Utils::ToByteArray(const PixelArtPhotoHolderMulti& list) const {
    // A picture that cannot be stored is left out (its slot written empty, so the others keep
    // their places) and named in the log, rather than failing the whole list at every save.
    PixelPhotoHolderBytesMulti out;
    out.newHolder.reserve(list.newHolder.size());
    for (std::size_t i = 0; i < list.newHolder.size(); ++i) {
        const auto& slot = list.newHolder[i];
        if (!slot) {
            out.newHolder.emplace_back(std::nullopt);
            continue;
        }
        // The check runs on the converted copy before it is moved into the list, so a refusal
        // costs one slot and leaves the caller's record untouched.
        PixelPhotoHolderBytes bytes = ToStorageForm(*slot);
        try {
            ValidateStorageForm(bytes);
            out.newHolder.emplace_back(std::move(bytes));
        } catch (const engine::StorageError& e) {
            engine::Log::Error("picture {} is left out of the saved list: {}", i, e.what());
            out.newHolder.emplace_back(std::nullopt);
        }
    }
    return EncodePayload(out);
}

bool SamePicture(const PixelArtPhotoHolder& a, const PixelArtPhotoHolder& b) {
    return a.id == b.id && a.width == b.width && a.height == b.height && a.fields == b.fields;
}

namespace {

// Narrows the search for a moved picture. The id is not part of the hash, and different pictures
// may share one, so a hit is only a candidate until SamePicture confirms it. The width is shifted
// by 20 bits to keep it apart from the height: 32 by 20 and 20 by 32 give different values.
std::size_t CellsHash(const PixelArtPhotoHolder& r) {
    const std::string_view cells(reinterpret_cast<const char*>(r.fields.data()), r.fields.size() * sizeof(r.fields[0]));
    return std::hash<std::string_view>{}(cells) ^ (static_cast<std::size_t>(r.width) << 20) ^ static_cast<std::size_t>(r.height);
}

}  // namespace

PixelArtPhotoHolderMulti Utils::CarryProgress(const PixelArtPhotoHolderMulti& saved, PixelArtPhotoHolderMulti builtIn) {
    const auto& from = saved.newHolder;
    std::vector<bool> used(from.size(), false);
    std::vector<bool> carried(builtIn.newHolder.size(), false);
    // Copies only the progress; id, cells and palette stay those of the built-in picture. Marking
    // k as used keeps one saved picture from giving its progress to two built-in ones.
    auto take = [&](std::size_t i, std::size_t k) {
        PixelArtPhotoHolder& into = *builtIn.newHolder[i];
        into.isColored = from[k]->isColored;
        into.isFinished = from[k]->isFinished;
        into.isStarted = from[k]->isStarted;
        used[k] = true;
        carried[i] = true;
    };
    // Most pictures stay where they were; the others are found by their cells.
    std::vector<std::size_t> moved;
    // Settles the unmoved pictures before the search by cells, so that search cannot take a saved
    // picture that still matches in its own place. With saved A, B and built-in X, A, B, no place
    // matches and all three go to moved; then A takes saved 0, B takes saved 1, and X finds
    // nothing and keeps its own state.
    for (std::size_t i = 0; i < builtIn.newHolder.size(); ++i) {
        PixelArtPhotoHolder* b = builtIn.newHolder[i].get();
        if (!b) continue;
        if (i < from.size() && from[i] && SamePicture(*from[i], *b)) {
            take(i, i);
        } else {
            moved.push_back(i);
        }
    }
    if (!moved.empty()) {
        std::unordered_multimap<std::size_t, std::size_t> byCells;
        for (std::size_t k = 0; k < from.size(); ++k)
            if (from[k] && !used[k]) byCells.emplace(CellsHash(*from[k]), k);
        for (std::size_t i : moved) {
            const PixelArtPhotoHolder& b = *builtIn.newHolder[i];
            auto [lo, hi] = byCells.equal_range(CellsHash(b));
            for (auto it = lo; it != hi; ++it) {
                if (SamePicture(*from[it->second], b)) {
                    take(i, it->second);
                    byCells.erase(it);
                    break;
                }
            }
        }
    }
    // A picture the user worked on whose cells the built-in list no longer has keeps the copy
    // the user colored: in its own place when the built-in picture there is its newer version
    // (same id, nobody's progress on it), else after the built-in pictures.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < from.size(); ++k) {
        // Saved pictures that found no match and were neither started nor finished are dropped
        // here, as they hold no work to keep.
        if (!from[k] || used[k] || !(from[k]->isStarted || from[k]->isFinished)) continue;
        auto own = std::make_shared<PixelArtPhotoHolder>(*from[k]);
        const bool newerVersionHere = k < builtIn.newHolder.size() && !carried[k] &&
                                      (!builtIn.newHolder[k] || builtIn.newHolder[k]->id == own->id);
        if (newerVersionHere) {
            builtIn.newHolder[k] = std::move(own);
            carried[k] = true;
        } else {
            builtIn.newHolder.push_back(std::move(own));
        }
        ++kept;
    }
    if (kept) engine::Log::Info("{} started pictures of a saved list differ from the built-in ones; the colored copies are kept", kept);
    return builtIn;
}

std::optional<PixelArtPhotoHolderMulti> Utils::LoadSavedOrBuiltIn(std::string_view name) const {
    std::optional<PixelArtPhotoHolderMulti> saved;
    std::string unread;
    // A name with a slash can still name a resource, but it has no saved file. Skipping it here
    // avoids the throw from SavedFilePath and leaves the built-in copy to be tried.
    if (IsPlainName(name)) {
        const fs::path path = SavedFilePath(name);
        std::error_code ec;
        const fs::file_status st = fs::status(path, ec);
        if (fs::exists(st)) {
            // Stays empty when the file was read, and also when it was merely unreadable; the
            // block below moves the file aside only when this has text. Running out of memory
            // while loading counts as damage, so such a file is moved too.
            std::string why;
            try {
                if (!fs::is_regular_file(st)) throw engine::StorageError(path.string() + " is not a file");
                saved = GetDataFromSavedBYTES(name);
            } catch (const engine::UnreadableFileError& e) {
                // Not known to be bad: it is kept as it is, and this run does not write over it.
                unread = e.what();
                engine::Log::Error("saved list {} cannot be read ({}); it is kept, and the list is not saved this run",
                                   Quoted(name), unread);
                UserNotice::TellWhenShown([] { return SaveRetry::KeptText(); });
            } catch (const engine::StorageError& e) {
                why = e.what();
            } catch (const std::bad_alloc&) {
                why = path.string() + ": too large to load";
            } catch (const std::length_error&) {
                why = path.string() + ": too large to load";
            }
            if (!why.empty()) {
                const fs::path aside = engine::SetFileAside(path);
                engine::Log::Warn("saved list {} cannot be read ({}); {}; using the built-in list", Quoted(name), why,
                                  aside.empty() ? std::string("it could not be moved aside") : "moved to " + aside.string());
            }
        }
    }
    std::optional<PixelArtPhotoHolderMulti> builtIn;
    try {
        builtIn = GetDataFromResourcesBYTES(name);
    } catch (const engine::StorageError& e) {
        engine::Log::Warn("{}; {}", e.what(), saved ? "using the saved list alone" : "the list stays empty");
    }
    if (saved && builtIn) return CarryProgress(*saved, std::move(*builtIn));
    // Here saved is empty because the read failed. A list is returned even with no built-in copy,
    // since an empty optional would have nowhere to carry the mark that stops the next save.
    if (!unread.empty()) {
        PixelArtPhotoHolderMulti list = builtIn ? std::move(*builtIn) : PixelArtPhotoHolderMulti{};
        list.unreadSavedFile = std::move(unread);
        return list;
    }
    return saved ? std::move(saved) : std::move(builtIn);
}

// Runs the same conversion and check as ToByteArray, so a picture that passes here is not left out
// there unless it changes in between.
std::string StorageProblem(const PixelArtPhotoHolder& record) {
    try {
        ValidateStorageForm(ToStorageForm(record));
    } catch (const engine::StorageError& e) {
        return e.what();
    }
    return {};
}

// A null record skips the check and empties the slot. Index 5 in a list of 3 grows it to 6 and
// leaves slots 3 and 4 empty. The check comes before the resize, so a refusal does not change the
// list's length.
bool AdmitRecord(PixelArtPhotoHolderMulti& list, std::size_t index, std::shared_ptr<PixelArtPhotoHolder> record,
                 std::string_view listName) {
    if (record) {
        if (std::string why = StorageProblem(*record); !why.empty()) {
            engine::Log::Error("picture {} of list {} refused: {}", index, listName, why);
            return false;
        }
    }
    if (index >= list.newHolder.size()) list.newHolder.resize(index + 1);
    list.newHolder[index] = std::move(record);
    return true;
}

}  // namespace app
