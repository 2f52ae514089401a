/*
 * Checks how a board is built from a picture, used and taken down again: cells, colors, palette
 * bar, preview, reserved room and saving, along with press timing and a collider fitted to its
 * rectangle. Pictures are written as text rows, top row first: a digit is an open cell of that
 * number, a letter an already colored one counted from 'a' = 0, a dot an empty one. Open() shows a
 * picture and Close() leaves it. The active color, the current picture and the cell count are
 * static, so they outlive a single board and tests set them where they matter.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/board/box_colider_size_fitter.hpp"
#include "app/data/settings_keys.hpp"
#include "app/data/utils.hpp"
#include "engine/render/box_collider.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/core/application.hpp"
#include "app/data/category_code.hpp"
#include "tests/board/board_fixture.hpp"

namespace app::test {
namespace {

using engine::Color;
using engine::SettingsStore;

TEST_F(BoardTest, BuildPlacesOneCellPerNonEmptyCellWithItsSlotsAndPreview) {
    // Column 0 bottom to top: 0, empty; column 1: colored 1, 0; column 2: 1, 1.
    auto record = Picture({".01", "0b1"});
    Open(record);

    // Five of the six places hold a number; the cell that is already colored counts too.
    EXPECT_EQ(PixelArt::numberOfPixelsForColoring, 5);
    // An empty cell and a place off the grid both give a handle that tests false.
    EXPECT_FALSE(Cell(0, 1));
    EXPECT_FALSE(Cell(3, 0)) << "outside the grid";
    // Centres of cell (0, 0): the grid is centred on the container, no half-cell shift.
    EXPECT_FLOAT_EQ(board->leftStartPoint, -3 * 0.025f + 0.025f);
    EXPECT_FLOAT_EQ(board->bottomStartPoint, -2 * 0.025f + 0.025f);
    // Cells are 0.05 apart: column 2 lies at -0.05 + 2 * 0.05 = 0.05 and row 1 at -0.025 + 0.05 =
    // 0.025.
    EXPECT_NEAR(board->LocalPositionOf(2, 1).x, 0.05f, 1e-6f);
    EXPECT_NEAR(board->LocalPositionOf(2, 1).y, 0.025f, 1e-6f);
    EXPECT_EQ(board->fieldParent->localScale, (engine::Vector3{50.0f / 3, 50.0f / 3, 1}));
    // Opposite edges adding up to zero means the grid is centred on its container in both
    // directions.
    const engine::Rect area = board->grid()->localBounds();
    EXPECT_FLOAT_EQ(area.xMin() + area.xMax(), 0.0f);
    EXPECT_FLOAT_EQ(area.yMin() + area.yMax(), 0.0f);

    // The chosen number (0, the bar's first) is highlighted from the start; the others show their gray.
    ASSERT_EQ(ColoringControll::activeColor, 0);
    EXPECT_EQ(board->ReturnActiveGrayscaleMat(0)->color(), PixelArt::kActiveSelectedColor);
    EXPECT_EQ(board->ReturnActiveGrayscaleMat(1)->color(), PixelArt::ShadeOf(record->colors[1]));
    EXPECT_EQ(board->grid()->accentSlot, board->cells().ShadeSlot(0));
    for (int k = 0; k < 2; ++k) EXPECT_EQ(board->ReturnActiveMat(k)->color(), record->colors[static_cast<std::size_t>(k)]);

    OneField colored = Cell(1, 0);
    EXPECT_TRUE(colored.IsFieldFinished());
    EXPECT_FALSE(colored.IsTouchable());
    EXPECT_FALSE(colored.IsNumberShown());
    EXPECT_EQ(colored.ReturnColorOfPixel(), 1) << "a cell colored earlier still knows its number";
    // A finished cell uses one material inside and on the border, so its outline disappears into
    // the color; the open cell below keeps the separate border material.
    EXPECT_EQ(colored.InsideMaterial(), board->ReturnActiveMat(1));
    EXPECT_EQ(colored.BorderMaterial(), board->ReturnActiveMat(1));

    OneField open = Cell(0, 0);
    EXPECT_FALSE(open.IsFieldFinished());
    EXPECT_TRUE(open.IsTouchable());
    EXPECT_TRUE(open.IsNumberShown());
    EXPECT_EQ(board->grid()->label(open.cell()), 0);
    EXPECT_EQ(open.InsideMaterial(), board->ReturnActiveGrayscaleMat(0));
    EXPECT_EQ(open.BorderMaterial(), board->materialBorder);
    EXPECT_EQ(open.GetCoordinateX(), 0);
    EXPECT_EQ(open.GetCoordinateY(), 0);

    // The three kinds of cell differ in the preview: empty is clear, colored has its full color,
    // open has its gray.
    const auto& preview = *board->previewTexture;
    EXPECT_EQ(preview.width(), 3);
    EXPECT_EQ(preview.filterMode, engine::FilterMode::Point);
    EXPECT_EQ(preview.GetPixel32(0, 1), Color::clear().ToBytes());
    EXPECT_EQ(preview.GetPixel32(1, 0), record->colors[1].ToBytes());
    EXPECT_EQ(preview.GetPixel32(0, 0), PixelArt::ShadeOf(record->colors[0]).ToBytes());
    EXPECT_EQ(board->previewImage->GetComponent<engine::RawImage>()->texture.get(), board->previewTexture);
}

TEST_F(BoardTest, ShadeIsTheAverageLiftedByAFifthAndClamped) {
    // The middle case averages (0.3 + 0.6 + 0.9) / 3 = 0.6 and adds 0.2 to get 0.8. The last
    // averages about 0.967, which would pass 1 and is held there.
    struct Case {
        Color in;
        float v;
    } cases[] = {{{0, 0, 0, 1}, 0.2f}, {{0.3f, 0.6f, 0.9f, 0.5f}, 0.8f}, {{1, 1, 0.9f, 1}, 1.0f}};
    for (const auto& c : cases) {
        Color s = PixelArt::ShadeOf(c.in);
        EXPECT_NEAR(s.r, c.v, 1e-6f);
        EXPECT_EQ(s.r, s.g);
        EXPECT_EQ(s.r, s.b);
        // The middle input has alpha 0.5, so this also shows that the shade is opaque whatever the
        // color's alpha.
        EXPECT_EQ(s.a, 1.0f);
    }
}

TEST_F(BoardTest, PaletteBarListsOnlyOpenNumbersWithTheirLabelsAndSelectsTheFirst) {
    // Number 1 is all colored and 3 is used by no cell: both count as done and get no entry.
    auto record = Picture({"0b2", "0b4"}, 5);
    // Numbers 2 and 4 differ by 0.1 of blue alone. That is enough to change the label: white on 2,
    // the template's own color on 4.
    record->colors[2] = {0.5f, 0.5f, 0.5f, 1};
    record->colors[4] = {0.5f, 0.5f, 0.6f, 1};
    Open(record);

    // Together the two lists hold each of the five palette numbers once, in rising order.
    EXPECT_EQ(board->restOfColors, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(board->finishedColors, (std::vector<int>{1, 3}));
    ASSERT_EQ(board->imagesColorsHolder->childCount(), 3);
    EXPECT_EQ(Entry(1), nullptr);
    EXPECT_EQ(Entry(3), nullptr);

    struct Label {
        int number;
        Color color;
    } labels[] = {{0, Color::white()}, {2, Color::white()}, {4, templateLabel}};
    for (const auto& l : labels) {
        engine::Node* e = Entry(l.number);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetChild(3)->GetComponent<engine::Text>()->text.get(), std::to_string(l.number));
        EXPECT_EQ(e->GetChild(3)->GetComponent<engine::Text>()->color, l.color) << l.number;
        EXPECT_EQ(e->GetChild(1)->GetComponent<engine::Image>()->color, record->colors[static_cast<std::size_t>(l.number)]);
        EXPECT_TRUE(EntryPartShown(l.number, 0));
        EXPECT_EQ(EntryPartShown(l.number, 2), l.number == 0) << "only the first entry is selected";
    }
    // Selection also shows in size: the color part of the chosen entry grows to 1.2 while the
    // others stay at 1.
    EXPECT_NEAR(Entry(0)->GetChild(1)->localScale.x, 1.2f, 1e-5f);
    EXPECT_FLOAT_EQ(Entry(2)->GetChild(1)->localScale.x, 1.0f);
}

TEST_F(BoardTest, AnEntryPressChoosesItsNumber) {
    Open(Picture({"012"}));
    // The last line compares the exact list of sounds, so one made while opening must not be left
    // in it.
    Played();
    Entry(2)->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(ColoringControll::activeColor, 2);
    EXPECT_EQ(Played(), (std::vector<Sound>{Sound::PICK_COLOR}));
}

TEST_F(BoardTest, TheBarsFirstNumberIsTheActiveOneWhenZeroIsAlreadyDone) {
    // Set to the finished number on purpose: 'a' is a colored 0, so opening has to move the choice
    // to 1, the first number still in the bar.
    ColoringControll::activeColor = 0;
    Open(Picture({"a12"}));
    EXPECT_EQ(ColoringControll::activeColor, 1);
}

TEST_F(BoardTest, ThePoolIsReservedRoomThatGrowsWithTheLargestPictureAndIsReusedAfter) {
    // Reserving counts up to the starting size, while the capacity behind it may be larger. The 52
    // x 50 picture then needs 2600 cells and raises the count to that.
    for (int i = 0; i < PixelArt::kInitialPoolSize; ++i) board->AddFieldToPool(i);
    EXPECT_EQ(board->numberOfInatantiatedObject, PixelArt::kInitialPoolSize);
    EXPECT_GE(board->cells().capacity(), 2000u);

    Open(Plain(52, 50));
    EXPECT_EQ(PixelArt::numberOfPixelsForColoring, 2600);
    EXPECT_EQ(board->numberOfInatantiatedObject, 2600);
    // Kept to compare after the small picture opens: the same address means the arrays were not
    // allocated again.
    const auto* storage = board->cells().progress.numbers().data();
    Close();

    // A smaller picture reuses the same arrays; nothing of the large one is left on the board.
    Open(Plain(3, 2), 1);
    EXPECT_EQ(board->numberOfInatantiatedObject, 2600);
    EXPECT_EQ(board->cells().progress.numbers().data(), storage);
    EXPECT_EQ(board->grid()->columns(), 3);
    EXPECT_EQ(PixelArt::numberOfPixelsForColoring, 6);
}

TEST_F(BoardTest, ThePreviewShowsEveryCellOfAPictureThatIsNoMultipleOfItsBands) {
    // 13 x 11: bands of rows end short at the top; empty, uncolored and colored cells mixed.
    std::vector<std::string> rows;
    // The step of 3 has no common factor with 7, so any seven neighbors in a row meet all seven
    // kinds of cell; the 5 shifts the pattern from row to row.
    for (int row = 0; row < 11; ++row) {
        std::string line;
        for (int x = 0; x < 13; ++x) line += ".0a1b2c"[static_cast<std::size_t>((x * 3 + row * 5) % 7)];
        rows.push_back(line);
    }
    auto record = Picture(rows);
    Open(record);
    const auto& preview = *board->previewTexture;
    ASSERT_EQ(preview.width(), 13);
    ASSERT_EQ(preview.height(), 11);
    for (int x = 0; x < 13; ++x)
        for (int y = 0; y < 11; ++y) {
            // The expected color is worked out from the record, not from the text rows, so it
            // checks the preview against the data the board itself was given.
            const std::size_t i = PixelArtPhotoHolder::CellIndex(x, y, 11);
            const int k = record->fields[i];
            const auto want = k < 0 ? Color::clear().ToBytes()
                              : record->isColored[i] ? record->colors[static_cast<std::size_t>(k)].ToBytes()
                                                     : PixelArt::ShadeOf(record->colors[static_cast<std::size_t>(k)]).ToBytes();
            EXPECT_EQ(preview.GetPixel32(x, y), want) << x << "," << y;
        }
}

TEST_F(BoardTest, RoomForTheLargestPictureInAnyListIsMadeOnceAndOpeningItGrowsNothing) {
    // The user's own list holds the largest picture; the gallery's lists are read before it asks.
    gallery->multiHolder[0].newHolder = {Plain(52, 50), Plain(3, 2)};
    gallery->customPhotosHolder.newHolder = {Plain(60, 60)};
    // The largest picture decides, not the sum: 60 * 60 = 3600 against 52 * 50 = 2600 in the other
    // list.
    board->ReserveForLists();
    EXPECT_EQ(board->numberOfInatantiatedObject, 3600);
    // These addresses are taken before any picture is opened. If opening made an array grow, its
    // data would move and the comparisons below would fail.
    const auto* numbers = board->cells().progress.numbers().data();
    const auto* slots = board->grid()->slotData().data();
    const auto preview = board->previewTexture;
    ASSERT_TRUE(preview);

    auto open = [&](int category, int index) {
        PixelArt::currentCategory = category;
        PixelArt::currentImage = index;
        screen->SetActive(true);
    };
    open(CategoryCode::CUSTOM_PHOTOS, 0);
    EXPECT_EQ(PixelArt::numberOfPixelsForColoring, 3600);
    EXPECT_EQ(board->numberOfInatantiatedObject, 3600);
    EXPECT_EQ(board->cells().progress.numbers().data(), numbers);
    EXPECT_EQ(board->grid()->slotData().data(), slots);
    EXPECT_EQ(board->previewTexture, preview) << "one preview serves every picture";
    EXPECT_EQ(board->previewTexture->width(), 60);
    Close();

    // Picture 1 of list 0 is the 3 x 2 one. The preview stays the same object and takes on the new
    // size, so anyone holding it must read its width and height again.
    open(0, 1);
    EXPECT_EQ(board->cells().progress.numbers().data(), numbers);
    EXPECT_EQ(board->previewTexture, preview);
    EXPECT_EQ(board->previewTexture->width(), 3);
    EXPECT_EQ(board->previewTexture->height(), 2);
}

TEST_F(BoardTest, LeavingSavesOnceEmptiesTheBoardAndDropsTheBar) {
    auto record = Picture({"001"});
    Open(record);
    Press(0, 0);
    // Switched on by hand so that the check after closing shows that leaving the board resets it.
    board->blockPanAndZoom = true;
    const auto saved = Utils::SavedFilePath("Animals");
    EXPECT_FALSE(std::filesystem::exists(saved)) << "coloring writes nothing by itself";

    Close();
    runner->RunFrames(1);
    EXPECT_FALSE(PixelArt::blockPanAndZoom);
    EXPECT_EQ(PixelArt::numberOfPixelsForColoring, 0);
    EXPECT_EQ(board->imagesColorsHolder->childCount(), 0);
    EXPECT_EQ(board->grid()->columns(), 0);
    EXPECT_FALSE(Cell(0, 0));
    ASSERT_TRUE(std::filesystem::exists(saved));
    Utils utils;
    // Read back from the file rather than from memory, so the comparison covers what was really
    // written.
    auto back = utils.GetDataFromSavedBYTES("Animals");
    ASSERT_EQ(back.newHolder.size(), 1u);
    EXPECT_TRUE(back.newHolder[0]->isStarted);
    EXPECT_EQ(back.newHolder[0]->isColored, record->isColored);
    EXPECT_TRUE(engine::SettingsStore::HasKey("TimeOfEditAnimals0"));
}

TEST_F(BoardTest, GoingToTheBackgroundWhileColoringSavesTheListAndFlushesWhatTheSaveNoted) {
    // The settings live beside the saved list. Reopening the store from this path after the pause
    // shows whether the notes reached the disk.
    const auto settings = Utils::SavedFilePath("Animals").parent_path() / "settings.json";
    SettingsStore::Open(settings);
    Open(Picture({"01"}));
    Press(0, 0);
    runner->Pause(true);
    EXPECT_TRUE(std::filesystem::exists(Utils::SavedFilePath("Animals")));
    SettingsStore::Open(settings);  // what a restart would read
    EXPECT_TRUE(SettingsStore::HasKey("TimeOfEditAnimals0")) << "the edit time stayed in memory only";
    EXPECT_TRUE(SettingsStore::HasKey(SettingsKeys::PictureStartedNote("Animals0")));
}

TEST_F(BoardTest, AFailedSaveStillTearsTheBoardDown) {
    auto record = Picture({"01"});
    Open(record);
    Press(0, 0);
    // A folder where the list file should go makes the write fail.
    std::filesystem::create_directories(Utils::SavedFilePath("Animals") / "blocker");
    // The folder has a child, so it is not empty and cannot be cleared away by a plain remove.
    // Closing must still finish with the save failing inside it.
    Close();
    runner->RunFrames(1);
    EXPECT_EQ(PixelArt::numberOfPixelsForColoring, 0);
    EXPECT_EQ(board->imagesColorsHolder->childCount(), 0);
    EXPECT_TRUE(record->isColored[0]) << "the progress stays in memory for the next save";
}

TEST_F(BoardTest, APaletteLargerThanTheSceneSlotsGetsSlotsOfItsOwn) {
    std::vector<std::string> row(1);
    // All cells have number 0, so the palette is larger than the scene's slots while the bar needs
    // just one entry. The highest index, kSlots + 2, lies beyond the scene's own slots.
    for (int k = 0; k < kSlots + 3; ++k) row[0] += '0';
    auto record = Picture(row, kSlots + 3);
    Open(record);
    ASSERT_GE(board->materialsForFields.size(), static_cast<std::size_t>(kSlots + 3));
    EXPECT_EQ(board->ReturnActiveMat(kSlots + 2)->color(), record->colors.back());
    EXPECT_EQ(board->imagesColorsHolder->childCount(), 1);
}

TEST_F(BoardTest, AMissingPictureShowsAnEmptyBoardInsteadOfFailing) {
    // No picture exists at this index, so the board opens without a holder.
    PixelArt::currentImage = 7;
    screen->SetActive(true);
    EXPECT_EQ(board->holder, nullptr);
    EXPECT_EQ(PixelArt::numberOfPixelsForColoring, 0);
    // Nothing is compared after these calls: the point is that coloring, filling and the wand all
    // return normally without a picture.
    board->DidColorOneField(0, 0, 0);
    board->ColorAllFields();
    board->ApplyMagicWand(0, 0);
    Close();
}

TEST_F(BoardTest, TheEffectOverlayFollowsEnableEffectsAndIsHiddenOnOpen) {
    // Made before the first opening, so hiding it is the work of Open. The second opening repeats
    // this with the overlay left on.
    engine::Node* overlay = engine::Node::Create("Effect", board->fieldParent);
    Open(Picture({"01"}));
    EXPECT_FALSE(overlay->activeSelf());
    board->EnableEffects(true);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(board->EffectsShown());
    Close();
    Open(Picture({"01"}));
    EXPECT_FALSE(overlay->activeSelf());
}

TEST(OneFieldTest, DoublePressNeedsTwoPressesWithinAThirdOfASecondAndNeverChainsThree) {
    // Far in the past, so the first press has no partner. The same variable goes through all steps
    // and carries the time of the previous press.
    float last = -1000.0f;
    // A gap of 0.25 counts as double. The press at 10.4 comes just 0.15 after a double press but
    // starts a new pair, which 10.65 completes. The last gap, 11.5 to 11.8, is 0.3 and no longer
    // counts.
    struct Step {
        float t;
        bool doublePress;
    } steps[] = {{10.0f, false}, {10.25f, true}, {10.4f, false}, {10.65f, true}, {11.5f, false}, {11.8f, false}};
    for (const auto& s : steps) EXPECT_EQ(OneField::CheckDoubleTap(last, s.t), s.doublePress) << s.t;
}

TEST_F(BoardTest, EachCellKeepsItsOwnPressTime) {
    Open(Picture({"00"}));
    // The cell is looked up anew for each press, so its time has to be kept where the next lookup
    // finds it. The two presses on (0, 0) are 0.2 apart with another cell's press between them.
    EXPECT_FALSE(Cell(0, 0).CheckDoubleTap(5.0f));
    EXPECT_FALSE(Cell(1, 0).CheckDoubleTap(5.1f)) << "a press on another cell is no second press";
    EXPECT_TRUE(Cell(0, 0).CheckDoubleTap(5.2f));
}

TEST_F(BoardTest, TheNumberShowsUntilTheCellIsFinished) {
    Open(Picture({"01"}));
    OneField f = Cell(0, 0);
    // -1 stands for no number: it hides the label and also makes the cell untouchable. Setting a
    // number again brings both back.
    f.SetText(-1);
    EXPECT_FALSE(f.IsNumberShown());
    EXPECT_FALSE(f.IsTouchable());
    // 17 has no entry in this picture's palette; the label takes the number as given.
    f.SetText(17);
    EXPECT_EQ(board->grid()->label(f.cell()), 17);
    EXPECT_TRUE(f.IsTouchable());
    f.FinishTheField();
    EXPECT_FALSE(f.IsNumberShown());
    EXPECT_FALSE(f.IsTouchable());
    EXPECT_TRUE(f.IsFieldFinished());
    EXPECT_EQ(f.InsideMaterial(), board->ReturnActiveMat(0));
    // The material setters still work on a finished cell, so a caller can give it back its
    // unfinished look.
    f.SetMeshMaterial(board->ReturnActiveGrayscaleMat(0));
    f.SetMeshMaterialBorder(board->materialBorder);
    EXPECT_EQ(f.InsideMaterial(), board->ReturnActiveGrayscaleMat(0));
    EXPECT_EQ(f.BorderMaterial(), board->materialBorder);
}

}  // namespace
}  // namespace app::test

namespace app::test {
namespace {

TEST(BoxColiderSizeFitterTest, TakesTheRectangleWidthAtTheEndOfTheFrameItShowsIn) {
    platform::HeadlessRunner runner;
    engine::Node* n = engine::Node::Create("Button");
    // Kept inactive while it is put together, so the fitter starts with the rectangle and the
    // collider already in place.
    n->SetActive(false);
    engine::RectTransform::Of(n)->SetSizeDelta({240, 90});
    auto* box = n->AddComponent<engine::BoxCollider>();
    box->size = {1, 2, 3};
    n->AddComponent<BoxColiderSizeFitter>();
    n->SetActive(true);
    EXPECT_EQ(box->size, (engine::Vector3{1, 2, 3})) << "not before the frame is drawn";
    runner.Step();
    // The width 240 goes to x, y keeps its 2 and z becomes 0. The rectangle's height of 90 is not
    // used.
    EXPECT_EQ(box->size, (engine::Vector3{240, 2, 0}));
}

}  // namespace
}  // namespace app::test

namespace app::test {
namespace {

// The largest pictures the app takes, end to end: open, color, fill, save, reopen.
TEST_F(BoardTest, A512By512PictureOpensColorsFillsSavesAndReopens) {
    auto record = Plain(512, 512);
    // The frame below uses number 1, so the palette needs a color at that index.
    record->colors.push_back({0.9f, 0.1f, 0.1f, 1});
    // A frame of number 1 around a field of 0.
    for (int i = 0; i < 512; ++i)
        for (int j : {0, 511}) {
            record->fields[PixelArtPhotoHolder::CellIndex(i, j, 512)] = 1;
            record->fields[PixelArtPhotoHolder::CellIndex(j, i, 512)] = 1;
        }
    Open(record);
    ASSERT_EQ(PixelArt::numberOfPixelsForColoring, 512 * 512);
    EXPECT_EQ(board->grid()->columns(), 512);
    ColoringControll::activeColor = 1;
    Press(0, 0);
    // One use of the wand inside the frame fills the whole inner field of 510 * 510 cells, and the
    // frame of number 1 keeps its cells.
    board->ApplyMagicWand(200, 300);
    EXPECT_EQ(board->RemainingOf(0), 0);
    // The frame has 4 * 511 = 2044 cells, the corners counted once; the press at (0, 0) colored
    // one of them, leaving 2043.
    EXPECT_EQ(board->RemainingOf(1), 4 * 511 - 1);
    Close();
    runner->RunFrames(1);

    Utils utils;
    auto back = utils.GetDataFromSavedBYTES("Animals");
    ASSERT_EQ(back.newHolder.size(), 1u);
    ASSERT_EQ(back.newHolder[0]->width, 512);
    EXPECT_EQ(back.newHolder[0]->isColored, record->isColored);
    // Puts the list read from the file into the gallery, so the picture opened next is the saved
    // one and not the record still in memory.
    gallery->multiHolder[0].newHolder = back.newHolder;
    screen->SetActive(true);
    // The inner field of 260100 cells plus the one pressed corner. The opposite corner was never
    // colored and must come back open.
    EXPECT_EQ(board->cells().progress.done(), 510 * 510 + 1);
    EXPECT_TRUE(Cell(0, 0).IsFieldFinished());
    EXPECT_FALSE(Cell(511, 511).IsFieldFinished());
}

}  // namespace
}  // namespace app::test
