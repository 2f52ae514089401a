/*
 * Checks that enabling the localization reader fills text views from the selected language's XML
 * file, and that the built-in language list is complete and free of repeats. The fixture writes
 * two tiny language files to a temporary folder and makes it the resource root. Language choice,
 * parsed XML and resource root are shared static state, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/shell/language.hpp"
#include "app/shell/ui_text_group_localization.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/ui/text.hpp"
#include "platform/headless/headless_runner.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app {
namespace {

class XmlParserControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("Localization/Interface/ENGLISH.xml", "<r><t>Zero</t><t>One</t><t>Two</t></r>");
        dir.Write("Localization/Interface/GERMAN.xml", "<r><t>Null</t><t>Eins</t><t>Zwei</t></r>");
        engine::Resources::SetRoot(dir.path());
        Language::SELECTED_LANGUAGE = "ENGLISH";
        // Done after the root and language are set, so the next read comes from the test's files.
        XmlParserController::InvalidateXmlNode();
    }
    void TearDown() override {
        XmlParserController::InvalidateXmlNode();
        Language::SELECTED_LANGUAGE = "ENGLISH";
        engine::Resources::ResetRoot();
    }

    engine::Text* Label(engine::Node* parent, const char* name) {
        return engine::Node::Create(name, parent)->AddComponent<engine::Text>();
    }

    engine_test::TempDir dir;
    platform::HeadlessRunner runner;
};

TEST_F(XmlParserControllerTest, EnablingFillsEveryExistingTextViewOfEveryGroup) {
    engine::Node* screen = engine::Node::Create("Screen");
    engine::Text* title = Label(screen, "title");
    engine::Text* caption = Label(screen, "caption");
    engine::Text* other = Label(screen, "other");
    auto* first = screen->AddComponent<UITextGroupLocalization>();
    // Each pair is a zero-based position among the file's entries and the view to fill: {2, title}
    // takes the third entry, "Two". A null view is skipped, as is the null group below.
    first->UITextArrayArray = {{2, title}, {1, nullptr}, {0, caption}};
    auto* second = screen->AddComponent<UITextGroupLocalization>();
    second->UITextArrayArray = {{1, other}};

    engine::Node* reader = engine::Node::Create("Localization");
    // Inactive until the group list is assigned, since enabling is what fills the texts.
    reader->SetActive(false);
    auto* xml = reader->AddComponent<XmlParserController>();
    xml->TextListForTranslation = {first, nullptr, second};
    reader->SetActive(true);
    EXPECT_EQ(XmlParserController::xmlParserController, xml);
    EXPECT_EQ(title->text, "Two");
    EXPECT_EQ(caption->text, "Zero");
    EXPECT_EQ(other->text, "One");

    // A language switch followed by enabling again refreshes the groups.
    reader->SetActive(false);
    Language::SELECTED_LANGUAGE = "GERMAN";
    // Drops the parsed English file before enabling again, so the German one is read.
    XmlParserController::InvalidateXmlNode();
    reader->SetActive(true);
    EXPECT_EQ(title->text, "Zwei");
    EXPECT_EQ(caption->text, "Null");
    EXPECT_EQ(other->text, "Eins");
}

TEST(XmlParserControllerLanguages, TheChooserListHasEveryLanguageOnceWithItsOwnName) {
    const auto list = XmlParserController::DefaultLanguageList();
    ASSERT_EQ(list.size(), static_cast<std::size_t>(Language::kLanguageCount));
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An entry's position equals its language id, so the list can be indexed by the enum, as
        // the "Deutsch" check does.
        EXPECT_EQ(static_cast<std::size_t>(list[i].LanguageID), i);
        names.insert(list[i].LocalizedName);
    }
    // The set drops repeats, so equal sizes mean no two languages share a name.
    EXPECT_EQ(names.size(), list.size());
    EXPECT_EQ(list[static_cast<int>(Language::languagesEnum::GERMAN)].LocalizedName, "Deutsch");
    EXPECT_EQ(XmlParserController::FixArabic("العربية"), "العربية");
}

}  // namespace
}  // namespace app
