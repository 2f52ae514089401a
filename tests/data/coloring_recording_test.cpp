/*
 * Checks the stored form of a coloring session, then the recorder that writes it during play. The
 * first group works on byte buffers: a header and chunks are encoded, damaged on purpose and
 * parsed, and validBytes must tell how far the data can be used. The second group drives a
 * ColoringRecorder through Open, Record and Save on real files in a temporary data folder, then
 * reads the result back with ReadRecording. Both rest on one rule: a chunk counts whole or not at
 * all, and nothing after a bad one is read.
 */
#include "app/data/coloring_recording.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/data/coloring_recorder.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/read_file.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app {
namespace {

// The 7 in this header identifies the picture and is apart from the 7 handed to RecordingPath,
// which picks the file name. A later test keeps the path and changes only this field to 8 to stand
// for another picture.
const RecordingHeader kHeader{"Animals", 7, 40, 30};

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& p) { return engine::ReadFileBytes(p, 1u << 30); }

// Replaces the whole file, so no old tail survives shorter content. The stream is a temporary
// closed at the end of the statement, so the bytes are written before the caller reopens the path.
void WriteBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                               static_cast<std::streamsize>(bytes.size()));
}

// A recording of three save points: a press, a drag along a column, a burst (a fill).
struct ThreeChunks {
    std::vector<std::uint8_t> bytes;
    // Four entries for three chunks: chunk i, counted from 0, starts at chunkEnds[i] and ends at
    // chunkEnds[i + 1].
    std::vector<std::size_t> chunkEnds;  // file size after the header and after each chunk
    // All chunks joined, 1 + 5 + 6 = 12 entries each; ticks[i] is the time of cells[i].
    std::vector<std::uint32_t> cells, ticks;
};

ThreeChunks MakeThreeChunks() {
    ThreeChunks t;
    t.bytes = EncodeRecordingHeader(kHeader);
    t.chunkEnds.push_back(t.bytes.size());
    // One cursor passes through all three calls in order, so the chunks form one running
    // recording. A separate recording takes a new cursor along with its header.
    RecordingCursor cursor;
    // A cell is column * 30 + row: 615 is column 20, row 15. The drag goes along column 1 (30 to
    // 32), then across row 2 (62, 92). 1199 to 0 is the longest jump back this picture allows.
    const std::vector<std::vector<std::uint32_t>> cells{{615}, {30, 31, 32, 62, 92}, {1199, 0, 600, 601, 602, 603}};
    // Ticks may repeat but do not go back, also from one chunk to the next: 3, then 40 to 43, then
    // 90 for the whole burst.
    const std::vector<std::vector<std::uint32_t>> ticks{{3}, {40, 40, 41, 41, 43}, {90, 90, 90, 90, 90, 90}};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EncodeRecordingChunk(cells[i], ticks[i], cursor, t.bytes);
        t.chunkEnds.push_back(t.bytes.size());
        t.cells.insert(t.cells.end(), cells[i].begin(), cells[i].end());
        t.ticks.insert(t.ticks.end(), ticks[i].begin(), ticks[i].end());
    }
    return t;
}

TEST(ColoringRecordingTest, ReadsBackEveryCellInOrderWithItsTime) {
    const ThreeChunks t = MakeThreeChunks();
    const std::optional<ColoringRecording> r = ParseRecording(t.bytes);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->header, kHeader);
    EXPECT_EQ(r->cells, t.cells);
    EXPECT_EQ(r->ticks, t.ticks);
    EXPECT_EQ(r->validBytes, t.bytes.size());
}

TEST(ColoringRecordingTest, ACutOrDamagedLastChunkLosesThatChunkOnly) {
    const ThreeChunks t = MakeThreeChunks();
    // The end of the second chunk is the start of the third, whose six cells are the ones taken
    // off below.
    const std::size_t lastStart = t.chunkEnds[2];
    const std::vector<std::uint32_t> before(t.cells.begin(), t.cells.end() - 6);
    auto expectFirstTwo = [&](const std::vector<std::uint8_t>& bytes, const std::string& what) {
        const std::optional<ColoringRecording> r = ParseRecording(bytes);
        ASSERT_TRUE(r) << what;
        EXPECT_EQ(r->cells, before) << what;
        EXPECT_EQ(r->validBytes, lastStart) << what;
    };
    // A kill during the append leaves any prefix of the last chunk.
    for (std::size_t n = lastStart; n < t.bytes.size(); ++n)
        expectFirstTwo(std::vector<std::uint8_t>(t.bytes.begin(), t.bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                       "cut at " + std::to_string(n));
    // Flips each single bit of the last chunk in turn, so a byte of the chunk that the parser did
    // not check would show up here.
    for (std::size_t at = lastStart; at < t.bytes.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<std::uint8_t> b = t.bytes;
            b[at] ^= static_cast<std::uint8_t>(1u << bit);
            expectFirstTwo(b, "bit " + std::to_string(bit) + " of byte " + std::to_string(at));
        }
    // Garbage after a whole file is a torn chunk too.
    std::vector<std::uint8_t> longer = t.bytes;
    longer.insert(longer.end(), {9, 0, 0, 0, 1});
    const std::optional<ColoringRecording> r = ParseRecording(longer);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cells, t.cells);
    // The trailing bytes are left out of validBytes, which still marks the end of the last whole
    // chunk.
    EXPECT_EQ(r->validBytes, t.bytes.size());
}

