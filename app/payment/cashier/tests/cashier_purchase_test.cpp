// The purchase: the request, the guard while it runs, and where each reply
// leads (the Alipay and UnionPay clients, the payment web page, nothing).

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/payment/cashier/LMPayURLHandler.h"
#include "cashier_fixture.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/web/testing/WebViewDriver.h"

using namespace cashier_test;

namespace {

// Each test sets the purchase reply with answerPurchase, opens the cashier and confirms. The
// expected endings are those of the payment page: 1 paid, 2 not paid, 3 no result.
class CashierPurchaseTest : public CashierTest {
protected:
    // Row 0 is Alipay (ID 2), which is selected from the start, and row 1 is the bank (ID 11). The
    // purchase reply is not set here; a test has to route it before it confirms.
    std::shared_ptr<LMPayViewController> openWithSources() {
        answerPaySources(banksReply(std::string(kAlipaySource) + "," + kBankSource));
        return startCashier(orderToken("P2026121400017"));
    }

    // Taps confirm and lets the purchase reply arrive.
    void confirm(LMPayViewController& cashier) {
        // The count is taken before the tap so that seen + 1 can only mean the purchase request.
        // The server having the request does not mean the cashier has handled the reply, hence the
        // second wait on isPurchasing. A failed ASSERT in here ends only this helper, and the
        // calling test runs on.
        const std::size_t seen = server.requests().size();
        ASSERT_TRUE(ui::TouchDriver::tap(*cashier.confirmView()->confirmBtn()));
        ASSERT_TRUE(server.waitForRequests(seen + 1, std::chrono::seconds(10)));
        ASSERT_TRUE(loop.runUntil([&] { return !cashier.isPurchasing(); }));
        ASSERT_TRUE(loop.settle());
    }
};

TEST_F(CashierPurchaseTest, ThePurchaseSendsThePaymentNumberAndSourceUnderTheCashierKey) {
    answerPurchase(R"({"open_type":"unknown","pay_source":"2","created_data":"x"})");
    auto cashier = openWithSources();
    ASSERT_TRUE(cashier);
    // Row 1 is tapped so that the source sent, 11, differs from the preselected 2; a cashier that
    // ignored the tap would fail the check on the decoded text.
    ASSERT_TRUE(ui::TableDriver::tapRow(cashier->tableView(), ui::IndexPath::forRow(1, 0)));
    confirm(*cashier);

    const auto bodies = bodiesFor(LMPayHTTPRequest::kPurchasePath);
    ASSERT_EQ(bodies.size(), 1u);
    // The body has the single field "data"; payment number and source travel only inside its
    // encoded text. Comparing the decoded text as a whole also fixes the order of the keys and
    // that the source is sent as a string.
    EXPECT_EQ(bodies[0].size(), 1u);
    const std::string* data = bodies[0].findString("data");
    ASSERT_TRUE(data);
    const auto decoded = AuthBase64::authCodeDecoded(*data, AuthcodeKeys::cashierTokenKey());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, R"({"pay_sn":"P2026121400017","pay_source":"11"})");
    // An unknown way to pay does nothing: the cashier stays, ready again.
    EXPECT_EQ(shownCashier(), cashier);
    EXPECT_TRUE(cashier->confirmView()->confirmBtn()->isEnabled());
    EXPECT_FALSE(shownAlert());
}

