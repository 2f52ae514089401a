/*
 * Holds the counting side of the board. Reset calls Prepare, fills the arrays cell by cell and
 * ends with Finish; from then on Color moves a cell and the totals together, so done_ + left_
 * stays the number of non-empty cells.
 */
#include "app/board/board_progress.hpp"

#include <algorithm>

#include "engine/core/warm_storage.hpp"

namespace app {

void BoardProgress::Reserve(std::size_t cells) {
    engine::ReserveWarm(numbers_, cells);
    engine::ReserveWarm(colored_, cells);
}

std::size_t BoardProgress::Prepare(int width, int height, int paletteSize) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    paletteSize_ = std::max(paletteSize, 0);
    const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    numbers_.resize(n);
    colored_.resize(n);
    // One slot more than the palette, for the cells Reset does not count as remaining; Finish
    // removes it before summing.
    remaining_.assign(static_cast<std::size_t>(paletteSize_) + 1, 0);
    return n;
}

void BoardProgress::Finish(int done) {
    done_ = done;
    remaining_.pop_back();
    int left = 0;
    for (int r : remaining_) left += r;
    left_ = left;
}

bool BoardProgress::Color(std::size_t i) {
    // The empty test must precede the count below, where -1 would be the index.
    if (i >= numbers_.size() || numbers_[i] == kEmpty || colored_[i]) return false;
    colored_[i] = 1;
    --remaining_[static_cast<std::size_t>(numbers_[i])];
    ++done_;
    --left_;
    return true;
}

int BoardProgress::Remaining(int k) const {
    return k >= 0 && static_cast<std::size_t>(k) < remaining_.size() ? remaining_[static_cast<std::size_t>(k)] : 0;
}

int BoardProgress::NextNumber(int finished, std::span<const int> open) {
    auto has = [&](int n) { return std::find(open.begin(), open.end(), n) != open.end(); };
    // After 4, with 2, 3 and 7 open, the answer is 3; with 1 and 7 open it is 1.
    if (has(finished + 1)) return finished + 1;
    if (has(finished - 1)) return finished - 1;
    if (open.empty()) return -1;
    return *std::min_element(open.begin(), open.end());
}

int BoardProgress::Percentage(int done, int left, bool finished) {
    if (finished) return 100;
    const long long total = static_cast<long long>(done) + left;
    if (total <= 0) return 0;
    // Exact: a float quotient can land a hair off a true half.
    const long long scaled = 100LL * done;
    long long p = scaled / total;
    const long long twiceRest = 2 * (scaled % total);
    // 1 of 8 is 12.5 and stays at the even 12, while 3 of 8 is 37.5 and goes up to 38.
    if (twiceRest > total || (twiceRest == total && (p % 2) != 0)) ++p;
    return p >= 100 ? 99 : static_cast<int>(p);
}

std::size_t BoardProgress::BytesHeld() const {
    return numbers_.capacity() * sizeof(std::int16_t) + colored_.capacity() + remaining_.capacity() * sizeof(int);
}

}  // namespace app
