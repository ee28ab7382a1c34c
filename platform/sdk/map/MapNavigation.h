#pragma once

// The hand-off of turn-by-turn navigation to the map service's own
// application: a destination point with its name, the kind of navigation
// (in the outside application, or its web page) and the scheme through
// which the outside application returns to ours. Nothing leaves the
// process: each hand-off is kept for tests (handOffsForTesting) and logged
// under "map" as "openNavigation" with its destination, name, type and
// return scheme. Callers ask OpenURL whether the outside application is
// there first. Safe from any thread.

#include <string>
#include <vector>

#include "platform/sdk/location/Location.h"

namespace sdk {

enum class NaviType {
    // Navigation in the installed outside application.
    Native = 0,
    // The map service's navigation web page.
    Web = 1,
};

struct NaviPara {
    LocationCoordinate2D endPoint;
    std::string endName;
    NaviType naviType = NaviType::Native;
    // The address the outside application opens to come back, e.g. "app://".
    std::string appScheme;
};

class MapNavigation {
public:
    // Hands the navigation over; false (nothing handed over) for an
    // invalid destination.
    static bool openMapNavigation(const NaviPara& para);

    static std::vector<NaviPara> handOffsForTesting();
    static void resetForTesting();
};

}  // namespace sdk