TEST(ColoringRecordingTest, ADamagedMiddleChunkEndsTheRecordingThere) {
    const ThreeChunks t = MakeThreeChunks();
    std::vector<std::uint8_t> b = t.bytes;
    // The change lands inside the second chunk. The third is intact, yet its cells must not
    // appear: the parser does not skip over damage to pick up later chunks.
    b[t.chunkEnds[1] + 9] ^= 0x10;
    const std::optional<ColoringRecording> r = ParseRecording(b);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cells, std::vector<std::uint32_t>{615});
    EXPECT_EQ(r->validBytes, t.chunkEnds[1]);
}

// Damage to a chunk still gives a recording, if a shorter one; damage to the header gives none, as
// the cells cannot be tied to a picture.
TEST(ColoringRecordingTest, AWrongHeaderIsNoRecording) {
    const ThreeChunks t = MakeThreeChunks();
    const std::size_t headerSize = t.chunkEnds[0];
    for (std::size_t n = 0; n < headerSize; ++n)
        EXPECT_FALSE(ParseRecording(std::span<const std::uint8_t>(t.bytes.data(), n))) << "cut at " << n;
    for (std::size_t at = 0; at < headerSize; ++at) {
        std::vector<std::uint8_t> b = t.bytes;
        // Covers the list name too: a changed letter would still read as a name, but the header
        // must be refused all the same.
        b[at] ^= 0x04;
        EXPECT_FALSE(ParseRecording(b)) << "byte " << at;
    }
    // A well-formed header of a size no picture has.
    for (const RecordingHeader& h : {RecordingHeader{"A", 1, 0, 5}, RecordingHeader{"A", 1, 5, -1},
                                     RecordingHeader{"A", 1, kRecordingMaxSide + 1, 2}})
        EXPECT_FALSE(ParseRecording(EncodeRecordingHeader(h))) << h.width << "x" << h.height;
}

TEST(ColoringRecordingTest, ACellOutsideThePictureIsDamage) {
    std::vector<std::uint8_t> b = EncodeRecordingHeader(kHeader);
    const std::size_t headerSize = b.size();
    RecordingCursor cursor;
    const std::vector<std::uint32_t> cells{1200}, ticks{0};  // 40 x 30 has cells 0..1199
    // The encoder is not given the picture's size and takes the cell as it is; the parser holds it
    // against the header and drops the chunk, leaving a valid but empty recording.
    EncodeRecordingChunk(cells, ticks, cursor, b);
    const std::optional<ColoringRecording> r = ParseRecording(b);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->cells.empty());
    EXPECT_EQ(r->validBytes, headerSize);
}

