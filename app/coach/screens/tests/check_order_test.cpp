#include <gtest/gtest.h>

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/QVHTTPTicketEngine.h"
#include "app/coach/screens/bus_tickets_CheckOrder_ViewController.h"
#include "app/coach/screens/bus_tickets_MyOrders_ViewController.h"
#include "app/kit/nav/LMPayDelegate.h"
#include "app/util/AuthBase64.h"
#include "app/util/AuthcodeKeys.h"
#include "backend/Reply.h"
#include "coach_order_fixture.h"
#include "platform/base/Json.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace coach_screens_test;

namespace {

class CheckOrderTest : public CoachOrderTest {
protected:
    // An unpaid order of the user, placed with the maker, opened from the
    // order list: its amount as the list stored it.
    std::string placeOrder() {
        // The passenger has to exist on the server first, because the order refers to it by the id
        // the server gave.
        const auto passenger = addToBook("张三", "21020219900101123X", "13800000000");
        std::optional<base::Value> reply;
        // The failure callback leaves the reply empty, so a failed order shows up as the wait
        // below not being met.
        QVHTTPTicketEngine::getInstance()->confirmOrderWithUID(
            kUser, *passenger.personId, "DD01", "DD01", "杭州", "2024-03-01", "K1024", "2",
            [&](const auto&, const auto& answer) { reply = answer; }, [](const auto&, const auto&) {});
        EXPECT_TRUE(loop.runUntil([&] { return reply.has_value(); }));
        bus_tickets_order_center_orderdetail order;
        order.orderNumber = (*reply)["data"]["ordersn"].stringValue();
        order.orderTitle = "汽车票 宁波北站-杭州";
        order.fromSite = "宁波北站";
        order.destName = "杭州";
        order.startDate = "2024-03-01";
        order.startTime = "08:30";
        order.busNumber = "K1024";
        order.price = "45.5";
        order.totalTicket = "2";
        // Deliberately not 2 x 45.5 = 91.00: a screen that recomputed the total would show a
        // different amount from the stored one.
        order.totalPrice = "90.00";
        order.userName = "张三";
        order.userIdCard = "21020219900101123X";
        order.userTell = "13800000000";
        auto manager = bus_tickets_CoreMgr::instance();
        manager->setMySelectedOrderDetail(order);
        manager->setDealingMyOrderDetail(true);
        // Drops the requests made while placing the order, so a test counts only those the screen
        // sends.
        server.clearLog();
        return *order.orderNumber;
    }

    std::shared_ptr<bus_tickets_CheckOrder_ViewController> shownCheck() {
        openModule();
        auto check = std::dynamic_pointer_cast<bus_tickets_CheckOrder_ViewController>(
            ScreenTable::makeScreen("bus_tickets_CheckOrder_ViewController"));
        EXPECT_TRUE(check);
        check->setHidesBottomBarWhenPushed(true);
        stack()->pushViewController(check, ui::Animated::No);
        finish();
        return check;
    }

    // The cashier the check presented, and what it was given.
    std::shared_ptr<StandInScreen> cashier() const {
        const auto shown = madeNamed("LMPayViewController");
        // The latest one, since confirming again after a cancel makes a second cashier.
        return shown.empty() ? nullptr : shown.back();
    }
    // Plays the end of a payment in the order the screen relies on: the delegate is taken from the
    // cashier's properties, the cashier is dismissed, and only then is the result reported. By
    // that time nothing is presented over the check, so it can move on to another screen.
    void cashierEnds(long result) {
        auto delegate = cashier()->properties["delegate"].asObject<LMPayDelegate>();
        ASSERT_TRUE(delegate);
        // The presentation began when the token arrived: let it end first.
        finish();
        topPresented()->dismissViewControllerAnimated(ui::Animated::No);
        finish();
        ASSERT_FALSE(topPresented());
        delegate->lmpayResult(result);
        finish();
    }
};

}  // namespace

