#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct PixelArtPhotoHolder;

// The device services the bridge forwards to besides the device library: the store's review,
// the share sheet, the photo gallery's saver and picker, and the local clock's offset. Every answer
// may come later (on a later frame); without an installed platform each call fails quietly.
class PlatformServices {
public:
    struct ShareRequest {
        std::string text;
        std::string url;
        std::string imagePath;
        std::string targetApp;  // a package id, or "" to let the user choose
        // Where a platform without a share sheet keeps the shared picture: the gallery's album
        // and the name to save it under (made unique there).
        std::string album;
        std::string saveAs;
        // Called by a platform without a share sheet once it has kept the picture in the album
        // (true) or could not (false), so the app can say what was done.
        std::function<void(bool savedToAlbum)> kept;
    };

    virtual ~PlatformServices() = default;

    // The two steps of an in-app review; each answers whether it succeeded.
    virtual void RequestReviewFlow(std::function<void(bool ok)> done) { done(false); }
    virtual void LaunchReviewFlow(std::function<void(bool ok)> done) { done(false); }
    virtual void Share(const ShareRequest& /*request*/) {}
    // False where there is no share sheet (a desktop): the app then does what it can itself
    // (the clipboard) and says so.
    virtual bool HasShareSheet() const { return true; }
    // Copies the image at `path` into the gallery's `album` under a name made from `baseName`
    // that no other picture has; the path it got, or nullopt when it failed.
    virtual std::optional<std::string> SaveImageToGallery(const std::string& /*path*/, const std::string& /*album*/,
                                                          const std::string& /*baseName*/) {
        return std::nullopt;
    }
    // The picture as a paper color-by-number (a PDF on the locale's paper, headed by `title`);
    // empty where the platform cannot make one. May throw when drawing fails.
    virtual std::vector<std::uint8_t> PrintSheetPdf(const PixelArtPhotoHolder& /*record*/, const std::string& /*title*/) {
        return {};
    }
    // Shows a document with the desktop's viewer; false when none could be started.
    virtual bool OpenDocument(const std::string& /*path*/) { return false; }
    // Lets the user pick one image; the path, or nullopt when cancelled or impossible.
    virtual void PickImage(std::function<void(std::optional<std::string> path)> done) { done(std::nullopt); }
    // Seconds to add to UTC for local time at a moment (not only now: a daylight-saving change
    // may lie between now and a scheduled time).
    virtual int LocalOffsetAt(long long utcSeconds);
    // Once a frame, for answers that arrive while the app runs (a picker on screen).
    virtual void Tick() {}

    static void Install(std::shared_ptr<PlatformServices> services) { Slot() = std::move(services); }
    static PlatformServices& Current() {
        static PlatformServices none;
        return Slot() ? *Slot() : none;
    }

private:
    static std::shared_ptr<PlatformServices>& Slot() {
        static std::shared_ptr<PlatformServices> services;
        return services;
    }
};

}  // namespace app
