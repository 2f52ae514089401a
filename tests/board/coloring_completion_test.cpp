/*
 * Plays coloring on a live board and checks what follows from a colored cell: the next number, the
 * palette bar, the percentage, the saved record and the finishing sequence. Tests open a picture,
 * set the active number, press cells and let time run, since recounts and effects come with a
 * delay. The active number, the My Works requests and the settings live outside the board, so
 * tests set them before the step that reads them. Played() empties the list of sounds it returns,
 * which is why it is called bare before a checked step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/data/settings_keys.hpp"
#include "app/data/utils.hpp"
#include "app/finish/share_controller.hpp"
#include "engine/core/screen.hpp"
#include "tests/board/board_fixture.hpp"

namespace app::test {
namespace {

using engine::SettingsStore;

// From 3 the choice is the number one above if it is open, then the one below, then the lowest
// open one. With nothing left the active number stays 3.
TEST_F(BoardTest, CompletingANumberChoosesTheNextOneByTheNeighbourRule) {
    struct Case {
        const char* picture;  // number 3 completes with one press at (0, 0)
        int chosen;           // -1: nothing chosen
    } cases[] = {
        {"3h4", 4},     // 4 still open
        {"372", 2},     // only 2 and 7 open: the one below
        {"3.79", 7},    // only 7 and 9 open: the lowest one
        {"3abc", -1},   // nothing open: the picture finishes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        Open(Picture({c.picture}, 10));
        // The static still holds the number chosen in the case before, so each picture starts from
        // 3 again.
        ColoringControll::activeColor = 3;
        Played();
        Press(0, 0);
        EXPECT_TRUE(std::find(board->finishedColors.begin(), board->finishedColors.end(), 3) != board->finishedColors.end());
        if (c.chosen >= 0) {
            EXPECT_EQ(ColoringControll::activeColor, c.chosen);
            EXPECT_TRUE(EntryPartShown(c.chosen, 2));
            EXPECT_EQ(Played(), (std::vector<Sound>{Sound::COLOR_DONE}));
        } else {
            EXPECT_EQ(ColoringControll::activeColor, 3);
        }
        EXPECT_FALSE(board->colorFinished) << "the automatic choice used it up";
        Close();
        // Entries of a closed board live on until the frame ends; running one keeps the next case
        // from meeting them.
        runner->RunFrames(1);
    }
}

TEST_F(BoardTest, ACompletedEntryShowsItsDoneMarkThenShrinksAwayButStaysInTheBar) {
    Open(Picture({"012"}));
    ColoringControll::activeColor = 1;
    Press(1, 0);
    engine::Node* entry = Entry(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(EntryPartShown(1, 4));
    EXPECT_FALSE(EntryPartShown(1, 3));
    EXPECT_TRUE(entry->activeSelf());
    runner->RunSeconds(0.6);
    EXPECT_FALSE(entry->activeSelf());
    EXPECT_NEAR(entry->localScale.x, 0.0f, 1e-4f);
    // The entry is switched off, not removed, so the entries after it keep their places among the
    // children.
    EXPECT_EQ(board->imagesColorsHolder->childCount(), 3);
}

TEST_F(BoardTest, PressingTheActiveEntryAgainPlaysThePickSoundAndScrollsAgain) {
    Open(Picture({"01"}));
    Played();
    for (int i = 0; i < 2; ++i) {
        // Cleared in each pass, so that the true below can only come from this click.
        board->getToPosition = false;
        board->ClickedOnColor("0");
        EXPECT_TRUE(board->getToPosition);
        EXPECT_EQ(Played(), (std::vector<Sound>{Sound::PICK_COLOR}));
        // Growing from the current scale instead of the base would give 1.2 * 1.2 = 1.44 in the
        // second pass.
        EXPECT_NEAR(Entry(0)->GetChild(1)->localScale.x, 1.2f, 1e-5f) << "the growth is not stacked";
    }
    EXPECT_FALSE(EntryPartShown(1, 2));
}

TEST_F(BoardTest, ABoardReopenedInTheSameFrameScrollsByItsOwnEntriesOnly) {
    auto record = Picture({"0123456789"});
    Open(record);
    Close();
    Open(record);  // the old entries are still there until the frame ends
    board->ClickedOnColor("3");
    const float aspect = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
    // On a 1080 x 1920 screen ten entries give (3 - 1) / (10 - 6.72) = 0.61; counting the ten old
    // ones too would give 2 / 13.28 = 0.15.
    EXPECT_FLOAT_EQ(board->targetNormalizedPosition, PixelArt::ScrollTargetFor(3, 10, aspect));
    EXPECT_LT(board->targetNormalizedPosition, 1.0f);
}

TEST_F(BoardTest, ChoosingANumberHighlightsItsShadeInBothDisplayModes) {
    auto record = Picture({"012"});
    Open(record);
    board->ClickedOnColor("1");
    EXPECT_EQ(board->ReturnActiveGrayscaleMat(1)->color(), PixelArt::kActiveSelectedColor);
    EXPECT_EQ(board->ReturnActiveGrayscaleMat(0)->color(), PixelArt::ShadeOf(record->colors[0]));

    // A plain flag: nothing changes until the next click colors the materials. In this mode the
    // shades give way to white and the chosen number turns light gray, so the 1 highlighted before
    // has to go back to white.
    ColoringControll::smallOrthograficSize = true;
    board->ClickedOnColor("2");
    EXPECT_EQ(ColoringControll::activeColor, 2);
    EXPECT_EQ(board->ReturnActiveGrayscaleMat(2)->color(), PixelArt::kLightGray);
    EXPECT_EQ(board->ReturnActiveGrayscaleMat(1)->color(), engine::Color::white());
    EXPECT_EQ(board->ReturnActiveGrayscaleMat(0)->color(), engine::Color::white());
}

TEST(ColoringRules, ScrollTargetPlacesTheEntryByPaletteLengthAndScreenShape) {
    const float portrait = 1080.0f / 1920.0f;  // 12.149153 * aspect - 0.11186439 = 6.72...
    // v is how many entries do not fit on the screen: 20 - 6.72 = 13.28. Position 5 then scrolls
    // to 4 / 13.28 = 0.30, and position 19 would reach 18 / 13.28 = 1.36, hence the clamp. For a
    // palette of 6 the difference is negative, and the target stays 0.
    const float v = 20.0f - (portrait * 12.149153f - 0.11186439f);
    struct Case {
        int position, palette;
        float aspect, target;
    } cases[] = {
        {0, 20, portrait, 0.0f},               // (0 - 1) / v clamps to the left end
        {1, 20, portrait, 0.0f},
        {5, 20, portrait, 4.0f / v},
        {19, 20, portrait, 1.0f},              // past the end clamps to 1
        {3, 6, portrait, 0.0f},                // the whole palette fits: no scrolling
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PixelArt::ScrollTargetFor(c.position, c.palette, c.aspect), c.target, 1e-5f) << c.position << "/" << c.palette;
}

// The share is done out of done + left, so 1 and 7 give 100 / 8 = 12.5. The finished flag, not the
// counts, decides about 100: 400 of 400 still shows 99 without it.
TEST(ColoringRules, PercentageRoundsHalvesToEvenAndShowsHundredOnlyWhenFinished) {
    struct Case {
        int done, left;
        bool finished;
        int shown;
    } cases[] = {
        {1, 7, false, 12},     // 12.5 -> 12
        {3, 5, false, 38},     // 37.5 -> 38
        {1, 199, false, 0},    // 0.5 -> 0
        {3, 197, false, 2},    // 1.5 -> 2
        {399, 1, false, 99},   // 99.75 -> 100, shown as 99
        {400, 0, false, 99},
        {400, 0, true, 100},
        {0, 0, false, 0},      // an empty picture does not divide by zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelArt::ProgressPercentage(c.done, c.left, c.finished), c.shown) << c.done << "/" << c.left;
}

TEST_F(BoardTest, ProgressShowsNinetyNineWithOneCellLeftAndHundredOnceFinished) {
    auto record = Plain(20, 20);
    for (std::size_t i = 0; i + 1 < record->isColored.size(); ++i) record->isColored[i] = 1;
    Open(record);
    EXPECT_EQ(board->finishPercentage, 99);
    EXPECT_EQ(board->countOfFinishedFields, 399);
    EXPECT_EQ(board->countOfNotFinishedFields, 1);
    EXPECT_NE(Progress().find("\n99 %"), std::string::npos) << Progress();

    Press(19, 19);
    EXPECT_TRUE(record->isFinished);
    // The record is finished at once, but the shown percentage waits for the delayed recount.
    runner->RunSeconds(0.6);
    EXPECT_EQ(board->finishPercentage, 100);
    EXPECT_NE(Progress().find("\n100 %"), std::string::npos) << Progress();
}

// Five presses 0.2 s apart take a full second, so a recount timed from the first press would have
// run by then. When the last wait of 0.35 s ends, 0.55 s have passed since the fifth press, and 5
// of 10 cells give 50.
TEST_F(BoardTest, ABurstOfColoredCellsRecountsOnceHalfASecondAfterTheLast) {
    Open(Plain(10, 1));
    const std::string before = Progress();
    for (int x = 0; x < 5; ++x) {
        Press(x, 0);
        runner->RunSeconds(0.2);
    }
    EXPECT_EQ(Progress(), before) << "each press pushed the recount back";
    EXPECT_EQ(board->countOfFinishedFields, 0);
    runner->RunSeconds(0.35);
    EXPECT_EQ(board->countOfFinishedFields, 5);
    EXPECT_EQ(board->finishPercentage, 50);
}

TEST_F(BoardTest, ColoringRecordsTheCellInTheRecordAndThePreview) {
    auto record = Picture({"01", "10"});
    Open(record);
    ColoringControll::activeColor = 1;
    Press(1, 1);
    EXPECT_TRUE(record->isColored[PixelArtPhotoHolder::CellIndex(1, 1, 2)]);
    EXPECT_TRUE(record->isStarted);
    EXPECT_EQ(board->previewTexture->GetPixel32(1, 1), record->colors[1].ToBytes());
    EXPECT_EQ(Cell(1, 1).InsideMaterial(), board->ReturnActiveMat(1));
    EXPECT_EQ(board->RemainingOf(1), 1);
    // A negative number, as empty cells have, must leave the record alone; cell 0 is still open
    // and would show a stray write.
    board->DidColorOneField(-1, 0, 0);
    EXPECT_FALSE(record->isColored[0]);
}

TEST_F(BoardTest, ThePictureStartedNoteIsGivenOncePerNameAndNeverForOwnPictures) {
    Open(Picture({"000"}));
    const std::string key = SettingsKeys::PictureStartedNote("Animals0");
    Press(0, 0);
    EXPECT_EQ(SettingsStore::GetString(key), "aaa");
    // Replaces the note with another text, because a second write of the same "aaa" would go
    // unnoticed.
    SettingsStore::SetString(key, "kept");
    Press(1, 0);
    EXPECT_EQ(SettingsStore::GetString(key), "kept");
    Close();

    gallery->customPhotosHolder.newHolder = {Picture({"00"})};
    gallery->nameOfCurrentPhoto = "customImage0";
    PixelArt::currentCategory = 100;
    PixelArt::currentImage = 0;
    // The category, the index and the gallery's list have to point at the own picture before this,
    // as the board comes up with what they name.
    screen->SetActive(true);
    Press(0, 0);
    EXPECT_FALSE(SettingsStore::HasKey(SettingsKeys::PictureStartedNote("customImage0")));
}

TEST_F(BoardTest, FinishingRunsTheSequenceAndContinueLeadsToTheActions) {
    Open(Picture({"0"}));
    Press(0, 0);
    // The lock, the count and the events come with the press; the later fireworks and the continue
    // button are timed.
    EXPECT_TRUE(PixelArt::blockPanAndZoom);
    EXPECT_EQ(SettingsStore::GetInt(SettingsKeys::NUMBER_OF_FINISHED_PHOTOS), 1);
    EXPECT_EQ(board->numberOfFinishedPhotos, 1);
    EXPECT_FALSE(board->coloringStuff->activeSelf());
    EXPECT_FALSE(board->colorsObject->activeSelf());
    EXPECT_EQ(bridge->events, (std::vector<std::string>{"one_coloring_pages_complited", "Animals0_completed"}));
    EXPECT_TRUE(board->fireworks[0]->activeSelf());
    EXPECT_TRUE(board->fireworks[0]->GetChild(0)->activeSelf());
    EXPECT_FALSE(board->fireworks[1]->activeSelf()) << "one firework each 0.2 s";
    EXPECT_EQ(Cell(0, 0).Scale(), 0.8f) << "the wave reached column 0";

    // 2.9 s and then 0.2 s more stand on either side of the 3 s after which the continue button
    // appears.
    runner->RunSeconds(2.9);
    EXPECT_TRUE(board->fireworks[1]->activeSelf());
    EXPECT_FALSE(PixelArt::photoIsFinished);
    EXPECT_FALSE(board->continueButtonOnFinieshedColoring->activeSelf());
    EXPECT_EQ(Cell(0, 0).Scale(), 1.0f) << "back to full size after 2 s";
    runner->RunSeconds(0.2);
    EXPECT_TRUE(PixelArt::photoIsFinished);
    EXPECT_TRUE(board->continueButtonOnFinieshedColoring->activeSelf());

    Played();
    board->ContinueButtonOnFinieshedColoringClicked();
    EXPECT_FALSE(PixelArt::photoIsFinished);
    EXPECT_FALSE(board->continueButtonOnFinieshedColoring->activeSelf());
    EXPECT_FALSE(board->finishedInPrecentigeGO->activeSelf());
    EXPECT_FALSE(board->fireworks[0]->activeSelf());
    EXPECT_TRUE(actions->node()->activeSelf());
    EXPECT_EQ(bridge->reviews, 1) << "the first finished picture asks for a review";
    EXPECT_EQ(Played(), (std::vector<Sound>{Sound::BACKGROUND_LOOP}));
}

TEST_F(BoardTest, LaterFinishesLogTheirMilestoneAndAskForNoReview) {
    struct Case {
        // The count stored before the finish, which adds one: 4 becomes 5 and logs the five, 2
        // becomes 3 and has no milestone. The event for the picture itself comes in each case,
        // after the milestone if there is one.
        int before;
        std::vector<std::string> events;
    } cases[] = {
        {1, {"two_coloring_pages_complited", "Animals0_completed"}},
        {2, {"Animals0_completed"}},
        {4, {"five_coloring_pages_complited", "Animals0_completed"}},
        {99, {"hundred_coloring_pages_complited", "Animals0_completed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        SettingsStore::SetInt(SettingsKeys::NUMBER_OF_FINISHED_PHOTOS, c.before);
        bridge->events.clear();
        bridge->reviews = 0;
        Open(Picture({"0"}));
        Press(0, 0);
        EXPECT_EQ(bridge->events, c.events);
        board->ContinueButtonOnFinieshedColoringClicked();
        EXPECT_EQ(bridge->reviews, 0);
        Close();
        runner->RunFrames(1);
    }
}

TEST_F(BoardTest, AFinishedPictureOpensStraightIntoTheFinishingSequenceWithoutCountingAgain) {
    auto record = Picture({"ab", "ba"});
    record->isFinished = true;
    // With 4 stored, counting this picture again would make 5 and also log the milestone for five,
    // so a second count would show in both checks.
    SettingsStore::SetInt(SettingsKeys::NUMBER_OF_FINISHED_PHOTOS, 4);
    Open(record);
    EXPECT_EQ(board->imagesColorsHolder->childCount(), 0);
    EXPECT_TRUE(PixelArt::blockPanAndZoom);
    EXPECT_EQ(SettingsStore::GetInt(SettingsKeys::NUMBER_OF_FINISHED_PHOTOS), 4) << "not a new finish";
    EXPECT_TRUE(bridge->events.empty()) << "no milestone or completion events for a reopened picture";
    EXPECT_EQ(board->finishPercentage, 100);
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_TRUE(Cell(x, y).IsFieldFinished());
}

// Reopening the first finished picture once asked for the store review again at every continue:
// the counter still read 1.
TEST_F(BoardTest, OnlyTheFinishThatMadeTheFirstFinishedPictureAsksForAReview) {
    auto record = Picture({"0"});
    Open(record);
    Press(0, 0);
    board->ContinueButtonOnFinieshedColoringClicked();
    EXPECT_EQ(bridge->reviews, 1);
    Close();
    runner->RunFrames(1);
    for (int reopen = 0; reopen < 2; ++reopen) {
        SCOPED_TRACE(reopen);
        Open(record);
        // Makes sure the finishing sequence did run on reopening; otherwise the unchanged review
        // count would prove nothing.
        ASSERT_TRUE(PixelArt::blockPanAndZoom);
        board->ContinueButtonOnFinieshedColoringClicked();
        EXPECT_EQ(bridge->reviews, 1) << "showing the finished picture again is no new first finish";
        Close();
        runner->RunFrames(1);
    }
}

// The finished-pictures count was stored as the picture finished, the picture itself only when
// the board was left: a kill in between left a count with no finished picture.
TEST_F(BoardTest, AFinishedPictureIsOnDiskBeforeItsFinishIsCounted) {
    Utils utils;
    Open(Picture({"01"}));
    Press(0, 0);
    // Rules out an earlier write, so the file found below can only come from what follows this
    // press.
    ASSERT_FALSE(std::filesystem::exists(Utils::SavedFilePath("Animals"))) << "nothing is written per cell";
    ColoringControll::activeColor = 1;
    Press(1, 0);
    ASSERT_TRUE(PixelArt::blockPanAndZoom);
    EXPECT_EQ(SettingsStore::GetInt(SettingsKeys::NUMBER_OF_FINISHED_PHOTOS), 1);
    ASSERT_TRUE(std::filesystem::is_regular_file(Utils::SavedFilePath("Animals"))) << "saved while the board is still shown";
    const PixelArtPhotoHolderMulti saved = utils.GetDataFromSavedBYTES("Animals");
    ASSERT_EQ(saved.newHolder.size(), 1u);
    EXPECT_TRUE(saved.newHolder[0]->isFinished);
    EXPECT_EQ(saved.newHolder[0]->isColored, (std::vector<std::uint8_t>{1, 1}));
}

// Whatever colors a cell goes through the session once: a press colored each cell twice, and
// the routes had no one place where a colored cell could be seen.
class HeardCells : public CellColoredObserver {
public:
    void CellColored(const ColorResult& r) override {
        // Counts calls, while the set counts different cells. Only when both equal the colored
        // cells of the record was none missed and none told twice.
        ++count;
        cells.insert(r.cell);
        last = r;
    }
    int count = 0;
    std::set<std::size_t> cells;
    ColorResult last;
};

TEST_F(BoardTest, EveryRouteColorsThroughTheSessionAndTheObserverHearsEachCellOnce) {
    auto record = Picture({"0011", "0012", "3333"});
    Open(record);
    HeardCells heard;
    // The session gets a bare pointer to a local, so it has to be set back to nullptr before the
    // local goes away.
    board->session().SetObserver(&heard);
    ColoringControll::activeColor = 0;
    EXPECT_TRUE(board->PressField(0, 2));
    EXPECT_EQ(heard.last.outcome, ColorOutcome::Colored);
    EXPECT_EQ(heard.last.number, 0);
    EXPECT_FALSE(board->PressField(0, 2)) << "colored already";
    board->ApplyMagicWand(1, 1);  // the rest of the 0s
    EXPECT_EQ(heard.last.outcome, ColorOutcome::NumberDone);
    // One from the press and three from the wand; the repeated press on (0, 2) adds nothing.
    EXPECT_EQ(heard.count, 4);
    board->ApplyBomb(3, 2);      // the 1s, the 2 and all 3s but (0, 0)
    EXPECT_FALSE(PixelArt::blockPanAndZoom);
    // (0, 0) is the one cell left: 4 + 7 were colored so far, and this twelfth finishes the
    // picture.
    board->FinishOneColor(3);    // the splash
    EXPECT_TRUE(PixelArt::blockPanAndZoom);
    EXPECT_EQ(heard.last.outcome, ColorOutcome::PictureDone);
    int colored = 0;
    for (auto c : record->isColored) colored += c;
    EXPECT_EQ(heard.count, colored) << "each colored cell heard once";
    EXPECT_EQ(static_cast<int>(heard.cells.size()), colored);
    board->session().SetObserver(nullptr);
    Close();
    runner->RunFrames(1);

    // The tornado and "color all" too.
    auto second = Plain(6, 2);
    Open(second);
    board->session().SetObserver(&heard);
    heard.count = 0;
    // Half of the 12 uncolored cells is 6; coloring the rest then adds the other 6 and tells none
    // of the first ones again.
    board->ColorHalfOfUncoloredPixels();
    EXPECT_EQ(heard.count, 6);
    board->ColorAllFields();
    EXPECT_EQ(heard.count, 12);
    board->session().SetObserver(nullptr);
}

TEST_F(BoardTest, AShareAskedFromMyWorksGoesToTheShareScreenInsteadOfFinishing) {
    auto* share = engine::Node::Create("Share", screen->parent())->AddComponent<ShareController>();
    share->node()->SetActive(false);
    auto record = Picture({"0"});
    Open(record);
    // A one-time request: the finish uses it up, and the lock stays off because the finishing
    // sequence is not started.
    MyWorksChooseActionDialog::shareClickedFromMyWorks = true;
    Press(0, 0);
    EXPECT_FALSE(MyWorksChooseActionDialog::shareClickedFromMyWorks);
    EXPECT_FALSE(PixelArt::blockPanAndZoom);
    EXPECT_TRUE(share->node()->activeSelf());
    EXPECT_EQ(share->holder, record);
}

TEST_F(BoardTest, CustomizingFromMyWorksOnlyShowsTheHeader) {
    // Set before Open, because the picture has no open cell and its finish is handled while
    // opening.
    MyWorksChooseActionDialog::addTextureFromMyWorksClicked = true;
    Open(Picture({"a"}));
    EXPECT_TRUE(bridge->events.empty());
    EXPECT_FALSE(board->fireworks[0]->activeSelf());
    EXPECT_FALSE(MyWorksChooseActionDialog::addTextureFromMyWorksClicked);
    // Goes past the 3 s mark of the normal sequence to show that no delayed step sets the flag
    // after all.
    runner->RunSeconds(3.1);
    EXPECT_FALSE(PixelArt::photoIsFinished);
}

TEST_F(BoardTest, KillingAColorFinishesEveryCellOfItAtOnce) {
    auto record = Picture({"0101", "2110"});
    Open(record);
    Played();
    board->FinishOneColor(1);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) {
            bool one = record->fields[PixelArtPhotoHolder::CellIndex(x, y, 2)] == 1;
            EXPECT_EQ(Cell(x, y).IsFieldFinished(), one) << x << "," << y;
            EXPECT_EQ(record->isColored[PixelArtPhotoHolder::CellIndex(x, y, 2)] != 0, one);
        }
    EXPECT_EQ(board->previewTexture->GetPixel32(1, 0), record->colors[1].ToBytes()) << "the navigator's preview follows at once";
    EXPECT_EQ(board->restOfColors, (std::vector<int>{0, 2}));
    // Both neighbours, 2 and 0, are open here, and the one above goes first.
    EXPECT_EQ(ColoringControll::activeColor, 2);
    EXPECT_EQ(Played(), (std::vector<Sound>{Sound::COLOR_DONE}));
    EXPECT_TRUE(EntryPartShown(1, 4));
}

TEST_F(BoardTest, ColorAllFieldsFinishesThePicture) {
    auto record = Picture({"01.", "210"});
    Open(record);
    board->ColorAllFields();
    EXPECT_TRUE(record->isFinished);
    EXPECT_TRUE(record->isStarted);
    EXPECT_TRUE(PixelArt::blockPanAndZoom);
    // Empty cells have a negative field and must stay uncolored, even though the picture counts as
    // finished.
    for (std::size_t i = 0; i < record->fields.size(); ++i) EXPECT_EQ(record->isColored[i] != 0, record->fields[i] >= 0);
    EXPECT_TRUE(Cell(0, 0).IsFieldFinished());
    EXPECT_EQ(Cell(1, 1).BorderMaterial(), board->ReturnActiveMat(1));
}

TEST_F(BoardTest, RecountingHidesCompletedEntriesQuietly) {
    auto record = Picture({"0011"});
    Open(record);
    ColoringControll::activeColor = 0;
    // Written straight into the record, past the session, so the board learns of it only through
    // CheckAllColors.
    record->isColored[PixelArtPhotoHolder::CellIndex(2, 0, 1)] = 1;
    record->isColored[PixelArtPhotoHolder::CellIndex(3, 0, 1)] = 1;
    Played();
    board->CheckAllColors();
    // Gone at once, without the shrinking that a completing press brings.
    EXPECT_FALSE(Entry(1)->activeSelf());
    EXPECT_TRUE(Entry(0)->activeSelf());
    EXPECT_EQ(board->finishedColors, (std::vector<int>{1}));
    EXPECT_EQ(ColoringControll::activeColor, 0) << "no automatic choice";
    EXPECT_TRUE(Played().empty());
}

}  // namespace
}  // namespace app::test
