/*
 * Checks the counting behind a board's progress without a scene: Reset derives the counts per
 * number from the cell numbers and colored flags, and Color then moves one cell at a time from
 * left to done. Most tests start from the same six-cell fixture. The last one covers the rule for
 * choosing the next number, which needs no board.
 */
#include "app/board/board_progress.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

// Three columns of two cells, column by column: 0 0 | 1 -1 | 7 1 with a palette of 2; the
// colored flags mark (0, 1) and the out-of-palette cell.
struct Fixture {
    std::vector<std::int16_t> numbers{0, 0, 1, -1, 7, 1};
    std::vector<std::uint8_t> colored{0, 1, 0, 0, 1, 0};
    BoardProgress p;
    Fixture() { p.Reset(numbers, colored, 3, 2, 2); }
};

TEST(BoardProgressTest, ResetCountsWhatIsLeftPerNumberAndTreatsNumbersOutsideThePaletteAsEmpty) {
    Fixture f;
    // Of six cells, the -1 and the 7 drop out, leaving four. Only (0, 1) of those is colored, so
    // one is done and three are left.
    EXPECT_EQ(f.p.nonEmpty(), 4);
    EXPECT_EQ(f.p.done(), 1);
    EXPECT_EQ(f.p.left(), 3);
    EXPECT_EQ(f.p.Remaining(0), 1);
    EXPECT_EQ(f.p.Remaining(1), 2);
    EXPECT_EQ(f.p.Remaining(5), 0);
    EXPECT_TRUE(f.p.IsEmpty(f.p.Index(2, 0))) << "7 is outside a palette of two";
    EXPECT_FALSE(f.p.IsColored(f.p.Index(2, 0))) << "an empty cell is never colored";
    // Index 5 is column 5 / 2 = 2 and row 5 % 2 = 1.
    EXPECT_EQ(f.p.XOf(5), 2);
    EXPECT_EQ(f.p.YOf(5), 1);
}

TEST(BoardProgressTest, ColoringMovesTheCountsOnceAndRefusesEmptyCells) {
    Fixture f;
    EXPECT_TRUE(f.p.Color(f.p.Index(0, 0)));
    EXPECT_FALSE(f.p.Color(f.p.Index(0, 0))) << "already colored";
    EXPECT_FALSE(f.p.Color(f.p.Index(1, 1))) << "empty";
    EXPECT_FALSE(f.p.Color(99));
    EXPECT_TRUE(f.p.IsComplete(0));
    EXPECT_EQ(f.p.done(), 2);
    EXPECT_TRUE(f.p.Color(f.p.Index(1, 0)));
    EXPECT_TRUE(f.p.Color(f.p.Index(2, 1)));
    EXPECT_TRUE(f.p.AllColored());
    EXPECT_EQ(BoardProgress::Percentage(f.p.done(), f.p.left(), false), 99) << "100 reads 99 until finished";
}

TEST(BoardProgressTest, ResetReusesItsStorageForASmallerPicture) {
    Fixture f;
    f.p.Reserve(100);
    const auto* storage = f.p.numbers().data();
    const std::vector<std::int16_t> small{1, 0};
    f.p.Reset(small, {}, 1, 2, 2);
    // Comparing data pointers shows that the smaller picture did not cause a new allocation.
    EXPECT_EQ(f.p.numbers().data(), storage);
    EXPECT_EQ(f.p.left(), 2) << "missing colored flags read as uncolored";
}

TEST(BoardProgressTest, NextNumberPrefersTheOneAboveThenBelowThenTheLowest) {
    struct Case {
        int finished;
        std::vector<int> open;
        int next;
    } cases[] = {{3, {0, 4, 2}, 4}, {3, {7, 2}, 2}, {3, {9, 7}, 7}, {3, {}, -1}, {0, {1}, 1}};
    for (const Case& c : cases) EXPECT_EQ(BoardProgress::NextNumber(c.finished, c.open), c.next) << c.finished;
}

}  // namespace
}  // namespace app
