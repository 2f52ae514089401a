#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/board/pixel_art.hpp"
#include "app/data/pixel_art_photo_holder.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/services/platform_services.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/render/texture2d.hpp"
#include "platform/desktop/desktop_platform_services.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace app::test {

// What the screen shows, as far as the share and save paths can tell: a capture of the size asked
// for, in one colour, with every rectangle asked for kept.
class FakeCapture : public engine::ScreenCapture {
public:
    std::vector<engine::Rect> asked;
    engine::Color fill = engine::Color::black();
    std::shared_ptr<engine::Texture2D> ReadScreenPixels(const engine::Rect& r) override {
        asked.push_back(r);
        auto t = std::make_shared<engine::Texture2D>(static_cast<int>(r.width), static_cast<int>(r.height));
        t->Fill(fill);
        return t;
    }
    std::shared_ptr<engine::Texture2D> RenderCamera(const engine::Camera&, int, int) override { return nullptr; }
};

// The desktop's gallery saver in a folder of the test's own; shares are kept, not carried out.
class RecordingServices : public PlatformServices {
public:
    platform::DesktopPlatformServices desktop;
    std::vector<ShareRequest> shares;
    void Share(const ShareRequest& r) override { shares.push_back(r); }
    std::optional<std::string> SaveImageToGallery(const std::string& path, const std::string& album,
                                                  const std::string& baseName) override {
        return desktop.SaveImageToGallery(path, album, baseName);
    }
    std::vector<std::uint8_t> PrintSheetPdf(const PixelArtPhotoHolder& record, const std::string& title) override {
        return desktop.PrintSheetPdf(record, title);
    }
    std::vector<std::string> opened;  // documents shown in the viewer
    bool OpenDocument(const std::string& path) override {
        opened.push_back(path);
        return true;
    }
};

// A device with toasts and a list of installed apps.
class FinishLibrary : public RecordingLibrary {
public:
    std::vector<std::string> toasts;
    std::vector<std::string> installed;
    void ToastMessage(const std::string& m) override { toasts.push_back(m); }
    bool IsPackageInstalled(const std::string& id) override {
        for (const auto& i : installed)
            if (i == id) return true;
        return false;
    }
};

// The real main scene with a small picture of our own at Animals 0: a 3 x 3 grid of two numbers
// with one empty cell, so a finish takes one call.
class FinishTest : public ShellTest {
public:
    void SetUp() override {
        ShellTest::SetUp();
        MiscellaneousHelper::Install(device);
        engine::ScreenCapture::Install(&capture);
        services->desktop.picturesFolder = temp.path() / "Pictures";
        PlatformServices::Install(services);
        AllCategoriesController::allCategoriesController->multiHolder[0].newHolder[0] = SmallPicture();
    }
    void TearDown() override {
        engine::ScreenCapture::Install(nullptr);
        PlatformServices::Install(nullptr);
        ShellTest::TearDown();
    }

    static std::shared_ptr<PixelArtPhotoHolder> SmallPicture() {
        auto r = std::make_shared<PixelArtPhotoHolder>();
        r->width = 3;
        r->height = 3;
        r->colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
        // Cell order x * height + y: column 0 bottom to top, then column 1, then column 2.
        r->fields = {0, 0, 1, 1, -1, 1, 0, 1, 0};
        r->isColored.assign(9, 0);
        return r;
    }

    // Opens the picture, colors it all, waits for the continue button and presses it; the first
    // finish's review falls back to the rate dialog, which is closed.
    void FinishAndContinue() {
        ASSERT_EQ(AllCategoriesController::allCategoriesController->OpenPictureByCode(0, 0), "");
        runner->RunFrames(2);
        PixelArt::pixelArt->ColorAllFields();
        runner->RunSeconds(3.5);
        ASSERT_TRUE(Showing("ColoringScreen/Canvas/ContinueButton"));
        Press("ColoringScreen/Canvas/ContinueButton");
        runner->RunFrames(2);
        Dialogs().DeactivateAllDialogs();
        runner->RunFrames(1);
        ASSERT_TRUE(Showing(kActions));
    }

    static constexpr const char* kActions = "ColoringScreen/FinishCanvas/FinishedActions";
    static constexpr const char* kBar = "ColoringScreen/FinishCanvas/CustomizeBar";

    FakeCapture capture;
    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
    std::shared_ptr<FinishLibrary> device = std::make_shared<FinishLibrary>();
};

}  // namespace app::test
