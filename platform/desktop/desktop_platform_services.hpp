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

namespace platform {

// The device services on a desktop:
// - store review: a stand-in that completes at once without showing a card, so the app's own
//   fallback (its rate dialog or the store page) runs;
// - share sheet: a desktop has none; a share is a log line naming what would be shared;
// - gallery saver: copies the picture into `picturesFolder`/ALBUM under a name no other file
//   has, through a temporary file, so nothing is ever overwritten or left half-written;
// - gallery picker: the desktop's file dialog (zenity or kdialog), polled once a frame;
// - local offsets from the system's time zone rules (reminders go through DesktopNotifications).
// File paths from outside are checked (no leading '-', no control characters, bounded length).
class DesktopPlatformServices final : public app::PlatformServices {
public:
    // Where the gallery lives; `$XDG_PICTURES_DIR` or ~/Pictures when empty.
    std::filesystem::path picturesFolder;

    void RequestReviewFlow(std::function<void(bool ok)> done) override { done(true); }
    void LaunchReviewFlow(std::function<void(bool ok)> done) override { done(true); }
    void Share(const ShareRequest& request) override;
    std::optional<std::string> SaveImageToGallery(const std::string& path, const std::string& album,
                                                  const std::string& baseName) override;
    void PickImage(std::function<void(std::optional<std::string> path)> done) override;
    int LocalOffsetAt(long long utcSeconds) override;
    void Tick() override;

    static bool IsSafePath(std::string_view path);
    std::filesystem::path GalleryRoot() const;

private:
    struct Pick {
        std::unique_ptr<app::PendingDialog> dialog;
        std::function<void(std::optional<std::string>)> done;
    };
    std::vector<Pick> picks_;
};

}  // namespace platform
