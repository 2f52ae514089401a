#pragma once

#include <cstdint>
#include <functional>

namespace app {

// Whole seconds from `nowUtcMs` to this week's Saturday at 20:30 local time (today when it is
// Saturday; the week starts on Sunday), truncated toward zero and negative once that moment has
// passed. `offsetAt` gives the local offset in force at a UTC moment, so a week with a
// daylight-saving change still lands on 20:30 of the clock on the wall.
long long SecondsUntilSaturdayEvening(std::int64_t nowUtcMs, const std::function<int(long long utcSeconds)>& offsetAt);

}  // namespace app
