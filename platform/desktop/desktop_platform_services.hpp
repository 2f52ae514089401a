#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/photo/file_dialogs.hpp"
#include "app/services/platform_services.hpp"
#include "platform/desktop/subprocess.hpp"

namespace platform {

// The device services on a desktop:
// - store review: a stand-in that completes at once without showing a card, so the app's own
//   fallback (its rate dialog or the store page) runs;
// - share sheet: a desktop has none. A shared picture is saved to the gallery like a saved one,
//   put on the clipboard as an image (wl-copy on Wayland, xclip on X, where installed) and its
//   folder opened in the file manager (xdg-open); a headless run only logs what it would start.
//   A share of text alone is a log line;
// - gallery saver: copies the picture into the pictures folder's ALBUM under a name no other file
//   has, through a temporary file, so nothing is ever overwritten or left half-written;
// - gallery picker: the desktop's file dialog (zenity or kdialog), polled once a frame;
// - print sheets: a PDF drawn with cairo on Letter or A4 after the locale (LC_ALL, LC_PAPER,
//   LANG), shown with xdg-open (a headless run only logs it);
// - local offsets from the system's time zone rules (reminders go through DesktopNotifications).
// File paths from outside are checked (no leading '-', no control characters, bounded length).
class DesktopPlatformServices final : public app::PlatformServices {
public:
    using EnvFn = std::function<const char*(const char*)>;
    // Starts a helper program; false when it could not be started. Tests put their own here.
    using Starter = std::function<bool(const std::vector<std::string>& argv, const std::filesystem::path& input)>;

    // Where the gallery lives; when empty, the desktop's pictures folder: $XDG_PICTURES_DIR, the
    // one user-dirs.dirs names (in $XDG_CONFIG_HOME or ~/.config), else ~/Pictures.
    std::filesystem::path picturesFolder;
    // Log the helpers a share would start instead of starting them; headless runs do.
    bool logHelpersOnly = false;
    // Read instead of the process environment when set (tests).
    EnvFn environment;
    Starter starter;

    void RequestReviewFlow(std::function<void(bool ok)> done) override { done(true); }
    void LaunchReviewFlow(std::function<void(bool ok)> done) override { done(true); }
    void Share(const ShareRequest& request) override;
    bool HasShareSheet() const override { return false; }
    std::optional<std::string> SaveImageToGallery(const std::string& path, const std::string& album,
                                                  const std::string& baseName) override;
    std::vector<std::uint8_t> PrintSheetPdf(const app::PixelArtPhotoHolder& record, const std::string& title) override;
    bool OpenDocument(const std::string& path) override;
    void PickImage(std::function<void(std::optional<std::string> path)> done) override;
    int LocalOffsetAt(long long utcSeconds) override;
    void Tick() override;

    static bool IsSafePath(std::string_view path);
    std::filesystem::path GalleryRoot() const;
    // A picture being saved to the album is first copied to "<album>/.saving-<pid>-<n>", then
    // linked to its name. Such copies that a killed run left behind (its process is gone) are
    // removed at the next save; returns how many.
    static constexpr const char* kSavingPrefix = ".saving-";
    static int RemoveLeftoverSaves(const std::filesystem::path& album);
    // The helper programs a share of the picture at `saved` starts, in order; empty when the
    // desktop has none of them.
    std::vector<std::vector<std::string>> ShareHelpers(const std::filesystem::path& saved) const;

private:
    struct Pick {
        std::unique_ptr<app::PendingDialog> dialog;
        std::function<void(std::optional<std::string>)> done;
    };
    const char* Env(const char* name) const;
    bool Start(const std::vector<std::string>& argv, const std::filesystem::path& input);

    std::vector<Pick> picks_;
    std::vector<Subprocess> helpers_;
};

// The pictures folder a user-dirs.dirs file names (XDG_PICTURES_DIR="$HOME/Pictures"), with
// $HOME replaced by `home`; nullopt when the file has none or names the home folder itself.
std::optional<std::string> PicturesFolderFromUserDirs(const std::filesystem::path& file, const std::string& home);

}  // namespace platform
