#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace app {

struct PixelArtPhotoHolder;
struct ReplaySchedule;

// The time-lapse of a picture as an animated GIF: the picture coming to life over 4.5 s, then
// the picture as it stands held for 1.5 s, looping. Every cell is a square of whole pixels in the
// picture's own colours (cells not colored in their gray, empty cells clear), nothing blended or
// dithered; the picture is scaled to 480-540 pixels wide, with a clear margin where whole
// pixels cannot reach 480.
struct TimeLapseSize {
    int cellPixels = 1;
    int canvasWidth = 0;
    int canvasHeight = 0;
    int left = 0;  // the picture's place on the canvas, from the top left
    int top = 0;
};

inline constexpr int kTimeLapseMinWidth = 480;
inline constexpr int kTimeLapseMaxWidth = 540;
inline constexpr int kTimeLapseMaxHeight = 960;
inline constexpr int kTimeLapseMaxSteps = 90;           // frames of the coloring; one more holds the end
inline constexpr int kTimeLapseColoringCentis = 450;    // GIF delays are in hundredths of a second
inline constexpr int kTimeLapseHoldCentis = 150;

TimeLapseSize TimeLapseSizeFor(int width, int height);

// The GIF's bytes. `progress` hears 0..1 as frames are made, on the calling thread: the writer
// shares nothing, so it can run beside the interface on copies of the record and schedule.
// Throws std::runtime_error when the encoder fails.
std::vector<std::uint8_t> EncodeTimeLapseGif(const PixelArtPhotoHolder& record, const ReplaySchedule& schedule,
                                             const std::function<void(float)>& progress = {});

}  // namespace app
