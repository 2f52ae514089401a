#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/gallery/photo_tile_controller.hpp"
#include "app/shell/language.hpp"
#include "app/shell/localized_label.hpp"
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

        // Each row's title and its see-more label keep to their own room, clear of each other.
        for (const auto& row : View("GalleryScreen/Canvas/Body/AllCategories/Viewport/Content")->children()) {
            if (!row->activeInHierarchy()) continue;
            for (const char* path : {"Title", "SeeMore/Text"}) {
                auto* t = row->Find(path)->GetComponent<engine::Text>();
                const float room = engine::RectTransform::Of(t->node())->rect().width;
                EXPECT_LE(t->GenerateLayout().width, room + 0.5f) << name << " " << row->name << ": \"" << t->text.get() << "\"";
            }
        }

        // A bonus tile's "new" pill holds its word, and stays on its tile.
        engine::Node* strip = View("GalleryScreen/Canvas/Body/AllCategories/Viewport/Content/Category0/Strip");
        ASSERT_TRUE(strip && strip->childCount() > 0) << name;
        engine::Node* tile = strip->GetChild(0);
        auto* tileController = tile->GetComponent<PhotoTileController>();
        ASSERT_NE(tileController, nullptr);
        tileController->SetIsNew();
        engine::Canvas::ForceUpdateCanvases();
        engine::Node* badge = tile->Find("BadgeNew");
        auto* word = badge->Find("Text")->GetComponent<engine::Text>();
        const engine::Rect pill = engine::RectTransform::Of(badge)->rect();
        EXPECT_LE(word->GenerateLayout().width, pill.width - 16.0f) << name << ": \"" << word->text.get() << "\"";
        EXPECT_LE(pill.width, engine::RectTransform::Of(tile)->rect().width - 28.0f) << name;
    }
}

// The rate dialog's body fits its box in every language, and its last line sits close above
// the buttons, so a short text leaves no wide empty band between them.
TEST_F(LabelFitTest, TheRateDialogBodyFitsAndSitsCloseAboveItsButtons) {
    for (std::string_view name : Language::kMemberNames) {
        Language::SELECTED_LANGUAGE = std::string(name);
        XmlParserController::InvalidateXmlNode();
        Load();
        engine::Node* dialog = View("DialogLayer/RateDialog");
        ASSERT_NE(dialog, nullptr);
        Dialogs().ActivateDialog(DialogController::DialogMode::RateDialog);
        runner->RunFrames(1);
        engine::Canvas::ForceUpdateCanvases();
        auto* body = dialog->Find("Card/RateText")->GetComponent<engine::Text>();
        const engine::Rect box = engine::RectTransform::Of(body->node())->rect();
        const engine::Rect boxOnScreen = engine::RectTransform::Of(body->node())->screenRect();
        const engine::Rect button = engine::RectTransform::Of(dialog->Find("Card/RateUs"))->screenRect();
        const float unit = boxOnScreen.width / box.width;
        ASSERT_FALSE(body->text.get().empty()) << name;
        EXPECT_LE(body->GenerateLayout().height, box.height + 0.5f) << name << ": \"" << body->text.get() << "\"";
        EXPECT_GE(boxOnScreen.yMin(), button.yMax()) << name;
        // The text's last line, wherever the alignment puts it, is close above the buttons.
        const engine::TextLayout& lay = body->GenerateLayout();
        ASSERT_FALSE(lay.lines.empty());
        const engine::TextLine& last = lay.lines.back();
        const float textBottom = boxOnScreen.yMin() + (last.top - last.height - box.yMin()) * unit;
        EXPECT_LE(textBottom - button.yMax(), 96 * unit) << name;
        Dialogs().DeactivateAllDialogs();
    }
}

