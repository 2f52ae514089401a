// One run of the app binary that finishes a picture, decorates it and saves it to the pictures
// folder, as a user would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/data/pixel_art_photo_holder_multi.hpp"
#include "app/data/utils.hpp"
#include "app/finish/time_lapse_gif.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/read_file.hpp"
#include "engine/render/image_codec.hpp"
#include "tests/finish/time_lapse_fixture.hpp"
#include "tests/engine/io_temp_dir.hpp"
#include "tests/platform/returning_user.hpp"

namespace {

// Single quotes keep the shell from splitting or expanding the path, which must not contain a
// single quote itself.
std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Taps in the 1080 x 1920 units of the layouts.
constexpr const char* kScript = R"(ready
open 0 0
frames 10
key back
frames 5
tap 675 1608
wait 4
tap 675 1608
wait 8
tap 540 1560
wait 1
key back
frames 5
tap 135 1700
wait 1
tap 540 1236
wait 0.3
tap 524 1423
wait 0.3
tap 852 1236
wait 0.3
tap 524 1423
wait 0.3
tap 790 1720
wait 0.5
tap 386 1700
wait 1
state state.json
quit
)";

// Runs the real binary as a child process on a seeded data folder, then judges it by its exit
// code, its output and the pixels of the one picture it saved.
TEST(FinishRun, FinishesDecoratesAndSavesAPictureToThePicturesFolder) {
    engine_test::TempDir dir;
    std::ofstream(dir / "run.txt") << kScript;
    SeedReturningUser(dir / "data");
    const std::filesystem::path binary = std::filesystem::path(PIXELART_BINARY_DIR) / "bin" / "pixelart";
    // The cd comes first so that run.txt, out.txt and state.json, all given as relative names,
    // land in the temporary folder. XDG_PICTURES_DIR keeps the saved picture there as well, and
    // timeout ends a hung run after 180 seconds with a nonzero exit code, which fails the check
    // below.
    const std::string cmd = "cd " + Quoted(dir.path()) + " && SDL_AUDIODRIVER=dummy XDG_PICTURES_DIR=" + Quoted(dir / "Pictures") +
                            " timeout 180 " + Quoted(binary) + " --headless --data-dir " + Quoted(dir / "data") +
                            " --script run.txt " + kPassStartUp + " > out.txt 2>&1";
    // system returns a wait status rather than the exit code, hence the WIFEXITED and WEXITSTATUS
    // pair. The output is read before that check so that a failure can print it.
    const int rc = std::system(cmd.c_str());
    std::ifstream out(dir / "out.txt");
    const std::string log{std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << log;

    std::filesystem::path saved;
    // The folder is new, so whatever it holds came from this run. If the app never created it, the
    // iterator throws and the test fails there.
    for (const auto& e : std::filesystem::directory_iterator(dir / "Pictures" / "PixelArt")) saved = e.path();
    ASSERT_FALSE(saved.empty()) << log;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(saved.filename().string().rfind("PixelArt_", 0), 0u);
    EXPECT_EQ(saved.filename().string().find(':'), std::string::npos);
    const auto img = engine::LoadImageFile(saved);
    ASSERT_EQ(img.width, 1080);
    ASSERT_EQ(img.height, 960);
    // Finds a pixel's four RGBA bytes in the row-by-row buffer: (120, 480) starts at byte (480 *
    // 1080 + 120) * 4 = 2074080. The fixed 1080 holds only because the width was asserted above.
    auto at = [&](int x, int y) { return &img.rgba[(static_cast<std::size_t>(y) * 1080 + static_cast<std::size_t>(x)) * 4]; };
    // The corner shows the peach background, the left border the gilt frame, opaque throughout.
    const std::uint8_t* corner = at(8, 8);
    EXPECT_NEAR(corner[0], 0xFF, 6);
    EXPECT_NEAR(corner[1], 0xE4, 6);
    EXPECT_NEAR(corner[2], 0xD6, 6);
    const std::uint8_t* frame = at(120, 480);
    // Blue tells the frame from its neighbours: the peach has 0xD6, or 214, and white has 255,
    // both over the limit of 180.
    EXPECT_GT(frame[0], 150);
    EXPECT_LT(frame[2], 180) << "gold, not the peach background or the board's white mat";
    for (int x = 0; x < 1080; x += 97) EXPECT_EQ(at(x, 900)[3], 255);
    EXPECT_NE(log.find("saved "), std::string::npos);
}

// Finishes the first picture with two tornadoes, then saves its time-lapse from the finished
// actions; the GIF's last frame is the saved picture, cell for cell.
constexpr const char* kTimeLapseScript = R"(ready
open 0 0
frames 10
key back
frames 5
tap 675 1608
wait 4
tap 675 1608
wait 8
tap 540 1560
wait 1
key back
frames 5
tap 694 1700
wait 3
state state.json
quit
)";

