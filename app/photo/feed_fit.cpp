#include "app/photo/feed_fit.hpp"

#include <algorithm>

namespace app {

FeedSigns SignsFor(bool rotated, bool frontFacing) {
    if (rotated) return frontFacing ? FeedSigns{1, -1} : FeedSigns{1, 1};
    return frontFacing ? FeedSigns{-1, 1} : FeedSigns{-1, -1};
}

FeedFit FitAndTurn(int w, int h, int angle, bool front, int screenWidth, int screenHeight) {
    FeedFit fit;
    if (w <= 0 || h <= 0) return fit;
    const bool rotated = angle == 90 || angle == 270;
    const long long hd = rotated ? w : h, wd = rotated ? h : w;
    const long long sw = std::max(screenWidth, 1), sh = std::max(screenHeight, 1);
    const double aspect = static_cast<double>(w) / h;
    double x = 0, y = 0;
    if (sh * wd > hd * sw) {  // S > Hd / Wd, compared exactly
        x = 10.0 * aspect;
        y = 10.0;
    } else {
        x = 10.0 * static_cast<double>(sh) / static_cast<double>(sw);
        y = x / aspect;
    }
    // The capture view is a square of 10 units. A feed that would leave part of it bare (a tall
    // picture turned on its side, a window wider than tall) is enlarged until it covers it.
    const double shownWidth = rotated ? y : x, shownHeight = rotated ? x : y;
    if (const double shortest = std::min(shownWidth, shownHeight); shortest < 10.0) {
        x *= 10.0 / shortest;
        y *= 10.0 / shortest;
    }
    const FeedSigns s = SignsFor(rotated, front);
    fit.scaleX = static_cast<float>(s.x * x);
    fit.scaleY = static_cast<float>(s.y * y);
    fit.turnDegrees = static_cast<float>(-angle);
    return fit;
}

}  // namespace app
