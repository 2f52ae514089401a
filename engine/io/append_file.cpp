#include "engine/io/append_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/storage_error.hpp"

namespace engine {

namespace {

[[noreturn]] void Fail(int fd, const std::string& what, const std::filesystem::path& path) {
    const std::string why = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    throw StorageError("cannot " + what + " " + path.string() + ": " + why);
}

}  // namespace

void AppendToFileDurably(const std::filesystem::path& path, std::uint64_t keepBytes, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) Fail(-1, "open", path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail(fd, "inspect", path);
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw StorageError("cannot append to " + path.string() + ": not a regular file");
    }
    if (static_cast<std::uint64_t>(st.st_size) < keepBytes) {
        ::close(fd);
        throw StorageError("cannot append to " + path.string() + ": it is shorter than it was");
    }
    if (static_cast<std::uint64_t>(st.st_size) != keepBytes && ::ftruncate(fd, static_cast<off_t>(keepBytes)) != 0)
        Fail(fd, "cut back", path);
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

}  // namespace engine
