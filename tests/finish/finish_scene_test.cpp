// A finished picture on the real main scene: its actions, decoration, share and save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/data/category_code.hpp"
#include "app/data/save_retry.hpp"
#include "app/data/user_notice.hpp"
#include "app/finish/choosing_background_view.hpp"
#include "app/finish/choosing_filter_view.hpp"
#include "app/finish/choosing_frame_view.hpp"
#include "app/finish/custimize_controls.hpp"
#include "app/finish/share_controller.hpp"
#include "app/finish/share_helper.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/services/communication_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/shell_parts.hpp"
#include "app/shell/toast_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/io/read_file.hpp"
#include "engine/render/image_codec.hpp"
#include "engine/render/material_library.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/finish/finish_fixture.hpp"

namespace app::test {
namespace {

ChoosingFilterView& Effects() { return *ChoosingFilterView::choosingFilterView; }
ChoosingBackgroundView& Backgrounds() { return *ChoosingBackgroundView::choosingBackgroundView; }
ChoosingFrameView& Frames() { return *ChoosingFrameView::choosingFrameView; }

engine::SpriteRenderer* SpriteOf(engine::Node* n) { return n ? n->GetComponent<engine::SpriteRenderer>() : nullptr; }

std::vector<std::string> Files(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(FinishTest, CustomizeChoosesEffectBackgroundAndFrameAndStartsAtNoneEveryTime) {
    FinishAndContinue();
    // The finished picture keeps the framing the band is captured with: no zoom buttons.
    EXPECT_FALSE(Showing("ColoringScreen/Canvas/ZoomInButton"));
    EXPECT_FALSE(Showing("ColoringScreen/Canvas/ZoomOutButton"));
    Press((std::string(kActions) + "/Row/Customize").c_str());
    runner->RunFrames(2);
    ASSERT_TRUE(Showing(kBar));
    EXPECT_FALSE(Showing(kActions));
    EXPECT_TRUE(Showing((std::string(kBar) + "/Card/EffectsList").c_str())) << "the bar opens on the effects";
    EXPECT_TRUE(ChoosingFilterView::filerClicked);

    // An effect lays its picture over every cell through the one shared material; none takes it off.
    Press((std::string(kBar) + "/Card/EffectsList/Viewport/Content/1").c_str());
    EXPECT_TRUE(PixelArt::pixelArt->EffectsShown());
    EXPECT_TRUE(Effects().efectsEnabled);
    EXPECT_TRUE(engine::MaterialLibrary::Get("board/effect")->mainTexture());
    EXPECT_EQ(Effects().list().Selected(), "1");
    Effects().SetEffect("-1");
    EXPECT_FALSE(PixelArt::pixelArt->EffectsShown());
    EXPECT_FALSE(Effects().efectsEnabled);
    Effects().SetEffect("not a number");
    EXPECT_EQ(Effects().list().Selected(), "-1") << "an unknown name changes nothing";

    // Backgrounds: a choice shows on the board and is mirrored on the share screen; none leaves
    // the image shown without a picture.
    Press((std::string(kBar) + "/Card/Tabs/Backgrounds").c_str());
    EXPECT_TRUE(Showing((std::string(kBar) + "/Card/BackgroundsList").c_str()));
    EXPECT_FALSE(Showing((std::string(kBar) + "/Card/EffectsList").c_str()));
    Press((std::string(kBar) + "/Card/BackgroundsList/Viewport/Content/2").c_str());
    EXPECT_EQ(ShareController::bgIndex, 2);
    EXPECT_EQ(SpriteOf(Backgrounds().boardBackground)->sprite, Backgrounds().backgroundTextures[2]);
    Backgrounds().SetBackground("-1");
    EXPECT_EQ(ShareController::bgIndex, -1);
    EXPECT_TRUE(Backgrounds().boardBackground->activeSelf());
    EXPECT_FALSE(SpriteOf(Backgrounds().boardBackground)->sprite);
    Backgrounds().SetBackground("1");
    Backgrounds().SetBackground("99");
    EXPECT_EQ(ShareController::bgIndex, 1) << "a name out of range is ignored";

    // Frames: none hides the frame image.
    Press((std::string(kBar) + "/Card/Tabs/Frames").c_str());
    Press((std::string(kBar) + "/Card/FramesList/Viewport/Content/0").c_str());
    EXPECT_EQ(ShareController::frameIndex, 0);
    EXPECT_TRUE(Frames().boardFrame->activeInHierarchy());
    Frames().SetFrame("-1");
    EXPECT_FALSE(Frames().boardFrame->activeSelf());
    EXPECT_FALSE(SpriteOf(Frames().boardFrame)->sprite);
    Frames().SetFrame("2");
    Effects().SetEffect("0");

    // Done returns to the action bar with the decoration kept; opening the bar again starts at none.
    Press((std::string(kBar) + "/Sheet/Done").c_str());
    runner->RunFrames(1);
    EXPECT_TRUE(Showing(kActions));
    EXPECT_FALSE(Showing(kBar));
    EXPECT_TRUE(PixelArt::pixelArt->EffectsShown());
    EXPECT_TRUE(Frames().boardFrame->activeSelf());
    Press((std::string(kActions) + "/Row/Customize").c_str());
    runner->RunFrames(1);
    EXPECT_FALSE(PixelArt::pixelArt->EffectsShown());
    EXPECT_EQ(ShareController::bgIndex, -1);
    EXPECT_EQ(ShareController::frameIndex, -1);
    EXPECT_FALSE(Frames().boardFrame->activeSelf());
    for (const DecorationList* list : {&Effects().list(), &Backgrounds().list(), &Frames().list()}) EXPECT_EQ(list->Selected(), "-1");
}

// The bar's card lies over the board's white sheet when it reaches into it: its lower edge and
// corners would vanish there, and the items would seem cut. It stands clear of the sheet, below
// the band share and save capture, and every list keeps its items inside with room to spare.
TEST_F(FinishTest, TheCustomizationCardStandsClearOfTheSheetAndTheCapturedBandAtEverySize) {
    FinishAndContinue();
    Press((std::string(kActions) + "/Row/Customize").c_str());
    runner->RunFrames(2);
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}}) {
        SCOPED_TRACE(w);
        engine::Screen::Set(w, h, 440.0f);
        engine::Canvas::ForceUpdateCanvases();
        const float unit = static_cast<float>(w) / 1080.0f;
        const engine::Rect card = engine::RectTransform::Of(View((std::string(kBar) + "/Card").c_str()))->screenRect();
        const engine::Rect sheet = engine::RectTransform::Of(View("ColoringScreen/Canvas/Tools/Sheet/Card"))->screenRect();
        EXPECT_GE(card.yMin(), sheet.yMax() + 16 * unit);
        EXPECT_LE(card.yMax(), 0.4f * static_cast<float>(h) + 0.5f);
        for (const char* tab : {"Effects", "Backgrounds", "Frames"}) {
            Press((std::string(kBar) + "/Card/Tabs/" + tab).c_str());
            const std::string list = std::string(kBar) + "/Card/" + tab + "List/Viewport/Content";
            engine::Node* content = View(list.c_str());
            ASSERT_TRUE(content && content->childCount() > 0) << tab;
            engine::Canvas::ForceUpdateCanvases();
            const engine::Rect item = engine::RectTransform::Of(content->GetChild(0))->screenRect();
            EXPECT_GE(item.yMin(), card.yMin() + 24 * unit) << tab;
            EXPECT_LE(item.yMax(), card.yMax()) << tab;
        }
    }
    engine::Screen::Set(1080, 1920, 440.0f);
}

