/*
 * Replaces files in one step, and deals with what unfinished writes and damaged files leave
 * behind. WriteFileAtomic fills a new file beside the target, flushes it, renames it over the
 * target and then flushes the folder; that order keeps either the old or the new content on disk.
 * The marker in the temporary name is what IsTemporaryFileName looks for, and
 * RemoveStaleTemporaryFiles deletes by that test. SetFileAside renames too, but to a name not yet
 * in use.
 */
#include "engine/io/atomic_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>

#include "engine/io/storage_error.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMarker = ".tmp-";

std::string ErrnoText(int e) { return std::strerror(e); }

std::string RandomSuffix() {
    static thread_local std::mt19937_64 rng{(std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}() ^
                                            static_cast<std::uint64_t>(::getpid())};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string s(16, '0');
    std::uint64_t v = rng();
    for (char& c : s) {
        c = kDigits[v % 36];
        v /= 36;
        // A 64-bit number yields at most 13 base-36 digits, so the 16 characters need a further
        // draw; without it the rest would all be 0.
        if (v == 0) v = rng();
    }
    return s;
}

// Opens a new temporary file beside `path`; retries names that are taken.
int OpenNewTemporary(const fs::path& path, fs::path& tmp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = path;
        tmp += std::string(kTempMarker) + RandomSuffix();
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        // Only a taken name is worth another try; a full disk or a missing permission would fail
        // the same way each time.
        if (errno != EEXIST) throw StorageError("cannot write " + tmp.string() + ": " + ErrnoText(errno));
    }
    throw StorageError("cannot write beside " + path.string() + ": no free temporary name");
}

// rename() that fails with EEXIST instead of replacing the target.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL and ENOSYS mean the flag or the call is not supported; other errors, EEXIST among
    // them, go to the caller as they are.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: check, then move (the data folder is locked to this copy).
    if (::access(to.c_str(), F_OK) == 0 || errno != ENOENT) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

void WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            throw StorageError("cannot create folder " + path.parent_path().string() + ": " + ec.message());
        }
    }
    fs::path tmp;
    int fd = OpenNewTemporary(path, tmp);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string why = ErrnoText(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            throw StorageError("cannot write " + tmp.string() + ": " + why);
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, or a power cut could leave the target's name on a file whose
    // bytes never reached the disk.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string why = ErrnoText(errno);
        ::unlink(tmp.c_str());
        throw StorageError("cannot flush " + tmp.string() + ": " + why);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string why = ErrnoText(errno);
        ::unlink(tmp.c_str());
        throw StorageError("cannot replace " + path.string() + ": " + why);
    }
    // Until the folder is flushed the new name may be lost with power, leaving the old file.
    SyncFolder(path.has_parent_path() ? path.parent_path() : fs::path("."));
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void WriteFileAtomic(const fs::path& path, std::string_view text) {
    WriteFileAtomic(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool IsTemporaryFileName(std::string_view name) {
    // The last marker counts, so "a.tmp-b.tmp-x1" is judged by "x1". A marker at the very start is
    // refused, as a temporary name has the target's name before it.
    const std::size_t at = name.rfind(kTempMarker);
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view suffix = name.substr(at + kTempMarker.size());
    if (suffix.empty()) return false;
    for (char c : suffix)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

int RemoveStaleTemporaryFiles(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (!IsTemporaryFileName(p.filename().string())) continue;
        std::error_code tec;
        // Judges the entry itself; following the link would make a dangling one look missing and
        // leave it behind. Folders with such a name are passed over.
        const fs::file_status st = fs::symlink_status(p, tec);
        if (tec || !(fs::is_regular_file(st) || fs::is_symlink(st))) continue;
        if (::unlink(p.c_str()) == 0) ++removed;
    }
    return removed;
}

fs::path SetFileAside(const fs::path& path) {
    for (std::uint64_t n = 1;; ++n) {
        fs::path aside = path;
        aside += ".damaged-" + std::to_string(n);
        if (RenameNoReplace(path, aside) == 0) return aside;
        // Both errors mean the name is taken, so with "a.damaged-1" present the next try is
        // "a.damaged-2". Any other error, such as a missing source, would come back for each n, so
        // it ends the loop.
        if (errno != EEXIST && errno != ENOTEMPTY) return {};
    }
}

}  // namespace engine
