#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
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

}  // namespace
}  // namespace app::test
