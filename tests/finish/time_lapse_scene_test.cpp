// The time-lapse of a finished picture, from the finished actions and from the share screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/finish/share_controller.hpp"
#include "app/finish/time_lapse_controller.hpp"
#include "app/finish/time_lapse_gif.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "engine/io/read_file.hpp"
#include "tests/finish/finish_fixture.hpp"
#include "tests/finish/time_lapse_fixture.hpp"

namespace app::test {
namespace {

// Adds to the finish fixture the steps these tests share: wait for the save, find the GIF, compare
// its last frame with the record.
class TimeLapseSceneTest : public FinishTest {
public:
    // Frames go on (the interface stays live) until the time-lapse is in the gallery.
    void RunUntilSaved() {
        // The deadline turns a save that never ends into a failed check instead of a hung test. It
        // uses the steady clock, so the wall time that a test sets for the runner has no part in
        // it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        runner->RunFrames(1);
        while (TimeLapseController::timeLapseController->busy() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            runner->RunFrames(1);
        }
        runner->RunFrames(1);
        // A fatal check here leaves this helper but not the test that called it, so later checks
        // still run.
        ASSERT_FALSE(TimeLapseController::timeLapseController->busy());
    }

    std::filesystem::path Album() const { return temp.path() / "Pictures" / "PixelArt"; }

    // The one GIF in the album, decoded.
    ShownGif SavedGif() {
        std::vector<std::filesystem::path> gifs;
        for (const auto& e : std::filesystem::directory_iterator(Album()))
            if (e.path().extension() == ".gif") gifs.push_back(e.path());
        // ASSERT cannot be used in a function that returns a value. With no GIF the result is an
        // empty animation, which ExpectPicture then rejects.
        EXPECT_EQ(gifs.size(), 1u);
        if (gifs.empty()) return {};
        return DecodeShownGif(engine::ReadFileBytes(gifs.front(), 8u << 20));
    }

    // The last frame shows every cell as the record does.
    static void ExpectPicture(const ShownGif& gif, const PixelArtPhotoHolder& r) {
        ASSERT_FALSE(gif.frames.empty());
        const TimeLapseSize s = TimeLapseSizeFor(r.width, r.height);
        ASSERT_EQ(gif.width, s.canvasWidth);
        for (int x = 0; x < r.width; ++x)
            for (int y = 0; y < r.height; ++y) {
                const std::size_t c = PixelArtPhotoHolder::CellIndex(x, y, r.height);
                // Samples the middle pixel of the cell. With 3 pixels a cell and a left margin of
                // 15, column 2 gives 15 + 6 + 1 = 22.
                const int px = s.left + x * s.cellPixels + s.cellPixels / 2;
                // The record counts y from the bottom and the GIF from the top, so the highest y
                // lands in the first row.
                const int py = s.top + (r.height - 1 - y) * s.cellPixels + s.cellPixels / 2;
                EXPECT_EQ(gif.At(gif.frames.size() - 1, px, py), ExpectedCell(r, c, r.isColored[c])) << x << "," << y;
            }
    }
};

TEST_F(TimeLapseSceneTest, TheFinishedActionsSaveTheTimeLapseToTheGalleryWithTheToast) {
    FinishAndContinue();
    // Nine hours past midnight, which is where the 09-00 in the expected file name comes from. The
    // clock must be set before the button is pressed.
    runner->SetWallTime(engine::WallClock::TimePoint(std::chrono::hours(24 * 20000 + 9)));
    Press((std::string(kActions) + "/Row/TimeLapseButton").c_str());
    RunUntilSaved();
    EXPECT_TRUE(std::filesystem::exists(Album() / "PixelArt_09-00.gif"));
    EXPECT_EQ(device->toasts, std::vector<std::string>{"Time-lapse saved to gallery."});
    EXPECT_TRUE(Showing(kActions));
    const ShownGif gif = SavedGif();
    EXPECT_LE(gif.frames.size(), 100u);
    ExpectPicture(gif, *PixelArt::pixelArt->holder);
}

TEST_F(TimeLapseSceneTest, TheShareScreenFromMyWorksSavesThePicturesTimeLapseAsItStands) {
    auto record = SmallPicture();
    // Two cells make an unfinished picture, so the GIF has to show the rest in gray.
    record->isColored[0] = record->isColored[5] = 1;
    record->isStarted = true;
    // Puts the record at list 0, position 0, the place that the two static selections below point
    // to. All three must be set before ShareClicked.
    AllCategoriesController::allCategoriesController->multiHolder[0].newHolder[0] = record;
    MyWorksChooseActionDialog::currentCategory = 0;
    MyWorksChooseActionDialog::currentPhoto = 0;
    MyWorksChooseActionDialog::myWorksChooseActionDialog->ShareClicked();
    runner->RunFrames(1);
    ASSERT_TRUE(Showing("ShareScreen/Panel/Offers/TimeLapseButton"));
    Press("ShareScreen/Panel/Offers/TimeLapseButton");
    RunUntilSaved();
    EXPECT_EQ(device->toasts, std::vector<std::string>{"Time-lapse saved to gallery."});
    const ShownGif gif = SavedGif();
    // Two moments and the opening gray give three frames: no cells, one cell, both cells.
    EXPECT_EQ(gif.frames.size(), 3u) << "two cells, each its own moment, and the end held";
    ExpectPicture(gif, *record);
}

TEST_F(TimeLapseSceneTest, AGalleryThatCannotTakeItShowsNoToast) {
    FinishAndContinue();
    // The parent folder has to exist, or the stream below would fail to open without a word and
    // nothing would block the album.
    std::filesystem::create_directories(Album().parent_path());
    // A plain file with the album's name keeps a folder from being created there, so the save
    // cannot succeed.
    std::ofstream(Album().string()) << "not a folder";
    Press((std::string(kActions) + "/Row/TimeLapseButton").c_str());
    // Waits for the controller to stop being busy, which has to happen after a failed save as
    // well.
    RunUntilSaved();
    EXPECT_TRUE(device->toasts.empty());
}

}  // namespace
}  // namespace app::test
