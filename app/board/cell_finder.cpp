#include "app/board/cell_finder.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/warm_storage.hpp"

namespace app {

void CellFinder::Reserve(std::size_t cells, int paletteSize) {
    engine::ReserveWarm(entries_, cells);
    engine::ReserveWarm(shownIn_, cells);
    const auto groups = static_cast<std::size_t>(std::max(paletteSize, 0));
    engine::ReserveWarm(start_, groups);
    engine::ReserveWarm(live_, groups);
}

void CellFinder::Build(const BoardProgress& progress) {
    width_ = progress.width();
    height_ = progress.height();
    reciprocal_ = height_ > 0 ? ((std::uint64_t{1} << 32) + static_cast<std::uint64_t>(height_) - 1) / static_cast<std::uint64_t>(height_) : 0;
    const auto groups = static_cast<std::size_t>(progress.paletteSize());
    start_.resize(groups);
    live_.resize(groups);
    // The counts per number are known, so one pass places every cell.
    std::uint32_t at = 0;
    for (std::size_t k = 0; k < groups; ++k) {
        start_[k] = at;
        live_[k] = at;  // the write cursor while placing
        at += static_cast<std::uint32_t>(progress.Remaining(static_cast<int>(k)));
    }
    entries_.resize(at);
    // Marks left from an earlier board are from rounds gone by, so they need no clearing.
    if (shownIn_.size() < at) shownIn_.resize(at);
    const std::int16_t* numbers = progress.numbers().data();
    const std::uint8_t* colored = progress.colored().data();
    std::uint32_t* out = entries_.data();
    const std::size_t n = progress.cellCount();
    for (std::size_t i = 0; i < n; ++i) {
        const std::int16_t k = numbers[i];
        if (k == BoardProgress::kEmpty || colored[i]) continue;
        out[live_[static_cast<std::size_t>(k)]++] = static_cast<std::uint32_t>(i);
    }
    for (std::size_t k = 0; k < groups; ++k) live_[k] -= start_[k];
    lastNumber_ = -1;
    lastShown_ = kNoEntry;
    Restart();
}

void CellFinder::Restart() {
    if (round_ == std::numeric_limits<std::uint32_t>::max()) {
        std::fill(shownIn_.begin(), shownIn_.end(), 0);
        round_ = 0;
    }
    ++round_;
}

bool CellFinder::Matches(const BoardProgress& progress) const {
    return progress.width() == width_ && progress.height() == height_ &&
           static_cast<std::size_t>(progress.paletteSize()) == live_.size();
}

std::size_t CellFinder::Compact(const BoardProgress& progress, int number) {
    const auto k = static_cast<std::size_t>(number);
    std::uint32_t* __restrict group = entries_.data() + start_[k];
    std::uint32_t* __restrict shown = shownIn_.data() + start_[k];
    const std::uint8_t* __restrict colored = progress.colored().data();
    const std::size_t n = live_[k];
    std::size_t kept = 0;
    for (std::size_t r = 0; r < n; ++r) {
        if (colored[IndexOf(group[r])]) continue;
        shown[kept] = shown[r];
        group[kept++] = group[r];
    }
    live_[k] = static_cast<std::uint32_t>(kept);
    return kept;
}

std::size_t CellFinder::Next(const BoardProgress& progress, int number, double px, double py) {
    if (!Matches(progress) || number < 0 || number >= static_cast<int>(live_.size())) return npos;
    if (number != lastNumber_) {
        lastNumber_ = number;
        Restart();
    }
    const auto k = static_cast<std::size_t>(number);
    if (progress.Remaining(number) == 0) {
        live_[k] = 0;
        return npos;
    }
    // One pass: drop the cells colored since the last search, and keep both the nearest cell not
    // shown this round and the nearest of all, for when the round is over.
    std::uint32_t* __restrict group = entries_.data() + start_[k];
    std::uint32_t* __restrict shown = shownIn_.data() + start_[k];
    const std::uint8_t* __restrict colored = progress.colored().data();
    const std::size_t n = live_[k];
    const auto h = static_cast<std::size_t>(height_);
    const std::uint32_t round = round_;
    const double cx = px - 0.5;
    const double cy = py - 0.5;
    constexpr double kFar = std::numeric_limits<double>::infinity();
    // The nearest not shown this round, and the nearest other than the cell shown last, for
    // starting over: a new round never begins where the last one ended, while there is another.
    double bestFresh = kFar, bestOther = kFar;
    std::size_t fresh = npos, other = npos, last = npos;
    const std::uint32_t lastShown = lastShown_;
    std::size_t kept = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const std::uint32_t e = group[r];
        if (colored[e]) continue;
        const std::uint32_t x = ColumnOf(e), y = e - x * static_cast<std::uint32_t>(h);
        const double dx = static_cast<double>(x) - cx;
        const double dy = static_cast<double>(y) - cy;
        const double d = dx * dx + dy * dy;
        if (e == lastShown)
            last = kept;
        else if (d < bestOther) {
            bestOther = d;
            other = kept;
        }
        const std::uint32_t s = shown[r];
        if (s != round && d < bestFresh) {
            bestFresh = d;
            fresh = kept;
        }
        shown[kept] = s;
        group[kept++] = e;
    }
    live_[k] = static_cast<std::uint32_t>(kept);
    if (kept == 0) return npos;
    if (fresh == npos) {
        Restart();
        fresh = other != npos ? other : last;
        // The new round counts the cell it starts from as shown.
        if (last != npos) shown[last] = round_;
    }
    shown[fresh] = round_;
    lastShown_ = group[fresh];
    return IndexOf(group[fresh]);
}

std::size_t CellFinder::BytesHeld() const {
    return (entries_.capacity() + shownIn_.capacity() + start_.capacity() + live_.capacity()) * sizeof(std::uint32_t);
}

}  // namespace app
