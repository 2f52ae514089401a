#include "platform/desktop/clock_setting.hpp"

#include <charconv>

#include "engine/core/wall_clock.hpp"

namespace platform {

namespace {

// Exactly `digits` decimal digits at `pos`.
std::optional<int> Digits(std::string_view s, std::size_t pos, std::size_t digits) {
    if (pos + digits > s.size()) return std::nullopt;
    int v = 0;
    for (std::size_t i = pos; i < pos + digits; ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// The clock counts in nanoseconds on 64 bits, so it holds only about 1678..2262. Only whole years
// strictly inside that span are taken: a date near either end would wrap once the offset or the
// run's own time is added, and a wrapped moment saved once (a bonus start) stays wrong for good.
bool ClockHoldsYear(int y) {
    using namespace std::chrono;
    using Clock = system_clock;
    const year first = year_month_day{ceil<days>(time_point_cast<seconds>(Clock::time_point::min()))}.year();
    const year last = year_month_day{floor<days>(time_point_cast<seconds>(Clock::time_point::max()))}.year();
    return year(y) > first && year(y) < last;
}

}  // namespace

std::optional<ClockSetting> ClockSetting::Parse(std::string_view s) {
    using namespace std::chrono;
    const auto y = Digits(s, 0, 4), mo = Digits(s, 5, 2), d = Digits(s, 8, 2);
    if (!y || !mo || !d || s.size() < 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    if (!ClockHoldsYear(*y)) return std::nullopt;
    const year_month_day date{year(*y), month(static_cast<unsigned>(*mo)), day(static_cast<unsigned>(*d))};
    if (!date.ok()) return std::nullopt;
    std::size_t pos = 10;
    int hh = 0, mm = 0, ss = 0;
    if (pos < s.size() && s[pos] == 'T') {
        const auto h = Digits(s, pos + 1, 2), m = Digits(s, pos + 4, 2);
        if (!h || !m || s[pos + 3] != ':' || *h > 23 || *m > 59) return std::nullopt;
        hh = *h;
        mm = *m;
        pos += 6;
        if (pos < s.size() && s[pos] == ':') {
            const auto sec = Digits(s, pos + 1, 2);
            if (!sec || *sec > 59) return std::nullopt;
            ss = *sec;
            pos += 3;
        }
    }
    int offset = 0;
    if (pos < s.size() && s[pos] == 'Z') {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        const auto h = Digits(s, pos + 1, 2), m = Digits(s, pos + 4, 2);
        if (!h || !m || pos + 6 != s.size() || s[pos + 3] != ':' || *h > 14 || *m > 59) return std::nullopt;
        offset = (*h * 3600 + *m * 60) * (s[pos] == '-' ? -1 : 1);
        pos += 6;
    }
    if (pos != s.size()) return std::nullopt;
    const auto local = sys_days(date) + hours(hh) + minutes(mm) + seconds(ss);
    return ClockSetting{time_point_cast<system_clock::duration>(local - seconds(offset)), offset};
}

void ClockSetting::Install() const {
    // Elapsed time comes from the steady clock, so a change to the system's clock does not move
    // this one. The lambdas hold copies, so the ClockSetting need not outlive this call.
    const auto startedAt = std::chrono::steady_clock::now();
    const auto base = utc;
    const int offset = offsetSeconds;
    engine::WallClock::SetProvider(
        [base, startedAt] {
            // Parse keeps a year of room to the clock's end, far more than any run lasts.
            return base + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::steady_clock::now() - startedAt);
        },
        [offset] { return offset; });
}

}  // namespace platform