TEST(ColoringRecordingTest, TakesUnderThreeBytesACellForDragsFillsAndTaps) {
    // 150 x 150: drags along columns and rows, a wand's rows, scattered taps a second apart.
    const RecordingHeader header{"Big", 1, 150, 150};
    std::vector<std::uint32_t> cells, ticks;
    std::uint32_t tick = 0;
    // The fixed seed gives the same taps in each run, so the measured size does not vary.
    std::mt19937 rng(5);
    for (std::uint32_t x = 0; x < 150; x += 2)
        for (std::uint32_t y = 0; y < 150; ++y) {  // a column drag, a few cells a tick
            cells.push_back(x * 150 + y);
            ticks.push_back(tick + static_cast<std::uint32_t>(cells.size()) / 4);
        }
    // The drags end at tick 11250 / 4 = 2812; starting the fill at 2912 keeps the ticks from going
    // back.
    tick += static_cast<std::uint32_t>(cells.size()) / 4 + 100;
    for (std::uint32_t y = 0; y < 150; ++y)
        for (std::uint32_t x = 1; x < 150; x += 2) {  // a fill, row by row, one tick
            // Neighbours in the fill are two columns, 300 cells, apart, and each new row jumps
            // back almost the whole picture.
            cells.push_back(x * 150 + y);
            ticks.push_back(tick);
        }
    for (int i = 0; i < 2000; ++i) {  // taps anywhere, ten ticks apart
        tick += 10;
        // Drags and fill have already covered all 22500 cells, so each tap repeats one: a cell may
        // occur more than once in a recording.
        cells.push_back(static_cast<std::uint32_t>(rng() % 22500));
        ticks.push_back(tick);
    }
    std::vector<std::uint8_t> b = EncodeRecordingHeader(header);
    const std::size_t headerSize = b.size();
    RecordingCursor cursor;
    for (std::size_t at = 0; at < cells.size(); at += 700) {  // a save point every 700 cells
        const std::size_t n = std::min<std::size_t>(700, cells.size() - at);
        EncodeRecordingChunk(std::span(cells).subspan(at, n), std::span(ticks).subspan(at, n), cursor, b);
    }
    // The header is left out but the cost of each chunk's own framing counts: 24500 cells in 35
    // chunks must stay under 73500 bytes.
    const double perCell = static_cast<double>(b.size() - headerSize) / static_cast<double>(cells.size());
    EXPECT_LT(perCell, 3.0);
    const std::optional<ColoringRecording> r = ParseRecording(b);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cells, cells);
    EXPECT_EQ(r->ticks, ticks);
}

// Points the shared data folder at a fresh directory for each test. RecordingPath must be called
// inside the test body, after SetUp, to give a path in it. The directory is a member, so it
// outlives TearDown and is removed only after the folder setting is reset.
class ColoringRecorderTest : public ::testing::Test {
protected:
    void SetUp() override { engine::DataFolder::Set(dir.path()); }
    void TearDown() override { engine::DataFolder::Reset(); }
    engine_test::TempDir dir;
};

TEST_F(ColoringRecorderTest, SavePointsAppendAndALaterVisitGoesOn) {
    const std::filesystem::path path = RecordingPath(kHeader.list, 7);
    EXPECT_EQ(path.filename(), "Animals-7.rec");
    ColoringRecorder rec;
    rec.Open(path, kHeader, true);
    rec.Save();
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing colored, nothing written";
    // Ticks are tenths of a second from the first cell, rounded down: 5.00 and 5.01 give 0, 5.31
    // gives 3 and 9.0 gives 40.
    rec.Record(10, 5.00);
    rec.Record(11, 5.01);  // the same tick: one burst
    rec.Record(12, 5.31);
    rec.Save();
    rec.Record(40, 9.0);
    rec.Save();
    rec.Close();

    ColoringRecorder again;  // the next run: its clock starts from 0 again
    again.Open(path, kHeader, false);
    // The clock reads less than before, but the recording goes on one tick after its last: 40
    // becomes 41.
    again.Record(41, 0.2);
    again.Save();
    const std::optional<ColoringRecording> r = ReadRecording(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cells, (std::vector<std::uint32_t>{10, 11, 12, 40, 41}));
    EXPECT_EQ(r->ticks, (std::vector<std::uint32_t>{0, 0, 3, 40, 41}));
}

TEST_F(ColoringRecorderTest, AppendsAfterATornTailAndKeepsWhatCameBefore) {
    const std::filesystem::path path = RecordingPath("Animals", 7);
    ColoringRecorder rec;
    rec.Open(path, kHeader, true);
    for (std::uint32_t c = 0; c < 20; ++c) rec.Record(c, 1.0);
    rec.Save();
    const std::size_t whole = FileBytes(path).size();
    for (std::uint32_t c = 20; c < 40; ++c) rec.Record(c, 2.0);
    rec.Save();
    rec.Close();
    // A kill part way through the second append.
    std::vector<std::uint8_t> b = FileBytes(path);
    // Keeps the first save whole and seven bytes of the second.
    b.resize(whole + 7);
    WriteBytes(path, b);

    ColoringRecorder next;
    next.Open(path, kHeader, false);
    next.Record(500, 0.0);
    next.Save();
    const std::optional<ColoringRecording> r = ReadRecording(path);
    ASSERT_TRUE(r);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t c = 0; c < 20; ++c) expected.push_back(c);
    expected.push_back(500);
    EXPECT_EQ(r->cells, expected);
    // The torn bytes must be cut off before the append. Left in place, they would stop the parser
    // ahead of the new chunk and cell 500 would never be read.
    EXPECT_EQ(r->validBytes, FileBytes(path).size());
}

