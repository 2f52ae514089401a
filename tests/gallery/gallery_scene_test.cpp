/*
 * Builds the gallery from short picture lists and reads back the names of the tiles that appear in
 * the tab strip, rows, pages and My Works. State that the first build depends on, such as an
 * initial order, bonus settings, the layout or the screen size, is set before Build. After it, the
 * loader is started and frames are stepped through runner, so that growth can be checked frame by
 * frame. A tile is named after its list and its slot in that list, so Animals2 stays Animals2
 * wherever an order places it. The last test fetches the order over HTTP from a server on this
 * machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/board/pixel_coloring_screen_controller.hpp"
#include "app/data/settings_keys.hpp"
#include "app/gallery/constants.hpp"
#include "app/gallery/gallery_tiles.hpp"
#include <chrono>
#include <thread>

#include "app/gallery/get_reorder_from_internet.hpp"
#include "app/services/web_request.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "platform/desktop/curl_web_client.hpp"
#include "tests/platform/local_http_server.hpp"
#include "tests/gallery/gallery_fixture.hpp"

namespace app::test {
namespace {

using TileList = std::vector<std::string>;

TEST_F(GalleryTest, TheFirstBuildMakesTheTabsThePoolAndTheFirstFourTilesOfEveryCategory) {
    // 4, 3, 0, 5 and 9 pictures; Anime's picture 1 is finished.
    auto anime = Fresh(3);
    // Four colored cells out of 2 x 2 make the picture finished.
    anime[1] = Picture(2, 2, 4);
    // The largest listed picture sits past the first tiles: the board's room is sized from the lists.
    auto fashion = Fresh(9);
    // Index 8 lies beyond the four tiles of the first build, so its 60 x 60 = 3600 cells count
    // toward the board's capacity below only if the whole list is looked at.
    fashion[8] = Picture(60, 60);
    configuredCounts = {4, 3, 0, 5, 9};
    Build({Fresh(4), anime, Fresh(0), Fresh(5), fashion});

    // "All" first and active, then one tab per category, labelled upper case.
    std::vector<std::string> tabs = Tiles(gallery().categotyTitleHolder);
    EXPECT_EQ(tabs, (TileList{"All", "Animals", "Anime", "Architecture", "Character", "Fashion"}));
    EXPECT_TRUE(gallery().categotyTitleHolder->GetChild(0)->GetChild(0)->activeSelf()) << "All is marked active";
    EXPECT_FALSE(gallery().regularCategoriesTitles[0]->GetChild(0)->activeSelf());
    EXPECT_EQ(Label(gallery().regularCategoriesTitles[2], "Label"), "ARCHITECTURE");
    EXPECT_GE(PixelArt::pixelArt->cells().capacity(), 3600u) << "room for the largest picture in the lists";

    // Architecture has an empty list: its tab exists, but its page and its row hold no tiles.
    EXPECT_TRUE(Tiles(Page(2)).empty());
    EXPECT_TRUE(Tiles(Row(2)).empty());
    EXPECT_EQ(Tiles(Page(0)).size(), 4u);
    // With true, Tiles also returns tiles that are switched off. Comparing both results shows that
    // Anime1 exists on the page but is inactive, while a tile missing from both would never have
    // been built.
    EXPECT_EQ(Tiles(Page(1), true), (TileList{"Anime0", "Anime1", "Anime2"}));
    EXPECT_EQ(Tiles(Page(1)), (TileList{"Anime0", "Anime2"})) << "a finished picture's page tile is hidden";
    EXPECT_EQ(Tiles(Row(1)), (TileList{"Anime0", "Anime2"})) << "and it has no row tile";
    EXPECT_EQ(Tiles(Page(3)), (TileList{"Character0", "Character1", "Character2", "Character3"}));
    EXPECT_EQ(Tiles(Page(4)).size(), 4u) << "the rest waits for the content loader";
    EXPECT_EQ(Tiles(Row(4)).size(), 4u);
    EXPECT_EQ(Tiles(gallery().myWorkHolder, true), (TileList{"Anime1"})) << "started pictures get a My Works tile";
    // The heading counts the five pictures of the category, although four tiles exist so far.
    EXPECT_EQ(gallery().categoriesTitels[3]->text.get(), "Characters (5)");
    EXPECT_EQ(gallery().seeMoreTexts[1]->text.get(), "See more");
}

TEST_F(GalleryTest, ARowShowsTheTilesThatFitWholeAndCutsNoneInHalf) {
    // A portrait phone fits all four; the larger tiles of a tablet or a wide window fit three.
    // Whatever the size, the whole tiles fill the line between equal margins with even gaps,
    // on the rows and on the pages.
    struct Case {
        int w, h;
        int whole;
        int pageColumns;
    } cases[] = {{1080, 1920, 4, 3}, {540, 960, 4, 3}, {1080, 2340, 4, 3}, {1440, 3120, 4, 3},
                 {1536, 2048, 3, 3}, {1200, 1600, 3, 3}, {1280, 800, 3, 3}};
    for (const Case& c : cases) {
        // The previous size's runner is dropped first, so that each case gets a gallery built from
        // scratch for its own width and height.
        runner.reset();
        screenWidth = c.w;
        screenHeight = c.h;
        Build({Fresh(7)});
        runner->RunFrames(2);
        engine::Canvas::ForceUpdateCanvases();
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        // Margins and gutters are given for a width of 1080. At 540 the unit is 0.5, so a margin
        // of 32 becomes 16 pixels; at 1440 it is 1.33 and the margin is about 43 pixels.
        const float unit = static_cast<float>(c.w) / 1080.0f;  // screen pixels per reference unit
        // Left edges of the whole tiles of a container, and what the line leaves on each side.
        auto line = [&](engine::Node* holder, const engine::Rect& mask, std::vector<float>& lefts, float& right, int& cut) {
            for (const auto& tile : holder->children()) {
                if (!tile->activeSelf()) continue;
                const engine::Rect r = engine::RectTransform::Of(tile.get())->screenRect();
                // Tiles on another line than the first child are left out. A page of three columns
                // puts the fourth tile of the first build on a second line, and its left edge
                // would otherwise be counted again.
                if (std::abs(r.y - engine::RectTransform::Of(holder->GetChild(0))->screenRect().y) > 0.5f) continue;
                // The tile is clipped to the mask from both sides. A tile wholly outside gives a
                // negative width, which counts neither as whole nor as cut.
                const float left = std::max(r.x, mask.x), visible = std::min(r.x + r.width, mask.x + mask.width) - left;
                if (visible >= r.width - 0.5f) {
                    lefts.push_back(r.x);
                    // Overwritten by each whole tile, so the value left at the end is the space to
                    // the right of the last one.
                    right = static_cast<float>(c.w) - (r.x + r.width);
                } else if (visible > 0.5f) {
                    ++cut;
                }
            }
        };
        auto checkLine = [&](const std::vector<float>& lefts, float right, float margin, const char* what) {
            // A failed ASSERT leaves just this lambda, which is enough to keep front() from being
            // called on an empty vector.
            ASSERT_FALSE(lefts.empty()) << size << " " << what;
            EXPECT_NEAR(lefts.front(), right, 1.5f) << size << " " << what << ": symmetric margins";
            EXPECT_NEAR(lefts.front(), margin * unit, 6.0f * unit) << size << " " << what;
            // The step between the first two tiles is the reference, so the comparison starts with
            // the third; with fewer tiles there is nothing to compare.
            for (std::size_t i = 2; i < lefts.size(); ++i)
                EXPECT_NEAR(lefts[i] - lefts[i - 1], lefts[1] - lefts[0], 1.0f) << size << " " << what << ": even gaps";
        };
        std::vector<float> lefts;
        float right = 0;
        int cut = 0;
        // The row is measured against its own rectangle, because that is where its tiles are cut
        // off.
        line(Row(0), engine::RectTransform::Of(Row(0))->screenRect(), lefts, right, cut);
        EXPECT_EQ(static_cast<int>(lefts.size()), c.whole) << size;
        EXPECT_EQ(cut, 0) << size;
        checkLine(lefts, right, 32, "row");
        // The step between two tiles is one tile width plus one gutter, so the width is worked out
        // from the line and taken off. At 1080 with four tiles and a margin of 32, the width is
        // (1080 - 64 - 72) / 4 = 236; a step of 260 then leaves the gutter of 24.
        if (lefts.size() >= 2) EXPECT_NEAR(lefts[1] - lefts[0] - (static_cast<float>(c.w) - 2 * lefts[0] - 24 * unit * static_cast<float>(c.whole - 1)) / static_cast<float>(c.whole), 24 * unit, 1.0f) << size << ": gutter 24";

        gallery().OpenSingleCaregory("Animals");
        // Opening the category switches its page on; frames and a canvas update have to follow
        // before its rectangles are read.
        runner->RunFrames(2);
        engine::Canvas::ForceUpdateCanvases();
        // The same vector is used for rows and pages, so the row's edges must go before the page
        // is measured.
        lefts.clear();
        cut = 0;
        line(Page(0), engine::Rect{0, 0, static_cast<float>(c.w), static_cast<float>(c.h)}, lefts, right, cut);
        EXPECT_EQ(static_cast<int>(lefts.size()), c.pageColumns) << size;
        checkLine(lefts, right, 36, "page");
    }
}

TEST_F(GalleryTest, AMissingListOrAnEmptySlotIsSkippedWithoutTiles) {
    auto withHole = Fresh(5);
    // A null entry is a slot without a picture; the pictures after it keep their indices.
    withHole[1] = nullptr;
    Build({Fresh(2), withHole, std::nullopt});
    EXPECT_TRUE(Tiles(Page(2), true).empty());
    // The first build covers slots 0 to 3. The hole at 1 is not made up for by bringing in Anime4,
    // so three tiles result.
    EXPECT_EQ(Tiles(Page(1), true), (TileList{"Anime0", "Anime2", "Anime3"}));
    // RecordAt answers null for an empty slot, for an index past the end and for a category whose
    // list is missing, so callers have to check the result.
    EXPECT_EQ(gallery().RecordAt(1, 1), nullptr);
    EXPECT_EQ(gallery().RecordAt(1, 99), nullptr);
    EXPECT_EQ(gallery().RecordAt(2, 0), nullptr);
}

TEST_F(GalleryTest, WithoutAnyPictureTheFirstCategoryShowsAStandInThatIsNeverSaved) {
    // nullopt means that the first category has no list at all, and the gallery puts one picture
    // of its own there.
    Build({std::nullopt, Fresh(1)});
    EXPECT_EQ(Tiles(Page(0)), (TileList{"Animals0"}));
    ASSERT_NE(gallery().RecordAt(0, 0), nullptr);
    EXPECT_TRUE(gallery().multiHolder[0].isStandIn);
    gallery().SaveCategory(0);
    EXPECT_FALSE(utils.CheckIfBYTESExists("Animals"));
}

TEST_F(GalleryTest, TheLoaderBuildsOneTilePerCategoryPerFrameInTheOrderOfPositions) {
    // The order names three of five pictures. Position 0 shows picture 2, position 1 picture 0 and
    // position 2 picture 1; positions 3 and 4 lie past its end and show the picture of the same
    // index.
    order.firstCatOrder = {2, 0, 1};
    Build({Fresh(5), Fresh(4), Fresh(9)});
    EXPECT_EQ(Tiles(Page(0)), (TileList{"Animals2", "Animals0", "Animals1", "Animals3"}));
    loader->LoadRestOfContentAfterEntryInApp();
    runner->RunSeconds(0.1);
    // The loader may be anywhere on its way by now, so the counts are taken as a starting point
    // instead of being assumed. From six tiles, for instance, the next two frames must give seven
    // and eight; the cap of nine covers a loader that is already through.
    std::vector<std::size_t> before = {Tiles(Page(0)).size(), Tiles(Page(1)).size(), Tiles(Page(2)).size()};
    runner->RunFrames(1);
    EXPECT_EQ(Tiles(Page(2)).size(), std::min<std::size_t>(before[2] + 1, 9)) << "one more per frame";
    runner->RunFrames(1);
    EXPECT_EQ(Tiles(Page(2)).size(), std::min<std::size_t>(before[2] + 2, 9));
    EXPECT_LE(Tiles(Page(2)).size() - before[2], 2u) << "never more than one a frame";
    // The longest list needs five tiles beyond its first four, so ten more frames are plenty at
    // one a frame.
    runner->RunFrames(10);
    EXPECT_EQ(Tiles(Page(0)), (TileList{"Animals2", "Animals0", "Animals1", "Animals3", "Animals4"}));
    EXPECT_EQ(Tiles(Page(1)).size(), 4u) << "a category of four gets nothing more";
    EXPECT_EQ(Tiles(Page(2)).size(), 9u);
    EXPECT_EQ(Tiles(Row(2)).size(), 4u) << "rows stay at four";
    EXPECT_TRUE(loader->finished());
}

TEST_F(GalleryTest, AnOrderThatArrivesAfterTheFirstBuildNeverBuildsATileTwiceNorLeavesOneOut) {
    Build({Fresh(9)});
    EXPECT_EQ(Tiles(Page(0)), (TileList{"Animals0", "Animals1", "Animals2", "Animals3"}));
    std::string why;
    // Position 4 of the new order is picture 4. Positions 5 to 8 name pictures 3, 2, 1 and 0,
    // which already have tiles, so the ones still without a tile follow in the order's sequence:
    // 8, 7, 6, 5. Simply carrying on by position would build four tiles twice and leave four
    // pictures out.
    ASSERT_TRUE(order.FromJson(R"({"firstCatOrder": {"array": [8, 7, 6, 5, 4, 3, 2, 1, 0]}})", &why)) << why;
    loader->LoadRestOfContentAfterEntryInApp();
    runner->RunSeconds(1.0);
    auto tiles = Tiles(Page(0));
    // A multiset keeps duplicates, so a tile built twice shows up as a count of 2 and one left out
    // as 0.
    std::multiset<std::string> built(tiles.begin(), tiles.end());
    EXPECT_EQ(built.size(), 9u);
    for (int j = 0; j < 9; ++j) EXPECT_EQ(built.count("Animals" + std::to_string(j)), 1u) << j;
    // Tiles already built keep their places; the later ones follow the new order.
    EXPECT_EQ(tiles, (TileList{"Animals0", "Animals1", "Animals2", "Animals3", "Animals4", "Animals8", "Animals7", "Animals6",
                            "Animals5"}));
}

TEST_F(GalleryTest, AFinishedPictureLeavesItsRowForTheNextUnfinishedOne) {
    auto list = Fresh(7);
    list[4] = Picture(2, 2, 4);  // finished: never in the row
    Build({list}, true);
    runner->RunSeconds(0.5);
    ASSERT_EQ(Tiles(Row(0)), (TileList{"Animals0", "Animals1", "Animals2", "Animals3"}));

    auto& record = *gallery().multiHolder[0].newHolder[1];
    // Finishes the picture by hand: every cell is marked and both flags are set before
    // RefreshPhoto, which brings the row, the page and My Works in line with the record.
    std::fill(record.isColored.begin(), record.isColored.end(), 1);
    record.isStarted = record.isFinished = true;
    gallery().RefreshPhoto(gallery().multiHolder[0].newHolder[1], 0, 1);
    runner->RunFrames(1);
    // Picture 1 leaves and the others move up. Picture 4 would be next but is finished, so picture
    // 5 comes in at the end.
    EXPECT_EQ(Tiles(Row(0)), (TileList{"Animals0", "Animals2", "Animals3", "Animals5"}));
    const auto shown = Tiles(Page(0));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Animals1"), 0) << "its page tile is hidden";
    EXPECT_NE(gallery_tiles::Find(gallery().myWorkHolder, "Animals1"), nullptr);
    // RefreshPhoto also stores the time of the edit, which My Works sorts by.
    EXPECT_TRUE(engine::SettingsStore::HasKey(SettingsKeys::TimeOfEditRegular("Animals", 1)));

    // With nothing left to bring in, the row just shrinks.
    for (int j : {0, 2, 3, 5, 6}) {
        // When picture 0 is finished, 6 comes in and the row is 2, 3, 5, 6. Nothing unfinished is
        // left outside after that, so the row goes down to 3, 5, 6, then 5, 6, then 6, then
        // nothing.
        auto& r = gallery().multiHolder[0].newHolder[static_cast<std::size_t>(j)];
        std::fill(r->isColored.begin(), r->isColored.end(), 1);
        r->isStarted = r->isFinished = true;
        gallery().RefreshPhoto(r, 0, j);
    }
    runner->RunFrames(1);
    EXPECT_TRUE(Tiles(Row(0)).empty());
}

TEST_F(GalleryTest, TileLabelsShowSizeProgressTimeAndTheFinishedMark) {
    // 10 x 10 with 50 colored; 30-wide with 10 colors unstarted; 64 x 64 unstarted; 40 x 20
    // fully colored; 1000 cells with 999 colored.
    Build({std::vector{Picture(10, 10, 50), Picture(30, 30, 0, 10), Picture(64, 64), Picture(40, 20, 800)},
           std::vector{Picture(40, 25, 999)}});
    // A tile shows one of three states: a percentage once coloring has begun, the estimated time
    // before that, or the check mark when finished. The percentage is rounded down, so 999 of 1000
    // cells read 99% and 100% does not appear on an unfinished picture.
    struct Case {
        const char* tile;
        int category;
        const char* resolution;
        bool percentShown;
        const char* percent;
        bool timeShown;
        const char* minutes;
        bool check;
    } cases[] = {
        {"Animals0", 0, "10x10", true, "50%", false, "", false},
        {"Animals1", 0, "30x30", false, "", true, "4min.", false},
        {"Animals2", 0, "64x64", false, "", true, "20min.", false},
        {"Animals3", 0, "40x20", false, "", false, "", true},
        {"Anime0", 1, "40x25", true, "99%", false, "", false},
    };
    for (const auto& c : cases) {
        engine::Node* tile = gallery_tiles::Find(Page(c.category), c.tile);
        ASSERT_NE(tile, nullptr) << c.tile;
        EXPECT_EQ(Label(tile, "Caption/Resolution"), c.resolution) << c.tile;
        EXPECT_EQ(Shows(tile, "Completed"), c.percentShown) << c.tile;
        // The text of a hidden label is not looked at, as it means nothing to the player.
        if (c.percentShown) {
            EXPECT_EQ(Label(tile, "Completed"), c.percent) << c.tile;
        }
        EXPECT_EQ(Shows(tile, "EstimatedTime"), c.timeShown) << c.tile;
        if (c.timeShown) {
            EXPECT_EQ(Label(tile, "EstimatedTime/Text"), c.minutes) << c.tile;
        }
        EXPECT_EQ(Shows(tile, "Checkmark"), c.check) << c.tile;
    }
    // Row tiles keep the same labels in their caption.
    auto* row = gallery_tiles::Find(Row(0), "Animals1")->GetComponent<PhotoTileController>();
    // The row tile is read through its controller's fields, which must be wired up before they are
    // followed.
    ASSERT_TRUE(row->estimatedTimeText && row->completedText);
    EXPECT_EQ(row->estimatedTimeText->text.get(), "4min.");
    EXPECT_TRUE(row->estimatedTimeObj->activeSelf());
    EXPECT_FALSE(row->completedText->node()->activeSelf());
    EXPECT_EQ(gallery_tiles::Find(Row(0), "Animals0")->GetComponent<PhotoTileController>()->completedText->text.get(), "50%");
    // One difficulty badge: the 64 x 64 picture (4096 cells) is of the middle level.
    engine::Node* badges = gallery_tiles::Find(Page(0), "Animals2")->Find("Caption/Difficulty");
    // Counting the active badges catches a second one left on; the next check tells which level is
    // shown.
    EXPECT_EQ(std::count_if(badges->children().begin(), badges->children().end(), [](const auto& b) { return b->activeSelf(); }), 1);
    EXPECT_TRUE(badges->GetChild(1)->activeSelf());
    EXPECT_EQ(Label(badges->GetChild(1), "Label"), "Medium");
}

TEST_F(GalleryTest, PressingATileOpensItsPictureOnTheBoardAndANameWithoutDigitsDoesNothing) {
    Build({Fresh(3), Fresh(6)});
    // The tile's name is what the press passes on: Anime2 is split into the category Anime, index
    // 1, and the picture 2.
    engine::Node* tile = gallery_tiles::Find(Row(1), "Anime2");
    ASSERT_NE(tile, nullptr);
    tile->GetComponent<engine::Button>()->Press();
    runner->RunFrames(2);
    EXPECT_EQ(PixelArt::currentCategory, 1);
    EXPECT_EQ(PixelArt::currentImage, 2);
    EXPECT_EQ(gallery().nameOfCurrentPhoto, "Anime2");
    EXPECT_FALSE(parts.screen->activeSelf());
    EXPECT_TRUE(coloring.screen->activeSelf());
    // The board holds the very record that is in the gallery's list, so coloring it changes the
    // list without copying back.
    EXPECT_EQ(PixelArt::pixelArt->holder, gallery().multiHolder[1].newHolder[2]);

    // Back to the gallery first, so that a wrong opening would show as a change of screen.
    ScreenControler::screenController->ActivateCategoriesScreen();
    runner->RunFrames(2);
    // A name without an index, an index past the six pictures, and an own picture while there are
    // none. The current image must still be 2 from the press above.
    for (const char* bad : {"Anime", "Anime77", "customImage0"}) {
        gallery().OpenStartColoring(bad);
        EXPECT_TRUE(parts.screen->activeSelf()) << bad;
        EXPECT_EQ(PixelArt::currentImage, 2) << bad;
    }
    // An empty string means that the picture was opened; anything else reports that it was not.
    // Index 3 is one past the three pictures, and there is no category 200.
    EXPECT_EQ(gallery().OpenPictureByCode(0, 1), "");
    EXPECT_EQ(PixelArt::currentCategory, 0);
    EXPECT_EQ(PixelArt::currentImage, 1);
    EXPECT_NE(gallery().OpenPictureByCode(0, 3), "");
    EXPECT_NE(gallery().OpenPictureByCode(200, 0), "");
}

TEST_F(GalleryTest, TabsSwitchBetweenTheRowsAndACategoryPage) {
    Build({Fresh(4), Fresh(4), Fresh(4), Fresh(4)});
    // Reads the position anew at each call, since the strip moves between the checks.
    auto stripX = [this] { return engine::RectTransform::Of(gallery().titlesContent)->anchoredPosition().x; };
    gallery().OpenSingleCaregory("Character");
    runner->RunFrames(1);
    EXPECT_TRUE(gallery().categoriesPanels[3]->activeSelf());
    EXPECT_FALSE(gallery().categoriesPanels[0]->activeSelf());
    EXPECT_TRUE(gallery().regularCategoriesTitles[3]->GetChild(0)->activeSelf());
    EXPECT_FALSE(gallery().categotyTitleHolder->GetChild(0)->GetChild(0)->activeSelf()) << "All no longer active";
    EXPECT_EQ(footer->activeState, 3);
    // A negative x means that the strip has moved left, toward the later tabs; going back to All
    // returns it to 0.
    EXPECT_LT(stripX(), 0.0f);

    // The tab's own button does the same as the call.
    gallery().regularCategoriesTitles[1]->GetComponent<engine::Button>()->Press();
    runner->RunFrames(1);
    EXPECT_TRUE(gallery().categoriesPanels[1]->activeSelf());
    EXPECT_FALSE(gallery().categoriesPanels[3]->activeSelf());

    gallery().OpenSingleCaregory("All");
    runner->RunFrames(1);
    for (auto* page : gallery().categoriesPanels) EXPECT_FALSE(page->activeSelf());
    EXPECT_TRUE(gallery().panelAllCategories->activeSelf());
    EXPECT_TRUE(gallery().categotyTitleHolder->GetChild(0)->GetChild(0)->activeSelf());
    EXPECT_EQ(footer->activeState, 0);
    EXPECT_FLOAT_EQ(stripX(), 0.0f);
}

TEST_F(GalleryTest, BonusPicturesTakeTheFrontOfTheirRowOnlyWithAReleaseSetting) {
    // The bonus list is saved before Build so that the build can find it.
    WriteList("BonusContent", {Picture(2, 2), Picture(2, 2), Picture(2, 2)});
    // Settings belong to pictures by position, and there are two of them for three pictures.
    bonus.bonusList = {{"one", 1, 1, 1, 3, true, true}, {"two", 1, 1, 1, 3, false, false}};
    Build({Fresh(4), Fresh(4)});
    // Slot 0 is released and new; slot 1 is not released; slot 2 has no setting at all.
    EXPECT_EQ(Tiles(Row(1)), (TileList{"BonusContent0", "Anime0", "Anime1", "Anime2"}));
    EXPECT_TRUE(Shows(gallery_tiles::Find(Row(1), "BonusContent0"), "BadgeNew"));
    EXPECT_EQ(Tiles(Page(1)), (TileList{"Anime0", "Anime1", "Anime2", "Anime3", "BonusContent0"}));
    gallery().RefreshBonusPhoto(gallery().bonusPhotosHolder.newHolder[2], 2);  // no setting: no crash
    // The picture gets its My Works tile even though it has no setting.
    EXPECT_NE(gallery_tiles::Find(gallery().myWorkHolder, "BonusContent2"), nullptr);
}

// In this layout Row and Page are indexed by difficulty group, not by category, while tile names
// still carry the list and the slot. More minutes mean a higher group: 1, 7, 14, 20 and 25 go to
// groups 0 to 4.
TEST_F(GalleryTest, TheSingleCategoryLayoutShowsItsOneListInFiveDifficultyRows) {
    singleLayout = true;
    // Estimated 1, 25, 14, 7 and 20 minutes: difficulty groups 0, 4, 2, 1 and 3.
    Build({std::vector{Picture(30, 30, 0, 1), Picture(50, 50, 0, 40), Picture(50, 50, 0, 22), Picture(30, 30, 0, 20),
                       Picture(64, 64)},
           std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(Tiles(gallery().categotyTitleHolder).size(), 6u) << "All and five rows";
    EXPECT_EQ(Tiles(Row(0)), (TileList{"Animals0"}));
    EXPECT_EQ(Tiles(Row(1)), (TileList{"Animals3"}));
    EXPECT_EQ(Tiles(Row(2)), (TileList{"Animals2"}));
    EXPECT_EQ(Tiles(Row(4)), (TileList{"Animals1"}));
    EXPECT_TRUE(Tiles(Row(3)).empty()) << "the fifth picture waits for the loader";
    // Maps the picture's slot in the list to its group: picture 1, with 25 minutes, is in group 4.
    EXPECT_EQ(gallery().myDictionary.at(1), 4);
    engine::Node* badges = gallery_tiles::Find(Page(4), "Animals1")->Find("Caption/Difficulty");
    for (const auto& b : badges->children()) EXPECT_FALSE(b->activeSelf()) << "no difficulty marks in this layout";

    loader->LoadRestOfContentAfterEntryInApp();
    runner->RunSeconds(0.3);
    EXPECT_EQ(Tiles(Page(3)), (TileList{"Animals4"}));
    // The tile sits on page 3, but opening it must lead back to category 0 and slot 4, where the
    // record is.
    gallery().OpenStartColoring("Animals4");
    EXPECT_EQ(PixelArt::currentCategory, 0);
    EXPECT_EQ(PixelArt::currentImage, 4);
}

// The download as the app runs it: from a server on this machine, polled frame by frame.
class OrderDownloadTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        // Web requests go through one installed client shared by the whole program; these tests
        // need one that really talks HTTP.
        WebRequests::Install(std::make_shared<platform::CurlWebClient>());
    }
    void TearDown() override {
        GalleryTest::TearDown();
        // Takes the client out again, so that a later test does not inherit it.
        WebRequests::Install(nullptr);
    }
    // Starts the download of `path` and runs frames until it has ended.
    GetReorderFromInternet* Download(platform_test::LocalHttpServer& server, const std::string& path) {
        auto* reorder = engine::Node::Create("Reorder")->AddComponent<GetReorderFromInternet>();
        // The download writes into the fixture's own order, the one the gallery and its loader
        // read.
        reorder->orderSettings = &order;
        reorder->jsonUrl = server.Url(path);
        reorder->reorderImplemented = true;
        // Short, so that the address that never answers ends the wait after 0.3 seconds.
        reorder->limits.totalTimeout = std::chrono::milliseconds(300);
        // With at least 1 ms of sleep per frame the cap allows five seconds or more, far beyond
        // the timeout. It is there to stop a download that never ends from hanging the test.
        for (int frame = 0; frame < 5000 && !reorder->done(); ++frame) {
            runner->RunFrames(1);
            // The server answers in real time, while frames alone could run through before a reply
            // arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(reorder->done());
        return reorder;
    }
};

TEST_F(OrderDownloadTest, ALateOrderAppliesToTheTilesBuiltAfterItAndABadOneChangesNothing) {
    platform_test::LocalHttpServer server;
    server.Answer("/order.json", platform_test::LocalHttpServer::Ok(R"({"firstCatOrder": {"array": [5, 4, 3, 2, 1, 0]}})"));
    // The text breaks off inside the array, so it cannot be parsed at all; the next answer parses
    // but names picture 0 twice.
    server.Answer("/malformed.json", platform_test::LocalHttpServer::Ok(R"({"firstCatOrder": {"array": [1, 0)"));
    server.Answer("/not-a-permutation.json", platform_test::LocalHttpServer::Ok(R"({"firstCatOrder": {"array": [0, 0]}})"));
    server.Answer("/silent.json", platform_test::LocalHttpServer::kSilent);
    server.Start();
    // Two entries for six pictures: the first two tiles swap places and the others keep their own
    // index.
    order.firstCatOrder = {1, 0};
    Build({Fresh(6)});
    ASSERT_EQ(Tiles(Page(0)), (TileList{"Animals1", "Animals0", "Animals2", "Animals3"}));

    // Broken JSON, a repeated index, a path the server was given no answer for, and a timeout.
    // Each must end as not applied, with the earlier order intact.
    for (const char* bad : {"/malformed.json", "/not-a-permutation.json", "/missing.json", "/silent.json"}) {
        EXPECT_FALSE(Download(server, bad)->applied()) << bad;
        EXPECT_EQ(order.firstCatOrder, (std::vector<int>{1, 0})) << bad << " left the order as it was";
    }
    EXPECT_TRUE(Download(server, "/order.json")->applied());
    EXPECT_EQ(order.GetIndex(0, 0), 5);
    // Positions 4 and 5 of the new order name pictures 1 and 0, which already have tiles. The
    // remaining ones follow in its sequence, 5 before 4.
    loader->LoadRestOfContentAfterEntryInApp();
    runner->RunSeconds(0.5);
    EXPECT_EQ(Tiles(Page(0)), (TileList{"Animals1", "Animals0", "Animals2", "Animals3", "Animals5", "Animals4"}))
        << "built tiles keep their places, the rest follows the new order, none twice";
}

}  // namespace
}  // namespace app::test
