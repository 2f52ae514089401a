/*
 * Follows the app language from the device to the settings: a locale is cut down to a two-letter
 * code, the code is looked up as a language name, and the bridge stores that name on the first
 * start. Later starts take the stored name, whatever the device says.
 */
#include <gtest/gtest.h>

#include "app/data/settings_keys.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/device_language.hpp"
#include "app/services/miscellaneous_helper.hpp"
#include "app/shell/language.hpp"
#include "engine/io/settings_store.hpp"
#include "platform/headless/headless_runner.hpp"

namespace app {
namespace {

TEST(DeviceLanguage, EveryCodeOfTheTableAndEnglishForTheRest) {
    // Case does not matter, so "DE" is found, but the whole code has to match: "deu" and "d" fall
    // back to English just as the unlisted "fr" does.
    const std::pair<const char*, const char*> table[] = {
        {"ar", "ARABIC"}, {"da", "DANISH"},  {"de", "GERMAN"},     {"es", "SPANISH"},  {"it", "ITALIAN"},
        {"ja", "JAPANESE"}, {"ko", "KOREAN"}, {"nl", "DUTCH"},     {"no", "NORWEGIAN"}, {"pt", "PORTUGUESE"},
        {"ru", "RUSSIAN"}, {"sr", "SERBIAN"}, {"sv", "SWEDISH"},   {"tr", "TURKISH"},  {"vi", "VIETNAMESE"},
        {"zh", "CHINESE"}, {"DE", "GERMAN"},  {"fr", "ENGLISH"},   {"pl", "ENGLISH"},  {"", "ENGLISH"},
        {"en", "ENGLISH"}, {"deu", "ENGLISH"}, {"d", "ENGLISH"},   {"../", "ENGLISH"},
    };
    for (const auto& [code, language] : table) EXPECT_EQ(LanguageForDeviceCode(code), language) << code;
}

TEST(DeviceLanguage, TheCodeOfALocaleFromTheEnvironment) {
    // The code ends at the first "_", "-", "@", ":" or ".". "nb" becomes "no", the form the
    // language table knows. A three-letter language such as "ast" gives an empty code, which then
    // reads as English.
    const std::pair<const char*, const char*> table[] = {
        {"de_DE.UTF-8", "de"}, {"pt-BR", "pt"}, {"sr@latin", "sr"}, {"fr:de", "fr"}, {"nb_NO.UTF-8", "no"},
        {"C", ""},            {"POSIX", ""},   {"C.UTF-8", ""},    {"", ""},         {"1de", ""},
        {"ast_ES", ""},       {"de", "de"},
    };
    for (const auto& [locale, code] : table) EXPECT_EQ(TwoLetterCodeOfLocale(locale), code) << locale;
}

class FixedLanguageDevice : public DeviceLibrary {
public:
    std::string code;
    std::string ReturnDeviceLocalizationTwoLetterCode() override { return code; }
};

TEST(DeviceLanguage, TheBridgeStoresTheDeviceLanguageOnceAndAStoredOneWins) {
    platform::HeadlessRunner runner;
    engine::SettingsStore::Reset();
    // The test keeps its own pointer so that it can change the device's answer after installing
    // it.
    auto device = std::make_shared<FixedLanguageDevice>();
    MiscellaneousHelper::Install(device);
    device->code = "de";
    {
        CommunicationController bridge;
        EXPECT_EQ(bridge.AppHasStarted(), "GERMAN");
        bridge.SetInitalLanguage(bridge.AppHasStarted());
    }
    EXPECT_EQ(Language::SELECTED_LANGUAGE, "GERMAN");
    EXPECT_EQ(engine::SettingsStore::GetString(SettingsKeys::CURRENT_LANGUAGE_KEY), "GERMAN");
    device->code = "es";
    {
        // A second bridge on the same settings acts as the next start of the app. The device now
        // says Spanish, yet the stored German stays.
        CommunicationController bridge;
        bridge.SetInitalLanguage(bridge.AppHasStarted());
    }
    EXPECT_EQ(Language::SELECTED_LANGUAGE, "GERMAN");
    // The library, the settings and the selected language are shared by the whole process, so they
    // are put back for the tests that follow.
    MiscellaneousHelper::Install(nullptr);
    engine::SettingsStore::Reset();
    Language::SELECTED_LANGUAGE = "ENGLISH";
}

}  // namespace
}  // namespace app
