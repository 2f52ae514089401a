/*
 * Carries out the device services with files, helper programs and dialogs that run as child
 * processes. Share first copies the picture with SaveImageToGallery, then asks ShareHelpers for
 * the commands that suit the saved copy and passes them to Start, which OpenDocument uses too.
 * Picking is asynchronous: PickImage queues a dialog in picks_ and a later Tick calls back with
 * the answer, so Tick has to keep being called. Gallery lookup, helper search and paper choice
 * read the environment through Env, so one replacement function covers them together.
 */
#include "platform/desktop/desktop_platform_services.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <fstream>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sstream>
#include <system_error>

#include "app/finish/print_sheet_layout.hpp"
#include "app/photo/file_dialogs.hpp"
#include "platform/desktop/print_sheet_pdf.hpp"
#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"

namespace platform {

namespace {

constexpr std::size_t kMaxPath = 4096;
// 200 MiB, or 209,715,200 bytes; a file of exactly this size is still accepted.
constexpr std::uintmax_t kMaxImageBytes = 200ull << 20;
constexpr int kMaxNameTries = 1000;
constexpr std::size_t kMaxHelpers = 8;
// A clipboard tool hands its picture to a server and returns; one still running after this is stuck.
constexpr std::chrono::milliseconds kHelperTimeout{30000};

// Album and base names become one path component each.
bool IsNameComponent(std::string_view s) {
    // Refusing '/', "." and ".." keeps a name inside the folder it is appended to. The cast lets
    // bytes from 0x80 up, as in UTF-8 names, pass where char is signed and they would compare as
    // negative.
    return !s.empty() && s.size() <= 128 && s != "." && s != ".." && s.find('/') == std::string_view::npos &&
           std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }) &&
           s.front() != '-';
}

}  // namespace

