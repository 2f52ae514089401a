/*
 * Turns clock readings into local millisecond counts and parses their stored text.
 */
#include "app/data/time_string.hpp"

#include <charconv>

#include "engine/core/wall_clock.hpp"

namespace app {

std::int64_t TimeString::FromUtc(std::chrono::system_clock::time_point utc, std::int64_t utcOffsetSeconds) {
    using namespace std::chrono;
    // Unix second 10 with an offset of 3600 gives 10000 + 3600000 = 3610000.
    return duration_cast<milliseconds>(utc.time_since_epoch()).count() + utcOffsetSeconds * 1000;
}

std::int64_t TimeString::NowValue() {
    return FromUtc(engine::WallClock::Now(), engine::WallClock::LocalOffsetSeconds());
}

std::optional<std::int64_t> TimeString::Parse(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first foreign character without an error, so "12a" is refused by ptr
    // != end.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace app