TEST_F(CheckOrderTest, TheCheckShowsTheStoredOrderAndIsAGolden) {
    placeOrder();
    auto check = shownCheck();
    EXPECT_EQ(check->lblRoute()->text(), "宁波北站-杭州");
    EXPECT_EQ(check->lblDateTime()->text(), "2024-03-01 08:30");
    EXPECT_EQ(check->lblBusNumber()->text(), "K1024");
    EXPECT_EQ(check->lblPrice()->text(), "45.5");
    EXPECT_EQ(check->lblCount()->text(), "2");
    EXPECT_EQ(check->lblAmount()->text(), "90.00") << "as stored, not recomputed";
    EXPECT_EQ(check->txtName()->text(), "张三");
    EXPECT_EQ(check->txtIDNumber()->text(), "21020219900101123X");
    EXPECT_EQ(check->txtMobileNumber()->text(), "13800000000");
    // The spinner is placed, its shadow under it, but never shown.
    EXPECT_DOUBLE_EQ(check->spinnerShadow()->frame().origin.y, check->spinnerView()->frame().maxY());
    EXPECT_TRUE(check->spinnerView()->isHidden() && check->spinnerShadow()->isHidden());
    EXPECT_TRUE(check->btnConfirm()->isEnabled());
    // The button sits 9 points below the height of the scroll container, so it moves with the
    // container's size.
    EXPECT_EQ(check->btnConfirm()->frame().origin.y, check->srollViewContainer()->frame().size.height + 9);
    EXPECT_TRUE(render::snapshotScreen("coach_order_check", goldenOptions()));
}

TEST_F(CheckOrderTest, TheTokenGoesToTheCashierAndOnlySuccessOpensTheCoachOrders) {
    const std::string number = placeOrder();
    auto check = shownCheck();
    tap(check->btnConfirm());
    const auto asked = requestsFor("/pay/norvektpay/purchase");
    ASSERT_EQ(asked.size(), 1u);
    // The whole body is compared as text, so the order of the keys and any added field matter too.
    // Only the number and the title are sent, and no amount.
    EXPECT_EQ(asked[0].body, R"({"ordersn":")" + number + R"(","ordertitle":"汽车票 宁波北站-杭州"})");
    EXPECT_EQ(check->currentOrder(), number);
    ASSERT_TRUE(cashier());
    // The cashier's order token: the order's payment, its amount in fen.
    const auto token = AuthBase64::authCodeDecoded(cashier()->properties["pay_sn"].stringValue(),
                                                   AuthcodeKeys::cashierTokenKey());
    ASSERT_TRUE(token) << "the cashier could not read the token";
    const auto order = base::json::parse(*token);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->findString("order_title") ? *order->findString("order_title") : "", "汽车票 宁波北站-杭州");
    // 2 x 45.50 yuan is 91.00 yuan, or 9100 fen. The list's stored total of 90.00 would give 9000,
    // so this also shows that the amount charged comes from the server's order and not from the
    // screen.
    EXPECT_EQ((*order)["total_amount"].asInt(), 9100) << "two tickets of 45.50";
    // The button stays disabled while the cashier is up, which keeps a second tap from asking for
    // another token.
    EXPECT_FALSE(check->btnConfirm()->isEnabled());
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(topPresented());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->viewControllers().front(), cashier());

    cashierEnds(LMPayDelegate::kResultCancel);
    EXPECT_EQ(top(), check) << "a cancel stays";
    EXPECT_TRUE(check->btnConfirm()->isEnabled()) << "shown again";

    // A cancelled payment leaves the order payable: the same check asks for a token again and gets
    // a new cashier.
    tap(check->btnConfirm());
    cashierEnds(LMPayDelegate::kResultSuccess);
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_MyOrders_ViewController>(top()));
    EXPECT_TRUE(top()->hidesBottomBarWhenPushed());
}

TEST_F(CheckOrderTest, AFailedTokenRequestSaysWhyAndLetsTheUserConfirmAgain) {
    placeOrder();
    auto check = shownCheck();
    // The first reply is a refusal by the server, whose own message must be shown. The second is a
    // connection closed without an answer, which has no message, so the general network text
    // stands in.
    const struct {
        backend::Reply reply;
        std::string shown;
    } cases[] = {
        {backend::Reply::json(R"({"errorCode":1,"errorMsg":"订单已支付","data":{}})"), "订单已支付"},
        {backend::Reply{.fault = backend::Fault::CloseWithoutReply}, ViewControllerBusTickets::kNetworkNotAvailable},
    };
    // Both cases use the same check, so the second tap also proves that the first failure left the
    // button working.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        server.route("host.new", "POST", "/pay/norvektpay/purchase", c.reply);
        tap(check->btnConfirm());
        EXPECT_EQ(takeAlert(), c.shown);
        EXPECT_TRUE(check->btnConfirm()->isEnabled());
        EXPECT_FALSE(cashier());
    }

    // With no network the screen must warn before sending anything. The alert text is the same as
    // for the closed connection, so the empty request log is what tells the two apart, and it has
    // to be cleared of the earlier requests first.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    server.clearLog();
    tap(check->btnConfirm());
    EXPECT_EQ(takeAlert(), ViewControllerBusTickets::kNetworkNotAvailable);
    EXPECT_TRUE(requestsFor("/pay/norvektpay/purchase").empty());
    EXPECT_TRUE(check->btnConfirm()->isEnabled());
}
