// The payment web page: the first contact with a secure host, the notify
// address and where it counts, the bank application's link, and leaving.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/payment/cashier/LMPayWebViewController.h"
#include "backend/TestCertificates.h"
#include "backend/testing/ReplyGate.h"
#include "cashier_fixture.h"
#include "platform/net/NetworkSettings.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/web/testing/WebViewDriver.h"

using namespace cashier_test;

namespace {

// The certificate is issued for this name, the host map sends it to the local server and the
// routes are registered under it, so all of them must use the same string.
constexpr const char* kSecureHost = "gateway.belvobank.test";

// Keeps each reported result in call order, so comparing with a one-element list checks the value
// and also that the page reported just once.
class RecordingWebResult : public LMPayWebViewControllerDelegate {
public:
    void lmpayWebResult(long payResult) override { results.push_back(payResult); }
    std::vector<long> results;
};

class WebPaymentTest : public CashierTest {
protected:
    // The certificates are made before any test object exists, because the `secure` member reads
    // files_ while the fixture is being constructed, which is earlier than SetUp().
    static void SetUpTestSuite() {
        // mkdtemp() writes the unique folder name over the X characters in place, so the template
        // has to be a modifiable string; folder_ then holds the real path for the teardown.
        folder_ = new std::string((std::filesystem::temp_directory_path() / "qv-cashier-tls-XXXXXX").string());
        ASSERT_NE(::mkdtemp(folder_->data()), nullptr);
        std::string error;
        const auto made = backend::generateTestCertificates(*folder_, {kSecureHost}, &error);
        ASSERT_TRUE(made) << error;
        files_ = new backend::TestCertificateFiles(*made);
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*folder_);
        delete files_;
        delete folder_;
    }

    // The server is started before its port is read for the host map. Mapping port 443 lets the
    // tests write plain https addresses without a port and still reach the local server.
    void SetUp() override {
        CashierTest::SetUp();
        ASSERT_TRUE(secure.start()) << secure.lastError();
        net::HostMap::map(kSecureHost, 443, "127.0.0.1", secure.tlsPort());
        // Makes the client accept the certificate authority that signed the test server's
        // certificate; without it the first contact fails, as the untrusted host's test shows by
        // clearing it again.
        net::NetworkSettings::setAdditionalCertificateAuthorityFile(files_->authorityCertificate.string());
        secure.route(kSecureHost, "GET", "/pay", backend::Reply::html(securePage()));
        secure.route(kSecureHost, "GET", "/pay/next", backend::Reply::html("<html><title>确认</title></html>"));
        server.route("host.pay", "GET", "/plain/pay", backend::Reply::html("<html><title>网上支付</title></html>"));
    }
    // The authority is set through a static call and so outlives the fixture; it is cleared here
    // to keep it from reaching the next test.
    void TearDown() override {
        net::NetworkSettings::setAdditionalCertificateAuthorityFile(std::nullopt);
        CashierTest::TearDown();
    }

    static std::string securePage() {
        return R"(<html><head><title>Belvo银行网上支付</title></head><body>
<a href="/pay/next">下一步</a>
<a href="belvobank://com.belvo.mobilebank/pay?order=1">打开客户端</a>
</body></html>)";
    }

    // The page pushed over a navigation root, as the cashier pushes it.
    // `heldLoads`: loads whose replies the test's server holds back.
    std::shared_ptr<LMPayWebViewController> openPage(const std::string& address, std::size_t heldLoads = 0) {
        auto root = ui::ViewController::create();
        navigation = ui::NavigationController::create(root);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        auto page = LMPayWebViewController::create();
        page->setUrlString(address);
        // The page gets the recorder that `result` points to now, so a test wanting a fresh one
        // must replace `result` before calling this.
        page->setDelegate(result);
        navigation->pushViewController(page, ui::Animated::No);
        // A reply behind a closed gate cannot arrive while the loop settles, so the number of such
        // loads is passed on.
        EXPECT_TRUE(loop.settleLeaving(heldLoads));
        return page;
    }

    // Counts requests whose path matches exactly, whatever their host or method. "/pay/next"
    // therefore does not count towards "/pay".
    std::size_t secureRequestsFor(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : secure.requests()) count += request.path() == path ? 1 : 0;
        return count;
    }

    // `params` is appended as it stands, so callers pass it already percent-encoded.
    static std::string notifyAddress(const std::string& base, const std::string& params) {
        return base + LMPayWebViewController::kNotifyMark + params;
    }

    // files_ is dereferenced here for each test object, which is why the suite's setup has to have
    // filled it.
    backend::Server secure{backend::ServerOptions{
        .dataDir = {}, .tls = backend::TlsOptions{files_->serverCertificate, files_->serverKey, 0}}};
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<RecordingWebResult> result = std::make_shared<RecordingWebResult>();

    static std::string* folder_;
    static backend::TestCertificateFiles* files_;
};

