#include <gtest/gtest.h>

#include "app/photo/feed_fit.hpp"

#include <cmath>

namespace app {
namespace {

// On a 1080 x 1920 portrait screen. The backdrop keeps the feed's own aspect (|X| / |Y| = W / H)
// in both branches; the signs mirror a front camera and turn an unrotated back feed over.
TEST(FeedFit, FitsAndTurnsEveryFeedKeepingItsAspect) {
    struct Case {
        int w, h, angle;
        bool front;
        float x, y;
    } cases[] = {
        {640, 480, 90, false, 40.0f / 3, 10},  // S 1.78 > Hd/Wd 1.33
        {640, 480, 90, true, 40.0f / 3, -10},
        {640, 480, 0, false, -40.0f / 3, -10},
        {640, 480, 0, true, -40.0f / 3, 10},
        {640, 480, 270, false, 40.0f / 3, 10},
        {640, 480, 180, false, -40.0f / 3, -10},
        {1920, 1080, 90, false, 160.0f / 9, 10},  // S = Hd/Wd exactly: the second branch
        {1920, 1080, 90, true, 160.0f / 9, -10},
        {1920, 1080, 0, false, -160.0f / 9, -10},
        {1920, 1080, 0, true, -160.0f / 9, 10},
        {480, 640, 0, true, -10, 40.0f / 3},    // as tall as the screen is not: enlarged to cover
        {480, 640, 90, false, 10, 40.0f / 3},   // shown on its side, 13.3 wide and 10 high
    };
    for (const Case& c : cases) {
        const FeedFit fit = FitAndTurn(c.w, c.h, c.angle, c.front, 1080, 1920);
        EXPECT_NEAR(fit.scaleX, c.x, 1e-4) << c.w << "x" << c.h << " at " << c.angle << (c.front ? " front" : " back");
        EXPECT_NEAR(fit.scaleY, c.y, 1e-4) << c.w << "x" << c.h << " at " << c.angle << (c.front ? " front" : " back");
        EXPECT_EQ(fit.turnDegrees, static_cast<float>(-c.angle));
    }
}

TEST(FeedFit, AWindowWiderThanTallStillCoversTheSquareView) {
    for (int angle : {0, 90}) {
        const FeedFit fit = FitAndTurn(640, 480, angle, true, 1920, 1080);
        EXPECT_GE(std::abs(fit.scaleX), 10.0f) << angle;
        EXPECT_GE(std::abs(fit.scaleY), 10.0f) << angle;
        EXPECT_NEAR(std::abs(fit.scaleX / fit.scaleY), 640.0f / 480.0f, 1e-4) << angle;
    }
}

}  // namespace
}  // namespace app
