#include "app/services/saturday_evening.hpp"

namespace app {

namespace {

constexpr long long kDay = 86400;
constexpr long long kEvening = 20 * 3600 + 30 * 60;

long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

long long SecondsUntilSaturdayEvening(std::int64_t nowUtcMs, const std::function<int(long long)>& offsetAt) {
    const long long nowUtc = FloorDiv(nowUtcMs, 1000);
    const long long localNow = nowUtc + offsetAt(nowUtc);
    const long long day = FloorDiv(localNow, kDay);
    // 1970-01-01 was a Thursday; Sunday is 0.
    const long long weekday = ((day + 4) % 7 + 7) % 7;
    const long long targetLocal = (day + 6 - weekday) * kDay + kEvening;
    // The offset at the target itself, found from a first guess made with today's.
    long long targetUtc = targetLocal - offsetAt(targetLocal - offsetAt(nowUtc));
    targetUtc = targetLocal - offsetAt(targetUtc);
    return (targetUtc * 1000 - nowUtcMs) / 1000;
}

}  // namespace app
