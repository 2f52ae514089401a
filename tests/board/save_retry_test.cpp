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

}  // namespace
}  // namespace app::test
