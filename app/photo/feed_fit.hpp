#pragma once

namespace app {

// How the camera backdrop is scaled and turned so the feed shows upright, filling the view.
struct FeedFit {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float turnDegrees = 0.0f;  // about the view axis
};

// The backdrop's sign pair for a feed: rotated means a turn of 90 or 270 degrees; front cameras
// show mirrored, as a mirror would.
struct FeedSigns {
    int x = 1;
    int y = 1;
};
FeedSigns SignsFor(bool rotated, bool frontFacing);

// The backdrop for a W x H feed turned by `rotationAngle` degrees, on a screen of the given size in
// pixels. Both branches keep the feed's own aspect (X / Y = W / H), so the feed is never
// stretched, and the result always covers the 10 x 10 units the capture view sees.
FeedFit FitAndTurn(int feedWidth, int feedHeight, int rotationAngle, bool frontFacing, int screenWidth,
                   int screenHeight);

}  // namespace app
