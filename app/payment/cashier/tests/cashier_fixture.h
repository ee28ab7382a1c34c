#pragma once

// The fixture of the cashier's tests: the kit's screen fixture with the
// cashier's pictures and an information file with the URL type "AliPay" as
// the bundle, the local backend on port 0 with every host mapped to it,
// the payment clients and the URL opener reset, and a caller's screen in
// the key window over which the cashier is presented.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/LMPayDelegate.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/network/ServerSettings.h"
#include "app/payment/cashier/LMPay.h"
#include "app/payment/cashier/LMPayHTTPRequest.h"
#include "app/payment/cashier/LMPayViewController.h"
#include "app/util/AuthBase64.h"
#include "app/util/AuthcodeKeys.h"
#include "backend/Server.h"
#include "platform/base/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/HostMap.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/sdk/payment/AlipayClient.h"
#include "platform/sdk/payment/UnionPayClient.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace cashier_test {

inline constexpr const char* kAlipayScheme = "LMPayAliPay";

// What the caller hears, and whether the cashier had gone by then.
class RecordingPayDelegate : public LMPayDelegate {
public:
    explicit RecordingPayDelegate(std::weak_ptr<ui::ViewController> presenter) : presenter_(std::move(presenter)) {}
    void lmpayResult(long result) override {
        results.push_back(result);
        auto presenter = presenter_.lock();
        cashierGoneWhenTold.push_back(presenter && !presenter->presentedViewController());
    }
    std::vector<long> results;
    std::vector<bool> cashierGoneWhenTold;

private:
    std::weak_ptr<ui::ViewController> presenter_;
};

// The reply of the pay-source request with the sources given as JSON.
inline std::string banksReply(const std::string& banks) {
    return R"({"errorCode":0,"errorMsg":"","data":{"banks":[)" + banks + "]}}";
}
inline constexpr const char* kAlipaySource =
    R"({"id":"2","bank_name":"支付宝","content":"推荐有支付宝账号的用户使用","ico_url":"http://pay.quvimarsk.test:8090/ico/alipay.png","open_type":"sdk"})";
inline constexpr const char* kUnionPaySource =
    R"({"id":"4","bank_name":"银联支付","content":"支持储蓄卡和信用卡","ico_url":"http://pay.quvimarsk.test:8090/ico/unionpay.png","open_type":"sdk"})";
inline constexpr const char* kBankSource =
    R"({"id":"11","bank_name":"Belvo银行","content":"Belvo银行网上支付","ico_url":"http://pay.quvimarsk.test:8090/ico/belvo.png","open_type":"web"})";

class CashierTest : public kit_test::ScreenTest {
protected:
    void SetUp() override {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        writeBundle(makeAppPicturesFolder(QV_RESOURCES_DIR));
        openAppScreen(bundlePath);
        presenter = ui::ViewController::create();
        window->setRootViewController(presenter);
        ASSERT_TRUE(loop.settle());
    }

    void TearDown() override {
        loop.advance(1);
        loop.settle();
        presenter.reset();
        kit_test::ScreenTest::TearDown();
        resetState();
    }

    void resetState() override {
        kit_test::ScreenTest::resetState();
        ScreenTable::resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::AlipayClient::defaultService().resetForTesting();
        sdk::UnionPayClient::shared().resetForTesting();
        sdk::OpenURL::reset();
        sdk::OpenURL::install();
        sdk::ImageCache::sharedImageCache().clearMemory();
    }

