/*
 * Plays through the My Works list and its action dialog on a running shell, pressing buttons by
 * their scene path and reading back what the scene shows. Several tests first make a picture count
 * as started by coloring one cell at a set clock time, then open the list from the footer. From
 * there they follow a tile into the dialog and on to the customize controls, the share screen or
 * deletion. The clock times matter because the list is ordered by them.
 */
#include <chrono>

#include "app/board/pixel_art.hpp"
#include "app/finish/custimize_controls.hpp"
#include "app/finish/share_controller.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/gallery/picture_titles.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/language.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace app::test {
namespace {

// Ends in a slash, so a child's name is appended as it is; kMyWorksTiles below has none, and its
// users add one.
constexpr const char* kCard = "DialogLayer/MyWorksDialog/Card/";
constexpr const char* kMyWorksTiles = "MyWorksScreen/List/Viewport/Content";

using namespace std::chrono;

class MyWorksScreenTest : public ShellTest {
public:
    static AllCategoriesController& Gallery() { return *AllCategoriesController::allCategoriesController; }
    // Opens the picture and colors its first cell at hh:00 on 2026-12-23.
    void ColorOneCell(int category, int index, int hour) {
        // sys_days counts from midnight UTC, so hour 10 sets the clock to 10:00 UTC that day.
        // Later hours give newer pictures, which the tests on list order rely on.
        runner->SetWallTime(system_clock::time_point(sys_days(2026y / December / 23).time_since_epoch() + hours(hour)));
        ASSERT_EQ(Gallery().OpenPictureByCode(category, index), "");
        runner->RunFrames(2);
        const auto record = Gallery().RecordAt(category, index);
        ASSERT_TRUE(record && PixelArt::pixelArt);
        // Scans column by column and takes the first cell whose number is not negative; a negative
        // one has no color to fill.
        for (int x = 0; x < record->width; ++x)
            for (int y = 0; y < record->height; ++y)
                if (const int number = record->fields[PixelArtPhotoHolder::CellIndex(x, y, record->height)]; number >= 0) {
                    PixelArt::pixelArt->DidColorOneField(number, x, y);  // as a tap on it does
                    return;
                }
        FAIL() << "no cell to color";
    }
    // Names the tiles in child order. Nodes waiting for destruction and nodes switched off can
    // still hang under the content node, so both are left out. activeSelf asks about the tile
    // alone, so hiding the whole screen does not empty the result; a missing content node does.
    static std::vector<std::string> ListedTiles() {
        std::vector<std::string> out;
        if (engine::Node* holder = engine::Node::FindInScenes(kMyWorksTiles))
            for (const auto& c : holder->children())
                if (!c->isPendingDestroy() && c->activeSelf()) out.push_back(c->name);
        return out;
    }
    // A missing node or one without a text component gives a marker instead of an empty string, so
    // a wrong path is not taken for a blank text.
    static std::string TextAt(const std::string& path) {
        engine::Node* n = engine::Node::FindInScenes(path);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text.get() : "<none>";
    }
};

// A language change rebuilds the scene while the board may be showing; the board leaves as the
// old scene is torn down and refreshes its picture's tiles then. Nothing of it may be lost: the
// picture is listed after the rebuild, newest first.
TEST_F(MyWorksScreenTest, ListsStartedPicturesNewestFirstAlsoAfterALanguageChangeOnTheBoard) {
    // Category 0 is Animals and category 1 is Anime, as the tile names below show: Animals2 is
    // colored at 10:00 and left, Anime0 at 11:00 and kept on the board while the language changes.
    // Newest first therefore puts Anime0 ahead.
    ColorOneCell(0, 2, 10);
    Back();
    ColorOneCell(1, 0, 11);
    Language::SetNewLanguage("ENGLISH");
    runner->RunFrames(3);
    Press("ShellBars/Footer/myWorksButton");
    runner->RunFrames(2);
    ASSERT_TRUE(Showing("MyWorksScreen/List"));
    EXPECT_FALSE(Showing("MyWorksScreen/Empty"));
    EXPECT_EQ(ListedTiles(), (std::vector<std::string>{"Anime0", "Animals2"}));

    // A tile opens the dialog with the picture's preview, name, size and progress.
    engine::Canvas::ForceUpdateCanvases();
    Press((std::string(kMyWorksTiles) + "/Animals2").c_str());
    runner->RunFrames(2);
    ASSERT_TRUE(Showing("DialogLayer/MyWorksDialog"));
    const auto record = Gallery().RecordAt(0, 2);
    const std::string name = PictureTitles::Shipped().Of("Animals", 2);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(TextAt(std::string(kCard) + "Title"), name);
    const auto thumb = PhotoTileController::MakeThumbnail(*record);
    // One cell is colored, and transparent cells do not count towards the whole: a 20x20 picture
    // with 100 of them would ask for 1 of 300.
    const int percent = PhotoTileController::Percent(1, record->width * record->height - thumb.transparent);
    EXPECT_EQ(TextAt(std::string(kCard) + "Details"), std::to_string(record->width) + "x" + std::to_string(record->height) + " · " +
                                                          std::to_string(record->colors.size()) + " colors · " +
                                                          std::to_string(percent) + "% colored");
    auto* preview = engine::Node::FindInScenes(std::string(kCard) + "Preview/Picture")->GetComponent<engine::RawImage>();
    ASSERT_TRUE(preview && preview->texture.get());
    EXPECT_EQ(preview->texture.get()->width(), record->width);
}

// Closing the app with a newly started picture on the board: the board saves it as the scene is
// torn down, its refresh builds no tile from the dying templates, and the next start lists it.
TEST_F(MyWorksScreenTest, APictureLeftOnTheBoardAtCloseIsListedAtTheNextStart) {
    ColorOneCell(0, 0, 10);
    {
        // The capture has its own block and is declared before the reset, so it hears what the
        // teardown logs and is gone before the restart.
        engine::ScopedLogCapture log;
        // Destroys the running app with the board still open; runner is empty from here until
        // Restart makes a new one.
        runner.reset();
        EXPECT_FALSE(log.Contains("out of range", engine::LogLevel::Warn));
    }
    Restart();
    Press("ShellBars/Footer/myWorksButton");
    runner->RunFrames(2);
    EXPECT_EQ(ListedTiles(), std::vector<std::string>{"Animals0"});
}

TEST_F(MyWorksScreenTest, AFinishedPictureIsCustomizedAndSharedFromTheDialogAndBackReturnsToMyWorks) {
    ColorOneCell(0, 1, 10);
    PixelArt::pixelArt->ColorAllFields();
    runner->RunSeconds(1);
    Back();
    Press("ShellBars/Footer/myWorksButton");
    runner->RunFrames(2);
    const std::string tile = std::string(kMyWorksTiles) + "/Animals1";
    EXPECT_FALSE(Showing((tile + "/PhotoMark").c_str())) << "a catalogue picture has no camera mark";
    Press(tile.c_str());
    runner->RunFrames(2);
    ASSERT_TRUE(Showing((std::string(kCard) + "Customize").c_str()));
    // The rounded fill runs the whole track for a finished picture.
    ASSERT_TRUE(Showing((std::string(kCard) + "Progress/Fill").c_str()));
    // The fill's right anchor is its share of the track, so 1.0 reaches the end and a half-filled
    // bar would stand at 0.5.
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(View((std::string(kCard) + "Progress/Fill").c_str()))->anchorMax().x, 1.0f);
    Press((std::string(kCard) + "Customize").c_str());
    runner->RunFrames(2);
    EXPECT_TRUE(Showing("ColoringScreen"));
    EXPECT_EQ(PixelArt::currentImage, 1);
    ASSERT_TRUE(CustimizeControls::custimizeControls);
    EXPECT_TRUE(CustimizeControls::custimizeControls->node()->activeInHierarchy());
    EXPECT_FALSE(PixelArt::pixelArt->colorsObject->activeInHierarchy());
    Back();
    EXPECT_TRUE(Showing("MyWorksScreen"));