std::string* WebPaymentTest::folder_ = nullptr;
backend::TestCertificateFiles* WebPaymentTest::files_ = nullptr;

TEST_F(WebPaymentTest, TheFirstSecurePageWaitsForItsOwnContactAndLaterPagesOfThatHostLoadAtOnce) {
    backend::testing::ReplyGate contact;
    // Replaces the reply SetUp() gave for "/pay" with one that waits for the gate, so the state
    // during the contact can be looked at.
    secure.handle(kSecureHost, "GET", "/pay", contact.handler(backend::Reply::html(securePage())));
    auto page = openPage(std::string("https://") + kSecureHost + "/pay", 1);
    EXPECT_TRUE(page->heldRequest()) << "held back until the host has answered";
    // The web view has not been given the request yet; the page itself keeps it until the contact
    // succeeds.
    EXPECT_FALSE(page->webView()->isLoading());
    contact.open();
    ASSERT_TRUE(loop.runUntil([&] { return page->webView()->pageTitle() == "Belvo银行网上支付"; }));
    EXPECT_TRUE(page->authenticated());
    EXPECT_FALSE(page->heldRequest());
    EXPECT_EQ(secureRequestsFor("/pay"), 2u) << "the contact, then the page";

    web::WebViewDriver driver(page->webView());
    ASSERT_TRUE(driver.clickLink("下一步"));
    // Checked straight after the click, without turning the loop: a page held back for another
    // contact would not be loading yet. The single request counted below confirms that no contact
    // came before it.
    EXPECT_TRUE(page->webView()->isLoading()) << "the same host loads at once";
    ASSERT_TRUE(loop.runUntil([&] { return page->webView()->pageTitle() == "确认"; }));
    EXPECT_EQ(secureRequestsFor("/pay/next"), 1u);
}

TEST_F(WebPaymentTest, AnUntrustedSecureHostLeavesThePageAsItWas) {
    // Takes back the authority set in SetUp(), so the server's certificate no longer leads to one
    // the client accepts.
    net::NetworkSettings::setAdditionalCertificateAuthorityFile(std::nullopt);
    auto page = openPage(std::string("https://") + kSecureHost + "/pay");
    // Waits for the held request to be given up, then settles the loop, so that a load started
    // late would still show in the checks below.
    ASSERT_TRUE(loop.runUntil([&] { return !page->heldRequest(); }));
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(page->authenticated());
    EXPECT_EQ(page->webView()->pageURL(), "");
    // The TLS handshake fails before any HTTP request is sent, so the server has not even recorded
    // the contact.
    EXPECT_EQ(secureRequestsFor("/pay"), 0u);
    EXPECT_TRUE(result->results.empty());
}

TEST_F(WebPaymentTest, APlainPageLoadsAtOnce) {
    auto page = openPage("http://pay.quvimarsk.test:8090/plain/pay");
    // Plain http has no certificate to check, so nothing is held even right after the push.
    EXPECT_FALSE(page->heldRequest());
    ASSERT_TRUE(loop.runUntil([&] { return page->webView()->pageTitle() == "网上支付"; }));
}

