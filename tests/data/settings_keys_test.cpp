/*
 * Checks how settings are read, written and named, and how moments in time become stored text and
 * come back. The fixture empties the shared settings store and swaps the wall clock for one that
 * reads its now member, so a test moves time forward by adding to now. Tests of stored times go
 * through SettingsKeys and compare the result with TimeString under that same clock. The
 * TimeString tests at the end need no fixture, because they pass in the moment and offset
 * themselves or parse fixed text.
 */
#include "app/data/settings_keys.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "app/data/time_string.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/io/settings_store.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app {
namespace {

using namespace std::chrono;

// 2024-03-05 10:30:00 UTC, seen from UTC+1.
const sys_seconds kUtcNow = sys_days(2024y / March / 5) + 10h + 30min;
// Seconds to add to UTC to get local time: 3600 turns 10:30 UTC into 11:30.
constexpr int kOffset = 3600;

class SettingsKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SettingsStore::Reset();
        // The first function reads now each time it is called, so a test that changes now need not
        // install the provider again. The offset stays fixed.
        engine::WallClock::SetProvider([this] { return now; }, [] { return kOffset; });
    }
    void TearDown() override {
        // The installed function holds a pointer to this fixture, so it has to go before the
        // fixture is destroyed.
        engine::WallClock::ResetProvider();
        engine::SettingsStore::Reset();
    }
    // GoogleTest builds a new fixture for each test, so time moved forward in one test does not
    // carry over to the next.
    system_clock::time_point now = kUtcNow;
};

TEST_F(SettingsKeysTest, FreshStoreReadsEverySwitchOnAndEveryCounterZero) {
    struct Row {
        const char* key;
        const char* text;
        int missing;
    };
    for (const Row& r : {Row{SettingsKeys::SETTINGS_SOUND_ENABLED, "SETTINGS_SOUND_ENABLED", 1},
                         Row{SettingsKeys::SETTINGS_SOUNDS_INAPP_ENABLED, "SETTINGS_SOUNDS_INAPP_ENABLED", 1},
                         Row{SettingsKeys::SETTINGS_VIBRATION_ENABLED, "SETTINGS_VIBRATION_ENABLED", 1},
                         Row{SettingsKeys::RATE_BUTTON_CLICKED, "RATE_BUTTON_CLICKED", 1},
                         Row{SettingsKeys::NUMBER_OF_ENTRIES_IN_APP, "NUMBER_OF_ENTRIES_IN_APP", 0},
                         Row{SettingsKeys::NUMBER_OF_FINISHED_PHOTOS, "NUMBER_OF_FINISHED_PHOTOS", 0},
                         Row{SettingsKeys::GDPR_FORM_ACCEPTED, "prefsKeyCustomGdprFormAccepted", 0}}) {
        SCOPED_TRACE(r.text);
        EXPECT_STREQ(r.key, r.text);
        EXPECT_EQ(SettingsKeys::GetInt(r.key), r.missing);
        // The expected switch state follows from the default number: a missing key with default 1
        // reads as on, one with default 0 as off.
        EXPECT_EQ(SettingsKeys::IsOn(r.key), r.missing > 0);
        // Checked after the reads above, so it also shows that handing out a default does not
        // write it to the store.
        EXPECT_FALSE(engine::SettingsStore::HasKey(r.key));
    }
    EXPECT_EQ(SettingsKeys::GetString(SettingsKeys::CURRENT_LANGUAGE_KEY), "ENGLISH");
    EXPECT_EQ(SettingsKeys::GetString(SettingsKeys::PATH_FOR_NOTF_LARGE_PHOTO), "init_path");
    EXPECT_FALSE(SettingsKeys::GetBool(SettingsKeys::GDPR_FORM_ACCEPTED));
}

TEST_F(SettingsKeysTest, SwitchesAndStoredBooleansReadDifferently) {
    // The sound switches count anything above 0 as on; a stored boolean is true only as 1.
    engine::SettingsStore::SetInt(SettingsKeys::SETTINGS_SOUND_ENABLED, 2);
    // The same number 2 goes under both keys, so the opposite results below come from the two read
    // rules and not from the data.
    engine::SettingsStore::SetInt(SettingsKeys::GDPR_FORM_ACCEPTED, 2);
    EXPECT_TRUE(SettingsKeys::IsOn(SettingsKeys::SETTINGS_SOUND_ENABLED));
    EXPECT_FALSE(SettingsKeys::GetBool(SettingsKeys::GDPR_FORM_ACCEPTED));
    SettingsKeys::SetBool(SettingsKeys::GDPR_FORM_ACCEPTED, true);
    EXPECT_EQ(engine::SettingsStore::GetInt(SettingsKeys::GDPR_FORM_ACCEPTED), 1);
    engine::SettingsStore::SetInt(SettingsKeys::SETTINGS_VIBRATION_ENABLED, 0);
    EXPECT_FALSE(SettingsKeys::IsOn(SettingsKeys::SETTINGS_VIBRATION_ENABLED));
}

