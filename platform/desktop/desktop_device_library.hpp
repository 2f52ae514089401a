#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/device_library.hpp"
#include "platform/desktop/subprocess.hpp"

namespace platform {

// The device library on a desktop, for real where the desktop has the thing:
// - the device language from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, in that order);
// - a vibration is a log line (and a count, for tests) and a rumble when `rumble` is set;
// - a toast goes to `toast` (the app's overlay) or the log;
// - an app counts as installed when a desktop entry of that id is in the XDG data folders;
// - the clipboard is `clipboard` (the window's) or kept here;
// - links go to the desktop's opener, started with an argument vector (never a shell); a
//   headless run only logs them.
// Outside strings are checked before they reach a file name or a program.
class DesktopDeviceLibrary final : public app::DeviceLibrary {
public:
    using EnvFn = std::function<const char*(const char*)>;

    // The opener and the arguments before the address.
    std::vector<std::string> openerCommand = {"xdg-open"};
    // Log links instead of opening them; headless runs do.
    bool logLinksOnly = false;
    // Read instead of the process environment when set (tests).
    EnvFn environment;
    std::function<void()> rumble;
    std::function<void(const std::string&)> toast;
    std::function<bool(const std::string&)> clipboard;

    std::string ReturnDeviceLocalizationTwoLetterCode() override;
    void Vibrate() override;
    void ToastMessage(const std::string& message) override;
    bool IsPackageInstalled(const std::string& packageName) override;
    void CopyTextToClipboard(const std::string& text) override;
    bool OpenUrl(const std::string& url) override;

    // A package id as stores write them: letters, digits, '.', '_' and '-', not starting with
    // '-' or '.', no "..", at most 255 bytes.
    static bool IsPackageId(std::string_view id);
    // The folders searched for desktop entries, most personal first.
    std::vector<std::string> DataFolders() const;

    std::uint64_t vibrations() const { return vibrations_; }
    // Links asked for, opened or logged.
    const std::vector<std::string>& links() const { return links_; }
    const std::vector<std::string>& toasts() const { return toasts_; }
    const std::string& clipboardText() const { return clipboardText_; }

private:
    const char* Env(const char* name) const;
    // Openers still running; each is reaped when it ends and killed after a while.
    void Reap();

    std::uint64_t vibrations_ = 0;
    std::vector<std::string> links_;
    std::vector<std::string> toasts_;
    std::string clipboardText_;
    std::vector<Subprocess> openers_;
};

}  // namespace platform
