/*
 * Holds one process-wide session flag, the options of the latest start and a list of events, all
 * guarded by one mutex. Starting and tracking are independent: an event is kept even when no
 * session has started. Each start and each event is also written to the shared StandInLog once the
 * lock is released. Readers return copies, so later events don't change a list already handed out.
 */
#include "platform/sdk/analytics/EventAnalytics.h"

#include <mutex>

#include "platform/sdk/StandInLog.h"

namespace sdk {

namespace {

constexpr const char* kEventAnalyticsFacility = "eventAnalytics";

struct EventAnalyticsState {
    std::mutex mutex;
    bool started = false;
    EventAnalyticsOptions options;
    std::vector<EventAnalytics::Event> events;
};

EventAnalyticsState& eventState() {
    static EventAnalyticsState s;
    return s;
}

}  // namespace

// A second start replaces the options as a whole and keeps the events listed so far.
void EventAnalytics::startSession(const EventAnalyticsOptions& options) {
    {
        std::lock_guard lock(eventState().mutex);
        eventState().started = true;
        eventState().options = options;
    }
    StandInLog::shared().record(kEventAnalyticsFacility, "startSession",
                                base::Dictionary{{"autoViewMonitoring", options.enableAutoViewMonitoring},
                                                 {"crashReports", options.enableCrashReports},
                                                 {"appKey", options.appKey}});
}

bool EventAnalytics::isSessionStarted() {
    std::lock_guard lock(eventState().mutex);
    return eventState().started;
}

EventAnalyticsOptions EventAnalytics::options() {
    std::lock_guard lock(eventState().mutex);
    return eventState().options;
}

void EventAnalytics::event(const std::string& event, const std::string& label, const std::string& category) {
    {
        std::lock_guard lock(eventState().mutex);
        eventState().events.push_back({event, label, category});
    }
    StandInLog::shared().record(kEventAnalyticsFacility, "event",
                                base::Dictionary{{"event", event}, {"label", label}, {"category", category}});
}

std::vector<EventAnalytics::Event> EventAnalytics::events() {
    std::lock_guard lock(eventState().mutex);
    return eventState().events;
}

// The flag, options and events are reset under one lock, so no reader sees a half-cleared state.
// The StandInLog keeps its entries.
void EventAnalytics::resetForTesting() {
    std::lock_guard lock(eventState().mutex);
    eventState().started = false;
    eventState().options = {};
    eventState().events.clear();
}

}  // namespace sdk
