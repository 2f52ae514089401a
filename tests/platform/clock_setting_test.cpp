/*
 * Reads clock settings from text and sets the process's wall clock from one. Parsing gives a UTC
 * instant plus the offset it was written with, and changes nothing else. Installing that result
 * changes state shared by the whole process, so the test that does it resets the provider at its
 * end.
 */
#include <gtest/gtest.h>

#include "engine/core/wall_clock.hpp"
#include "platform/desktop/clock_setting.hpp"

namespace {

using platform::ClockSetting;

std::int64_t Unix(const ClockSetting& c) {
    return std::chrono::duration_cast<std::chrono::seconds>(c.utc.time_since_epoch()).count();
}

TEST(ClockSetting, ReadsADateWithOptionalTimeAndOffset) {
    constexpr std::int64_t kDec23 = 1797984000;  // 2026-12-23 00:00 UTC
    struct Case {
        const char* text;
        std::int64_t unix;
        int offset;
    } cases[] = {
        {"2026-12-23", kDec23, 0},
        {"2026-12-23T09:30", kDec23 + 9 * 3600 + 1800, 0},
        {"2026-12-23T09:30:15Z", kDec23 + 9 * 3600 + 1815, 0},
        {"2026-12-23T10:00+10:00", kDec23, 36000},
        {"2026-12-22T19:00-05:00", kDec23, -18000},
        {"1678-01-01T00:00+14:00", -9214560000 - 14 * 3600, 50400},
        {"2261-12-31T23:59:59-14:00", 9214646399 + 14 * 3600, -50400},
    };
    // The year limits apply to the date as written, not to the UTC instant: 1678-01-01T00:00+14:00
    // is accepted although it falls on 1677-12-31 in UTC, a date refused below when written out.
    for (const Case& c : cases) {
        const auto parsed = ClockSetting::Parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(Unix(*parsed), c.unix) << c.text;
        EXPECT_EQ(parsed->offsetSeconds, c.offset) << c.text;
    }
    for (const char* bad : {"", "2026-13-01", "2027-02-29", "2026-12-23T24:00", "2026-12-23 09:30", "2026-12-23T9:30",
                            "2026-12-23+1:00", "2026-12-23Zx", "tomorrow",
                            // years the clock cannot hold: 1000 once wrapped to a bonus start in 1816
                            "1000-01-01", "1677-12-31", "2262-01-01", "9999-12-31", "0000-01-01"})
        EXPECT_FALSE(ClockSetting::Parse(bad)) << bad;
}

TEST(ClockSetting, InstalledItIsTheWallClock) {
    ClockSetting::Parse("2026-07-15T12:00+02:00")->Install();
    const auto now = engine::WallClock::NowUnixSeconds();
    // The ten-minute window leaves room for a clock that runs on after Install.
    EXPECT_GE(now, 1784109600);  // 2026-07-15 10:00 UTC
    EXPECT_LT(now, 1784109600 + 600);
    EXPECT_EQ(engine::WallClock::LocalOffsetSeconds(), 7200);
    engine::WallClock::ResetProvider();
}

}  // namespace