TEST_F(FinishTest, NextEffectStepsThroughEveryEffectAndNoneAndTheMarkerFollows) {
    FinishAndContinue();
    CustimizeControls::custimizeControls->Activate(true);
    runner->RunFrames(1);
    const int n = static_cast<int>(Effects().effTextures.size());
    ASSERT_GE(n, 2);
    Effects().SetEffect("1");  // a choice in the list does not move NextEffect's place
    std::vector<std::string> seen;
    for (int i = 0; i < n + 2; ++i) {
        Effects().NextEffect();
        seen.push_back(Effects().list().Selected());
        EXPECT_EQ(PixelArt::pixelArt->EffectsShown(), Effects().activeEffect >= 0);
    }
    std::vector<std::string> want;
    for (int k = 0; k < n; ++k) want.push_back(std::to_string(k));
    want.push_back("-1");
    want.push_back("0");
    EXPECT_EQ(seen, want);
}

TEST_F(FinishTest, BackWithBothListFlagsReturnsToTheEffectsPageAndStaysOnTheBoard) {
    FinishAndContinue();
    CustimizeControls::custimizeControls->Activate(true);
    runner->RunFrames(1);
    Backgrounds().GoToBackgrounds();
    ASSERT_TRUE(ChoosingFilterView::filerClicked && ChoosingBackgroundView::backgroundsbackClicked);
    Back();
    EXPECT_FALSE(ChoosingFilterView::filerClicked);
    EXPECT_FALSE(ChoosingBackgroundView::backgroundsbackClicked);
    EXPECT_TRUE(Showing("ColoringScreen"));
    EXPECT_TRUE(Showing((std::string(kBar) + "/Card/EffectsList").c_str()));
    EXPECT_FALSE(Showing((std::string(kBar) + "/Card/BackgroundsList").c_str()));
    // With the effects flag alone the back key leaves the board.
    Effects().GoToEfects();
    Back();
    EXPECT_FALSE(Showing("ColoringScreen"));
    EXPECT_TRUE(Showing("GalleryScreen"));
}

