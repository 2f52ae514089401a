#pragma once

#include <string>
#include <string_view>

namespace app {

// The privacy policy and the terms of use ship with the app as texts, one table per language of
// the consent texts (Localization/Legal/<two-letter code>), and are shown in the app: on the
// consent form and from the side menu.
class LegalTexts {
public:
    static constexpr std::string_view kFolder = "Localization/Legal/";
    enum class Kind { PrivacyPolicy = 0, TermsOfUse = 1 };

    // The text in the language of two-letter `code`; English when there is no table for it.
    static std::string Text(Kind kind, std::string_view code);
    // The two-letter code of an interface language's member name ("GERMAN" -> "de"); "en" for
    // anything else.
    static std::string_view CodeOf(std::string_view interfaceLanguage);
};

}  // namespace app
