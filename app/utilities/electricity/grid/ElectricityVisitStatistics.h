#pragma once

// The visit record four electricity screens send to the city-data
// statistics log each time they load: nine texts, the same for every
// screen but the screen number "nid". Sent from a thread of its own; the
// answer is dropped and failures are not reported.

#include <string>
#include <string_view>

#include "platform/base/Value.h"

class ElectricityVisitStatistics {
public:
    // The screens' numbers.
    static constexpr std::string_view kGridInformationScreen = "18";
    static constexpr std::string_view kPowerFailScreen = "19";
    static constexpr std::string_view kAccountOverviewScreen = "20";
    static constexpr std::string_view kPaymentOutletsScreen = "21";

    // {"mid", "nid", "fid", "deviceId", "appVersion", "appName", "lat",
    // "Lng", "userId"}: "lat" and "Lng" from the last stored location fix
    // ("0" before the first), "userId" the signed-in user's id or "1".
    static base::Dictionary record(std::string_view screenNumber);
    // Builds the record and posts it on a detached thread.
    static void send(std::string_view screenNumber);
};
