/*
 * Clears the scheduled cells from the drawn grid, then shows them again in order as time passes.
 * Begin must come first; Step and Skip both advance through ShowUpTo, with shown_ as the shared
 * cursor.
 */
#include "app/board/board_replay.hpp"

#include <algorithm>
#include <utility>

namespace app {

double BoardReplay::DurationOf(const ReplaySchedule& schedule) {
    // 2 bursts give 1.5 and are raised to 2 seconds, 4 give 3, and 20 give 15 and are cut to 6.
    return std::min(kSeconds, std::max(kMinSeconds, kSecondsPerBurst * static_cast<double>(schedule.bursts)));
}

void BoardReplay::Begin(ReplaySchedule schedule, BoardCells& cells, double now) {
    schedule_ = std::move(schedule);
    start_ = now;
    duration_ = DurationOf(schedule_);
    shown_ = 0;
    running_ = true;
    const std::size_t n = cells.progress.cellCount();
    for (std::uint32_t c : schedule_.cells)
        if (c < n) cells.ShowUncolored(c);
}

void BoardReplay::ShowUpTo(BoardCells& cells, std::size_t count, double now, bool pop) {
    const std::size_t n = cells.progress.cellCount();
    // A burst larger than the pops that can run at once simply appears.
    pop = pop && count - shown_ <= BoardCells::kMaxPops;
    for (; shown_ < count; ++shown_) {
        const std::uint32_t c = schedule_.cells[shown_];
        // The cursor still moves past a cell outside the board, so the replay can reach its end.
        if (c >= n) continue;
        cells.ShowColored(c);
        if (pop) cells.Pop(c, now);
    }
}

bool BoardReplay::Step(BoardCells& cells, double now) {
    if (!running_) return true;
    const float t = duration_ > 0.0 ? static_cast<float>((now - start_) / duration_) : 1.0f;
    // At the end the full size is used, so rounding in CountAt cannot hold cells back.
    ShowUpTo(cells, t >= 1.0f ? schedule_.cells.size() : schedule_.CountAt(t), now, true);
    if (shown_ < schedule_.cells.size()) return false;
    running_ = false;
    return true;
}

void BoardReplay::Skip(BoardCells& cells) {
    if (!running_) return;
    ShowUpTo(cells, schedule_.cells.size(), 0.0, false);
    running_ = false;
}

}  // namespace app
