/*
 * Checks in which order CellFinder hands out the uncolored cells of a number. Pictures drawn as
 * text become a BoardProgress, from which the finder is built. From then on coloring changes only
 * the progress, which is passed to each search, while the finder keeps which cells it has shown.
 * The tests mix searches, coloring and restarts and compare cells as (x, y) pairs.
 */
#include "app/board/cell_finder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace app {
namespace {

using Cell = std::pair<int, int>;

// A picture drawn as rows from the top: digits are numbers, '.' is empty, a capital letter is
// an already colored cell of number letter - 'A'.
struct Drawn {
    int width = 0;
    int height = 0;
    std::vector<std::int16_t> numbers;
    std::vector<std::uint8_t> colored;
    BoardProgress progress;
    CellFinder finder;

    Drawn(const std::vector<std::string>& rows, int paletteSize) {
        height = static_cast<int>(rows.size());
        width = static_cast<int>(rows[0].size());
        numbers.assign(static_cast<std::size_t>(width * height), BoardProgress::kEmpty);
        colored.assign(numbers.size(), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Text runs from the top but y runs up, so row height - 1 - y is read. In
                // kPicture, with five rows, y = 0 reads rows[4].
                const char c = rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)];
                // Cells are numbered column by column, bottom to top: with height 5, (0, 4) is
                // cell 4 and (6, 2) is 6 * 5 + 2 = 32. The tie-breaks below rest on this order.
                const std::size_t i = static_cast<std::size_t>(x * height + y);
                if (c >= '0' && c <= '9') numbers[i] = static_cast<std::int16_t>(c - '0');
                if (c >= 'A' && c <= 'J') {
                    numbers[i] = static_cast<std::int16_t>(c - 'A');
                    colored[i] = 1;
                }
            }
        progress.Reset(numbers, colored, width, height, paletteSize);
        finder.Build(progress);
    }
    Cell Next(int number, double px, double py) {
        const std::size_t i = finder.Next(progress, number, px, py);
        if (i == CellFinder::npos) return {-1, -1};
        return {progress.XOf(i), progress.YOf(i)};
    }
    void Color(int x, int y) { progress.Color(progress.Index(x, y)); }
};

// y runs up: the bottom row is y = 0.
const std::vector<std::string> kPicture = {
    "1..0000",  // y 4
    "0.00000",  // y 3
    "00A0001",  // y 2
    "0000000",  // y 1
    "1000002",  // y 0
};

TEST(CellFinderTest, GoesNearestFirstThenToTheNearestNotShownAndStartsOverOnceAllWereShown) {
    Drawn d(kPicture, 3);
    // Each press measures from the point given, where the view is after the press before.
    EXPECT_EQ(d.Next(1, 5.5, 2.5), Cell(6, 2));
    // Distances are taken to cell centres: from (6.5, 2.5) both cells are 6 across and 2 up or
    // down.
    EXPECT_EQ(d.Next(1, 6.5, 2.5), Cell(0, 0)) << "(0, 0) and (0, 4) are as far; cell order breaks the tie";
    EXPECT_EQ(d.Next(1, 0.5, 0.5), Cell(0, 4));
    EXPECT_EQ(d.Next(1, 0.5, 4.5), Cell(0, 0)) << "all shown: starts over with the nearest but the one just shown";
    // From here (0, 4) is nearer, 4 away against about 6.3, but it was the last one shown before
    // the round began again and counts as shown in it.
    EXPECT_EQ(d.Next(1, 0.5, 0.5), Cell(6, 2)) << "then the nearest not shown in the new round";
}

TEST(CellFinderTest, SkipsCellsColoredSinceAndAnswersNothingForANumberThatIsDone) {
    Drawn d(kPicture, 3);
    EXPECT_EQ(d.Next(2, 0.0, 0.0), Cell(6, 0));
    d.Color(6, 0);
    EXPECT_EQ(d.Next(2, 0.0, 0.0), Cell(-1, -1)) << "number 2 is done";
    EXPECT_EQ(d.Next(0, 2.5, 2.5), Cell(1, 2)) << "(2, 2) is colored already; of the four next to it the first in cell order";
    // Colored through the progress alone, without building the finder again. The four neighbours
    // of (2, 2) are cells 7, 11, 13 and 17; 7 was shown and 11 is colored now, so 13, which is (2,
    // 3), is next.
    d.Color(2, 1);
    EXPECT_EQ(d.Next(0, 2.5, 2.5), Cell(2, 3)) << "(1, 2) was shown, (2, 1) colored since";
    EXPECT_EQ(d.Next(7, 0.0, 0.0), Cell(-1, -1)) << "outside the palette";
    EXPECT_EQ(d.Next(-1, 0.0, 0.0), Cell(-1, -1));
}

