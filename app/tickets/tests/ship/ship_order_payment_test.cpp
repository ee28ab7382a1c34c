#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/tickets/ship/QVGeneralPassagerTableViewCell.h"
#include "app/tickets/ship/QVPassagerInfoTableViewCell.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/StandInLog.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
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
        // An ASSERT in this helper ends only the helper. The test goes on, though it is already
        // marked as failed.
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->buttons, (std::vector<std::string>{"支付宝", "银联支付", "取消"}));
        ASSERT_TRUE(ui::AlertDriver::tapButton(button));
        // Lets the payment request and its reply finish, so callers can look at the bodies and at
        // the client straight away.
        settleRequests();
    }

    // The details the stand-in log kept of the first event of that name.
    static base::Value firstLogged(const std::string& name) {
        // Returns the first match only, so a test that pays more than once must clear the log in
        // between.
        for (const auto& event : sdk::StandInLog::shared().events()) {
            if (event.name == name) return event.details;
        }
        // An event that never came gives an empty value, which fails the caller's text comparison
        // without a crash.
        return {};
    }

    // The user comes back from the UnionPay application.
    static void returnToTheApplication() {
        // The calls follow the order in which an application really returns: background,
        // foreground, active.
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
    // Passengers are section 0 and the single collector is section 1, as on the form.
    ASSERT_EQ(table->numberOfRowsInSection(1), 1);
    auto passenger = std::dynamic_pointer_cast<QVPassagerInfoTableViewCell>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(passenger);
    EXPECT_EQ(passenger->nameL()->text(), "周晴");
    auto total = ui::query::find<ui::Label>(payment->view(), "total");
    ASSERT_TRUE(total);
    // One label joins the total and the head count: three people at 260 make 780.
    EXPECT_EQ(total->text(), "总价:￥780(3人)");
    EXPECT_TRUE(render::snapshotScreen("ship_order_payment", goldenOptions()));
}

// All three results leave the screen where it is. Success says nothing, while failure and
// cancelling share one toast.
TEST_F(ShipOrderPaymentTest, AlipayGetsTheSignedOrderAndTheScreenStaysWhateverItAnswers) {
    struct Case {
        std::string_view result;
        const char* toasts;
    };
    const Case cases[] = {{sdk::kAlipayResultSuccess, ""},
                          {sdk::kAlipayResultFailed, "支付失败！|"},
                          {sdk::kAlipayResultCancelled, "支付失败！|"}};
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    const std::string bill = payment->model()->BILL_ID;
    auto& alipay = sdk::AlipayClient::defaultService();
    // Without the Alipay application there is no return URL to play back; the result set below
    // arrives as the loop settles.
    alipay.setAppInstalled(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.result));
        // Each round starts with clean records: exactly one body is expected below, and
        // firstLogged would otherwise find the first round's event. The client's orders are not
        // cleared, which is why the newest is read with back().
        server.clearLog();
        sdk::StandInLog::shared().clear();
        sdk::Toast::clearRecord();
        alipay.setNextResult(std::string(c.result));
        pay(*payment, "支付宝");
        EXPECT_EQ(bodiesOf(kOrderPostPath),
                  (std::vector<base::Value>{base::Value(base::Dictionary{{"payType", "1"}, {"BILL_ID", bill}})}));
        EXPECT_FALSE(payment->payUrl().empty());
        // The client must get the string exactly as the screen keeps it in payUrl.
        EXPECT_EQ(alipay.orders().back(), payment->payUrl());
        EXPECT_EQ(stringObjectForKey(firstLogged("alipayPayOrder"), "fromScheme"), "LMPayAliPay");
        // pay() has already settled the request. This second wait is for the client's answer,
        // which brings the toast.
        settleRequests();
        EXPECT_EQ(toasts(), c.toasts);
        // The screen neither asks for the order again nor leaves.
        EXPECT_TRUE(requestsFor(kOrderListPath).empty());
        EXPECT_FALSE(payment->publicProgress()->isShowing());
        EXPECT_EQ(top(), payment);
    }
}

TEST_F(ShipOrderPaymentTest, UnionPayStartsWithTheSnAndTheScreenStaysWhenTheUserComesBack) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    const std::string bill = payment->model()->BILL_ID;
    pay(*payment, "银联支付");
    EXPECT_EQ(bodiesOf(kOrderPostPath),
              (std::vector<base::Value>{base::Value(base::Dictionary{{"payType", "2"}, {"BILL_ID", bill}})}));
    // The transaction number is the service's "sn" for the order's payment.
    auto& unionPay = sdk::UnionPayClient::shared();
    // The count is checked first because the next lines index the list.
    ASSERT_EQ(unionPay.transactions().size(), 1u);
    EXPECT_FALSE(unionPay.transactions()[0].empty());
    EXPECT_EQ(unionPay.transactions()[0], payment->payUrl());
    const base::Value start = firstLogged("unionPayStart");
    EXPECT_EQ(stringObjectForKey(start, "fromScheme"), "QVOstrelTV");
    EXPECT_EQ(stringObjectForKey(start, "mode"), "00");

    // Coming back to the application must not by itself reload the order, leave the screen or show
    // a message.
    returnToTheApplication();
    settleRequests();
    EXPECT_TRUE(requestsFor(kOrderListPath).empty());
    EXPECT_EQ(top(), payment);
    EXPECT_TRUE(toasts().empty());

    // The service has nothing left to pay: an empty string starts nothing.
    server.route("host.new", "POST", kOrderPostPath,
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"sign":{"sn":""}}})"));
    pay(*payment, "银联支付");
    EXPECT_EQ(toasts(), "支付链接不能为空|");
    // Still the one transaction from the first payment, so the empty "sn" did not reach the
    // client.
    EXPECT_EQ(unionPay.transactions().size(), 1u);
}

