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
