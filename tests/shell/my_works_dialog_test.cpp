#include "app/board/pixel_art.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/shell/dialog_controller.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace app::test {
namespace {

constexpr const char* kCard = "DialogLayer/MyWorksDialog/Card/";

TEST_F(ShellTest, MyWorksTileOpensTheActionDialogAndContinueOpensThePicture) {
    AllCategoriesController& gallery = *AllCategoriesController::allCategoriesController;
    gallery.OpenChooseActionDialogMyWorks("Animals2");
    runner->RunFrames(2);
    ASSERT_TRUE(Showing("DialogLayer/MyWorksDialog"));
    EXPECT_TRUE(Showing((std::string(kCard) + "Continue").c_str()));
    EXPECT_FALSE(Showing((std::string(kCard) + "Customize").c_str()));
    EXPECT_FALSE(Showing((std::string(kCard) + "Actions/Delete").c_str()));
    EXPECT_TRUE(Showing((std::string(kCard) + "Actions/Share").c_str()));
    EXPECT_TRUE(Showing((std::string(kCard) + "Actions/Restart").c_str()));

    MyWorksChooseActionDialog::coloringClickedFromMyWorks = false;
    Press((std::string(kCard) + "Continue").c_str());
    runner->RunFrames(3);
    EXPECT_FALSE(Showing("DialogLayer/MyWorksDialog"));
    EXPECT_TRUE(MyWorksChooseActionDialog::coloringClickedFromMyWorks);
    EXPECT_EQ(gallery.nameOfCurrentPhoto, "Animals2");
    EXPECT_EQ(PixelArt::currentImage, 2);
    MyWorksChooseActionDialog::coloringClickedFromMyWorks = false;
}

TEST_F(ShellTest, TheActionDialogsCloseButtonClosesIt) {
    AllCategoriesController::allCategoriesController->OpenChooseActionDialogMyWorks("Anime0");
    runner->RunFrames(2);
    ASSERT_TRUE(Showing("DialogLayer/MyWorksDialog"));
    Press((std::string(kCard) + "Close").c_str());
    runner->RunFrames(2);
    EXPECT_FALSE(Showing("DialogLayer/MyWorksDialog"));
}

}  // namespace
}  // namespace app::test
