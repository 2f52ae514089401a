#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The interface language: which table of texts the app reads, by the language's member name.
class Language {
public:
    enum class languagesEnum {
        ENGLISH = 0, FRENCH = 1, SPANISH = 2, RUSSIAN = 3, PORTUGUESE = 4, GERMAN = 5, ARABIC = 6,
        ITALIAN = 7, THAI = 8, POLISH = 9, SERBIAN = 10, CROATIAN = 11, CHINESE = 12, BULGARIAN = 13,
        TURKISH = 14, KOREAN = 15, JAPANESE = 16, VIETNAMESE = 17, NORWEGIAN = 18, SWEDISH = 19,
        DANISH = 20, DUTCH = 21,
    };
    static constexpr int kLanguageCount = 22;
    static constexpr std::array<std::string_view, kLanguageCount> kMemberNames = {
        "ENGLISH", "FRENCH", "SPANISH", "RUSSIAN", "PORTUGUESE", "GERMAN", "ARABIC", "ITALIAN",
        "THAI", "POLISH", "SERBIAN", "CROATIAN", "CHINESE", "BULGARIAN", "TURKISH", "KOREAN",
        "JAPANESE", "VIETNAMESE", "NORWEGIAN", "SWEDISH", "DANISH", "DUTCH",
    };

    // The current language's member name. LoadStoredLanguage() sets it at start.
    static inline std::string SELECTED_LANGUAGE = "ENGLISH";
    static inline const std::string APP_NAME = "{{APP_NAME}}";

    static std::string_view MemberName(languagesEnum language);
    // Only exact member names count; anything else is no language.
    static std::optional<languagesEnum> FromMemberName(std::string_view name);

    // SELECTED_LANGUAGE from the stored choice, "ENGLISH" when nothing usable is stored.
    static void LoadStoredLanguage();

    // Every "{{APP_NAME}}" becomes text 0 of the current table; Arabic then gets its display fix.
    static std::string AppNameReplacer(std::string text);

    // First start: makes `language` current and stores it, unless a choice is already stored,
    // which then stays in force. A name that is not a language counts as English.
    static void SetInitialLanguage(const std::string& language);

    // The chooser's pick: stores it, drops the cached texts and rebuilds the main scene through
    // the loader. A name that is not a language is ignored.
    static void SetNewLanguage(const std::string& language);
};

}  // namespace app
