/*
 * Follows reminders from the moment the user leaves the app to the notification on the desktop.
 * With the wall clock and the local offset set by the test, pausing or shutting down fills the
 * schedule file, and coming back or starting clears it; the fixture reads the file back through
 * the desktop service. Other tests cover the arguments for notify-send, a damaged file, the
 * companion as a separate process that shows what is due and exits, and the picture drawn for the
 * reminders. The process tests use the real clock, since the companion cannot see the test's one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/data/settings_keys.hpp"
#include "app/scenes/service_controllers.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/local_notification_service.hpp"
#include "app/services/notification_controller.hpp"
#include "app/services/notification_manager.hpp"
#include "app/services/platform_services.hpp"
#include "app/services/save_photo_for_noification_helper.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/io/data_folder.hpp"
#include "platform/desktop/desktop_notifications.hpp"
#include "platform/desktop/reminder_schedule.hpp"
#include "platform/desktop/subprocess.hpp"
#include "services_fixture.hpp"

namespace services_test {
namespace {

namespace fs = std::filesystem;
using app::NotificationController;
using platform::ScheduledReminder;
using Clock = std::chrono::system_clock;

Clock::time_point Utc(std::int64_t s) { return Clock::time_point(std::chrono::seconds(s)); }
std::int64_t Secs(Clock::time_point t) { return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count(); }

constexpr std::int64_t kHour = 3600, kDay = 86400;
// 2026-12-23, a Wednesday, 00:00 UTC.
constexpr std::int64_t kWednesday = 1797984000;

// Europe/Berlin for 2026 and 2027: CET, and CEST from the last Sunday of March to the last
// Sunday of October, changing at 01:00 UTC.
int BerlinOffset(Clock::time_point t) {
    // Each summer includes its first second and excludes its last: 1806195599 still gives 3600,
    // and 1806195600 gives 7200. Times outside these two ranges count as winter, so the rule holds
    // for the two years only.
    const std::int64_t s = Secs(t);
    const std::pair<std::int64_t, std::int64_t> summers[] = {{1774746000, 1792890000}, {1806195600, 1824944400}};
    for (auto [from, to] : summers)
        if (s >= from && s < to) return 7200;
    return 3600;
}

// Forwards to the desktop service and keeps the last notification posted under each id.
class RecordingNotifications : public app::LocalNotificationService {
public:
    // The second argument is the path of the companion program, which stays empty here.
    explicit RecordingNotifications(fs::path folder) : desktop(std::move(folder), {}) {}
    platform::DesktopNotifications desktop;
    // Cancelling does not remove entries, so a test can look at fields such as number or
    // shouldAutoCancel, which it does not get from the schedule file.
    std::map<int, app::LocalNotification> posted;
    std::vector<app::NotificationChannel> channels;
    int cancelAlls = 0;
    void RegisterChannel(const app::NotificationChannel& c) override {
        channels.push_back(c);
        desktop.RegisterChannel(c);
    }
    void Schedule(const app::LocalNotification& n, int id) override {
        posted[id] = n;
        desktop.Schedule(n, id);
    }
    void Cancel(int id) override { desktop.Cancel(id); }
    void CancelAll() override {
        ++cancelAlls;
        desktop.CancelAll();
    }
};

// The local offset the bridge reckons with, from a rule of the test's.
class ZoneServices : public app::PlatformServices {
public:
    // Has to be set before the first question about the offset: calling an empty std::function
    // throws.
    std::function<int(Clock::time_point)> offsetAt;
    // Answers for the moment asked about, not for the present. A reminder on the far side of a
    // clock change depends on that difference.
    int LocalOffsetAt(long long utcSeconds) override { return offsetAt(Utc(utcSeconds)); }
};

// The service controllers as the app makes them, the bridge, and the desktop schedule in the
// test's data folder, with the wall clock at a chosen local time.
class ReminderTest : public ServicesTest {
protected:
    // The base class comes first because it provides the data folder that the service is built on.
    // The service has to be installed before StartAt creates the controllers that use it.
    void SetUp() override {
        ServicesTest::SetUp();
        notifications = std::make_shared<RecordingNotifications>(engine::DataFolder::Path());
        app::LocalNotificationService::Install(notifications);
        // The last id is a static that outlives a test, and the range to unschedule depends on it.
        NotificationController::ResetLastNotifId();
    }
    void TearDown() override {
        // The engine goes first, while the services are still installed, because shutting the app
        // down schedules reminders through them.
        runner.reset();
        app::PlatformServices::Install(nullptr);
        app::LocalNotificationService::Install(nullptr);
        NotificationController::ResetLastNotifId();
        ServicesTest::TearDown();
    }
    // Clock, offset and services are all in place before the bridge and the controllers exist, so
    // even their start sees the chosen time. Without a zone rule the offset is the same at every
    // moment.
    void StartAt(std::int64_t utc, int offset, std::function<int(Clock::time_point)> zone = {}) {
        runner->SetWallTime(Utc(utc));
        runner->SetLocalOffsetSeconds(offset);
        auto services = std::make_shared<ZoneServices>();
        services->offsetAt = zone ? std::move(zone) : [offset](Clock::time_point) { return offset; };
        app::PlatformServices::Install(services);
        engine::Node::Create("Bridge")->AddComponent<app::CommunicationController>();
        app::AddServiceControllers();
        Settle(3);
    }
    // Reads the file as it stands and returns it by id. Two entries with one id, or any problem
    // reported by the reader, fail the calling test even if that test does not look for them.
    std::map<int, ScheduledReminder> Pending() {
        std::string problem;
        std::map<int, ScheduledReminder> out;
        for (auto& r : notifications->desktop.schedule().Read(&problem)) {
            EXPECT_FALSE(out.contains(r.id)) << "two entries for " << r.id;
            out[r.id] = r;
        }
        EXPECT_EQ(problem, "");
        return out;
    }

    std::shared_ptr<RecordingNotifications> notifications;
};

TEST_F(ReminderTest, LeavingOnWednesdayAtTenSchedulesThreeRemindersOnTheirOwnChannel) {
    const std::int64_t now = kWednesday + 9 * kHour;  // 10:00 at UTC+1
    StartAt(now, 3600);
    ASSERT_EQ(notifications->channels.size(), 1u);
    EXPECT_EQ(notifications->channels[0].id, "pixelart_quillamon");
    EXPECT_EQ(notifications->channels[0].name, "Quillamon");
    EXPECT_EQ(notifications->channels[0].description, "Generic notifications");
    EXPECT_EQ(notifications->channels[0].importance, 4);

    // Pausing stands for the user leaving the app.
    runner->Pause(true);
    auto pending = Pending();
    ASSERT_EQ(pending.size(), 3u);
    // The ids do not follow the order of firing: 1002 is due on Saturday morning, ten and a half
    // hours before 1001 in the evening.
    struct Want {
        int id;
        std::int64_t at;
        int text;
    } wants[] = {
        {1000, now + kDay, 39},                          // Thursday 10:00
        {1001, kWednesday + 3 * kDay + 19 * kHour + 1800, 37},  // Saturday 20:30
        {1002, now + 3 * kDay, 38},                      // Saturday 10:00
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.id);
        // An id missing from the map would be created here with default values and fail these
        // comparisons, so no separate search for it is needed.
        EXPECT_EQ(pending[w.id].fireAt, w.at);
        EXPECT_EQ(pending[w.id].text, app::XmlParserController::ReturnLocalizedText(w.text));
        EXPECT_EQ(pending[w.id].title, "Quillamon");
        EXPECT_EQ(pending[w.id].urgency, "normal");
        // The rest is compared on the notification as the app posted it, before the desktop
        // service turned it into a schedule entry.
        const app::LocalNotification& n = notifications->posted[w.id];
        EXPECT_EQ(n.number, w.id);
        EXPECT_EQ(n.channelId, "pixelart_quillamon");
        EXPECT_FALSE(n.shouldAutoCancel);
    }
}

TEST_F(ReminderTest, LeavingOnSaturdayNightAimsAtNextSaturday) {
    const std::int64_t now = kWednesday + 3 * kDay + 20 * kHour;  // Saturday 21:00 at UTC+1
    StartAt(now, 3600);
    runner->Pause(true);
    auto pending = Pending();
    // The evening reminder for 20:30 was missed by half an hour, so the next one is a week away
    // less those 1800 seconds.
    EXPECT_EQ(pending[1001].fireAt, now + 7 * kDay - 1800);
    EXPECT_EQ(pending[1000].fireAt, now + kDay);
}

TEST_F(ReminderTest, SaturdayReminderLandsOnSaturdayEveningByTheLocalClock) {
    auto fixed = [](int offset) { return [offset](Clock::time_point) { return offset; }; };
    struct Case {
        const char* what;
        std::int64_t nowUtc;
        std::function<int(Clock::time_point)> zone;
        // Seconds that really pass, which differ from the clock's reading when the offset changes.
        // From Saturday 21:00 to 20:30 a week later is seven days less 30 minutes. Across the
        // spring change another hour is skipped, which gives 90 minutes less; across the autumn
        // change an hour is repeated, which gives 30 minutes more. A start at exactly 20:30 gives
        // 0 and not a week.
        std::int64_t wantDelay;
    } cases[] = {
        {"Wednesday 10:00", kWednesday + 9 * kHour, fixed(3600), 3 * kDay + 10 * kHour + 1800},
        {"Saturday 20:30 exactly", kWednesday + 3 * kDay + 19 * kHour + 1800, fixed(3600), 0},
        {"Saturday 21:00: next Saturday", kWednesday + 3 * kDay + 20 * kHour, fixed(3600), 7 * kDay - 1800},
        {"Saturday 23:59 west of UTC: next Saturday", kWednesday + 4 * kDay + 4 * kHour + 59 * 60, fixed(-5 * 3600), 6 * kDay + 20 * kHour + 31 * 60},
        // 2027-03-28 01:00 CET, an hour before the clocks go forward: Saturday 20:30 CEST.
        {"Berlin, spring change ahead", 1806192000, BerlinOffset, 6 * kDay + 18 * kHour + 1800},
        // 2027-03-27 21:00 CET: next Saturday's 20:30 is in summer time.
        {"Berlin, Saturday night before the spring change", 1806177600, BerlinOffset, 7 * kDay - 90 * 60},
        // 2027-10-30 21:00 CEST: next Saturday's 20:30 is in winter time.
        {"Berlin, Saturday night before the autumn change", 1824922800, BerlinOffset, 7 * kDay + 30 * 60},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the first case creates the bridge and the controllers. The later ones move the
        // clock and swap the zone under the same bridge.
        if (first) StartAt(c.nowUtc, 0, c.zone);
        first = false;
        runner->SetWallTime(Utc(c.nowUtc));
        auto services = std::make_shared<ZoneServices>();
        services->offsetAt = c.zone;
        app::PlatformServices::Install(services);
        app::CommunicationController::communicationController->SqueduleSaterdayNotif(1001, "weekend");
        // Every case schedules under the same id, so each one replaces the entry of the case
        // before.
        const std::int64_t at = Pending()[1001].fireAt;
        EXPECT_EQ(at - c.nowUtc, c.wantDelay);
        // Uses the offset in force when the reminder fires, not the one at the time of scheduling.
        // An hour lost or gained at a clock change would show up in the two checks below.
        const std::int64_t local = at + c.zone(Utc(at));
        // Day 0 of the epoch was a Thursday, so adding 4 makes Sunday 0 and Saturday 6. The
        // Wednesday of these tests is day 20810, and 20814 modulo 7 is 3; three days later the
        // result is 6.
        EXPECT_EQ(((local / kDay) + 4) % 7, 6) << "a Saturday";
        EXPECT_EQ(local % kDay, 20 * kHour + 1800) << "at 20:30 on the wall";
    }
}

TEST_F(ReminderTest, BackAfterTwoHoursNothingIsPending) {
    StartAt(kWednesday + 9 * kHour, 3600);
    runner->Pause(true);
    ASSERT_EQ(Pending().size(), 3u);
    // The earliest reminder is a day away, so after two hours none has fired and an empty schedule
    // can only come from cancelling.
    runner->AdvanceWallTime(std::chrono::hours(2));
    runner->Pause(false);
    EXPECT_TRUE(Pending().empty());
    EXPECT_GE(notifications->cancelAlls, 1);
}

TEST_F(ReminderTest, TwoPausesInARowKeepOneEntryPerId) {
    StartAt(kWednesday + 9 * kHour, 3600);
    runner->Pause(true);
    runner->Pause(false);
    runner->Pause(true);
    runner->AdvanceWallTime(std::chrono::minutes(5));
    // A second schedule without coming back in between replaces the first.
    NotificationController::notificationsController->ScheduleAllNotifs();
    auto pending = Pending();
    EXPECT_EQ(pending.size(), 3u);
    // The 300 seconds are the five minutes that passed before the second schedule. They show that
    // the new entry replaced the old one and was not dropped in its favour.
    EXPECT_EQ(pending[1000].fireAt, kWednesday + 9 * kHour + 300 + kDay);
}

TEST_F(ReminderTest, UnschedulingCoversEveryIdUpToTheLastBonusReminder) {
    StartAt(kWednesday + 9 * kHour, 3600);
    auto* bridge = app::CommunicationController::communicationController.get();
    // A long bonus list announces releases beyond the reserved range.
    for (int id = 1004; id <= 1020; ++id) bridge->SqueduleNotif(id, "new pictures", 900, "init_path");
    // An id below the app's range, which unscheduling has to leave alone.
    bridge->SqueduleNotif(999, "not ours", 900, "init_path");
    // Seventeen entries with the ids 1004 to 1020 have to go. The upper end is not fixed: it
    // follows the highest id handed to the bridge, which is why the fixture resets that number.
    NotificationController::notificationsController->UnscheduleAllNotifs();
    auto pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(pending.contains(999));
}

TEST_F(ReminderTest, StartClearsWhatAnEarlierRunLeftAndShutdownSchedules) {
    // Written straight into the file before the app starts, as a run that ended earlier would have
    // left it. Its time is long past, so it must be cleared and not shown late.
    platform::ReminderSchedule(engine::DataFolder::Path()).Edit([](std::vector<ScheduledReminder>& e) {
        e.push_back({1000, 1, "Quillamon", "old", "pixelart_quillamon", "normal", ""});
        return true;
    });
    StartAt(kWednesday + 9 * kHour, 3600);
    EXPECT_TRUE(Pending().empty());
    // No pause comes before this, so the three entries are the work of the shutdown alone.
    runner->engine().Shutdown();  // the app shuts down
    EXPECT_EQ(Pending().size(), 3u);
}

TEST(NotifySend, TextIsEscapedAndComesAfterTheOptions) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Plain text", "Plain text"},
        {"<b>bold</b> & \"q\" 'a'", "&lt;b&gt;bold&lt;/b&gt; &amp; &quot;q&quot; &apos;a&apos;"},
        {"--help", "--help"},
        {"Zurück 🎨", "Zurück 🎨"},
    };
    for (const Case& c : cases) {
        // The title starts with a dash on purpose: anywhere before the "--" it would be read as an
        // option.
        ScheduledReminder r{1000, 0, "-t Quillamon", c.text, "pixelart_quillamon", "normal", ""};
        const auto args = platform::NotifySendArguments(r);
        ASSERT_GE(args.size(), 4u);
        EXPECT_EQ(args[0], "notify-send");
        const auto dashes = std::find(args.begin(), args.end(), "--");
        // Without a "--" the search returns the end and the distance is 0, so the test stops here
        // before it indexes past the list.
        ASSERT_EQ(args.end() - dashes, 3) << "title and text only after --";
        EXPECT_EQ(dashes[1], "-t Quillamon");
        EXPECT_EQ(dashes[2], c.shown);
        // Starts after the program name. Whatever stands before the separator has to be a long
        // option with its value in the same argument.
        for (auto it = args.begin() + 1; it != dashes; ++it) EXPECT_TRUE(it->starts_with("--")) << *it;
    }
}

TEST(ReminderFile, DamagedScheduleIsSetAsideAndReadAsEmpty) {
    platform::HeadlessRunner runner;
    const fs::path dir = runner.UseTempDataDir();
    // One text is no JSON at all, one lacks the list of reminders, and two hold an entry with a
    // field of the wrong type. A single bad entry is enough to set the whole file aside.
    const char* damaged[] = {"{not json", R"({"reminders": [{"id": "x", "fireAt": 1}]})", R"({"other": []})", R"({"reminders": [{"id": 1, "fireAt": 2, "text": 3}]})"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        std::ofstream(dir / platform::ReminderSchedule::kFile) << text;
        platform::DesktopNotifications service(dir, {});
        std::string problem;
        EXPECT_TRUE(service.schedule().Read(&problem).empty());
        EXPECT_NE(problem.find("set aside"), std::string::npos) << problem;
        // The damaged file no longer stands under its own name, so the next Schedule starts a new
        // one instead of failing on the same content again.
        EXPECT_FALSE(fs::exists(dir / platform::ReminderSchedule::kFile));
        app::LocalNotification n;
        n.title = "Quillamon";
        n.text = "back";
        n.fireTime = 5;
        service.Schedule(n, 1000);
        EXPECT_EQ(service.schedule().Read().size(), 1u);
        fs::remove(dir / platform::ReminderSchedule::kFile);
    }
}

// The companion program against a notify-send of our own on PATH.
class CompanionTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = runner.UseTempDataDir();
        fake = dir / "bin";
        fs::create_directories(fake);
        // The script counts the files already in the log folder and uses that as its number, so
        // the first call writes call-0 and the second call-1. Each argument goes on a line of its
        // own, which lets Call return them as a list.
        std::ofstream(fake / "notify-send") << "#!/bin/sh\nn=$(ls \"$NOTIFY_LOG\" | wc -l)\nprintf '%s\\n' \"$@\" > \"$NOTIFY_LOG/call-$n\"\n";
        fs::permissions(fake / "notify-send", fs::perms::owner_all);
        // A folder of its own, because any other file in it would shift the numbers of the calls.
        calls = dir / "calls";
        fs::create_directories(calls);
    }
    std::optional<platform::Subprocess> Start() {
        const char* path = std::getenv("PATH");
        platform::Subprocess::Options o;
        // The folder with the script comes first on PATH and hides a notify-send installed on the
        // machine. The rest of PATH stays, since the script needs ls and wc.
        o.environment = {"PATH=" + fake.string() + ":" + (path ? path : "/usr/bin:/bin"), "NOTIFY_LOG=" + calls.string()};
        o.timeout = std::chrono::seconds(30);
        const fs::path program = fs::path(PIXELART_BINARY_DIR) / "bin" / "pixelart-reminders";
        // A poll every second keeps the tests short: a change to the schedule is noticed well
        // within their waiting times.
        return platform::Subprocess::Start({program.string(), "--data-dir", dir.string(), "--poll-seconds", "1"}, o);
    }
    // A call that did not happen has no file and reads as an empty list.
    std::vector<std::string> Call(int n) {
        std::ifstream in(calls / ("call-" + std::to_string(n)));
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // The system clock and not the runner's, because the companion is another process and goes by
    // real time.
    std::int64_t Now() { return Secs(Clock::now()); }

    platform::HeadlessRunner runner;
    fs::path dir, fake, calls;
};

TEST_F(CompanionTest, ShowsDueRemindersThroughNotifySendAndExitsWhenNoneIsLeft) {
    std::ofstream(dir / "photoForNotif.png") << "png";
    platform::ReminderSchedule(dir).Edit([&](std::vector<ScheduledReminder>& e) {
        // This entry comes first in the file but is due a second from now, while the next one is
        // five seconds late. The calls have to follow the due times, so call 0 belongs to 1000.
        e.push_back({1001, Now() + 1, "Quillamon", "Later", "pixelart_quillamon", "normal", ""});
        e.push_back({1000, Now() - 5, "Quillamon", "Come <back> & color", "pixelart_quillamon", "normal", (dir / "photoForNotif.png").string()});
        return true;
    });
    auto child = Start();
    ASSERT_TRUE(child);
    ASSERT_TRUE(child->Wait(std::chrono::seconds(20))) << "the companion should end once both are shown";
    EXPECT_EQ(child->exitCode(), 0);
    // The title also serves as the name of the app. The picture path from the entry becomes the
    // icon, and only the text is shown here with its markup escaped.
    EXPECT_EQ(Call(0), (std::vector<std::string>{"--app-name=Quillamon", "--urgency=normal", "--icon=" + (dir / "photoForNotif.png").string(),
                                                 "--", "Quillamon", "Come &lt;back&gt; &amp; color"}));
    EXPECT_EQ(Call(1).back(), "Later");
    // Shown entries are taken out of the schedule; that is what lets the companion find nothing
    // left and exit.
    EXPECT_TRUE(platform::ReminderSchedule(dir).Read().empty());
    EXPECT_FALSE(platform::CompanionRunning(dir));
}

TEST_F(CompanionTest, ExitsWhenTheAppCancelsAndWhenAnotherOneRuns) {
    platform::ReminderSchedule(dir).Edit([&](std::vector<ScheduledReminder>& e) {
        e.push_back({1000, Now() + 3600, "Quillamon", "Later", "pixelart_quillamon", "normal", ""});
        return true;
    });
    {
        // Holding the companion's lock makes it look as if one were already running. The second
        // program has to leave with code 0 although a reminder is pending. The lock ends with this
        // block, before the next program starts.
        platform::FileLock other(dir / platform::ReminderSchedule::kCompanionLockFile, false);
        ASSERT_TRUE(other.held());
        auto second = Start();
        ASSERT_TRUE(second && second->Wait(std::chrono::seconds(10)));
        EXPECT_EQ(second->exitCode(), 0);
    }
    auto child = Start();
    ASSERT_TRUE(child);
    // Gives the new process time to take its lock before it is asked about.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(platform::CompanionRunning(dir));
    // The running companion is not told directly. It finds the schedule empty at one of its polls
    // and ends.
    platform::DesktopNotifications(dir, {}).CancelAll();  // the app came back
    ASSERT_TRUE(child->Wait(std::chrono::seconds(10)));
    EXPECT_EQ(child->exitCode(), 0);
    EXPECT_TRUE(fs::is_empty(calls)) << "nothing was due";
}

TEST(ReminderPicture, CellsAreDrawnByState) {
    app::PixelArtPhotoHolder r;
    r.width = 2;
    r.height = 2;
    r.colors = {{1.0f, 0.2f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    // Cell order: (0,0) (0,1) (1,0) (1,1).
    r.fields = {-1, 0, 0, 1};
    // Parallel to the colour indexes above, where -1 marks an empty cell. Only the second cell is
    // coloured in, so its neighbour with the same colour has to come out gray.
    r.isColored = {0, 1, 0, 0};
    const engine::Texture2D tex = app::SavePhotoForNoificationHelper::DrawRecord(r);
    EXPECT_EQ(tex.GetPixel(0, 0), (engine::Color{0, 0, 0, 0})) << "empty: transparent";
    // The texture may round a channel to one of 256 steps, so the comparisons allow one step.
    constexpr float kByte = 1.0f / 255.0f;
    EXPECT_NEAR(tex.GetPixel(0, 1).r, 1.0f, kByte) << "colored: its colour";
    EXPECT_NEAR(tex.GetPixel(0, 1).g, 0.2f, kByte);
    // The gray is the plain mean of the three channels: (1.0 + 0.2 + 0.0) / 3 is 0.4 for the first
    // colour, and the pure blue of the last cell gives one third.
    EXPECT_NEAR(tex.GetPixel(1, 0).r, 0.4f, kByte) << "uncolored: gray of its colour";
    EXPECT_EQ(tex.GetPixel(1, 0).r, tex.GetPixel(1, 0).b);
    EXPECT_EQ(tex.GetPixel(1, 0).a, 1.0f);
    EXPECT_NEAR(tex.GetPixel(1, 1).g, 1.0f / 3.0f, kByte);
}

TEST_F(ServicesTest, ReminderPictureIsWrittenAndItsPathStoredAtTheEndOfTheFrame) {
    auto* helper = engine::Node::Create("Helper")->AddComponent<app::SavePhotoForNoificationHelper>();
    auto record = std::make_shared<app::PixelArtPhotoHolder>();
    record->width = 3;
    record->height = 1;
    record->colors = {{1, 0, 0, 1}};
    // The middle cell is empty, so the record mixes a coloured, an empty and an uncoloured cell.
    record->fields = {0, -1, 0};
    record->isColored = {1, 0, 0};
    runner->RunFrames(1);
    helper->SavePhotoForNotification(record);
    const fs::path file = app::SavePhotoForNoificationHelper::GenerateSavedPhotoTempImagePath();
    EXPECT_TRUE(fs::is_regular_file(file));
    // The picture is on disk already, but its path is not stored until the frame has run. Until
    // then the lookup returns the default given here.
    EXPECT_EQ(engine::SettingsStore::GetString(app::SettingsKeys::PATH_FOR_NOTF_LARGE_PHOTO, "init_path"), "init_path");
    runner->RunFrames(1);
    EXPECT_EQ(engine::SettingsStore::GetString(app::SettingsKeys::PATH_FOR_NOTF_LARGE_PHOTO), file.string());

    // A picture that cannot be written is logged; the rest goes on.
    fs::remove(file);
    // A folder with something in it now stands at the picture's path, so the file can neither be
    // opened for writing nor put in its place.
    fs::create_directories(file / "in-the-way");
    engine::ScopedLogCapture log;
    helper->SavePhotoForNotification(record);
    runner->RunFrames(1);
    EXPECT_TRUE(log.Contains("could not write the picture for the reminders", engine::LogLevel::Error));
}

}  // namespace
}  // namespace services_test
