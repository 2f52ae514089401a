#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// Every key the app keeps in the settings store, and the value a reader gets when one is
// missing. Switches are integers; times are TimeString text.
struct SettingsKeys {
    // Fixed keys; each name's text is the key itself.
    static constexpr const char* SETTINGS_SOUND_ENABLED = "SETTINGS_SOUND_ENABLED";                // int, 1: music on (> 0)
    static constexpr const char* SETTINGS_SOUNDS_INAPP_ENABLED = "SETTINGS_SOUNDS_INAPP_ENABLED";  // int, 1: effects on (> 0)
    static constexpr const char* SETTINGS_VIBRATION_ENABLED = "SETTINGS_VIBRATION_ENABLED";        // int, 1: vibration on (> 0)
    static constexpr const char* CURRENT_LANGUAGE_KEY = "CURRENT_LANGUAGE_KEY";                    // string, "ENGLISH"
    static constexpr const char* NUMBER_OF_ENTRIES_IN_APP = "NUMBER_OF_ENTRIES_IN_APP";            // int, 0; absent before the first start
    static constexpr const char* RATE_BUTTON_CLICKED = "RATE_BUTTON_CLICKED";                      // int, 1: rate item shown (> 0)
    static constexpr const char* NUMBER_OF_FINISHED_PHOTOS = "NUMBER_OF_FINISHED_PHOTOS";          // int, 0
    static constexpr const char* PATH_FOR_NOTF_LARGE_PHOTO = "PATH_FOR_NOTF_LARGE_PHOTO";          // string, "init_path"
    static constexpr const char* CAPTURE_BEST_COLOURS = "CAPTURE_BEST_COLOURS";                    // int, 0: own pictures take the fixed palette (> 0: the photo's best colours)

    // Other literal keys.
    static constexpr const char* BONUS_START_TIME = "BonusStartTime";                        // time; now, and written
    static constexpr const char* USER_AGE = "userAgePrefsKey";                               // int; its presence is asked first
    static constexpr const char* GDPR_FORM_ACCEPTED = "prefsKeyCustomGdprFormAccepted";      // int 1/0, 0

    static constexpr const char* TIME_OF_EDIT_PREFIX = "TimeOfEdit";
    static constexpr const char* PICTURE_STARTED_NOTE_PREFIX = "TabuloLogedCat";
    static constexpr const char* LOGGED_EVENT_SUFFIX = "logged_prefs_key";

    // Composed keys. The edit time of a picture is "TimeOfEdit" + its gallery tile name.
    static std::string TimeOfEdit(std::string_view tileName);
    static std::string TimeOfEditRegular(std::string_view categoryName, int index);
    static std::string TimeOfEditBonus(int index);         // "TimeOfEditBonusContent" + index
    static std::string TimeOfEditCustom(int index);        // "TimeOfEditcustomImage" + index
    static std::string TimeOfEditSpecialEvent(int index);  // "TimeOfEditSpecialEvent" + index
    static std::string PictureStartedNote(std::string_view pictureName);
    static std::string LoggedEvent(std::string_view eventName);

    // The value a reader gets for a missing key: from the table above, else 0 or "".
    static int DefaultInt(std::string_view key);
    static std::string_view DefaultString(std::string_view key);

    // Reads through engine::SettingsStore with the defaults above.
    static int GetInt(std::string_view key);
    static std::string GetString(std::string_view key);
    // The sound, effects, vibration and rate switches: on when greater than 0.
    static bool IsOn(std::string_view key);
    // Stored booleans (the consent flag): 1 is true, anything else false.
    static bool GetBool(std::string_view key);
    static void SetBool(std::string_view key, bool value);

    // A stored moment; a missing or unreadable one counts as now.
    static std::int64_t GetTime(std::string_view key);
    static void SetTimeNow(std::string_view key);
    // A stored moment; when missing, now is stored and returned.
    static std::int64_t GetOrStoreTime(std::string_view key);
};

}  // namespace app
