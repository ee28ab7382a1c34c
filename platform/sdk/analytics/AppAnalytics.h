#pragma once

// The application analytics client: started once with the application key
// the application keeps in its settings; page views (begin and end by name)
// and events (name, optional label and category) are recorded in order, to
// the shared StandInLog under "analytics" and in the client's own list.
// Callable from any thread.

#include <string>
#include <vector>

#include "platform/base/Date.h"

namespace sdk {

// Report policies of the client; 0 sends at launch.
enum class ReportPolicy { RealTime = 0, Batch = 1 };

class AppAnalytics {
public:
    struct Record {
        std::string kind;  // "pageBegin", "pageEnd", "event"
        std::string name;
        std::string label;
        std::string category;
        // For "pageEnd": seconds since the matching begin, or -1 without one.
        double duration = 0;

        bool operator==(const Record&) const = default;
    };

    static void setAppVersion(const std::string& version);
    // startWithAppkey:reportPolicy:channelId: — an empty key starts nothing
    // (recorded as refused).
    static void startWithAppkey(const std::string& appKey, ReportPolicy policy = ReportPolicy::RealTime,
                                const std::string& channelId = {});
    static bool isStarted();
    static std::string appKey();
    static void setUserID(const std::string& userId);
    static std::string userID();

    static void beginLogPageView(const std::string& pageName);
    static void endLogPageView(const std::string& pageName);
    static void event(const std::string& eventId, const std::string& label = {}, const std::string& category = {});

    // --- read back ------------------------------------------------------
    static std::vector<Record> records();
    // Pages begun and not yet ended, in the order they began.
    static std::vector<std::string> openPages();
    static void resetForTesting();
};

}  // namespace sdk
