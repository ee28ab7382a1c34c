#include <gtest/gtest.h>

#include <algorithm>

#include "app/tickets/ship/QVGeneralPassagerTableViewCell.h"
#include "app/tickets/ship/QVPassagerInfoTableViewCell.h"
#include "app/network/ServerSettings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "backend/testing/ReplyGate.h"
#include "ship_order_fixture.h"

using namespace ship_test;

namespace {

class ShipOrderPaymentTest : public ShipOrderTest {
protected:
    // Taps "提交订单" and the sheet's button.
    void pay(QVShipPassageOrderViewController& payment, const std::string& button) {
        payment.submitOrder();
        finishTransitions();
        const auto sheet = ui::AlertDriver::top();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->buttons, (std::vector<std::string>{"支付宝", "银联支付", "取消"}));
        ASSERT_TRUE(ui::AlertDriver::tapButton(button));
        settleRequests();
    }

    static std::string stateShown(const QVShipPassageOrderViewController& payment) {
        return payment.bookStateL()->text();
    }

    // The payment clients settle with their providers' gateways on the local
    // backend, which is what turns a ship order paid there.
    static void payThroughTheGateways() {
        const std::string gateway(ServerSettings::value(ServerSettings::kPaymentGatewayHost));
        sdk::AlipayClient::defaultService().setGatewayAddress(gateway);
        sdk::UnionPayClient::shared().setGatewayAddress(gateway);
    }

    // The user comes back from the UnionPay application.
    static void returnToTheApplication() {
        auto& application = ui::Application::shared();
        application.enterBackground();
        application.enterForeground();
        application.becomeActive();
    }
};

}  // namespace

TEST_F(ShipOrderPaymentTest, ThePaymentScreenShowsTheOrderItsSailingPassengersAndCollector) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->titleNav(), "订单支付");
    auto table = payment->shipTicketOrderT();
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    ASSERT_EQ(table->numberOfRowsInSection(1), 1);
    auto passenger = std::dynamic_pointer_cast<QVPassagerInfoTableViewCell>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(passenger);
    EXPECT_EQ(passenger->nameL()->text(), "周晴");
    auto total = ui::query::find<ui::Label>(payment->view(), "total");
    ASSERT_TRUE(total);
    EXPECT_EQ(total->text(), "总价:￥780(3人)");
    EXPECT_EQ(stateShown(*payment), "订单状态:未支付");
    EXPECT_TRUE(render::snapshotScreen("ship_order_payment", goldenOptions()));
}

TEST_F(ShipOrderPaymentTest, AlipayGetsTheSignedOrderAndTheListedStateIsShownAfterItAnswers) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    const std::string bill = payment->model->BILL_ID;
    EXPECT_EQ(stateShown(*payment), "订单状态:未支付");
    payThroughTheGateways();
    pay(*payment, "支付宝");
    const auto bodies = bodiesOf(kOrderPostPath);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], base::Value(base::Dictionary{{"payType", "1"}, {"BILL_ID", bill}}));
    auto& alipay = sdk::AlipayClient::defaultService();
    ASSERT_EQ(alipay.orders(), (std::vector<std::string>{payment->payUrl()}));
    EXPECT_FALSE(payment->payUrl().empty());

    // The gateway settled the order's payment and answered 9000: the state
    // is the one the service lists.
    settleRequests();
    EXPECT_FALSE(payment->publicProgress()->isShowing());
    EXPECT_EQ(stateShown(*payment), "订单状态:已支付");
    EXPECT_TRUE(toasts().empty()) << "9000 says nothing";
    EXPECT_EQ(bodiesOf(kOrderListPath), (std::vector<base::Value>{base::Value(base::Dictionary{{"uid", kUser}})}));
}

TEST_F(ShipOrderPaymentTest, AFailedAlipayPaymentToastsAndTheScreenChecksUntilTheServiceSaysTheState) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    // The list is held back, so the check can be seen while it runs.
    backend::testing::ReplyGate gate;
    server.handle("host.new", "POST", kOrderListPath, gate.handler(backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[
        {"BILL_ID":")" + payment->model->BILL_ID + R"(","BOOK_STATE":"未支付"}]})")));
    auto& alipay = sdk::AlipayClient::defaultService();
    alipay.setAppInstalled(false);
    alipay.setNextResult(std::string(sdk::kAlipayResultFailed));
    payment->submitOrder();
    finishTransitions();
    ASSERT_TRUE(ui::AlertDriver::tapButton("支付宝"));
    ASSERT_TRUE(loop.runUntil([&] { return payment->isCheckingPayment(); }));
    EXPECT_TRUE(payment->publicProgress()->isShowing());
    gate.open();
    settleRequests();
    EXPECT_FALSE(payment->isCheckingPayment());
    EXPECT_FALSE(payment->publicProgress()->isShowing());
    EXPECT_EQ(toasts(), "支付失败！|");
    EXPECT_EQ(requestsFor(kOrderListPath).size(), 1u);
    EXPECT_EQ(stateShown(*payment), "订单状态:未支付");
}