TEST_F(CashierPurchaseTest, RowTapsAndConfirmAreIgnoredWhileThePurchaseRuns) {
    // The source "9" is neither of the two SDK sources these tests use, 2 for Alipay and 4 for
    // UnionPay, so the purchase ends without a payment and the cashier can be used again.
    answerPurchase(R"({"open_type":"SDK","pay_source":"9","created_data":"x"})");
    auto cashier = openWithSources();
    ASSERT_TRUE(cashier);
    const std::size_t seen = server.requests().size();
    ASSERT_TRUE(ui::TouchDriver::tap(*cashier->confirmView()->confirmBtn()));
    EXPECT_TRUE(cashier->isPurchasing());
    EXPECT_FALSE(cashier->confirmView()->confirmBtn()->isEnabled());
    // The handlers are called directly to test their own guard, not just the disabled button. The
    // selection staying at "2" shows that the row tap was dropped.
    cashier->didSelectRowAtIndexPath(*cashier->tableView(), ui::IndexPath::forRow(1, 0));
    cashier->confirmBtnClicked(*cashier->confirmView()->confirmBtn());
    EXPECT_EQ(cashier->selectedPaySource()->ID, "2");

    ASSERT_TRUE(server.waitForRequests(seen + 1, std::chrono::seconds(10)));
    ASSERT_TRUE(loop.runUntil([&] { return !cashier->isPurchasing(); }));
    ASSERT_TRUE(loop.settle());
    // One body in all proves that the second confirm sent nothing. The same row tap then works, so
    // the guard ends with the purchase.
    EXPECT_EQ(bodiesFor(LMPayHTTPRequest::kPurchasePath).size(), 1u);
    EXPECT_TRUE(cashier->confirmView()->confirmBtn()->isEnabled());
    ASSERT_TRUE(ui::TableDriver::tapRow(cashier->tableView(), ui::IndexPath::forRow(1, 0)));
    EXPECT_EQ(cashier->selectedPaySource()->ID, "11");
}

TEST_F(CashierPurchaseTest, ARefusedOrFailedPurchaseKeepsTheCashierOpen) {
    struct Case {
        std::string reply;
        std::optional<std::string> alert;
    };
    // The three replies differ in how they fail: a message without an errorCode is shown to the
    // user, an errorCode of 3 shows no alert even with the same message, and a reply with
    // errorCode 0 whose data does not decode shows none either.
    const Case cases[] = {
        {R"({"errorMsg":"订单已超时"})", "订单已超时"},
        {R"({"errorCode":3,"errorMsg":"订单已超时"})", std::nullopt},
        {R"({"errorCode":0,"errorMsg":"","data":{"data":"garbage"}})", std::nullopt},
    };
    auto cashier = openWithSources();
    ASSERT_TRUE(cashier);
    // One cashier goes through all cases, so each round also shows that the failure before it left
    // the cashier usable. The alert has to be closed within its round, because the next case
    // expects to find none.
    for (const auto& c : cases) {
        server.route("host.pay", "POST", LMPayHTTPRequest::kPurchasePath, backend::Reply::json(c.reply));
        confirm(*cashier);
        const auto alert = shownAlert();
        EXPECT_EQ(alert.has_value(), c.alert.has_value()) << c.reply;
        if (alert && c.alert) {
            EXPECT_EQ(alert->first, "提示");
            EXPECT_EQ(alert->second, *c.alert);
            ASSERT_TRUE(tapAlertButton("确定"));
        }
        EXPECT_EQ(shownCashier(), cashier);
        EXPECT_TRUE(cashier->confirmView()->confirmBtn()->isEnabled());
    }
    EXPECT_TRUE(delegate->results.empty());
}

