#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace engine {

// Appends to a file that grows by whole records (a log of chunks), durably: the file is cut back
// to `keepBytes` first, so a torn record that an earlier crash left at the end never sits before
// the new one, then `bytes` are written and flushed to disk before the call returns. The file
// must exist and be a regular file (never followed through a link). Throws StorageError.
void AppendToFileDurably(const std::filesystem::path& path, std::uint64_t keepBytes, std::span<const std::uint8_t> bytes);

}  // namespace engine