TEST_F(ShipOrderPaymentTest, UnionPayStartsWithTheSnAndTheStateIsAskedWhenTheUserComesBack) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    const std::string bill = payment->model->BILL_ID;
    payThroughTheGateways();
    pay(*payment, "银联支付");
    EXPECT_EQ(bodiesOf(kOrderPostPath),
              (std::vector<base::Value>{base::Value(base::Dictionary{{"payType", "2"}, {"BILL_ID", bill}})}));
    // The transaction number is the service's "sn" for the order's payment.
    auto& unionPay = sdk::UnionPayClient::shared();
    ASSERT_EQ(unionPay.transactions().size(), 1u);
    EXPECT_FALSE(unionPay.transactions()[0].empty());
    const auto started = sdk::StandInLog::shared().events();
    const auto start = std::find_if(started.begin(), started.end(),
                                    [](const sdk::StandInEvent& e) { return e.name == "unionPayStart"; });
    ASSERT_NE(start, started.end());
    EXPECT_EQ(stringObjectForKey(start->details, "fromScheme"), "QVOstrelTV");
    EXPECT_EQ(stringObjectForKey(start->details, "mode"), "00");
    EXPECT_TRUE(requestsFor(kOrderListPath).empty());

    returnToTheApplication();
    settleRequests();
    EXPECT_EQ(stateShown(*payment), "订单状态:已支付");
    returnToTheApplication();
    settleRequests();
    EXPECT_EQ(requestsFor(kOrderListPath).size(), 1u) << "one check per payment";

    // The service has nothing left to pay: an empty string starts nothing.
    pay(*payment, "银联支付");
    EXPECT_EQ(toasts(), "支付链接不能为空|");
    EXPECT_EQ(unionPay.transactions().size(), 1u);
}

TEST_F(ShipOrderPaymentTest, AScreenLoadedAgainWatchesForTheReturnFromUnionPayOnce) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    auto& centre = fnd::NotificationCenter::defaultCenter();
    const std::size_t registrations = centre.observerCount();
    push(ui::ViewController::create());
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(payment->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(payment->isViewLoaded());
    EXPECT_EQ(centre.observerCount(), registrations);

    payThroughTheGateways();
    pay(*payment, "银联支付");
    returnToTheApplication();
    settleRequests();
    EXPECT_EQ(requestsFor(kOrderListPath).size(), 1u);
    EXPECT_EQ(stateShown(*payment), "订单状态:已支付") << "the state goes into the new view";
}

TEST_F(ShipOrderPaymentTest, AnEmptyOrRefusedAlipayStringStartsNothing) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    server.route("host.new", "POST", kOrderPostPath,
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"sign":null}})"));
    pay(*payment, "支付宝");
    EXPECT_EQ(toasts(), "支付链接不能为空|");
    EXPECT_TRUE(sdk::AlipayClient::defaultService().orders().empty());
    EXPECT_FALSE(payment->publicProgress()->isShowing());
}

TEST_F(ShipOrderPaymentTest, TheSheetsCancelSendsNothing) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    pay(*payment, "取消");
    EXPECT_TRUE(requestsFor(kOrderPostPath).empty());
    EXPECT_TRUE(toasts().empty());
}

TEST_F(ShipOrderPaymentTest, CancellingTheOrderReturnsToTheShipTabsFirstScreen) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    const std::string bill = payment->model->BILL_ID;
    auto root = navigation->viewControllers().front();
    payment->cancelOrderRequest();
    settleRequests();
    EXPECT_EQ(bodiesOf(kOrderCancelPath),
              (std::vector<base::Value>{base::Value(base::Dictionary{{"uid", kUser}, {"BILL_ID", bill}})}));
    EXPECT_EQ(top(), root);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(ShipOrderPaymentTest, AFailedCancelStaysSilently) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    server.route("host.new", "POST", kOrderCancelPath,
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"订单不能取消","data":null})"));
    payment->cancelOrderRequest();
    settleRequests();
    EXPECT_EQ(top(), payment);
    EXPECT_TRUE(toasts().empty());
    EXPECT_FALSE(ui::AlertDriver::top());
}

TEST_F(ShipOrderPaymentTest, CancellingWithoutAUserPresentsTheSignInScreenAndSendsNothing) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    signInUnusable("(null)");
    payment->cancelOrderRequest();
    finishTransitions();
    EXPECT_TRUE(presentedSignIn());
    settleRequests();
    EXPECT_TRUE(requestsFor(kOrderCancelPath).empty());
}
