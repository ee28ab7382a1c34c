/*
 * Keeps one process-wide state of application key, user, page views and events behind a single
 * mutex, and mirrors the calls that fill it to the shared StandInLog. A page begin goes into both
 * the record list and the list of open pages; the matching end finds its begin there, works out
 * the duration and removes it. Page views and events are kept whether or not the client has been
 * started. Apart from the reset, the log is written outside the lock, so with several threads its
 * order may differ from that of the record list. Readers get copies taken under the lock.
 */
#include "platform/sdk/analytics/AppAnalytics.h"

#include <mutex>

#include "platform/runloop/Clock.h"
#include "platform/sdk/StandInLog.h"

namespace sdk {

namespace {

constexpr const char* kAnalyticsFacility = "analytics";

// A begin still waiting for its end; the time in it is what the duration is measured from.
struct OpenPage {
    std::string name;
    base::Date began;
};

struct AppAnalyticsState {
    std::mutex mutex;
    std::string version;
    std::string appKey;
    std::string userId;
    bool started = false;
    std::vector<AppAnalytics::Record> records;
    std::vector<OpenPage> open;
};

// Built on first use, which the language makes thread-safe, so callers need no set-up order.
AppAnalyticsState& appState() {
    static AppAnalyticsState s;
    return s;
}

}  // namespace

void AppAnalytics::setAppVersion(const std::string& version) {
    StandInLog::shared().record(kAnalyticsFacility, "setAppVersion", version);
    std::lock_guard lock(appState().mutex);
    appState().version = version;
}

// An empty key changes nothing: after a start with "k1", a call with "" is logged as startRefused
// while isStarted() stays true and appKey() stays "k1". The logged version is the one set so far,
// so setAppVersion has to come first to show up here.
void AppAnalytics::startWithAppkey(const std::string& appKey, ReportPolicy policy, const std::string& channelId) {
    const bool accepted = !appKey.empty();
    std::string version;
    {
        std::lock_guard lock(appState().mutex);
        if (accepted) {
            appState().appKey = appKey;
            appState().started = true;
        }
        version = appState().version;
    }
    StandInLog::shared().record(kAnalyticsFacility, accepted ? "start" : "startRefused",
                                base::Dictionary{{"appKey", appKey},
                                                 {"reportPolicy", static_cast<int>(policy)},
                                                 {"channelId", channelId},
                                                 {"appVersion", version}});
}

bool AppAnalytics::isStarted() {
    std::lock_guard lock(appState().mutex);
    return appState().started;
}

std::string AppAnalytics::appKey() {
    std::lock_guard lock(appState().mutex);
    return appState().appKey;
}

void AppAnalytics::setUserID(const std::string& userId) {
    StandInLog::shared().record(kAnalyticsFacility, "setUserID", userId);
    std::lock_guard lock(appState().mutex);
    appState().userId = userId;
}

std::string AppAnalytics::userID() {
    std::lock_guard lock(appState().mutex);
    return appState().userId;
}

void AppAnalytics::beginLogPageView(const std::string& pageName) {
    {
        std::lock_guard lock(appState().mutex);
        appState().records.push_back({"pageBegin", pageName, {}, {}, 0});
        appState().open.push_back({pageName, rt::now()});
    }
    StandInLog::shared().record(kAnalyticsFacility, "pageBegin", pageName);
}

void AppAnalytics::endLogPageView(const std::string& pageName) {
    // Stays -1 when no open page has the name; the end is still recorded.
    double duration = -1;
    {
        std::lock_guard lock(appState().mutex);
        auto& open = appState().open;
        // The latest begin of that name: a page may be open twice (a screen
        // pushed over another of its class).
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (it->name != pageName) continue;
            duration = rt::now().timeIntervalSinceDate(it->began);
            // A reverse iterator's base() is one element further on, hence the std::next. With A,
            // B, A open, ending A erases the last A and leaves A, B. The erase invalidates the
            // iterator, so the loop must stop here.
            open.erase(std::next(it).base());
            break;
        }
        appState().records.push_back({"pageEnd", pageName, {}, {}, duration});
    }
    StandInLog::shared().record(kAnalyticsFacility, "pageEnd", base::Dictionary{{"page", pageName}, {"duration", duration}});
}

void AppAnalytics::event(const std::string& eventId, const std::string& label, const std::string& category) {
    {
        std::lock_guard lock(appState().mutex);
        appState().records.push_back({"event", eventId, label, category, 0});
    }
    StandInLog::shared().record(kAnalyticsFacility, "event",
                                base::Dictionary{{"event", eventId}, {"label", label}, {"category", category}});
}

std::vector<AppAnalytics::Record> AppAnalytics::records() {
    std::lock_guard lock(appState().mutex);
    return appState().records;
}

std::vector<std::string> AppAnalytics::openPages() {
    std::lock_guard lock(appState().mutex);
    std::vector<std::string> names;
    for (const auto& page : appState().open) names.push_back(page.name);
    return names;
}

// Clears only this client's state; entries already in the StandInLog stay there.
void AppAnalytics::resetForTesting() {
    std::lock_guard lock(appState().mutex);
    auto& s = appState();
    s.version.clear();
    s.appKey.clear();
    s.userId.clear();
    s.started = false;
    s.records.clear();
    s.open.clear();
}

}  // namespace sdk
