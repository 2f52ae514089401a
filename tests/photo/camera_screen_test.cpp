/*
 * Drives the photo capture screen as a user would and checks what it shows and stores. A test
 * describes its cameras in a "synthetic:" string, opens the screen, presses buttons or calls the
 * controller, runs frames, then reads the outcome from the controllers, the stored photo records,
 * the click counter and the layout. The order matters: the cameras are set before the screen
 * opens, and a press or answer is followed by frames before its result is read. Controllers are
 * reached through static pointers, so cases in a loop share state, and a loop must leave the
 * screen before its next round.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/photo/best_colours.hpp"
#include "app/photo/create_new_or_choose_existing_picture_controller.hpp"
#include "app/shell/header_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/shell_parts.hpp"
#include "app/shell/toast_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "camera_screen_fixture.hpp"
#include "engine/core/application.hpp"
#include "engine/core/screen.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace app::test {
namespace {

using Bytes = engine::Color::Bytes;

constexpr Bytes kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

// A picture in four quadrants, so a turned or mirrored capture shows: top left red, top right
// green, bottom left blue, bottom right yellow.
void WriteQuadrants(const std::filesystem::path& file, int w, int h) {
    engine::Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Row 0 is the bottom of the texture, so the upper half has the larger y. For a 400 x
            // 300 picture, y from 150 to 299 is top and x from 0 to 199 is left.
            const bool top = y >= h / 2, left = x < w / 2;
            t.SetPixel32(x, y, top ? (left ? kRed : kGreen) : (left ? kBlue : kYellow));
        }
    engine::WriteFileAtomic(file, t.EncodeToPNG());
}

std::string HeaderTitle() {
    // The header controller must already exist, since it is dereferenced unchecked. A missing text
    // element gives an empty title.
    engine::Text* t = HeaderController::headerController->appNameText;
    return t ? std::string(t->text) : std::string();
}

// A null node counts as not shown, so callers can pass controller fields without checking them
// first. A node that is active itself but sits under an inactive parent is not shown either.
bool Shown(engine::Node* n) { return n && n->activeInHierarchy(); }

// Runs through none to three cameras. With none, the notice takes the place of the feed; with two
// or more, the screen starts on device index 1 and offers the switch.
TEST_F(CameraScreenTest, TheSwitchButtonShowsOnlyWithTwoOrMoreCameras) {
    struct Case {
        int cameras;
        bool switchShown;
        int device;
        bool feedShown;
    } cases[] = {{0, false, 0, false}, {1, false, 0, true}, {2, true, 1, true}, {3, true, 1, true}};
    for (const Case& c : cases) {
        UseCameras("synthetic:count=" + std::to_string(c.cameras) + ",delay=0");
        OpenScreen();
        EXPECT_EQ(Shown(Camera().switchCameraButton), c.switchShown) << c.cameras << " cameras";
        EXPECT_EQ(Camera().red_brojKamere, c.device) << c.cameras << " cameras";
        EXPECT_EQ(Shown(Camera().backgroundTrans), c.feedShown) << c.cameras << " cameras";
        EXPECT_EQ(Shown(Camera().notice), !c.feedShown) << c.cameras << " cameras";
        // Leaving before the next round makes the following OpenScreen start from a closed screen
        // with the new camera list.
        Back();
        EXPECT_FALSE(Camera().cameraTexture) << "leaving stops the feed";
    }
    // Switching toggles between the first two devices and starts the feed again.
    UseCameras("synthetic:count=2,delay=0");
    OpenScreen();
    // The side buttons' discs and labels line up with the take-photo button's.
    engine::Canvas::ForceUpdateCanvases();
    auto rectOf = [this](const char* path) { return engine::RectTransform::Of(View(path))->screenRect(); };
    const engine::Rect take = rectOf("CreatePictureScreen/Actions/takePhotoButton/Label");
    const engine::Rect takeDisc = rectOf("CreatePictureScreen/Actions/takePhotoButton/Disc");
    for (const char* side : {"CreatePictureScreen/Actions/galleryButton", "CreatePictureScreen/Actions/swichCameraButton"}) {
        SCOPED_TRACE(side);
        // Labels are compared by their lower edge and discs by their centre, so discs of different
        // sizes still count as aligned. Half a pixel of rounding is allowed.
        EXPECT_NEAR(rectOf((std::string(side) + "/Label").c_str()).yMin(), take.yMin(), 0.5f);
        EXPECT_NEAR(rectOf((std::string(side) + "/Disc").c_str()).center().y, takeDisc.center().y, 0.5f);
    }
    Press("CreatePictureScreen/Actions/swichCameraButton");
    // The switch starts another feed, which gets a second to deliver frames before it is expected
    // on the screen.
    runner->RunSeconds(1);
    // The screen opened on device 1, so one press moves it to device 0.
    EXPECT_EQ(Camera().red_brojKamere, 0);
    EXPECT_TRUE(Shown(Camera().backgroundTrans));
}

TEST_F(CameraScreenTest, FramesUnderFiftyPixelsAreNotShownAndThereIsNothingToTake) {
    UseCameras("synthetic:delay=1");
    // Opening with 0.6 stops short of the camera's delay of 1, so the texture exists but still has
    // its small waiting size. The further second run below passes the delay.
    OpenScreen(0.6);
    ASSERT_TRUE(Camera().cameraTexture);
    EXPECT_LT(Camera().cameraTexture->height(), CameraContoroller::kMinFeedSide);
    EXPECT_FALSE(Shown(Camera().backgroundTrans));
    // The same group is read again once the feed is up, so both alpha checks concern one button:
    // below 1 while there is nothing to take, exactly 1 afterwards.
    auto* takeGroup = Camera().TakePhotoButton->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(takeGroup);
    EXPECT_LT(takeGroup->alpha, 1.0f) << "nothing to take: the button is faded";
    // Called directly instead of through the button, so it is the controller's own refusal that is
    // tested and not the faded button.
    Camera().TakePhoto();
    runner->RunFrames(3);
    EXPECT_EQ(OwnPictures(), 0u);
    runner->RunSeconds(1);
    EXPECT_TRUE(Shown(Camera().backgroundTrans));
    EXPECT_EQ(takeGroup->alpha, 1.0f);
    Back();

    // A feed that only ever sends tiny frames never counts as started.
    UseCameras("synthetic:delay=0,size=40x30");
    OpenScreen(2);
    // A width of 40 shows that the feed's own frames did arrive. They stay hidden because of their
    // size, not because the camera is still waiting.
    EXPECT_EQ(Camera().cameraTexture->width(), 40);
    EXPECT_FALSE(Shown(Camera().backgroundTrans));
    EXPECT_FALSE(Camera().HasPicture());
}

// The capture is N x N whatever the feed's shape and turn, shows the feed's centre upright (a
// front camera mirrored, as the preview shows it) and matches the preview block for block.
TEST_F(CameraScreenTest, TakesAnNByNPictureOfAnyFeedUprightAndMatchingThePreview) {
    // The cases mix landscape, portrait and square feeds, all four quarter turns and both facings,
    // with odd and even sizes for n.
    struct Case {
        int w, h, rotation;
        const char* facing;
        int n;
    } cases[] = {{640, 480, 0, "front", 10}, {640, 480, 90, "back", 12}, {480, 640, 270, "back", 17},
                 {1920, 1080, 90, "front", 40}, {300, 300, 180, "back", 25}};
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.rotation) + " " + c.facing);
        // The running count of photos names the feed file, so each case reads a picture of its
        // own.
        const auto png = dataDir / ("feed" + std::to_string(made) + ".png");
        WriteQuadrants(png, c.w, c.h);
        UseCameras(std::string("synthetic:delay=0,rotation=") + std::to_string(c.rotation) + ",facing=" + c.facing + ",image=" + png.string());
        OpenScreen();
        // With exactly the four quadrant colours as palette, the nearest match of a clean sample
        // is that sample itself, and the corners can be compared without tolerance.
        Camera().predefinedColors = CapturePalette(std::vector<engine::Color>{engine::Color::FromBytes(kRed), engine::Color::FromBytes(kGreen),
                                                                              engine::Color::FromBytes(kBlue), engine::Color::FromBytes(kYellow)});
        // The fraction must be cut off, not rounded: 10.7 has to give a 10 x 10 capture, where
        // rounding would give 11.
        Camera().SliderValueChanged(static_cast<float>(c.n) + 0.7f);
        runner->RunFrames(2);
        ASSERT_TRUE(Camera().rt);
        // A copy is needed because the preview is reduced in place further down, and it must be
        // taken before the shot, which leaves this screen for the board.
        const std::shared_ptr<engine::Texture2D> preview = std::make_shared<engine::Texture2D>(*Camera().rt);
        ASSERT_EQ(preview->width(), c.n);
        Camera().TakePhoto();
        runner->RunFrames(3);
        // Photos of earlier cases stay stored, so the expected total grows by one per round. The
        // increment sits inside the assertion, and code below relies on the new value.
        ASSERT_EQ(OwnPictures(), static_cast<std::size_t>(++made));
        const auto record = AllCategoriesController::allCategoriesController->customPhotosHolder.newHolder.back();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->width, c.n);
        EXPECT_EQ(record->height, c.n);
        EXPECT_TRUE(record->isFromDevice);
        EXPECT_EQ(record->id, 45);
        // Looks a cell up in two steps: the cell's entry in fields is an index into the record's
        // own colour list, and that entry gives the bytes. Cell (0, 0) is the bottom left.
        auto at = [&](int x, int y) { return record->colors[static_cast<std::size_t>(record->fields[PixelArtPhotoHolder::CellIndex(x, y, c.n)])].ToBytes(); };
        const bool front = std::string(c.facing) == "front";
        // Mirroring swaps left and right but never top and bottom. The top left corner is
        // therefore red from a back camera and green from a front one, whatever the rotation,
        // because the capture is upright.
        EXPECT_EQ(at(0, c.n - 1), front ? kGreen : kRed);
        EXPECT_EQ(at(c.n - 1, c.n - 1), front ? kRed : kGreen);
        EXPECT_EQ(at(0, 0), front ? kYellow : kBlue);
        EXPECT_EQ(at(c.n - 1, 0), front ? kBlue : kYellow);
        // The preview's blocks reduce to the same cells.
        Camera().predefinedColors.Reduce(*preview);
        for (int x = 0; x < c.n; ++x)
            for (int y = 0; y < c.n; ++y) ASSERT_EQ(preview->GetPixel32(x, y), at(x, y)) << x << "," << y;
        EXPECT_EQ(ScreenControler::CurrentScreenName(), "board");
        EXPECT_EQ(PixelArt::currentCategory, 100);
        // The board opens on the photo just taken. Indices start at zero, so after the third
        // photo, with made at 3, the current image is 2.
        EXPECT_EQ(PixelArt::currentImage, made - 1);
        // Puts the board away, so the next case opens the camera from the categories screen.
        ScreenControler::screenController->ActivateCategoriesScreen();
        runner->RunFrames(2);
    }
}

TEST_F(CameraScreenTest, TwoTapsInOneFrameMakeOneRecordAndNothingToTakeMakesNone) {
    UseCameras("synthetic:count=0");
    OpenScreen();
    Camera().TakePhoto();
    runner->RunFrames(3);
    EXPECT_EQ(OwnPictures(), 0u);
    EXPECT_EQ(ScreenControler::CurrentScreenName(), "create_picture");
    Back();

    UseCameras("synthetic:delay=0");
    OpenScreen();
    Camera().TakePhoto();
    // No frame runs between the two calls, so the second one comes before the first has been
    // worked off by the frame loop. It must not add another record.
    Camera().TakePhoto();
    runner->RunFrames(3);
    EXPECT_EQ(OwnPictures(), 1u);
    EXPECT_TRUE(Camera().tempHolder);
}

TEST_F(CameraScreenTest, TheScreenSetsTitleAndFooterAndBackGoesToTheGalleryWithClicks) {
    UseCameras("synthetic:delay=0");
    // Clicks are counted from this baseline: opening adds one and going back adds two, which gives
    // the three expected below.
    const int before = audio->clicks;
    OpenScreen();
    EXPECT_EQ(audio->clicks, before + 1);
    EXPECT_EQ(HeaderTitle(), XmlParserController::ReturnLocalizedText(14));
    EXPECT_EQ(FooterController::footerController->activeState, 2);
    EXPECT_TRUE(Showing("ShellBars/Footer"));
    EXPECT_TRUE(Camera().cameraTexture && Camera().cameraTexture->isPlaying());

    // The back key: the header's click and the screen's own, then the gallery.
    Back();
    EXPECT_EQ(audio->clicks, before + 3);
    EXPECT_EQ(ScreenControler::CurrentScreenName(), "gallery");
    EXPECT_EQ(HeaderTitle(), XmlParserController::ReturnLocalizedText(0));
    EXPECT_FALSE(Camera().cameraTexture);

    // Back goes to the gallery even when My Works was showing before.
    Press("ShellBars/Footer/myWorksButton");
    runner->RunFrames(2);
    OpenScreen();
    Back();
    EXPECT_EQ(ScreenControler::CurrentScreenName(), "gallery");

    // The second screen's button opens the create-picture screen without a click of its own.
    ScreenControler::screenController->DeactivateAllScreens();
    CreateNewOrChooseExistingPictureController::createNewOrChooseExistingPictureController->ActivateScreen(true);
    runner->RunFrames(2);
    // Read after the second screen is up, so a click made by opening that screen would not be
    // counted against the button.
    const int clicks = audio->clicks;
    Press("CreateNewOrChooseExistingScreen/Intro/createNewCustomPictureButton");
    runner->RunFrames(2);
    EXPECT_EQ(ScreenControler::CurrentScreenName(), "create_picture");
    EXPECT_EQ(audio->clicks, clicks);
}

// Follows one screen through a cancelled pick, a successful one, the return to the live camera and
// an answer that comes too late. Each step starts from the state the one before it left.
TEST_F(CameraScreenTest, APickedPhotoSwitchesToPhotoModeAndACancelChangesNothing) {
    UseCameras("synthetic:count=2,delay=0");
    OpenScreen();
    const auto png = dataDir / "pick.png";
    WriteQuadrants(png, 400, 300);

    // Cancelled: still live, the feed still running; a second tap while the picker is open is ignored.
    Press("CreatePictureScreen/Actions/galleryButton");
    runner->RunFrames(1);
    EXPECT_TRUE(Screen().pickOpen());
    Press("CreatePictureScreen/Actions/galleryButton");
    // Answer returns true while a picker is waiting and false when there is none. The second call
    // therefore proves that the second tap did not queue another picker.
    ASSERT_TRUE(dialogs->Answer(std::nullopt));
    EXPECT_FALSE(dialogs->Answer(std::nullopt)) << "only one picker was opened";
    runner->RunFrames(2);
    EXPECT_FALSE(Screen().pickOpen());
    EXPECT_FALSE(Camera().photoMode());
    EXPECT_TRUE(Camera().cameraTexture && Camera().cameraTexture->isPlaying());
    EXPECT_TRUE(Shown(Camera().switchCameraButton));

    // Picked: photo mode, feed stopped, switch hidden until the camera is activated again.
    Press("CreatePictureScreen/Actions/galleryButton");
    runner->RunFrames(1);
    ASSERT_TRUE(dialogs->Answer(png.string()));
    runner->RunFrames(2);
    EXPECT_TRUE(Camera().photoMode());
    EXPECT_FALSE(Camera().cameraTexture);
    EXPECT_FALSE(Shown(Camera().switchCameraButton));
    EXPECT_TRUE(Shown(Screen().activateCameraButton));
    EXPECT_TRUE(Shown(Camera().backgroundTransGallery));
    // The photo keeps its 4:3 aspect; the capture sees its centre.
    EXPECT_NEAR(Camera().backgroundTransGallery->localScale.x / Camera().backgroundTransGallery->localScale.y, 4.0f / 3.0f, 1e-4);

    Press("CreatePictureScreen/Actions/activateCameraButton");
    runner->RunSeconds(1);
    EXPECT_FALSE(Camera().photoMode());
    EXPECT_TRUE(Shown(Camera().switchCameraButton));
    EXPECT_FALSE(Shown(Screen().activateCameraButton));
    EXPECT_TRUE(Camera().cameraTexture && Camera().cameraTexture->isPlaying());

    // A pick answered after the screen was left is dropped, also once it shows again.
    Press("CreatePictureScreen/Actions/galleryButton");
    runner->RunFrames(1);
    // The picker stays open while the screen is left and opened again, so the answer still finds a
    // receiver. Its result belongs to the earlier visit and must not switch the new one to photo
    // mode.
    Back();
    OpenScreen();
    ASSERT_TRUE(dialogs->Answer(png.string()));
    runner->RunFrames(2);
    EXPECT_FALSE(Camera().photoMode());
}

// A large picked or dropped photo was decoded on the interface thread: an 8000 x 8000 PNG held
// one frame 1.5 s. It is decoded on a thread of its own, with a spinner over the preview.
TEST_F(CameraScreenTest, ALargePhotoIsDecodedOffTheInterfaceThreadWithASpinner) {
    UseCameras("synthetic:delay=0");
    OpenScreen();
    const auto png = dataDir / "large.png";
    // Six million pixels keep the decoder busy long enough for the frames below to run alongside
    // it.
    WriteQuadrants(png, 3000, 2000);
    engine::Node* busy = FindNode(Screen().ScreenNode(), "Busy");
    ASSERT_NE(busy, nullptr);
    EXPECT_FALSE(busy->activeSelf());
    // As in a window: the frames go on while the photo is decoded.
    engine::Application::isHeadless = false;
    bridge->SaveImagePath(png.string());
    // The load is still counted as running when the call returns, which shows that the caller did
    // not wait for the decoding.
    EXPECT_EQ(CommunicationController::loadsUnderWay(), 1);
    EXPECT_FALSE(Camera().photoMode()) << "decoded before the call returned";
    bool spinnerSeen = false;
    // Frames here need not take real time, so the sleep gives the decoding thread some. The limit
    // of 3000 rounds, at least six seconds of sleep, keeps a stuck load from hanging the test.
    for (int i = 0; i < 3000 && CommunicationController::loadsUnderWay() > 0; ++i) {
        runner->RunFrames(1);
        // One sighting is enough, since the spinner may already be gone in the frame that ends the
        // load.
        spinnerSeen = spinnerSeen || busy->activeSelf();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    engine::Application::isHeadless = true;
    EXPECT_TRUE(spinnerSeen);
    EXPECT_EQ(CommunicationController::loadsUnderWay(), 0);
    runner->RunFrames(1);
    EXPECT_TRUE(Camera().photoMode());
    EXPECT_FALSE(busy->activeSelf());
}

TEST_F(CameraScreenTest, ADroppedOrHandedOverFileOpensTheScreenInPhotoModeAndABrokenOneSaysSo) {
    UseCameras("synthetic:delay=0");
    const auto png = dataDir / "drop.png";
    WriteQuadrants(png, 64, 48);
    ASSERT_TRUE(CreatePictureScreenController::OpenPhotoFile(png.string()));
    runner->RunFrames(2);
    EXPECT_EQ(ScreenControler::CurrentScreenName(), "create_picture");
    EXPECT_TRUE(Camera().photoMode());
    EXPECT_EQ(Camera().photoPathFromGalery, png.string());
    // The camera's start gets time to happen here, since the risk is a feed that comes up late and
    // replaces the photo.
    runner->RunSeconds(1);
    EXPECT_TRUE(Camera().photoMode()) << "the camera's start does not take the photo away";

    const auto broken = dataDir / "broken.png";
    // The text begins with the eight-byte PNG signature, so it passes for a PNG by its start and
    // fails in the decoding. The length, 8 + 11 = 19, is given explicitly.
    engine::WriteFileAtomic(broken, std::string("\x89PNG\r\n\x1a\n not really", 19));
    // Three ways to fail: damaged content, no such file, and a folder instead of a file. After
    // each, the photo loaded earlier must still be on show.
    for (const std::filesystem::path& bad : {broken, dataDir / "missing.png", dataDir}) {
        // Emptied for each path, so a device toast found below can only come from this one.
        toasts->toasts.clear();
        bridge->SaveImagePath(bad.string());
        runner->RunFrames(1);
        EXPECT_TRUE(Camera().photoMode()) << bad;
        EXPECT_TRUE(Shown(Camera().backgroundTransGallery)) << bad;
        EXPECT_TRUE(toasts->toasts.empty()) << "a failure is not a device toast with a success mark: " << bad;
        ASSERT_TRUE(ToastController::toastController) << bad;
        EXPECT_TRUE(ToastController::toastController->showing()) << bad;
        EXPECT_EQ(ToastController::toastController->text(), XmlParserController::ReturnLocalizedText(97)) << bad;
        EXPECT_FALSE(ToastController::toastController->showsCheck()) << bad;
    }

    // Dropped on the gallery, a broken file opens the screen live: the feed starts as it would
    // have without it, with no switch button for the one camera.
    Back();
    toasts->toasts.clear();
    // The call returns true even for a file that cannot be decoded, so its result does not tell
    // whether a photo was loaded. The failure is reported by the toast.
    ASSERT_TRUE(CreatePictureScreenController::OpenPhotoFile(broken.string()));
    runner->RunSeconds(1);
    EXPECT_EQ(ScreenControler::CurrentScreenName(), "create_picture");
    EXPECT_FALSE(Camera().photoMode());
    EXPECT_TRUE(Camera().HasPicture()) << "the feed runs, so there is a picture to take";
    EXPECT_FALSE(Shown(Camera().switchCameraButton));
    EXPECT_EQ(ToastController::toastController->text(), XmlParserController::ReturnLocalizedText(97));
}

}  // namespace
}  // namespace app::test

namespace app::test {
namespace {

// Checks the switch on the screen, its effect on a photo and its storage across two restarts, once
// for on and once for off.
TEST_F(CameraScreenTest, TheBestColoursSwitchIsRememberedAndGivesThePhotoItsOwnPalette) {
    UseCameras("synthetic:delay=0");
    OpenScreen();
    EXPECT_FALSE(Camera().bestColours) << "the fixed palette is the default";
    EXPECT_TRUE(Showing("CreatePictureScreen/BestColoursButton/Off"));
    EXPECT_FALSE(Showing("CreatePictureScreen/BestColoursButton/On"));
    const int clicks = audio->clicks;
    Press("CreatePictureScreen/BestColoursButton");
    runner->RunFrames(2);
    EXPECT_TRUE(Camera().bestColours);
    EXPECT_EQ(audio->clicks, clicks + 1);
    EXPECT_TRUE(Showing("CreatePictureScreen/BestColoursButton/On"));
    EXPECT_FALSE(Showing("CreatePictureScreen/BestColoursButton/Off"));

    Camera().SliderValueChanged(30);
    runner->RunFrames(2);
    ASSERT_TRUE(Camera().rt);
    // The expected picture is made from a copy of the preview, before the shot, with the same
    // reduction the photo should get. The cells are compared exactly, so the reduction must give
    // the same result for the same input.
    engine::Texture2D expected(*Camera().rt);
    best_colours::Reduce(expected);
    Camera().TakePhoto();
    runner->RunFrames(3);
    ASSERT_EQ(OwnPictures(), 1u);
    const auto record = AllCategoriesController::allCategoriesController->customPhotosHolder.newHolder.back();
    ASSERT_TRUE(record);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y)
            ASSERT_EQ(record->colors[static_cast<std::size_t>(record->fields[PixelArtPhotoHolder::CellIndex(x, y, 30)])].ToBytes(),
                      expected.GetPixel32(x, y))
                << x << "," << y;

    // The next start keeps the choice; switching it off again is kept as well.
    Restart();
    // The camera list is set again after the restart, before the screen is opened.
    UseCameras("synthetic:delay=0");
    OpenScreen();
    EXPECT_TRUE(Camera().bestColours);
    EXPECT_TRUE(Showing("CreatePictureScreen/BestColoursButton/On"));
    Press("CreatePictureScreen/BestColoursButton");
    runner->RunFrames(2);
    EXPECT_FALSE(Camera().bestColours);
    Restart();
    // The screen is not opened after this restart, so the pointer is tested before the flag is
    // read.
    EXPECT_FALSE(CameraContoroller::cameraControler && CameraContoroller::cameraControler->bestColours);
}

}  // namespace
}  // namespace app::test

namespace app::test {
namespace {

// Lays the screen out at four sizes. The one that must shrink the preview is 1536 x 2048, with a
// width of 0.75 of its height; the others are at 0.5625 or below.
TEST_F(CameraScreenTest, OnAShortScreenThePreviewShrinksAndEveryControlStaysAboveTheFooter) {
    UseCameras("synthetic:delay=0");
    struct Case {
        int w, h;
        bool shrinks;
    } cases[] = {{1080, 1920, false}, {1536, 2048, true}, {1440, 3120, false}, {540, 960, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // Set before the screen opens, so the screen is laid out for this size from the start.
        engine::Screen::Set(c.w, c.h, 440.0f);
        OpenScreen();
        runner->RunFrames(2);
        engine::Canvas::ForceUpdateCanvases();
        auto rectOf = [](const char* path) { return engine::RectTransform::Of(View(path))->screenRect(); };
        const engine::Rect footer = rectOf("ShellBars/Footer");
        const engine::Rect card = rectOf("CreatePictureScreen/PreviewCard");
        EXPECT_NEAR(card.width, card.height, 1.0f) << "the preview stays square";
        // Checks both directions: a card narrower than 80 % of the screen where it must shrink,
        // and at least that wide elsewhere. At 1536 pixels the limit is 1228.8, at 1080 it is 864.
        EXPECT_EQ(card.width < 0.8f * static_cast<float>(c.w), c.shrinks);
        // The y axis points up, so yMin is the card's lower edge. All the controls are measured
        // against it and not against one another.
        float above = card.yMin();
        for (const char* path : {"CreatePictureScreen/SizeLabel", "CreatePictureScreen/SizeSlider", "CreatePictureScreen/BestColoursButton",
                                 "CreatePictureScreen/Actions/takePhotoButton", "CreatePictureScreen/Actions/galleryButton"}) {
            const engine::Rect r = rectOf(path);
            // The footer's upper edge is its yMax. A control may dip below it by half a pixel at
            // most, which leaves room for rounding.
            EXPECT_GE(r.yMin(), footer.yMax() - 0.5f) << path << " clears the footer";
            EXPECT_LE(r.yMax(), above + 0.5f) << path << " sits under the preview";
        }
        Back();
    }
    // The screen size is global, so the portrait size of the first case is put back for whatever
    // runs next.
    engine::Screen::Set(1080, 1920, 440.0f);
}

}  // namespace
}  // namespace app::test
