#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/storage_error.hpp"

namespace engine {

// The file is there but could not be opened or read (no permission, out of file handles, an
// I/O error): nothing is known of what it holds, so it is kept, never set aside as damaged nor
// written over. Other read failures (not a regular file, too large) and decoding failures are
// plain StorageErrors.
class UnreadableFileError : public StorageError {
public:
    using StorageError::StorageError;
};

// Caps on what a file of each kind can hold. A file above its cap is refused before anything
// is read, so a planted link to /dev/zero or a huge file cannot take the memory.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{16} << 20;    // settings, scripts, layouts, tables
inline constexpr std::size_t kMaxImageFileBytes = std::size_t{256} << 20;  // PNG and JPEG sources
inline constexpr std::size_t kMaxAudioFileBytes = std::size_t{128} << 20;  // sound clips

// The one way the app and its tools read a file: it must be a regular file (a folder, a FIFO or
// a device is refused without blocking on it), no larger than `maxBytes`, and it is read with
// one sized read. Throws StorageError naming the file and the reason; UnreadableFileError when
// the system would not let it be opened or read.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes);
std::string ReadFileText(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine
