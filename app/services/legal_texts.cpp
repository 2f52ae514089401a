/*
 * Loads a legal text from the table of the requested language, falling back to the English table
 * and then to an empty string. CodeOf supplies the code that Text expects, and nothing is cached,
 * so each call loads and parses the table again.
 */
#include "app/services/legal_texts.hpp"

#include <array>
#include <optional>

#include "app/shell/language.hpp"
#include "app/shell/localized_table.hpp"
#include "engine/core/log.hpp"
#include "engine/io/resources.hpp"

namespace app {

namespace {

// In the order of Language::kMemberNames.
constexpr std::array<std::string_view, Language::kMemberNames.size()> kCodes = {
    "en", "fr", "es", "ru", "pt", "de", "ar", "it", "th", "pl", "sr",
    "hr", "zh", "bg", "tr", "ko", "ja", "vi", "no", "sv", "da", "nl"};

std::optional<std::string> TextOf(std::string_view code, int number) {
    // The code becomes part of a resource name, so "DE" or "../" is refused before any load.
    for (char c : code)
        if (c < 'a' || c > 'z') return std::nullopt;
    // Also stops an empty code, which passes the loop above.
    if (code.size() != 2) return std::nullopt;
    const std::string name = std::string(LegalTexts::kFolder) + std::string(code);
    std::optional<std::string> xml = engine::Resources::LoadText(name);
    if (!xml) return std::nullopt;
    std::string error;
    std::optional<LocalizedTable> table = LocalizedTable::Parse(*xml, &error);
    if (!table) {
        engine::Log::Error("text table {} is damaged: {}", name, error);
        return std::nullopt;
    }
    const std::string* text = table->Find(number);
    if (!text) return std::nullopt;
    return *text;
}

}  // namespace

std::string LegalTexts::Text(Kind kind, std::string_view code) {
    // The enum values double as text numbers in the tables, so renumbering Kind breaks the lookup.
    const int number = static_cast<int>(kind);
    // A damaged table or one lacking this number also falls back to English.
    if (auto text = TextOf(code, number)) return *text;
    return TextOf("en", number).value_or(std::string());
}

std::string_view LegalTexts::CodeOf(std::string_view interfaceLanguage) {
    // Both arrays share the index: a match at 5 gives "de".
    for (std::size_t i = 0; i < Language::kMemberNames.size(); ++i)
        if (Language::kMemberNames[i] == interfaceLanguage) return kCodes[i];
    return "en";
}

}  // namespace app