// Here "sign" is null instead of an object with an empty "sn", and it ends in the same toast. The
// progress display must go as well, or the screen would look busy for good.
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

// A successful cancel goes back to the first screen and not just one step, so the form below the
// payment goes too and three screens become one.
TEST_F(ShipOrderPaymentTest, CancellingTheOrderReturnsToTheShipTabsFirstScreen) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    const std::string bill = payment->model()->BILL_ID;
    // Kept before the cancel, to compare the very same screen object afterwards.
    auto root = navigation->viewControllers().front();
    payment->cancelOrderRequest();
    settleRequests();
    EXPECT_EQ(bodiesOf(kOrderCancelPath),
              (std::vector<base::Value>{base::Value(base::Dictionary{{"uid", kUser}, {"BILL_ID", bill}})}));
    EXPECT_EQ(top(), root);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// A refused cancel shows nothing to the user, neither a toast nor an alert, unlike a refused
// payment request, which does toast.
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
    // The user is taken away only now, because placing the order that opens this screen needs one.
    signInUnusable("(null)");
    payment->cancelOrderRequest();
    finishTransitions();
    EXPECT_TRUE(presentedSignIn());
    settleRequests();
    EXPECT_TRUE(requestsFor(kOrderCancelPath).empty());
}

// The toast carries the engine's own error text and not the reply's "订单已超时". Both buttons share
// this path.
TEST_F(ShipOrderPaymentTest, ARefusedPaymentRequestToastsTheEnginesErrorAndStartsNoClient) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    server.route("host.new", "POST", kOrderPostPath,
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"订单已超时","data":null})"));
    for (const char* button : {"支付宝", "银联支付"}) {
        SCOPED_TRACE(button);
        // Without this the second round would see two toasts.
        sdk::Toast::clearRecord();
        pay(*payment, button);
        // The engine's error for a refused reply, described as it describes itself.
        const fnd::Error refused(ServerSettings::value(ServerSettings::kNewHost),
                                 QVHTTPRequestOperation::kReplyErrorCode);
        EXPECT_EQ(toasts(), refused.localizedDescription() + "|");
        EXPECT_FALSE(payment->publicProgress()->isShowing());
        // No payment string is kept from a refused reply, so there is nothing to start a client
        // with.
        EXPECT_TRUE(payment->payUrl().empty());
        EXPECT_EQ(top(), payment);
    }
    EXPECT_TRUE(sdk::AlipayClient::defaultService().orders().empty());
    EXPECT_TRUE(sdk::UnionPayClient::shared().transactions().empty());
}

// The request outlives the screen. Its reply must neither keep the screen alive nor start a
// payment for a user who has left.
TEST_F(ShipOrderPaymentTest, APaymentStringArrivingAfterTheScreenHasGoneStartsNothing) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    // Watches the screen's lifetime without prolonging it.
    const std::weak_ptr<QVShipPassageOrderViewController> gone = payment;
    // Called directly, because pay() would settle the request and leave no time to close the
    // screen in between.
    payment->aliPayRequest(QVShipPassageOrderViewController::kAlipayType);
    navigation->popViewControllerAnimated(ui::Animated::No);
    // Drops the test's own reference, which would otherwise keep the screen alive after the pop.
    payment.reset();
    settleRequests();
    // The request did go out, so the silence below is due to the closed screen and not to a
    // request that was never sent.
    ASSERT_EQ(requestsFor(kOrderPostPath).size(), 1u);
    ASSERT_TRUE(gone.expired());
    EXPECT_TRUE(sdk::AlipayClient::defaultService().orders().empty());
    EXPECT_TRUE(toasts().empty());
}

TEST_F(ShipOrderPaymentTest, AnAlipayResultComingBackAfterTheScreenHasGoneSaysNothing) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    auto& alipay = sdk::AlipayClient::defaultService();
    // With the application installed the result waits for its return URL, which gives the test
    // time to leave the screen first.
    alipay.setAppInstalled(true);
    alipay.setNextResult(std::string(sdk::kAlipayResultFailed));
    pay(*payment, "支付宝");
    ASSERT_EQ(alipay.orders().size(), 1u);
    const auto returnURL = alipay.pendingReturnURL();
    ASSERT_TRUE(returnURL);

    // The user leaves the payment screen before the Alipay application
    // comes back with its answer.
    const std::weak_ptr<QVShipPassageOrderViewController> gone = payment;
    navigation->popViewControllerAnimated(ui::Animated::No);
    payment.reset();
    settleRequests();
    ASSERT_TRUE(gone.expired());
    // Forgets earlier toasts, so that only what the late answer causes is counted.
    sdk::Toast::clearRecord();
    alipay.processOrderWithPaymentResult(*returnURL, nullptr);
    settleRequests();
    // The payment has ended, so the answer was really taken in; the missing toast does not come
    // from an ignored URL.
    EXPECT_FALSE(alipay.isPaymentPending());
    EXPECT_TRUE(toasts().empty());
}
