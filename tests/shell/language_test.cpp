/*
 * Runs the language choice and the text tables against a small set of XML files in a temporary
 * folder, without the shell. SELECTED_LANGUAGE, the stored key and the cached table are three
 * separate pieces of global state: a text call loads a table when none is cached, and
 * InvalidateXmlNode drops it. The cases change one piece and check what the others do. SetUp and
 * TearDown put all of them, and the resource root, back to a known state so that no case sees
 * another's leftovers.
 */
#include <gtest/gtest.h>

#include "app/data/settings_keys.hpp"

#include <optional>
#include <string>

#include "app/gallery/loader_controller.hpp"
#include "app/gallery/loader_wrapper.hpp"
#include "app/shell/language.hpp"
#include "app/shell/localized_table.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/io/settings_store.hpp"
#include "platform/headless/headless_runner.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app {
namespace {

using engine::SettingsStore;
constexpr const char* kLanguageKey = SettingsKeys::CURRENT_LANGUAGE_KEY;

// Small tables: English and French only, a damaged Spanish one, no German one.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("Localization/Interface/ENGLISH.xml",
                  "<texts><t>Appy</t><t>Hi {{APP_NAME}}, {{APP_NAME}}!</t><t>plain</t></texts>");
        dir.Write("Localization/Interface/FRENCH.xml", "<texts><t>Appi</t><t>Salut {{APP_NAME}}</t><t>simple</t></texts>");
        // The closing tag is left off on purpose, so the file exists but does not parse.
        dir.Write("Localization/Interface/SPANISH.xml", "<texts><t>Apo</t>");
        // A well-formed table outside the language folder; its text would show up if a language
        // value were ever used as a file path.
        dir.Write("Sounds/click.xml", "<texts><t>not a table</t></texts>");
        engine::Resources::SetRoot(dir.path());
        SettingsStore::Reset();
        Language::SELECTED_LANGUAGE = "ENGLISH";
        // Without this a table cached by an earlier test would be used instead of the files just
        // written.
        XmlParserController::InvalidateXmlNode();
    }
    void TearDown() override {
        XmlParserController::InvalidateXmlNode();
        Language::SELECTED_LANGUAGE = "ENGLISH";
        SettingsStore::Reset();
        // Runs while dir still exists, as members are destroyed only after TearDown, so the root
        // never points at a removed folder.
        engine::Resources::ResetRoot();
    }

    engine_test::TempDir dir;
};

