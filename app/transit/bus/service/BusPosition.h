#pragma once

// The position the bus screens send with their requests: the last fix the
// location helper stored under "QVBVLOCAL" ("Lat" and "Lng" as texts), or
// the service city's default position when none is stored. A value: request
// threads get their own copy.

#include <string>

struct BusPosition {
    std::string lat;
    std::string lng;

    static BusPosition storedOrDefault();
    bool operator==(const BusPosition&) const = default;
};

// Location services are on and this application's access is not denied.
bool busLocationAllowed();