// A row tile's caption holds the widest size and a three-digit time (a 150x150 picture with a
// long palette) inside its card, the time shrinking rather than reaching the card's edge, on
// every phone size and the tablet; the shipped captions fit whole as they stand.
TEST_F(LabelFitTest, ARowTileCaptionStaysInsideItsCardWithTheWidestValues) {
    for (auto [w, h] : {std::pair{1080, 1920}, {540, 960}, {1080, 2340}, {1440, 3120}, {1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        runner.reset();
        runner.emplace(w, h);
        runner->SetDataDir(dataDir);
        Load();
        engine::Canvas::ForceUpdateCanvases();
        engine::Node* strip = View("GalleryScreen/Canvas/Body/AllCategories/Viewport/Content/Category0/Strip");
        ASSERT_TRUE(strip && strip->childCount() > 0);
        for (const auto& shown : strip->children())
            for (engine::Text* t : shown->GetComponentsInChildren<engine::Text>()) {
                if (t->text.get().empty() || !t->node()->activeInHierarchy()) continue;
                EXPECT_LE(t->GenerateLayout().width, engine::RectTransform::Of(t->node())->rect().width + 0.5f) << t->text.get();
                EXPECT_EQ(t->GenerateLayout().fontSize, t->resizeTextForBestFit ? t->resizeTextMaxSize : static_cast<float>(t->fontSize.get()))
                    << "\"" << t->text.get() << "\" keeps its size";
            }
        engine::Node* tile = strip->GetChild(0);
        tile->Find("Caption/Resolution")->GetComponent<engine::Text>()->text = "150x150";
        engine::Node* time = tile->Find("Caption/EstimatedTime");
        engine::Node* completed = tile->Find("Caption/Completed");
        ASSERT_TRUE(time && completed);
        // The tile shows one of the two: the time before the picture is started, the percentage after.
        for (bool started : {false, true}) {
            SCOPED_TRACE(started ? "started" : "not started");
            time->SetActive(!started);
            completed->SetActive(started);
            engine::Node* label = started ? completed : time->Find("Text");
            auto* text = label->GetComponent<engine::Text>();
            text->text = started ? "100%" : "105min.";
            engine::Canvas::ForceUpdateCanvases();
            const engine::Rect box = engine::RectTransform::Of(label)->screenRect();
            const engine::Rect card = engine::RectTransform::Of(tile)->screenRect();
            const float unit = card.width / engine::RectTransform::Of(tile)->rect().width;
            EXPECT_LE(text->GenerateLayout().width, engine::RectTransform::Of(label)->rect().width + 0.5f);
            EXPECT_LE(box.xMax(), card.xMax() - 8 * unit) << "keeps the card's inner margin";
        }
    }
}

// The own-picture, finishing and My Works screens' one-line labels, shown or not (the lists,
// tabs and dialog buttons come and go), fit their rectangles in every language too.
TEST_F(LabelFitTest, PictureScreenLabelsFitInEveryLanguage) {
    for (std::string_view name : Language::kMemberNames) {
        Language::SELECTED_LANGUAGE = std::string(name);
        XmlParserController::InvalidateXmlNode();
        Load();
        engine::Canvas::ForceUpdateCanvases();
        int labels = 0;
        for (const char* part : {"MyWorksScreen", "DialogLayer/MyWorksDialog", "ColoringScreen/FinishCanvas", "ShareScreen",
                                 "CreatePictureScreen"}) {
            engine::Node* root = View(part);
            ASSERT_NE(root, nullptr);
            // A hidden screen's canvas is laid out once it shows.
            const bool shown = root->activeSelf();
            root->SetActive(true);
            engine::Canvas::ForceUpdateCanvases();
            for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true)) {
                if (t->horizontalOverflow != engine::Text::HorizontalWrapMode::Overflow) continue;
                // A label that has not woken yet gets its text as it will when it shows.
                if (auto* label = t->node()->GetComponent<LocalizedLabel>(); label && t->text.get().empty()) label->Apply();
                if (t->text.get().empty()) continue;
                ++labels;
                const float room = engine::RectTransform::Of(t->node())->rect().width;
                EXPECT_LE(t->GenerateLayout().width, room + 0.5f) << name << " " << t->node()->path() << ": \"" << t->text.get() << "\"";
            }
            root->SetActive(shown);
        }
        EXPECT_GE(labels, 20) << name;
    }
}

}  // namespace
// The drawer, the sync form, the language chooser, the tutorial and the credits: their one-line
// labels fit their rectangles in every language as well.
TEST_F(LabelFitTest, MenuFormAndChooserLabelsFitInEveryLanguage) {
    for (std::string_view name : Language::kMemberNames) {
        Language::SELECTED_LANGUAGE = std::string(name);
        XmlParserController::InvalidateXmlNode();
        Load();
        engine::Canvas::ForceUpdateCanvases();
        int labels = 0;
        for (const char* part : {"SideMenu", "DialogLayer/SettingsDialog/SyncForm", "DialogLayer/LanguageDialog", "Tutorial", "Credits"}) {
            engine::Node* root = View(part);
            ASSERT_NE(root, nullptr);
            const bool shown = root->activeSelf();
            root->SetActive(true);
            engine::Canvas::ForceUpdateCanvases();
            for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true)) {
                if (t->horizontalOverflow != engine::Text::HorizontalWrapMode::Overflow) continue;
                if (auto* label = t->node()->GetComponent<LocalizedLabel>(); label && t->text.get().empty()) label->Apply();
                if (t->text.get().empty()) continue;
                ++labels;
                const float room = engine::RectTransform::Of(t->node())->rect().width;
                EXPECT_LE(t->GenerateLayout().width, room + 0.5f) << name << " " << t->node()->path() << ": \"" << t->text.get() << "\"";
            }
            root->SetActive(shown);
        }
        EXPECT_GE(labels, 15) << name;
    }
}

}  // namespace app::test
