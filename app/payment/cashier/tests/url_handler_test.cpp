// The cashier's part of the open-URL chain and the URL-type lookup.

#include <gtest/gtest.h>

#include <string>

#include "app/payment/cashier/LMPayURLHandler.h"
#include "app/payment/cashier/LMPayUtil.h"
#include "cashier_fixture.h"

using namespace cashier_test;

namespace {

// Sets up the application with two receivers for an incoming address: the shell's delegate, which
// passes it to the Alipay client, and the cashier's handler added to the chain. The tests read the
// payment entries of the shared log to see who handed on what, and in which order.
class URLHandlerTest : public CashierTest {
protected:
    // The shell's own handler, as it will be: every address but the QQ
    // callback goes to the Alipay client's payment-result processing.
    class ShellDelegate : public ui::ApplicationDelegate {
    public:
        // Answers no even after handing the address on. The cashier's handler still gets its turn
        // after that answer, which is why one return can reach the client twice.
        bool openURL(ui::Application&, const std::string& url, const std::string&, const base::Value&) override {
            sdk::AlipayClient::defaultService().processOrderWithPaymentResult(url, {});
            return false;
        }
    };

    void SetUp() override {
        CashierTest::SetUp();
        ui::Application::shared().setDelegate(shellDelegate);
        ui::Application::shared().addOpenURLHandler(&LMPayURLHandler::lmpay_application);
    }

    std::vector<std::string> alipayCalls() const { return sdk::StandInLog::shared().names("payment"); }

    std::shared_ptr<ShellDelegate> shellDelegate = std::make_shared<ShellDelegate>();
};

TEST_F(URLHandlerTest, AnAlipayPaymentReturnReachesTheClientOnceThoughHandedOverTwice) {
    int results = 0;
    // The order has to be started first, since the return address is asked for the payment that is
    // still pending.
    sdk::AlipayClient::defaultService().payOrder("order", kAlipayScheme, [&](const base::Dictionary&) { ++results; });
    const auto url = sdk::AlipayClient::defaultService().pendingReturnURL();
    ASSERT_TRUE(url);
    // Removes what starting the order logged, so only the handling of the return is compared
    // below.
    sdk::StandInLog::shared().clear();
    // The application answers what its own handler answered.
    EXPECT_FALSE(ui::Application::shared().openIncomingURL(*url));
    // The callback may come through the main loop, so the loop is settled before the results are
    // counted.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(results, 1);
    // Both receivers call the client, but only one result lies between the two calls: the first
    // hand-over completes the order and the second finds nothing left to report.
    EXPECT_EQ(alipayCalls(),
              (std::vector<std::string>{"alipayProcessOrderResult", "alipayResult", "alipayProcessOrderResult"}));
}

TEST_F(URLHandlerTest, EachReturnAddressGoesWhereItBelongs) {
    struct Case {
        std::string url;
        std::vector<std::string> calls;  // after the shell's own hand-over
    };
    const std::string wechat = ServerSettings::value(ServerSettings::kWechatPayAppId);
    // Within the Alipay scheme the host decides: platformapi goes to the authorisation result,
    // safepay to the order result, and another host is not handed on by the cashier.
    const Case cases[] = {
        {std::string(kAlipayScheme) + "://platformapi/?resultStatus=9000", {"alipayProcessAuthResult"}},
        {std::string(kAlipayScheme) + "://safepay/?resultStatus=9000", {"alipayProcessOrderResult"}},
        {std::string(kAlipayScheme) + "://other/?x=1", {}},
        {wechat + "://pay/?returnKey=&ret=0", {}},
        // A WeChat mark wins over an Alipay scheme in the same address.
        {wechat + "://pay/?from=" + kAlipayScheme + "://safepay", {}},
        {"quvimarsk://news", {}},
    };
    for (const auto& c : cases) {
        sdk::StandInLog::shared().clear();
        // The shell's own answer (no) is the application's answer.
        EXPECT_FALSE(ui::Application::shared().openIncomingURL(c.url)) << c.url;
        auto calls = alipayCalls();
        // Has to be an assertion that stops the test, because front() and begin() are used next
        // and an empty list has no first element.
        ASSERT_FALSE(calls.empty()) << "the shell's handler ran first: " << c.url;
        EXPECT_EQ(calls.front(), "alipayProcessOrderResult");
        // Takes off the shell's own call, so what remains is the cashier handler's work. For
        // safepay the log holds two equal entries and one is left.
        calls.erase(calls.begin());
        EXPECT_EQ(calls, c.calls) << c.url;
    }
}

TEST_F(URLHandlerTest, WithoutAnAlipayURLTypeNothingIsHandedOn) {
    fnd::writePropertyListToFile(base::Value(base::Dictionary{}), bundlePath + "/Info.plist", fnd::Atomically::Yes);
    // The path is set again after the file is written, so that the lookup works from the new
    // property list, which has no URL types.
    fnd::Bundle::setMainBundlePath(bundlePath);
    EXPECT_FALSE(LMPayUtil::readURLSchemePlist("AliPay"));
    // Called directly, because through the application the shell's answer would hide the handler's
    // own. With the URL type missing, even a safepay address is declined.
    EXPECT_FALSE(LMPayURLHandler::lmpay_application(std::string(kAlipayScheme) + "://safepay/?a=1", {}, {}));
}

TEST_F(URLHandlerTest, TheURLTypeIsFoundByNameWithoutRegardToCase) {
    // Two entries match "AliPay" when case is ignored. The earlier one wins, and within it the
    // first scheme, so the answer is "first" and neither "second" nor "later".
    const base::Array urlTypes{
        base::Value(base::Dictionary{{"CFBundleURLName", "weixin"}, {"CFBundleURLSchemes", base::Array{"wxabc"}}}),
        base::Value(base::Dictionary{{"CFBundleURLName", "ALIPAY"},
                                     {"CFBundleURLSchemes", base::Array{"first", "second"}}}),
        base::Value(base::Dictionary{{"CFBundleURLName", "alipay"}, {"CFBundleURLSchemes", base::Array{"later"}}}),
    };
    ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(base::Dictionary{{"CFBundleURLTypes", urlTypes}}),
                                             bundlePath + "/Info.plist", fnd::Atomically::Yes));
    fnd::Bundle::setMainBundlePath(bundlePath);
    EXPECT_EQ(LMPayUtil::readURLSchemePlist("AliPay"), "first");
    EXPECT_EQ(LMPayUtil::readURLSchemePlist("WeiXin"), "wxabc");
    EXPECT_FALSE(LMPayUtil::readURLSchemePlist("UnionPay"));
}

}  // namespace