    Press(tile.c_str());
    runner->RunFrames(2);
    Press((std::string(kCard) + "Actions/Share").c_str());
    runner->RunFrames(2);
    ASSERT_TRUE(ShareController::shareController);
    EXPECT_TRUE(ShareController::shareController->node()->activeInHierarchy());
    // Compares pointers: the share screen must hold the gallery's own record and not a copy with
    // the same pixels.
    EXPECT_EQ(ShareController::shareController->holder, Gallery().RecordAt(0, 1));
    EXPECT_FALSE(Showing("MyWorksScreen"));
    Back();
    EXPECT_TRUE(Showing("MyWorksScreen"));
    EXPECT_TRUE(Showing("DialogLayer/MyWorksDialog"));
}

TEST_F(MyWorksScreenTest, AnOwnPictureIsNamedAsOneAndItsDialogDeletesIt) {
    auto own = std::make_shared<PixelArtPhotoHolder>();
    // A 4x4 checkerboard: even x + y gives blue, odd gives red. That is where the size and the 2
    // colors in the Details text below come from.
    own->InitializeFromPixels(4, 4, [](int x, int y) { return (x + y) % 2 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 1, 1}; }, 7);
    own->isFromDevice = true;
    Gallery().AddCustomHolderToMulti(own);  // as the camera does: it opens on the board
    runner->RunFrames(2);
    Back();
    Press("ShellBars/Footer/myWorksButton");
    runner->RunFrames(2);
    // An own picture is listed without a single colored cell, hence the 0% further down.
    ASSERT_EQ(ListedTiles(), (std::vector<std::string>{"customImage0"}));
    EXPECT_TRUE(Showing((std::string(kMyWorksTiles) + "/customImage0/PhotoMark").c_str()));
    Press((std::string(kMyWorksTiles) + "/customImage0").c_str());
    runner->RunFrames(2);
    EXPECT_EQ(TextAt(std::string(kCard) + "Title"), "My picture");
    EXPECT_EQ(TextAt(std::string(kCard) + "Details"), "4x4 · 2 colors · 0% colored");
    EXPECT_FALSE(Showing((std::string(kCard) + "Progress/Fill").c_str())) << "nothing colored, no fill";
    Press((std::string(kCard) + "Actions/Delete").c_str());
    runner->RunFrames(2);
    EXPECT_FALSE(Showing("DialogLayer/MyWorksDialog"));
    EXPECT_EQ(ListedTiles(), std::vector<std::string>{});
    EXPECT_TRUE(Showing("MyWorksScreen/Empty"));
    // Own pictures sit under category 100, the first at index 0; deleting must take the record out
    // of the gallery and not just the tile off the list.
    EXPECT_FALSE(Gallery().RecordAt(100, 0));
}

