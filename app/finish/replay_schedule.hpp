#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace app {

struct PixelArtPhotoHolder;
struct ColoringRecording;

// When each colored cell of a picture pops back in during a replay: the cells in the order they
// were colored, each burst (cells colored in the same tick, such as a power-up) at one moment,
// the bursts evenly spread over the replay whatever the picture's size, so every replay takes
// the same time. Moments run from just above 0 to 1, the end of the replay.
//
// Cells colored before their picture had a recording (or whose recording was lost) come first,
// in cell order, one at a time. Only cells the record has colored take part, each once, so the
// end of a replay is always the picture as it stands.
struct ReplaySchedule {
    std::vector<std::uint32_t> cells;  // cell order indices, in replay order
    std::vector<float> at;             // the moment of each, never decreasing
    std::size_t bursts = 0;            // distinct moments

    // How many cells (from the front of `cells`) are shown at moment t.
    std::size_t CountAt(float t) const;
};

// `recording` may be null (none, or one of another picture: its header is checked here).
ReplaySchedule MakeReplaySchedule(const PixelArtPhotoHolder& record, const ColoringRecording* recording);

}  // namespace app
