// The mall container against the local backend's mall page: the shop
// module's signed address and the "0021" user agent, the "login", "pay" and
// "close" bridge actions, the cashier's result loaded on the shop's return
// address, and the mall-host rules for the user's login and that address.

#include <gtest/gtest.h>

#include <regex>
#include <tuple>

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/nav/LMPayDelegate.h"
#include "app/shell/ShellScreens.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/tests/shell_fixture.h"
#include "app/shell/web/LMMallWebView.h"
#include "app/util/AuthBase64.h"
#include "app/util/AuthcodeKeys.h"
#include "app/util/TextURLConversions.h"
#include "backend/MallShop.h"
#include "backend/Payments.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/web/PageFixtures.h"

namespace {

// Already carries a query, so a result is joined to it with "&" and not "?". It lies on the mall
// host, which is what lets a cashier result load it.
constexpr const char* kReturnAddress = "http://mall.quvimarsk.test/mobile/respond.php?code=lmpay";

class MallTest : public shell_test::ShellTest {
protected:
    // The base fixture is set up first, then the shell's screens are registered, and only then is
    // the presenter opened. The cashier's maker captures the fixture itself, so it must not run
    // once the test object is gone.
    void SetUp() override {
        shell_test::ShellTest::SetUp();
        registerShellScreens();
        // The cashier lies above the shell: a stand-in keeps what it was
        // given, and the tests play its result.
        ScreenTable::registerMaker("LMPayViewController", [this](const ScreenTable::Properties& properties) {
            cashierProperties = properties;
            return ui::ViewController::create();
        });
        openPresenter();
    }

    // The mall as the shop module opens it, its first page loaded.
    std::shared_ptr<LMMallWebView> openMall() {
        // Goes through the push model instead of building the mall directly, so the address it
        // loads is the one the opener makes. Tests that need a user's login in that address call
        // signIn before this.
        HomePushModel::pushNextControllerWithDic(base::Dictionary{{"opentype", "0"}, {"openlink", "shop"}}, presenter);
        finishTransitions();
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        // A function that returns a value cannot use ASSERT, so a failure here is recorded and
        // null is returned. Callers repeat the check with ASSERT_NE before they use the mall.
        EXPECT_NE(stack, nullptr);
        auto mall = stack ? std::dynamic_pointer_cast<LMMallWebView>(stack->viewControllers().front()) : nullptr;
        EXPECT_NE(mall, nullptr);
        if (mall) waitForLoad(mall->webview());
        return mall;
    }

    // The screen presented over the mall, inside the navigation controller
    // it came in.
    static std::shared_ptr<ui::ViewController> overMall(LMMallWebView& mall) {
        // Null both when the mall is in no navigation controller and when nothing is presented, so
        // a null answer serves as the proof that an action opened no screen.
        auto stack = mall.navigationController();
        return stack ? stack->presentedViewController() : nullptr;
    }
    template <class Screen>
    static std::shared_ptr<Screen> presentedOver(LMMallWebView& mall) {
        // Matches only a Screen that is the first controller of a navigation controller of its
        // own. A bare screen, or one of another type, gives null.
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(overMall(mall));
        return stack ? std::dynamic_pointer_cast<Screen>(stack->viewControllers().front()) : nullptr;
    }

    // The login text a "code=" in the target carries; nothing without one.
    static std::optional<std::string> loginTextIn(const std::string& target) { return signInTextIn(target, "code="); }

    // Encodes under the web login key, the key the pay test decodes with. A failed encoding
    // becomes an empty token instead of stopping the test.
    static std::string orderToken(const std::string& json) {
        return AuthBase64::authCodeEncoded(json, AuthcodeKeys::webLoginKey()).value_or("");
    }

    // Page fixtures are reached through static calls, not through this object, so pages set by one
    // test would otherwise stay for the next.
    void resetState() override {
        shell_test::ShellTest::resetState();
        web::PageFixtures::clear();
    }