TEST(CellFinderTest, ChoosingANumberAgainOrAnotherOneForgetsWhatWasShown) {
    Drawn d(kPicture, 3);
    EXPECT_EQ(d.Next(1, 6.5, 2.5), Cell(6, 2));
    EXPECT_EQ(d.Next(1, 6.5, 2.5), Cell(0, 0));
    // Without this the third search would go on to (0, 4), the only 1 not shown yet.
    d.finder.Restart();
    EXPECT_EQ(d.Next(1, 6.5, 2.5), Cell(6, 2));
    EXPECT_EQ(d.Next(2, 0.5, 0.5), Cell(6, 0));
    EXPECT_EQ(d.Next(1, 6.5, 2.5), Cell(6, 2)) << "searching another number in between starts a new round";
}

TEST(CellFinderTest, ListsEveryUncoloredCellAndNothingElse) {
    Drawn d(kPicture, 3);
    // Runs over the empty cells and the already colored (2, 2) as well, so coloring those must not
    // disturb what is left.
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y)
            if (!(x == 0 && y == 0) && !(x == 6 && y == 0)) d.Color(x, y);
    std::vector<Cell> left;
    d.finder.ForEachLeft(d.progress, [&](std::size_t i) { left.emplace_back(d.progress.XOf(i), d.progress.YOf(i)); });
    EXPECT_EQ(left, (std::vector<Cell>{{0, 0}, {6, 0}})) << "number by number";
}

TEST(CellFinderTest, FindsTheOneCellLeftAtTheFarCornerOfABigBoard) {
    constexpr int kSide = 512;
    std::vector<std::int16_t> numbers(kSide * kSide);
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<std::int16_t>(i % 3);
    std::vector<std::uint8_t> colored(numbers.size(), 1);
    const std::size_t corner = numbers.size() - 1;  // (511, 511)
    colored[corner] = 0;
    for (bool builtEarly : {false, true}) {
        BoardProgress progress;
        CellFinder finder;
        finder.Reserve(numbers.size(), 3);
        // Taken right after Reserve and before Build, so growth in either Build or Next shows up
        // in the last check.
        const std::size_t held = finder.BytesHeld();
        const int number = numbers[corner];
        if (builtEarly) {
            // Built with everything left, colored down to one cell afterwards.
            std::vector<std::uint8_t> none(numbers.size(), 0);
            progress.Reset(numbers, none, kSide, kSide, 3);
            finder.Build(progress);
            for (std::size_t i = 0; i < corner; ++i) progress.Color(i);
        } else {
            progress.Reset(numbers, colored, kSide, kSide, 3);
            finder.Build(progress);
        }
        EXPECT_EQ(finder.Next(progress, number, 0.5, 0.5), corner) << builtEarly;
        EXPECT_EQ(finder.Next(progress, number, 0.5, 0.5), corner) << "the only one, again and again";
        EXPECT_EQ(finder.Next(progress, (number + 1) % 3, 0.5, 0.5), CellFinder::npos);
        EXPECT_EQ(finder.BytesHeld(), held) << "building and searching stay in the reserved room";
    }
}

TEST(CellFinderTest, AskedAboutAnotherBoardItAnswersNothing) {
    Drawn d(kPicture, 3);
    BoardProgress other;
    const std::vector<std::int16_t> numbers{1, 1};
    other.Reset(numbers, {}, 1, 2, 3);
    // The finder was built for 35 cells and this board has 2, so a cell found for the old board
    // could lie outside the new one.
    EXPECT_EQ(d.finder.Next(other, 1, 0.0, 0.0), CellFinder::npos);
    d.finder.Build(other);
    EXPECT_NE(d.finder.Next(other, 1, 0.0, 0.0), CellFinder::npos);
}

}  // namespace
}  // namespace app
