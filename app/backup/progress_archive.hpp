#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/backup/progress_snapshot.hpp"

namespace app::backup {

inline constexpr int kArchiveFormat = 1;
// As the loader shows it.
inline constexpr const char* kAppVersion = "1.0.0";

// Why an archive cannot be read: not a zip, not one of ours, damaged, or from a newer app.
class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const std::string& what) : std::runtime_error(what) {}
};

// One zip: "manifest.json" (format, app version, and size and CRC-32C of every other entry),
// "lists/<name>.dat" (the saved lists in their own encoding), "restarts.json",
// "settings.json" (the settings values) and "recordings/<file>".
std::vector<std::uint8_t> WriteArchive(const ProgressSnapshot& snapshot);

// Reads an archive whole or not at all: every entry is checked against the manifest, every
// name must be one of ours, sizes are capped. Throws ArchiveError saying why.
ProgressSnapshot ReadArchive(std::span<const std::uint8_t> bytes);

}  // namespace app::backup