TEST_F(CashierPurchaseTest, APurchaseReplyAfterTheBackButtonStartsNoPayment) {
    struct Case {
        std::string payment;
        std::string name;
    };
    // One case for each way a payment could start: an SDK order and a pushed web page.
    const Case cases[] = {
        {R"({"open_type":"SDK","pay_source":"2","created_data":"order"})", "Alipay"},
        {R"({"open_type":"WEB","pay_source":"11","created_data":"http://pay.quvimarsk.test:8090/web/pay.html"})", "web"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerPaySources(banksReply(std::string(kAlipaySource) + "," + kBankSource));
        answerPurchase(c.payment);
        sdk::AlipayClient::defaultService().resetForTesting();
        // The client is set up so that an order, if one were started, would succeed at once; a
        // wrongly started payment would then show up in orders() or as an ending of 1.
        sdk::AlipayClient::defaultService().setAppInstalled(false);
        sdk::AlipayClient::defaultService().setNextResult("9000");
        auto payer = std::make_shared<RecordingPayDelegate>(presenter);
        auto cashier = startCashier(orderToken(), payer);
        ASSERT_TRUE(cashier);
        // The confirm helper cannot be used here, since it waits for the reply and the back button
        // has to be tapped before that.
        const std::size_t seen = server.requests().size();
        ASSERT_TRUE(ui::TouchDriver::tap(*cashier->confirmView()->confirmBtn()));
        // The person leaves while the purchase runs; the reply comes while
        // the cashier is still going away (the clock stands still).
        ASSERT_TRUE(ui::TouchDriver::tap(*cashier->titleBarView()->backButton()));
        ASSERT_TRUE(server.waitForRequests(seen + 1, std::chrono::seconds(10)));
        ASSERT_TRUE(loop.runUntil([&] { return !cashier->isPurchasing(); }));
        ASSERT_TRUE(loop.settle());
        // The cashier's navigation is still presented here because the clock moves only in
        // finishTransitions; after that call cashierNavigation() would be null.
        EXPECT_EQ(cashierNavigation()->viewControllers().size(), 1u) << "no payment page";
        EXPECT_TRUE(sdk::AlipayClient::defaultService().orders().empty());
        finishTransitions();
        // Exactly one 3, from the back button: the late reply adds no second ending.
        EXPECT_EQ(payer->results, (std::vector<long>{3}));
        EXPECT_FALSE(presenter->presentedViewController());
        EXPECT_FALSE(shownAlert());
    }
}

TEST_F(CashierPurchaseTest, AlipaySuccessEndsWithSuccessOnceTheCashierHasGone) {
    // Here open_type is in lower case and pay_source is a number, while other tests use "SDK" and
    // "2"; both forms have to reach Alipay. The order text must arrive with its JSON escapes
    // resolved, as the check on orders() shows.
    answerPurchase(R"({"open_type":"sdk","pay_source":2,"created_data":"partner=\"2088\"&out_trade_no=\"P1\""})");
    sdk::AlipayClient::defaultService().setAppInstalled(false);
    sdk::AlipayClient::defaultService().setNextResult("9000");
    auto cashier = openWithSources();
    ASSERT_TRUE(cashier);
    confirm(*cashier);
    EXPECT_EQ(sdk::AlipayClient::defaultService().orders(),
              (std::vector<std::string>{R"(partner="2088"&out_trade_no="P1")"}));
    // The payment is already done at this point, but the caller is told only after the cashier's
    // closing transition, so the list is still empty.
    EXPECT_TRUE(delegate->results.empty());
    finishTransitions();
    EXPECT_EQ(delegate->results, (std::vector<long>{1}));
    EXPECT_EQ(delegate->cashierGoneWhenTold, (std::vector<bool>{true}));
}

TEST_F(CashierPurchaseTest, AnUnfinishedAlipayPaymentSaysSoAndTheCashierStays) {
    answerPurchase(R"({"open_type":"SDK","pay_source":"2","created_data":"order"})");
    sdk::AlipayClient::defaultService().setAppInstalled(false);
    // Unlike "9000" in the test above, this result keeps the cashier open with an alert and
    // reports nothing to the caller.
    sdk::AlipayClient::defaultService().setNextResult("6001");
    auto cashier = openWithSources();
    ASSERT_TRUE(cashier);
    confirm(*cashier);
    const auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->first, "提示");
    EXPECT_EQ(alert->second, "支付未完成！");
    ASSERT_TRUE(tapAlertButton("确定"));
    finishTransitions();
    EXPECT_EQ(shownCashier(), cashier);
    EXPECT_TRUE(delegate->results.empty());
}

