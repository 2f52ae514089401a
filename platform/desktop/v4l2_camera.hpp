#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera_device.hpp"

namespace platform {

// The machine's cameras through Video4Linux2. Only nodes that capture video count (a webcam's
// metadata node is not a second camera). libv4l2 converts whatever the camera sends to RGB.
// Each feed runs its device on a thread of its own; Poll() on the interface thread only copies
// the newest frame and never waits. Desktop webcams face the user, so they count as front
// cameras with no rotation.
class V4l2CameraSystem final : public engine::CameraSystem {
public:
    // Where to look for video nodes; /dev unless a test says otherwise.
    explicit V4l2CameraSystem(std::string deviceFolder = "/dev") : folder_(std::move(deviceFolder)) {}

    std::vector<engine::CameraDeviceInfo> Devices() override;
    std::unique_ptr<engine::CameraFeed> Open(const engine::CameraDeviceInfo& device, int requestedWidth,
                                             int requestedHeight, std::string& error) override;

    // The capture nodes found, in node order: "/dev/video0", ...
    std::vector<std::string> CaptureNodes() const;

private:
    std::string folder_;
};

}  // namespace platform
