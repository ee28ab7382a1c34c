#include "platform/sdk/analytics/EventAnalytics.h"

#include <mutex>

#include "platform/sdk/StandInLog.h"

namespace sdk {

namespace {

constexpr const char* kFacility = "eventAnalytics";

struct EventAnalyticsState {
    std::mutex mutex;
    bool started = false;
    EventAnalyticsOptions options;
    std::vector<EventAnalytics::Event> events;
};

EventAnalyticsState& state() {
    static EventAnalyticsState s;
    return s;
}

}  // namespace

void EventAnalytics::startSession(const EventAnalyticsOptions& options) {
    {
        std::lock_guard lock(state().mutex);
        state().started = true;
        state().options = options;
    }
    StandInLog::shared().record(kFacility, "startSession",
                                base::Dictionary{{"autoViewMonitoring", options.enableAutoViewMonitoring},
                                                 {"crashReports", options.enableCrashReports},
                                                 {"appKey", options.appKey}});
}

bool EventAnalytics::isSessionStarted() {
    std::lock_guard lock(state().mutex);
    return state().started;
}

EventAnalyticsOptions EventAnalytics::options() {
    std::lock_guard lock(state().mutex);
    return state().options;
}

void EventAnalytics::event(const std::string& event, const std::string& label, const std::string& category) {
    {
        std::lock_guard lock(state().mutex);
        state().events.push_back({event, label, category});
    }
    StandInLog::shared().record(kFacility, "event",
                                base::Dictionary{{"event", event}, {"label", label}, {"category", category}});
}

std::vector<EventAnalytics::Event> EventAnalytics::events() {
    std::lock_guard lock(state().mutex);
    return state().events;
}

void EventAnalytics::resetForTesting() {
    std::lock_guard lock(state().mutex);
    state().started = false;
    state().options = {};
    state().events.clear();
}

}  // namespace sdk
