#pragma once

// The fixture of the bus service's screens: the transit fixture with the
// service's pictures as plain shapes, the favourite toggles installed on the
// backend, location on with no stored position, no last queries, no toasts;
// and the bodies the service saw for an operation.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TransitFixture.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/transit/map/PublicBusSearchRecord.h"
#include "backend/BusFavourites.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/toast/Toast.h"

namespace transit_test {

inline const std::string kBusPath = "/serviceapi/bus/";

class BusServiceTest : public TransitTest {
protected:
    void SetUp() override {
        TransitTest::SetUp();
        backend::BusFavourites::install(server);
        fnd::UserDefaults::standardUserDefaults()->removeObjectForKey(QvbvLocalMagnder::kStoreKey);
    }

    void writeArtwork(const std::string& folder) override {
        writeTransitArtwork(folder);
        // The shipped arrows stand for the detail back and the cancel button.
        std::filesystem::copy_file(std::string(QV_RESOURCES_DIR) + "/Public_navDetailBack_Image@2x.png",
                                   folder + "/Public_navDetailBack_Image@2x.png");
        std::filesystem::copy_file(std::string(QV_RESOURCES_DIR) + "/Public-BackBtn@2x.png",
                                   folder + "/Bus_LeftCancelBtn@2x.png");
        const ui::Color sky = ui::Color::rgb255(87, 189, 235);
        kit_test::writeArtwork(folder, {
                                           {"Bus_CellBackG", 292, 70, ui::Color::whiteColor()},
                                           {"Bus_navImageBack", 320, 64, ui::Color::grey255(250)},
                                           {"Bus_navRightBtn", 22, 16, ui::Color::grey255(120)},
                                           {"Bus_searchLog", 16, 15, ui::Color::grey255(150)},
                                           {"Bus_searchDelete", 30, 30, ui::Color::grey255(200)},
                                           {"Bus_searchIs", 9, 15, ui::Color::whiteColor()},
                                           {"Bus_searchCellLine", 320, 1, ui::Color::grey255(90)},
                                           {"Bus_stationRowR", 10, 16, ui::Color::grey255(170)},
                                           {"Bus_searchBtn", 62, 46, sky},
                                           {"Bus_selectLine", 95, 4, ui::Color::rgb255(255, 144, 14)},
                                       });
    }

    void resetState() override {
        TransitTest::resetState();
        sdk::LocationServices::shared().resetForTesting();
        PublicBusSearchRecord::getInstance().resetForTesting();
        sdk::Toast::clearRecord();
    }

    // The JSON bodies the service saw for an operation, in order.
    std::vector<base::Value> busBodies(const std::string& operation) const { return bodiesFor(kBusPath + operation); }

    // The keys of a body, in the order sent.
    static std::vector<std::string> keysOf(const base::Value& body) {
        const base::Dictionary* dictionary = body.asDictionary();
        return dictionary ? dictionary->keys() : std::vector<std::string>();
    }
};

}  // namespace transit_test
