/*
 * Validates the text tables that ship with the app, and the parser that reads them. The app looks
 * texts up by position, so the shipped-table tests load each language, compare its keys, count and
 * placeholders with English, and then pin chosen numbers to their keys. Consent and legal tables
 * get similar checks, plus a search for untranslated copies. The parser tests use small inline
 * documents to fix which nodes count as texts and which input is refused.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <array>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/services/legal_texts.hpp"
#include "app/services/localization_manager.hpp"
#include "app/shell/language.hpp"
#include "app/shell/localized_table.hpp"
#include "engine/io/resources.hpp"

namespace app {
namespace {

// The two lists belong together by index: keys[i] names the element whose content is texts[i].
// After a failed read both are empty.
struct ShippedTable {
    std::string language;
    std::vector<std::string> keys;  // the key attribute of each text, in order
    std::vector<std::string> texts;
};

// Reports problems with ADD_FAILURE because the fatal ASSERT macros cannot be used in a function
// that returns a value. The caller gets an empty table, so it must check the size before it
// indexes.
ShippedTable ReadShippedResource(const std::string& name) {
    ShippedTable t{name, {}, {}};
    std::optional<std::string> xml = engine::Resources::LoadText(name);
    if (!xml) {
        ADD_FAILURE() << name << " is missing";
        return t;
    }
    std::string error;
    std::optional<LocalizedTable> parsed = LocalizedTable::Parse(*xml, &error);
    if (!parsed) {
        ADD_FAILURE() << name << ": " << error;
        return t;
    }
    t.texts = parsed->texts();
    // The document is parsed a second time, directly, to collect the keys. Only element children
    // are taken, the same rule the table follows for texts, so both lists keep the same numbering.
    // An element without a key attribute adds an empty string.
    pugi::xml_document doc;
    doc.load_buffer(xml->data(), xml->size());
    for (pugi::xml_node n : doc.document_element().children())
        if (n.type() == pugi::node_element) t.keys.emplace_back(n.attribute("key").value());
    return t;
}

ShippedTable ReadShipped(std::string_view language) {
    return ReadShippedResource(std::string(LocalizedTable::kFolder) + std::string(language));
}

// Collects the {{NAME}} markers of a text, capitals and underscores only. A multiset ignores their
// order, so a translation may move a marker within the sentence, but it keeps the count: a marker
// used twice in English and once in the translation is a mismatch.
std::multiset<std::string> Placeholders(const std::string& text) {
    static const std::regex re(R"(\{\{[A-Z_]+\}\})");
    std::multiset<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) out.insert(it->str());
    return out;
}

TEST(ShippedTextTables, EveryLanguageMatchesEnglishTextForText) {
    const ShippedTable english = ReadShipped("ENGLISH");
    ASSERT_FALSE(english.texts.empty());
    for (std::string_view language : Language::kMemberNames) {
        SCOPED_TRACE(std::string(language));
        const ShippedTable t = ReadShipped(language);
        // Must stop this language on a mismatch, since the loops below index the English texts
        // with the same i.
        ASSERT_EQ(t.texts.size(), english.texts.size());
        // Same keys in the same order: a text left out or swapped would shift every number after it.
        EXPECT_EQ(t.keys, english.keys);
        EXPECT_EQ(t.texts[0], "Quillamon");
        for (std::size_t i = 0; i < t.texts.size(); ++i) {
            EXPECT_FALSE(t.texts[i].empty()) << "text " << i;
            EXPECT_EQ(Placeholders(t.texts[i]), Placeholders(english.texts[i])) << "text " << i << ": " << t.texts[i];
        }
        EXPECT_EQ(t.texts[55].back(), ' ') << "the share tag follows text 55 directly";
        // The name comes from text 0 through the replacement, so a renamed build says its own name.
        for (std::size_t i = 1; i < t.texts.size(); ++i)
            EXPECT_EQ(t.texts[i].find(t.texts[0]), std::string::npos) << "text " << i << " names the app literally";
    }
}

// The numbers the code asks for, and what must be behind each.
TEST(ShippedTextTables, NumbersTheCodeAsksForHoldTheirTexts) {
    const ShippedTable english = ReadShipped("ENGLISH");
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "app_name"},           {1, "tab_all"},          {2, "category_animals"},
        {11, "category_transport"}, {13, "my_works_title"},   {14, "create_picture_title"},
        {15, "see_more"},          {17, "difficulty_easy"}, {19, "difficulty_hard"},
        {24, "share_title"},       {30, "credits_text"},    {32, "rate_header"},
        {35, "rate_body"},         {37, "notif_saturday"},  {38, "notif_three_days"},
        {39, "notif_one_day"},     {55, "share_hashtag_line"}, {57, "loader_continue"},
        {60, "share_app_message"}, {77, "customize_title"}, {102, "board_progress"},
        {105, "notif_bonus"},      {106, "event_christmas"},
    };
    // The highest number in the list is 106, so at least 107 keys are needed before the loop may
    // index them.
    ASSERT_GT(english.keys.size(), 106u);
    for (const auto& [number, key] : expected) EXPECT_EQ(english.keys[static_cast<std::size_t>(number)], key) << number;
    // Text 32, text 35 and text 60 must each hold the app's name marker exactly once; the language
    // comparison alone would accept a marker missing from every table.
    EXPECT_EQ(Placeholders(english.texts[32]).count("{{APP_NAME}}"), 1u);
    EXPECT_EQ(Placeholders(english.texts[35]).count("{{APP_NAME}}"), 1u);
    EXPECT_EQ(Placeholders(english.texts[60]).count("{{APP_NAME}}"), 1u);
}

// The age screen and the consent form come before the interface language is known, so they have
// their own tables by device code; each interface language needs one or its users read English.
TEST(ShippedTextTables, ConsentTextsExistForEveryInterfaceLanguage) {
    // The array takes its size from the interface languages: too many codes do not compile, and
    // too few leave empty codes at the end, which are then looked up like the others.
    const std::array<std::string_view, Language::kMemberNames.size()> codes = {
        "en", "fr", "es", "ru", "pt", "de", "ar", "it", "th", "pl", "sr",
        "hr", "zh", "bg", "tr", "ko", "ja", "vi", "no", "sv", "da", "nl"};
    const auto consent = [](std::string_view code) {
        return ReadShippedResource(std::string(LocalizationManager::kFolder) + std::string(code));
    };
    const ShippedTable english = consent(LocalizationManager::kEnglish);
    // Pins the English count first; each language is then compared with it, so a text dropped from
    // all tables together is still noticed.
    ASSERT_EQ(english.texts.size(), 8u);
    EXPECT_EQ(Placeholders(english.texts[LocalizationManager::kLinkedText]),
              (std::multiset<std::string>{"{{PRIVACY_POLICY}}", "{{TERMS_OF_USE}}"}));
    std::set<std::string> formTexts;
    for (std::string_view code : codes) {
        SCOPED_TRACE(std::string(code));
        const ShippedTable t = consent(code);
        ASSERT_EQ(t.texts.size(), english.texts.size());
        EXPECT_EQ(t.keys, english.keys);
        for (std::size_t i = 0; i < t.texts.size(); ++i) {
            EXPECT_FALSE(t.texts[i].empty()) << "text " << i;
            EXPECT_EQ(Placeholders(t.texts[i]), Placeholders(english.texts[i])) << "text " << i << ": " << t.texts[i];
        }
        // Equal texts collapse into one entry. With 22 codes, a single table copied from another
        // leaves 21 distinct form texts, and the size check after the loop fails.
        formTexts.insert(t.texts[LocalizationManager::kLinkedText]);
    }
    // A table copied from another language and left untranslated would pass the checks above.
    EXPECT_EQ(formTexts.size(), codes.size());
}

// The privacy policy and the terms ship as texts in every language of the consent texts.
TEST(ShippedTextTables, ThePolicyAndTheTermsExistInEveryConsentLanguage) {
    const auto legal = [](std::string_view code) {
        return ReadShippedResource(std::string(LegalTexts::kFolder) + std::string(code));
    };
    const ShippedTable english = legal("en");
    // The order matters as well as the names: below, texts[0] is taken as the policy and texts[1]
    // as the terms.
    ASSERT_EQ(english.keys, (std::vector<std::string>{"privacy_policy", "terms_of_use"}));
    std::set<std::string> policies;
    for (std::string_view member : Language::kMemberNames) {
        // The code comes from the app's own mapping rather than a list written here, so a language
        // mapped to a code without a table fails too.
        const std::string_view code = LegalTexts::CodeOf(member);
        SCOPED_TRACE(std::string(code));
        const ShippedTable t = legal(code);
        EXPECT_EQ(t.keys, english.keys);
        // A floor against stubs and headings without a body. The size is in bytes, so scripts that
        // need several bytes per letter reach it with fewer letters.
        for (const std::string& text : t.texts) EXPECT_GT(text.size(), 150u);
        EXPECT_FALSE(ReadShippedResource(std::string(LocalizationManager::kFolder) + std::string(code)).texts.empty())
            << "a consent table of the same code";
        if (!t.texts.empty()) policies.insert(t.texts[0]);
        // The size test avoids indexing a table that failed to load or is too short; in that case
        // the lookup is expected to give an empty text.
        EXPECT_EQ(LegalTexts::Text(LegalTexts::Kind::TermsOfUse, code), t.texts.size() > 1 ? t.texts[1] : "");
    }
    // The count also falls short when two languages map to the same code, since both then add the
    // same policy.
    EXPECT_EQ(policies.size(), Language::kMemberNames.size()) << "a table left untranslated";
    EXPECT_EQ(LegalTexts::Text(LegalTexts::Kind::PrivacyPolicy, "xx"), english.texts[0]) << "an unknown code reads English";
}

TEST(LocalizedTableParse, TextsAreTheElementChildrenOfTheRootInOrder) {
    struct Case {
        const char* xml;
        std::vector<std::string> texts;
    };
    // Comments and processing instructions take no number, but an empty element does and yields an
    // empty text, so later numbers do not shift. Text inside nested markup is joined to its
    // surroundings, entities are decoded, CDATA is kept literally, and trailing spaces survive. A
    // root without children is a valid table with no texts.
    const Case cases[] = {
        {"<r><a>one</a><b>two</b></r>", {"one", "two"}},
        {"<?xml version=\"1.0\"?>\n<!-- c --><r>\n  <!-- skipped -->\n  <t k=\"x\">a</t>\n  <?pi x?><t/>\n</r>", {"a", ""}},
        {"<r><t>Tom &amp; <b>Jerry</b> &lt;3</t><t><![CDATA[<raw>]]></t></r>", {"Tom & Jerry <3", "<raw>"}},
        {"<r><t>keeps a trailing space </t></r>", {"keeps a trailing space "}},
        {"<r/>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        std::optional<LocalizedTable> t = LocalizedTable::Parse(c.xml);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->texts(), c.texts);
    }
}

// Refusal covers more than broken markup: empty input and a document holding only a comment have
// no root element to read, and they too must return nothing and fill in the reason.
TEST(LocalizedTableParse, DamagedTablesAreRefusedWithAReason) {
    for (const char* xml : {"", "not xml", "<r><t>open</r>", "<!-- only a comment -->"}) {
        std::string error;
        EXPECT_FALSE(LocalizedTable::Parse(xml, &error)) << xml;
        EXPECT_FALSE(error.empty()) << xml;
    }
    std::optional<LocalizedTable> t = LocalizedTable::Parse("<r><t>x</t></r>");
    ASSERT_TRUE(t);
    // With a single text only number 0 exists. The numbers just outside on both sides, -1 and 1,
    // must give null and not read beyond the list.
    EXPECT_EQ(t->Find(-1), nullptr);
    EXPECT_EQ(t->Find(1), nullptr);
    ASSERT_NE(t->Find(0), nullptr);
    EXPECT_EQ(*t->Find(0), "x");
}

}  // namespace
}  // namespace app
