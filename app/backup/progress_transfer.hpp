#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "app/backup/progress_snapshot.hpp"

namespace app::backup {

struct TransferResult {
    bool ok = false;
    std::string message;  // for the user: what was done, or why nothing was
    MergeReport merge;
};

// Writes one archive of everything the data folder keeps of the user's progress to `file`,
// whole (temporary file, then rename).
TransferResult ExportProgress(const std::filesystem::path& dataFolder, const std::filesystem::path& file);

// Joins the progress of the archive `file` into the data folder. A damaged, truncated or
// foreign archive changes nothing; otherwise every changed file is written before any is
// moved into place.
// `onChanged` is told the progress before and after, when files changed.
using ProgressChanged = std::function<void(const ProgressSnapshot& before, const ProgressSnapshot& after)>;
TransferResult ImportProgress(const std::filesystem::path& dataFolder, const std::filesystem::path& file,
                              const ProgressChanged& onChanged = {});
TransferResult ImportProgressBytes(const std::filesystem::path& dataFolder, std::span<const std::uint8_t> archive,
                                   const ProgressChanged& onChanged = {});

}  // namespace app::backup
