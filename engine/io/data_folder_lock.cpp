#include "engine/io/data_folder_lock.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string HolderPid(const fs::path& file) {
    // The holder writes its process id in the file; it helps the user find the other copy.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    char buf[32] = {};
    struct stat st {};
    const ssize_t n = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::pread(fd, buf, sizeof buf - 1, 0) : -1;
    ::close(fd);
    std::string pid(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
}

[[noreturn]] void Busy(const fs::path& folder) {
    const std::string pid = HolderPid(folder / DataFolderLock::kFileName);
    throw DataFolderBusy("another copy of the app" + (pid.empty() ? std::string() : " (process " + pid + ")") +
                         " is using the data folder " + folder.string() +
                         "; close it first, or pass --data-dir to use another folder");
}

// True when taken; false when another holder has it; throws for anything else.
bool TryLock(int fd, const fs::path& folder) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    const int e = errno;
    if (e != EWOULDBLOCK) throw StorageError("cannot lock the data folder " + folder.string() + ": " + std::strerror(e));
    return false;
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const fs::path& folder) {
    // The folder itself is locked: a lock file can be deleted under a running copy, the folder
    // it lives in cannot be swapped while files are saved into it.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) throw StorageError("cannot lock the data folder " + folder.string() + ": " + std::strerror(errno));
    try {
        if (!TryLock(dirFd, folder)) Busy(folder);
    } catch (...) {
        ::close(dirFd);
        throw;
    }
    // The lock file too, for the process id and for older copies, which lock only the file.
    const fs::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string why = fd < 0 ? std::strerror(errno) : "it is not a regular file";
        if (fd >= 0) ::close(fd);
        ::close(dirFd);
        throw StorageError("cannot lock the data folder " + folder.string() + ": " + file.string() + ": " + why);
    }
    try {
        if (!TryLock(fd, folder)) Busy(folder);
    } catch (...) {
        ::close(fd);
        ::close(dirFd);
        throw;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
        Log::Warn("cannot note the process id in {}: {}", file.string(), std::strerror(errno));
    if (const int removed = RemoveStaleTemporaryFiles(folder))
        Log::Info("removed {} unfinished temporary files from {}", removed, folder.string());
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd, dirFd));
}

DataFolderLock::~DataFolderLock() {
    ::close(fd_);
    ::close(folderFd_);
}

}  // namespace engine
