#include <gtest/gtest.h>

#include <string>

#include "app/gallery/all_categories_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace app::test {
namespace {

// The dialogs at phone and tablet sizes: every card, with its title and close button, lies whole
// on the screen (a tablet held upright is only 1440 units high).
class DialogFitTest : public ShellTest {
protected:
    void StartAt(int w, int h) {
        TearDown();
        screenWidth = w;
        screenHeight = h;
        SetUp();
    }
    static void ExpectOnScreen(const char* path) {
        engine::Node* n = View(path);
        ASSERT_NE(n, nullptr);
        ASSERT_TRUE(n->activeInHierarchy()) << path;
        engine::Canvas::ForceUpdateCanvases();
        const engine::Rect r = engine::RectTransform::Of(n)->screenRect();
        const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
        EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= w + 0.5f && r.yMax() <= h + 0.5f)
            << path << " leaves the " << w << "x" << h << " screen: " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
};

TEST_F(DialogFitTest, EveryDialogCardLiesWholeOnPhonesAndTablets) {
    const std::pair<int, int> sizes[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {1440, 3120}, {1536, 2048}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        StartAt(w, h);
        Press("ShellBars/Header/settingsButton");
        ExpectOnScreen("DialogLayer/SettingsDialog/Card");
        ExpectOnScreen("DialogLayer/SettingsDialog/Card/closeButton");
        ExpectOnScreen("DialogLayer/SettingsDialog/Card/SyncButton");
        Press("DialogLayer/SettingsDialog/Card/SyncButton");
        ExpectOnScreen("DialogLayer/SettingsDialog/SyncForm");
        ExpectOnScreen("DialogLayer/SettingsDialog/SyncForm/SaveButton");
        Press("DialogLayer/SettingsDialog/SyncForm/CloseButton");
        Press("DialogLayer/SettingsDialog/Card/LanguageButton");
        runner->RunSeconds(0.3);
        ExpectOnScreen("DialogLayer/LanguageDialog/AllLanguagesDialogWrap");
        ExpectOnScreen("DialogLayer/LanguageDialog/AllLanguagesDialogWrap/Title");
        ExpectOnScreen("DialogLayer/LanguageDialog/AllLanguagesDialogWrap/CloseBtn");
        Press("DialogLayer/LanguageDialog/AllLanguagesDialogWrap/CloseBtn");
        runner->RunSeconds(0.3);
        Dialogs().ActivateDialog(DialogController::DialogMode::RateDialog);
        runner->RunSeconds(0.3);
        ExpectOnScreen("DialogLayer/RateDialog/Card");
    }
}

// The play icon stands 16 before the continue label and the two are centred together, so a long
// label (Russian, German) never runs into the icon and a short one is not left far from it.
TEST_F(DialogFitTest, TheContinueIconStaysBesideItsLabelWhateverItsLength) {
    AllCategoriesController::allCategoriesController->OpenChooseActionDialogMyWorks("Animals2");
    runner->RunSeconds(0.4);  // past the card's opening scale
    const char* button = "DialogLayer/MyWorksDialog/Card/Continue";
    ASSERT_TRUE(Showing(button));
    auto* label = View("DialogLayer/MyWorksDialog/Card/Continue/Row/Label")->GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr);
    for (const char* text : {"Go", "Continue", "\u041f\u0440\u043e\u0434\u043e\u043b\u0436\u0438\u0442\u044c", "Weiter ausmalen und fertig machen"}) {
        SCOPED_TRACE(text);
        label->text = text;
        runner->RunFrames(1);
        engine::Canvas::ForceUpdateCanvases();
        const engine::Rect b = engine::RectTransform::Of(View(button))->screenRect();
        const engine::Rect icon = engine::RectTransform::Of(View("DialogLayer/MyWorksDialog/Card/Continue/Row/Icon"))->screenRect();
        const engine::Rect words = engine::RectTransform::Of(label->node())->screenRect();
        const float unit = b.width / 840.0f;  // screen pixels per layout unit: the button is 840 wide
        const float inked = label->GenerateLayout().width * unit;
        EXPECT_NEAR(words.xMin() - icon.xMax(), 16 * unit, 1.0f);
        EXPECT_GE(words.width + 0.5f, inked) << "the label's box holds its text";
        EXPECT_NEAR(icon.xMin() - b.xMin(), b.xMax() - words.xMax(), 1.5f) << "icon and label are centred together";
        EXPECT_GE(icon.xMin(), b.xMin());
        EXPECT_LE(words.xMax(), b.xMax());
    }
}

// A picture shared from My Works shows whole between the header and the share panel, on a
// tablet held upright too, where the band it sits in reaches under both.
TEST_F(DialogFitTest, TheSharedPictureKeepsClearOfTheHeaderAndThePanel) {
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        StartAt(w, h);
        AllCategoriesController::allCategoriesController->OpenChooseActionDialogMyWorks("Animals2");
        runner->RunSeconds(0.4);
        Press("DialogLayer/MyWorksDialog/Card/Actions/Share");
        runner->RunFrames(2);
        ASSERT_TRUE(Showing("ShareScreen/PictureCard/Band/Picture"));
        engine::Canvas::ForceUpdateCanvases();
        const engine::Rect picture = engine::RectTransform::Of(View("ShareScreen/PictureCard/Band/Picture"))->screenRect();
        EXPECT_FALSE(picture.Overlaps(engine::RectTransform::Of(View("ShellBars/Header"))->screenRect())) << "under the header";
        EXPECT_FALSE(picture.Overlaps(engine::RectTransform::Of(View("ShareScreen/Panel"))->screenRect())) << "under the panel";
        EXPECT_GT(picture.width, 0.3f * static_cast<float>(w)) << "still a large picture";
    }
}

}  // namespace
}  // namespace app::test
