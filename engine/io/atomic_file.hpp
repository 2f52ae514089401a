#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// Writes the whole file or nothing: the bytes go to a temporary file beside the target, are
// flushed to disk, and the temporary file is renamed over the target, whose folder is then
// flushed too. A crash part way leaves the old file intact. Missing parent folders are created. Throws StorageError on failure.
//
// The temporary file is "<target>.tmp-<random>", created anew (it must not exist) and never
// through a symbolic link, so a planted link or a guessed name cannot redirect the write.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

// Flushes a folder's own entries to disk, so a rename or link just made in it survives a power
// cut; best effort, as some file systems cannot flush a folder.
void SyncFolder(const std::filesystem::path& folder);

// True for names WriteFileAtomic gives its temporary files ("<name>.tmp-<letters or digits>").
bool IsTemporaryFileName(std::string_view fileName);
// Removes the temporary files of earlier writes that never finished (a crash, a kill) directly
// inside `folder`; links are removed, never followed. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

// Moves a damaged file, folder or anything else out of the way as "<name>.damaged-<n>", with
// the first n not yet taken: never over an earlier one, and the numbers do not run out. Returns
// the new path; an empty path when it could not be moved.
std::filesystem::path SetFileAside(const std::filesystem::path& path);

}  // namespace engine
