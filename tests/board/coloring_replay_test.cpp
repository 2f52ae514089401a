// The board records what colors each cell, in order, and replays a finished picture's coloring.
#include <gtest/gtest.h>

#include <set>

#include "app/data/coloring_recording.hpp"
#include "app/finish/replay_schedule.hpp"
#include "tests/board/board_fixture.hpp"

namespace app::test {
namespace {

std::size_t At(int x, int y, int height) { return PixelArtPhotoHolder::CellIndex(x, y, height); }

class ColoringReplayTest : public BoardTest {
protected:
    std::optional<ColoringRecording> Saved(int index = 0) const { return ReadRecording(RecordingPath("Animals", index)); }
    // Which grid slot each of the cells is drawn with: full (its number) or its shade.
    std::size_t DrawnColored(const PixelArtPhotoHolder& r) const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < r.fields.size(); ++i)
            if (r.fields[i] >= 0 && board->grid()->slot(i) == board->cells().FullSlot(r.fields[i])) ++n;
        return n;
    }
};

TEST_F(ColoringReplayTest, APressADragAWandFillAndTheTornadoReplayInTheirOrderEachFillAtOnce) {
    auto record = Picture({"222222", "222222", "111222", "000022"});
    const int h = record->height;
    Open(record);
    Press(0, 0);
    runner->RunSeconds(0.5);
    for (int x = 1; x <= 3; ++x) {  // a drag: a cell every few frames
        Press(x, 0);
        runner->RunSeconds(0.2);
    }
    runner->RunSeconds(0.3);
    board->ApplyMagicWand(0, 1);
    runner->RunSeconds(0.6);  // the debounced count the tornado reads
    board->ColorHalfOfUncoloredPixels();
    Close();

    const std::optional<ColoringRecording> rec = Saved();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->header, (RecordingHeader{"Animals", record->id, 6, 4}));
    const ReplaySchedule s = MakeReplaySchedule(*record, &*rec);
    const std::vector<std::uint32_t> tornado{2, 3, 6, 7, 10, 11, 13, 14, 15, 16, 17, 18};
    ASSERT_EQ(s.cells.size(), 4u + 3u + tornado.size());
    EXPECT_EQ(std::vector<std::uint32_t>(s.cells.begin(), s.cells.begin() + 4),
              (std::vector<std::uint32_t>{static_cast<std::uint32_t>(At(0, 0, h)), static_cast<std::uint32_t>(At(1, 0, h)),
                                          static_cast<std::uint32_t>(At(2, 0, h)), static_cast<std::uint32_t>(At(3, 0, h))}));
    EXPECT_EQ(std::set<std::uint32_t>(s.cells.begin() + 4, s.cells.begin() + 7),
              (std::set<std::uint32_t>{static_cast<std::uint32_t>(At(0, 1, h)), static_cast<std::uint32_t>(At(1, 1, h)),
                                       static_cast<std::uint32_t>(At(2, 1, h))}));
    EXPECT_EQ(std::vector<std::uint32_t>(s.cells.begin() + 7, s.cells.end()), tornado) << "leftmost first, in cell order";
    // The press and each drag step are moments of their own; the fill and the tornado one each.
    EXPECT_EQ(s.bursts, 6u);
    for (std::size_t i = 5; i < 7; ++i) EXPECT_EQ(s.at[i], s.at[4]);
    for (std::size_t i = 8; i < s.cells.size(); ++i) EXPECT_EQ(s.at[i], s.at[7]);
    EXPECT_LT(s.at[3], s.at[4]);
    EXPECT_LT(s.at[6], s.at[7]);
}

TEST_F(ColoringReplayTest, AVisitLaterGoesOnWithTheRecordingAndARestartStartsANewOne) {
    auto record = Picture({"0000"});
    Open(record);
    Press(0, 0);
    Close();
    runner->RunFrames(1);
    Open(record);
    Press(1, 0);
    Close();
    runner->RunFrames(1);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->cells, (std::vector<std::uint32_t>{0, 1}));

    // Started over from My Works while on the board: what it recorded meanwhile goes with it.
    Open(record);
    Press(2, 0);
    std::fill(record->isColored.begin(), record->isColored.end(), 0);
    board->RestartRecording({0, 0});
    Press(3, 0);
    Close();
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->cells, std::vector<std::uint32_t>{3});
}

TEST_F(ColoringReplayTest, ReplayDrawsTheCellsAnewInOrderATapSkipsAndTheActionsReturn) {
    auto record = Picture({"0011", "0011"});
    Open(record);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) {
            ColoringControll::activeColor = record->fields[At(x, y, 2)];
            Press(x, y);
            runner->RunSeconds(0.2);
        }
    ASSERT_TRUE(record->isFinished);
    actions->Activate(true);
    board->StartReplay();
    EXPECT_TRUE(board->IsReplaying());
    EXPECT_FALSE(actions->node()->activeSelf()) << "the actions make way for the replay";
    EXPECT_EQ(DrawnColored(*record), 0u);
    // Eight presses, eight moments spread over the replay: after half of it, four cells are back.
    runner->RunSeconds(BoardReplay::kSecondsPerBurst * 8 / 2 + 0.02);
    EXPECT_EQ(DrawnColored(*record), 4u);
    runner->Tap(10, 10);
    runner->RunFrames(2);
    EXPECT_FALSE(board->IsReplaying());
    EXPECT_EQ(DrawnColored(*record), 8u);
    EXPECT_TRUE(actions->node()->activeSelf());
    // The record never changed.
    EXPECT_TRUE(record->isFinished);
    EXPECT_EQ(std::count(record->isColored.begin(), record->isColored.end(), 1), 8);

    // Played to its end, it returns to the actions by itself.
    board->StartReplay();
    runner->RunSeconds(BoardReplay::kSeconds + 0.1);
    EXPECT_FALSE(board->IsReplaying());
    EXPECT_EQ(DrawnColored(*record), 8u);
    EXPECT_TRUE(actions->node()->activeSelf());
}

}  // namespace
}  // namespace app::test
