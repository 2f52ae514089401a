/*
 * Drives the coloring screen on a headless runner, sending touches at screen points and checking
 * the outcome in the picture record, the board and the UI. The fixture builds a small scene around
 * the screen's layout. A test then opens a picture through the gallery's list and the static
 * picture indexes, turns cells or palette entries into screen points, and presses them. Those
 * statics and the settings store are shared by the whole process, so set-up resets them before a
 * scene exists. The last test runs the app's own main scene instead and opens a picture from its
 * gallery tile.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.hpp"

#include <filesystem>
#include <memory>
#include <optional>

#include "app/board/coloring_controll.hpp"
#include "app/board/one_field.hpp"
#include "app/board/pixel_art.hpp"
#include "app/board/pixel_coloring_screen_controller.hpp"
#include "app/data/utils.hpp"
#include "app/finish/finished_photo_choose_action_controller.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/scenes/coloring_screen_scene.hpp"
#include "app/scenes/main_scene.hpp"
#include "engine/core/node.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "tests/board/board_fixture.hpp"

namespace app::test {
namespace {

// The coloring screen as the app loads it, from its layout file, driven by touches.
class ColoringScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SettingsStore::Reset();
        // Statics keep their values from one test to the next; a finished picture in an earlier
        // test would otherwise leave its flags set here.
        PixelArt::blockPanAndZoom = PixelArt::photoIsFinished = false;
        ColoringControll::smallOrthograficSize = false;
        runner.emplace();
        // Must come before the scene loads, because the board saves its list when it is hidden and
        // also as the scene goes; those files then land in the temporary folder.
        runner->UseTempDataDir();
        // The builder fills the fixture's pointers, so they stay null until the scene has been
        // built.
        engine::SceneManager::Register("ColoringScreenTest", [this](engine::SceneBuild&) {
            auto* services = engine::Node::Create("Services");
            gallery = services->AddComponent<AllCategoriesController>();
            gallery->categoryNames = {"Animals"};
            gallery->multiHolder.resize(1);
            bridge = services->AddComponent<RecordingBridge>();
            actions = engine::Node::Create("Actions", services)->AddComponent<FinishedPhotoChooseActionController>();
            actions->node()->SetActive(false);
            parts = LoadColoringScreen();
            for (int i = 0; i < 300; ++i) parts.board->AddFieldToPool(i);
        });
        engine::SceneManager::LoadScene("ColoringScreenTest");
        runner->RunFrames(1);
    }
    void TearDown() override {
        // Destroying the runner takes the scene down while the fixture is still alive; the
        // settings are reset after it, so anything written on the way out is cleared too.
        runner.reset();
        engine::SettingsStore::Reset();
    }

    // Puts the record in the first slot of the first category and shows the screen. The indexes
    // and the name are set before activation, since they say which picture to open. The list
    // shares the record with the test, which can therefore read the colored cells from its own
    // pointer.
    void Open(std::shared_ptr<PixelArtPhotoHolder> record) {
        gallery->multiHolder[0].newHolder = {record};
        gallery->nameOfCurrentPhoto = "Animals0";
        PixelArt::currentCategory = 0;
        PixelArt::currentImage = 0;
        parts.screenController->ActivateScreen(true);
        runner->RunFrames(2);
        // Brings the layout up to date, so that a palette entry's rectangle can be read as a touch
        // point straight away.
        engine::Canvas::ForceUpdateCanvases();
    }

    OneField Cell(int x, int y) const { return parts.board->fieldMatrix.At(x, y); }
    // The point holds only for the camera's present pan and zoom; ask again after either changes.
    engine::Vector2 ScreenOfCell(int x, int y) const {
        return parts.control->panCamera->WorldToScreenPoint(parts.board->WorldPositionOf(x, y)).xy();
    }
    engine::Vector2 ScreenOfEntry(int number) const {
        return engine::RectTransform::Of(parts.board->FindColorEntry(number))->screenRect().center();
    }
    // Finger down, held for `seconds`, lifted.
    void Press(engine::Vector2 p, double seconds = 0.1) {
        runner->TouchDown(0, p.x, p.y);
        runner->RunSeconds(seconds);
        runner->TouchUp(0);
        runner->RunFrames(2);
    }

    // Optional so that set-up and tear-down decide when the engine starts and ends. The raw
    // pointers below belong to the scene and must not be used once the runner is reset.
    std::optional<platform::HeadlessRunner> runner;
    AllCategoriesController* gallery = nullptr;
    RecordingBridge* bridge = nullptr;
    FinishedPhotoChooseActionController* actions = nullptr;
    ColoringScreenParts parts;
};

TEST_F(ColoringScreenTest, TheLayoutGivesTheBoardEveryViewAndTemplate) {
    PixelArt& b = *parts.board;
    EXPECT_TRUE(b.fieldParent && b.colorEntryTemplate && b.imagesColorsHolder && b.colorsScrollView);
    EXPECT_TRUE(b.previewImage && b.colorsObject && b.coloringStuff && b.finishedInPrecentige && b.finishedInPrecentigeGO);
    EXPECT_TRUE(b.continueButtonOnFinieshedColoring);
    EXPECT_EQ(b.fireworks.size(), 3u);
    EXPECT_GE(b.materialsForFields.size(), 10u);
    EXPECT_FALSE(parts.screen->activeSelf()) << "the screen switcher shows it";
    ASSERT_NE(b.grid(), nullptr) << "the pool made the board's one drawn grid";
    Open(Picture({"0"}));
    EXPECT_EQ(b.grid()->emptyColor, engine::Color::white()) << "empty cells show the mat";
    EXPECT_TRUE(parts.control->panCamera && parts.control->mainCamera);
}

TEST_F(ColoringScreenTest, AStillPressColorsACellOfTheActiveNumberAndNotOneOfAnother) {
    auto record = Picture({"0011", "0011"});
    Open(record);
    ASSERT_EQ(ColoringControll::activeColor, 0);
    Press(ScreenOfCell(0, 0));
    EXPECT_TRUE(Cell(0, 0).IsFieldFinished());
    EXPECT_TRUE(record->isColored[0]);
    // Column 3 holds number 1 while 0 is still active, so this press must leave the cell as it
    // was.
    Press(ScreenOfCell(3, 1));
    EXPECT_FALSE(Cell(3, 1).IsFieldFinished());
}

// The thin bar under the progress text follows the shown percentage.
TEST_F(ColoringScreenTest, TheHeaderBarShowsTheColoredShare) {
    auto record = Picture({"0011", "0011"});
    Open(record);
    engine::Node* bar = parts.screen->Find("Canvas/Progress/Bar/Fill");
    ASSERT_NE(bar, nullptr);
    auto* fill = bar->GetComponent<engine::Image>();
    runner->RunFrames(1);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
    // Two of the eight cells get colored: 2 / 8 is 25 percent, hence a fill of 0.25.
    Press(ScreenOfCell(0, 0));
    Press(ScreenOfCell(0, 1));
    runner->RunSeconds(0.6);
    ASSERT_EQ(parts.board->finishPercentage, 25);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
}

TEST_F(ColoringScreenTest, PressingAPaletteEntryChoosesItsNumberAndNeverColorsTheCellBehindTheBar) {
    // A tall picture reaches under the palette bar at the bottom of the screen.
    std::vector<std::string> rows(60, std::string(10, '1'));
    // Rows are listed from the top, so this is the bottom one. It gives the palette an entry for 0
    // while nearly all the picture stays 1.
    rows.back() = "0000000000";
    auto record = Picture(rows, 2);
    Open(record);
    // It opens whole above the bar; closer in, it reaches under it.
    parts.control->ZoomInButtonClicked();
    engine::Vector2 entry = ScreenOfEntry(0);
    OneField behind = parts.control->RaycastFunct2DPanCamera(entry);
    ASSERT_TRUE(behind) << "a cell lies under the entry";
    // The active number is made to match the cell behind the entry; with another number active, a
    // touch that leaked through would color nothing and the test would prove little.
    ColoringControll::activeColor = 1;
    ASSERT_EQ(behind.ReturnColorOfPixel(), 1);

    Press(entry, 0.4);
    EXPECT_EQ(ColoringControll::activeColor, 0);
    EXPECT_FALSE(behind.IsFieldFinished());
    for (auto c : record->isColored) ASSERT_FALSE(c);
}

TEST_F(ColoringScreenTest, TheBarScrollsToTheChosenNumberAtTheWholeRangePerSecondUntilDragged) {
    auto record = Picture({std::string(20, '0')}, 20);
    // Gives each of the 20 cells its own number, so the palette gets 20 entries and is wide enough
    // to scroll.
    for (int k = 0; k < 20; ++k) record->fields[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(k);
    Open(record);
    ASSERT_EQ(parts.board->imagesColorsHolder->childCount(), 20);
    engine::ScrollRect* bar = parts.board->colorsScrollView;
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->horizontalNormalizedPosition(), 0.0f, 1e-4f);

    parts.board->ClickedOnColor("12");
    const float target = parts.board->targetNormalizedPosition;
    // A target beyond 0.5 ensures the bar is still moving at the 0.25 s check, where one range per
    // second puts it near 0.25.
    ASSERT_GT(target, 0.5f);
    runner->RunSeconds(0.25);
    EXPECT_NEAR(bar->horizontalNormalizedPosition(), 0.25f, 0.03f) << "at most the whole range per second";
    runner->RunSeconds(1.0);
    EXPECT_NEAR(bar->horizontalNormalizedPosition(), target, 0.002f);

    parts.board->ClickedOnColor("0");
    runner->RunSeconds(0.1);
    // After 0.1 s the bar has covered about a tenth of the range, with more than half to go, so
    // the drag interrupts a real movement and the position must then hold.
    parts.board->DragStarted();
    const float stopped = bar->horizontalNormalizedPosition();
    runner->RunSeconds(0.3);
    EXPECT_FLOAT_EQ(bar->horizontalNormalizedPosition(), stopped);
}

TEST_F(ColoringScreenTest, FinishingThroughTouchesEndsInTheActionsAfterContinue) {
    auto record = Picture({"0"});
    Open(record);
    Press(ScreenOfCell(0, 0));
    EXPECT_TRUE(record->isFinished);
    EXPECT_FALSE(parts.board->coloringStuff->activeSelf());
    runner->RunSeconds(3.1);
    ASSERT_TRUE(PixelArt::photoIsFinished);
    // The continue button's rectangle is read next, so the layout has to be current first.
    engine::Canvas::ForceUpdateCanvases();
    Press(engine::RectTransform::Of(parts.board->continueButtonOnFinieshedColoring)->screenRect().center());
    EXPECT_FALSE(PixelArt::photoIsFinished);
    // Set-up left the actions node inactive, so finding it active shows that the continue press
    // opened it.
    EXPECT_TRUE(actions->node()->activeSelf());
    EXPECT_EQ(bridge->reviews, 1);
}

TEST_F(ColoringScreenTest, HidingTheScreenSavesTheListAndEmptiesTheBoard) {
    auto record = Picture({"01"});
    Open(record);
    // Colors one of two cells, so the picture is left unfinished and the save comes from hiding
    // the screen.
    Press(ScreenOfCell(0, 0));
    parts.screenController->ActivateScreen(false);
    runner->RunFrames(1);
    EXPECT_TRUE(std::filesystem::exists(Utils::SavedFilePath("Animals")));
    EXPECT_EQ(PixelArt::numberOfPixelsForColoring, 0);
    EXPECT_EQ(parts.board->grid()->columns(), 0);
}

TEST(MainSceneTest, TheAppOpensOnTheGalleryAndATileOpensItsPictureOnTheBoard) {
    engine::SettingsStore::Reset();
    std::optional<platform::HeadlessRunner> runner{std::in_place};
    runner->UseTempDataDir();
    engine::SceneManager::Register("MainScene", BuildMainScene);
    engine::SceneManager::LoadScene("MainScene");
    runner->RunFrames(3);
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(gallery->built());
    ASSERT_NE(PixelArt::pixelArt, nullptr);
    EXPECT_EQ(PixelArt::pixelArt->holder, nullptr) << "no board before a tile is pressed";
    // The fixture fills the pool by hand; here nothing in the test does, so the capacity has to
    // come from the scene itself.
    EXPECT_GE(PixelArt::pixelArt->cells().capacity(), 2000u) << "the gallery's first build makes the pool";

    engine::Node* tile = gallery->contentHoldsersForGalery[0]->GetChild(0);
    ASSERT_NE(tile, nullptr);
    tile->GetComponent<engine::Button>()->Press();
    runner->RunFrames(2);
    ASSERT_NE(PixelArt::pixelArt->holder, nullptr);
    EXPECT_GT(PixelArt::numberOfPixelsForColoring, 0);
    // Compares pointers: the board must work on the gallery's own record, not on a copy. The index
    // comes from the static, so the test does not assume which picture the first tile shows.
    EXPECT_EQ(PixelArt::pixelArt->holder, gallery->RecordAt(0, PixelArt::currentImage));
    EXPECT_EQ(gallery->nameOfCurrentPhoto, tile->name);
    EXPECT_GT(PixelArt::pixelArt->imagesColorsHolder->childCount(), 0);
    runner.reset();  // the board saves as the scene goes, into the test's folder
}

}  // namespace
}  // namespace app::test