// Compares two results of the same run: the GIF in the pictures folder and the picture data the
// app saved, which this process loads again after the app has quit.
TEST(FinishRun, FinishesAPictureAndSavesItsTimeLapse) {
    engine_test::TempDir dir;
    std::ofstream(dir / "run.txt") << kTimeLapseScript;
    SeedReturningUser(dir / "data");
    const std::filesystem::path binary = std::filesystem::path(PIXELART_BINARY_DIR) / "bin" / "pixelart";
    const std::string cmd = "cd " + Quoted(dir.path()) + " && SDL_AUDIODRIVER=dummy XDG_PICTURES_DIR=" + Quoted(dir / "Pictures") +
                            " timeout 180 " + Quoted(binary) + " --headless --data-dir " + Quoted(dir / "data") +
                            " --script run.txt " + kPassStartUp + " > out.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream out(dir / "out.txt");
    const std::string log{std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << log;

    std::filesystem::path saved;
    for (const auto& e : std::filesystem::directory_iterator(dir / "Pictures" / "PixelArt")) saved = e.path();
    // An empty path has no extension, so this also fails when nothing was saved.
    ASSERT_EQ(saved.extension(), ".gif") << log;
    EXPECT_EQ(saved.filename().string().rfind("PixelArt_", 0), 0u);
    const app::test::ShownGif gif = app::test::DecodeShownGif(engine::ReadFileBytes(saved, 8u << 20));
    ASSERT_FALSE(gif.frames.empty());
    // Recorded as it was colored: the first tornado, the second, then the end held.
    EXPECT_EQ(gif.frames.size(), 3u);
    EXPECT_EQ(gif.delays.back(), app::kTimeLapseHoldCentis);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "Animals-0.rec"));

    // The data folder is a process-wide setting. It must point at the app's folder before the list
    // is loaded, and is reset straight after so that later tests do not read from here.
    engine::DataFolder::Set(dir / "data");
    app::Utils utils;
    const app::PixelArtPhotoHolderMulti list = utils.GetDataFromSavedBYTES("Animals");
    engine::DataFolder::Reset();
    ASSERT_FALSE(list.newHolder.empty());
    const app::PixelArtPhotoHolder& r = *list.newHolder[0];
    ASSERT_TRUE(r.isFinished);
    const app::TimeLapseSize s = app::TimeLapseSizeFor(r.width, r.height);
    ASSERT_EQ(gif.width, s.canvasWidth);
    for (int x = 0; x < r.width; ++x)
        for (int y = 0; y < r.height; ++y) {
            const std::size_t c = app::PixelArtPhotoHolder::CellIndex(x, y, r.height);
            // Samples the middle of each cell, clear of its edges. The picture counts rows from
            // the bottom and the GIF from the top, so y is flipped: with 10 rows of 8-pixel cells,
            // y = 0 is sampled at top + 9 * 8 + 4 = top + 76, and y = 9 at top + 4.
            const int px = s.left + x * s.cellPixels + s.cellPixels / 2;
            const int py = s.top + (r.height - 1 - y) * s.cellPixels + s.cellPixels / 2;
            EXPECT_EQ(gif.At(gif.frames.size() - 1, px, py), app::test::ExpectedCell(r, c, true)) << x << "," << y;
        }
}

}  // namespace
