/*
 * Checks the My Works screen, which gathers the started and finished pictures of the categories,
 * the bonus list and the player's own list. Tests build the gallery with partly colored pictures,
 * then take the screen's controller through MakeScreen, and set the clock where edit times matter.
 * Sorting and filtering are read off the order and visibility of the tiles; deleting and
 * restarting are followed through the record in memory, the saved list, the tile and the recording
 * file. One separate test covers the lookup of picture names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/board/pixel_art.hpp"
#include "app/data/coloring_recording.hpp"
#include "engine/io/atomic_file.hpp"
#include "app/data/settings_keys.hpp"
#include "app/data/time_string.hpp"
#include "app/gallery/gallery_tiles.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/gallery/my_works_controller.hpp"
#include "app/gallery/picture_titles.hpp"
#include "gallery_fixture.hpp"

namespace app::test {
namespace {

using TileList = std::vector<std::string>;
using namespace std::chrono;

// Adds a clock that can be set by the hour, so that edit times are known exactly and do not depend
// on when the test runs.
class MyWorksTest : public GalleryTest {
protected:
    void MakeScreen() { works = myWorks; }
    // The wall clock at 2024-06-01 hh:mm local (UTC, offset 0).
    void At(int h, int m = 0) {
        // The clock stays where it is put, so whatever stores a time later in the test uses this
        // hour until At is called again.
        runner->SetWallTime(system_clock::time_point(sys_days(2024y / June / 1).time_since_epoch() + hours(h) + minutes(m)));
    }
    void Edited(const std::string& tile, int h) {
        // The clock has to be set first, because TimeString::Now below takes the time from it.
        At(h);
        engine::SettingsStore::SetString(SettingsKeys::TimeOfEdit(tile), TimeString::Now());
    }
    MyWorksController* works = nullptr;
};

TEST_F(MyWorksTest, ListsNewestEditFirstAndKeepsEqualTimesInTheirOrder) {
    Build({std::vector{Picture(2, 2, 1), Picture(2, 2, 1), Picture(2, 2, 1), Picture(2, 2, 1)}});
    MakeScreen();
    Edited("Animals0", 10);
    Edited("Animals1", 11);
    Edited("Animals2", 12);
    // The same hour as Animals2, to show that equal times keep the order the tiles had before.
    Edited("Animals3", 12);
    works->SortChildrenByTimeStamp();
    EXPECT_EQ(Tiles(gallery().myWorkHolder, true), (TileList{"Animals2", "Animals3", "Animals1", "Animals0"}));
    EXPECT_TRUE(works->workAll->activeSelf());
    EXPECT_FALSE(works->emptyAll->activeSelf());

    // Coloring the 10:00 one again stores a new edit time: it moves to the top.
    At(13);
    // The refresh stores the current time, 13:00, which is later than the other three.
    gallery().RefreshPhoto(gallery().multiHolder[0].newHolder[0], 0, 0);
    works->SortChildrenByTimeStamp();
    EXPECT_EQ(Tiles(gallery().myWorkHolder, true), (TileList{"Animals0", "Animals2", "Animals3", "Animals1"}));

    // A tile without a stored (or readable) time counts as now (13:00, like Animals0's edit),
    // ahead of the older ones and in its place among equals; re-sorting changes nothing.
    engine::SettingsStore::DeleteKey(SettingsKeys::TimeOfEdit("Animals3"));
    engine::SettingsStore::SetString(SettingsKeys::TimeOfEdit("Animals1"), "garbage");
    // Before this sort the order is 0, 2, 3, 1. Pictures 0, 3 and 1 now count as 13:00 and keep
    // that sequence, and picture 2 with 12:00 goes last. The second sort must find nothing to
    // move.
    works->SortChildrenByTimeStamp();
    works->SortChildrenByTimeStamp();
    EXPECT_EQ(Tiles(gallery().myWorkHolder, true), (TileList{"Animals0", "Animals3", "Animals1", "Animals2"}));
}

TEST_F(MyWorksTest, WithNothingStartedShowsTheEmptyView) {
    Build({Fresh(3)});
    MakeScreen();
    // Unstarted pictures have no tile here. Exactly one of the two views is on at a time, and the
    // sort also chooses which.
    works->SortChildrenByTimeStamp();
    EXPECT_FALSE(works->workAll->activeSelf());
    EXPECT_TRUE(works->emptyAll->activeSelf());
}

TEST_F(MyWorksTest, FilterShowsEveryUnfinishedOrFinishedPictureAndTheEmptyViewWhenNoneIsLeft) {
    // One cell of four, all four, and two of four: two pictures in progress around a finished one.
    Build({std::vector{Picture(2, 2, 1), Picture(2, 2, 4), Picture(2, 2, 2)}});
    MakeScreen();
    Edited("Animals0", 10);
    Edited("Animals1", 11);
    Edited("Animals2", 12);
    using F = MyWorksController::Filter;
    const struct {
        F filter;
        TileList shown;
    } cases[] = {
        {F::InProgress, {"Animals2", "Animals0"}},
        {F::Finished, {"Animals1"}},
        {F::All, {"Animals2", "Animals1", "Animals0"}},
    };
    for (const auto& c : cases) {
        works->SetFilter(c.filter);
        // Without true, Tiles returns what is visible; the check after it counts hidden tiles too,
        // so a filter that removed tiles would be noticed.
        EXPECT_EQ(Tiles(gallery().myWorkHolder), c.shown) << static_cast<int>(c.filter);
        EXPECT_EQ(Tiles(gallery().myWorkHolder, true).size(), 3u) << "the filter only hides tiles";
        // The buttons lie in the order of the filter's enum values, so the index of the lit thumb
        // can be compared with the filter itself.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(works->filterButtons[static_cast<std::size_t>(i)]->Find("Thumb")->activeSelf(), i == static_cast<int>(c.filter));
        EXPECT_TRUE(works->workAll->activeSelf());
        EXPECT_FALSE(works->emptyAll->activeSelf());
    }

    // Restarting the finished one leaves the finished filter with nothing: the empty view shows.
    works->SetFilter(F::Finished);
    At(13);
    // The filter is not set again here: the restart alone has to hide the tile and switch to the
    // empty view.
    gallery().ResetPhoto(0, 1);
    EXPECT_EQ(Tiles(gallery().myWorkHolder), TileList{});
    EXPECT_FALSE(works->workAll->activeSelf());
    EXPECT_TRUE(works->emptyAll->activeSelf());
    // A picture refreshed as finished comes back into view at the top.
    auto& record = *gallery().multiHolder[0].newHolder[2];
    std::fill(record.isColored.begin(), record.isColored.end(), 1);
    record.isFinished = true;
    // The finished filter is still on, so the refresh has to show the tile that it had hidden
    // until now and bring the list view back.
    gallery().RefreshPhoto(gallery().multiHolder[0].newHolder[2], 0, 2);
    EXPECT_EQ(Tiles(gallery().myWorkHolder), TileList{"Animals2"});
    EXPECT_TRUE(works->workAll->activeSelf());
}

// Close, restart and share are there in all four cases. Delete depends on the picture being the
// player's own, customize on its being finished, and continue on its being unfinished.
TEST_F(MyWorksTest, DialogButtonsFollowOwnershipAndProgress) {
    Build({Fresh(1)});
    engine::Node* n = engine::Node::Create("Dialog");
    auto* dialog = n->AddComponent<MyWorksChooseActionDialog>();
    std::vector<engine::Node*> buttons;
    for (const char* b : {"Close", "Customize", "Restart", "Share", "Delete", "Continue"}) buttons.push_back(engine::Node::Create(b));
    dialog->closeButton = buttons[0];
    dialog->addTextureButton = buttons[1];
    dialog->restartAndOpenButton = buttons[2];
    dialog->shareButton = buttons[3];
    dialog->deleteButton = buttons[4];
    dialog->continueButton = buttons[5];
    struct Case {
        bool own, finished;
        const char* shown;  // close, customize, restart, share, delete, continue
    } cases[] = {
        {true, false, "101111"},
        {true, true, "111110"},
        {false, false, "101101"},
        {false, true, "111100"},
    };
    for (const Case& c : cases) {
        // Four colored cells of four make a finished picture, one a started one.
        auto record = Picture(2, 2, c.finished ? 4 : 1);
        record->isFromDevice = c.own;
        dialog->SetDialog(record.get());
        std::string shown;
        // One digit per button in the order of the vector, so a failure shows at once which button
        // is wrong.
        for (engine::Node* b : buttons) shown += b->activeSelf() ? '1' : '0';
        EXPECT_EQ(shown, c.shown) << "own " << c.own << " finished " << c.finished;
    }
}

TEST_F(MyWorksTest, DeletingAnOwnPictureKeepsTheOtherSlotsAndNeverReusesOne) {
    Build({Fresh(1)});
    MakeScreen();
    for (int k = 0; k < 3; ++k) {
        auto r = Picture(2, 2, 1);
        r->isFromDevice = true;
        // The record goes into the list before its tile is made, and the tile's number k is its
        // slot there.
        gallery().customPhotosHolder.newHolder.push_back(r);
        gallery().GenerateCustomPhoto(r, k);
    }
    // Deleting empties the slot instead of closing the gap. If the later pictures moved up,
    // customImage2 would point at the wrong slot, as the name carries the index.
    gallery().DeleteCustomPhoto("customImage1");
    // A reference to the live list, so the checks further down see later changes through it.
    const auto& slots = gallery().customPhotosHolder.newHolder;
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_TRUE(slots[0] && !slots[1] && slots[2]);
    auto mine = [&] {
        TileList out;
        for (const std::string& t : Tiles(gallery().myWorkHolder, true))
            if (t.starts_with("customImage")) out.push_back(t);
        // Sorted by name, since the order of tiles in My Works is not what this test is about.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(mine(), (TileList{"customImage0", "customImage2"}));
    // The saved list has the empty slot too.
    const auto saved = utils.LoadSavedOrBuiltIn("customPhotosHolder");
    // Read back from storage: the gap has to survive saving, or the slots would shift at the next
    // load.
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->newHolder.size(), 3u);
    EXPECT_FALSE(saved->newHolder[1]);

    // Acting on an empty slot, a name without an index or one out of range does nothing.
    for (const char* name : {"customImage1", "customImage", "customImage9", "customImage-1"}) gallery().DeleteCustomPhoto(name);
    EXPECT_EQ(mine(), (TileList{"customImage0", "customImage2"}));
    gallery().OpenChooseActionDialogMyWorks("customImage1");
    // The name is not taken over, so the dialog's actions cannot be pointed at an empty slot.
    EXPECT_NE(gallery().nameOfImageForColoring, "customImage1");

    auto fresh = Picture(2, 2);
    fresh->isFromDevice = true;
    // The new picture goes to slot 3 at the end although slot 1 is free, so a number once given
    // out does not come to mean another picture. It is also opened at once.
    gallery().AddCustomHolderToMulti(fresh);
    EXPECT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[3], fresh);
    EXPECT_EQ(mine(), (TileList{"customImage0", "customImage2", "customImage3"}));
    EXPECT_EQ(gallery().nameOfCurrentPhoto, "customImage3");
}

TEST_F(MyWorksTest, RestartingAFinishedPictureClearsSavesRemovesItsTileAndOpensIt) {
    Build({std::vector{Picture(2, 2), Picture(2, 2, 4)}});
    MakeScreen();
    ASSERT_NE(gallery_tiles::Find(gallery().myWorkHolder, "Animals1"), nullptr);
    // The dialog keeps the category and the slot taken from the tile's name, for its buttons to
    // act on.
    gallery().OpenChooseActionDialogMyWorks("Animals1");
    EXPECT_EQ(MyWorksChooseActionDialog::currentCategory, 0);
    EXPECT_EQ(MyWorksChooseActionDialog::currentPhoto, 1);
    EXPECT_EQ(gallery().nameOfImageForColoring, "Animals1");

    // One call clears the colors and both flags, saves the list, removes the tile and opens the
    // picture; the checks below follow these in turn.
    gallery().ResetPhoto(0, 1);
    const auto& record = *gallery().multiHolder[0].newHolder[1];
    EXPECT_FALSE(record.isFinished || record.isStarted);
    EXPECT_EQ(std::count(record.isColored.begin(), record.isColored.end(), 1), 0);
    const auto saved = utils.LoadSavedOrBuiltIn("Animals");
    ASSERT_TRUE(saved && saved->newHolder.size() == 2 && saved->newHolder[1]);
    EXPECT_FALSE(saved->newHolder[1]->isFinished);
    // The tile is looked for after a frame has passed, not straight after the call.
    runner->RunFrames(1);
    EXPECT_EQ(gallery_tiles::Find(gallery().myWorkHolder, "Animals1"), nullptr);
    EXPECT_EQ(gallery().nameOfCurrentPhoto, "Animals1");
    EXPECT_EQ(PixelArt::currentCategory, 0);
    EXPECT_EQ(PixelArt::currentImage, 1);

    // Out of range: nothing changes, nothing opens.
    gallery().nameOfCurrentPhoto.clear();
    gallery().ResetPhoto(0, 7);
    gallery().ResetPhoto(5, 0);
    gallery().ResetPhoto(-1, 0);
    gallery().ResetBonusPhoto(0);
    gallery().ResetCustomPhoto(3);
    EXPECT_EQ(gallery().nameOfCurrentPhoto, "");
}

TEST_F(MyWorksTest, RestartingABonusOrOwnPictureSavesItsList) {
    // Saved before Build, which picks the bonus list up from there.
    WriteList("BonusContent", {Picture(2, 2, 4)});
    bonus.bonusList = {{"one", 0, 1, 1, 3, false, true}};
    Build({Fresh(2)});
    auto own = Picture(2, 2, 3);
    // Three cells of four: started but not finished, so the restart is seen in isStarted rather
    // than isFinished.
    own->isFromDevice = true;
    gallery().customPhotosHolder.newHolder = {own};
    gallery().GenerateCustomPhoto(own, 0);

    gallery().ResetBonusPhoto(0);
    const auto bonusSaved = utils.LoadSavedOrBuiltIn("BonusContent");
    ASSERT_TRUE(bonusSaved && bonusSaved->newHolder.size() == 1);
    EXPECT_FALSE(bonusSaved->newHolder[0]->isFinished);
    EXPECT_EQ(gallery().nameOfCurrentPhoto, "BonusContent0");

    gallery().ResetCustomPhoto(0);
    // Own pictures are saved under the name customPhotosHolder, while their tiles are called
    // customImage and a number.
    const auto ownSaved = utils.LoadSavedOrBuiltIn("customPhotosHolder");
    ASSERT_TRUE(ownSaved && ownSaved->newHolder.size() == 1);
    EXPECT_FALSE(ownSaved->newHolder[0]->isStarted);
    // Its My Works tile stays.
    EXPECT_NE(gallery_tiles::Find(gallery().myWorkHolder, "customImage0"), nullptr);
    EXPECT_EQ(gallery().nameOfCurrentPhoto, "customImage0");
}

}  // namespace
}  // namespace app::test

namespace app::test {
namespace {

TEST(PictureTitlesTest, NamesFollowEachListsCreditsInOrder) {
    // The index counts the entries of one list, so Pear is Food 0 although it comes second. The
    // Animals entry without a name still takes up index 1, which keeps Bat at 2; the entry without
    // a list and the bare 7 count for none.
    const PictureTitles titles = PictureTitles::FromJson(R"([
        {"list": "Animals", "name": "Lion"}, {"list": "Food", "name": "Pear"},
        {"list": "Animals"}, {"name": "no list"}, 7, {"list": "Animals", "name": "Bat"}])");
    const struct {
        const char* list;
        int index;
        const char* name;
    } cases[] = {{"Animals", 0, "Lion"}, {"Animals", 1, ""}, {"Animals", 2, "Bat"}, {"Food", 0, "Pear"},
                 {"Animals", 3, ""},     {"Animals", -1, ""}, {"Mandala", 0, ""}};
    // An index out of range or an unknown list gives an empty name, not an error.
    for (const auto& c : cases) EXPECT_EQ(titles.Of(c.list, c.index), c.name) << c.list << " " << c.index;
    // Empty text, an object in place of the array, and text that breaks off: each gives a table
    // without names, and the lookup still works.
    for (const char* damaged : {"", "{}", "[{\"list\": "}) EXPECT_EQ(PictureTitles::FromJson(damaged).Of("Animals", 0), "");
}

TEST_F(MyWorksTest, RestartingOrDeletingAPictureTakesItsRecordingAlong) {
    Build({std::vector{Picture(2, 2, 4), Picture(2, 2, 4)}});
    MakeScreen();
    for (int k = 0; k < 2; ++k) {
        auto r = Picture(2, 2, 1);
        r->isFromDevice = true;
        gallery().customPhotosHolder.newHolder.push_back(r);
        gallery().GenerateCustomPhoto(r, k);
    }
    // Recordings are filed by list name and slot, so own pictures appear under the name of their
    // list, not of their tiles.
    const std::vector<std::string> names{"Animals", "customPhotosHolder"};
    for (const std::string& list : names)
        for (int k = 0; k < 2; ++k)
            engine::WriteFileAtomic(RecordingPath(list, k), EncodeRecordingHeader({list, 0, 2, 2}));
    // One picture of each list is touched. The recording of its neighbor must stay, which shows
    // that files are removed by slot and not for the whole list.
    gallery().ResetPhoto(0, 1);
    gallery().DeleteCustomPhoto("customImage0");
    EXPECT_TRUE(std::filesystem::exists(RecordingPath("Animals", 0)));
    EXPECT_FALSE(std::filesystem::exists(RecordingPath("Animals", 1))) << "a restart starts a new recording";
    EXPECT_FALSE(std::filesystem::exists(RecordingPath("customPhotosHolder", 0)));
    EXPECT_TRUE(std::filesystem::exists(RecordingPath("customPhotosHolder", 1)));
}

}  // namespace
}  // namespace app::test
