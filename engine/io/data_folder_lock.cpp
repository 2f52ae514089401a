/*
 * Guards a data folder with a non-blocking flock on one file inside it. The open descriptor
 * carries the lock: Acquire passes it to the returned object, and the destructor closes it. The
 * process id in the file only serves the message another copy shows.
 */
#include "engine/io/data_folder_lock.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"

namespace engine {

namespace fs = std::filesystem;

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const fs::path& folder) {
    const fs::path file = folder / kFileName;
    // Not truncated here, because until the lock is won the text belongs to the holder.
    // Close-on-exec keeps a started program from inheriting the descriptor and with it the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) throw StorageError("cannot lock the data folder " + folder.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since pread and close can change errno.
        const int e = errno;
        // The holder writes its process id in the file; it helps the user find the other copy.
        char buf[32] = {};
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        ::close(fd);
        if (e != EWOULDBLOCK) throw StorageError("cannot lock the data folder " + folder.string() + ": " + std::strerror(e));
        std::string pid(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        throw DataFolderBusy("another copy of the app" + (pid.empty() ? std::string() : " (process " + pid + ")") +
                             " is using the data folder " + folder.string() +
                             "; close it first, or pass --data-dir to use another folder");
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first so a shorter id leaves no old digits: 12 and a newline written over 34567
    // would leave 67 behind.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
        Log::Warn("cannot note the process id in {}: {}", file.string(), std::strerror(errno));
    if (const int removed = RemoveStaleTemporaryFiles(folder))
        Log::Info("removed {} unfinished temporary files from {}", removed, folder.string());
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace engine
