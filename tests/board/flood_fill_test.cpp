#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/board/scanline_fill.hpp"
#include "tests/board/board_fixture.hpp"

namespace app::test {
namespace {

// The cells of `number` after a wand at (x, y), drawn like the picture: '#' colored, '.' not,
// ' ' another number or empty.
std::vector<std::string> Filled(const PixelArtPhotoHolder& r, int number) {
    std::vector<std::string> rows;
    for (int y = r.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < r.width; ++x) {
            std::size_t i = PixelArtPhotoHolder::CellIndex(x, y, r.height);
            row += r.fields[i] != number ? ' ' : (r.isColored[i] ? '#' : '.');
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(BoardTest, TheWandFillsTheConnectedRegionOfTheTouchedNumber) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        int x, y;  // the touched cell, y from the bottom
        std::vector<std::string> number1After;
    } cases[] = {
        {"a ring around another number is filled whole, its inside kept",
         {"11111", "10001", "10201", "10001", "11111"}, 0, 0,
         {"#####", "#   #", "#   #", "#   #", "#####"}},
        {"regions touching only at a corner stay apart",
         {"1100", "1100", "0011", "0011"}, 0, 3,
         {"##  ", "##  ", "  ..", "  .."}},
        {"colored cells of the number let the fill through",
         {"1bb1", "0000", "1bb1"}, 0, 2,
         {"####", "    ", ".##."}},
        {"empty cells stop it like other numbers",
         {"11.11", "11.11"}, 4, 0,
         {".. ##", ".. ##"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = Picture(c.picture, 3);
        Open(record);
        board->ApplyMagicWand(c.x, c.y);
        EXPECT_EQ(board->colorOfFirstField, 1);
        EXPECT_EQ(Filled(*record, 1), c.number1After);
        // Other numbers are untouched.
        for (std::size_t i = 0; i < record->fields.size(); ++i)
            if (record->fields[i] == 0) EXPECT_FALSE(record->isColored[i]);
        Close();
        runner->RunFrames(1);
    }
}

TEST_F(BoardTest, AFillThatColorsTheLastCellsFinishesThePicture) {
    auto record = Picture({"a11", "a1a"});
    Open(record);
    board->ApplyMagicWand(1, 0);
    EXPECT_TRUE(record->isFinished);
    EXPECT_TRUE(PixelArt::blockPanAndZoom);
    EXPECT_EQ(Cell(2, 1).InsideMaterial(), board->ReturnActiveMat(1));
    EXPECT_EQ(board->previewTexture->GetPixel32(2, 1), record->colors[1].ToBytes());
}

TEST_F(BoardTest, ANumberCompletedMidFillLeavesTheBarAtOnce) {
    // Number 1 is the region; 2 stays open, so the fill ends with 2 chosen.
    auto record = Picture({"112", "112"});
    Open(record);
    ColoringControll::activeColor = 1;
    board->ApplyMagicWand(0, 0);
    EXPECT_EQ(board->restOfColors, (std::vector<int>{2}));
    EXPECT_EQ(ColoringControll::activeColor, 2);
    EXPECT_TRUE(EntryPartShown(1, 4));
}

// The order cells are colored in, on a plain grid where '1' qualifies.
std::vector<std::pair<int, int>> FillOrder(const std::vector<std::string>& rows, int sx, int sy) {
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows[0].size());
    std::vector<std::uint8_t> visited;
    std::vector<Point> queue;
    std::vector<std::pair<int, int>> order;
    ScanlineFill(
        w, h, sx, sy, visited, queue,
        [&](int x, int y) { return rows[static_cast<std::size_t>(h - 1 - y)][static_cast<std::size_t>(x)] == '1'; },
        [&](int x, int y) {
            order.emplace_back(x, y);
            return true;
        });
    return order;
}

TEST(ScanlineFillTest, ColorsTheStartRowRightThenLeftThenQueuedRowsInQueueOrder) {
    // y = 2: "111", y = 1: "111", y = 0: "111"; start in the middle.
    auto order = FillOrder({"111", "111", "111"}, 1, 1);
    std::vector<std::pair<int, int>> expected = {
        {1, 1}, {2, 1}, {0, 1},  // start row: rightwards from the start, then leftwards
        {1, 2}, {2, 2}, {0, 2},  // (1, 2) was queued first: above the start cell
        {1, 0}, {2, 0}, {0, 0},  // then (1, 0), below it
    };
    EXPECT_EQ(order, expected);
}

TEST(ScanlineFillTest, QueuesAboveBeforeBelowAndSkipsPointsAlreadyVisited) {
    // A column with a side branch: the fill still colors each cell once.
    auto order = FillOrder({"10", "11", "10"}, 0, 0);
    std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {1, 1}, {0, 2}};
    EXPECT_EQ(order, expected);
    auto none = FillOrder({"0"}, 0, 0);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(FillOrder({"1"}, 3, 0).empty()) << "a start outside the grid does nothing";
}

TEST(ScanlineFillTest, ReusesItsStorageFromFillToFill) {
    std::vector<std::uint8_t> visited;
    std::vector<Point> queue;
    auto run = [&] {
        int n = 0;
        ScanlineFill(40, 40, 0, 0, visited, queue, [](int, int) { return true; }, [&](int, int) { return ++n, true; });
        return n;
    };
    EXPECT_EQ(run(), 1600);
    const Point* storage = queue.data();
    const std::size_t capacity = queue.capacity();
    EXPECT_EQ(run(), 1600);
    EXPECT_EQ(queue.data(), storage);
    EXPECT_EQ(queue.capacity(), capacity);
}

}  // namespace
}  // namespace app::test