    // A bundle of the application's pictures with an information file of
    // the test's own URL types, and the source icons served by the payment
    // host.
    void writeBundle(const std::string& folder) {
        const base::Array urlTypes{base::Value(base::Dictionary{
            {"CFBundleURLName", "AliPay"}, {"CFBundleURLSchemes", base::Array{base::Value(kAlipayScheme)}}})};
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(base::Dictionary{{"CFBundleURLTypes", urlTypes}}),
                                                 folder + "/Info.plist", fnd::Atomically::Yes));
        for (const auto& [name, colour] : std::vector<std::pair<std::string, ui::Color>>{
                 {"alipay", ui::Color::rgb255(0, 160, 233)},
                 {"unionpay", ui::Color::rgb255(220, 30, 50)},
                 {"belvo", ui::Color::rgb255(30, 120, 70)}}) {
            server.route("host.pay", "GET", "/ico/" + name + ".png",
                         backend::Reply{.contentType = "image/png",
                                        .body = *ui::Image::filled(80, 80, colour, 2.0)->pngRepresentation()});
        }
    }

    // An order token as the mall or the coach check hands it over.
    static std::string tokenFor(const std::string& json) {
        const auto token = AuthBase64::authCodeEncoded(json, AuthcodeKeys::cashierTokenKey());
        EXPECT_TRUE(token);
        return token.value_or("");
    }
    static std::string orderToken(const std::string& paySn = "P2026121400017", const std::string& amount = "12345678") {
        return tokenFor(R"({"pay_sn":")" + paySn + R"(","order_title":"宁波—杭州 汽车票","total_amount":)" + amount + "}");
    }

    // The payment host answers the pay-source request with `reply`.
    void answerPaySources(const std::string& reply) {
        server.route("host.pay", "POST", LMPayHTTPRequest::kPaySourcesPath, backend::Reply::json(reply));
    }
    // The payment host answers a purchase with the authcode text of
    // `payment` (JSON) under the cashier key.
    void answerPurchase(const std::string& payment) {
        const std::string reply = R"({"errorCode":0,"errorMsg":"","data":{"data":")" + tokenFor(payment) + R"("}})";
        server.route("host.pay", "POST", LMPayHTTPRequest::kPurchasePath, backend::Reply::json(reply));
    }

    // The cashier presented over the caller's screen as LMPay::startPay
    // does it, with its list arrived.
    std::shared_ptr<LMPayViewController> startCashier(const std::string& token,
                                                      std::shared_ptr<base::Object> payDelegate) {
        const std::size_t seen = server.requests().size();
        EXPECT_TRUE(LMPay::startPay(token, presenter, std::move(payDelegate)));
        loop.advance(1);
        EXPECT_TRUE(server.waitForRequests(seen + 1, std::chrono::seconds(10)));
        EXPECT_TRUE(loop.settle());
        return shownCashier();
    }
    std::shared_ptr<LMPayViewController> startCashier(const std::string& token) {
        delegate = std::make_shared<RecordingPayDelegate>(presenter);
        return startCashier(token, delegate);
    }

    std::shared_ptr<LMPayViewController> shownCashier() const {
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(presenter->presentedViewController());
        if (!navigation || navigation->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<LMPayViewController>(navigation->viewControllers().front());
    }
    std::shared_ptr<ui::NavigationController> cashierNavigation() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(presenter->presentedViewController());
    }

    // Lets the transitions end.
    void finishTransitions() {
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
    }

    // The house alert on screen: its title and message.
    std::optional<std::pair<std::string, std::string>> shownAlert() const {
        auto alert = ui::query::find<QVAlertView>(window);
        if (!alert) return std::nullopt;
        return std::make_pair(alert->titleLabel() ? alert->titleLabel()->text() : std::string(),
                              alert->messageLabel() ? alert->messageLabel()->text() : std::string());
    }
    // Taps the alert's button with that title.
    bool tapAlertButton(const std::string& title) {
        auto alert = ui::query::find<QVAlertView>(window);
        if (!alert) return false;
        for (const auto& button : alert->buttons()) {
            if (button->titleForState(ui::ControlState::Normal).value_or("") == title) {
                alert->buttonClicked(*button);
                return true;
            }
        }
        return false;
    }

    // The bodies the payment host saw for a path, parsed.
    std::vector<base::Dictionary> bodiesFor(const std::string& path) const {
        std::vector<base::Dictionary> bodies;
        for (const auto& request : server.requests()) {
            if (request.path() != path) continue;
            auto parsed = base::json::parse(request.body);
            bodies.push_back(parsed && parsed->asDictionary() ? *parsed->asDictionary() : base::Dictionary{});
        }
        return bodies;
    }

    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<ui::ViewController> presenter;
    std::shared_ptr<RecordingPayDelegate> delegate;
};

}  // namespace cashier_test
