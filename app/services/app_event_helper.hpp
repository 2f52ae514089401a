#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

// The one logging path of the app: events with optional parameters, sent to the chosen
// analytics services; events for the main service wait in a queue until it is ready.
// Everything here runs on the interface thread.
class AppEventHelper {
public:
    enum class AnalyticsType { MainAnalytics, SecondAnalytics, SocialAnalytics, Attribution };

    // bool stands for every kind the services cannot carry; such a parameter is dropped.
    using ParameterValue = std::variant<int, std::string, float, double, bool>;

    struct ParameterObject {
        std::string parameterKey;
        ParameterValue parameterValue;
    };

    class EventData {
    public:
        EventData(std::string eventName, std::optional<std::vector<ParameterObject>> parameterList, bool oneTime = false)
            : eventName_(std::move(eventName)), parameterList_(std::move(parameterList)), oneTime_(oneTime) {}
        const std::string& EventName() const { return eventName_; }
        const std::optional<std::vector<ParameterObject>>& ParameterList() const { return parameterList_; }
        bool oneTime() const { return oneTime_; }

    private:
        std::string eventName_;
        std::optional<std::vector<ParameterObject>> parameterList_;
        bool oneTime_;
    };

    // Events waiting for the main service beyond this drop the oldest, with a log line.
    static constexpr std::size_t kMaxQueuedEvents = 1000;

    // A once-only event is sent at most once per install. Its marker is written when the event
    // really reaches a service, so one that waited in the queue when the run ended is sent on a
    // later run instead of being lost for good.
    static void LogEvent(const std::vector<AnalyticsType>& analyticsTypesList, bool oneTimeLogEvent,
                         std::string_view eventName,
                         std::optional<std::vector<ParameterObject>> parameters = std::nullopt);
    // Sends every waiting event to the main service, oldest first.
    static void LogEventsFromQue();

    static std::size_t queuedEventCount() { return mainAnalyticsEventsQueue.size(); }
    // Forgets what waits (the queue is never kept across runs); for tests and the end of a run.
    static void ClearQueue();

protected:
    static inline std::deque<EventData> mainAnalyticsEventsQueue;

private:
    static void LogMainAnalyticsEvent(const EventData& event);
    static void LogAttributionEvent(std::string_view eventName, const std::optional<std::vector<ParameterObject>>& parameters);
    static void SendToMain(const EventData& event);
    static void MarkSent(std::string_view eventName);
    static bool WasSent(std::string_view eventName);

    // Once-only events sitting in the queue, so a second call meanwhile is not queued again.
    static inline std::set<std::string, std::less<>> waitingOnceOnly;
};

}  // namespace app
