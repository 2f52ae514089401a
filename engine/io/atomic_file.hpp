#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// Writes the whole file or nothing: the bytes go to a temporary file beside the target, are
// flushed to disk, and the temporary file is renamed over the target. A crash part way leaves
// the old file intact. Missing parent folders are created. Throws StorageError on failure.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

// Moves a damaged file aside as "<name>.damaged-<n>" (never overwriting an earlier one) and
// returns the new path; an empty path when the file could not be moved.
std::filesystem::path SetFileAside(const std::filesystem::path& path);

}  // namespace engine
