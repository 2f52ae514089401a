/*
 * Walks the start-up flow to the screen to be measured, once for each size in kSizes, and compares
 * the rectangles that the layout produced. StartAt rebuilds the app at the new size, the test then
 * sets its conditions, loads a scene and steps the runner, and ExpectPartsApartAndOnScreen checks
 * the screen's root node. Conditions have to follow StartAt, since the rebuild wipes settings and
 * the consent library. The consent form is reached by confirming the age screen, so both are
 * measured in one pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/settings_keys.hpp"
#include "app/gallery/loader_controller.hpp"
#include "app/services/custom_gdpr_screen_controller.hpp"
#include "app/services/neutral_age_screen_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/services/startup_fixture.hpp"

namespace app_test {
namespace {

using Answer = ScriptedConsentLibrary::Answer;

// The age screen, the consent form and the loader at phone and tablet sizes: each part of a
// screen (title, wheel, text panel, button, bar) lies whole on the screen and clear of the others.
class StartScreensLayoutTest : public StartupTest {
protected:
    // The framework has already called SetUp when a test body starts. Without the TearDown, a
    // second SetUp would save the fixture's own log sink as the previous one and the real one
    // would be lost.
    void StartAt(int w, int h) {
        TearDown();
        screenWidth = w;
        screenHeight = h;
        SetUp();
    }
    // Looks at direct children only, and passes over those that are inactive or have no
    // RectTransform. The assertions leave this function but not the test that called it.
    static void ExpectPartsApartAndOnScreen(engine::Node* screen) {
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->activeInHierarchy());
        engine::Canvas::ForceUpdateCanvases();
        const engine::Rect whole(0, 0, static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height));
        std::vector<std::pair<std::string, engine::Rect>> parts;
        for (const auto& owned : screen->children()) {
            engine::Node* child = owned.get();
            if (!child->activeSelf()) continue;
            const auto* rt = engine::RectTransform::Of(child);
            if (!rt) continue;
            const engine::Rect r = rt->screenRect();
            // Full-screen layers (background, tap catcher) are not parts.
            if (r.width >= whole.width && r.height >= whole.height) continue;
            // Half a pixel of slack absorbs rounding in the layout.
            EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= whole.width + 0.5f && r.yMax() <= whole.height + 0.5f)
                << child->name << " leaves the screen: " << r.x << "," << r.y << " " << r.width << "x" << r.height;
            parts.emplace_back(child->name, r);
        }
        // Starting j after i compares each pair once and no part with itself: four parts give 3 +
        // 2 + 1 = 6 checks.
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second)) << parts[i].first << " overlaps " << parts[j].first;
    }
};

struct Size {
    int w, h;
};
// Three shapes: 9:16 and 6:13 at two resolutions each, and 3:4 for the tablet.
constexpr Size kSizes[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {1440, 3120}, {1536, 2048}};

TEST_F(StartScreensLayoutTest, TheAgeScreenAndTheConsentFormFitEveryScreen) {
    for (const Size s : kSizes) {
        SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h);
        StartAt(s.w, s.h);
        // Makes the library ask for the app's own form, which is the one measured after the age
        // screen.
        InstallLibrary(Answer::Own);
        engine::SceneManager::LoadScene(app::kConsentScene);
        runner->RunFrames(2);
        app::GDPRController* gdpr = app::GDPRController::gdprController;
        ASSERT_NE(gdpr, nullptr);
        ASSERT_NE(gdpr->_neutralAgeScreenController, nullptr);
        ExpectPartsApartAndOnScreen(gdpr->_neutralAgeScreenController->node());
        gdpr->_neutralAgeScreenController->ShiftUp();
        gdpr->_neutralAgeScreenController->confirmBtn->Press();
        runner->RunFrames(3);
        ASSERT_NE(gdpr->_customGdprScreenController, nullptr);
        ExpectPartsApartAndOnScreen(gdpr->_customGdprScreenController->node());
    }
}

TEST_F(StartScreensLayoutTest, TheLoaderWithItsContinueButtonFitsEveryScreen) {
    for (const Size s : kSizes) {
        SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h);
        StartAt(s.w, s.h);
        engine::SettingsStore::SetInt(app::SettingsKeys::NUMBER_OF_ENTRIES_IN_APP, 4);
        engine::SceneManager::LoadScene(app::kBridgeScene);
        // At most 300 steps. The loop ends silently if the main scene never becomes active, and
        // leaves the verdict to the assertions below.
        for (int i = 0; i < 60 * 5 && ActiveScene() != app::kMainScene; ++i) runner->Step();
        runner->RunSeconds(0.5);
        app::LoaderController* loader = app::LoaderController::loaderController;
        ASSERT_NE(loader, nullptr);
        ASSERT_TRUE(loader->continueBtn->node()->activeInHierarchy());
        ExpectPartsApartAndOnScreen(loader->node());
    }
}

}  // namespace
}  // namespace app_test
