// The cashier as the caller opens it: the order read from the token, the
// pay-source request and its reply, the list, the ticked source and the
// endings that come before any purchase.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/kit/nav/ModalNavigation.h"
#include "app/payment/cashier/CashierScreens.h"
#include "app/payment/cashier/LMPaySourceTableViewCell.h"
#include "app/util/TextURLConversions.h"
#include "cashier_fixture.h"
#include "platform/base/Text.h"
#include "platform/render/Snapshot.h"
#include "platform/runloop/Settle.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"

using namespace cashier_test;

namespace {

// Uses the server, loop, presenter and delegate of CashierTest as they are. Tests that open
// several cashiers in a loop mostly make a new RecordingPayDelegate for each round, so every round
// starts from an empty result list.
class CashierSourcesTest : public CashierTest {};

TEST_F(CashierSourcesTest, TheTokenGivesTheTitleAndTheAmountInYuan) {
    struct Case {
        const char* amount;
        const char* money;
    };
    // The token holds fen and the panel shows yuan without trailing zeros, so 250 reads 2.5 and
    // 100 reads 1. The last case has eight significant digits, more than the six that default
    // floating-point printing keeps, so a rounded conversion would show up here.
    for (const Case& c : {Case{"250", "2.5"}, Case{"100", "1"}, Case{"199", "1.99"}, Case{"12345678", "123456.78"}}) {
        answerPaySources(banksReply(kAlipaySource));
        auto cashier = startCashier(orderToken("P1", c.amount));
        ASSERT_TRUE(cashier);
        EXPECT_EQ(cashier->confirmView()->moneyLabel()->text(), c.money) << c.amount;
        EXPECT_EQ(cashier->confirmView()->titleLabel()->text(), "宁波—杭州 汽车票");
        // Each round has to close its cashier, or the next one would be opened over a presenter
        // that is still showing this one.
        ASSERT_TRUE(ui::TouchDriver::tap(*cashier->titleBarView()->backButton()));
        finishTransitions();
    }
    EXPECT_EQ(delegate->results, (std::vector<long>{3}));
}

TEST_F(CashierSourcesTest, ADelegateNothingElseKeepsHearsTheResultAndGoesWithTheCashier) {
    // A relay the caller hands over and keeps no hold on.
    struct Relay : LMPayDelegate {
        explicit Relay(std::shared_ptr<std::vector<long>> heard) : heard(std::move(heard)) {}
        void lmpayResult(long result) override { heard->push_back(result); }
        // The list is shared with the test and not owned by the relay alone, because it is read
        // after the relay has been freed.
        std::shared_ptr<std::vector<long>> heard;
    };
    answerPaySources(banksReply(kAlipaySource));
    auto heard = std::make_shared<std::vector<long>>();
    auto payer = std::make_shared<Relay>(heard);
    // A weak reference watches the relay without keeping it alive, so expired() tells exactly when
    // the last owner has let go.
    std::weak_ptr<Relay> held = payer;
    auto cashier = startCashier(orderToken("P1", "250"), payer);
    ASSERT_TRUE(cashier);
    // The sources' pictures arrive before the test goes on, so none is
    // left loading for the next test.
    ASSERT_EQ(sdk::settleMainLoopWithPictures(std::chrono::steady_clock::now() + std::chrono::seconds(10)),
              rt::SettleResult::Settled);
    // Gives up the test's own hold. From here the relay lives only if something on the cashier's
    // side owns it, so a cashier with a mere weak reference would fail the next check.
    payer.reset();
    ASSERT_FALSE(held.expired()) << "the cashier keeps the delegate it was given";
    std::weak_ptr<LMPayViewController> shown = cashier;
    ASSERT_TRUE(ui::TouchDriver::tap(*cashier->titleBarView()->backButton()));
    // The tap needs the cashier, so the reference is dropped only after it. If it were kept, the
    // test itself would hold the cashier, and through it the delegate, and both expiry checks
    // below would fail.
    cashier.reset();
    finishTransitions();
    EXPECT_EQ(shownCashier(), nullptr);
    EXPECT_EQ(*heard, (std::vector<long>{LMPayDelegate::kResultCancel}));
    // Freed after its dismissal, the cashier lets the delegate go.
    EXPECT_TRUE(shown.expired());
    EXPECT_TRUE(held.expired());
}

TEST_F(CashierSourcesTest, ThePaySourceRequestSendsTheTokenEscapedWithTheReservedCharactersAndPlatformTwo) {
    answerPaySources(banksReply(kAlipaySource));
    // A token whose Base64 holds "+" and "/" (the time key varies, so look
    // for one).
    std::string token;
    // Stops at the first token that holds both characters and gives up after 200 tries, so bad
    // luck ends in a failed assertion and not in an endless loop.
    for (int attempt = 0; attempt < 200 && (token.find('+') == std::string::npos || token.find('/') == std::string::npos);
         ++attempt) {
        // The attempt number is spliced between two raw strings, so attempt 3 encodes
        // {"pay_sn":"P3","total_amount":100}. The text therefore differs each time, whatever the
        // time key does.
        token = tokenFor(R"({"pay_sn":"P)" + std::to_string(attempt) + R"(","total_amount":100})");
    }
    ASSERT_NE(token.find('+'), std::string::npos);
    startCashier(token);

    const auto bodies = bodiesFor(LMPayHTTPRequest::kPaySourcesPath);
    ASSERT_EQ(bodies.size(), 1u);
    const std::string* data = bodies[0].findString("data");
    ASSERT_TRUE(data);
    // The value read from the body is still escaped. A bare "+" in a form body would be read as a
    // space, which would damage the Base64, so it has to travel as "%2B".
    EXPECT_EQ(data->find('+'), std::string::npos) << *data;
    EXPECT_EQ(data->find('/'), std::string::npos) << *data;
    EXPECT_NE(data->find("%2B"), std::string::npos) << *data;
    // Undoing the escapes must give back the very same token, which shows that nothing else was
    // altered or escaped twice.
    EXPECT_EQ(base::text::replacingPercentEscapes(*data), token);
    // A missing field gives a null pointer, which is replaced by empty text so that the comparison
    // fails cleanly instead of dereferencing null.
    EXPECT_EQ(bodies[0].findString("platform") ? *bodies[0].findString("platform") : "", "2");
    EXPECT_EQ(bodies[0].size(), 2u);
}

TEST_F(CashierSourcesTest, AlipayAndTheWebBankAreListedWithAlipayTickedAndUnionPayLeftOut) {
    answerPaySources(banksReply(std::string(kAlipaySource) + "," + kUnionPaySource + "," + kBankSource));
    auto cashier = startCashier(orderToken());
    ASSERT_TRUE(cashier);
    // Three sources are sent and two stay. UnionPay is dropped before the rows are made, so the
    // web bank moves up to index 1, and row numbers below refer to this filtered array and not to
    // the reply.
    ASSERT_EQ(cashier->paySourceArray().size(), 2u);
    EXPECT_EQ(cashier->paySourceArray()[0]->name, "支付宝");
    EXPECT_EQ(cashier->paySourceArray()[1]->name, "Belvo银行");
    ASSERT_TRUE(cashier->selectedPaySource());
    EXPECT_EQ(cashier->selectedPaySource()->ID, "2");
    EXPECT_EQ(cashier->confirmView()->descLabel()->text(), "支付宝");
    EXPECT_TRUE(cashier->confirmView()->confirmBtn()->isEnabled());

    // Asks the table for the cell on every call, so the checks after the tap look at the cell
    // shown then, even if the rows were reloaded. A missing or different cell gives null, which
    // the assertion below catches before any use.
    auto row = [&](long index) {
        return std::dynamic_pointer_cast<LMPaySourceTableViewCell>(
            cashier->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
    };
    ASSERT_TRUE(row(0) && row(1));
    // The panel and the rows come from their interface files.
    EXPECT_TRUE(ui::NibRegistry::contains(LMPayConfirmView::kInterfaceFileName));
    EXPECT_TRUE(ui::NibRegistry::contains(LMPaySourceTableViewCell::kInterfaceFileName));
    EXPECT_TRUE(row(0)->selectedState());
    EXPECT_FALSE(row(1)->selectedState());

    // The pictures must have arrived before the snapshot, or the image would depend on how fast
    // they load.
    ASSERT_EQ(sdk::settleMainLoopWithPictures(std::chrono::steady_clock::now() + std::chrono::seconds(10)),
              rt::SettleResult::Settled);
    EXPECT_TRUE(render::snapshotScreen("cashier_sources", goldenOptions()));

    // Choosing the second row must also clear the first, so both rows are checked again along with
    // the model and the panel's description.
    ASSERT_TRUE(ui::TableDriver::tapRow(cashier->tableView(), ui::IndexPath::forRow(1, 0)));
    EXPECT_EQ(cashier->selectedPaySource()->ID, "11");
    EXPECT_EQ(cashier->confirmView()->descLabel()->text(), "Belvo银行");
    EXPECT_TRUE(row(1)->selectedState());
    EXPECT_FALSE(row(0)->selectedState());
}

TEST_F(CashierSourcesTest, ARefusedOrEmptyListShowsItsAlertAndEndsWithFailureAfterTheTap) {
    struct Case {
        std::string reply;
        const char* message;
    };
    // The first two replies do hold a source, but one that is filtered out, so they must end just
    // like the empty list. The last has an empty list too, yet the server's own message takes
    // precedence over the general one.
    const Case cases[] = {
        {banksReply(R"({"id":"9","bank_name":"其他","open_type":"sdk"})"), "支付接口异常"},
        {banksReply(kUnionPaySource), "支付接口异常"},
        {banksReply(""), "支付接口异常"},
        // A reply without a code passes the engine but not the cashier's check.
        {R"({"errorMsg":"订单已关闭","data":{"banks":[]}})", "订单已关闭"},
    };
    for (const auto& c : cases) {
        answerPaySources(c.reply);
        // A new delegate for each reply, so that the single 2 expected at the end belongs to this
        // round alone.
        auto payer = std::make_shared<RecordingPayDelegate>(presenter);
        auto cashier = startCashier(orderToken(), payer);
        ASSERT_TRUE(cashier);
        const auto alert = shownAlert();
        ASSERT_TRUE(alert) << c.reply;
        EXPECT_EQ(alert->first, "提示信息");
        EXPECT_EQ(alert->second, c.message);
        EXPECT_TRUE(payer->results.empty());
        EXPECT_FALSE(cashier->confirmView()->confirmBtn()->isEnabled());
        // The tap only starts the ending. The result follows once the dismissal has run in
        // finishTransitions, so a caller can present its next screen from the callback without
        // meeting the cashier still on display.
        ASSERT_TRUE(tapAlertButton("确定"));
        EXPECT_TRUE(payer->results.empty()) << "told only once the cashier has gone";
        finishTransitions();
        EXPECT_EQ(payer->results, (std::vector<long>{2})) << c.reply;
        EXPECT_EQ(payer->cashierGoneWhenTold, (std::vector<bool>{true}));
    }
}

TEST_F(CashierSourcesTest, AFailedListRequestShowsNothingAndLeavesOnlyTheBackButton) {
    // A non-zero errorCode fails the request itself, so the reply never reaches the check that
    // raises an alert for a reply without a code. The user sees no message and can only go back,
    // which reports 3 and not the failure value 2.
    answerPaySources(R"({"errorCode":1,"errorMsg":"系统繁忙"})");
    auto cashier = startCashier(orderToken());
    ASSERT_TRUE(cashier);
    EXPECT_FALSE(shownAlert());
    EXPECT_TRUE(cashier->paySourceArray().empty());
    EXPECT_FALSE(cashier->confirmView()->confirmBtn()->isEnabled());
    ASSERT_TRUE(ui::TouchDriver::tap(*cashier->titleBarView()->backButton()));
    finishTransitions();
    EXPECT_EQ(delegate->results, (std::vector<long>{3}));
    EXPECT_FALSE(presenter->presentedViewController());
}

TEST_F(CashierSourcesTest, ATokenWithoutAPaymentNumberKeepsConfirmOffAndTheChoiceAsItIs) {
    answerPaySources(banksReply(std::string(kAlipaySource) + "," + kBankSource));
    auto cashier = startCashier(tokenFor(R"({"order_title":"无编号","total_amount":100})"));
    ASSERT_TRUE(cashier && cashier->selectedPaySource());
    EXPECT_FALSE(cashier->confirmView()->confirmBtn()->isEnabled());
    // Calls the handler directly, past the disabled button, so that the method's own guard is
    // tested and not just the state of the button.
    cashier->confirmBtnClicked(*cashier->confirmView()->confirmBtn());
    // Lets the loop run dry first. A purchase sent by mistake would otherwise not have shown yet,
    // and the empty list would prove nothing.
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(bodiesFor(LMPayHTTPRequest::kPurchasePath).empty());
    // With confirm off a row tap changes nothing.
    ASSERT_EQ(cashier->paySourceArray().size(), 2u);
    // The tap itself is delivered, so the assertion holds, but the choice stays on Alipay, "2",
    // instead of moving to the bank.
    ASSERT_TRUE(ui::TableDriver::tapRow(cashier->tableView(), ui::IndexPath::forRow(1, 0)));
    EXPECT_EQ(cashier->selectedPaySource()->ID, "2");
}

TEST_F(CashierSourcesTest, ThePaymentNumberIsSentAsTheTokenHoldsIt) {
    struct Case {
        std::string token;
        std::string sent;
    };
    // An empty number is the token's own; a number stays a number.
    for (const Case& c : std::vector<Case>{{R"({"pay_sn":"","total_amount":100})", R"({"pay_sn":"","pay_source":"2"})"},
                                           {R"({"pay_sn":2026121400017,"total_amount":100})",
                                            R"({"pay_sn":2026121400017,"pay_source":"2"})"}}) {
        SCOPED_TRACE(c.token);
        answerPaySources(banksReply(kAlipaySource));
        // An open type that starts no payment, so the purchase ends with the cashier still open
        // and the back button can close it before the next round.
        answerPurchase(R"({"open_type":"unknown"})");
        auto cashier = startCashier(tokenFor(c.token));
        ASSERT_TRUE(cashier && cashier->selectedPaySource());
        EXPECT_TRUE(cashier->confirmView()->confirmBtn()->isEnabled());
        // The server keeps its requests across rounds, so the test counts from here: the second
        // round expects two purchases in all, not one.
        const std::size_t sent = bodiesFor(LMPayHTTPRequest::kPurchasePath).size();
        // Taken before the tap, because the pay-source request is already in the list and an
        // absolute count could be reached without any purchase.
        const std::size_t seen = server.requests().size();
        ASSERT_TRUE(ui::TouchDriver::tap(*cashier->confirmView()->confirmBtn()));
        ASSERT_TRUE(server.waitForRequests(seen + 1, std::chrono::seconds(10)));
        ASSERT_TRUE(loop.runUntil([&] { return !cashier->isPurchasing(); }));
        ASSERT_TRUE(loop.settle());
        const auto bodies = bodiesFor(LMPayHTTPRequest::kPurchasePath);
        ASSERT_EQ(bodies.size(), sent + 1);
        const auto decoded =
            AuthBase64::authCodeDecoded(*bodies.back().findString("data"), AuthcodeKeys::cashierTokenKey());
        ASSERT_TRUE(decoded);
        // Compared as exact text, which fixes the types as well: 2026121400017 goes without quotes
        // while the source goes as "2". That number is beyond 32 bits, so it would also reveal a
        // narrowing conversion.
        EXPECT_EQ(*decoded, c.sent);
        ASSERT_TRUE(ui::TouchDriver::tap(*cashier->titleBarView()->backButton()));
        finishTransitions();
        EXPECT_FALSE(presenter->presentedViewController());
    }
}

TEST_F(CashierSourcesTest, ATokenThatDoesNotDecodeShowsNothingAndIsSentAsGiven) {
    answerPaySources(banksReply(kAlipaySource));
    // Decoding and asking for sources are separate steps. A failed decode leaves the order at its
    // defaults, an empty title and "0", and keeps confirm off, but the request still goes out so
    // that the server can judge the token.
    auto cashier = startCashier("not-a-token");
    ASSERT_TRUE(cashier);
    EXPECT_EQ(cashier->confirmView()->titleLabel()->text(), "");
    EXPECT_EQ(cashier->confirmView()->moneyLabel()->text(), "0");
    EXPECT_FALSE(cashier->confirmView()->confirmBtn()->isEnabled());
    const auto bodies = bodiesFor(LMPayHTTPRequest::kPaySourcesPath);
    ASSERT_EQ(bodies.size(), 1u);
    // Letters and hyphens need no percent escapes, so the sent value equals the given one here.
    EXPECT_EQ(*bodies[0].findString("data"), "not-a-token");
}

TEST_F(CashierSourcesTest, ACashierWithoutATokenAsksForNoSourcesAndLeavesOnlyTheBackButton) {
    // The table finds a screen by its name, so the registration has to come before makeScreen.
    registerCashierScreens();
    answerPaySources(banksReply(kAlipaySource));
    // No "pay_sn" at all, and one that is no text, are both no token.
    for (const base::Dictionary& properties : {base::Dictionary{}, base::Dictionary{{"pay_sn", std::int64_t{17}}}}) {
        auto cashier = std::dynamic_pointer_cast<LMPayViewController>(
            ScreenTable::makeScreen("LMPayViewController", properties));
        ASSERT_TRUE(cashier);
        // The integer 17 is not turned into the text "17"; the property stays unset, just as when
        // it is absent.
        EXPECT_FALSE(cashier->pay_sn());
        auto payer = std::make_shared<RecordingPayDelegate>(presenter);
        // Set before the cashier is presented, so that the delegate is in place for whatever
        // ending follows.
        cashier->setDelegate(payer);
        kit::presentInNavigation(cashier, presenter);
        finishTransitions();
        EXPECT_TRUE(bodiesFor(LMPayHTTPRequest::kPaySourcesPath).empty());
        EXPECT_FALSE(shownAlert());
        EXPECT_TRUE(cashier->paySourceArray().empty());
        EXPECT_EQ(cashier->confirmView()->moneyLabel()->text(), "0");
        EXPECT_FALSE(cashier->confirmView()->confirmBtn()->isEnabled());
        ASSERT_TRUE(ui::TouchDriver::tap(*cashier->titleBarView()->backButton()));
        finishTransitions();
        EXPECT_EQ(payer->results, (std::vector<long>{3}));
        EXPECT_FALSE(presenter->presentedViewController());
    }
}

TEST_F(CashierSourcesTest, TheNotificationsEndAnOpenCashier) {
    struct Case {
        const char* name;
        long result;
    };
    for (const Case& c : {Case{LMPayViewController::kNotificationCancel, 3},
                          Case{LMPayViewController::kNotificationSuccess, 1},
                          Case{LMPayViewController::kNotificationFailure, 2}}) {
        answerPaySources(banksReply(kAlipaySource));
        auto payer = std::make_shared<RecordingPayDelegate>(presenter);
        ASSERT_TRUE(startCashier(orderToken(), payer));
        fnd::NotificationCenter::defaultCenter().postNotificationName(c.name);
        // The second post arrives while the cashier is already on its way out. It must not report
        // again, so the delegate hears one result and not two.
        fnd::NotificationCenter::defaultCenter().postNotificationName(c.name);
        finishTransitions();
        EXPECT_EQ(payer->results, (std::vector<long>{c.result})) << c.name;
        EXPECT_FALSE(presenter->presentedViewController());
    }
}

TEST_F(CashierSourcesTest, ABankCardPluginsCodeEndsTheCashierAndAnUnknownCodeIsIgnored) {
    struct Case {
        const char* code;
        std::vector<long> results;
    };
    // The codes are matched as whole text and not as numbers: "01" means success and gives 1,
    // while "1" is unknown and leaves the cashier open.
    const Case cases[] = {{"01", {1}}, {"02", {2}}, {"03", {3}}, {"00", {}}, {"1", {}}};
    for (const auto& c : cases) {
        answerPaySources(banksReply(kAlipaySource));
        auto payer = std::make_shared<RecordingPayDelegate>(presenter);
        auto cashier = startCashier(orderToken(), payer);
        ASSERT_TRUE(cashier);
        cashier->payResultInfo(c.code);
        finishTransitions();
        EXPECT_EQ(payer->results, c.results) << c.code;
        // An ignored code leaves the cashier on screen, so it is cancelled here to free the
        // presenter for the next round.
        if (c.results.empty()) {
            EXPECT_TRUE(presenter->presentedViewController()) << c.code;
            cashier->lmpayResultCancel();
            finishTransitions();
        }
    }
}

TEST_F(CashierSourcesTest, TheScreenTableOpensTheCashierWithTheCallersTokenAndDelegate) {
    registerCashierScreens();
    answerPaySources(banksReply(kAlipaySource));
    auto payer = std::make_shared<RecordingPayDelegate>(presenter);
    // The delegate travels in the dictionary as a plain base::Object, so the cashier has to find
    // its way back to the delegate type; the check below expects the very same object.
    auto screen = ScreenTable::makeScreen(
        "LMPayViewController",
        base::Dictionary{{"pay_sn", orderToken("P9", "250")},
                         {"delegate", base::Value(std::static_pointer_cast<base::Object>(payer))}});
    auto cashier = std::dynamic_pointer_cast<LMPayViewController>(screen);
    ASSERT_TRUE(cashier);
    EXPECT_EQ(cashier->delegate(), payer);
    presenter->presentViewController(ui::NavigationController::create(cashier), ui::Animated::No);
    // This test presents the cashier itself instead of using startCashier, so it has to wait for
    // the pay-source request and let the reply be handled before reading the panel.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(cashier->confirmView()->moneyLabel()->text(), "2.5");
    cashier->lmpayResultCancel();
    finishTransitions();
    EXPECT_EQ(payer->results, (std::vector<long>{3}));
}

}  // namespace
