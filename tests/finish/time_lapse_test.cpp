/*
 * Checks the time-lapse from recording to finished GIF. MakeReplaySchedule turns a record and an
 * optional recording into an order of cells, each with a moment from 0 to 1, and
 * EncodeTimeLapseGif turns that schedule into bytes. The schedule tests look at order and moments
 * directly. The GIF tests decode the bytes again and compare frames pixel by pixel with what the
 * schedule says should be coloured, so both steps have to agree.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "app/finish/replay_schedule.hpp"
#include "app/finish/time_lapse_gif.hpp"
#include "tests/finish/time_lapse_fixture.hpp"

namespace app {
namespace {

using test::ShownGif;

// 4 x 3, numbers 0..2, cell 5 (x 1, y 2) empty.
PixelArtPhotoHolder Small() {
    PixelArtPhotoHolder r;
    r.id = 4;
    r.width = 4;
    r.height = 3;
    // The channel means are 1/3, 1/2 and 1, so the first two numbers look different once coloured.
    // White is its own gray: colouring a cell of number 2 changes no pixel.
    r.colors = {{1, 0, 0, 1}, {0, 0.5f, 1, 1}, {1, 1, 1, 1}};
    // Listed column by column from the bottom up, three cells a column. Cell 5 is therefore 1 * 3
    // + 2, which is x 1, y 2.
    r.fields = {0, 0, 1, 1, 2, -1, 2, 2, 0, 1, 1, 1};
    r.isColored.assign(12, 1);
    r.isColored[5] = 0;
    return r;
}

// The header copies the id and size of the picture so that the recording is accepted as its own.
// cells and ticks run in parallel and need the same length, with ticks in rising order.
ColoringRecording Recorded(const PixelArtPhotoHolder& r, std::vector<std::uint32_t> cells, std::vector<std::uint32_t> ticks) {
    ColoringRecording rec;
    rec.header = {"Animals", r.id, r.width, r.height};
    rec.cells = std::move(cells);
    rec.ticks = std::move(ticks);
    return rec;
}

// Drops repeats that stand next to each other, which is enough because the moments are sorted.
// Comparing floats exactly is intended: cells of one burst must share the very same value.
std::vector<float> Distinct(const std::vector<float>& at) {
    std::vector<float> out;
    for (float t : at)
        if (out.empty() || out.back() != t) out.push_back(t);
    return out;
}

TEST(ReplayScheduleTest, FollowsTheRecordingWithEachBurstAtOneMoment) {
    const PixelArtPhotoHolder r = Small();
    // A press, a drag over two ticks, a fill in one tick.
    const ColoringRecording rec = Recorded(r, {4, 0, 1, 8, 2, 3, 9, 10, 11, 6, 7}, {1, 5, 5, 6, 9, 9, 9, 9, 9, 12, 12});
    // The distinct ticks 1, 5, 6, 9 and 12 make five bursts, placed evenly at 1/5, 2/5 and so on.
    // The length of the pauses between ticks does not matter.
    const ReplaySchedule s = MakeReplaySchedule(r, &rec);
    EXPECT_EQ(s.cells, (std::vector<std::uint32_t>{4, 0, 1, 8, 2, 3, 9, 10, 11, 6, 7}));
    EXPECT_EQ(s.bursts, 5u);
    EXPECT_EQ(Distinct(s.at), (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
    EXPECT_EQ(s.at[4], s.at[8]) << "the fill pops in at once";
    EXPECT_EQ(s.CountAt(0.0f), 0u);
    // The bursts at 0.2 and 0.4 have passed by then, with one and two cells, so three are shown. A
    // burst counts from its own moment on, which is why 1.0 gives all eleven.
    EXPECT_EQ(s.CountAt(0.5f), 3u);
    EXPECT_EQ(s.CountAt(1.0f), 11u);
}

TEST(ReplayScheduleTest, CellsWithoutARecordingComeFirstInCellOrder) {
    PixelArtPhotoHolder r = Small();
    struct Case {
        const char* what;
        std::optional<ColoringRecording> rec;
        std::vector<std::uint32_t> order;
    };
    // The cells are valid for this picture, but id 99 does not match its id 4, so the whole
    // recording has to be ignored.
    ColoringRecording otherPicture = Recorded(r, {11, 10}, {0, 0});
    otherPicture.header.id = 99;
    r.isColored[3] = 0;  // not colored on the record: never shown, whatever was recorded
    // In the last case 3 is not coloured on the record, 5 is empty, the second 11 is a repeat and
    // 40 lies outside the twelve cells. That leaves 11 and 10 in recorded order, after the
    // coloured cells that the recording lacks.
    const std::vector<Case> cases{
        {"no recording", std::nullopt, {0, 1, 2, 4, 6, 7, 8, 9, 10, 11}},
        {"another picture's", otherPicture, {0, 1, 2, 4, 6, 7, 8, 9, 10, 11}},
        {"begun before recording", Recorded(r, {11, 3, 10, 5, 11, 40}, {0, 1, 1, 2, 3, 4}), {0, 1, 2, 4, 6, 7, 8, 9, 11, 10}},
    };
    for (const Case& c : cases) {
        const ReplaySchedule s = MakeReplaySchedule(r, c.rec ? &*c.rec : nullptr);
        EXPECT_EQ(s.cells, c.order) << c.what;
        // Asserted because back() on an empty vector is undefined.
        ASSERT_FALSE(s.at.empty());
        EXPECT_EQ(s.at.back(), 1.0f) << c.what;
        EXPECT_TRUE(std::is_sorted(s.at.begin(), s.at.end())) << c.what;
    }
    // Each cell without a recording has a moment of its own.
    EXPECT_EQ(MakeReplaySchedule(r, nullptr).bursts, 10u);
}

TEST(TimeLapseGifTest, SizeIsInTheWidthRangeWithWholePixelsPerCell) {
    for (int side : {10, 15, 20, 30, 40, 50, 70, 80, 95, 100, 150}) {
        const TimeLapseSize s = TimeLapseSizeFor(side, side);
        EXPECT_GE(s.canvasWidth, kTimeLapseMinWidth) << side;
        EXPECT_LE(s.canvasWidth, kTimeLapseMaxWidth) << side;
        // Margins are equal on both sides and cells have a whole number of pixels, so nothing
        // needs scaling. For 150 cells that is 150 * 3 + 2 * 15 = 480.
        EXPECT_EQ(s.canvasWidth, side * s.cellPixels + 2 * s.left) << side;
        EXPECT_EQ(s.canvasHeight, side * s.cellPixels + 2 * s.top) << side;
    }
    EXPECT_EQ(TimeLapseSizeFor(150, 150).cellPixels, 3);
    EXPECT_EQ(TimeLapseSizeFor(150, 150).canvasWidth, 480);
}

// Every pixel of every cell in frame `f`, against the record with the first `shown` cells of
// the schedule colored; margins clear.
void ExpectFrame(const ShownGif& gif, std::size_t f, const PixelArtPhotoHolder& r, const std::vector<std::uint8_t>& colored) {
    // The colored list is indexed by cell, not by place in the schedule. A canvas of the wrong
    // size ends the comparison at once, before pixels are read by that size.
    const TimeLapseSize s = TimeLapseSizeFor(r.width, r.height);
    ASSERT_EQ(gif.width, s.canvasWidth);
    ASSERT_EQ(gif.height, s.canvasHeight);
    int wrong = 0;
    for (int py = 0; py < gif.height; ++py)
        for (int px = 0; px < gif.width; ++px) {
            // Negative in the left and top margins. The range test must come before the division,
            // since -1 / 3 is 0 and would count a margin pixel as part of the first cell.
            const int cx = px - s.left, cy = py - s.top;
            ShownGif::Rgba want{0, 0, 0, 0};
            if (cx >= 0 && cy >= 0 && cx < r.width * s.cellPixels && cy < r.height * s.cellPixels) {
                const std::size_t cell = PixelArtPhotoHolder::CellIndex(cx / s.cellPixels, r.height - 1 - cy / s.cellPixels, r.height);
                want = test::ExpectedCell(r, cell, colored[cell]);
            }
            // Wrong pixels are all counted, but just the first three are reported, so one shifted
            // frame does not flood the log.
            if (!(gif.At(f, px, py) == want) && ++wrong < 4)
                ADD_FAILURE() << "frame " << f << " pixel " << px << "," << py;
        }
    EXPECT_EQ(wrong, 0) << "frame " << f;
}

TEST(TimeLapseGifTest, EveryFrameShowsTheScheduleAndTheLastHoldsThePicture) {
    PixelArtPhotoHolder r = Small();
    r.isColored[7] = 0;  // a share from My Works can show a picture that is not finished
    const ColoringRecording rec = Recorded(r, {4, 0, 1, 8, 2, 3, 9, 10, 11, 6}, {1, 5, 5, 6, 9, 9, 9, 9, 9, 12});
    const ReplaySchedule s = MakeReplaySchedule(r, &rec);
    // Collects the progress values that the encoder reports; they must not go backwards and must
    // end at exactly 1.
    std::vector<float> heard;
    const ShownGif gif = test::DecodeShownGif(EncodeTimeLapseGif(r, s, [&](float p) { heard.push_back(p); }));
    const std::size_t steps = s.bursts;
    // With few bursts each gets a frame of its own, after an opening frame with nothing coloured:
    // five bursts, six frames.
    ASSERT_EQ(gif.frames.size(), steps + 1);
    EXPECT_TRUE(gif.loops);
    EXPECT_EQ(gif.delays.back(), kTimeLapseHoldCentis);
    // Delays are in hundredths of a second, so the animation lasts six seconds with the final hold
    // included.
    EXPECT_EQ(std::accumulate(gif.delays.begin(), gif.delays.end(), 0), 600);
    for (std::size_t f = 0; f < gif.frames.size(); ++f) {
        std::vector<std::uint8_t> colored(r.fields.size(), 0);
        // Frame f stands for the moment f / 5, so frame 0 shows no cell, frame 2 the first two
        // bursts and frame 5 all of them.
        const std::size_t shown = s.CountAt(static_cast<float>(f) / static_cast<float>(steps));
        for (std::size_t i = 0; i < shown; ++i) colored[s.cells[i]] = 1;
        ExpectFrame(gif, f, r, colored);
    }
    ExpectFrame(gif, gif.frames.size() - 1, r, r.isColored);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_EQ(heard.back(), 1.0f);
}

TEST(TimeLapseGifTest, ABusyLargePictureStaysSmallShortAndExact) {
    const PixelArtPhotoHolder r = test::BusyPicture();
    const ColoringRecording rec = test::NumberByNumber(r);
    const ReplaySchedule s = MakeReplaySchedule(r, &rec);
    const std::vector<std::uint8_t> bytes = EncodeTimeLapseGif(r, s);
    EXPECT_LE(bytes.size(), 2u << 20);
    const ShownGif gif = test::DecodeShownGif(bytes);
    // The recording has 7501 distinct ticks, far more than the frames allowed, so bursts have to
    // share frames. That is why just the first and last frames are compared in full.
    EXPECT_LE(gif.frames.size(), 100u);
    EXPECT_LE(std::accumulate(gif.delays.begin(), gif.delays.end(), 0), 600);
    ExpectFrame(gif, gif.frames.size() - 1, r, r.isColored);
    ExpectFrame(gif, 0, r, std::vector<std::uint8_t>(r.fields.size(), 0));
    // Only the picture's colours, its grays and clear: nothing blended in between.
    std::set<std::uint32_t> allowed{0};
    for (std::size_t c = 0; c < r.fields.size(); ++c)
        for (bool colored : {false, true}) {
            const ShownGif::Rgba p = test::ExpectedCell(r, c, colored);
            // Packs the four channels into one number for the set. Clear is 0, which the set holds
            // from the start.
            allowed.insert(std::uint32_t{p.r} << 24 | std::uint32_t{p.g} << 16 | std::uint32_t{p.b} << 8 | p.a);
        }
    // Remembers a pixel outside the allowed set, so that one check covers the whole animation
    // instead of one for each pixel.
    const ShownGif::Rgba* odd = nullptr;
    for (const auto& frame : gif.frames)
        for (const ShownGif::Rgba& p : frame)
            if (!allowed.count(std::uint32_t{p.r} << 24 | std::uint32_t{p.g} << 16 | std::uint32_t{p.b} << 8 | p.a)) odd = &p;
    EXPECT_EQ(odd, nullptr);
}

TEST(TimeLapseGifTest, APictureColoredAtOnceStillOpensOnItsGrayAndHoldsTheEnd) {
    const PixelArtPhotoHolder r = test::BusyPicture(20, 5);
    ColoringRecording all;
    all.header = {"Busy", r.id, r.width, r.height};
    // All 400 cells of the 20 x 20 picture share one tick, so there is a single burst and no step
    // in between to show.
    for (std::uint32_t c = 0; c < 400; ++c) {
        all.cells.push_back(c);
        all.ticks.push_back(7);
    }
    const ShownGif gif = test::DecodeShownGif(EncodeTimeLapseGif(r, MakeReplaySchedule(r, &all)));
    ASSERT_EQ(gif.frames.size(), 2u);
    // The gray opening stays for the whole colouring time rather than being cut short, and the
    // finished picture gets its usual hold.
    EXPECT_EQ(gif.delays, (std::vector<int>{kTimeLapseColoringCentis, kTimeLapseHoldCentis}));
    ExpectFrame(gif, 0, r, std::vector<std::uint8_t>(r.fields.size(), 0));
    ExpectFrame(gif, 1, r, r.isColored);
}

}  // namespace
}  // namespace app
