#pragma once

// The event-tracking analytics client: a session started at launch (with
// automatic view-navigation monitoring and crash reports as options) and
// named events (event, label, category), recorded in order to the shared
// StandInLog under "eventAnalytics" and in the client's own list. Callable
// from any thread.

#include <string>
#include <vector>

namespace sdk {

struct EventAnalyticsOptions {
    bool enableAutoViewMonitoring = false;
    bool enableCrashReports = false;
    std::string appKey;  // empty when the client reads it from its own file
};

class EventAnalytics {
public:
    struct Event {
        std::string event;
        std::string label;
        std::string category;
        bool operator==(const Event&) const = default;
    };

    static void startSession(const EventAnalyticsOptions& options);
    static bool isSessionStarted();
    static EventAnalyticsOptions options();
    static void event(const std::string& event, const std::string& label = {}, const std::string& category = {});

    static std::vector<Event> events();
    static void resetForTesting();
};

}  // namespace sdk
