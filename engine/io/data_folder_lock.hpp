#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/storage_error.hpp"

namespace engine {

// Another running copy of the app holds the data folder.
class DataFolderBusy : public StorageError {
public:
    using StorageError::StorageError;
};

// One copy of the app per data folder: two copies saving the same lists would each lose the
// other's session. The lock is an advisory lock on the folder itself (so deleting the lock file
// lets no second copy in) and on "pixelart.lock" in it, which holds the holder's process id;
// both are held for the life of this object and dropped by the system when the process ends,
// however it ends.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "pixelart.lock";

    // Takes the lock, then removes temporary files that earlier runs left behind (only the
    // holder may, since another copy's save in progress would look the same). Throws
    // DataFolderBusy when another copy holds it, StorageError when the lock file cannot be made.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    DataFolderLock(int fd, int folderFd) : fd_(fd), folderFd_(folderFd) {}
    int fd_;
    int folderFd_;
};

}  // namespace engine