    // The bridge request of an action, on `host` ("" for a link relative to
    // the page).
    static std::string bridgeLink(const std::string& action, const std::string& paramsJson,
                                  const std::string& host = "") {
        // The action and the parameters are pasted in as they are, so paramsJson must itself be
        // valid JSON. For "close" and "{}" the data is {"action":"close","params":{}}. It is
        // encoded before it goes into the link, where a bare quote would end the href attribute.
        const std::string data = R"({"action":")" + action + R"(","params":)" + paramsJson + "}";
        return host + "/action.php?data=" + VekEncodingAdditon::URLEncodedString001(data).value_or("");
    }

    // A mall page whose only link is the bridge request.
    void routeBridgePage(const std::string& action, const std::string& paramsJson) {
        // The path is the same whatever the action, so a test that calls this again for another
        // token relies on the newer route answering in place of the older one.
        server.route("host.mall", "GET", "/mobile/bridge.php",
                     backend::Reply::html("<title>桥</title><a href=\"" + bridgeLink(action, paramsJson) + "\">go</a>"));
    }
    // Call routeBridgePage first. The page is served from the mall host, so its links count as the
    // mall's own, and the wait is needed before a link on it can be clicked.
    void openBridgePage(LMMallWebView& mall) {
        mall.refreshWebView("http://mall.quvimarsk.test/mobile/bridge.php");
        waitForLoad(mall.webview());
    }

    // Null until a cashier has been made with a "delegate" property. The caller gets a shared
    // pointer, so it can hold the delegate after the properties are cleared or the mall has gone.
    std::shared_ptr<LMPayDelegate> cashierDelegate() const {
        const base::Value* delegate = cashierProperties.find("delegate");
        return delegate ? delegate->asObject<LMPayDelegate>() : nullptr;
    }

    ScreenTable::Properties cashierProperties;
};

TEST_F(MallTest, TheShopModuleShowsTheOpenersSignedAddressFullScreenUntilThePageClosesIt) {
    // The user must be signed in before the mall opens, because the uid and phone checked below
    // are read from the first request.
    signIn("42");
    auto mall = openMall();
    ASSERT_NE(mall, nullptr);
    const auto loads = requestsFor("/mobile/index.php");
    ASSERT_EQ(loads.size(), 1u) << "the opener's address is the page shown, loaded once";
    const auto text = loginTextIn(loads[0].target);
    ASSERT_TRUE(text);
    // rfind with position 0 is a test for a prefix. What follows holds the time, which differs
    // from run to run, so only the fixed part is compared here.
    EXPECT_EQ(text->rfind("uid=42&phone=13800000000&cityid=330200&referer=http://mall.quvimarsk.test/mobile/index.php&", 0),
              0u);
    // Compared as a whole, so the order of the pieces and the absence of anything between them are
    // checked too.
    const std::string agent = web::WebView::systemUserAgent() + " NorvektLumo0000330200" + "0000" + kDeviceUUIDDigest + "0021";
    EXPECT_EQ(loads[0].header("User-Agent"), agent);

    EXPECT_EQ(mall->webview()->pageTitle(), "来此购");
    EXPECT_EQ(mall->webview()->frame().origin.y, 20);
    EXPECT_FALSE(mall->waitingIndicator()->isAnimating());
    const auto result = render::snapshotScreen("mall_page", shell_test::shellGoldenOptions());
    EXPECT_TRUE(result.passed) << result.message;

    click(mall->webview(), "商品");
    EXPECT_EQ(mall->webview()->pageTitle(), "商品详情");
    EXPECT_FALSE(mall->waitingIndicator()->isAnimating());

    // Nothing is over the mall: a dismissal of its own does nothing, the
    // page's "close" dismisses it.
    mall->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    EXPECT_NE(navigation->presentedViewController(), nullptr);
    // Goes back from the product page to the first page, where the close link is clicked. Going
    // back is a load of its own and has to finish before the click.
    mall->webview()->goBack();
    waitForLoad(mall->webview());
    click(mall->webview(), "关闭");
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_TRUE(requestsFor("/action.php").empty()) << "the mall's own actions are never loaded";
}

TEST_F(MallTest, LoginOpensSignInWithoutAUserAndLoadsTheSignedApiUrlWithOne) {
    // No signIn comes first, so the login action finds no user and has to present the sign-in
    // screen.
    auto mall = openMall();
    ASSERT_NE(mall, nullptr);
    click(mall->webview(), "登录");
    auto login = presentedOver<NewLoginViewController>(*mall);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->backType(), NewLoginViewController::kBackDismiss);
    EXPECT_TRUE(login->isComeFromTraffic());
    EXPECT_TRUE(requestsFor("/mobile/user.php").empty());