// Back from the share screen returns to the decorated picture as it was, so a save after it
// still carries the decoration; the share screen's done leaves the board and takes it off.
TEST_F(FinishTest, BackFromTheShareScreenKeepsTheBoardsBackgroundAndFrame) {
    FinishAndContinue();
    Press((std::string(kActions) + "/Row/Customize").c_str());
    runner->RunFrames(1);
    Backgrounds().SetBackground("2");
    Frames().SetFrame("1");
    Press((std::string(kBar) + "/Sheet/Done").c_str());
    runner->RunFrames(1);
    Press((std::string(kActions) + "/Row/Share").c_str());
    runner->RunFrames(1);
    ASSERT_TRUE(Showing("ShareScreen"));
    Back();
    EXPECT_FALSE(Showing("ShareScreen"));
    EXPECT_TRUE(Showing(kActions));
    EXPECT_TRUE(Backgrounds().boardBackground->activeInHierarchy());
    EXPECT_EQ(SpriteOf(Backgrounds().boardBackground)->sprite, Backgrounds().backgroundTextures[2]);
    EXPECT_TRUE(Frames().boardFrame->activeInHierarchy());
    EXPECT_EQ(SpriteOf(Frames().boardFrame)->sprite, Frames().frameTextures[1]);
    EXPECT_EQ(ShareController::bgIndex, 2);
    EXPECT_EQ(ShareController::frameIndex, 1);

    Press((std::string(kActions) + "/Row/Share").c_str());
    runner->RunFrames(1);
    Press("ShareScreen/Panel/Done");
    runner->RunFrames(1);
    EXPECT_TRUE(Showing("GalleryScreen"));
    EXPECT_FALSE(Backgrounds().boardBackground->activeSelf());
    EXPECT_FALSE(Frames().boardFrame->activeSelf());
}

// Both lists visited, then done and home: the next picture's back key leaves its board as on
// any board, instead of being taken for the customization's return to its effects page.
TEST_F(FinishTest, AfterCustomizingTheNextBoardsBackKeyLeavesIt) {
    FinishAndContinue();
    Press((std::string(kActions) + "/Row/Customize").c_str());
    runner->RunFrames(1);
    Press((std::string(kBar) + "/Card/Tabs/Backgrounds").c_str());
    ASSERT_TRUE(ChoosingFilterView::filerClicked && ChoosingBackgroundView::backgroundsbackClicked);
    Press((std::string(kBar) + "/Sheet/Done").c_str());
    runner->RunFrames(1);
    Press((std::string(kActions) + "/Row/Home").c_str());
    runner->RunFrames(1);
    ASSERT_EQ(AllCategoriesController::allCategoriesController->OpenPictureByCode(1, 0), "");
    runner->RunFrames(2);
    ASSERT_TRUE(Showing("ColoringScreen/Canvas/Colors"));
    Back();
    EXPECT_FALSE(Showing("ColoringScreen"));
    EXPECT_TRUE(Showing("GalleryScreen"));
}

