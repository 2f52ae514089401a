#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/board/board_progress.hpp"

namespace app {

// Finds the uncolored cells of one number for the find button: the nearest to a point first,
// then, press after press, the nearest of those not shown yet, starting over once all were.
//
// Build groups the board's uncolored cells by number once. A search walks only the group of its
// number and drops the cells colored since from it on the way, so a press costs one pass over
// that number's cells at most and usually far less; storage is kept from picture to picture and
// a press allocates nothing.
//
// Cells only ever go from uncolored to colored while a board is shown; a board that is built
// again (restarted, reopened) is built here again too.
class CellFinder {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Keeps room for `cells` cells and `paletteSize` numbers, its memory ready.
    void Reserve(std::size_t cells, int paletteSize);
    // Takes the uncolored cells of `progress` and forgets what was shown.
    void Build(const BoardProgress& progress);
    // Forgets what was shown: the next search starts with the nearest cell again. Searching for
    // another number than the last does this by itself.
    void Restart();

    // The cell index of the uncolored cell of `number` nearest to (px, py) among those not shown
    // since the last restart (in cell units: cell (x, y) spans x..x+1, y..y+1; ties go to the
    // first in cell order), and marks it shown. When every uncolored cell of the number was
    // shown, starts over with the nearest but the one shown last. npos when the number has none left, or
    // `progress` is not the board this was built from.
    std::size_t Next(const BoardProgress& progress, int number, double px, double py);

    // Calls f(index) for every uncolored cell of the board, number by number.
    template <class F>
    void ForEachLeft(const BoardProgress& progress, F&& f);

    std::size_t BytesHeld() const;

private:
    // Entries are cell indices: the pass reads four bytes a cell and its colored flag, and
    // works out the column only for the cells still uncolored, by a multiply rather than a
    // division (exact for every index below 2^20 with a height up to 1024).
    std::size_t IndexOf(std::uint32_t e) const { return e; }
    std::uint32_t ColumnOf(std::uint32_t e) const {
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(e) * reciprocal_) >> 32);
    }
    bool Matches(const BoardProgress& progress) const;
    // Drops the colored cells from the group of `number`; returns its size.
    std::size_t Compact(const BoardProgress& progress, int number);

    int width_ = 0;
    int height_ = 0;
    std::uint64_t reciprocal_ = 0;
    static constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;
    int lastNumber_ = -1;
    std::uint32_t lastShown_ = kNoEntry;
    std::uint32_t round_ = 1;
    std::vector<std::uint32_t> entries_;
    // Beside each entry, the search round in which that cell was last shown.
    std::vector<std::uint32_t> shownIn_;
    // Group k is entries_[start_[k] .. start_[k] + live_[k]).
    std::vector<std::uint32_t> start_;
    std::vector<std::uint32_t> live_;
};

template <class F>
void CellFinder::ForEachLeft(const BoardProgress& progress, F&& f) {
    if (!Matches(progress)) return;
    for (int k = 0; k < static_cast<int>(live_.size()); ++k) {
        if (progress.Remaining(k) == 0) {
            live_[static_cast<std::size_t>(k)] = 0;
            continue;
        }
        const std::size_t n = Compact(progress, k);
        const std::uint32_t* group = entries_.data() + start_[static_cast<std::size_t>(k)];
        for (std::size_t r = 0; r < n; ++r) f(IndexOf(group[r]));
    }
}

}  // namespace app
