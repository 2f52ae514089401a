/*
 * Stands in for a phone's device functions on a desktop: language, vibration, toasts, installed
 * packages, clipboard and links. Input is checked or cut to a limit before it reaches a hook, a
 * file path or another program. Optional hooks do the visible work, while members such as toasts_,
 * links_ and clipboardText_ record what was asked. Links go to a separate opener process, kept in
 * openers_ until a later OpenUrl call clears it out.
 */
#include "platform/desktop/desktop_device_library.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/services/device_language.hpp"
#include "app/services/web_link.hpp"
#include "engine/core/log.hpp"

namespace platform {

namespace {

// An opener hands the address to the browser and ends; one still running after this is stuck.
constexpr std::chrono::milliseconds kOpenerTimeout{30000};
constexpr std::size_t kMaxOpeners = 8;
constexpr std::size_t kMaxPackageId = 255;
constexpr std::size_t kMaxClipboard = 1 << 20;
constexpr std::size_t kMaxToast = 500;

bool HasControlCharacters(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below
        // 0x20 without the cast.
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\n' && c != '\t') || u == 0x7f;
    });
}

// Splits a colon-separated list and keeps its order: "/a::rel:/b" gives "/a" and "/b".
std::vector<std::string> SplitFolders(std::string_view list) {
    std::vector<std::string> out;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        std::string_view part = list.substr(0, colon);
        // Relative entries are ignored, as the XDG rules say: they would depend on the working folder.
        if (!part.empty() && part.front() == '/') out.emplace_back(part);
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return out;
}

}  // namespace

// The environment hook, when set, replaces the process environment entirely; a name it does not
// know is not looked up elsewhere.
const char* DesktopDeviceLibrary::Env(const char* name) const { return environment ? environment(name) : std::getenv(name); }

std::string DesktopDeviceLibrary::ReturnDeviceLocalizationTwoLetterCode() {
    // The first variable that yields a code wins, so LANGUAGE outranks LC_ALL, and LANG comes
    // last.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = Env(name);
        if (!value || !*value) continue;
        std::string code = app::TwoLetterCodeOfLocale(value);
        // "C" or "POSIX" in one variable says nothing about the language; look further.
        if (!code.empty()) return code;
    }
    return {};
}

void DesktopDeviceLibrary::Vibrate() {
    ++vibrations_;
    engine::Log::Info("vibrate");
    if (rumble) rumble();
}

void DesktopDeviceLibrary::ToastMessage(const std::string& message) {
    std::string shown = message.substr(0, kMaxToast);
    toasts_.push_back(shown);
    if (toast)
        toast(shown);
    else
        engine::Log::Info("toast: {}", shown);
}

// The id becomes part of a file name in IsPackageInstalled, so slashes, a leading dot and ".." are
// refused to keep the lookup inside the applications folder. "org.example.App" passes, "../x" does
// not.
bool DesktopDeviceLibrary::IsPackageId(std::string_view id) {
    if (id.empty() || id.size() > kMaxPackageId || id.front() == '-' || id.front() == '.') return false;
    if (id.find("..") != std::string_view::npos) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

// Lists the user's data folder first, then the system ones. With HOME=/home/u and no XDG
// variables, the result is /home/u/.local/share, /usr/local/share and /usr/share. A relative
// XDG_DATA_HOME counts as unset and HOME is tried instead.
std::vector<std::string> DesktopDeviceLibrary::DataFolders() const {
    std::vector<std::string> out;
    if (const char* home = Env("XDG_DATA_HOME"); home && *home == '/')
        out.emplace_back(home);
    else if (const char* h = Env("HOME"); h && *h == '/')
        out.push_back(std::string(h) + "/.local/share");
    const char* dirs = Env("XDG_DATA_DIRS");
    // An empty XDG_DATA_DIRS takes the defaults, but one holding nothing but relative entries
    // gives no system folders.
    std::vector<std::string> system = SplitFolders(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    out.insert(out.end(), system.begin(), system.end());
    return out;
}

bool DesktopDeviceLibrary::IsPackageInstalled(const std::string& packageName) {
    if (!IsPackageId(packageName)) {
        engine::Log::Warn("\"{}\" is not a package id", packageName.substr(0, 80));
        return false;
    }
    for (const std::string& folder : DataFolders()) {
        std::error_code ec;
        // The error_code form does not throw, so a folder that is missing or cannot be read counts
        // as not holding the package.
        if (std::filesystem::is_regular_file(std::filesystem::path(folder) / "applications" / (packageName + ".desktop"), ec))
            return true;
    }
    return false;
}

void DesktopDeviceLibrary::CopyTextToClipboard(const std::string& text) {
    // Refused text leaves the earlier clipboardText_ in place, and the warning gives the size
    // without the content.
    if (text.size() > kMaxClipboard || (HasControlCharacters(text))) {
        engine::Log::Warn("not copying {} bytes with control characters or over the size limit", text.size());
        return;
    }
    clipboardText_ = text;
    if (clipboard && !clipboard(text)) engine::Log::Warn("the clipboard did not take the text");
    engine::Log::Info("copied {} bytes to the clipboard", text.size());
}

// Drops the openers whose Poll() returns true, which frees their places under kMaxOpeners.
void DesktopDeviceLibrary::Reap() {
    std::erase_if(openers_, [](Subprocess& p) { return p.Poll(); });
}

bool DesktopDeviceLibrary::OpenUrl(const std::string& url) {
    // Checked again here: this is the last step before a program sees the address.
    if (!app::IsWebLink(url)) {
        engine::Log::Warn("not opening \"{}\": only http and https addresses are opened", url.substr(0, 200));
        return false;
    }
    // Recorded before any attempt to open, so links_ also holds addresses whose opener did not
    // start.
    links_.push_back(url);
    if (logLinksOnly) {
        engine::Log::Info("open link {}", url);
        return true;
    }
    // Finished openers are cleared before the count, or eight old links would block each new one.
    Reap();
    if (openers_.size() >= kMaxOpeners) {
        engine::Log::Warn("not opening {}: {} earlier links are still being opened", url, openers_.size());
        return false;
    }
    // The command is copied because Start takes the vector over, and openerCommand is needed for
    // the next link. The address goes in as one argument of its own, at the end.
    std::vector<std::string> argv = openerCommand;
    argv.push_back(url);
    std::string error;
    Subprocess::Options options;
    options.timeout = kOpenerTimeout;
    auto p = Subprocess::Start(std::move(argv), options, &error);
    if (!p) {
        engine::Log::Error("cannot open {}: {}", url, error);
        return false;
    }
    engine::Log::Info("opening link {}", url);
    // The process object moves into openers_ so that it outlives this call. True therefore means
    // that the opener was started, not that a page was shown.
    openers_.push_back(std::move(*p));
    return true;
}

}  // namespace platform
