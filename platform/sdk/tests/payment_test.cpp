/*
 * Drives the Alipay, UnionPay and WeChat Pay clients through whole payments, and checks that
 * return URLs can be written and read back. A test usually sets the next result, starts a payment,
 * takes the pending return URL and feeds it back, either through the application's URL handlers or
 * straight to the client. Callbacks and delegates are checked after the main loop has been run.
 * The clients, the application and the log are shared objects that outlive a test, so the fixture
 * has to reset them around each one.
 */
#include "platform/sdk/payment/AlipayClient.h"
#include "platform/sdk/payment/ReturnURL.h"
#include "platform/sdk/payment/UnionPayClient.h"
#include "platform/sdk/payment/WeChatPayClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/StandInLog.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controllers/ViewController.h"

namespace {

using sdk::AlipayClient;
using sdk::UnionPayClient;
using sdk::WeChatPayClient;

class PaymentTest : public ::testing::Test {
protected:
    // The reset happens in the constructor body, after the members below are built, and again in
    // the destructor body, before they are destroyed. The clients are therefore cleared while the
    // loop still exists, and a test that stops at a failed assertion leaves no waiting payment to
    // the next one.
    PaymentTest() { reset(); }
    ~PaymentTest() override { reset(); }
    static void reset() {
        AlipayClient::defaultService().resetForTesting();
        UnionPayClient::shared().resetForTesting();
        WeChatPayClient::shared().resetForTesting();
        ui::Application::resetForTesting();
        sdk::StandInLog::shared().clear();
    }

