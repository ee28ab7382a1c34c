#pragma once

#include <memory>
#include <optional>
#include <string>

class POI;

// The one in-memory record that carries the transit searches' state from
// screen to screen for the life of the process (never stored): the last
// line and station queries, the start and destination chosen in the
// transfer form (A) and the ones of the plan being shown (B). endSearchA is
// also the parking finder's destination: the two features overwrite each
// other's choice. Slots start empty. Main thread only.
class PublicBusSearchRecord {
public:
    static PublicBusSearchRecord& getInstance();
    // Every slot empty again (tests).
    void resetForTesting() { *this = PublicBusSearchRecord(); }

    std::optional<std::string> routeLastSearch;
    std::optional<std::string> stationLastSearch;
    std::shared_ptr<POI> startSearchA;
    std::shared_ptr<POI> endSearchA;
    std::shared_ptr<POI> startSearchB;
    std::shared_ptr<POI> endSearchB;
    // Location services were on and allowed when the bus screen looked.
    bool locationBool = false;

private:
    PublicBusSearchRecord() = default;
};