TEST_F(MyWorksScreenTest, TheFilterBarShowsFinishedOrUnfinishedPictures) {
    ColorOneCell(0, 1, 10);
    PixelArt::pixelArt->ColorAllFields();
    runner->RunSeconds(1);
    Back();
    ColorOneCell(0, 3, 11);
    Back();
    Press("ShellBars/Footer/myWorksButton");
    runner->RunFrames(2);
    // Animals1 is finished at 10:00 and Animals3 merely started at 11:00, so Finished and
    // InProgress below keep one each, and All brings both back in the same order.
    EXPECT_EQ(ListedTiles(), (std::vector<std::string>{"Animals3", "Animals1"}));
    Press("MyWorksScreen/TopBlock/Filters/Finished");
    runner->RunFrames(1);
    EXPECT_EQ(ListedTiles(), (std::vector<std::string>{"Animals1"}));
    Press("MyWorksScreen/TopBlock/Filters/InProgress");
    runner->RunFrames(1);
    EXPECT_EQ(ListedTiles(), (std::vector<std::string>{"Animals3"}));
    Press("MyWorksScreen/TopBlock/Filters/All");
    runner->RunFrames(1);
    EXPECT_EQ(ListedTiles(), (std::vector<std::string>{"Animals3", "Animals1"}));
}

TEST_F(ShellTest, MyWorksTileOpensTheActionDialogAndContinueOpensThePicture) {
    AllCategoriesController& gallery = *AllCategoriesController::allCategoriesController;
    // The name is the category followed by the index within it. This catalogue picture is
    // unfinished, so Continue stands where a finished one has Customize, and Delete stays hidden.
    gallery.OpenChooseActionDialogMyWorks("Animals2");
    runner->RunFrames(2);
    ASSERT_TRUE(Showing("DialogLayer/MyWorksDialog"));
    EXPECT_TRUE(Showing((std::string(kCard) + "Continue").c_str()));
    EXPECT_FALSE(Showing((std::string(kCard) + "Customize").c_str()));
    EXPECT_FALSE(Showing((std::string(kCard) + "Actions/Delete").c_str()));
    EXPECT_TRUE(Showing((std::string(kCard) + "Actions/Share").c_str()));
    EXPECT_TRUE(Showing((std::string(kCard) + "Actions/Restart").c_str()));

    // A static that outlives the scene: it is lowered first so that the press is what raises it,
    // and lowered again at the end for the tests that follow.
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
