#include "app/board/board_progress.hpp"

#include <algorithm>

namespace app {

void BoardProgress::Reserve(std::size_t cells) {
    numbers_.reserve(cells);
    colored_.reserve(cells);
}

void BoardProgress::Reset(std::span<const std::int16_t> numbers, std::span<const std::uint8_t> colored, int width,
                          int height, int paletteSize) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    paletteSize_ = std::max(paletteSize, 0);
    const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    numbers_.resize(n);
    colored_.resize(n);
    remaining_.assign(static_cast<std::size_t>(paletteSize_), 0);
    done_ = left_ = 0;
    const auto limit = static_cast<std::uint16_t>(paletteSize_);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int16_t v = i < numbers.size() ? numbers[i] : kEmpty;
        // One unsigned compare sends -1 and every number past the palette to empty.
        const bool inPalette = static_cast<std::uint16_t>(v) < limit;
        const bool isColored = inPalette && i < colored.size() && colored[i] != 0;
        numbers_[i] = inPalette ? v : kEmpty;
        colored_[i] = isColored ? 1 : 0;
        if (!inPalette) continue;
        if (isColored) {
            ++done_;
        } else {
            ++left_;
            ++remaining_[static_cast<std::size_t>(v)];
        }
    }
}

bool BoardProgress::Color(std::size_t i) {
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
    if (twiceRest > total || (twiceRest == total && (p % 2) != 0)) ++p;
    return p >= 100 ? 99 : static_cast<int>(p);
}

std::size_t BoardProgress::BytesHeld() const {
    return numbers_.capacity() * sizeof(std::int16_t) + colored_.capacity() + remaining_.capacity() * sizeof(int);
}

}  // namespace app
