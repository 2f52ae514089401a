/*
 * Builds the composed settings keys and reads and writes values through engine::SettingsStore.
 * Number and text reads pass the default from two constant tables, so a missing key gives the same
 * value to every caller of GetInt or GetString. Times are stored as text and go through
 * StoredTime, which lets the callers choose what replaces a missing moment.
 */
#include "app/data/settings_keys.hpp"

#include <array>
#include <optional>
#include <utility>

#include "app/data/time_string.hpp"
#include "engine/io/settings_store.hpp"

namespace app {

namespace {

// A key without a row reads as 0. The size is written out: an extra row fails to compile, and a
// missing one leaves a pair with an empty key.
constexpr std::array<std::pair<std::string_view, int>, 8> kIntDefaults = {{
    {SettingsKeys::SETTINGS_SOUND_ENABLED, 1},
    {SettingsKeys::SETTINGS_SOUNDS_INAPP_ENABLED, 1},
    {SettingsKeys::SETTINGS_VIBRATION_ENABLED, 1},
    {SettingsKeys::NUMBER_OF_ENTRIES_IN_APP, 0},
    {SettingsKeys::RATE_BUTTON_CLICKED, 1},
    {SettingsKeys::NUMBER_OF_FINISHED_PHOTOS, 0},
    {SettingsKeys::GDPR_FORM_ACCEPTED, 0},
    {SettingsKeys::CAPTURE_BEST_COLOURS, 0},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kStringDefaults = {{
    {SettingsKeys::CURRENT_LANGUAGE_KEY, "ENGLISH"},
    {SettingsKeys::PATH_FOR_NOTF_LARGE_PHOTO, "init_path"},
}};

std::string Join(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a).append(b);
    return out;
}

// Missing and unparsable text both give nullopt, so callers treat them alike.
std::optional<std::int64_t> StoredTime(std::string_view key) {
    if (!engine::SettingsStore::HasKey(key)) return std::nullopt;
    return TimeString::Parse(engine::SettingsStore::GetString(key));
}

}  // namespace

std::string SettingsKeys::TimeOfEdit(std::string_view tileName) { return Join(TIME_OF_EDIT_PREFIX, tileName); }

// Category "Cats" with index 7 gives "TimeOfEditCats7"; changing any part orphans times already
// stored.
std::string SettingsKeys::TimeOfEditRegular(std::string_view categoryName, int index) {
    return TimeOfEdit(Join(categoryName, std::to_string(index)));
}

std::string SettingsKeys::TimeOfEditBonus(int index) { return TimeOfEdit("BonusContent" + std::to_string(index)); }

std::string SettingsKeys::TimeOfEditCustom(int index) { return TimeOfEdit("customImage" + std::to_string(index)); }

std::string SettingsKeys::TimeOfEditSpecialEvent(int index) {
    return TimeOfEdit("SpecialEvent" + std::to_string(index));
}

std::string SettingsKeys::PictureStartedNote(std::string_view pictureName) {
    return Join(PICTURE_STARTED_NOTE_PREFIX, pictureName);
}

std::string SettingsKeys::LoggedEvent(std::string_view eventName) { return Join(eventName, LOGGED_EVENT_SUFFIX); }

int SettingsKeys::DefaultInt(std::string_view key) {
    for (const auto& [k, v] : kIntDefaults) {
        if (k == key) return v;
    }
    return 0;
}

// The returned view points into string literals, so it stays valid for the whole run.
std::string_view SettingsKeys::DefaultString(std::string_view key) {
    for (const auto& [k, v] : kStringDefaults) {
        if (k == key) return v;
    }
    return {};
}

int SettingsKeys::GetInt(std::string_view key) { return engine::SettingsStore::GetInt(key, DefaultInt(key)); }

std::string SettingsKeys::GetString(std::string_view key) {
    return engine::SettingsStore::GetString(key, DefaultString(key));
}

bool SettingsKeys::IsOn(std::string_view key) { return GetInt(key) > 0; }

// Differs from IsOn for values above 1: a stored 2 is on there but false here.
bool SettingsKeys::GetBool(std::string_view key) { return GetInt(key) == 1; }

void SettingsKeys::SetBool(std::string_view key, bool value) { engine::SettingsStore::SetInt(key, value ? 1 : 0); }

// Nothing is written, so a missing key gives a later moment on each call as the clock advances.
std::int64_t SettingsKeys::GetTime(std::string_view key) { return StoredTime(key).value_or(TimeString::NowValue()); }

void SettingsKeys::SetTimeNow(std::string_view key) { engine::SettingsStore::SetString(key, TimeString::Now()); }

std::int64_t SettingsKeys::GetOrStoreTime(std::string_view key) {
    if (std::optional<std::int64_t> t = StoredTime(key)) return *t;
    // The clock is read once, so the stored text and the returned value are the same moment.
    const std::int64_t now = TimeString::NowValue();
    engine::SettingsStore::SetString(key, TimeString::Format(now));
    return now;
}

}  // namespace app