TEST_F(FinishTest, SaveWritesTheCapturedBandAndTwoSavesInOneMinuteGiveTwoFiles) {
    FinishAndContinue();
    runner->SetWallTime(engine::WallClock::TimePoint(std::chrono::hours(24 * 20000 + 9)));
    for (int i = 0; i < 2; ++i) {
        Press((std::string(kActions) + "/Row/Save").c_str());
        runner->RunFrames(3);
    }
    EXPECT_TRUE(Showing(kActions)) << "saving leaves the action bar";
    const std::filesystem::path album = temp.path() / "Pictures" / "PixelArt";
    EXPECT_EQ(Files(album), (std::vector<std::string>{"PixelArt_09-00 (2).png", "PixelArt_09-00.png"}));
    EXPECT_EQ(device->toasts, (std::vector<std::string>{"Photo saved to gallery.", "Photo saved to gallery."}));
    const auto img = engine::LoadImageFile(album / "PixelArt_09-00.png");
    EXPECT_EQ(img.width, 1080);
    EXPECT_EQ(img.height, 960);
    ASSERT_FALSE(capture.asked.empty());
    EXPECT_FLOAT_EQ(capture.asked.back().y, 768.0f);

    // A pictures folder that cannot take the file: no toast, an error in the log. (Tests run as
    // root, whom permissions do not stop, so a file stands where the album folder should be.)
    std::filesystem::remove_all(album);
    std::ofstream(album.string()) << "not a folder";
    engine::ScopedLogCapture log;
    Press((std::string(kActions) + "/Row/Save").c_str());
    runner->RunFrames(3);
    EXPECT_EQ(device->toasts.size(), 2u);
    EXPECT_TRUE(log.Contains("cannot save to the gallery", engine::LogLevel::Error));
}

TEST_F(FinishTest, ShareCapturesAtTheScreensSizeNowAndEveryShareGetsTheWatermarkOnce) {
    FinishAndContinue();
    ShareController& share = *ShareController::shareController;
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{720, 1280}}) {
        SCOPED_TRACE(w);
        engine::Screen::Set(w, h, 440.0f);  // the window was resized since the screen first showed
        Press((std::string(kActions) + "/Row/Share").c_str());
        runner->RunFrames(1);
        ASSERT_TRUE(Showing("ShareScreen"));
        ASSERT_TRUE(share.tex);
        EXPECT_EQ(share.tex->width(), w);
        EXPECT_EQ(share.tex->height(), h / 2);
        EXPECT_FLOAT_EQ(capture.asked.back().y, 0.4f * static_cast<float>(h));
        share.ActivateScreen(false);
        ShowNode(engine::Node::FindInScenes("ColoringScreen"), true);
        runner->RunFrames(1);
    }
    engine::Screen::Set(1080, 1920, 440.0f);

    // Only the share sheet's offer on a desktop without the apps.
    Press((std::string(kActions) + "/Row/Share").c_str());
    runner->RunFrames(1);
    for (const char* app : {"Instagram", "Facebook", "Twitter"}) EXPECT_FALSE(Showing((std::string("ShareScreen/Panel/Offers/") + app).c_str())) << app;
    ASSERT_TRUE(Showing("ShareScreen/Panel/Offers/More"));

    // Two shares from one capture: the same picture both times, the mark blended into a fresh
    // copy each time; over black it is the mark's colour times its alpha, and stays opaque.
    std::vector<std::vector<std::uint8_t>> shared;
    for (int i = 0; i < 2; ++i) {
        Press("ShareScreen/Panel/Offers/More");
        runner->RunSeconds(0.5);
        shared.push_back(engine::ReadFileBytes(dataDir / "Photo.png", 64u << 20));
    }
    ASSERT_EQ(services->shares.size(), 2u);
    EXPECT_EQ(services->shares[0].targetApp, "");
    EXPECT_EQ(shared[0], shared[1]);
    const auto img = engine::DecodeImage(shared[0]);
    const engine::Texture2D& mark = *share.watermarkTex;
    int checked = 0;
    for (int x = 0; x < mark.width(); x += 7) {
        const engine::Color::Bytes m = mark.GetPixel32(x, 20);  // a row near the bottom
        const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(img.height - 1 - 20) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4];
        EXPECT_NEAR(p[0], m.r * m.a / 255.0, 1.5) << x;
        EXPECT_EQ(p[3], 255);
        checked += m.a > 0;
    }
    EXPECT_GT(checked, 0) << "the mark covers part of that row";
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir / "share_temp_image.png"));
}

