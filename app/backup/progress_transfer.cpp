/*
 * Moves the user's progress between the data folder and a single archive. Export reads the folder
 * into a snapshot and writes it out; import parses an archive, merges it with the local snapshot
 * and writes the result only when the merge changed something. The file import just loads the
 * bytes and passes them to the byte import, so both share one path. Failures caught here become a
 * TransferResult with ok false and a message, which is also logged.
 */
#include "app/backup/progress_transfer.hpp"

#include "app/backup/progress_archive.hpp"
#include "app/backup/progress_files.hpp"
#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"

namespace app::backup {

namespace {
// A real user's archive stays far below this; a larger file is not one of ours.
constexpr std::size_t kMaxArchiveBytes = std::size_t{512} << 20;
}

TransferResult ExportProgress(const std::filesystem::path& dataFolder, const std::filesystem::path& file) {
    TransferResult r;
    try {
        std::string problems;
        // Parts that could not be read are collected in problems and do not fail the export; they
        // are named at the end of the message.
        const ProgressSnapshot s = ReadLocalProgress(dataFolder, &problems);
        engine::WriteFileAtomic(file, WriteArchive(s));
        // Set only after the write returned, so an exception on the way leaves ok false.
        r.ok = true;
        r.message = "progress backed up to " + file.string() + " (" + std::to_string(s.lists.size()) + " lists)";
        if (!problems.empty()) r.message += "; left out: " + problems;
    } catch (const std::exception& e) {
        r.message = std::string("cannot back up progress: ") + e.what();
    }
    engine::Log::Info("{}", r.message);
    return r;
}

TransferResult ImportProgressBytes(const std::filesystem::path& dataFolder, std::span<const std::uint8_t> archive,
                                   const ProgressChanged& onChanged) {
    TransferResult r;
    try {
        // The archive is parsed before anything local is read or written, so a bad one ends here.
        const ProgressSnapshot remote = ReadArchive(archive);
        const ProgressSnapshot local = ReadLocalProgress(dataFolder);
        const ProgressSnapshot merged = Merge(local, remote, &r.merge);
        if (r.merge.changed) {
            WriteLocalProgress(dataFolder, local, merged);
            // Called after the write, so the listener can rely on the folder holding `merged`. An
            // empty std::function would throw when called, hence the test.
            if (onChanged) onChanged(local, merged);
        }
        r.ok = true;
        const MergeReport& m = r.merge;
        r.message = m.changed ? "progress restored: " + std::to_string(m.picturesJoined) + " pictures joined, " +
                                    std::to_string(m.picturesAdded) + " added, " + std::to_string(m.listsAdded) + " lists added"
                              : "progress restored: nothing new";
    } catch (const std::exception& e) {
        r.message = std::string("cannot restore progress: ") + e.what() + "; nothing was changed";
    }
    engine::Log::Info("{}", r.message);
    return r;
}

TransferResult ImportProgress(const std::filesystem::path& dataFolder, const std::filesystem::path& file,
                              const ProgressChanged& onChanged) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = engine::ReadFileBytes(file, kMaxArchiveBytes);
    } catch (const engine::StorageError& e) {
        TransferResult r;
        r.message = std::string("cannot restore progress: ") + e.what() + "; nothing was changed";
        engine::Log::Info("{}", r.message);
        return r;
    }
    return ImportProgressBytes(dataFolder, bytes, onChanged);
}

}  // namespace app::backup
