#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/data/save_retry.hpp"
#include "app/data/user_notice.hpp"
#include "app/data/utils.hpp"
#include "tests/board/board_fixture.hpp"

namespace app::test {
namespace {

class SaveRetryTest : public BoardTest {
protected:
    void SetUp() override {
        SaveRetry::Clear();
        UserNotice::SetShower([this](const std::string& text) { told.push_back(text); });
        BoardTest::SetUp();
    }
    void TearDown() override {
        BoardTest::TearDown();
        UserNotice::SetShower(nullptr);
        SaveRetry::Clear();
    }
    std::vector<std::string> told;
};

// A failed save of progress was once only a log line, and the list was not written again
// unless the same list was saved later.
TEST_F(SaveRetryTest, AFailedSaveTellsTheUserAndIsTriedAgainAtTheNextSavePoint) {
    Utils utils;
    auto record = Picture({"00"});
    Open(record);
    Press(0, 0);
    const std::filesystem::path animals = Utils::SavedFilePath("Animals");
    std::filesystem::create_directories(animals / "blocker");
    Close();
    EXPECT_EQ(told, std::vector<std::string>{SaveRetry::kFailedText});
    EXPECT_EQ(SaveRetry::pending(), std::set<int>{0});

    // The disk has room again; the user colors a picture of another list and leaves it.
    std::filesystem::remove_all(animals);
    gallery->multiHolder[1].newHolder = {Picture({"0"})};
    PixelArt::currentCategory = 1;
    PixelArt::currentImage = 0;
    screen->SetActive(true);
    Close();

    EXPECT_TRUE(SaveRetry::pending().empty());
    EXPECT_EQ(told.size(), 1u) << "nothing more to tell";
    ASSERT_TRUE(std::filesystem::is_regular_file(animals));
    const PixelArtPhotoHolderMulti saved = utils.GetDataFromSavedBYTES("Animals");
    ASSERT_EQ(saved.newHolder.size(), 1u);
    EXPECT_EQ(saved.newHolder[0]->isColored, record->isColored);
    EXPECT_TRUE(std::filesystem::is_regular_file(Utils::SavedFilePath("Food")));
}

// The board once saved its record into whatever slot the statics named as it was left; a run
// script's `open` moved them first, and the board's picture landed over another one.
TEST_F(BoardTest, LeavingTheBoardSavesIntoItsOwnSlotAndNeverOverAnotherPicture) {
    auto first = Picture({"00"});
    auto second = Picture({"0.1"});
    gallery->multiHolder[0].newHolder = {nullptr, second};
    Open(first, 0);
    Press(0, 0);
    PixelArt::currentImage = 1;  // the next picture is chosen before the board goes
    Close();
    ASSERT_EQ(gallery->multiHolder[0].newHolder.size(), 2u);
    EXPECT_EQ(gallery->multiHolder[0].newHolder[0], first);
    EXPECT_EQ(gallery->multiHolder[0].newHolder[1], second);
    Utils utils;
    const PixelArtPhotoHolderMulti saved = utils.GetDataFromSavedBYTES("Animals");
    ASSERT_EQ(saved.newHolder.size(), 2u);
    EXPECT_EQ(saved.newHolder[0]->isColored, first->isColored);
    EXPECT_EQ(saved.newHolder[1]->fields, second->fields);

    // A slot that came to hold another picture while the board was shown is not written over.
    Open(first, 0);
    auto other = Picture({"1"});
    gallery->multiHolder[0].newHolder[0] = other;
    Close();
    EXPECT_EQ(gallery->multiHolder[0].newHolder[0], other);
}

// A list whose saved copy could not be read at start was once set aside and replaced at the next
// save; now its save is refused, the user hears why, and no later save point tries again.
TEST_F(SaveRetryTest, AListWhoseSavedCopyCouldNotBeReadIsNeverSavedOverIt) {
    auto record = Picture({"00"});
    Open(record);
    gallery->multiHolder[0].unreadSavedFile = "cannot open Animals.dat: Too many open files";
    Press(0, 0);
    Close();
    EXPECT_EQ(told, std::vector<std::string>{SaveRetry::kKeptText});
    EXPECT_TRUE(SaveRetry::pending().empty());
    EXPECT_FALSE(std::filesystem::exists(Utils::SavedFilePath("Animals")));
}

// Found at start, before the overlay exists, the notice waits for it instead of going to the log alone.
TEST(UserNoticeWhenShown, WaitsForTheOverlayAndIsToldOnce) {
    std::vector<std::string> told;
    UserNotice::SetShower(nullptr);
    UserNotice::TellWhenShown([] { return std::string("kept"); });
    UserNotice::SetShower([&](const std::string& text) { told.push_back(text); });
    UserNotice::SetShower([&](const std::string& text) { told.push_back(text); });
    EXPECT_EQ(told, std::vector<std::string>{"kept"});
    UserNotice::TellWhenShown([] { return std::string("at once"); });
    EXPECT_EQ(told, (std::vector<std::string>{"kept", "at once"}));
    UserNotice::SetShower(nullptr);
}

}  // namespace
}  // namespace app::test
