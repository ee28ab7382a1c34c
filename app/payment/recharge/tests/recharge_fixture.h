#pragma once

// The base of the recharge screens' tests: the kit's backend fixture (fresh
// application root, virtual-clock main loop, full-screen key window, the
// local backend on port 0 with every host mapped to it) over the
// application's own bundle and appearance, the network up and the UnionPay
// client reset.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/kit/tests/kit_test_support.h"
#include "platform/base/Json.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/payment/UnionPayClient.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace recharge_test {

// The backend's users: 10086 gets the default replies (four records with
// the amounts 0, 100, 200 and 201; the balance "62.50"; accepted orders),
// 30009 and 30010 nine and ten records, 30099 a refusal from every
// recharge request.
inline constexpr const char* kUser = "10086";
inline constexpr const char* kNineRecordsUser = "30009";
inline constexpr const char* kTenRecordsUser = "30010";
inline constexpr const char* kRefusedUser = "30099";

class RechargeTest : public kit_test::BackendScreenTest {
protected:
    // The screens open over the application's own bundle and appearance.
    std::optional<std::string> appBundle() override { return std::string(QV_RESOURCES_DIR); }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::UnionPayClient::shared().resetForTesting();
        sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::ReachableViaWiFi);
    }

    // The JSON body of each request to the path, in order.
    std::vector<base::Dictionary> bodiesFor(const std::string& path) const {
        std::vector<base::Dictionary> bodies;
        for (auto& request : requestsFor(path)) {
            auto value = base::json::parse(request.body);
            const base::Dictionary* body = value ? value->asDictionary() : nullptr;
            bodies.push_back(body ? *body : base::Dictionary());
        }
        return bodies;
    }

    // Taps the view of that name under `root`.
    static void tapNamed(const std::shared_ptr<ui::View>& root, const std::string& name) {
        auto view = ui::query::find(root, name);
        ASSERT_TRUE(view) << name;
        ASSERT_TRUE(ui::TouchDriver::tap(*view)) << name;
    }

    // Waits for the workers and the replies, then lets animations and
    // transitions end.
    void finish(double seconds = 0.5) {
        settleWithPictures();
        loop.advance(seconds);
        settleWithPictures();
    }
};

}  // namespace recharge_test
