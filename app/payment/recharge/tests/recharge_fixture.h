#pragma once

// The base of the recharge screens' tests: the kit's backend fixture (fresh
// application root, virtual-clock main loop, full-screen key window, the
// local backend on port 0 with every host mapped to it) with the recharge
// pictures as plain shapes, the network up and the UnionPay client reset.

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

inline std::vector<kit_test::Artwork> rechargeArtwork() {
    const ui::Color white = ui::Color::whiteColor();
    return {
        {"Public-BackBtn", 50, 44, ui::Color::rgb255(60, 150, 200)},
        {"User_CloseButton_Image", 50, 50, ui::Color::rgb255(60, 150, 200)},
        {"User_RechangeDot_WriteImage", 16, 16, white},
        {"User_RechangeDot_Image", 16, 16, ui::Color::rgb255(87, 189, 235)},
        {"Black_arrow_Image", 10, 5, ui::Color::blackColor()},
        {"User_AccountHeader_Image", 20, 20, white},
        {"User_ChargeHeader_Image", 20, 20, white},
        {"UserCenter_recharge_guideImage", 320, 568, ui::Color::rgb255(30, 30, 30)},
        {"User_bind_tooltipBg", 200, 125, ui::Color::grey255(245)},
        {"btn_recharge_zhifu_NO", 20, 20, ui::Color::grey255(200)},
        {"btn_recharge_zhifu_YES", 20, 20, ui::Color::rgb255(17, 99, 141)},
        {"recharge_yinlian_icon", 40, 25, ui::Color::rgb255(200, 30, 40)},
        {"UserCenter_chargemonery_checked", 20, 20, ui::Color::rgb255(87, 189, 235)},
        {"UserCenter_chargemonery_uncheck", 20, 20, ui::Color::grey255(200)},
        {"Public_NoNetworkObj_Image", 320, 120, ui::Color::grey255(220)},
    };
}

class RechargeTest : public kit_test::BackendScreenTest {
protected:
    void writeArtwork(const std::string& folder) override { kit_test::writeArtwork(folder, rechargeArtwork()); }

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
