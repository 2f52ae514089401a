#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace platform {

// A wall clock set for one run (`--clock` or $PIXELART_CLOCK): the run starts at that local
// date and time and the clock moves on with real time from there.
struct ClockSetting {
    std::chrono::system_clock::time_point utc;  // the moment given
    int offsetSeconds = 0;                      // its UTC offset; local time = utc + offset

    // "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS", local time, with an optional
    // "Z" or "+HH:MM" / "-HH:MM" offset (none: UTC). Nothing for anything else.
    static std::optional<ClockSetting> Parse(std::string_view text);
    // Installs it as the wall clock, counting on from now.
    void Install() const;
};

}  // namespace platform
