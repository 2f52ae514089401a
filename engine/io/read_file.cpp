#include "engine/io/read_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/storage_error.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int e) { return std::strerror(e); }

// A missing file, or something that is no file at all, says something about the path; any other
// refusal says only that the file could not be had this time.
[[noreturn]] void Refused(const std::string& what, const fs::path& path, int e) {
    const std::string text = what + " " + path.string() + ": " + ErrnoText(e);
    if (e == ENOENT || e == ENOTDIR || e == ENXIO || e == ELOOP || e == ENODEV) throw StorageError(text);
    throw UnreadableFileError(text);
}

// Closes the descriptor on every way out of ReadWhole, throws included. Not copyable, as two
// owners would close it twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads until `want` bytes are in or the file ends; returns how many came.
std::size_t ReadUpTo(int fd, char* into, std::size_t want, const fs::path& path) {
    std::size_t done = 0;
    while (done < want) {
        const ssize_t n = ::read(fd, into + done, want - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Refused("cannot read", path, errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::string TooLarge(const fs::path& path, std::size_t maxBytes) {
    return path.string() + " is larger than the " + std::to_string(maxBytes) + " bytes such a file can hold";
}

template <class Buffer>
Buffer ReadWhole(const fs::path& path, std::size_t maxBytes) {
    // Non-blocking, so opening a FIFO returns at once and is then refused below.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) Refused("cannot open", path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) Refused("cannot read", path, errno);
    if (S_ISDIR(st.st_mode)) throw StorageError(path.string() + " is a folder, not a file");
    if (!S_ISREG(st.st_mode)) throw StorageError(path.string() + " is not a regular file");
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) throw StorageError(TooLarge(path, maxBytes));

    const auto size = static_cast<std::size_t>(st.st_size);
    Buffer out;
    out.resize(size);
    std::size_t got = ReadUpTo(fd.get(), reinterpret_cast<char*>(out.data()), size, path);
    if (got == size) {
        // A file that grew after fstat is read on, still within the cap.
        char probe[4096];
        for (;;) {
            const std::size_t n = ReadUpTo(fd.get(), probe, sizeof probe, path);
            if (n == 0) break;
            if (got + n > maxBytes) throw StorageError(TooLarge(path, maxBytes));
            out.insert(out.end(), probe, probe + n);
            got += n;
        }
    }
    out.resize(got);
    return out;
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const fs::path& path, std::size_t maxBytes) {
    return ReadWhole<std::vector<std::uint8_t>>(path, maxBytes);
}

std::string ReadFileText(const fs::path& path, std::size_t maxBytes) { return ReadWhole<std::string>(path, maxBytes); }

}  // namespace engine
