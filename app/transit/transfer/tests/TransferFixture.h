#pragma once

// The fixture of the transfer planning's tests: the transit screens'
// fixture with the transfer pictures, the transfer screens registered, the
// map searches answering from a small table (routes between named places
// in "Marsk市", its places, one address with a nearby place), location
// services on with no stored position, and the shared search record empty.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/ScreenTable.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/transit/bus/TransferSearchPane.h"
#include "app/transit/bus/tests/TransitFixture.h"
#include "app/transit/map/POI.h"
#include "app/transit/map/PublicBusSearchRecord.h"
#include "app/transit/transfer/TransferScreens.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/map/MapSearch.h"

namespace transfer_test {

inline constexpr const char* kCity = "Marsk市";

// A route step with an instruction, its entrance and a two-point line.
inline sdk::RouteStep step(const std::string& instruction, double lat = 29.87, double lng = 121.55) {
    sdk::RouteStep made;
    made.instruction = instruction;
    made.entrance = {lat, lng};
    made.points = {{lat * 1000, lng * 1000}, {lat * 1000 + 1.5, lng * 1000 + 2.25}};
    return made;
}

inline sdk::RouteLine route(std::vector<std::string> instructions) {
    sdk::RouteLine line;
    for (const auto& text : instructions) line.steps.push_back(step(text));
    return line;
}

inline sdk::RouteResult routes(std::vector<sdk::RouteLine> lines,
                               sdk::SearchErrorCode error = sdk::SearchErrorCode::NoError) {
    sdk::RouteResult result;
    result.error = error;
    result.routes = std::move(lines);
    return result;
}

inline std::shared_ptr<POI> place(const std::string& name, double x, double y, const std::string& address = {}) {
    auto made = std::make_shared<POI>();
    made->name = name;
    if (!address.empty()) made->address = address;
    made->x = x;
    made->y = y;
    return made;
}

inline sdk::PoiInfo poiInfo(const std::string& name, const std::string& address, double lat, double lng) {
    sdk::PoiInfo info;
    info.name = name;
    info.address = address;
    info.city = kCity;
    info.pt = {lat, lng};
    return info;
}

class TransferTest : public transit_test::TransitTest {
protected:
    void SetUp() override {
        transit_test::TransitTest::SetUp();
        registerTransferScreens();
        sdk::SearchTable::shared().resetForTesting();
        sdk::LocationServices::shared().resetForTesting();
        PublicBusSearchRecord::getInstance().resetForTesting();
        sdk::StandInLog::shared().clear();
        auto& table = sdk::SearchTable::shared();
        table.addPoi(kCity, poiInfo("天一广场", "海曙区中山东路188号", 29.870812, 121.557915));
        table.addPoi(kCity, poiInfo("天一阁", "", 29.871, 121.539));
        table.addPoi(kCity, poiInfo("宁波火车站", "海曙区南站东路1号", 29.86436, 121.54246));
    }

    void TearDown() override {
        transit_test::TransitTest::TearDown();
        ScreenTable::resetForTesting();
        TransferSearchPane::setMaker({});
        PublicBusSearchRecord::getInstance().resetForTesting();
        sdk::SearchTable::shared().resetForTesting();
        sdk::LocationServices::shared().resetForTesting();
    }

    // The stored position as the location helper writes it.
    static void storePosition(const std::string& lat, const std::string& lng) {
        fnd::UserDefaults::standardUserDefaults()->setObject(
            base::Value(base::Dictionary{{"Lat", lat}, {"Lng", lng}}), QvbvLocalMagnder::kStoreKey);
    }

    // The map searches sent so far, by name ("transitSearch", …).
    static std::vector<base::Value> mapSearches(const std::string& name) {
        std::vector<base::Value> found;
        for (const auto& event : sdk::StandInLog::shared().events("map")) {
            if (event.name == name) found.push_back(event.details);
        }
        return found;
    }

    PublicBusSearchRecord& record() { return PublicBusSearchRecord::getInstance(); }
};

}  // namespace transfer_test