TEST_F(CashierPurchaseTest, AlipayThroughItsApplicationEndsWhenTheReturnAddressComesBack) {
    answerPurchase(R"({"open_type":"SDK","pay_source":"2","created_data":"order"})");
    // setAppInstalled(false) is left out on purpose of the path: the payment then goes through the
    // Alipay application and stays pending until its return address is opened.
    sdk::AlipayClient::defaultService().setNextResult("9000");
    auto cashier = openWithSources();
    ASSERT_TRUE(cashier);
    ui::Application::shared().addOpenURLHandler(&LMPayURLHandler::lmpay_application);
    confirm(*cashier);
    const auto returnURL = sdk::AlipayClient::defaultService().pendingReturnURL();
    ASSERT_TRUE(returnURL);
    // rfind with position 0 tests for a prefix: the return address must begin with the URL scheme
    // that the fixture wrote into the bundle's information file.
    EXPECT_EQ(returnURL->rfind(std::string(kAlipayScheme) + "://safepay", 0), 0u);
    // The shell's handler (the delegate) comes first, then the cashier's;
    // the answer is the shell's.
    ui::Application::shared().openIncomingURL(*returnURL);
    EXPECT_FALSE(sdk::AlipayClient::defaultService().isPaymentPending());
    finishTransitions();
    EXPECT_EQ(delegate->results, (std::vector<long>{1}));
    EXPECT_EQ(delegate->cashierGoneWhenTold, (std::vector<bool>{true}));
}

TEST_F(CashierPurchaseTest, UnionPayResultsMapToTheCashiersEndings) {
    struct Case {
        std::string created;
        const char* result;  // the plug-in's answer; nullptr: not started
        long ending;
    };
    // The created values are pasted into the JSON as they stand, so the first three bring their
    // own quotes and the last is a bare number. That number starts no transaction and ends with 2,
    // which is why transactions() lists only three.
    const Case cases[] = {
        {R"("TN0001")", "cancel", 3},
        {R"("TN0002")", "success", 1},
        {R"("TN0003")", "fail", 2},
        {R"(20260001)", nullptr, 2},
    };
    for (const auto& c : cases) {
        answerPaySources(banksReply(std::string(kAlipaySource) + "," + kBankSource));
        // The list offers no UnionPay source and Alipay is the one selected, so it is the
        // pay_source of the reply, 4, that picks the client.
        answerPurchase(R"({"open_type":"SDK","pay_source":4,"created_data":)" + c.created + "}");
        if (c.result) sdk::UnionPayClient::shared().setNextResult(c.result);
        // A new recorder for each case keeps the expected list at one entry, as results only
        // grows.
        auto payer = std::make_shared<RecordingPayDelegate>(presenter);
        auto cashier = startCashier(orderToken(), payer);
        ASSERT_TRUE(cashier);
        confirm(*cashier);
        finishTransitions();
        EXPECT_EQ(payer->results, (std::vector<long>{c.ending})) << c.created;
        EXPECT_FALSE(presenter->presentedViewController());
    }
    EXPECT_EQ(sdk::UnionPayClient::shared().transactions(),
              (std::vector<std::string>{"TN0001", "TN0002", "TN0003"}));
}