    // Signed in, the page asks again (nothing reloads by itself).
    signIn("77", "13900000000");
    overMall(*mall)->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    EXPECT_TRUE(requestsFor("/mobile/user.php").empty());
    click(mall->webview(), "登录");
    const auto answers = requestsFor("/mobile/user.php");
    ASSERT_EQ(answers.size(), 1u);
    // The address already has a query here, so the login text is appended as a further "code"
    // parameter after "&".
    EXPECT_EQ(answers[0].target.rfind("/mobile/user.php?act=app_login&code=", 0), 0u) << answers[0].target;
    const auto text = loginTextIn(answers[0].target);
    ASSERT_TRUE(text);
    // regex_match must cover the whole text, so nothing may follow the device id, and the time
    // needs exactly six decimals. The uid and phone belong to a user who signed in after the mall
    // was opened, which shows that the text is built at the click and not kept from the opening.
    const std::regex expected(
        "uid=77&phone=13900000000&cityid=330200&referer=http://mall.quvimarsk.test/mobile/index.php"
        "&time=[0-9]+\\.[0-9]{6}&deviceid=" + std::string(kDeviceUUIDDigest));
    EXPECT_TRUE(std::regex_match(*text, expected)) << *text;
    EXPECT_EQ(mall->webview()->pageTitle(), "我的来此购");
}

