#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace app {

// What is colored on the board and what is left, with no engine object in it: the cells' numbers
// and colored flags in contiguous arrays (cell order, index = x * height + y), the uncolored
// count per number and the totals. Storage is kept from picture to picture, so a reserved board
// builds without allocating.
class BoardProgress {
public:
    static constexpr std::int16_t kEmpty = -1;

    // Keeps room for `cells` cells, its memory ready, so later pictures up to that size allocate
    // nothing and touch no fresh page.
    void Reserve(std::size_t cells);
    // Takes the cells of a record. Numbers outside 0..paletteSize-1 are empty cells; empty cells
    // are never colored.
    void Reset(std::span<const std::int16_t> numbers, std::span<const std::uint8_t> colored, int width, int height,
               int paletteSize) {
        Reset(numbers, colored, width, height, paletteSize, [](std::size_t, int, bool) {});
    }
    // The same, calling onCell(index, number, colored) for every cell as it is taken (number -1
    // for an empty cell), so a caller can build what it keeps per cell in the same pass.
    template <class OnCell>
    void Reset(std::span<const std::int16_t> numbers, std::span<const std::uint8_t> colored, int width, int height,
               int paletteSize, OnCell&& onCell);

    int width() const { return width_; }
    int height() const { return height_; }
    int paletteSize() const { return paletteSize_; }
    std::size_t cellCount() const { return numbers_.size(); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y);
    }
    int XOf(std::size_t i) const { return static_cast<int>(i / static_cast<std::size_t>(height_)); }
    int YOf(std::size_t i) const { return static_cast<int>(i % static_cast<std::size_t>(height_)); }

    int NumberAt(std::size_t i) const { return numbers_[i]; }
    bool IsEmpty(std::size_t i) const { return numbers_[i] == kEmpty; }
    bool IsColored(std::size_t i) const { return colored_[i] != 0; }

    // Marks a cell colored. False when it is empty or was colored already; counts move only on true.
    bool Color(std::size_t i);

    // Uncolored cells of number k; 0 for numbers outside the palette.
    int Remaining(int k) const;
    bool IsComplete(int k) const { return Remaining(k) == 0; }
    int nonEmpty() const { return done_ + left_; }
    int done() const { return done_; }
    int left() const { return left_; }
    bool AllColored() const { return left_ == 0; }

    // The number chosen after `finished` is complete: finished + 1 when open, else finished - 1,
    // else the lowest open one; -1 when none is open.
    static int NextNumber(int finished, std::span<const int> open);
    // done / (done + left) in percent, halves to the even neighbour; 100 reads 99 until finished.
    static int Percentage(int done, int left, bool finished);

    const std::vector<std::int16_t>& numbers() const { return numbers_; }
    const std::vector<std::uint8_t>& colored() const { return colored_; }
    std::size_t BytesHeld() const;

private:
    std::size_t Prepare(int width, int height, int paletteSize);
    void Finish(int done);

    int width_ = 0;
    int height_ = 0;
    int paletteSize_ = 0;
    int done_ = 0;
    int left_ = 0;
    std::vector<std::int16_t> numbers_;
    std::vector<std::uint8_t> colored_;
    std::vector<int> remaining_;
};

template <class OnCell>
void BoardProgress::Reset(std::span<const std::int16_t> numbers, std::span<const std::uint8_t> colored, int width, int height,
                          int paletteSize, OnCell&& onCell) {
    const std::size_t n = Prepare(width, height, paletteSize);
    const auto limit = static_cast<std::uint16_t>(paletteSize_);
    const bool whole = numbers.size() >= n && colored.size() >= n;
    int done = 0;
    int* remaining = remaining_.data();
    std::int16_t* outNumbers = numbers_.data();
    std::uint8_t* outColored = colored_.data();
    for (std::size_t i = 0; i < n; ++i) {
        const std::int16_t v = whole || i < numbers.size() ? numbers[i] : kEmpty;
        const std::uint8_t c = whole || i < colored.size() ? colored[i] : 0;
        // One unsigned compare sends -1 and every number past the palette to empty.
        const bool inPalette = static_cast<std::uint16_t>(v) < limit;
        const bool isColored = inPalette && c != 0;
        const std::int16_t number = inPalette ? v : kEmpty;
        outNumbers[i] = number;
        outColored[i] = isColored ? 1 : 0;
        done += isColored;
        // Empty and colored cells count into the spare last slot, so the loop needs no branch.
        remaining[inPalette && !isColored ? v : paletteSize_] += 1;
        onCell(i, number, isColored);
    }
    Finish(done);
}

}  // namespace app
