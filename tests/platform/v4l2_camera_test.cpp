#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/time.hpp"
#include "platform/desktop/v4l2_camera.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace platform {
namespace {

// Files named like video nodes that are not capture devices are no cameras.
TEST(V4l2Camera, OnlyCaptureNodesCount) {
    engine_test::TempDir dir;
    dir.Write("video0", "not a device");
    dir.Write("videoX", "");
    V4l2CameraSystem cameras(dir.path().string());
    EXPECT_TRUE(cameras.Devices().empty());
    std::string error;
    EXPECT_FALSE(cameras.Open({"Camera (" + (dir.path() / "video0").string() + ")", true}, 640, 480, error));
    EXPECT_FALSE(error.empty());
}

// On a machine with a camera: its first frame arrives through Poll, larger than the placeholder.
TEST(V4l2Camera, TheFirstCaptureDeviceDeliversAFrame) {
    V4l2CameraSystem cameras;
    const auto devices = cameras.Devices();
    if (devices.empty()) GTEST_SKIP() << "no video capture device on this machine; the camera check is skipped";
    std::string error;
    auto feed = cameras.Open(devices[0], 640, 480, error);
    ASSERT_TRUE(feed) << error;
    feed->Play();
    // A real device needs real time to start; polled the way a frame loop does.
    for (int i = 0; i < 500 && feed->height() <= engine::CameraFeed::kPlaceholderSide && feed->error().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        feed->Poll();
    }
    EXPECT_TRUE(feed->error().empty()) << feed->error();
    EXPECT_GT(feed->height(), engine::CameraFeed::kPlaceholderSide);
    feed->Stop();
    EXPECT_FALSE(feed->isPlaying());
}

}  // namespace
}  // namespace platform
