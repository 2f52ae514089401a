#pragma once

#include <cstddef>

#include "app/board/board_cells.hpp"
#include "app/finish/replay_schedule.hpp"

namespace app {

// Plays a picture's coloring again on the drawn grid: the schedule's cells are drawn uncolored,
// then pop back in their order, each burst at once, over kSeconds whatever the picture's size
// (a coloring of only a few bursts takes kSecondsPerBurst each, at least kMinSeconds, so it
// neither drags nor flashes by).
// Only the drawing changes; the record and the progress model stay as they are, so the end of a
// replay (or a skip to it) is the picture as it was.
class BoardReplay {
public:
    static constexpr double kSeconds = 6.0;
    static constexpr double kSecondsPerBurst = 0.75;
    static constexpr double kMinSeconds = 2.0;
    // How long the replay of `schedule` lasts.
    static double DurationOf(const ReplaySchedule& schedule);

    void Begin(ReplaySchedule schedule, BoardCells& cells, double now);
    // Draws what moment `now` shows. True once every cell shows again (the replay is over).
    bool Step(BoardCells& cells, double now);
    // Straight to the end.
    void Skip(BoardCells& cells);
    // Forgets the replay and draws nothing; for a board that is being torn down.
    void Stop() { running_ = false; }
    bool running() const { return running_; }
    std::size_t shown() const { return shown_; }
    const ReplaySchedule& schedule() const { return schedule_; }

private:
    void ShowUpTo(BoardCells& cells, std::size_t count, double now, bool pop);

    ReplaySchedule schedule_;
    double start_ = 0.0;
    double duration_ = kSeconds;
    std::size_t shown_ = 0;
    bool running_ = false;
};

}  // namespace app
