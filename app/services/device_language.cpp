/*
 * Turns a locale string into a two-letter code and such a code into an interface language name.
 * The two functions chain without a check between them, because the "" given for an unusable
 * locale comes out of the table lookup as ENGLISH.
 */
#include "app/services/device_language.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace app {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kCodes = {{
    {"ar", "ARABIC"},   {"da", "DANISH"},  {"de", "GERMAN"},     {"es", "SPANISH"},
    {"it", "ITALIAN"},  {"ja", "JAPANESE"}, {"ko", "KOREAN"},    {"nl", "DUTCH"},
    {"no", "NORWEGIAN"}, {"pt", "PORTUGUESE"}, {"ru", "RUSSIAN"}, {"sr", "SERBIAN"},
    {"sv", "SWEDISH"},  {"tr", "TURKISH"}, {"vi", "VIETNAMESE"}, {"zh", "CHINESE"},
}};

// Plain ranges rather than std::isalpha, so the C locale in force cannot change the answer.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string LanguageForDeviceCode(std::string_view code) {
    if (code.size() == 2 && IsAsciiLetter(code[0]) && IsAsciiLetter(code[1])) {
        const char lower[2] = {static_cast<char>(std::tolower(static_cast<unsigned char>(code[0]))),
                               static_cast<char>(std::tolower(static_cast<unsigned char>(code[1])))};
        for (const auto& [c, language] : kCodes)
            if (c == std::string_view(lower, 2)) return std::string(language);
    }
    return "ENGLISH";
}

std::string TwoLetterCodeOfLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find(':'));
    std::size_t n = 0;
    while (n < locale.size() && IsAsciiLetter(locale[n])) ++n;
    // Length alone rejects "C" (1 letter) and "POSIX" (5).
    if (n < 2 || n > 3) return {};
    // The letters must end at a separator or the end: "de_DE" passes, "de1" does not.
    if (n < locale.size() && locale[n] != '_' && locale[n] != '-' && locale[n] != '.' && locale[n] != '@') return {};
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i]))));
    // Norwegian Bokmål and Nynorsk are both the Norwegian table.
    if (out == "nb" || out == "nn") out = "no";
    // Three-letter codes get this far but have no short form here, so "deu" gives "".
    return out.size() == 2 ? out : std::string();
}

}  // namespace app