TEST_F(WebPaymentTest, TheNotifyAddressOnThePaymentHostDecidesTheResultAndLeaves) {
    struct Case {
        std::string params;
        long result;
    };
    // Decoded, the parameters are {"status":"success"}, {"status":"fail"}, {"order":1} and "not
    // json". Only the success status gives 1; another status, a missing one and text that does not
    // parse all give 2.
    const Case cases[] = {
        {"%7B%22status%22%3A%22success%22%7D", 1},
        {"%7B%22status%22%3A%22fail%22%7D", 2},
        {"%7B%22order%22%3A1%7D", 2},
        {"not%20json", 2},
    };
    for (const auto& c : cases) {
        // A new recorder for each case keeps the earlier results out of the comparison, which
        // expects exactly one entry.
        result = std::make_shared<RecordingWebResult>();
        auto page = openPage("http://pay.quvimarsk.test:8090/plain/pay");
        ASSERT_TRUE(loop.runUntil([&] { return page->webView()->pageTitle() == "网上支付"; }));
        web::WebViewDriver driver(page->webView());
        ASSERT_TRUE(driver.redirect(notifyAddress("http://pay.quvimarsk.test:8090", c.params)));
        // Read before the transitions are finished: the delegate hears the result during the
        // redirect, not after the page has gone.
        EXPECT_EQ(result->results, (std::vector<long>{c.result})) << c.params;
        finishTransitions();
        // The root controller alone is left; openPage() builds a new stack for the next case.
        EXPECT_EQ(navigation->viewControllers().size(), 1u) << "popped";
    }
}

TEST_F(WebPaymentTest, ANotifyAddressOnAnotherHostDecidesNothing) {
    // With a page served at the notify path, the redirect can load like any other. Its title
    // appearing later proves the address was followed as an ordinary page and not taken as a
    // result.
    secure.route(kSecureHost, "GET", "/payment_notify/front/notify",
                 backend::Reply::html("<html><title>伪造</title></html>"));
    auto page = openPage(std::string("https://") + kSecureHost + "/pay");
    ASSERT_TRUE(loop.runUntil([&] { return page->webView()->pageTitle() == "Belvo银行网上支付"; }));
    web::WebViewDriver driver(page->webView());
    ASSERT_TRUE(driver.redirect(notifyAddress(std::string("https://") + kSecureHost, "%7B%22status%22%3A%22success%22%7D")));
    ASSERT_TRUE(loop.runUntil([&] { return page->webView()->pageTitle() == "伪造"; }));
    EXPECT_TRUE(result->results.empty());
    EXPECT_EQ(page->payResult(), LMPayWebViewController::kResultNotSeen);

    // Leaving with the back button while no result has been decided reports 3, and reports it
    // once.
    ASSERT_TRUE(ui::TouchDriver::tap(*page->titleBarView()->backButton()));
    EXPECT_EQ(result->results, (std::vector<long>{3}));
}

TEST_F(WebPaymentTest, TheBankApplicationsLinkOpensItWhenInstalledAndElseSaysItIsMissing) {
    auto page = openPage(std::string("https://") + kSecureHost + "/pay");
    ASSERT_TRUE(loop.runUntil([&] { return page->webView()->pageTitle() == "Belvo银行网上支付"; }));
    web::WebViewDriver driver(page->webView());

    // The missing application is tried first, since the scheme is only made openable further down
    // in this test.
    ASSERT_TRUE(driver.clickLink("打开客户端"));
    ASSERT_TRUE(loop.settle());
    const auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->first, "提示");
    EXPECT_EQ(alert->second, "您还没有安装Belvo银行客户端");
    // The alert has to be dismissed here, because after the second click the test expects none to
    // be shown.
    ASSERT_TRUE(tapAlertButton("确定"));
    EXPECT_TRUE(sdk::OpenURL::openedURLs().empty());
    // The bank's link is not a page to load, so the web view keeps the page it had; the same is
    // checked after the application opens.
    EXPECT_EQ(page->webView()->pageTitle(), "Belvo银行网上支付");

    sdk::OpenURL::setCanOpenScheme("belvobank", true);
    ASSERT_TRUE(driver.clickLink("打开客户端"));
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(shownAlert());
    EXPECT_EQ(sdk::OpenURL::openedURLs(), (std::vector<std::string>{"belvobank://com.belvo.mobilebank/pay?order=1"}));
    EXPECT_EQ(page->webView()->pageTitle(), "Belvo银行网上支付");
    // Handing over to the bank application says nothing about the payment, so the delegate has
    // heard no result.
    EXPECT_TRUE(result->results.empty());
}

}  // namespace
