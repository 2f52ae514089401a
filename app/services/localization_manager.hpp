#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace app {

class LocalizedTable;

// The texts of the age screen and the app's own consent form: a table of their own, in the
// device language the device library reports, English when it reports none or one without a table.
class LocalizationManager {
public:
    static constexpr std::string_view kFolder = "Localization/Consent/";
    static constexpr std::string_view kEnglish = "en";

    // Text numbers.
    static constexpr int kLinkedText = 0;     // the form's text, with {{TERMS_OF_USE}} and {{PRIVACY_POLICY}}
    static constexpr int kAcceptButton = 1;
    static constexpr int kPrivacyPolicyLabel = 2;
    static constexpr int kTermsOfUseLabel = 3;
    static constexpr int kAgeTitle = 4;
    static constexpr int kAgeConfirm = 5;
    static constexpr int kFormTitle = 6;
    static constexpr int kAgeSubtitle = 7;

    // Text `number` of the table of the device language; "" (logged) when there is none.
    static std::string ReturnLocalizedText(int number);
    // Chooses the table by a two-letter code; anything that is not two ASCII letters reads English.
    static void SetLanguage(std::string_view twoLetterCode);
    // The code of the table in use ("en" after a fallback), loading it if needed.
    static std::string language();
    // Drops the table; the next lookup asks the device library again.
    static void Invalidate();

private:
    static std::shared_ptr<const LocalizedTable> Table();
};

}  // namespace app