TEST_F(ColoringRecorderTest, ADamagedFileIsSetAsideAndAnotherPicturesIsReplaced) {
    const std::filesystem::path path = RecordingPath("Animals", 7);
    WriteBytes(path, {'n', 'o', 't', ' ', 'o', 'u', 'r', 's'});
    ColoringRecorder rec;
    // The unreadable file is renamed already on opening, before anything is recorded, so its bytes
    // are kept and the path is free for the new recording.
    rec.Open(path, kHeader, false);
    EXPECT_TRUE(std::filesystem::exists(dir / "Animals-7.rec.damaged-1"));
    rec.Record(3, 0.0);
    rec.Save();
    ASSERT_TRUE(ReadRecording(path));
    EXPECT_EQ(ReadRecording(path)->cells, std::vector<std::uint32_t>{3});

    // The list now has another picture in that place: its recording starts anew.
    const RecordingHeader other{"Animals", 8, 40, 30};
    // The same recorder is opened again without Close; nothing is pending, as the save above has
    // written cell 3.
    rec.Open(path, other, false);
    rec.Record(9, 0.0);
    rec.Save();
    const std::optional<ColoringRecording> r = ReadRecording(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->header, other);
    EXPECT_EQ(r->cells, std::vector<std::uint32_t>{9});
}

TEST_F(ColoringRecorderTest, RestartStartsANewRecordingAndAFailedSaveKeepsTheCells) {
    const std::filesystem::path path = RecordingPath("Animals", 7);
    ColoringRecorder rec;
    rec.Open(path, kHeader, true);
    rec.Record(1, 0.0);
    rec.Save();
    // Removes the file at once instead of waiting for the next save.
    rec.Restart();
    EXPECT_FALSE(std::filesystem::exists(path));
    rec.Record(2, 0.0);
    // The file's place is taken by a folder: the save fails and the cell waits.
    std::filesystem::create_directory(path);
    EXPECT_ANY_THROW(rec.Save());
    // A cell leaves the pending list only once it is written, so the same Save can be repeated
    // after a failure without losing or doubling it.
    EXPECT_EQ(rec.pending(), 1u);
    std::filesystem::remove(path);
    rec.Save();
    EXPECT_EQ(ReadRecording(path)->cells, std::vector<std::uint32_t>{2});
}

TEST_F(ColoringRecorderTest, RecordingACellNeedsNoNewStorage) {
    ColoringRecorder rec;
    rec.Open(RecordingPath("Animals", 7), kHeader, true);
    // Every cell of the picture, each once, fits the room taken when the picture was opened;
    // a cell outside the picture is not recorded.
    for (std::uint32_t c = 0; c < 1200; ++c) rec.Record(c, c * 0.01);
    rec.Record(1200, 20.0);
    // No save has run, so pending counts every cell taken; cell 1200, the first index past the
    // end, was passed over without an error.
    EXPECT_EQ(rec.pending(), 1200u);
}

TEST_F(ColoringRecorderTest, AFileWrittenMeanwhileByAnotherHandIsAppendedToAsItNowIs) {
    const std::filesystem::path path = RecordingPath("Animals", 7);
    ColoringRecorder rec;
    rec.Open(path, kHeader, true);
    rec.Record(1, 0.0);
    rec.Save();
    // A backup restored meanwhile: the same picture's recording, longer than this one's.
    std::vector<std::uint8_t> other = EncodeRecordingHeader(kHeader);
    RecordingCursor cursor;
    const std::vector<std::uint32_t> cells{100, 101, 102}, ticks{0, 0, 5};
    EncodeRecordingChunk(cells, ticks, cursor, other);
    WriteBytes(path, other);
    rec.Record(2, 1.0);
    // The recorder is still open and last saw its own shorter file. It must append at the end of
    // the file now there; a remembered position would fall inside the restored data.
    rec.Save();
    std::optional<ColoringRecording> r = ReadRecording(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cells, (std::vector<std::uint32_t>{100, 101, 102, 2}));
    EXPECT_EQ(r->validBytes, FileBytes(path).size());
    // Gone meanwhile: what is recorded since starts it anew.
    std::filesystem::remove(path);
    rec.Record(3, 2.0);
    rec.Save();
    r = ReadRecording(path);
    ASSERT_TRUE(r);
    // Cells 1 and 2 do not come back: once saved they are no longer held, so the new file starts
    // with cell 3 alone.
    EXPECT_EQ(r->cells, std::vector<std::uint32_t>{3});
}

}  // namespace
}  // namespace app
