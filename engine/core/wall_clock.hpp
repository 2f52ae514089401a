#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Calendar time for dates and time strings. The engine never reads the real clock itself: the
// platform installs a provider (the desktop one reads the system clock, the headless runner a
// virtual one). Without a provider Now() is the epoch and the offset 0.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using NowFn = std::function<TimePoint()>;
    using OffsetFn = std::function<int()>;

    static TimePoint Now();
    // Seconds to add to UTC for local time (e.g. 3600 for UTC+1), as of now.
    static int LocalOffsetSeconds();
    static std::int64_t NowUnixSeconds() {
        return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
    }

    static void SetProvider(NowFn now, OffsetFn localOffsetSeconds = nullptr);
    static void ResetProvider() { SetProvider(nullptr, nullptr); }
    static bool hasProvider();
};

}  // namespace engine
