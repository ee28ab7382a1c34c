#pragma once

// The base of the parking finder's tests: the road-report fixture (traffic
// screens registered, backend, virtual clock) with the parking screens'
// pictures, the simulated location device reset, and a stand-in for the
// parking main screen that answers the help request by presenting the help
// page, as the finder does.

#include <memory>
#include <string>
#include <vector>

#include "app/network/ServerSettings.h"
#include "app/traffic/parking/ParkLocalHelpDelegate.h"
#include "app/traffic/parking/QVBVHelpViewController.h"
#include "app/traffic/tests/traffic_reports_fixture.h"
#include "app/transit/map/POI.h"
#include "app/transit/map/PublicBusSearchRecord.h"
#include "platform/sdk/map/MapSearch.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/ui/alerts/ModalStack.h"

namespace traffic_test {

// Presents the help page over its screen when asked.
class HelpHost : public ParkLocalHelpDelegate {
public:
    explicit HelpHost(std::weak_ptr<ui::ViewController> screen) : screen_(std::move(screen)) {}
    void pushParkHelpController() override {
        ++asked;
        if (auto screen = screen_.lock()) screen->presentViewController(QVBVHelpViewController::create(), ui::Animated::Yes);
    }
    int asked = 0;

private:
    std::weak_ptr<ui::ViewController> screen_;
};

// A place as the screens hand it around.
inline std::shared_ptr<POI> parkingPlace(const std::string& name, double x, double y, const std::string& address = {}) {
    auto made = std::make_shared<POI>();
    made->name = name;
    if (!address.empty()) made->address = address;
    made->x = x;
    made->y = y;
    return made;
}

class ParkingTest : public TrafficReportsTest {
protected:
    void resetState() override {
        TrafficReportsTest::resetState();
        sdk::LocationServices::shared().resetForTesting();
        PublicBusSearchRecord::getInstance().resetForTesting();
        ui::ModalStack::shared().reset();
        sdk::SearchTable::shared().resetForTesting();
    }

    // The service city's places the map search knows: twelve car-park
    // destinations whose names hold "广场" (the second without an
    // address), and a station.
    static void fillPlaces() {
        const std::string city = ServerSettings::value(ServerSettings::kCityMapName);
        auto& table = sdk::SearchTable::shared();
        for (int i = 1; i <= 12; ++i) {
            sdk::PoiInfo info;
            info.name = "第" + std::to_string(i) + "广场";
            if (i != 2) info.address = "海曙区中山东路" + std::to_string(i) + "号";
            info.city = city;
            info.pt = {29.87 + i * 0.001, 121.55 + i * 0.001};
            table.addPoi(city, info);
        }
        sdk::PoiInfo station;
        station.name = "火车站";
        station.address = "海曙区南站东路1号";
        station.city = city;
        station.pt = {29.86436, 121.54246};
        table.addPoi(city, station);
    }

    // The map searches the screens started, as the stand-in log kept them.
    static std::vector<base::Value> mapSearches(const std::string& name) {
        std::vector<base::Value> found;
        for (const auto& event : sdk::StandInLog::shared().events("map")) {
            if (event.name == name) found.push_back(event.details);
        }
        return found;
    }
};

}  // namespace traffic_test