TEST_F(MallTest, TheUsersLoginGoesOnlyToTheMallHost) {
    // Scheme and host are compared without regard to case, and port 80 equals no port, while https
    // and port 8080 are refused. The host must match in full: as the start of a longer host name,
    // or inside a query, it does not count.
    const std::vector<std::pair<std::string, bool>> addresses = {
        {"http://mall.quvimarsk.test/mobile/user.php", true},
        {"HTTP://MALL.quvimarsk.test/x?y=1", true},
        {"https://mall.quvimarsk.test/x", false},
        {"http://mall.quvimarsk.test:80/x", true},
        {"http://mall.quvimarsk.test:8080/x", false},
        {"http://mall.quvimarsk.test.evil.test/x", false},
        {"http://evil.test/?http://mall.quvimarsk.test/", false},
        {"javascript://mall.quvimarsk.test/%0aalert(1)", false},
        {"", false},
    };
    for (const auto& [address, onMall] : addresses) EXPECT_EQ(LMMallWebView::isMallAddress(address), onMall) << address;

    signIn("42");
    auto mall = openMall();
    ASSERT_NE(mall, nullptr);
    // The page is the mall's and a user is signed in, so the apiurl on another host is the only
    // ground for refusal. The unchanged title then shows that the click led nowhere.
    routeBridgePage("login", R"({"apiurl":"http://www.tourism.test/login.php","url":"http://mall.quvimarsk.test/"})");
    openBridgePage(*mall);
    click(mall->webview(), "go");
    EXPECT_TRUE(requestsFor("/login.php").empty());
    EXPECT_EQ(mall->webview()->pageTitle(), "桥");
}

TEST_F(MallTest, PayHandsTheEncodedTokenToTheCashierAndItsResultLoadsTheReturnAddress) {
    signIn("42");
    auto mall = openMall();
    ASSERT_NE(mall, nullptr);
    // The return address travels inside the encoded token, so the mall has to decode the token to
    // learn it, which the lmpay_syn_url check below confirms.
    const std::string shopToken = orderToken(std::string(R"({"app_syn_url":")") + kReturnAddress +
                                             R"(","order_sn":"2026121400001"})");
    routeBridgePage("pay", R"({"tn":")" + shopToken + R"("})");
    openBridgePage(*mall);
    click(mall->webview(), "go");
    ASSERT_NE(overMall(*mall), nullptr) << "the cashier opens over the mall";
    const std::string* token = cashierProperties.findString("pay_sn");
    ASSERT_NE(token, nullptr);
    // The decoded text must equal the original JSON exactly. A token that was changed, or decoded
    // before it was handed on, would fail to match.
    EXPECT_EQ(AuthBase64::authCodeDecoded(*token, AuthcodeKeys::webLoginKey()),
              std::string(R"({"app_syn_url":")") + kReturnAddress + R"(","order_sn":"2026121400001"})")
        << "the token goes on still encoded";
    EXPECT_EQ(mall->lmpay_syn_url(), kReturnAddress);
    ASSERT_NE(cashierDelegate(), nullptr);

    // The cashier has gone, then reports.
    overMall(*mall)->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    // The result goes to the delegate the cashier was given, not to the mall directly, so this
    // also covers the link between the two.
    cashierDelegate()->lmpayResult(LMPayDelegate::kResultCancel);
    waitForLoad(mall->webview());
    const auto returns = requestsFor("/mobile/respond.php");
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_EQ(returns[0].target, "/mobile/respond.php?code=lmpay&transStatus=cancel");
    EXPECT_EQ(mall->webview()->pageTitle(), "支付结果");

    // Results 1, 2 and 3 become success, fail and cancel, and values outside them, such as 0 and
    // 4, give an empty address. The parameter is joined with "?" or, after an existing query, with
    // "&". The host m.test is not the mall's and still gets an address, so this function does not
    // apply the mall-host rule.
    const std::vector<std::tuple<std::string, long, std::string>> results = {
        {"http://m.test/r", 1, "http://m.test/r?transStatus=success"},
        {"http://m.test/r?a=1", 2, "http://m.test/r?a=1&transStatus=fail"},
        {"http://m.test/r", 3, "http://m.test/r?transStatus=cancel"},
        {"http://m.test/r", 0, ""},
        {"http://m.test/r", 4, ""},
    };
    for (const auto& [address, result, expected] : results) {
        EXPECT_EQ(LMMallWebView::returnAddress(address, result), expected) << address << " " << result;
    }
}

TEST_F(MallTest, ATokenWithoutAMallReturnAddressStillOpensTheCashierButItsResultLoadsNothing) {
    signIn("42");
    auto mall = openMall();
    ASSERT_NE(mall, nullptr);
    // Four ways to have no usable return address: text that does not decode, JSON that is not an
    // object, an object without the address, and an address on another host. The last is still
    // stored in lmpay_syn_url and is refused only when the result would load it.
    const std::vector<std::pair<std::string, std::string>> tokens = {
        {"not a token", ""},
        {orderToken("[1,2]"), ""},
        {orderToken(R"({"order_sn":"9"})"), ""},
        {orderToken(R"({"app_syn_url":"http://www.tourism.test/respond.php"})"), "http://www.tourism.test/respond.php"},
    };
    for (const auto& [token, synUrl] : tokens) {
        // Without this the properties of the previous pass would satisfy the checks even if the
        // cashier had not opened for this token.
        cashierProperties.clear();
        routeBridgePage("pay", R"({"tn":")" + token + R"("})");
        openBridgePage(*mall);
        click(mall->webview(), "go");
        EXPECT_EQ(mall->lmpay_syn_url(), synUrl) << token;
        ASSERT_NE(cashierProperties.findString("pay_sn"), nullptr) << token;
        EXPECT_EQ(*cashierProperties.findString("pay_sn"), token);
        overMall(*mall)->dismissViewControllerAnimated(ui::Animated::No);
        finishTransitions();
        // Counted after the cashier has gone, so any growth can come only from the result. Success
        // is reported because it would load an address that was allowed.
        const auto before = server.requests().size();
        cashierDelegate()->lmpayResult(LMPayDelegate::kResultSuccess);
        waitForLoad(mall->webview());
        EXPECT_EQ(server.requests().size(), before) << token;
        EXPECT_EQ(mall->webview()->pageTitle(), "桥");
    }

    // A result after the mall has gone is dropped.
    auto delegate = cashierDelegate();
    std::weak_ptr<LMMallWebView> gone = mall;
    // The test's own pointer has to go before the dismissal, or the mall would stay alive and the
    // weak pointer could not expire.
    mall.reset();
    presenter->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    EXPECT_TRUE(gone.expired()) << "the cashier's delegate does not keep the mall";
    delegate->lmpayResult(LMPayDelegate::kResultSuccess);
    settle();
}

TEST_F(MallTest, APageElsewhereDrivesNothingWhileTheMakersPagesStillDo) {
    // Nobody is signed in, so a login action that got through would present the sign-in screen and
    // be caught by the overMall check in the loop.
    auto mall = openMall();
    ASSERT_NE(mall, nullptr);
    // The token and the login address would both be good on the mall's own page. The page that
    // holds the links is thus the only reason left for refusing them.
    const std::string token = orderToken(R"({"app_syn_url":")" + std::string(kReturnAddress) + R"("})");
    const std::string pay = R"({"tn":")" + token + R"("})";
    const std::string login = R"({"apiurl":"http://mall.quvimarsk.test/mobile/user.php","url":"x"})";
    // A link without a host resolves against the page elsewhere, one with this prefix points at
    // the mall. Both forms are tried because the target alone must not decide whether an action
    // runs.
    const std::string mallHost = "http://mall.quvimarsk.test";
    // Each action as a link of the page elsewhere, and as a link from it to
    // the mall's own bridge address.
    const std::string links[][2] = {
        {"付款", bridgeLink("pay", pay)},           {"付款到商城", bridgeLink("pay", pay, mallHost)},
        {"登录", bridgeLink("login", login)},       {"登录到商城", bridgeLink("login", login, mallHost)},
        {"关闭", bridgeLink("close", "{}")},        {"关闭商城", bridgeLink("close", "{}", mallHost)},
    };
    std::string html = "<title>旅游商城</title>";
    for (const auto& [text, link] : links) html += "<a href=\"" + link + "\">" + text + "</a>";
    web::PageFixtures::set("http://www.tourism.test/shop.html", {.html = html});
    mall->refreshWebView("http://www.tourism.test/shop.html");
    waitForLoad(mall->webview());
    ASSERT_EQ(mall->webview()->pageTitle(), "旅游商城");

    // Kept to compare identity: the same controller must still be presented after a click, not
    // merely some controller.
    const auto stack = navigation->presentedViewController();
    for (const auto& [text, link] : links) {
        SCOPED_TRACE(text);
        click(mall->webview(), text);
        finishTransitions();
        EXPECT_TRUE(cashierProperties.empty());
        EXPECT_EQ(mall->lmpay_syn_url(), "");
        EXPECT_EQ(overMall(*mall), nullptr) << "no cashier and no sign-in";
        EXPECT_EQ(navigation->presentedViewController(), stack) << "not closed";
        // Also guards the next pass, since the remaining links exist only on this page.
        EXPECT_EQ(mall->webview()->pageTitle(), "旅游商城");
    }
    EXPECT_TRUE(requestsFor("/action.php").empty()) << "refused, not loaded";

    // A page of the maker's still pays.
    web::PageFixtures::set("http://content.quvimarsk.test/shop.html",
                           {.html = "<title>城市商城</title><a href=\"" + bridgeLink("pay", pay) + "\">付款</a>"});
    // This host is not the mall's either, yet its pay link works. The pages that may drive the
    // bridge are therefore a wider set than the addresses that may receive the user's login.
    mall->refreshWebView("http://content.quvimarsk.test/shop.html");
    waitForLoad(mall->webview());
    click(mall->webview(), "付款");
    finishTransitions();
    ASSERT_NE(cashierProperties.findString("pay_sn"), nullptr);
    EXPECT_EQ(*cashierProperties.findString("pay_sn"), token);
    EXPECT_NE(overMall(*mall), nullptr);
}

TEST_F(MallTest, AnotherBridgeActionLoadsLikeAPage) {
    auto mall = openMall();
    ASSERT_NE(mall, nullptr);
    // The link has the same form as the handled actions and differs only in the action's name. It
    // is not taken over by the mall, so exactly one request for it reaches the server, and the
    // mall stays open with nothing over it.
    routeBridgePage("share", R"({"title":"x"})");
    openBridgePage(*mall);
    click(mall->webview(), "go");
    EXPECT_EQ(requestsFor("/action.php").size(), 1u);
    EXPECT_EQ(overMall(*mall), nullptr);
    EXPECT_NE(navigation->presentedViewController(), nullptr);
}

}  // namespace

// A shop order as the backend's mall places it: the cashier's token carries
// its amount under the cashier key, and the result page that the cashier's
// return loads shows the order's state as the server holds it, with a way
// back to the shop and out of the mall.
TEST_F(MallTest, AShopOrdersResultPageShowsTheServersStateAndLeadsOutOfTheMall) {
    // The shop is given the payments ledger, so payments are installed first. Both must be in
    // place before the mall opens, because its first page already needs the purchase link.
    const auto ledger = backend::Payments::install(server);
    backend::MallShop::install(server, ledger);
    signIn("42");
    auto mall = openMall();
    ASSERT_NE(mall, nullptr);
    click(mall->webview(), "购买");
    EXPECT_EQ(mall->webview()->pageTitle(), "订单确认");
    click(mall->webview(), "去支付");
    ASSERT_NE(overMall(*mall), nullptr) << "去支付 opened no cashier";
    const std::string* token = cashierProperties.findString("pay_sn");
    ASSERT_NE(token, nullptr);
    // This token is read with the cashier key, unlike those from orderToken, which use the web
    // login key. Decoding it with the other key would not show that the cashier can read it.
    const auto order = AuthBase64::authCodeDecoded(*token, AuthcodeKeys::cashierTokenKey());
    ASSERT_TRUE(order) << "the cashier cannot read the shop's token";
    EXPECT_NE(order->find(R"("total_amount":1800)"), std::string::npos) << *order;

    // The cashier reports success, which the server has not seen: the page says so.
    overMall(*mall)->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    cashierDelegate()->lmpayResult(LMPayDelegate::kResultSuccess);
    waitForLoad(mall->webview());
    EXPECT_EQ(mall->webview()->pageTitle(), "支付结果");
    // Reads the text of the page as shown, since the title is the same whatever state the order is
    // in.
    EXPECT_NE(mall->webview()->stringByEvaluatingJavaScriptFromString("document.body.innerText").find("订单尚未支付"), std::string::npos)
        << mall->webview()->stringByEvaluatingJavaScriptFromString("document.body.innerText");
    click(mall->webview(), "返回来此购");
    EXPECT_EQ(mall->webview()->pageTitle(), "来此购");
    // Steps back from the shop to the result page, so that the close link clicked next is the one
    // on the result page.
    mall->webview()->goBack();
    waitForLoad(mall->webview());
    click(mall->webview(), "关闭");
    EXPECT_EQ(navigation->presentedViewController(), nullptr) << "the result page leads out of the mall";
}