TEST_F(CashierPurchaseTest, AWebPaymentInLowerCasePushesThePaymentPage) {
    answerPurchase(R"({"open_type":"web","pay_source":"11","created_data":"http://pay.quvimarsk.test:8090/web/pay.html"})");
    server.route("host.pay", "GET", "/web/pay.html", backend::Reply::html("<html><title>网上支付</title></html>"));
    auto cashier = openWithSources();
    ASSERT_TRUE(cashier);
    confirm(*cashier);
    finishTransitions();
    auto page = std::dynamic_pointer_cast<LMPayWebViewController>(cashierNavigation()->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->urlString(), "http://pay.quvimarsk.test:8090/web/pay.html");
    // The page must report to this very cashier; with another delegate or none, its result would
    // not reach the cashier's ending.
    EXPECT_EQ(page->delegate().get(), static_cast<LMPayWebViewControllerDelegate*>(cashier.get()));
}

TEST_F(CashierPurchaseTest, LeavingThePaymentPageWithoutAResultAsksWhetherThePaymentSucceeded) {
    struct Case {
        const char* answer;
        long ending;
    };
    for (const Case& c : {Case{"支付成功", 1}, Case{"支付失败", 2}}) {
        // With the bank as the only source it sits in row 0 and is selected from the start, so no
        // row has to be tapped before confirming.
        answerPaySources(banksReply(kBankSource));
        answerPurchase(R"({"open_type":"WEB","pay_source":"11","created_data":"http://pay.quvimarsk.test:8090/web/pay.html"})");
        server.route("host.pay", "GET", "/web/pay.html", backend::Reply::html("<html><title>网上支付</title></html>"));
        auto payer = std::make_shared<RecordingPayDelegate>(presenter);
        auto cashier = startCashier(orderToken(), payer);
        ASSERT_TRUE(cashier);
        confirm(*cashier);
        finishTransitions();
        auto page = std::dynamic_pointer_cast<LMPayWebViewController>(cashierNavigation()->topViewController());
        ASSERT_TRUE(page);
        // Leaving by the back button before any notify address makes the page report 3, and the
        // cashier answers that with a question. The page is gone and the cashier is on top, but
        // the caller hears nothing until the question is answered.
        ASSERT_TRUE(ui::TouchDriver::tap(*page->titleBarView()->backButton()));
        finishTransitions();
        const auto alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->second, "您是否已支付成功？");
        EXPECT_EQ(cashierNavigation()->topViewController(), cashier);
        EXPECT_TRUE(payer->results.empty());
        ASSERT_TRUE(tapAlertButton(c.answer));
        finishTransitions();
        EXPECT_EQ(payer->results, (std::vector<long>{c.ending})) << c.answer;
    }
}

TEST_F(CashierPurchaseTest, ThePaymentHostsNotifyOnThePageEndsTheCashierWithItsResult) {
    struct Case {
        const char* status;
        long ending;
    };
    for (const Case& c : {Case{"success", 1}, Case{"fail", 2}}) {
        answerPaySources(banksReply(kBankSource));
        answerPurchase(R"({"open_type":"WEB","pay_source":"11","created_data":"http://pay.quvimarsk.test:8090/web/pay.html"})");
        // The link is relative, so it resolves to the host and port the page came from, as
        // isPaymentHostNotify requires. Its parameter decodes to {"status":"success"} or
        // {"status":"fail"}, which resultOfNotify turns into 1 or 2.
        server.route("host.pay", "GET", "/web/pay.html",
                     backend::Reply::html(std::string(R"(<html><title>网上支付</title><a href="/payment_notify/front/notify?params=%7B%22status%22%3A%22)") +
                                          c.status + R"(%22%7D">完成</a></html>)"));
        auto payer = std::make_shared<RecordingPayDelegate>(presenter);
        auto cashier = startCashier(orderToken(), payer);
        ASSERT_TRUE(cashier);
        confirm(*cashier);
        finishTransitions();
        auto page = std::dynamic_pointer_cast<LMPayWebViewController>(cashierNavigation()->topViewController());
        ASSERT_TRUE(page);
        // The page arrives from the server in its own time; waiting for its title makes sure the
        // link exists before it is clicked.
        ASSERT_TRUE(loop.runUntil([&] { return page->webView()->pageTitle() == "网上支付"; }));
        ASSERT_TRUE(web::WebViewDriver(page->webView()).clickLink("完成"));
        finishTransitions();
        // The page already knows the result, so the cashier closes without asking the user whether
        // the payment succeeded.
        EXPECT_FALSE(shownAlert());
        EXPECT_EQ(payer->results, (std::vector<long>{c.ending})) << c.status;
        EXPECT_EQ(payer->cashierGoneWhenTold, (std::vector<bool>{true}));
        EXPECT_FALSE(presenter->presentedViewController());
    }
}

TEST_F(CashierPurchaseTest, ADelegateThatTakesNoResultHearsNothing) {
    answerPaySources(banksReply(kAlipaySource));
    // startPay accepts any base::Object as the delegate, and this one does not implement
    // LMPayDelegate. The back button must still close the cashier when there is nobody to tell.
    class Bystander : public base::Object {};
    auto bystander = std::make_shared<Bystander>();
    auto cashier = startCashier(orderToken(), bystander);
    ASSERT_TRUE(cashier);
    ASSERT_TRUE(ui::TouchDriver::tap(*cashier->titleBarView()->backButton()));
    finishTransitions();
    EXPECT_FALSE(presenter->presentedViewController());
}

}  // namespace