TEST_F(SettingsKeysTest, ComposedKeys) {
    // Letter case and word order are part of these keys. TimeOfEditCustom(3) and
    // TimeOfEdit("customImage3") must give the same text, or an edit time stored through one would
    // not be found through the other. LoggedEvent puts its fixed part after the name, while the
    // rest put it in front.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {SettingsKeys::TimeOfEditRegular("Mandala", 17), "TimeOfEditMandala17"},
        {SettingsKeys::TimeOfEditBonus(12), "TimeOfEditBonusContent12"},
        {SettingsKeys::TimeOfEditCustom(3), "TimeOfEditcustomImage3"},
        {SettingsKeys::TimeOfEditSpecialEvent(0), "TimeOfEditSpecialEvent0"},
        {SettingsKeys::TimeOfEdit("customImage3"), "TimeOfEditcustomImage3"},
        {SettingsKeys::PictureStartedNote("Food4"), "TabuloLogedCatFood4"},
        {SettingsKeys::LoggedEvent("first_finish"), "first_finishlogged_prefs_key"},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(key, expected);
}

TEST_F(SettingsKeysTest, EditTimeReadsBackAndCountsAsNowWhenDeletedOrUnreadable) {
    const std::string key = SettingsKeys::TimeOfEditCustom(1);
    SettingsKeys::SetTimeNow(key);
    const std::int64_t stored = SettingsKeys::GetTime(key);
    // The clock stands still between the write and this check, so the two values can be compared
    // exactly.
    EXPECT_EQ(stored, TimeString::NowValue());

    now += 90min;
    EXPECT_EQ(SettingsKeys::GetTime(key), stored);
    engine::SettingsStore::DeleteKey(key);
    // With the key gone the read falls back to the current time, which is now 90 minutes later: 90
    // * 60 * 1000 = 5,400,000 ms above the stored value.
    EXPECT_EQ(SettingsKeys::GetTime(key), stored + 90 * 60 * 1000);
    // Text that does not parse as a number takes the same fallback as a missing key, and the read
    // does not throw.
    engine::SettingsStore::SetString(key, "yesterday");
    EXPECT_EQ(SettingsKeys::GetTime(key), TimeString::NowValue());
}

TEST_F(SettingsKeysTest, BonusStartIsWrittenOnFirstReadAndKeptAfter) {
    const std::int64_t first = SettingsKeys::GetOrStoreTime(SettingsKeys::BONUS_START_TIME);
    EXPECT_TRUE(engine::SettingsStore::HasKey(SettingsKeys::BONUS_START_TIME));
    // A read that merely returned the current time would now be a day ahead of the first one, so
    // equality proves that the first read stored its value.
    now += 24h;
    EXPECT_EQ(SettingsKeys::GetOrStoreTime(SettingsKeys::BONUS_START_TIME), first);
}

TEST_F(SettingsKeysTest, StoredLanguageSurvivesARestart) {
    engine_test::TempDir dir;
    engine::SettingsStore::Open(dir / "settings.json");
    engine::SettingsStore::SetString(SettingsKeys::CURRENT_LANGUAGE_KEY, "GERMAN");
    engine::SettingsStore::Save();
    // Dropping the values held in memory, after Save has written them, makes the second Open
    // depend on the file.
    engine::SettingsStore::Reset();
    engine::SettingsStore::Open(dir / "settings.json");
    EXPECT_EQ(SettingsKeys::GetString(SettingsKeys::CURRENT_LANGUAGE_KEY), "GERMAN");
}

TEST(TimeString, ValueIsLocalMillisecondsAndReadsBackToTheSameLocalMoment) {
    const std::int64_t v = TimeString::FromUtc(kUtcNow, kOffset);
    const auto local = TimeString::ToLocal(*TimeString::Parse(TimeString::Format(v)));
    // 10:30 UTC is 11:30 local at UTC+1.
    EXPECT_EQ(local, local_days(2024y / March / 5) + 11h + 30min);
    // Going back from local time with no offset given must land on the same number, since the
    // value already counts local milliseconds.
    EXPECT_EQ(TimeString::FromLocal(local), v);
    // One millisecond earlier must give a smaller value, so the resolution is not coarser than
    // that and order is kept.
    EXPECT_LT(TimeString::FromUtc(kUtcNow - 1ms, kOffset), v);
}

TEST(TimeString, ParseAcceptsOnlyPlainSigned64BitDecimals) {
    // Both ends of the 64-bit range parse, and one past the maximum is refused instead of wrapping
    // round. A plus sign, a space on either side or a trailing letter makes the whole text
    // invalid, so no leading number is salvaged from "12a".
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {"0", 0},
        {"-5", -5},
        {"1709634600000", 1709634600000},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"12a", std::nullopt},
        {"init_path", std::nullopt},
    };
    // The quotes in the failure message make leading and trailing spaces and the empty text
    // visible.
    for (const auto& [text, value] : cases) EXPECT_EQ(TimeString::Parse(text), value) << '"' << text << '"';
}

}  // namespace
}  // namespace app
