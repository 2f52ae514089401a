#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/shell/language.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/ttf_font_metrics.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace app::test {
namespace {

// The bars' one-line labels, laid out with the fonts that draw them, stay inside their own
// rectangles in every language: a long word shrinks rather than running off the screen's edge.
class LabelFitTest : public ShellTest {
public:
    void SetUp() override {
        static auto fonts = std::make_unique<platform::FontLibrary>(platform::FontLibrary::FindSystemFaces());
        engine::Text::SetFontMetrics(std::make_shared<platform::TtfFontMetrics>(*fonts));
        ShellTest::SetUp();
    }
    void TearDown() override {
        ShellTest::TearDown();
        engine::Text::SetFontMetrics(nullptr);
        Language::SELECTED_LANGUAGE = "ENGLISH";
        XmlParserController::InvalidateXmlNode();
    }
};

TEST_F(LabelFitTest, BarAndSettingsLabelsFitInEveryLanguage) {
    for (std::string_view name : Language::kMemberNames) {
        Language::SELECTED_LANGUAGE = std::string(name);
        XmlParserController::InvalidateXmlNode();
        Load();
        Header().OpenSettingsDialog();
        runner->RunFrames(2);
        engine::Canvas::ForceUpdateCanvases();
        int labels = 0;
        for (const char* part : {"ShellBars", "GalleryScreen/Canvas/TopBlock", "DialogLayer/SettingsDialog"}) {
            engine::Node* root = View(part);
            ASSERT_NE(root, nullptr);
            for (engine::Text* t : root->GetComponentsInChildren<engine::Text>()) {
                if (!t->node()->activeInHierarchy() || t->horizontalOverflow != engine::Text::HorizontalWrapMode::Overflow)
                    continue;
                ++labels;
                const float room = engine::RectTransform::Of(t->node())->rect().width;
                EXPECT_LE(t->GenerateLayout().width, room + 0.5f) << name << " " << part << ": \"" << t->text.get() << "\"";
            }
        }
        EXPECT_GE(labels, 10) << name;
    }
}

}  // namespace
}  // namespace app::test
