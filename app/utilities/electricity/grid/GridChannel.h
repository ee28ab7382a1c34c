#pragma once

// How the electricity screens report back to the electricity main screen.
// Child screens (the account overview, the outage notices, the grid
// information channels, the payment outlets) leave the grid channel and
// post "stop" with {"key": "2"} from their back actions; the binding screen
// hands a chosen account number to the account overview with "reload"
// {"key": number}. Main thread only.

#include <string>
#include <string_view>

class GridChannel {
public:
    static constexpr std::string_view kStopNotification = "stop";
    static constexpr std::string_view kReloadNotification = "reload";
    // The user-information key of both notifications.
    static constexpr std::string_view kKey = "key";
    // The "stop" value of a child screen's back action.
    static constexpr std::string_view kChildScreenClosed = "2";

    // Leaves the grid channel (nothing changes when it was not entered),
    // then posts "stop" {"key": "2"}. The caller dismisses its screen after.
    static void leaveAndReportBack();
    // Posts "reload" {"key": number}.
    static void postReload(const std::string& accountNumber);
};