TEST_F(LanguageTest, InitialLanguageIsStoredOnlyOnTheFirstStart) {
    struct Case {
        std::optional<std::string> stored;
        std::string device;
        std::string expected;
    };
    // A stored language wins over the device's. A device name counts only if it equals a member
    // name exactly, so "german" in small letters falls back to ENGLISH just as a path or an empty
    // name does.
    const Case cases[] = {
        {std::nullopt, "GERMAN", "GERMAN"},
        {"FRENCH", "GERMAN", "FRENCH"},
        {"FRENCH", "ENGLISH", "FRENCH"},
        // Outside input never names the table file.
        {std::nullopt, "../../etc/passwd", "ENGLISH"},
        {std::nullopt, "german", "ENGLISH"},
        {std::nullopt, "", "ENGLISH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Each round stores its result, which would count as the stored choice in the next round
        // if it stayed.
        SettingsStore::Reset();
        Language::SELECTED_LANGUAGE = "ENGLISH";
        if (c.stored) SettingsStore::SetString(kLanguageKey, *c.stored);
        Language::SetInitialLanguage(c.device);
        EXPECT_EQ(Language::SELECTED_LANGUAGE, c.expected);
        // The fallback is stored as well: an unusable device name leaves ENGLISH under the key,
        // not an empty value.
        EXPECT_EQ(SettingsStore::GetString(kLanguageKey), c.expected);
    }
}

TEST_F(LanguageTest, AMissingOrDamagedTableFallsBackToEnglishWhileTheLanguageStays) {
    for (const char* language : {"GERMAN", "SPANISH"}) {
        SCOPED_TRACE(language);
        SettingsStore::Reset();
        // The first round leaves the English table cached, and with it the second would pass
        // without trying the damaged Spanish file.
        XmlParserController::InvalidateXmlNode();
        Language::SetInitialLanguage(language);
        EXPECT_EQ(XmlParserController::ReturnLocalizedText(0, true), "Appy");
        EXPECT_EQ(Language::SELECTED_LANGUAGE, language);
        EXPECT_EQ(SettingsStore::GetString(kLanguageKey), language);
        // The holder names the table really in use, which here differs from the language the user
        // keeps.
        EXPECT_EQ(XmlParserController::xmlHolder()->language(), "ENGLISH");
    }
}

TEST_F(LanguageTest, StoredValueThatIsNoLanguageReadsEnglishAndNoOtherFile) {
    // Names a file that does exist under the root, so a wrong lookup would find something to read.
    SettingsStore::SetString(kLanguageKey, "Sounds/click");
    Language::LoadStoredLanguage();
    EXPECT_EQ(Language::SELECTED_LANGUAGE, "ENGLISH");

    Language::SELECTED_LANGUAGE = "Sounds/click";  // even if it got in some other way
    EXPECT_EQ(XmlParserController::ReturnLocalizedText(0, true), "Appy");

    SettingsStore::SetString(kLanguageKey, "FRENCH");
    Language::LoadStoredLanguage();
    EXPECT_EQ(Language::SELECTED_LANGUAGE, "FRENCH");
}

TEST_F(LanguageTest, AppNameIsReplacedWithTextZeroOfTheSameLanguage) {
    // Text 1 holds the placeholder twice and both are replaced, giving "Hi Appy, Appy!".
    EXPECT_EQ(Language::AppNameReplacer(XmlParserController::ReturnLocalizedText(1, true)), "Hi Appy, Appy!");
    EXPECT_EQ(Language::AppNameReplacer("no placeholder"), "no placeholder");
    EXPECT_EQ(Language::AppNameReplacer("{{APP_NAME}}{{APP_NAME}}"), "AppyAppy");

    Language::SELECTED_LANGUAGE = "FRENCH";
    // Assigning the language directly does not drop the cached table; without this line the texts
    // would still be the English ones.
    XmlParserController::InvalidateXmlNode();
    EXPECT_EQ(Language::AppNameReplacer(XmlParserController::ReturnLocalizedText(1, true)), "Salut Appi");
}

TEST_F(LanguageTest, TextNumbersOutsideTheTableAreReportedAndGiveNothing) {
    engine::ScopedLogCapture log;
    // The table has three texts, numbered 0 to 2, so 3 is the first number past the end and -1
    // lies before the start. Each gives empty text and one error.
    EXPECT_EQ(XmlParserController::ReturnLocalizedText(3, true), "");
    EXPECT_EQ(XmlParserController::ReturnLocalizedText(-1, false), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("text 3 is not in the ENGLISH table"));
    EXPECT_EQ(XmlParserController::ReturnLocalizedText(2, true), "plain");
}

TEST_F(LanguageTest, WithoutAnyTableTextsAreEmptyAndTheFailureIsLoggedOnce) {
    // SetUp has dropped the cached table, so the first text call has to load from this empty place
    // and fails.
    engine::Resources::SetRoot(dir / "nothing-here");
    engine::ScopedLogCapture log;
    EXPECT_EQ(XmlParserController::ReturnLocalizedText(0, true), "");
    EXPECT_EQ(XmlParserController::ReturnLocalizedText(1, true), "");
    // Two calls, one error: the second does not report the failed load again.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(LanguageTest, NewLanguageIsStoredTheTableDroppedAndTheMainSceneRebuilt) {
    platform::HeadlessRunner runner;
    engine::Node* loaderNode = engine::Node::Create("Loader");
    auto* wrapper = loaderNode->AddComponent<LoaderWrapper>();
    wrapper->loaderController = loaderNode->AddComponent<LoaderController>();

    // Puts the English table into the cache, so that reading "Appi" after the switch proves it was
    // dropped.
    EXPECT_EQ(XmlParserController::ReturnLocalizedText(0, true), "Appy");
    Language::SetNewLanguage("FRENCH");
    EXPECT_EQ(Language::SELECTED_LANGUAGE, "FRENCH");
    EXPECT_EQ(SettingsStore::GetString(kLanguageKey), "FRENCH");
    EXPECT_EQ(XmlParserController::ReturnLocalizedText(0, true), "Appi");
    // The loader keeps the path of the scene it was asked for, which is how the rebuild is seen
    // here.
    EXPECT_EQ(wrapper->loaderController->scenePath, "MainScene");

    // Cleared so that a second request would be visible; an unknown name must leave the language,
    // the stored key and this path untouched.
    wrapper->loaderController->scenePath.clear();
    Language::SetNewLanguage("KLINGON");
    EXPECT_EQ(Language::SELECTED_LANGUAGE, "FRENCH");
    EXPECT_EQ(SettingsStore::GetString(kLanguageKey), "FRENCH");
    EXPECT_EQ(wrapper->loaderController->scenePath, "");
}

TEST(LanguageNames, MemberNamesRoundTripAndNothingElseIsALanguage) {
    for (int i = 0; i < Language::kLanguageCount; ++i) {
        const auto language = static_cast<Language::languagesEnum>(i);
        // FromMemberName returns an optional, and an empty one never equals a value, so an unknown
        // name fails here too.
        EXPECT_EQ(Language::FromMemberName(Language::MemberName(language)), language);
    }
    EXPECT_EQ(Language::MemberName(Language::languagesEnum::DUTCH), "DUTCH");
    // Pins GERMAN to position 5, so moving the members around is noticed; the round trip above
    // would pass in any order.
    EXPECT_EQ(static_cast<int>(*Language::FromMemberName("GERMAN")), 5);
    // The match is exact: other capitals, a trailing space or a path around a valid name all give
    // nothing.
    for (const char* name : {"", "English", "ENGLISH ", "GERMAN/../ENGLISH"}) EXPECT_FALSE(Language::FromMemberName(name)) << name;
}

}  // namespace
}  // namespace app
