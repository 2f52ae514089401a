#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// Moments kept as text in the settings store (edit times, the bonus start). The text is the
// decimal form of a signed 64-bit count of MILLISECONDS since 1970-01-01 00:00 LOCAL time, that
// is Unix time in milliseconds plus the UTC offset in force when the moment was taken. It reads
// back to the same local date and time; values are only compared and subtracted.
struct TimeString {
    using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

    static std::int64_t FromUtc(std::chrono::system_clock::time_point utc, std::int64_t utcOffsetSeconds);
    static std::int64_t FromLocal(LocalTime local) { return local.time_since_epoch().count(); }
    static LocalTime ToLocal(std::int64_t value) { return LocalTime(std::chrono::milliseconds(value)); }

    // The current local time, from engine::WallClock (the platform supplies the real clock).
    static std::int64_t NowValue();
    static std::string Now() { return Format(NowValue()); }

    static std::string Format(std::int64_t value) { return std::to_string(value); }
    // Plain decimal with an optional leading '-'; anything else (blanks, '+', overflow) is nothing.
    static std::optional<std::int64_t> Parse(std::string_view text);
};

}  // namespace app