TEST_F(FinishTest, AnOfferShowsOnceItsAppIsInstalledAndSharesToThatApp) {
    FinishAndContinue();
    Press((std::string(kActions) + "/Row/Share").c_str());
    runner->RunFrames(1);
    EXPECT_FALSE(Showing("ShareScreen/Panel/Offers/Facebook"));
    device->installed = {"com.facebook.katana"};
    runner->Pause(true);
    runner->Pause(false);
    runner->RunFrames(1);
    EXPECT_TRUE(Showing("ShareScreen/Panel/Offers/Facebook"));
    EXPECT_FALSE(Showing("ShareScreen/Panel/Offers/Instagram"));
    Press("ShareScreen/Panel/Offers/Facebook");
    runner->RunSeconds(0.5);
    ASSERT_EQ(services->shares.size(), 1u);
    EXPECT_EQ(services->shares[0].targetApp, "com.facebook.katana");
    EXPECT_TRUE(bridge->Logged("Animals0_shared"));
    ShareHelper& apps = *ShareHelper::shareHelper;
    device->installed.push_back("com.instagram.android");
    apps.CheckExternalShareApps();
    std::vector<ShareHelper::ExternalShareAppIdentifier> main;
    for (const auto& e : apps.ReturnListOfMainOptionsForShare()) main.push_back(e.externalAppIdentifier);
    EXPECT_EQ(main, (std::vector{ShareHelper::ExternalShareAppIdentifier::INSTAGRAM, ShareHelper::ExternalShareAppIdentifier::FACEBOOK}));

    // A picture of the user's own gets no analytics event.
    const std::size_t events = bridge->events.size();
    MyWorksChooseActionDialog::currentCategory = CategoryCode::CUSTOM_PHOTOS;
    Press("ShareScreen/Panel/Offers/More");
    runner->RunSeconds(0.5);
    EXPECT_EQ(services->shares.size(), 2u);
    for (std::size_t i = events; i < bridge->events.size(); ++i) EXPECT_EQ(bridge->events[i].find("_shared"), std::string::npos);
}

TEST_F(FinishTest, AShareFromMyWorksDrawsTheRecordWithEmptyCellsClearAndUncoloredOnesGray) {
    auto record = SmallPicture();
    record->isColored[0] = 1;  // cell (0, 0), red
    AllCategoriesController::allCategoriesController->multiHolder[0].newHolder[0] = record;
    MyWorksChooseActionDialog::currentCategory = 0;
    MyWorksChooseActionDialog::currentPhoto = 0;
    MyWorksChooseActionDialog::myWorksChooseActionDialog->ShareClicked();
    runner->RunFrames(1);
    ASSERT_TRUE(Showing("ShareScreen/PictureCard"));
    const auto& drawn = ShareController::shareController->tempTex;
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->GetPixel32(0, 0), (engine::Color::Bytes{255, 0, 0, 255}));
    EXPECT_EQ(drawn->GetPixel32(1, 1).a, 0) << "the empty cell";
    const engine::Color::Bytes gray = drawn->GetPixel32(1, 0);  // blue, not yet colored
    EXPECT_EQ(gray.r, gray.g);
    EXPECT_EQ(gray.g, gray.b);
    EXPECT_NEAR(gray.r, 85, 1);
    EXPECT_EQ(gray.a, 255);
    // Back returns to My Works with the dialog for the same picture.
    Back();
    EXPECT_TRUE(Showing("DialogLayer/MyWorksDialog"));
    EXPECT_EQ(MyWorksChooseActionDialog::myWorksChooseActionDialog->tempHolder, record);
}

TEST_F(FinishTest, AFailureToastShowsNoCheckMarkAndSpeaksTheInterfaceLanguage) {
    ToastController& toast = *ToastController::toastController;
    toast.Show("Photo saved to gallery.");
    EXPECT_TRUE(toast.showsCheck());
    UserNotice::Tell(SaveRetry::FailedText());
    EXPECT_TRUE(toast.showing());
    EXPECT_FALSE(toast.showsCheck());
    EXPECT_EQ(toast.text(), XmlParserController::ReturnLocalizedText(SaveRetry::kFailedTextNumber));
    EXPECT_FALSE(toast.text().empty());
}

// No palette sheet stays under a finished picture; the save toast stands 40 units above the
// action bar, clear of it, and elsewhere above the footer.
TEST_F(FinishTest, TheToastStandsAboveTheBarAtTheBottom) {
    FinishAndContinue();
    EXPECT_FALSE(Showing("ColoringScreen/Canvas/Tools/Sheet"));
    ToastController& toast = *ToastController::toastController;
    toast.Show("Photo saved to gallery.");
    ASSERT_TRUE(toast.showing());
    engine::Canvas::ForceUpdateCanvases();
    auto rectOf = [](engine::Node* n) { return engine::RectTransform::Of(n)->screenRect(); };
    const float unit = static_cast<float>(engine::Screen::width) / 1080.0f;
    const engine::Rect bar = rectOf(engine::Node::FindInScenes(kActions));
    EXPECT_NEAR(rectOf(toast.toast).yMin(), bar.yMax() + 40 * unit, 1.0f);

    engine::Node* footer = engine::Node::FindInScenes("ShellBars/Footer");
    ASSERT_NE(footer, nullptr);
    ScreenControler::screenController->ActivateCategoriesScreen();
    runner->RunFrames(2);
    toast.Show("Photo saved to gallery.");
    engine::Canvas::ForceUpdateCanvases();
    ASSERT_TRUE(footer->activeInHierarchy());
    EXPECT_NEAR(rectOf(toast.toast).yMin(), rectOf(footer).yMax() + 40 * unit, 1.0f);
}

