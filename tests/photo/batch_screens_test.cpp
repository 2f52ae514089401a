// The batch tool's three screens loaded from their layout and driven headless: inputs, the red
// flashes, the conversion run, the results and the export with its saved screen.

#include <gtest/gtest.h>

#include "app/photo/converted_image_controller.hpp"
#include "app/photo/list_file.hpp"
#include "engine/io/read_file.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "tests/photo/batch_screens_fixture.hpp"

namespace app::testing {
namespace {

using engine::Color;

std::string TextOf(engine::Text* t) { return t ? t->text.get() : "<none>"; }

std::string ReadText(const std::filesystem::path& p) {
    return engine::ReadFileText(p, engine::kMaxTextFileBytes);
}

TEST_F(BatchScreens, MissingInputsFlashTheirPanelsRedAndASecondFlashStillRestoresTheColour) {
    struct Case {
        const char* what;
        bool files, difficulty;
        bool red0, red1, red2;
    };
    // Choosing files also sets the output folder, so a missing folder goes with missing files.
    const Case cases[] = {
        {"nothing", false, false, true, true, true},
        {"no difficulty", true, false, false, true, false},
        {"no files", false, true, true, false, true},
    };
    testing::WriteTestPng(folder / "cat.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input->FilesSelected(c.files ? std::vector<std::string>{(folder / "cat.png").string()} : std::vector<std::string>{});
        // Set after FilesSelected, because that call writes to the same field and would replace
        // this value.
        input->outputFolderPath = c.files ? (folder / "out").string() : "";
        // One ticked size at any index counts as a chosen difficulty; index 1 stands in for the
        // others here.
        input->checkedSizes = {false, c.difficulty, false, false};
        std::array<Color, 3> before;
        // The normal colours are read anew for each case. This relies on the previous case having
        // ended with its panels restored, or red would be taken for the normal colour.
        for (int i = 0; i < 3; ++i) before[i] = input->panelImage[i]->color;

        input->ConvertButtonClicked();
        const bool red[3] = {c.red0, c.red1, c.red2};
        // Panels whose input is present must keep their colour, so the flash picks out just what
        // is missing.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(input->panelImage[i]->color, red[i] ? WrongInputFlash::kRed : before[i]) << "panel " << i;

        // A second press 0.3 s later, while the panels are still red.
        runner->RunSeconds(0.3);
        // The panels are red at this moment. A flash that took the current colour as the one to
        // restore would remember red here and leave the panels red for good.
        input->ConvertButtonClicked();
        runner->RunSeconds(0.3);
        // Now 0.6 s after the first press, by which time a single flash is over (see
        // AnEmptyNameFlashesItsPanelAndWritesNothing). Red here shows that the second press
        // started the time again.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(input->panelImage[i]->color, red[i] ? WrongInputFlash::kRed : before[i]) << "panel " << i;
        runner->RunSeconds(0.3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(input->panelImage[i]->color, before[i]) << "panel " << i;
        EXPECT_EQ(ShownScreen(), 0);
        // No results were stored, so the refused presses did not convert the file that was present
        // in the second case.
        EXPECT_TRUE(mutual->photosHolder.empty());
    }
}

// The steps build on each other: every answer is judged against the paths and folder left by the
// one before, so their order matters.
TEST_F(BatchScreens, ChosenFilesFillTheFieldsAndSuggestAnOutputFolder) {
    auto* files = Widget<engine::Text>("InputScreen/Card/FilesPanel/Field");
    auto* out = Widget<engine::Text>("InputScreen/Card/OutputPanel/Field");
    // The dialog stays open for three frames; the window goes on meanwhile and nothing changes yet.
    dialogs->answers.push_back({{"/a/b/cat.png", "/a/b/dog.png"}, "", 3});
    Click("InputScreen/Card/BrowseFilesButton");
    EXPECT_EQ(TextOf(files), "");
    // Three polls answer "still open" and the fourth hands over the paths, so four more frames
    // after the click's own are enough.
    runner->RunFrames(4);
    ASSERT_EQ(dialogs->requests.size(), 1u);
    // A reference into the requests vector, which grows with every dialog opened. It is used only
    // before the next dialog; later checks fetch requests.back() anew.
    const FileDialogRequest& open = dialogs->requests[0];
    EXPECT_EQ(open.kind, FileDialogRequest::Kind::OpenFiles);
    EXPECT_EQ(open.title, "Open File");
    EXPECT_EQ(open.filterName, "Image Files");
    EXPECT_EQ(open.extensions, (std::vector<std::string>{"png", "jpg", "jpeg", "gif"}));
    EXPECT_TRUE(open.multiple);
    // Several files are shown as a count and their folder, and that folder plus "converted/"
    // becomes the suggested output.
    EXPECT_EQ(TextOf(files), "2 images from /a/b/");
    EXPECT_EQ(input->outputFolderPath, "/a/b/converted/");  // the system's separator, not a backslash
    EXPECT_EQ(TextOf(out), "/a/b/converted/");

    // One file shows its path; the folder chosen before stays.
    ChooseFiles({"/c/one.gif"});
    EXPECT_EQ(TextOf(files), "/c/one.gif");
    EXPECT_EQ(input->outputFolderPath, "/a/b/converted/");

    // A cancelled folder dialog changes nothing; a chosen folder replaces the suggestion.
    dialogs->answers.push_back({{}, "", 0});
    // Empty paths with an empty error are how the fake reports a cancelled dialog.
    input->BrowseForOutputFolderClicked();
    runner->RunFrames(2);
    EXPECT_EQ(dialogs->requests.back().title, "Save Location");
    EXPECT_EQ(dialogs->requests.back().kind, FileDialogRequest::Kind::ChooseFolder);
    EXPECT_EQ(input->outputFolderPath, "/a/b/converted/");
    dialogs->answers.push_back({{"/elsewhere"}, "", 0});
    input->BrowseForOutputFolderClicked();
    runner->RunFrames(2);
    EXPECT_EQ(TextOf(out), "/elsewhere");

    // A dialog that cannot be shown says why and changes nothing.
    dialogs->answers.push_back({{}, "no file dialog program found; install zenity or kdialog", 0});
    input->BrowseForFilesSelected();
    runner->RunFrames(2);
    // The failed dialog also returned no paths. It must not pass for an empty selection, which
    // would clear the fields as in the last step below.
    EXPECT_EQ(input->paths, (std::vector<std::string>{"/c/one.gif"}));
    EXPECT_EQ(TextOf(input->statusText), "no file dialog program found; install zenity or kdialog");

    // An empty selection clears both fields.
    ChooseFiles({});
    // The same empty answer left the output folder alone when it came from the folder dialog; from
    // the file dialog it counts as choosing no files.
    EXPECT_EQ(TextOf(files), "");
    EXPECT_EQ(TextOf(out), "");
}

// The button's colour has to be updated after each change of input, not just when it is pressed.
TEST_F(BatchScreens, ConvertButtonAndSliderFollowTheInputs) {
    EXPECT_EQ(input->convertButtonImage->color, StartScreenController::kConvertNotReady);
    // Choosing files fills in the output folder too, so the difficulty is the one input still
    // missing.
    ChooseFiles({"/a/cat.png"});
    EXPECT_EQ(input->convertButtonImage->color, StartScreenController::kConvertNotReady);
    Click("InputScreen/Card/DifficultiesPanel/Check2");
    EXPECT_TRUE(input->checkedSizes[2]);
    EXPECT_EQ(input->convertButtonImage->color, StartScreenController::kConvertReady);
    // The second click on the same box unticks it, and the button must fall back to not ready.
    Click("InputScreen/Card/DifficultiesPanel/Check2");
    EXPECT_EQ(input->convertButtonImage->color, StartScreenController::kConvertNotReady);

    auto* slider = Widget<engine::Slider>("InputScreen/Card/SizeSlider");
    auto* label = Widget<engine::Text>("InputScreen/Card/SizeSlider/Value");
    // The slider holds a size index, not a pixel count: index 3 means a grid of 20 and index 5 a
    // grid of 50, as in the table checked for ReturnGridSize.
    EXPECT_EQ(input->gridSizeSliderValue, 3);
    EXPECT_EQ(TextOf(label), "20 x 20 px");
    slider->SetValue(5);
    EXPECT_EQ(input->gridSizeSliderValue, 5);
    EXPECT_EQ(TextOf(label), "50 x 50 px");
}

// Two readable files times two difficulties make four results. They are ordered by file first and
// then by rising difficulty, and the slots are numbered in that same order.
TEST_F(BatchScreens, DifficultiesOneAndThreeGiveTwoNamedResultsPerFileInSlots) {
    testing::WriteTestPng(folder / "cat.png");
    testing::WriteTestPng(folder / "dog.png", 60, 30);
    // The extension is right but the content cannot be decoded. It sits between two good files to
    // show that the run goes on after a failure and leaves no gap in the results.
    engine::WriteFileAtomic(folder / "broken.png", std::string_view("not an image"));
    ChooseFiles({(folder / "cat.png").string(), (folder / "broken.png").string(), (folder / "dog.png").string()});
    // Ticked as 3 before 1 on purpose: the names below still list medium before very_hard, so the
    // order of ticking has no effect.
    input->CheckmarkChanged3(true);
    input->CheckmarkChanged1(true);
    RunConversion();

    EXPECT_EQ(ShownScreen(), 1);
    EXPECT_EQ(mutual->namesOfTextures, (std::vector<std::string>{"cat.png_20x20_medium", "cat.png_20x20_very_hard",
                                                                 "dog.png_20x20_medium", "dog.png_20x20_very_hard"}));
    EXPECT_EQ(mutual->destination, input->outputFolderPath);
    EXPECT_EQ(input->globalCounter, 4);
    ASSERT_EQ(input->resultSlots.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        engine::Node* slot = input->resultSlots[i];
        EXPECT_EQ(slot->name, std::to_string(i));
        EXPECT_TRUE(slot->activeSelf());
        EXPECT_EQ(TextOf(slot->Find("Label")->GetComponent<engine::Text>()), mutual->namesOfTextures[i]);
        // Results start out kept; the user unticks those that should not be saved.
        EXPECT_TRUE(slot->Find("Keep")->GetComponent<engine::Toggle>()->isOn());
    }
    EXPECT_NE(TextOf(results->statusText).find("1 file was skipped: broken.png"), std::string::npos)
        << TextOf(results->statusText);
    EXPECT_FALSE(Find("LoadingPanel")->activeSelf());

    // A second run with fewer results hides the slots it does not need.
    ChooseFiles({(folder / "cat.png").string()});
    // Ticks survive a run, so difficulty 1 is still set from before and this leaves it as the only
    // one.
    input->CheckmarkChanged3(false);
    RunConversion();
    EXPECT_EQ(mutual->namesOfTextures, (std::vector<std::string>{"cat.png_20x20_medium"}));
    EXPECT_TRUE(input->resultSlots[0]->activeSelf());
    // Slots are reused between runs, so one left active would show a result of the earlier run.
    EXPECT_FALSE(input->resultSlots[1]->activeSelf());
    // The message about the skipped file belonged to the first run and must not linger.
    EXPECT_EQ(TextOf(results->statusText), "");
}

TEST_F(BatchScreens, PreviewAndGraySlotSizesFollowTheResultsShape) {
    testing::WriteTestPng(folder / "wide.png", 40, 30);  // 20 x 15 cells at size index 3
    ChooseFiles({(folder / "wide.png").string()});
    // Overrides the folder that ChooseFiles has just suggested, so the export lands where the test
    // looks for it.
    input->outputFolderPath = (folder / "out").string();
    input->CheckmarkChanged0(true);
    RunConversion();
    ASSERT_EQ(mutual->photosHolder.size(), 1u);
    EXPECT_EQ(mutual->photosHolder[0].width, 20);
    EXPECT_EQ(mutual->photosHolder[0].height, 15);
    engine::Node* preview = input->resultSlots[0]->Find("PreviewBox/Preview");
    // The shape comes from the cells, 20 x 15, enlarged by 30 to 600 x 450. The saved screen's
    // picture below uses a factor of 5, giving 100 x 75.
    EXPECT_EQ(engine::RectTransform::Of(preview)->sizeDelta(), engine::Vector2(600, 450));
    // The texture keeps one pixel per cell; the enlargement comes from the rect alone.
    EXPECT_EQ(preview->GetComponent<engine::RawImage>()->texture->width(), 20);
    // The colour strip shows the palette and hides with its item.
    auto* item = input->resultSlots[0]->GetComponent<ConvertedImageController>();
    ASSERT_NE(item->colorStrip, nullptr);
    EXPECT_TRUE(item->colorStrip->activeSelf());
    std::size_t swatches = 0;
    // Only active children are counted, so swatches that are present but hidden do not disturb the
    // comparison with the palette.
    for (const auto& s : item->colorStrip->children()) swatches += s->activeSelf();
    EXPECT_EQ(swatches, mutual->photosHolder[0].colors.size());

    Widget<engine::InputField>("ResultsScreen/Bar/NamePanel")->SetText("Wide");
    results->SaveButtonClicked();
    EXPECT_EQ(ShownScreen(), 2);
    EXPECT_FALSE(item->colorStrip->activeSelf());
    ASSERT_EQ(mutual->savedSlots.size(), 1u);
    engine::Node* gray = mutual->savedSlots[0]->Find("Image");
    EXPECT_EQ(engine::RectTransform::Of(gray)->sizeDelta(), engine::Vector2(100, 75));
    EXPECT_NE(TextOf(mutual->savedSummary).find("Wrote 1 picture and Wide.json"), std::string::npos);
    EXPECT_EQ(FilesIn(folder / "out"), (std::vector<std::filesystem::path>{"Wide.json", "wide.png_20x20_easy.png"}));
}

// Starts each test on the results screen with two results, cat in slot 0 and dog in slot 1, both
// kept. The output folder is named but does not exist yet: converting writes nothing there, and
// only a save creates it.
class BatchSave : public BatchScreens {
protected:
    void SetUp() override {
        BatchScreens::SetUp();
        testing::WriteTestPng(folder / "cat.png");
        testing::WriteTestPng(folder / "dog.png");
        ChooseFiles({(folder / "cat.png").string(), (folder / "dog.png").string()});
        input->outputFolderPath = (folder / "out").string();
        input->CheckmarkChanged0(true);
        RunConversion();
    }
    void Keep(std::size_t slot, bool on) { input->resultSlots[slot]->Find("Keep")->GetComponent<engine::Toggle>()->SetIsOn(on); }
    engine::InputField* NameField() const { return Widget<engine::InputField>("ResultsScreen/Bar/NamePanel"); }
};

TEST_F(BatchSave, AnEmptyNameFlashesItsPanelAndWritesNothing) {
    const Color before = results->panelImage0->color;
    Click("ResultsScreen/Bar/SaveButton");
    EXPECT_EQ(results->panelImage0->color, WrongInputFlash::kRed);
    EXPECT_EQ(ShownScreen(), 1);
    runner->RunSeconds(0.6);
    EXPECT_EQ(results->panelImage0->color, before);
    // The name is checked before the folder is created, so a refused save leaves no empty folder
    // behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));

    // A name with a folder in it is refused with the reason, and nothing is written either.
    NameField()->SetText("../up");
    results->SaveButtonClicked();
    EXPECT_EQ(ShownScreen(), 1);
    EXPECT_NE(TextOf(results->statusText).find("plain file name"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
    // This is where "../up" would have led from the output folder, one level above it.
    EXPECT_FALSE(std::filesystem::exists(folder / "up.json"));
}

// Keeping nothing is a valid save, not an error: the list file is written with no entries and the
// saved screen still opens.
TEST_F(BatchSave, NothingKeptWritesAnEmptyListAndNoPictures) {
    Keep(0, false);
    Keep(1, false);
    NameField()->SetText("Nothing");
    Click("ResultsScreen/Bar/SaveButton");
    EXPECT_EQ(ShownScreen(), 2);
    EXPECT_EQ(FilesIn(folder / "out"), (std::vector<std::filesystem::path>{"Nothing.json"}));
    // Compared as exact text, so a change of spacing or key name in the written list fails here.
    EXPECT_EQ(ReadText(folder / "out" / "Nothing.json"), "{\"newHolder\":[]}");
    for (engine::Node* slot : mutual->savedSlots) EXPECT_FALSE(slot->activeSelf());
}

TEST_F(BatchSave, KeptResultsKeepTheirPositionsOnTheSavedScreen) {
    Keep(0, false);
    NameField()->SetText("Dogs");
    results->SaveButtonClicked();
    // One flag per result, in result order. Dropped results keep their place as false, which is
    // what lets the saved slots line up with the results.
    EXPECT_EQ(mutual->imagesToConvert, (std::vector<bool>{false, true}));
    ASSERT_EQ(mutual->savedSlots.size(), 2u);
    EXPECT_FALSE(mutual->savedSlots[0]->activeSelf());
    EXPECT_TRUE(mutual->savedSlots[1]->activeSelf());  // slot 1 for result 1, not the first slot
    EXPECT_EQ(ReadListFile(ReadText(folder / "out" / "Dogs.json")).newHolder.size(), 1u);

    // Back to the results, then to the start with every input kept.
    Click("SavedScreen/Card/GoBackButton");
    EXPECT_EQ(ShownScreen(), 1);
    Click("ResultsScreen/Bar/BackButton");
    EXPECT_EQ(ShownScreen(), 0);
    EXPECT_EQ(input->paths.size(), 2u);
    EXPECT_EQ(mutual->buttons[0]->color, MutualController::kTabShown);
    EXPECT_EQ(mutual->buttons[1]->color, MutualController::kTabHidden);
}

// The second save differs from the first by one result. That makes the two outcomes
// distinguishable: an untouched file still equals the first text, while a replaced one lists a
// single entry.
TEST_F(BatchSave, NewFileModeStopsAtAnExistingListAndOverwriteReplacesIt) {
    NameField()->SetText("Pets");
    results->SaveButtonClicked();
    const std::string first = ReadText(folder / "out" / "Pets.json");
    mutual->GoBack();
    Keep(1, false);
    results->SaveButtonClicked();
    EXPECT_EQ(ShownScreen(), 1);  // stays, with the reason
    EXPECT_NE(TextOf(results->statusText).find("already exists"), std::string::npos) << TextOf(results->statusText);
    EXPECT_EQ(ReadText(folder / "out" / "Pets.json"), first);

    auto* mode = Widget<engine::Dropdown>("ResultsScreen/Bar/Mode");
    mode->SetValue(1);
    // The mode decides which group of controls is shown; exactly one of the two is active after
    // the switch.
    EXPECT_FALSE(results->newFileGroup->activeSelf());
    EXPECT_TRUE(results->overwriteGroup->activeSelf());
    // No name is entered again, and the save still goes to Pets.json.
    results->SaveButtonClicked();
    EXPECT_EQ(ShownScreen(), 2);
    EXPECT_EQ(ReadListFile(ReadText(folder / "out" / "Pets.json")).newHolder.size(), 1u);
}

}  // namespace
}  // namespace app::testing
