/*
 * Builds the order and times at which a picture's colored cells reappear in a replay, on a scale
 * from 0 to 1. Colored cells the recording lacks come first, then the recorded ones in recorded
 * order. Cells are grouped into bursts that appear together, and the bursts are spaced evenly.
 */
#include "app/finish/replay_schedule.hpp"

#include <algorithm>

#include "app/data/coloring_recording.hpp"
#include "app/data/pixel_art_photo_holder.hpp"

namespace app {

// Counts the times up to and including t, which needs `at` in ascending order. At 0 nothing shows
// yet; from 1 on everything does.
std::size_t ReplaySchedule::CountAt(float t) const {
    return static_cast<std::size_t>(std::upper_bound(at.begin(), at.end(), t) - at.begin());
}

ReplaySchedule MakeReplaySchedule(const PixelArtPhotoHolder& record, const ColoringRecording* recording) {
    ReplaySchedule s;
    const std::size_t cellCount = std::min({record.CellCount(), record.fields.size(), record.isColored.size()});
    auto colored = [&record](std::size_t c) { return record.fields[c] >= 0 && record.isColored[c]; };
    // A recording of another picture or size is ignored, as its cell numbers would not match.
    if (recording && (recording->header.id != record.id || recording->header.width != record.width ||
                      recording->header.height != record.height))
        recording = nullptr;

    // Marks which cells the recording brings; the rest of the colored ones go first.
    std::vector<std::uint8_t> fromRecording(cellCount, 0);
    std::size_t recorded = 0;
    if (recording) {
        const std::size_t n = std::min(recording->cells.size(), recording->ticks.size());
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t c = recording->cells[i];
            // Cells that are out of range, not colored now or already seen are left out.
            if (c < cellCount && colored(c) && !fromRecording[c]) {
                fromRecording[c] = 1;
                ++recorded;
            }
        }
    }
    std::vector<std::uint32_t> burstOf;  // per scheduled cell, its burst number
    std::size_t total = 0;
    for (std::size_t c = 0; c < cellCount; ++c) total += colored(c) ? 1 : 0;
    s.cells.reserve(total);
    burstOf.reserve(total);
    std::uint32_t burst = 0;
    for (std::size_t c = 0; c < cellCount; ++c) {
        if (!colored(c) || fromRecording[c]) continue;
        s.cells.push_back(static_cast<std::uint32_t>(c));
        // Each of these cells is a burst of its own.
        burstOf.push_back(burst++);
    }
    if (recorded > 0) {
        // Each cell once, at its first recording; a cell recorded again later stays where it was.
        std::vector<std::uint8_t> taken(cellCount, 0);
        bool first = true;
        std::uint32_t lastTick = 0;
        const std::size_t n = std::min(recording->cells.size(), recording->ticks.size());
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t c = recording->cells[i];
            if (c >= cellCount || !fromRecording[c] || taken[c]) continue;
            taken[c] = 1;
            const std::uint32_t tick = recording->ticks[i];
            // `first` is needed because a first tick of 0 would equal the initial lastTick. After
            // 2 unrecorded cells, ticks 5, 5, 9 give bursts 2, 2, 3.
            if (first || tick != lastTick) ++burst;
            first = false;
            lastTick = tick;
            s.cells.push_back(c);
            burstOf.push_back(burst - 1);
        }
    }
    s.bursts = burst;
    s.at.resize(s.cells.size());
    // With 4 bursts the times are 0.25, 0.5, 0.75 and 1. Without cells the loop does not run, so
    // there is no division by zero.
    for (std::size_t i = 0; i < s.cells.size(); ++i)
        s.at[i] = static_cast<float>(burstOf[i] + 1) / static_cast<float>(burst);
    return s;
}

}  // namespace app
