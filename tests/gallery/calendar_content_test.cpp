/*
 * Checks content that depends on the date: seasonal events that run inside a window of days, and
 * bonus pictures released a number of days after the first start. Window rules are tried on plain
 * local times first, then through engine::WallClock, whose time and offset the fixture supplies. A
 * check publishes its winning event in the static Constants and the bonus start lives in
 * SettingsStore, so both outlast the object that wrote them and the fixture resets them around
 * each test. The catalogue tests look at the shipped entries and at damaged JSON. The reminder
 * test swaps in a recording service and compares the fire times posted to it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

#include "app/data/settings_keys.hpp"
#include "app/data/time_string.hpp"
#include "app/gallery/bonus_content_controller.hpp"
#include "app/gallery/calendar_catalogue.hpp"
#include "app/gallery/constants.hpp"
#include "app/gallery/special_event_so.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/local_notification_service.hpp"
#include "app/services/notification_manager.hpp"
#include "engine/core/node.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/ui/sprite.hpp"
#include "platform/headless/headless_runner.hpp"

namespace app::test {
namespace {

using namespace std::chrono;
using LocalMs = local_time<milliseconds>;

// Builds the time by plain calendar arithmetic with no time zone lookup, so the result does not
// depend on the machine running the test. Leaving out the hour and minute gives midnight, the
// moment at which windows open and close.
LocalMs At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0) {
    return LocalMs(local_days(year(y) / month(mo) / day(d)).time_since_epoch() + hours(h) + minutes(mi));
}

// Arguments go day before month, start before end. Set wraps when the end falls in the following
// year, as for 20 December to 7 January. The default name belongs to an event that has a picture
// list, so tests that need a missing list pass another name.
SpecialEventSO Window(int sd, int sm, int ed, int em, bool wraps, const char* name = "Christmas") {
    SpecialEventSO e;
    e.specialEventName = name;
    e.xmlIndex = 106;
    e.numberOfPhotos = 16;
    e.startingDay = sd;
    e.startingMonth = sm;
    e.endingDay = ed;
    e.endingMonth = em;
    e.endsNextYear = wraps;
    return e;
}

// Each edge is tested one minute apart on both sides. For the March window, 28 February 23:59 is
// outside and 1 March 00:00 inside; at the other end 1 April 00:00 is inside and 00:01 outside.
// The closing day therefore adds a single moment, not a whole day. The winter window must hold on
// both sides of 31 December, and the July case shows that wrapping does not turn it into an event
// for the whole year.
TEST(EventWindow, RunsFromTheFirstMidnightToTheLastAndWrapsOverNewYear) {
    const SpecialEventSO march = Window(1, 3, 1, 4, false);
    const SpecialEventSO winter = Window(20, 12, 7, 1, true);
    const SpecialEventSO leap = Window(29, 2, 3, 3, false);
    struct Case {
        const SpecialEventSO* event;
        LocalMs now;
        bool runs;
    } cases[] = {
        {&march, At(2027, 2, 28, 23, 59), false},
        {&march, At(2027, 3, 1, 0, 0), true},
        {&march, At(2027, 3, 31, 23, 59), true},
        {&march, At(2027, 4, 1, 0, 0), true},  // the last day's first moment still counts
        {&march, At(2027, 4, 1, 0, 1), false},
        {&winter, At(2026, 12, 19, 23, 59), false},
        {&winter, At(2026, 12, 20, 0, 0), true},
        {&winter, At(2026, 12, 23, 12, 0), true},
        {&winter, At(2026, 12, 31, 23, 59), true},
        {&winter, At(2027, 1, 1, 0, 0), true},
        {&winter, At(2027, 1, 7, 0, 0), true},
        {&winter, At(2027, 1, 7, 0, 1), false},
        {&winter, At(2027, 7, 15, 12, 0), false},
        // 29 February exists only in leap years; in others the event does not run at all.
        {&leap, At(2028, 2, 29, 10, 0), true},
        {&leap, At(2027, 3, 1, 10, 0), false},
    };
    for (const Case& c : cases) {
        // The date is split up only for the failure message; the check itself uses the unsplit
        // time.
        const year_month_day ymd{floor<days>(c.now)};
        EXPECT_EQ(c.event->WindowContains(c.now), c.runs)
            << c.event->startingDay << "/" << c.event->startingMonth << " at " << static_cast<unsigned>(ymd.day()) << "/"
            << static_cast<unsigned>(ymd.month()) << "/" << static_cast<int>(ymd.year()) << " "
            << duration_cast<minutes>(c.now - floor<days>(c.now)).count() << " min";
    }
}

// One fixture serves two suites: the aliases EventCheck and BonusRelease only change the suite
// name in the test report.
class WallClockTest : public ::testing::Test {
protected:
    // The starting moment, 23 December 2026 at noon UTC with no offset, lies inside the 20
    // December to 7 January window, so a test that sets no time of its own begins with the winter
    // event in season.
    void SetUp() override {
        engine::SettingsStore::Reset();
        CheckSpecialEvents::ResetForTest();
        Set(2026, 12, 23, 12, 0, 0);
    }
    // The clock provider must go first of all because its lambdas hold a pointer to this fixture,
    // which is destroyed right after TearDown.
    void TearDown() override {
        engine::WallClock::ResetProvider();
        CheckSpecialEvents::ResetForTest();
        engine::SettingsStore::Reset();
    }
    // The wall clock at this UTC moment, with this local offset.
    void Set(int y, unsigned mo, unsigned d, int h, int mi, int offsetSeconds) {
        // The last argument is the offset in seconds, not the seconds of the time: Set(2027, 7,
        // 10, 12, 0, 0) means noon at offset zero.
        now = system_clock::time_point(sys_days(year(y) / month(mo) / day(d)).time_since_epoch() + hours(h) + minutes(mi));
        offset = offsetSeconds;
        // The lambdas read the members on each call instead of copying them, so Advance, or a
        // direct write to now, moves the clock without installing a provider again.
        engine::WallClock::SetProvider([this] { return now; }, [this] { return offset; });
    }
    void Advance(system_clock::duration d) { now += d; }
    system_clock::time_point now;
    int offset = 0;
};

using EventCheck = WallClockTest;

// The same UTC moment gives different answers depending on the offset: 19 December 15:00 is
// already the 20th at UTC+10 but still the 19th at UTC-5. The two checks after the table do the
// same for the closing edge, one at local midnight and one a minute past it.
TEST_F(EventCheck, ReadsTheWindowInLocalTime) {
    const SpecialEventSO winter = Window(20, 12, 7, 1, true);
    struct Case {
        int d, h, offsetHours;
        bool runs;
    } cases[] = {
        {19, 15, 10, true},   // 20 December 01:00 in UTC+10
        {19, 15, -5, false},  // 19 December 10:00 in UTC-5
        {20, 3, -5, false},   // 19 December 22:00 in UTC-5
        {20, 5, -5, true},    // 20 December 00:00 in UTC-5
    };
    for (const Case& c : cases) {
        Set(2026, 12, c.d, c.h, 0, c.offsetHours * 3600);
        EXPECT_EQ(winter.IsEventActive(), c.runs) << c.d << " Dec " << c.h << ":00 UTC, offset " << c.offsetHours;
    }
    Set(2027, 1, 7, 5, 0, -5 * 3600);  // 7 January 00:00 local
    EXPECT_TRUE(winter.IsEventActive());
    Set(2027, 1, 6, 14, 1, 10 * 3600);  // 7 January 00:01 local
    EXPECT_FALSE(winter.IsEventActive());
}

// Both windows cover the whole year, so the date cannot be what refuses these events. The first
// still claims 16 pictures and fails on its name alone; the second has a known name and fails on
// its count of zero.
TEST_F(EventCheck, NeedsItsListAndPictures) {
    SpecialEventSO noList = Window(1, 1, 31, 12, false, "NoSuchEventList");
    EXPECT_FALSE(noList.IsEventActive());
    SpecialEventSO empty = Window(1, 1, 31, 12, false);
    empty.numberOfPhotos = 0;
    EXPECT_FALSE(empty.IsEventActive());
}

TEST_F(EventCheck, TheFirstRunningEventWinsAndStaysForTheProcess) {
    // Four candidates in order: one in season without a list, one out of season, then two that
    // could run on 23 December. The third must win over the fourth, so position in the list
    // decides. Its index of 109 differs from the helper's 106, which shows that the published
    // values come from the same entry as the name.
    CheckSpecialEvents check;
    SpecialEventSO valentines = Window(1, 12, 31, 12, false, "Valentines");
    valentines.xmlIndex = 109;
    check.eventsToCheck = {Window(1, 1, 31, 12, false, "NoSuchEventList"), Window(1, 7, 1, 8, false, "Easter"),
                           valentines, Window(20, 12, 7, 1, true)};
    check.Check();
    EXPECT_TRUE(Constants::specialEventActive);
    EXPECT_EQ(Constants::specialEventCategoryName, "Valentines");
    EXPECT_EQ(Constants::specialEventXmlIndex, 109);
    EXPECT_EQ(Constants::numberOfPhotosForSpecialEvent, 16);

    // A later check in the same process (a rebuilt scene) changes nothing, even in July.
    Set(2027, 7, 10, 12, 0, 0);
    CheckSpecialEvents again;
    again.eventsToCheck = {Window(1, 7, 1, 8, false, "Easter")};
    again.Check();
    EXPECT_EQ(Constants::specialEventCategoryName, "Valentines");
}

TEST_F(EventCheck, SwitchedOffOrOutOfSeasonLeavesNoEvent) {
    CheckSpecialEvents off;
    off.checkSpecialEvents = false;
    off.eventsToCheck = {Window(20, 12, 7, 1, true)};
    off.Check();
    EXPECT_FALSE(Constants::specialEventActive);

    // Without this reset the July check would count as a later check in the same process and prove
    // nothing about the season.
    CheckSpecialEvents::ResetForTest();
    Set(2027, 7, 10, 12, 0, 0);
    CheckSpecialEvents july;
    july.eventsToCheck = CalendarCatalogue::ShippedEvents();
    july.Check();
    EXPECT_FALSE(Constants::specialEventActive);
    EXPECT_EQ(Constants::specialEventXmlIndex, -1);
}

TEST(Catalogue, ShipsTheWinterEventAndTheBonusReleases) {
    const auto& events = CalendarCatalogue::ShippedEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].specialEventName, "Christmas");
    EXPECT_TRUE(events[0].endsNextYear);
    EXPECT_EQ(events[0].startingDay, 20);
    EXPECT_EQ(events[0].startingMonth, 12);
    EXPECT_EQ(events[0].endingDay, 7);
    EXPECT_EQ(events[0].endingMonth, 1);
    const BonusContentSO bonus = CalendarCatalogue::ShippedBonus();
    // Fatal, because entry 4 is read below and a shorter list would be indexed past its end.
    ASSERT_GE(bonus.bonusList.size(), 5u);
    EXPECT_EQ(bonus.bonusList[0].dayToStart, 1);
    EXPECT_EQ(bonus.bonusList[4].dayToStart, 3);
}

TEST(Catalogue, EveryShippedEventHasItsRowIconAndTileFrame) {
    for (const SpecialEventSO& e : CalendarCatalogue::ShippedEvents()) {
        SCOPED_TRACE(e.specialEventName);
        // The fatal checks come before the sprites and textures are dereferenced; SCOPED_TRACE
        // adds the event's name to a failure.
        ASSERT_TRUE(e.categoryIconSprite && e.categoryIconSprite->texture);
        ASSERT_TRUE(e.categoryBoxSprite && e.categoryBoxSprite->texture);
        EXPECT_GT(e.categoryIconSprite->texture->width(), 0);
        // A frame slices: its corners keep their shape on tiles of any size.
        EXPECT_GT(e.categoryBoxSprite->border.left, 0.0f);
        // Left and right borders of this width must fit side by side in the image, so twice the
        // border may not exceed its width.
        EXPECT_LE(e.categoryBoxSprite->border.left * 2, static_cast<float>(e.categoryBoxSprite->texture->width()));
    }
}

// Event A names an icon that does not exist and gives a number where the box name should be a
// string. Event B leaves the icon out and asks for a border of 500. Neither may cost the event
// itself, as art is optional.
TEST(Catalogue, EventArtThatIsMissingOrMisnamedIsLeftOutAndTheEventStays) {
    const char* text = R"({"specialEvents": [
        {"specialEventName": "A", "xmlIndex": 1, "numberOfPhotos": 4, "startingDay": 1, "startingMonth": 2,
         "endingDay": 3, "endingMonth": 4, "categoryIconSprite": "Events/NoSuchIcon", "categoryBoxSprite": 12},
        {"specialEventName": "B", "xmlIndex": 1, "numberOfPhotos": 4, "startingDay": 1, "startingMonth": 2,
         "endingDay": 3, "endingMonth": 4, "categoryBoxSprite": "Events/ChristmasBox", "categoryBoxBorder": 500}]})";
    const auto events = CalendarCatalogue::EventsFromJson(text);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[0].categoryIconSprite);
    EXPECT_FALSE(events[0].categoryBoxSprite);
    ASSERT_TRUE(events[1].categoryBoxSprite);
    EXPECT_FALSE(events[1].categoryIconSprite);
    // A border wider than half the image is held to half of it.
    EXPECT_EQ(events[1].categoryBoxSprite->border.left, static_cast<float>(events[1].categoryBoxSprite->texture->width()) / 2.0f);
}

TEST(Catalogue, DamagedEntriesAreLeftOutOrNeverReleased) {
    EXPECT_TRUE(CalendarCatalogue::EventsFromJson("not json").empty());
    EXPECT_TRUE(CalendarCatalogue::BonusFromJson("[1,2]").bonusList.empty());
    const char* text = R"({
        "specialEvents": [{"specialEventName": "A", "xmlIndex": "x"},
                          {"specialEventName": "B", "xmlIndex": 7, "numberOfPhotos": 4, "startingDay": 1,
                           "startingMonth": 2, "endingDay": 3, "endingMonth": 4}],
        "bonus": {"bonusList": [{"categoryIndex": "zero"}, {"categoryIndex": 2, "dayToStart": 5}]}})";
    const auto events = CalendarCatalogue::EventsFromJson(text);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].specialEventName, "B");
    EXPECT_FALSE(events[0].endsNextYear);
    const BonusContentSO bonus = CalendarCatalogue::BonusFromJson(text);
    // Keeping the slot means later entries hold their index: the valid entry stays at 1 rather
    // than moving to 0. Its daysLasting is absent from the text and falls back to 3.
    ASSERT_EQ(bonus.bonusList.size(), 2u);  // the damaged entry keeps its slot
    EXPECT_EQ(bonus.bonusList[1].categoryIndex, 2);
    EXPECT_EQ(bonus.bonusList[1].daysLasting, 3);
    BonusContentController c;
    // CheckTime writes the release flags into the list it is given, so it needs a copy that can be
    // changed.
    BonusContentSO copy = bonus;
    c.bonusContentSo = &copy;
    engine::SettingsStore::Reset();
    engine::WallClock::SetProvider([] { return system_clock::time_point(hours(24 * 365 * 50)); });
    // Storing a start beforehand makes this a later run rather than a first one. With 50 years of
    // 365 days gone by, any valid release day has passed, so the entry that stays locked does so
    // because it is damaged.
    engine::SettingsStore::SetString(SettingsKeys::BONUS_START_TIME, "0");
    c.CheckTime();  // decades after the stored start
    EXPECT_FALSE(copy.bonusList[0].isUnlocked);
    EXPECT_TRUE(copy.bonusList[1].isUnlocked);
    // This test does not use the fixture, so it has to put the clock and the settings back itself.
    engine::WallClock::ResetProvider();
    engine::SettingsStore::Reset();
}

using BonusRelease = WallClockTest;

BonusContentSO Releases() {
    BonusContentSO so;
    // The fourth value is the release day and the fifth the number of days an entry counts as new.
    so.bonusList = {{"first", 0, 1, 1, 3}, {"second", 1, 1, 2, 3}, {"fifth", 2, 2, 5, 3}, {"ninth", 3, 3, 9, 3}};
    return so;
}

TEST_F(BonusRelease, ReleasesByMinutesOnTheFirstDayThenByWholeDays) {
    BonusContentSO so = Releases();
    BonusContentController first;
    first.bonusContentSo = &so;
    first.CheckTime();
    const std::string stored = engine::SettingsStore::GetString(SettingsKeys::BONUS_START_TIME);
    // Exact equality is possible because the clock stands still until the test moves it.
    EXPECT_EQ(stored, TimeString::Now());
    for (const auto& e : so.bonusList) EXPECT_FALSE(e.isUnlocked || e.isActive) << e.name;

    // Elapsed time since the first start -> released / "new" per entry.
    struct Case {
        system_clock::duration elapsed;
        const char* unlocked;
        const char* active;
    } cases[] = {
        {minutes(15), "0000", "0000"},
        {minutes(16), "1000", "1000"},
        {hours(47), "1000", "1000"},
        {days(2), "1100", "1100"},
        {days(4), "1100", "0100"},
        {days(5), "1110", "0010"},
        {days(7) + hours(23), "1110", "0010"},
        {days(8), "1110", "0000"},
        {days(30), "1111", "0000"},  // past the 24.8 days a 32-bit millisecond count holds
    };
    // Elapsed times count from this one moment, not from the previous case.
    const auto start = now;
    for (const Case& c : cases) {
        now = start + c.elapsed;
        // A new controller for each case has only the stored start to go by, as after a restart of
        // the app. The list is shared, so flags set earlier must also be taken back: at day 4 the
        // first entry (day 1, 3 days long) is no longer new since 4 - 1 = 3, while the second
        // still is, since 4 - 2 = 2.
        BonusContentController later;
        later.bonusContentSo = &so;
        later.CheckTime();
        std::string unlocked, active;
        for (const auto& e : so.bonusList) {
            unlocked += e.isUnlocked ? '1' : '0';
            active += e.isActive ? '1' : '0';
        }
        EXPECT_EQ(unlocked, c.unlocked) << duration_cast<minutes>(c.elapsed).count() << " min";
        EXPECT_EQ(active, c.active) << duration_cast<minutes>(c.elapsed).count() << " min";
        EXPECT_EQ(engine::SettingsStore::GetString(SettingsKeys::BONUS_START_TIME), stored);
    }
}

TEST_F(BonusRelease, AnEmptyListOnlyStoresTheStart) {
    BonusContentSO so;
    BonusContentController c;
    c.bonusContentSo = &so;
    c.CheckTime();
    // With no entries there is no first release to announce, and the call must simply return.
    c.SetNotification();
    EXPECT_TRUE(engine::SettingsStore::HasKey(SettingsKeys::BONUS_START_TIME));
}

// Keeps the fire time posted under each id.
class RecordingService : public LocalNotificationService {
public:
    // Keyed by id, so posting again under an id replaces the earlier time and the map's size
    // counts distinct reminders.
    std::map<int, std::int64_t> fireAt;
    void RegisterChannel(const NotificationChannel&) override {}
    void Schedule(const LocalNotification& n, int id) override { fireAt[id] = n.fireTime; }
    void Cancel(int id) override { fireAt.erase(id); }
    void CancelAll() override { fireAt.clear(); }
};

TEST_F(BonusRelease, RemindersAnnounceTheFirstReleaseAndEveryFourthEntryAhead) {
    platform::HeadlessRunner runner;
    Set(2026, 12, 23, 12, 0, 0);  // the runner brings its own clock
    auto service = std::make_shared<RecordingService>();
    LocalNotificationService::Install(service);
    engine::Node* bridge = engine::Node::Create("Bridge");
    bridge->AddComponent<CommunicationController>();
    bridge->AddComponent<NotificationManager>();

    // 48 entries: every fourth from entry 4 is released on day e / 4 + 1.
    BonusContentSO so;
    for (int e = 0; e < 48; ++e) so.bonusList.push_back({"p", 0, 1, e / 4 + 1, 3});
    BonusContentController c;
    c.bonusContentSo = &so;
    c.textForNotif = "New pictures";
    c.CheckTime();
    // Taken before the clock moves, so it equals the start that CheckTime has just stored.
    const std::int64_t start = engine::WallClock::NowUnixSeconds();
    Advance(minutes(10));
    c.SetNotification();

    const std::int64_t now = engine::WallClock::NowUnixSeconds();
    // The first reminder counts from the scheduling call, not from the start: ten minutes have
    // passed, so it fires 25 minutes after the start.
    EXPECT_EQ(service->fireAt.at(1004), now + 900);
    // Entries 4, 8, ... 44 wait for days 2 .. 12: ids 1005 .. 1015, the last id the reminders'
    // cancelling covers; nothing beyond it.
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(service->fireAt.at(1004 + k), start + (k + 1) * 86400) << 1004 + k;
    EXPECT_EQ(service->fireAt.size(), 12u);
    EXPECT_FALSE(service->fireAt.contains(1016));

    // Two days on, entry 0 is out and so is entry 4's reminder; the rest count up from 1005.
    service->fireAt.clear();
    // Now 2 days and 10 minutes in. Entries 8, 12, ... 44 are still ahead, on days 3 to 12, which
    // makes ten reminders, and id 1005 passes from entry 4 to entry 8.
    Advance(days(2));
    c.CheckTime();
    c.SetNotification();
    EXPECT_FALSE(service->fireAt.contains(1004));
    EXPECT_EQ(service->fireAt.at(1005), start + 3 * 86400);
    EXPECT_EQ(service->fireAt.size(), 10u);

    engine::Node::Destroy(bridge);
    // The service is installed for the whole process, so the recorder is removed before other
    // tests run.
    LocalNotificationService::Install(nullptr);
}

}  // namespace
}  // namespace app::test
