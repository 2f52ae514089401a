/*
 * Routes app events to the main analytics and attribution services and enforces the once-only
 * rule. LogEvent filters by age and by earlier sends, then hands the event to each chosen service.
 * Main events go out directly when AnalyticsManager holds a ready service; otherwise they wait in
 * a static queue that LogEventsFromQue empties in order. Attribution events are not queued.
 * Once-only events are tracked in two places: waitingOnceOnly while they are queued, and a stored
 * marker after sending.
 */
#include "app/services/app_event_helper.hpp"

#include <algorithm>
#include <charconv>
#include <map>

#include "app/data/settings_keys.hpp"
#include "app/services/analytics_manager.hpp"
#include "app/services/analytics_services.hpp"
#include "app/services/gdpr_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/io/settings_store.hpp"

namespace app {

namespace {

MainAnalyticsService* ReadyMainService() {
    AnalyticsManager* manager = AnalyticsManager::_instance;
    return manager ? manager->mainAnalyticsApp.get() : nullptr;
}

std::string MarkerKey(std::string_view eventName) { return SettingsKeys::LoggedEvent(eventName); }

template <class F>
std::string ShortestText(F value) {
    // Shortest form that reads back to the same value: 0.1f gives "0.1", where widening it to
    // double first would give a long tail of digits. to_chars writes no terminating zero, so r.ptr
    // marks the end.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string TextOf(const AppEventHelper::ParameterValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>) return x;
            else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
            else if constexpr (std::is_same_v<T, int>) return std::to_string(x);
            else return ShortestText(x);
        },
        v);
}

}  // namespace

// Tests only that the key exists; the stored text "set" is never read here.
bool AppEventHelper::WasSent(std::string_view eventName) { return engine::SettingsStore::HasKey(MarkerKey(eventName)); }

void AppEventHelper::MarkSent(std::string_view eventName) { engine::SettingsStore::SetString(MarkerKey(eventName), "set"); }

void AppEventHelper::LogEvent(const std::vector<AnalyticsType>& analyticsTypesList, bool oneTimeLogEvent,
                              std::string_view eventName, std::optional<std::vector<ParameterObject>> parameters) {
    if (GDPRController::IsUserUnderAge()) return;
    if (oneTimeLogEvent && (WasSent(eventName) || waitingOnceOnly.contains(eventName))) return;

    // With the main service among the targets, the marker is left to SendToMain, because the event
    // may still be waiting. Marking it early would make LogEventsFromQue skip it as already sent.
    const bool toMain = std::find(analyticsTypesList.begin(), analyticsTypesList.end(), AnalyticsType::MainAnalytics) !=
                        analyticsTypesList.end();
    // The parameters are moved into the event, so the attribution branch below has to read them
    // back through ParameterList().
    EventData event(std::string(eventName), std::move(parameters), oneTimeLogEvent);
    for (AnalyticsType type : analyticsTypesList) {
        switch (type) {
            case AnalyticsType::MainAnalytics: LogMainAnalyticsEvent(event); break;
            case AnalyticsType::Attribution:
                LogAttributionEvent(eventName, event.ParameterList());
                if (oneTimeLogEvent && !toMain) MarkSent(eventName);
                break;
            case AnalyticsType::SecondAnalytics:
            case AnalyticsType::SocialAnalytics: break;
        }
    }
}

void AppEventHelper::LogMainAnalyticsEvent(const EventData& event) {
    if (!ReadyMainService()) {
        // At 1000 waiting events one leaves before the new one enters, so the count stays at 1000.
        if (mainAnalyticsEventsQueue.size() >= kMaxQueuedEvents) {
            const EventData& oldest = mainAnalyticsEventsQueue.front();
            engine::Log::Warn("analytics: {} events wait for the main service; dropped the oldest, \"{}\"",
                              mainAnalyticsEventsQueue.size(), oldest.EventName());
            // Done before pop_front, as oldest refers to the element about to be destroyed.
            // Without the erase, the dropped event would count as waiting and later calls for it
            // would be refused.
            if (oldest.oneTime()) waitingOnceOnly.erase(oldest.EventName());
            mainAnalyticsEventsQueue.pop_front();
        }
        mainAnalyticsEventsQueue.push_back(event);
        if (event.oneTime()) waitingOnceOnly.insert(event.EventName());
        return;
    }
    SendToMain(event);
}

void AppEventHelper::SendToMain(const EventData& event) {
    MainAnalyticsService* service = ReadyMainService();
    if (!service) return;
    std::vector<MainAnalyticsEventParameter> converted;
    if (const auto& list = event.ParameterList()) {
        for (const ParameterObject& p : *list) {
            // An int is widened to 64 bits and a float to double. A bool matches no branch and is
            // left out, while the event itself is still sent.
            if (const int* i = std::get_if<int>(&p.parameterValue)) converted.push_back({p.parameterKey, std::int64_t{*i}});
            else if (const auto* s = std::get_if<std::string>(&p.parameterValue)) converted.push_back({p.parameterKey, *s});
            else if (const float* f = std::get_if<float>(&p.parameterValue)) converted.push_back({p.parameterKey, double{*f}});
            else if (const double* d = std::get_if<double>(&p.parameterValue)) converted.push_back({p.parameterKey, *d});
        }
    }
    service->LogEvent(event.EventName(), converted);
    if (event.oneTime()) MarkSent(event.EventName());
}

void AppEventHelper::LogEventsFromQue() {
    // Without this test the loop would take events out and SendToMain would silently discard them.
    if (!ReadyMainService()) return;
    // Taken out first: a send that logs again appends behind what is already waiting.
    while (!mainAnalyticsEventsQueue.empty()) {
        EventData event = std::move(mainAnalyticsEventsQueue.front());
        mainAnalyticsEventsQueue.pop_front();
        if (event.oneTime()) {
            waitingOnceOnly.erase(event.EventName());
            // The marker may have been written since the event was queued, so it is tested again
            // before sending.
            if (WasSent(event.EventName())) continue;
        }
        SendToMain(event);
    }
}

void AppEventHelper::LogAttributionEvent(std::string_view eventName, const std::optional<std::vector<ParameterObject>>& parameters) {
    AnalyticsManager* manager = AnalyticsManager::_instance;
    if (!manager || !manager->attributionApp) return;
    // Keeps a missing parameter list (nullopt) distinct from an empty one (an empty map). When a
    // key occurs twice, emplace keeps the first value.
    std::optional<std::map<std::string, std::string>> values;
    if (parameters) {
        values.emplace();
        for (const ParameterObject& p : *parameters) values->emplace(p.parameterKey, TextOf(p.parameterValue));
    }
    manager->attributionApp->SendEvent(eventName, values);
}

void AppEventHelper::ClearQueue() {
    mainAnalyticsEventsQueue.clear();
    // Cleared together with the queue; a name left behind would block its once-only event for the
    // rest of the run.
    waitingOnceOnly.clear();
}

}  // namespace app
