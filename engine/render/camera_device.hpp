#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture2d.hpp"

namespace engine {

// One camera of the machine, as the device list names it.
struct CameraDeviceInfo {
    std::string name;
    bool isFrontFacing = false;
};

// A running camera picture. The backend fills texture() on the interface thread, in Poll(), and
// never blocks there. Until the first frame arrives the feed reports a placeholder size of
// kPlaceholderSide, which is how callers tell that nothing has come yet.
class CameraFeed {
public:
    static constexpr int kPlaceholderSide = 16;

    CameraFeed() : texture_(std::make_shared<Texture2D>(kPlaceholderSide, kPlaceholderSide)) {}
    virtual ~CameraFeed() = default;
    CameraFeed(const CameraFeed&) = delete;
    CameraFeed& operator=(const CameraFeed&) = delete;

    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool isPlaying() const = 0;
    // Takes the newest frame, if one came since the last call, into texture().
    virtual void Poll() = 0;
    // Degrees clockwise the picture must be turned to stand upright: 0, 90, 180 or 270.
    virtual int videoRotationAngle() const { return 0; }

    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    // The same texture for the feed's whole life; its size changes with the first frame.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // Why the feed cannot deliver (a device that went away, a refused format); empty while it can.
    const std::string& error() const { return error_; }

protected:
    std::shared_ptr<Texture2D> texture_;
    std::string error_;
};

// The machine's cameras. Without an installed backend there are none.
class CameraSystem {
public:
    virtual ~CameraSystem() = default;
    virtual std::vector<CameraDeviceInfo> Devices() = 0;
    // A feed for the device, asking for about the given size (the backend may pick another).
    // Null, with the reason in `error`, when the device cannot be opened.
    virtual std::unique_ptr<CameraFeed> Open(const CameraDeviceInfo& device, int requestedWidth, int requestedHeight,
                                             std::string& error) = 0;

    static void Install(std::shared_ptr<CameraSystem> system);
    // The installed backend, or null.
    static CameraSystem* Current();
};

}  // namespace engine