    testkit::MainLoop loop;
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
};

TEST_F(PaymentTest, AnAlipayResultComesBackThroughTheURLHandlerToThePaymentsCallbackOnce) {
    // The application passes every incoming URL to the result processing,
    // and a cashier extension does it a second time.
    for (int i = 0; i < 2; ++i) {
        // The callback handed over here is deliberately empty. A status can reach the test only
        // through the callback given to payOrder, which is the delivery being checked.
        ui::Application::shared().addOpenURLHandler([](const std::string& url, const std::string&, const base::Value&) {
            AlipayClient::defaultService().processOrderWithPaymentResult(url, [](const base::Dictionary&) {});
            return false;
        });
    }
    std::vector<std::string> statuses;
    // The result has to be set before payOrder, because it is what the payment started next will
    // answer with.
    AlipayClient::defaultService().setNextResult("9000", "ok", "signed");
    AlipayClient::defaultService().payOrder("partner=\"2088\"&sign=\"x\"", "LMPayAliPay",
                                            [&](const base::Dictionary& r) { statuses.push_back(*r.findString("resultStatus")); });
    loop.runUntilIdle();
    EXPECT_TRUE(statuses.empty());  // still in the Alipay application

    const auto url = AlipayClient::defaultService().pendingReturnURL();
    ASSERT_TRUE(url);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the URL begins with this scheme and host.
    EXPECT_EQ(url->rfind("LMPayAliPay://safepay", 0), 0u);
    // Two openings with two handlers each can process the same result up to four times. The single
    // status expected below shows that the first match ends the payment and the later ones find
    // nothing waiting.
    ui::Application::shared().openIncomingURL(*url);
    ui::Application::shared().openIncomingURL(*url);
    loop.runUntilIdle();
    EXPECT_EQ(statuses, (std::vector<std::string>{"9000"}));
    EXPECT_FALSE(AlipayClient::defaultService().isPaymentPending());
    EXPECT_EQ(AlipayClient::defaultService().orders(), (std::vector<std::string>{"partner=\"2088\"&sign=\"x\""}));
}

TEST_F(PaymentTest, AlipayIgnoresResultURLsNoPaymentWaitsFor) {
    int calls = 0;
    auto count = [&](const base::Dictionary&) { ++calls; };
    // Nothing started: a made-up success is ignored.
    AlipayClient::defaultService().processOrderWithPaymentResult("LMPayAliPay://safepay/?resultStatus=9000", count);
    // From here a payment is waiting, and it shares its callback with the direct calls. A wrong
    // answer by either route would therefore raise the same counter.
    AlipayClient::defaultService().payOrder("order", "LMPayAliPay", count);
    // Another scheme or another host does not end it either.
    AlipayClient::defaultService().processOrderWithPaymentResult("Other://safepay/?resultStatus=9000", count);
    // The scheme is right here, but the host is platformapi where the payment's return URL uses
    // safepay. Neither the order processing nor the auth processing may take it as the payment's
    // result.
    AlipayClient::defaultService().processOrderWithPaymentResult("LMPayAliPay://platformapi/?resultStatus=9000", count);
    AlipayClient::defaultService().processAuthResult("LMPayAliPay://platformapi/?resultStatus=9000", count);
    // Answers may be queued, so the counter says something only after the loop has been drained.
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(AlipayClient::defaultService().isPaymentPending());
}

TEST_F(PaymentTest, AlipayPaysInPlaceWithoutTheAppAndAnswersBadOrdersAndSupersededPayments) {
    std::vector<std::string> statuses;
    auto record = [&](const base::Dictionary& r) { statuses.push_back(*r.findString("resultStatus")); };
    AlipayClient::defaultService().payOrder("", "LMPayAliPay", record);
    AlipayClient::defaultService().payOrder("first", "LMPayAliPay", record);
    // With the application missing, the next payment is completed by the main loop alone. No
    // return URL is opened in this test.
    AlipayClient::defaultService().setAppInstalled(false);
    // This is the same code that the superseded first payment gets. The two are told apart in the
    // list by their number, not by their value: a lost answer would leave only one 6001.
    AlipayClient::defaultService().setNextResult("6001");
    AlipayClient::defaultService().payOrder("second", "LMPayAliPay", record);
    loop.runUntilIdle();
    // Bad order, the waiting first payment given up, the second one's result.
    EXPECT_EQ(statuses, (std::vector<std::string>{"4000", "6001", "6001"}));
    EXPECT_FALSE(AlipayClient::defaultService().isPaymentPending());
}

// Keeps the results in the order of delivery, so a test can check both how many answers came and
// which payment was answered first.
class UnionPayRecorder : public sdk::UnionPayDelegate {
public:
    void paymentResult(const std::string& result) override { results.push_back(result); }
    std::vector<std::string> results;
};

TEST_F(PaymentTest, TheUnionPayPluginTellsItsDelegateAndRefusesBadStarts) {
    auto delegate = std::make_shared<UnionPayRecorder>();
    EXPECT_FALSE(UnionPayClient::shared().startPay("", "00", screen, delegate));
    // Everything but the mode is valid here. The modes accepted further down are "00" and "01".
    EXPECT_FALSE(UnionPayClient::shared().startPay("tn1", "02", screen, delegate));
    // A missing controller to present from is refused as well, even though the transaction and the
    // mode are good.
    EXPECT_FALSE(UnionPayClient::shared().startPay("tn1", "00", nullptr, delegate));
    // The set result serves one payment only: tn1 ends with "cancel", and tn2, started without a
    // new setting, ends with "success".
    UnionPayClient::shared().setNextResult("cancel");
    EXPECT_TRUE(UnionPayClient::shared().startPay("tn1", "00", screen, delegate));
    EXPECT_TRUE(UnionPayClient::shared().startPay("tn2", "01", screen, delegate));
    loop.runUntilIdle();
    EXPECT_EQ(delegate->results, (std::vector<std::string>{"cancel", "success"}));
    // Only accepted starts are recorded, so the three refused calls leave no entry.
    EXPECT_EQ(UnionPayClient::shared().transactions(), (std::vector<std::string>{"tn1", "tn2"}));
}

TEST_F(PaymentTest, TheUnionPayHandOffEndsThroughItsReturnURL) {
    std::vector<std::string> codes;
    // The handler passes on the client's own verdict, so the return value of openIncomingURL below
    // tells whether the client took the URL.
    ui::Application::shared().addOpenURLHandler([&](const std::string& url, const std::string&, const base::Value&) {
        return UnionPayClient::shared().handlePaymentResult(
            url, [&](const std::string& code, const base::Dictionary&) { codes.push_back(code); });
    });
    UnionPayClient::shared().setNextResult("fail");
    ASSERT_TRUE(UnionPayClient::shared().startPay("tn9", "QVOstrelTV", "00", screen));
    const auto url = UnionPayClient::shared().pendingReturnURL();
    ASSERT_TRUE(url);
    // The scheme matches but the host does not, so the URL is refused in spite of its success
    // code, and the payment goes on waiting for the real one.
    EXPECT_FALSE(ui::Application::shared().openIncomingURL("QVOstrelTV://elsewhere?code=success"));
    EXPECT_TRUE(ui::Application::shared().openIncomingURL(*url));
    // The first delivery ended the payment, so the same URL is no longer recognised.
    EXPECT_FALSE(ui::Application::shared().openIncomingURL(*url));
    loop.runUntilIdle();
    EXPECT_EQ(codes, (std::vector<std::string>{"fail"}));
}

// Keeps just the error code of each response, in the order of arrival.
class WeChatRecorder : public sdk::WeChatApiDelegate {
public:
    void onResp(const sdk::PayResp& response) override { codes.push_back(response.errCode); }
    std::vector<int> codes;
};

TEST_F(PaymentTest, AWeChatPaymentNeedsRegistrationAndAFullRequestAndAnswersThroughItsURL) {
    const sdk::PayReq request{"1234567890", "wx2016prepay", "Sign=WXPay", "nonce", 1709254800, "0a1b"};
    EXPECT_FALSE(WeChatPayClient::shared().sendReq(request));  // not registered
    ASSERT_TRUE(WeChatPayClient::shared().registerApp("wx0123456789abcdef"));
    // A copy that differs in the signature alone, so the refusal can have no other cause.
    sdk::PayReq unsigned_ = request;
    unsigned_.sign.clear();
    EXPECT_FALSE(WeChatPayClient::shared().sendReq(unsigned_));
    WeChatPayClient::shared().setAppInstalled(false);
    EXPECT_FALSE(WeChatPayClient::shared().sendReq(request));
    // Put back before the accepted request, since sendReq refuses while the application counts as
    // missing.
    WeChatPayClient::shared().setAppInstalled(true);

    WeChatPayClient::shared().setNextErrCode(sdk::kWXErrCodeUserCancel);
    ASSERT_TRUE(WeChatPayClient::shared().sendReq(request));
    // The three refused requests are not in the record; only the accepted one is.
    EXPECT_EQ(WeChatPayClient::shared().requests(), (std::vector<sdk::PayReq>{request}));
    const auto url = WeChatPayClient::shared().pendingReturnURL();
    ASSERT_TRUE(url);
    // The return URL's scheme is the app id given to registerApp, so an answer can be matched to
    // the registered application.
    EXPECT_EQ(url->rfind("wx0123456789abcdef://pay/?", 0), 0u);

    auto delegate = std::make_shared<WeChatRecorder>();
    // A foreign scheme is turned away and leaves the payment pending, since the next call can
    // still answer it.
    EXPECT_FALSE(WeChatPayClient::shared().handleOpenURL("wxffff://pay/?ret=0", delegate));
    EXPECT_TRUE(WeChatPayClient::shared().handleOpenURL(*url, delegate));
    EXPECT_TRUE(WeChatPayClient::shared().handleOpenURL(*url, delegate));  // ours, but answered already
    loop.runUntilIdle();
    // The URL was accepted twice but produced one response: the return value says whose URL it is,
    // not whether a response follows.
    EXPECT_EQ(delegate->codes, (std::vector<int>{sdk::kWXErrCodeUserCancel}));
}

// The values contain characters that have a meaning in a URL, such as &, =, ?, # and %, along with
// non-ASCII text. Without escaping in text() and unescaping in parse(), "more=1" would turn into
// an item of its own and everything after # would be cut off.
TEST(ReturnURL, ValuesSurviveTheRoundTrip) {
    const sdk::ReturnURL url{"LMPayAliPay", "safepay",
                             base::Dictionary{{"memo", "用户中途取消 & more=1"}, {"result", "a?b#c%d"}, {"n", 7}}};
    const auto parsed = sdk::ReturnURL::parse(url.text());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->scheme, "LMPayAliPay");
    EXPECT_EQ(parsed->host, "safepay");
    EXPECT_EQ(*parsed->items.findString("memo"), "用户中途取消 & more=1");
    EXPECT_EQ(*parsed->items.findString("result"), "a?b#c%d");
    // A query carries only text, so the number 7 comes back as the string "7".
    EXPECT_EQ(*parsed->items.findString("n"), "7");

    // In turn: no separator after the scheme, nothing in front of the separator, and an escape
    // whose digits are not hexadecimal.
    for (const char* bad : {"no scheme", "://host", "x://h?a=%zz"}) EXPECT_FALSE(sdk::ReturnURL::parse(bad)) << bad;
}

}  // namespace