// A leading '-' is refused because these paths become program arguments, where it would read as an
// option. This checks the form only; whether the file exists is for the caller to find out.
bool DesktopPlatformServices::IsSafePath(std::string_view path) {
    return !path.empty() && path.size() <= kMaxPath && path.front() != '-' &&
           std::none_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

const char* DesktopPlatformServices::Env(const char* name) const { return environment ? environment(name) : std::getenv(name); }

// The first source that yields a folder wins. Values from the environment count only when
// absolute, so a relative HOME is treated as unset. The result is empty when no source is left,
// and SaveImageToGallery then gives up.
std::filesystem::path DesktopPlatformServices::GalleryRoot() const {
    if (!picturesFolder.empty()) return picturesFolder;
    if (const char* xdg = Env("XDG_PICTURES_DIR"); xdg && *xdg == '/') return xdg;
    const char* homeVar = Env("HOME");
    const std::string home = homeVar && *homeVar == '/' ? homeVar : "";
    const char* config = Env("XDG_CONFIG_HOME");
    // An absolute XDG_CONFIG_HOME replaces ~/.config rather than adding to it: when its file names
    // no folder, the next choice is Pictures in the home folder.
    const std::filesystem::path dirs = config && *config == '/' ? std::filesystem::path(config) / "user-dirs.dirs"
                                       : !home.empty()           ? std::filesystem::path(home) / ".config" / "user-dirs.dirs"
                                                                 : std::filesystem::path();
    if (!dirs.empty())
        if (std::optional<std::string> folder = PicturesFolderFromUserDirs(dirs, home)) return *folder;
    if (!home.empty()) return std::filesystem::path(home) / "Pictures";
    return {};
}

std::vector<std::vector<std::string>> DesktopPlatformServices::ShareHelpers(const std::filesystem::path& saved) const {
    std::vector<std::vector<std::string>> out;
    const char* wayland = Env("WAYLAND_DISPLAY");
    const char* x11 = Env("DISPLAY");
    // A string_view must not be built from a null pointer, so an unset PATH becomes nullopt.
    const std::optional<std::string_view> path = Env("PATH") ? std::optional<std::string_view>(Env("PATH")) : std::nullopt;
    // Wayland is tried first because DISPLAY is often set there as well, for X programs. The else
    // belongs to the whole condition, so a Wayland session without wl-copy can still use xclip.
    if (wayland && *wayland && FindOnPath("wl-copy", path))
        out.push_back({"wl-copy", "--type", "image/png"});  // reads the picture from its input
    else if (x11 && *x11 && FindOnPath("xclip", path))
        out.push_back({"xclip", "-selection", "clipboard", "-t", "image/png", "-i", saved.string()});
    if (FindOnPath("xdg-open", path)) out.push_back({"xdg-open", saved.parent_path().string()});
    return out;
}

// True means that the program was launched, not that it succeeded: its exit code is not looked at.
// A replaced starter bypasses the helper limit as well.
bool DesktopPlatformServices::Start(const std::vector<std::string>& argv, const std::filesystem::path& input) {
    if (starter) return starter(argv, input);
    // Ended helpers are dropped before counting, so the limit applies to running ones: with eight
    // still running, a ninth is refused.
    std::erase_if(helpers_, [](Subprocess& p) { return p.Poll(); });
    if (helpers_.size() >= kMaxHelpers) {
        engine::Log::Warn("not starting {}: earlier helpers are still running", argv.front());
        return false;
    }
    Subprocess::Options options;
    options.timeout = kHelperTimeout;
    options.discardStderr = true;
    options.inputFile = input;
    std::string error;
    auto p = Subprocess::Start(argv, options, &error);
    if (!p) {
        engine::Log::Error("cannot start {}: {}", argv.front(), error);
        return false;
    }
    helpers_.push_back(std::move(*p));
    return true;
}

std::vector<std::uint8_t> DesktopPlatformServices::PrintSheetPdf(const app::PixelArtPhotoHolder& record, const std::string& title) {
    return MakePrintSheetPdf(record, title, app::print_sheet::PaperForEnvironment([this](const char* name) { return Env(name); }));
}

bool DesktopPlatformServices::OpenDocument(const std::string& path) {
    if (!IsSafePath(path)) {
        engine::Log::Warn("not opening a document with an unusable path");
        return false;
    }
    const std::vector<std::string> argv{"xdg-open", path};
    if (logHelpersOnly) {
        engine::Log::Info("would start: xdg-open {}", path);
        return true;
    }
    const std::optional<std::string_view> searchPath = Env("PATH") ? std::optional<std::string_view>(Env("PATH")) : std::nullopt;
    // With a replaced starter the search is skipped, so a test does not need xdg-open installed.
    if (!starter && !FindOnPath("xdg-open", searchPath)) {
        engine::Log::Info("no document viewer to start (xdg-open is missing); the sheet is at {}", path);
        return false;
    }
    if (!Start(argv, {})) return false;
    engine::Log::Info("started: xdg-open {}", path);
    return true;
}

void DesktopPlatformServices::Share(const ShareRequest& r) {
    if (!r.imagePath.empty() && !IsSafePath(r.imagePath)) {
        engine::Log::Warn("not sharing a picture with an unusable path");
        return;
    }
    engine::Log::Info("share: text \"{}\", link \"{}\", picture \"{}\", to {}", r.text, r.url, r.imagePath,
                      r.targetApp.empty() ? std::string("the user's choice") : r.targetApp);
    if (r.imagePath.empty()) return;
    // No share sheet here: the picture goes where the user can pick it up.
    const std::optional<std::string> saved =
        SaveImageToGallery(r.imagePath, r.album.empty() ? "PixelArt" : r.album, r.saveAs.empty() ? "PixelArt" : r.saveAs);
    // Reports the outcome of the save alone, before a helper starts. It is not called for a share
    // without a picture or with a refused path.
    if (r.kept) r.kept(saved.has_value());
    if (!saved) {
        engine::Log::Error("cannot share the picture: it could not be saved");
        return;
    }
    const std::vector<std::vector<std::string>> helpers = ShareHelpers(*saved);
    if (helpers.empty()) engine::Log::Info("no clipboard tool or file manager found; the picture is at {}", *saved);
    for (const auto& argv : helpers) {
        // wl-copy takes the picture on its input; the others name it as an argument.
        const std::filesystem::path input = argv.front() == "wl-copy" ? std::filesystem::path(*saved) : std::filesystem::path();
        // The joined line is for the log only; Start gets the argument list itself, so spaces in a
        // path do no harm.
        std::string line;
        for (const auto& a : argv) line += (line.empty() ? "" : " ") + a;
        if (logHelpersOnly) {
            engine::Log::Info("would start: {}{}", line, input.empty() ? "" : " < " + input.string());
            continue;
        }
        // A helper that cannot start does not stop the next one: the folder can still open when
        // the clipboard tool fails.
        if (Start(argv, input)) engine::Log::Info("started: {}", line);
    }
}

std::optional<std::string> PicturesFolderFromUserDirs(const std::filesystem::path& file, const std::string& home) {
    // Read as every file is: a FIFO or a device at its place is refused, never waited on.
    std::string text;
    // A file that cannot be read counts as one that names no folder, so GalleryRoot moves on to
    // its next choice.
    try {
        text = engine::ReadFileText(file, 1 << 20);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::istringstream in(text);
    std::string line;
    while (in && std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        const std::size_t at = line.find_first_not_of(" \t");
        // A line that starts with '#' fails this comparison, so a commented-out entry is skipped.
        // The first line that matches decides; a malformed value there ends the search.
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        std::string value = line.substr(at + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        // The length check comes first because a lone quote would otherwise pass as both the
        // opening and the closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
        value = value.substr(1, value.size() - 2);
        // The file's own rule: a path is absolute or starts with $HOME; nothing else is expanded.
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return std::nullopt;
            // Skips the five characters of "$HOME": with home "/home/me", "$HOME/Pictures" becomes
            // "/home/me/Pictures".
            value = home + value.substr(5);
        }
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        if (value.empty() || value.front() != '/' || !DesktopPlatformServices::IsSafePath(value)) return std::nullopt;
        // "$HOME/" alone means the desktop has no pictures folder of its own.
        if (std::filesystem::path(value).lexically_normal() == std::filesystem::path(home).lexically_normal()) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

int DesktopPlatformServices::RemoveLeftoverSaves(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    // With the error code a missing or unreadable folder ends the loop instead of throwing, and
    // the count so far is returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kSavingPrefix, 0) != 0) continue;
        // Only regular files of ours, never followed through a link.
        std::error_code sec;
        if (!fs::is_regular_file(fs::symlink_status(it->path(), sec))) continue;
        // ".saving-<pid>-<n>": a live process may be saving it now; an older name has no pid,
        // and is taken as a leftover once it is a few minutes old.
        const std::string rest = name.substr(std::strlen(kSavingPrefix));
        const std::size_t dash = rest.find('-');
        bool leftover;
        // Holds only when everything before the first dash is digits: "4711-99" is read as process
        // 4711, while "a1-99" and "-99" go by age.
        if (dash != std::string::npos && dash > 0 && rest.find_first_not_of("0123456789") == dash) {
            const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
            // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves
            // it is gone; EPERM means it runs under another user, so its file stays. Zero would
            // address a process group, so it is sorted out before the call.
            leftover = pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        } else {
            const auto age = fs::file_time_type::clock::now() - fs::last_write_time(it->path(), sec);
            // A file whose time cannot be read is kept.
            leftover = !sec && age > std::chrono::minutes(5);
        }
        if (leftover && ::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed) engine::Log::Info("removed {} unfinished saves from {}", removed, folder.string());
    return removed;
}

// The picture gets its final name only as the last step, after the copy is complete. Each failure
// from the copy onwards removes the temporary file before returning nullopt.
std::optional<std::string> DesktopPlatformServices::SaveImageToGallery(const std::string& path, const std::string& album,
                                                                       const std::string& baseName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!IsSafePath(path) || !IsNameComponent(album) || !IsNameComponent(baseName)) {
        engine::Log::Warn("not saving to the gallery: unusable path or name");
        return std::nullopt;
    }
    // On failure file_size returns the largest value of its type, so the limit refuses it even
    // before ec is looked at.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kMaxImageBytes || ec) {
        engine::Log::Warn("not saving {} to the gallery: not a picture file of a usable size", path);
        return std::nullopt;
    }
    const fs::path root = GalleryRoot();
    if (root.empty()) {
        engine::Log::Warn("no pictures folder to save into");
        return std::nullopt;
    }
    const fs::path folder = root / album;
    // The error is not tested here: without the folder the copy below fails and reports why.
    fs::create_directories(folder, ec);
    RemoveLeftoverSaves(folder);
    std::random_device rd;
    // RemoveLeftoverSaves parses this shape, so the two must change together. The pid shows
    // whether the saving process still lives; the random number tells apart saves of one process.
    const fs::path temp = folder / (std::string(kSavingPrefix) + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    if (!fs::copy_file(path, temp, fs::copy_options::none, ec)) {
        engine::Log::Error("cannot save to the gallery: {}", ec.message());
        fs::remove(temp, ec);
        return std::nullopt;
    }
    // On disk before it gets its name: a power cut must not leave an empty picture in the album.
    if (const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); fd >= 0) {
        const bool flushed = ::fsync(fd) == 0;
        ::close(fd);
        if (!flushed) {
            engine::Log::Error("cannot save to the gallery: {} could not be flushed", temp.string());
            fs::remove(temp, ec);
            return std::nullopt;
        }
    }
    // The extension includes its dot, and a picture without one is saved as ".png".
    const std::string ext = fs::path(path).extension().string().empty() ? ".png" : fs::path(path).extension().string();
    // A hard link takes the name only if nobody has it, so two saves in one minute never collide.
    for (int n = 1; n <= kMaxNameTries; ++n) {
        // For "PixelArt" and ".png" the tries run "PixelArt.png", "PixelArt (2).png" and so on up
        // to "PixelArt (1000).png".
        const fs::path target = folder / (baseName + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ext);
        if (::link(temp.c_str(), target.c_str()) == 0) {
            // Both names refer to the same data now, so removing the temporary one leaves the
            // picture in place.
            fs::remove(temp, ec);
            engine::SyncFolder(folder);
            engine::Log::Info("saved {} to the gallery as {}", path, target.string());
            return target.string();
        }
        // Only a taken name is worth another try; an error such as missing write permission would
        // come back for each number.
        if (errno != EEXIST) break;
    }
    engine::Log::Error("cannot save to the gallery: no free name for {}", baseName);
    fs::remove(temp, ec);
    return std::nullopt;
}

void DesktopPlatformServices::PickImage(std::function<void(std::optional<std::string>)> done) {
    app::FileDialogRequest request;
    request.kind = app::FileDialogRequest::Kind::OpenFiles;
    request.filterName = "Images";
    request.extensions = {"png", "jpg", "jpeg", "gif"};
    picks_.push_back({app::FileDialogs::Show(request), std::move(done)});
}

void DesktopPlatformServices::Tick() {
    for (std::size_t i = 0; i < picks_.size();) {
        if (!picks_[i].dialog || !picks_[i].dialog->Poll()) {
            ++i;
            continue;
        }
        // The pick is moved out and erased before its callback runs, because the callback may call
        // PickImage and make picks_ reallocate. The index stays as it is, since the next entry has
        // slid into this place.
        Pick pick = std::move(picks_[i]);
        picks_.erase(picks_.begin() + static_cast<std::ptrdiff_t>(i));
        std::optional<std::string> path;
        if (!pick.dialog->error.empty()) engine::Log::Warn("no picture picker: {}", pick.dialog->error);
        // A cancel, a failed dialog and an unusable path all reach the callback as nullopt.
        if (!pick.dialog->paths.empty() && IsSafePath(pick.dialog->paths.front())) path = pick.dialog->paths.front();
        pick.done(path);
    }
}

// Seconds east of UTC at that very moment, daylight saving included: a zone one hour ahead gives
// 3600 in winter and 7200 in summer. A time that cannot be converted gives 0.
int DesktopPlatformServices::LocalOffsetAt(long long utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace platform
