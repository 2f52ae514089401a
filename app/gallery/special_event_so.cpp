/*
 * Decides whether a special event is running and publishes its data in Constants for the rest of
 * the app. Each event is tested for having pictures, a name, a shipped .bytes resource and a date
 * window around the local time. The first event that passes wins, so the order of eventsToCheck is
 * the priority, and the decision is made once.
 */
#include "app/gallery/special_event_so.hpp"

#include <optional>

#include "app/data/time_string.hpp"
#include "app/gallery/constants.hpp"
#include "engine/core/log.hpp"
#include "engine/io/resources.hpp"

namespace app {

namespace {

using LocalMs = std::chrono::local_time<std::chrono::milliseconds>;

// Midnight at the start of that day, or nothing when the date does not exist.
std::optional<LocalMs> Midnight(std::chrono::year y, int month, int day) {
    const std::chrono::year_month_day date{y, std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // The plain ints are checked as well as the date, because chrono's month and day guarantee
    // only values from 0 to 255, and a larger number could turn into a valid one.
    if (month < 1 || month > 12 || day < 1 || day > 31 || !date.ok()) return std::nullopt;
    return LocalMs(std::chrono::local_days(date).time_since_epoch());
}

}  // namespace

bool SpecialEventSO::WindowContains(LocalMs now) const {
    const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(now)};
    const auto start = Midnight(today.year(), startingMonth, startingDay);
    const auto end = Midnight(today.year(), endingMonth, endingDay);
    if (!start || !end) {
        engine::Log::Warn("event {}: its window {}/{} to {}/{} names a date missing in {}; no event this year",
                          specialEventName, startingDay, startingMonth, endingDay, endingMonth,
                          static_cast<int>(today.year()));
        return false;
    }
    if (*start <= now && now <= *end) return true;
    // Both dates are built in today's year, so a window from 20 December to 5 January has its end
    // before its start. On 25 December the first half of the test holds, on 2 January the second.
    return endsNextYear && (now >= *start || now <= *end);
}

bool SpecialEventSO::IsEventActive() const {
    if (numberOfPhotos <= 0 || specialEventName.empty()) return false;
    if (!engine::Resources::Exists(specialEventName + ".bytes")) return false;
    return WindowContains(TimeString::ToLocal(TimeString::NowValue()));
}

void CheckSpecialEvents::Check() {
    if (decided_) return;
    // Set before the switch is read, so a call with checks turned off also counts as the decision.
    decided_ = true;
    if (!checkSpecialEvents) return;
    for (const SpecialEventSO& e : eventsToCheck) {
        if (!e.IsEventActive()) continue;
        Constants::specialEventActive = true;
        Constants::specialEventCategoryName = e.specialEventName;
        Constants::specialEventXmlIndex = e.xmlIndex;
        Constants::numberOfPhotosForSpecialEvent = e.numberOfPhotos;
        Constants::specialCategoryBoxSprite = e.categoryBoxSprite;
        Constants::specialCategoryIconSprite = e.categoryIconSprite;
        engine::Log::Info("special event running: {}", e.specialEventName);
        return;
    }
}

void CheckSpecialEvents::ResetForTest() {
    decided_ = false;
    Constants::specialEventActive = false;
    Constants::specialEventCategoryName.clear();
    Constants::specialEventXmlIndex = -1;
    Constants::numberOfPhotosForSpecialEvent = -1;
    Constants::specialCategoryBoxSprite.reset();
    Constants::specialCategoryIconSprite.reset();
}

}  // namespace app
