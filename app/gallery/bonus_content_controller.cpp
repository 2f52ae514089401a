/*
 * Turns the time since a stored first start into release flags on the bonus entries and into
 * reminder requests. CheckTime stores a start when none can be parsed, then rewrites the flags;
 * SetNotification reads the first entry's flag back, so its first reminder depends on CheckTime
 * having run. Both measure through ElapsedMs, which only reads the setting.
 */
#include "app/gallery/bonus_content_controller.hpp"

#include <algorithm>
#include <limits>

#include "app/data/settings_keys.hpp"
#include "app/data/time_string.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/notification_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/io/settings_store.hpp"

namespace app {

namespace {
constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kDayMs = 86'400'000;
}  // namespace

std::int64_t BonusContentController::ElapsedMs(std::int64_t now, std::int64_t* start) {
    const std::string stored = engine::SettingsStore::GetString(SettingsKeys::BONUS_START_TIME);
    const std::optional<std::int64_t> value = TimeString::Parse(stored);
    if (!value) {
        // An empty string is the ordinary first run, so only a stored value that fails to parse is
        // logged.
        if (!stored.empty()) engine::Log::Warn("bonus start time \"{}\" unreadable; counting from now", stored);
        if (start) *start = now;
        return 0;
    }
    if (start) *start = *value;
    return now - *value;
}

void BonusContentController::Start() {
    textForNotif = XmlParserController::ReturnLocalizedText(kNotifText);
    if (!checked_) CheckTime();
}

void BonusContentController::CheckTime() {
    checked_ = true;
    const std::int64_t now = TimeString::NowValue();
    const std::int64_t elapsed = ElapsedMs(now, nullptr);
    // The first start is written once; an unreadable one is replaced rather than read as 0.
    if (!TimeString::Parse(engine::SettingsStore::GetString(SettingsKeys::BONUS_START_TIME)))
        engine::SettingsStore::SetString(SettingsKeys::BONUS_START_TIME, TimeString::Format(now));
    const std::int64_t days = elapsed / kDayMs;
    const std::int64_t minutes = elapsed / kMinuteMs;
    if (!bonusContentSo) return;
    for (BonusContentSO::BonusContentSettings& e : bonusContentSo->bonusList) {
        // Days are whole 24-hour spans, so the second test lets a day-1 entry out early, once 16
        // full minutes have passed.
        const bool released = days >= e.dayToStart || (minutes > 15 && e.dayToStart == 1);
        e.isUnlocked = released;
        // With dayToStart 5 and daysLasting 3 an entry is new on days 5, 6 and 7; a day-1 entry
        // stays new through day 3 even when daysLasting is shorter.
        if (!released)
            e.isActive = false;
        else if (days < static_cast<std::int64_t>(e.dayToStart) + e.daysLasting)
            e.isActive = true;
        else
            e.isActive = e.dayToStart == 1 && days <= 3;
    }
}

void BonusContentController::SetNotification() {
    CommunicationController* bridge = CommunicationController::communicationController;
    if (!bridge || !bonusContentSo || bonusContentSo->bonusList.empty()) return;
    const std::int64_t now = TimeString::NowValue();
    std::int64_t start = now;
    const std::int64_t days = ElapsedMs(now, &start) / kDayMs;
    const std::vector<BonusContentSO::BonusContentSettings>& list = bonusContentSo->bonusList;
    if (!list[0].isUnlocked) bridge->SqueduleNotif(kFirstReleaseNotifId, textForNotif, kFirstStepNotifSeconds, "init_path");
    int id = kFirstReleaseNotifId + 1;
    // Entries 4, 8, 12 and so on stand for their group of four; those already released are skipped
    // without using up an id.
    for (std::size_t e = 4; e < list.size(); e += 4) {
        if (days >= list[e].dayToStart) continue;
        if (id > NotificationController::newContnetSEndNotifId) {
            engine::Log::Warn("bonus reminders stop at id {}; entry {} gets none", NotificationController::newContnetSEndNotifId, e);
            break;
        }
        // A start 30 hours ago and dayToStart 2 leave 18 hours, or 64800 seconds; the clamp keeps
        // very distant days within int.
        const std::int64_t seconds = (start + list[e].dayToStart * kDayMs - now) / 1000;
        const int clamped = static_cast<int>(std::clamp<std::int64_t>(seconds, 0, std::numeric_limits<int>::max()));
        bridge->SqueduleNotif(id++, textForNotif, clamped, "init_path");
    }
}

}  // namespace app
