/*
 * Adds bytes to the end of files in two ways, one reporting failure by exception and the other by
 * return value. AppendToFileDurably works on an existing file whose good length the caller knows:
 * it cuts the file to that length, writes there and flushes to disk before returning. AppendWhole
 * opens through OpenForAppend, takes an exclusive lock and remembers the length, so that a partial
 * write can be cut off again; it does not flush.
 */
#include "engine/io/append_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/storage_error.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Reads errno before closing, because close may overwrite it; a negative fd means there is nothing
// to close.
[[noreturn]] void Fail(int fd, const std::string& what, const std::filesystem::path& path) {
    const std::string why = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    throw StorageError("cannot " + what + " " + path.string() + ": " + why);
}

void Tell(std::string* error, const fs::path& path, const std::string& why) {
    if (error) *error = path.string() + ": " + why;
}

}  // namespace

void AppendToFileDurably(const std::filesystem::path& path, std::uint64_t keepBytes, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) Fail(-1, "open", path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail(fd, "inspect", path);
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw StorageError("cannot append to " + path.string() + ": not a regular file");
    }
    // Checked before ftruncate, which would lengthen a short file with zero bytes instead of
    // failing. With keepBytes 100, a 130-byte file loses its last 30 bytes and an 80-byte one is
    // refused.
    if (static_cast<std::uint64_t>(st.st_size) < keepBytes) {
        ::close(fd);
        throw StorageError("cannot append to " + path.string() + ": it is shorter than it was");
    }
    if (static_cast<std::uint64_t>(st.st_size) != keepBytes && ::ftruncate(fd, static_cast<off_t>(keepBytes)) != 0)
        Fail(fd, "cut back", path);
    // Opening left the offset at 0 and ftruncate does not move it; without the seek the write
    // would land on the kept records.
    if (::lseek(fd, static_cast<off_t>(keepBytes), SEEK_SET) < 0) Fail(fd, "seek in", path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(fd, "append to", path);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) Fail(fd, "flush", path);
    if (::close(fd) != 0) throw StorageError("cannot close " + path.string() + ": " + std::strerror(errno));
}

int OpenForAppend(const fs::path& path, std::string* error) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // O_NONBLOCK: opening a FIFO for writing would otherwise wait for a reader for good.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        Tell(error, path, errno == ENXIO ? "is a FIFO or socket, not a file" : std::strerror(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Tell(error, path, "is not a regular file");
        ::close(fd);
        return -1;
    }
    return fd;
}

bool AppendWhole(const fs::path& path, std::string_view bytes, std::string* error) {
    const int fd = OpenForAppend(path, error);
    if (fd < 0) return false;
    int r;
    do {
        r = ::flock(fd, LOCK_EX);
    } while (r != 0 && errno == EINTR);
    // Measured after the wait for the lock, so the length includes what the previous holder
    // appended and is the right point to cut back to.
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    std::size_t done = 0;
    int savedErrno = ok ? 0 : errno;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so it is reported as a full disk rather than tried
        // again for good.
        if (n <= 0) {
            savedErrno = n < 0 ? errno : ENOSPC;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!ok) {
        // Whatever part went in is taken back; the file ends where it ended before.
        if (done > 0 && ::ftruncate(fd, st.st_size) != 0) savedErrno = errno;
        Tell(error, path, done > 0 ? std::string("short write, taken back (") + std::strerror(savedErrno) + ")"
                                   : std::string(std::strerror(savedErrno)));
    }
    ::close(fd);
    return ok;
}

}  // namespace engine
