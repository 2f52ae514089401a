#include "app/data/utils.hpp"

#include <string>

#include "app/data/payload_codec.hpp"
#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/resources.hpp"
#include "engine/io/storage_error.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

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
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (base.empty()) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes = engine::Resources::LoadBytes(base, kMaxPayloadBytes);
    if (!bytes) return std::nullopt;
    try {
        std::optional<PixelPhotoHolderBytesMulti> form = FromByteArray(*bytes);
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
    engine::WriteFileAtomic(path, ToByteArray(list));
}

bool Utils::CheckIfBYTESExists(std::string_view name) const {
    if (!IsPlainName(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(SavedFilePath(name), ec);
}

std::optional<PixelPhotoHolderBytesMulti> Utils::FromByteArray(std::span<const std::uint8_t> bytes) const {
    if (bytes.empty()) return std::nullopt;
    return DecodePayload(bytes);
}

std::vector<std::uint8_t> Utils::ToByteArray(const PixelArtPhotoHolderMulti& list) const {
    return EncodePayload(ToStorageForm(list));
}

std::optional<PixelArtPhotoHolderMulti> Utils::LoadSavedOrBuiltIn(std::string_view name) const {
    if (CheckIfBYTESExists(name)) {
        try {
            return GetDataFromSavedBYTES(name);
        } catch (const engine::StorageError& e) {
            const fs::path path = SavedFilePath(name);
            const fs::path aside = engine::SetFileAside(path);
            engine::Log::Warn("saved list {} cannot be read ({}); {}; using the built-in list", Quoted(name), e.what(),
                              aside.empty() ? std::string("it could not be moved aside") : "moved to " + aside.string());
        }
    }
    try {
        return GetDataFromResourcesBYTES(name);
    } catch (const engine::StorageError& e) {
        engine::Log::Warn("{}; the list stays empty", e.what());
        return std::nullopt;
    }
}

}  // namespace app
