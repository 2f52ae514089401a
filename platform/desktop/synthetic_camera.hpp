#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/camera_device.hpp"

namespace platform {

// Cameras without a camera: for tests, scripts and machines that have none. Each device shows
// either a moving pattern of colour bars or a PNG, after a first-frame delay (until then the feed
// reports the placeholder size, as a real camera does while it starts). Frames are laid out the
// way a phone's sensor delivers them for the rotation and facing given, so the screen shows the
// picture upright (mirrored for a front camera, as a mirror would).
struct SyntheticCameraSettings {
    int count = 1;                 // devices listed
    int width = 640;               // pattern size; a PNG brings its own
    int height = 480;
    double firstFrameDelay = 0.5;  // seconds of the app's clock after Play
    int rotation = 0;              // 0, 90, 180 or 270
    bool frontFacing = true;
    std::string image;             // a PNG file; empty for the pattern

    // "synthetic" or "synthetic:KEY=VALUE,...", KEY one of count (0..8), size (WxH, 1..4096),
    // delay (0..60 seconds), rotation (0, 90, 180, 270), facing (front|back), image (PNG path,
    // last because a path may hold commas). Nullopt, with the reason in `error`, for anything else.
    static std::optional<SyntheticCameraSettings> Parse(std::string_view text, std::string& error);
};

class SyntheticCameraSystem final : public engine::CameraSystem {
public:
    explicit SyntheticCameraSystem(SyntheticCameraSettings settings) : settings_(std::move(settings)) {}

    std::vector<engine::CameraDeviceInfo> Devices() override;
    std::unique_ptr<engine::CameraFeed> Open(const engine::CameraDeviceInfo& device, int requestedWidth,
                                             int requestedHeight, std::string& error) override;

    const SyntheticCameraSettings& settings() const { return settings_; }

private:
    SyntheticCameraSettings settings_;
};

}  // namespace platform
