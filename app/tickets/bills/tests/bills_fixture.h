#pragma once

// The fixture of the bill screens' tests: the kit's backend screen fixture
// over the application's own bundle and appearance, a signed-in user, and the
// shared state the screens touch (the screen table, the row layout, the
// coach manager's chosen order) reset.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/tickets/bills/QVMyOrderCell.h"
#include "platform/base/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/nib/NibRegistry.h"

namespace bills_test {

inline constexpr const char* kListPath = "/ucenter/order/list";
inline constexpr const char* kStatementPath = "/ucenter/order/statement";
inline constexpr const char* kDeletePath = "/ucenter/order/delete";
inline constexpr const char* kCoachDetailPath = "/coach/order/getdetail";
inline constexpr const char* kUserOrderListPath = "/pay/main/OrderList";

// The backend's users: the default replies (three months, four orders,
// counts film 3, coach 1, recharge 0; a three-month statement), "30201"
// with two counts and one recharge, "30202" with a coach-only statement,
// "30203" with a statement whose total is 0.
inline constexpr const char* kUser = "10086";
inline constexpr const char* kTwoCountsUser = "30201";
inline constexpr const char* kCoachOnlyUser = "30202";
inline constexpr const char* kNoSpendingUser = "30203";

class BillsTest : public kit_test::BackendScreenTest {
protected:
    void SetUp() override {
        kit_test::BackendScreenTest::SetUp();
        signIn(kUser);
    }

    // The screens open over the application's own bundle and appearance.
    std::optional<std::string> appBundle() override { return std::string(QV_RESOURCES_DIR); }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        ui::NibRegistry::remove(QVMyOrderCell::kNibName);
        auto coach = bus_tickets_CoreMgr::instance();
        coach->setMySelectedOrderDetail(std::nullopt);
        coach->setDealingMyOrderDetail(false);
    }

    // Waits for the workers and the replies, then lets animations and the
    // rings' timers end.
    void finish(double seconds = 2) {
        ASSERT_TRUE(loop.settle());
        loop.advance(seconds);
        ASSERT_TRUE(loop.settle());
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

    static std::string memberOf(const base::Dictionary& body, const char* key) {
        const std::string* text = body.findString(key);
        return text ? *text : std::string("<missing>");
    }

    // The first-use guide counts as seen.
    static void guideSeen() {
        fnd::UserDefaults::standardUserDefaults()->setObject(base::Value("0"), "isFirstComeFrom_order");
    }
};

}  // namespace bills_test
