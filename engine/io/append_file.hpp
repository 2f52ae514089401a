#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Appends to a file that grows by whole records (a log of chunks), durably: the file is cut back
// to `keepBytes` first, so a torn record that an earlier crash left at the end never sits before
// the new one, then `bytes` are written and flushed to disk before the call returns. The file
// must exist and be a regular file (never followed through a link). Throws StorageError.
void AppendToFileDurably(const std::filesystem::path& path, std::uint64_t keepBytes, std::span<const std::uint8_t> bytes);

// Opens one of the app's own files for appending, creating it when missing: never through a
// link, never blocking on a FIFO or a device, and only when it is a regular file. Returns the
// descriptor (close it), or -1 with `error` naming the file and the reason.
int OpenForAppend(const std::filesystem::path& path, std::string* error);

// Appends `bytes` to the file whole or not at all: a write cut short (a full disk, a size limit)
// is taken back, so the next append never lands glued to a torn line. Appenders of the same
// file in other processes wait their turn. False with `error` set when nothing was added.
bool AppendWhole(const std::filesystem::path& path, std::string_view bytes, std::string* error);

}  // namespace engine
