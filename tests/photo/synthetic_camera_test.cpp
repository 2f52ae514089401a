#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/synthetic_camera.hpp"

namespace platform {
namespace {

TEST(SyntheticCameraSettings, ReadsEverySettingAndRefusesWhatItCannotUse) {
    std::string error;
    // The image path contains a comma, the separator between settings, and must still arrive
    // whole.
    auto s = SyntheticCameraSettings::Parse("synthetic:count=2,size=320x200,delay=1.5,rotation=270,facing=back,image=/tmp/a,b.png", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->count, 2);
    EXPECT_EQ(s->width, 320);
    EXPECT_EQ(s->height, 200);
    EXPECT_DOUBLE_EQ(s->firstFrameDelay, 1.5);
    EXPECT_EQ(s->rotation, 270);
    EXPECT_FALSE(s->frontFacing);
    EXPECT_EQ(s->image, "/tmp/a,b.png");
    ASSERT_TRUE(SyntheticCameraSettings::Parse("synthetic", error));

    struct Bad {
        const char* text;
        const char* reason;
    } bad[] = {{"synthetic:count=9", "count"},      {"synthetic:size=0x10", "size"},    {"synthetic:size=640", "size"},
               {"synthetic:delay=-1", "delay"},     {"synthetic:rotation=45", "rotation"}, {"synthetic:facing=up", "facing"},
               {"synthetic:zoom=2", "unknown"},     {"synthetic:count", "KEY=VALUE"},   {"synthetic:image=", "image"},
               {"synthetics", "synthetic"}};
    for (const Bad& b : bad) {
        // Cleared so that a message left by the previous case cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(SyntheticCameraSettings::Parse(b.text, error)) << b.text;
        EXPECT_NE(error.find(b.reason), std::string::npos) << b.text << ": " << error;
    }
}

TEST(SyntheticCamera, ListsItsDevicesAndOpensOnlyThose) {
    SyntheticCameraSystem cameras({.count = 2});
    const auto devices = cameras.Devices();
    ASSERT_EQ(devices.size(), 2u);
    std::string error;
    EXPECT_TRUE(cameras.Open(devices[1], 640, 480, error));
    EXPECT_FALSE(cameras.Open({"elsewhere", true}, 640, 480, error));
    // A missing image file has to surface as a failed Open with a message, after the device was
    // listed normally.
    SyntheticCameraSystem broken({.count = 1, .image = "/nonexistent/picture.png"});
    error.clear();
    EXPECT_FALSE(broken.Open(broken.Devices()[0], 640, 480, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
