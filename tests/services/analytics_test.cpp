/*
 * Checks how events given to AppEventHelper reach the analytics and attribution services, or
 * don't. Events logged before the main service is ready wait in a queue that all of AppEventHelper
 * shares; the manager's dependency check decides when they are handed over. The fixture's fake
 * services record what they are sent, and holdCheck keeps the check's answer back so that a test
 * can give it later. Settle lets the pending work run, so what is expected before and after it
 * differs on purpose.
 */
#include <gtest/gtest.h>

#include "app/data/settings_keys.hpp"
#include "app/services/communication_controller.hpp"
#include "services_fixture.hpp"

namespace services_test {
namespace {

using app::AppEventHelper;
using Type = AppEventHelper::AnalyticsType;

// Readiness takes two steps, the answer on a worker thread and the hand-over during a later
// Settle. Events are logged before the answer, between the two steps and after them, and must
// still arrive as a, b, c, d.
TEST_F(ServicesTest, EventsBeforeReadinessArriveInOrderOnceEachBeforeLaterOnes) {
    main->holdCheck = true;
    StartManager();
    LogMain("a");
    LogMain("b");
    Settle();
    // The check has been asked for but not answered, so heldDone is there to be called below.
    ASSERT_EQ(main->checks, 1);
    EXPECT_TRUE(main->sent.empty());
    EXPECT_EQ(AppEventHelper::queuedEventCount(), 2u);

    // The answer comes on a worker thread; the queue is flushed on the interface thread only.
    std::thread([done = main->heldDone] { done("Available"); }).join();
    LogMain("c");  // still before the hand-over: it waits behind the others
    EXPECT_TRUE(main->sent.empty());
    Settle(2);
    LogMain("d");
    Settle(2);
    EXPECT_EQ(main->names(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(AppEventHelper::queuedEventCount(), 0u);
}

TEST_F(ServicesTest, TheBridgeLogsToTheMainServiceOnly) {
    engine::Node::Create("Bridge")->AddComponent<app::CommunicationController>();
    StartManager();
    Settle();
    // The bridge is reached through its static pointer, so the node with the component must be
    // created first.
    app::CommunicationController::communicationController->LogEventToAnalytics("rate_dialog_shown");
    EXPECT_EQ(main->names(), (std::vector<std::string>{"rate_dialog_shown"}));
    EXPECT_TRUE(attribution->sent.empty());
}

// The marker in the settings is written when the event is sent, not when it is logged. Until then
// the queue itself keeps out a second copy, and after that the marker does.
TEST_F(ServicesTest, OnceOnlyEventIsSentOnceAndMarkedWhenSent) {
    const std::string marker = app::SettingsKeys::LoggedEvent("first_open");
    main->holdCheck = true;
    StartManager();
    Settle();
    LogMain("first_open", true);
    LogMain("first_open", true);
    EXPECT_FALSE(engine::SettingsStore::HasKey(marker)) << "not sent yet, so not marked";
    EXPECT_EQ(AppEventHelper::queuedEventCount(), 1u);

    std::thread([done = main->heldDone] { done("Available"); }).join();
    Settle(2);
    // The queue is empty by now, so only the stored marker can hold this one back.
    LogMain("first_open", true);
    EXPECT_EQ(main->names(), (std::vector<std::string>{"first_open"}));
    EXPECT_EQ(engine::SettingsStore::GetString(marker), "set");
}

// Were the event marked when logged, a run that ended too early would lose it for good. Clearing
// the queue plays the end of that run; with no marker left behind, the next run may log it again.
TEST_F(ServicesTest, OnceOnlyEventWaitingWhenTheRunEndsIsSentOnALaterRun) {
    LogMain("tutorial_seen", true);  // no manager: the service never gets ready in this run
    AppEventHelper::ClearQueue();    // the queue is not kept across runs
    EXPECT_FALSE(engine::SettingsStore::HasKey(app::SettingsKeys::LoggedEvent("tutorial_seen")));

    StartManager();
    Settle();
    LogMain("tutorial_seen", true);
    EXPECT_EQ(main->names(), (std::vector<std::string>{"tutorial_seen"}));
}

// Whole numbers become 64-bit integers, floats become doubles and text stays text, while booleans
// are dropped. An event keeps its name and is sent even when no parameter is left.
TEST_F(ServicesTest, ParametersAreConvertedOrDroppedByKind) {
    StartManager();
    Settle();
    using P = AppEventHelper::ParameterObject;
    LogMain("bools_only", false, std::vector<P>{{"on", true}, {"off", false}});
    LogMain("mixed", false, std::vector<P>{{"count", 5}, {"name", std::string("cat")}, {"ratio", 0.5f}, {"flag", true}, {"exact", 2.25}});
    ASSERT_EQ(main->sent.size(), 2u);
    EXPECT_EQ(main->sent[0].first, "bools_only");
    EXPECT_TRUE(main->sent[0].second.empty()) << "all parameters unsupported: sent by name alone";
    const auto& mixed = main->sent[1].second;
    // Five go in and four come out: "flag" is dropped, so "exact" moves up to index 3 and the
    // order is otherwise kept.
    ASSERT_EQ(mixed.size(), 4u);
    EXPECT_EQ(mixed[0].name, "count");
    EXPECT_EQ(std::get<std::int64_t>(mixed[0].value), 5);
    EXPECT_EQ(std::get<std::string>(mixed[1].value), "cat");
    // 0.5 has an exact binary form, so widening the float to double changes nothing and a plain
    // comparison holds.
    EXPECT_EQ(std::get<double>(mixed[2].value), 0.5);
    EXPECT_EQ(mixed[3].name, "exact");
}

TEST_F(ServicesTest, AttributionGetsTextFormsAndNoMapWithoutParameters) {
    StartManager();
    Settle();
    ASSERT_EQ(attribution->starts, 1);
    using P = AppEventHelper::ParameterObject;
    // Without parameters the service gets no map at all, which is not the same as an empty one.
    AppEventHelper::LogEvent({Type::Attribution, Type::SecondAnalytics}, false, "install", std::nullopt);
    AppEventHelper::LogEvent({Type::Attribution}, false, "level", std::vector<P>{{"n", 3}, {"x", 1.5}, {"s", std::string("a b")}});
    ASSERT_EQ(attribution->sent.size(), 2u);
    EXPECT_FALSE(attribution->sent[0].second.has_value());
    // Numbers are turned into text, and 1.5 gets no trailing zeros. The map sorts by key, so the
    // order in which the parameters were given is lost.
    EXPECT_EQ(*attribution->sent[1].second, (std::map<std::string, std::string>{{"n", "3"}, {"s", "a b"}, {"x", "1.5"}}));
    EXPECT_TRUE(main->sent.empty());
}

TEST_F(ServicesTest, FailedDependencyCheckLeavesTheServiceIdleWithEventsWaiting) {
    main->status = "UnavailableMissing";
    engine::ScopedLogCapture log;
    StartManager();
    // One event is logged before the failed answer and one after it: neither is sent, and neither
    // is thrown away.
    LogMain("a");
    Settle();
    LogMain("b");
    Settle();
    EXPECT_TRUE(main->sent.empty());
    EXPECT_EQ(AppEventHelper::queuedEventCount(), 2u);
    EXPECT_FALSE(manager->mainAnalyticsApp);
    EXPECT_TRUE(log.Contains("UnavailableMissing", engine::LogLevel::Error));
}

TEST_F(ServicesTest, QueueKeepsTheNewestThousandAndSaysSo) {
    engine::ScopedLogCapture log;
    // Only e1 is once-only. After 1003 events with room for 1000, e0, e1 and e2 have been dropped
    // and the queue starts at e3.
    for (int i = 0; i < 1003; ++i) LogMain("e" + std::to_string(i), i == 1);
    EXPECT_EQ(AppEventHelper::queuedEventCount(), AppEventHelper::kMaxQueuedEvents);
    EXPECT_TRUE(log.Contains("dropped the oldest, \"e0\"", engine::LogLevel::Warn));
    EXPECT_TRUE(log.Contains("\"e2\""));
    // The dropped once-only event may be logged again.
    LogMain("e1", true);
    StartManager();
    Settle();
    // Logging e1 again made it the newest and pushed out e3, so the queue now runs from e4 to e1.
    // Had e1 still counted as waiting, it would have been refused and e3 would be in front.
    ASSERT_EQ(main->sent.size(), AppEventHelper::kMaxQueuedEvents);
    EXPECT_EQ(main->sent.front().first, "e4");
    EXPECT_EQ(main->sent.back().first, "e1");
}

// The age check comes before everything else: events are neither sent nor queued nor marked as
// logged, so nothing is left over that could go out later.
TEST_F(ServicesTest, UserUnderTheAgeLimitStartsNothingAndLogsNothing) {
    app::GDPRController::_neutralAgeRequired = true;
    engine::SettingsStore::SetInt(app::GDPRController::userAgePrefsKey, 12);
    StartManager();
    LogMain("a", true);
    AppEventHelper::LogEvent({Type::Attribution}, true, "b");
    Settle();
    EXPECT_EQ(main->checks, 0);
    EXPECT_EQ(attribution->starts, 0);
    EXPECT_TRUE(main->sent.empty());
    EXPECT_TRUE(attribution->sent.empty());
    EXPECT_EQ(AppEventHelper::queuedEventCount(), 0u);
    EXPECT_FALSE(engine::SettingsStore::HasKey(app::SettingsKeys::LoggedEvent("a")));
    EXPECT_FALSE(engine::SettingsStore::HasKey(app::SettingsKeys::LoggedEvent("b")));
}

TEST_F(ServicesTest, SwitchedOffServicesAreNotStarted) {
    // The switches are set after StartManager but before Settle, which is early enough because the
    // services are not started until Settle runs.
    auto* m = StartManager();
    m->useMainAnalytics = false;
    m->useAttribution = false;
    Settle();
    EXPECT_EQ(main->checks, 0);
    EXPECT_EQ(attribution->starts, 0);
}

}  // namespace
}  // namespace services_test