TEST_F(FinishTest, TheBridgeEntryPointSavesTheFinishedPicture) {
    FinishAndContinue();
    bridge->CallEntryPoint("SavePhotoFromAndroid", "");
    runner->RunFrames(3);
    EXPECT_EQ(Files(temp.path() / "Pictures" / "PixelArt").size(), 1u);
}


TEST_F(FinishTest, RestartOnTheCustomizationBarColorsThePictureAnew) {
    FinishAndContinue();
    Press((std::string(kActions) + "/Row/Customize").c_str());
    runner->RunFrames(1);
    Press((std::string(kBar) + "/Sheet/Restart").c_str());
    runner->RunFrames(2);
    EXPECT_FALSE(Showing(kBar));
    EXPECT_TRUE(Showing("ColoringScreen/Canvas/Colors"));
    EXPECT_TRUE(Showing("ColoringScreen/Canvas/Tools"));
    EXPECT_FALSE(PixelArt::blockPanAndZoom) << "the board takes touches again";
    EXPECT_TRUE(Showing("ColoringScreen/Canvas/ZoomInButton"));
    const auto record = AllCategoriesController::allCategoriesController->RecordAt(0, 0);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->isFinished);
    EXPECT_EQ(std::count(record->isColored.begin(), record->isColored.end(), 1), 0);
}

}  // namespace
}  // namespace app::test

namespace app::test {
namespace {

TEST_F(FinishTest, PrintWritesASheetIntoTheAlbumAndShowsItFromTheActionsAndFromMyWorks) {
    FinishAndContinue();
    runner->SetWallTime(engine::WallClock::TimePoint(std::chrono::hours(24 * 20000 + 9)));
    const std::filesystem::path album = temp.path() / "Pictures" / "PixelArt";
    Press((std::string(kActions) + "/Row/Print").c_str());
    runner->RunFrames(2);
    EXPECT_TRUE(Showing(kActions)) << "printing leaves the action bar";
    ASSERT_EQ(Files(album), (std::vector<std::string>{"PixelArt_Print_09-00.pdf"}));
    const std::vector<std::uint8_t> pdf = engine::ReadFileBytes(album / "PixelArt_Print_09-00.pdf", 1u << 20);
    ASSERT_GT(pdf.size(), 5u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
    EXPECT_EQ(device->toasts, (std::vector<std::string>{"Print sheet saved to the pictures folder."}));
    EXPECT_EQ(services->opened, (std::vector<std::string>{(album / "PixelArt_Print_09-00.pdf").string()}));

    // The same picture from its My Works card; the dialog stays open and the sheet gets a name of its own.
    ScreenControler::screenController->ActivateCategoriesScreen();
    runner->RunFrames(2);
    AllCategoriesController::allCategoriesController->OpenChooseActionDialogMyWorks("Animals0");
    runner->RunFrames(2);
    ASSERT_TRUE(Showing("DialogLayer/MyWorksDialog/Card/Actions/Print"));
    Press("DialogLayer/MyWorksDialog/Card/Actions/Print");
    runner->RunFrames(2);
    EXPECT_TRUE(Showing("DialogLayer/MyWorksDialog"));
    EXPECT_EQ(Files(album), (std::vector<std::string>{"PixelArt_Print_09-00 (2).pdf", "PixelArt_Print_09-00.pdf"}));
    EXPECT_EQ(services->opened.size(), 2u);

    // An album that cannot be written says so and opens nothing.
    std::filesystem::remove_all(album);
    std::ofstream(album.string()) << "not a folder";
    engine::ScopedLogCapture log;
    Press("DialogLayer/MyWorksDialog/Card/Actions/Print");
    runner->RunFrames(2);
    EXPECT_EQ(device->toasts.back(), "The print sheet could not be made.");
    EXPECT_EQ(services->opened.size(), 2u);
    EXPECT_TRUE(log.Contains("the print sheet could not be made", engine::LogLevel::Error));
}

}  // namespace
}  // namespace app::test
