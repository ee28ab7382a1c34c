/*
 * Drives the coach payment screen from its first balance request to the order confirmation,
 * against a scripted server, a clock the tests advance by hand and payment clients in their test
 * state. The fixture signs in a user whose id picks the balance reply, pushes the screen and lets
 * its requests finish; a test then taps, settles the loop and reads labels, recorded requests,
 * alerts and presented screens. The payment routes meet in one place: the order's own state, asked
 * for after the payment, decides whether the confirmation opens. Payment clients, alerts and the
 * selected order are shared by the whole process, so the fixture resets the clients and closes the
 * alerts around a test. Replies must be settled before anything is read, and taking the alerts
 * also closes them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <regex>

#include "app/coach/screens/CoachWeChatPayReturn.h"
#include "app/coach/screens/bus_tickets_ConfirmOrder_ViewController.h"
#include "app/coach/screens/bus_tickets_newPay_ViewController.h"
#include "app/kit/frame/ProgressPanel.h"
#include "app/network/ServerSettings.h"
#include "app/util/Utility.h"
#include "backend/Reply.h"
#include "coach_order_fixture.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/base/Random.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLResponse.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/payment/UnionPayClient.h"
#include "platform/sdk/payment/WeChatPayClient.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Label.h"

using namespace coach_screens_test;

namespace {

using PayScreen = bus_tickets_newPay_ViewController;

// Users of the backend's balance replies.
constexpr const char* kBalance50 = "8841";
// Short of the default order of 35.00, which leaves 15.00 for another option to pay.
constexpr const char* kBalance20 = "8842";
// Nothing to spend, so the Balance option is disabled and UnionPay starts chosen. The gateway
// tests sign in as this user because no password panel then stands between the pay button and the
// gateway.
constexpr const char* kBalance0 = "8843";
// The balance comes but no pay password is set: isOpenX() is false, and pay opens the set-up
// screen instead of the password panel.
constexpr const char* kNoPayPassword = "8844";
// The balance request itself is refused, which puts a retry button in the view. A balance of 0 is
// an accepted answer and shows none.
constexpr const char* kRefused = "8845";

class PayScreenTest : public CoachOrderTest {
protected:
    void SetUp() override {
        CoachOrderTest::SetUp();
        for (const char* name : {PayScreen::kPayPasswordScreen, PayScreen::kBankPageScreen}) {
            ScreenTable::registerMaker(name, [this, name](const ScreenTable::Properties& properties) {
                auto screen = StandInScreen::create(name, properties);
                made.push_back(screen);
                return screen;
            });
        }
        // The clients are singletons, so their recorded transactions and requests outlive a test.
        // Checks such as "exactly one transaction" hold only from a fresh start.
        sdk::UnionPayClient::shared().resetForTesting();
        sdk::WeChatPayClient::shared().resetForTesting();
        // Registration follows the reset, so it is in place whatever the reset clears.
        sdk::WeChatPayClient::shared().registerApp(ServerSettings::value(ServerSettings::kWechatPayAppId));
    }

    void TearDown() override {
        // Alerts are closed first, while the base fixture's loop is still there to settle their
        // dismissal.
        closeSystemAlerts();
        CoachOrderTest::TearDown();
        sdk::UnionPayClient::shared().resetForTesting();
        sdk::WeChatPayClient::shared().resetForTesting();
    }

    // The payment screen for the order, by name as an opener makes it,
    // pushed in the module for the signed-in user; its balance has come.
    std::shared_ptr<PayScreen> shownPay(const std::string& user, const std::string& order = "DL900",
                                        const std::string& amount = "35.00") {
        // Signing in comes before the screen is made, because loading the screen asks for the
        // balance and the user decides which reply comes back.
        signIn(user);
        openModule();
        auto pay = std::dynamic_pointer_cast<PayScreen>(
            ScreenTable::makeScreen("bus_tickets_newPay_ViewController",
                                    base::Dictionary{{"orderNum", order},
                                                     {"stationStr", "宁波北站-杭州 K1024"},
                                                     {"payMoneyStr", amount}}));
        EXPECT_TRUE(pay);
        pay->setHidesBottomBarWhenPushed(true);
        // Without animation the screen is in place at once. The settling that follows carries the
        // balance reply to it, so callers find the labels and the preselected options already set.
        stack()->pushViewController(pay, ui::Animated::No);
        settleRequests();
        return pay;
    }

    // Lets the worker threads' replies (and what they start) reach the main
    // loop; the clock stands still.
    void settleRequests() { settleWithPictures(); }

    std::vector<std::shared_ptr<ui::AlertView>> systemAlerts() const {
        // The system alerts stand in the modal stack (front first); in the
        // order shown.
        std::vector<std::shared_ptr<ui::AlertView>> shown;
        for (const auto& item : ui::ModalStack::shared().items()) {
            // Inserting at the start turns front first into oldest first: a stack holding B in
            // front of A gives A, B. Items that are not alert views are passed over.
            if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(item)) shown.insert(shown.begin(), alert);
        }
        return shown;
    }
    // The messages of the system alerts shown, in order, then closed.
    std::vector<std::string> takeSystemAlerts() {
        // The messages are copied before the alerts close, since closing takes them off the stack.
        // A second call therefore returns just what was shown after the first, which lets tests
        // compare the whole list step by step.
        std::vector<std::string> messages;
        for (const auto& alert : systemAlerts()) messages.push_back(alert->message());
        closeSystemAlerts();
        return messages;
    }
    void closeSystemAlerts() {
        // systemAlerts() returns its own list of shared pointers, so a dismissal can change the
        // modal stack without disturbing this loop or freeing an alert halfway.
        for (const auto& alert : systemAlerts()) alert->dismissWithClickedButtonIndex(0, ui::Animated::No);
        loop.settle();
    }

    // A tap toggles: on an option already chosen it takes the choice away, which the short-balance
    // test uses to reach the refusals.
    void tapOption(const std::shared_ptr<PayScreen>& pay, PayScreen::Option option) {
        ui::TouchDriver::tap(*pay->optionButton(option));
        loop.settle();
    }
    void tapPay(const std::shared_ptr<PayScreen>& pay) {
        ui::TouchDriver::tap(*pay->payBTN());
        // Paying may send requests whose replies come from worker threads, so settling the loop
        // alone, as tapOption does, would not be enough here.
        settleRequests();
    }

    // Pay with the balance: the keyboard, then the pay-password panel, the
    // password typed and sent.
    void payWithPassword(const std::shared_ptr<PayScreen>& pay, const std::string& password) {
        tapPay(pay);
        ASSERT_TRUE(pay->contentView()->isFirstResponder());
        // Two steps rather than one of 0.8 s: at 0.5 s the keyboard is up but the panel must still
        // be missing, and at 0.8 s it must be there with the focus in its own field.
        loop.advance(0.5);
        loop.settle();
        EXPECT_FALSE(pay->overlayView()) << "the panel takes the keyboard 0.3 s after the keyboard shows";
        loop.advance(0.3);
        loop.settle();
        ASSERT_TRUE(pay->overlayView());
        ASSERT_TRUE(pay->inputView());
        EXPECT_TRUE(pay->inputView()->contentTextField()->isFirstResponder());
        pay->inputView()->contentTextField()->setText(password);
        pay->inputView()->sentButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        settleRequests();
    }

    // The order confirmations presented over the module, each at the root of
    // a navigation of its own.
    std::vector<std::shared_ptr<bus_tickets_ConfirmOrder_ViewController>> confirmations() const {
        std::vector<std::shared_ptr<bus_tickets_ConfirmOrder_ViewController>> found;
        // Follows the chain of presented controllers upwards from the module; without a module the
        // chain is empty. A link that is no navigation, or an empty one, is skipped, but the walk
        // goes on above it.
        for (auto next = module ? module->presentedViewController() : nullptr; next;
             next = next->presentedViewController()) {
            auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(next);
            if (!navigation || navigation->viewControllers().empty()) continue;
            // Only the root of a navigation is looked at, so a confirmation pushed deeper inside
            // one would not be counted.
            if (auto confirmation =
                    std::dynamic_pointer_cast<bus_tickets_ConfirmOrder_ViewController>(navigation->viewControllers().front())) {
                found.push_back(confirmation);
            }
        }
        return found;
    }
};

}  // namespace

// A balance of 50 against 35.00 leaves nothing over, so the extra amount reads 0 and UnionPay is
// not preselected beside the balance.
TEST_F(PayScreenTest, ABalanceThatCoversTheOrderIsChosenAndIsAGolden) {
    auto pay = shownPay(kBalance50);
    const auto asked = requestsFor("/ucenter/user/getdeposit");
    ASSERT_EQ(asked.size(), 1u) << "the balance is asked for at load";
    EXPECT_EQ(pay->payMoney()->text(), "35.00元");
    EXPECT_EQ(pay->userMoneyLabel()->text(), "50");
    EXPECT_EQ(pay->extraMoneyLabel()->text(), "0元");
    EXPECT_TRUE(pay->isUserMoney());
    EXPECT_FALSE(pay->isUserUnity());
    EXPECT_TRUE(pay->isOpenX());
    EXPECT_TRUE(pay->optionButton(PayScreen::Balance)->isEnabled());
    EXPECT_FALSE(pay->progress()->isShowing());
    // The picture is taken before the clock moves or anything is tapped. The countdown still shows
    // its starting time, which keeps the image the same from run to run.
    EXPECT_TRUE(render::snapshotScreen("coach_pay_balance", goldenOptions()));

    // The house detail back button pops the screen.
    auto back = std::dynamic_pointer_cast<ui::Button>(pay->navigationItem()->leftBarButtonItem()->customView());
    ASSERT_TRUE(back);
    ASSERT_TRUE(ui::TouchDriver::tap(*back));
    finish();
    EXPECT_NE(stack()->topViewController(), pay);
}

TEST_F(PayScreenTest, TheBalancePaysWithThePasswordSignAndAnUnpaidOrderIsAskedForOnceMore) {
    auto pay = shownPay(kBalance50, "DL900");
    // Drops the requests made at load, so the log holds just what paying causes.
    server.clearLog();
    payWithPassword(pay, "123456");
    const auto paid = requestsFor("/serviceapi/coach/balancepay");
    ASSERT_EQ(paid.size(), 1u);
    const auto sent = base::json::parse(paid[0].body);
    ASSERT_TRUE(sent);
    // A missing key becomes an empty text, so it fails the comparison instead of dereferencing
    // null. The expected value is computed by the same signing helper from the password as typed.
    EXPECT_EQ(sent->find("paypassword") ? sent->find("paypassword")->description() : "",
              Utility::settingSign(base::Value(std::string("123456"))));
    // The server gets the order number with a "4" in front: DL900 goes out as 4DL900. The bank
    // page's address carries the same prefix, while the order shown in the app keeps the plain
    // number.
    EXPECT_EQ(sent->find("ordernum") ? sent->find("ordernum")->description() : "", "4DL900");
    EXPECT_EQ(paid[0].body.find("123456"), std::string::npos) << "only the sign leaves";
    EXPECT_EQ(pay->inputView()->contentTextField()->text(), "") << "the password is not kept";

    // The balance paid it all: the order's state, which is still 0.
    EXPECT_EQ(takeSystemAlerts(), std::vector<std::string>{PayScreen::kSubmittedMessage});
    EXPECT_EQ(requestsFor("/coach/order/getdetail").size(), 1u);
    EXPECT_TRUE(pay->progress()->isShowing()) << "checking until the order answers";
    // 4.9 s and then 0.1 s close in on the repeat from both sides: still one request just before 5
    // s, two at 5 s. Taking the alert in between does not move the clock.
    loop.advance(4.9);
    settleRequests();
    EXPECT_EQ(requestsFor("/coach/order/getdetail").size(), 1u);
    loop.advance(0.1);
    settleRequests();
    EXPECT_EQ(requestsFor("/coach/order/getdetail").size(), 2u) << "one repeat 5 s later";
    EXPECT_EQ(takeSystemAlerts(), std::vector<std::string>{PayScreen::kConfirmingMessage});
    EXPECT_FALSE(pay->progress()->isShowing());
    EXPECT_TRUE(pay->payBTN()->isEnabled());
    // Twice the repeat delay, so a third request would have shown up. A second unpaid answer must
    // end the check and not start another wait.
    loop.advance(10);
    settleRequests();
    EXPECT_EQ(requestsFor("/coach/order/getdetail").size(), 2u) << "and no more";
    EXPECT_TRUE(confirmations().empty());
    EXPECT_FALSE(pay->overlayView()) << "the overlay went with the keyboard";
}

// The order number picks the state the server answers with. DL901 and DL902 count as paid; DL905
// is neither paid nor waiting to be paid, and gets the confirming message without a confirmation.
TEST_F(PayScreenTest, ThePaidStatesOpenTheConfirmationAndAnyOtherEndsTheWait) {
    const struct {
        const char* order;
        bool confirmed;
    } cases[] = {{"DL901", true}, {"DL902", true}, {"DL905", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        made.clear();
        auto pay = shownPay(kBalance50, c.order);
        payWithPassword(pay, "123456");
        finish();
        if (!c.confirmed) {
            EXPECT_TRUE(confirmations().empty());
            // No alert was taken since the payment, so both messages are still there, in the order
            // shown.
            EXPECT_EQ(takeSystemAlerts(),
                      (std::vector<std::string>{PayScreen::kSubmittedMessage, PayScreen::kConfirmingMessage}));
            EXPECT_FALSE(pay->progress()->isShowing()) << "the panel does not stay up";
            continue;
        }
        EXPECT_EQ(takeSystemAlerts(), std::vector<std::string>{PayScreen::kSubmittedMessage});
        ASSERT_EQ(confirmations().size(), 1u);
        auto confirmation = confirmations()[0];
        EXPECT_EQ(confirmation->barTag(), 1);
        EXPECT_TRUE(confirmation->shareBool());
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(topPresented());
        ASSERT_TRUE(navigation) << "in a navigation of its own";
        EXPECT_EQ(navigation->viewControllers().front(), confirmation);
        // The confirmed order is also left in the shared manager, marked as one being dealt with.
        // The number must be the plain one, without the prefix used in requests.
        const auto order = bus_tickets_CoreMgr::instance()->mySelectedOrderDetail();
        ASSERT_TRUE(order);
        EXPECT_EQ(order->orderNumber, c.order);
        EXPECT_TRUE(bus_tickets_CoreMgr::instance()->dealingMyOrderDetail());
        EXPECT_FALSE(pay->progress()->isShowing());
        topPresented()->dismissViewControllerAnimated(ui::Animated::No);
        finish();
        // Back on the payment screen: the paid order is not offered for
        // payment again, nor does its time run out.
        EXPECT_EQ(top(), pay);
        EXPECT_FALSE(pay->payBTN()->isEnabled());
        const int left = pay->count();
        // The full payment time is enough to bring the count to zero from wherever it stands. An
        // unchanged count and no expiry alert therefore show that the countdown stopped once the
        // order was paid.
        loop.advance(PayScreen::kSecondsToPay);
        loop.settle();
        EXPECT_EQ(pay->count(), left);
        EXPECT_TRUE(takeSystemAlerts().empty());
    }
}

TEST_F(PayScreenTest, AnUnpaidOrderThatIsPaidAtTheRepeatOpensTheConfirmation) {
    // Atomic because the handler may run on a server thread while the test reads the count on its
    // own.
    std::atomic<int> asked = 0;
    server.handle("host.contentPlatform", "POST", "/coach/order/getdetail", [&](const backend::RecordedRequest&) {
        // The increment yields the old value: the first request sees 0 and answers unpaid, and
        // later ones answer state 2. The confirmation can thus come only from the repeat 5 s
        // later.
        const int state = asked++ == 0 ? 0 : 2;
        return backend::Reply::json(base::format(
            R"({"status":"1","msg":"","data":{"order_id":"DL930","status":%d}})", state));
    });
    auto pay = shownPay(kBalance50, "DL930");
    payWithPassword(pay, "123456");
    closeSystemAlerts();
    loop.advance(5);
    settleRequests();
    finish();
    EXPECT_EQ(asked.load(), 2);
    EXPECT_EQ(confirmations().size(), 1u);
}

// A missing data field is read as state 0, so the repeat happens and two requests are counted.
// With the text "paid" as data there is no state to read, and the check ends after one. Both end
// with the confirming message.
TEST_F(PayScreenTest, AnAcceptedStateWithoutDataIsUnpaidAndADataOfAnotherShapeEndsTheWait) {
    const struct {
        const char* reply;
        int asked;
    } cases[] = {{R"({"status":"1","msg":""})", 2}, {R"({"status":"1","msg":"","data":"paid"})", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        std::atomic<int> asked = 0;
        const std::string reply = c.reply;
        // The handler counts into this round's own counter, so each round has to install its
        // handler before the first state request. The reply is captured as a copy.
        server.handle("host.contentPlatform", "POST", "/coach/order/getdetail", [&asked, reply](const backend::RecordedRequest&) {
            ++asked;
            return backend::Reply::json(reply);
        });
        auto pay = shownPay(kBalance50, "DL931");
        payWithPassword(pay, "123456");
        loop.advance(5);
        settleRequests();
        finish();
        EXPECT_EQ(asked.load(), c.asked);
        EXPECT_TRUE(confirmations().empty());
        EXPECT_EQ(takeSystemAlerts(),
                  (std::vector<std::string>{PayScreen::kSubmittedMessage, PayScreen::kConfirmingMessage}));
    }
}

TEST_F(PayScreenTest, AShortBalanceNeedsAnotherOptionAndNothingChosenIsRefused) {
    // 35.00 less 20 leaves 15.00. Because the balance falls short, UnionPay is chosen along with
    // it from the start.
    auto pay = shownPay(kBalance20);
    EXPECT_EQ(pay->extraMoneyLabel()->text(), "15.00元");
    EXPECT_TRUE(pay->isUserMoney());
    EXPECT_TRUE(pay->isUserUnity());

    tapOption(pay, PayScreen::UnionPay);
    EXPECT_FALSE(pay->isUserUnity());
    // With the balance alone chosen, 15.00 has no payer. The refusal must give the pay button
    // back, or the user could not choose another option and try again.
    tapPay(pay);
    EXPECT_EQ(takeSystemAlerts(), std::vector<std::string>{"余额不足,请选择支付方式"});
    EXPECT_TRUE(pay->payBTN()->isEnabled());

    // Turning the balance off as well makes the whole 35.00 due again, and with nothing chosen the
    // refusal has a different text.
    tapOption(pay, PayScreen::Balance);
    EXPECT_EQ(pay->extraMoneyLabel()->text(), "35.00元");
    tapPay(pay);
    EXPECT_EQ(takeSystemAlerts(), std::vector<std::string>{"请选择支付方式"});
    EXPECT_TRUE(pay->payBTN()->isEnabled());

    // The gateways exclude one another; the balance goes with any.
    tapOption(pay, PayScreen::Balance);
    tapOption(pay, PayScreen::BankPage);
    // Choosing WeChat Pay clears the bank page chosen a moment before, but leaves the balance on.
    tapOption(pay, PayScreen::WeChatPay);
    EXPECT_TRUE(pay->isUserMoney());
    EXPECT_TRUE(pay->isUserWeiXin());
    EXPECT_FALSE(pay->isUserJianHang());
    EXPECT_FALSE(pay->isUserUnity());
}

TEST_F(PayScreenTest, WithoutAPayPasswordPaySetsOneUpAndItsNoticeBringsTheBalanceAgain) {
    auto pay = shownPay(kNoPayPassword);
    EXPECT_FALSE(pay->isOpenX());
    tapPay(pay);
    finish();
    const auto setups = madeNamed(PayScreen::kPayPasswordScreen);
    ASSERT_EQ(setups.size(), 1u);
    // The set-up screen learns where it was opened from through its properties, so the flag must
    // be among them.
    EXPECT_TRUE(setups[0]->properties["isfilm"].boolValue());
    EXPECT_EQ(top(), setups[0]);
    EXPECT_TRUE(requestsFor("/serviceapi/coach/balancepay").empty());

    server.clearLog();
    // Posted by hand in place of the set-up screen. The payment screen is still covered at this
    // point, so it has to listen while hidden; otherwise it would keep the old answer that no
    // password is set.
    fnd::NotificationCenter::defaultCenter().postNotificationName(PayScreen::kPayPasswordOpenedNotification);
    settleRequests();
    EXPECT_EQ(requestsFor("/ucenter/user/getdeposit").size(), 1u);
    // Appearing again is what gives the pay button back after the set-up screen covered it.
    stack()->popViewControllerAnimated(ui::Animated::No);
    finish();
    EXPECT_TRUE(pay->payBTN()->isEnabled()) << "shown again before expiry";
}

TEST_F(PayScreenTest, ARefusedOrEmptyBalanceLeavesTheBalanceOffAndRetryAsksAgain) {
    auto pay = shownPay(kRefused);
    auto retry = std::dynamic_pointer_cast<ui::Button>(pay->view()->viewWithTag(PayScreen::kRetryTag));
    ASSERT_TRUE(retry);
    EXPECT_TRUE(pay->isUserUnity()) << "UnionPay starts chosen";
    EXPECT_FALSE(pay->optionButton(PayScreen::Balance)->isEnabled());
    server.clearLog();
    // The user is still refused, so the retry brings one new request and another retry button. The
    // local pointer keeps the tapped button alive even when the screen replaces it.
    ui::TouchDriver::tap(*retry);
    settleRequests();
    EXPECT_EQ(requestsFor("/ucenter/user/getdeposit").size(), 1u);
    EXPECT_TRUE(pay->view()->viewWithTag(PayScreen::kRetryTag)) << "refused again: a new retry";

    // A second screen is pushed over the first. An answer of 0 leaves the whole 35.00 to UnionPay,
    // and there is nothing to retry.
    auto empty = shownPay(kBalance0);
    EXPECT_FALSE(empty->view()->viewWithTag(PayScreen::kRetryTag));
    EXPECT_FALSE(empty->optionButton(PayScreen::Balance)->isEnabled());
    EXPECT_FALSE(empty->isUserMoney());
    EXPECT_EQ(empty->extraMoneyLabel()->text(), "35.00元");
    EXPECT_TRUE(empty->isUserUnity());
}

TEST_F(PayScreenTest, TheCountdownTicksEachSecondAndTheEndDisablesPayForGood) {
    auto pay = shownPay(kBalance50);
    EXPECT_EQ(pay->timeLabel()->text(), "15:00");
    loop.advance(1);
    loop.settle();
    EXPECT_EQ(pay->timeLabel()->text(), "14:59");
    // 3725 s is 1 h 2 min 5 s: 62 whole minutes, of which 2 are left after the hour, then 5
    // seconds.
    EXPECT_EQ(PayScreen::timeFormatted(3725), "02:05") << "whole hours drop out of the minutes";
    // One second has gone from 900, so the count is 899 and advancing 898 leaves exactly 1. That
    // is the last moment at which pay must still be enabled.
    loop.advance(pay->count() - 1);
    loop.settle();
    EXPECT_EQ(pay->timeLabel()->text(), "00:01");
    EXPECT_TRUE(pay->payBTN()->isEnabled());
    loop.advance(1);
    loop.settle();
    EXPECT_EQ(pay->timeLabel()->text(), "00:00");
    EXPECT_EQ(takeSystemAlerts(), std::vector<std::string>{"时间到,订单已过期"});
    EXPECT_FALSE(pay->payBTN()->isEnabled());
    // Appearing normally enables the pay button again, so it is called here by hand to show that
    // expiry wins over it.
    pay->viewWillAppear(false);
    EXPECT_FALSE(pay->payBTN()->isEnabled()) << "for good";
    // More seconds must not take the count below zero.
    loop.advance(5);
    loop.settle();
    EXPECT_EQ(pay->count(), 0);
}

TEST_F(PayScreenTest, TheCountdownStopsWhileTheScreenIsHidden) {
    auto pay = shownPay(kBalance0);
    tapOption(pay, PayScreen::BankPage);
    // The bank page covers the payment screen, which is what hides it here. The count is read
    // after the move has finished, so ticks during the move do not matter.
    tapPay(pay);
    finish();
    const int hidden = pay->count();
    loop.advance(30);
    loop.settle();
    EXPECT_EQ(pay->count(), hidden);
}

TEST_F(PayScreenTest, TheBankPageOpensWithTheOrderAndItsReturnStartsTheStateCheck) {
    // DL902 answers with a paid state, so the one check after the return is enough to open the
    // confirmation.
    auto pay = shownPay(kBalance0, "DL902");
    tapOption(pay, PayScreen::BankPage);
    EXPECT_FALSE(pay->isUserUnity());
    tapPay(pay);
    finish();
    const auto pages = madeNamed(PayScreen::kBankPageScreen);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->properties["URL"].stringValue(),
              "http://content.quvimarsk.test:8001/api/ccbpay/index?OrderNum=4DL902");
    EXPECT_TRUE(pages[0]->properties["selectBool"].boolValue());
    EXPECT_EQ(pages[0]->properties["selectNum"].intValue(), 10);
    EXPECT_EQ(top(), pages[0]);
    EXPECT_TRUE(requestsFor("/coach/order/getdetail").empty()) << "the page's opening proves nothing";

    stack()->popViewControllerAnimated(ui::Animated::No);
    // The panel is checked before the requests settle: the notice must show it at once, while the
    // reply is still on its way.
    fnd::NotificationCenter::defaultCenter().postNotificationName(PayScreen::kBankLeftNotification);
    EXPECT_TRUE(pay->progress()->isShowing());
    settleRequests();
    finish();
    EXPECT_EQ(requestsFor("/coach/order/getdetail").size(), 1u);
    EXPECT_EQ(confirmations().size(), 1u);
}

// A view unloaded under the bank page and loaded again starts as the first:
// UnionPay chosen, and the page's return asks the order's state once.
TEST_F(PayScreenTest, AViewLoadedAgainUnderTheBankPageStartsWithUnionPayAndAsksTheStateOnce) {
    auto pay = shownPay(kBalance0, "DL902");
    tapOption(pay, PayScreen::BankPage);
    tapPay(pay);
    finish();
    ASSERT_EQ(madeNamed(PayScreen::kBankPageScreen).size(), 1u);
    // The warning unloads the covered screen's view but keeps the controller; the pop then loads
    // the view a second time.
    ui::ViewController::simulateMemoryWarning();
    EXPECT_FALSE(pay->isViewLoaded());
    stack()->popViewControllerAnimated(ui::Animated::No);
    settleRequests();
    ASSERT_TRUE(pay->isViewLoaded());
    // The options are set up afresh with the new view, so the earlier choice of the bank page is
    // not carried over.
    EXPECT_TRUE(pay->isUserUnity());
    EXPECT_FALSE(pay->isUserJianHang());
    EXPECT_FALSE(pay->isUserMoney());

    server.clearLog();
    // If the second load added another observer beside the first, this one notice would be heard
    // twice and two state requests would be counted.
    fnd::NotificationCenter::defaultCenter().postNotificationName(PayScreen::kBankLeftNotification);
    settleRequests();
    finish();
    EXPECT_EQ(requestsFor("/coach/order/getdetail").size(), 1u);
    EXPECT_EQ(confirmations().size(), 1u);
}

// WeChat Pay's return notice asks the order's state as the bank page's does.
TEST_F(PayScreenTest, WeChatPaysReturnStartsTheStateCheck) {
    auto pay = shownPay(kBalance0, "DL903");
    server.clearLog();
    // No WeChat payment was started here, which shows that the notice by itself is enough to begin
    // the check.
    fnd::NotificationCenter::defaultCenter().postNotificationName(PayScreen::kWeChatReturnNotification);
    EXPECT_TRUE(pay->progress()->isShowing());
    settleRequests();
    finish();
    EXPECT_EQ(requestsFor("/coach/order/getdetail").size(), 1u);
}

// Cancelling the password sends nothing and gives the pay button back.
TEST_F(PayScreenTest, ACancelledPasswordSendsNothingAndPayCanBeTappedAgain) {
    auto pay = shownPay(kBalance50, "DL904");
    server.clearLog();
    tapPay(pay);
    // 0.5 s for the keyboard and 0.3 s for the panel, the same timing as in payWithPassword.
    loop.advance(0.8);
    loop.settle();
    ASSERT_TRUE(pay->inputView());
    EXPECT_FALSE(pay->payBTN()->isEnabled());
    // A password is typed before cancelling, so there is something that could be sent by mistake.
    pay->inputView()->contentTextField()->setText("123456");
    pay->inputView()->cancelButtonPressed(*ui::Button::create());
    settleRequests();
    // Gives the panel time to leave before its absence is checked.
    loop.advance(0.5);
    loop.settle();
    EXPECT_TRUE(requestsFor("/serviceapi/coach/balancepay").empty());
    EXPECT_TRUE(pay->payBTN()->isEnabled());
    EXPECT_FALSE(pay->overlayView());
}

TEST_F(PayScreenTest, UnionPayStartsWithTheNumberAndOnlyTheOrdersStateOpensTheConfirmation) {
    bus_tickets_order_center_orderdetail order;
    order.orderNumber = "DL940";
    order.orderTitle = "汽车票 宁波北站-杭州";
    // The screen finds the selected order in the shared manager, so it is set before the screen is
    // made.
    bus_tickets_CoreMgr::instance()->setMySelectedOrderDetail(order);
    const auto detail = [](int state) {
        return backend::Reply::json(base::format(
            R"({"errorCode":0,"errorMsg":"","data":{"order_sn":"DL940","fullprice":"17.5","seatnum":"2","routename":"宁波北站-杭州","contacts":[{"name":"张三","cardno":"X1","mobile":"138"}],"state":%d}})",
            state));
    };
    auto pay = shownPay(kBalance0, "DL940");

    // No number, or a null one: nothing starts.
    for (const char* data : {R"({})", R"({"tn":null})"}) {
        SCOPED_TRACE(data);
        // The route is replaced in each round: first data without a number, then data whose number
        // is null. Both must count as no number and must not reach the client.
        server.route("host.new", "POST", "/pay/sandpay/purchase",
                     backend::Reply::json(base::format(R"({"errorCode":0,"errorMsg":"","data":%@})", data)));
        tapPay(pay);
        EXPECT_EQ(takeSystemAlerts(), std::vector<std::string>{"获取银联流水号失败"});
        EXPECT_TRUE(pay->payBTN()->isEnabled());
        EXPECT_TRUE(sdk::UnionPayClient::shared().transactions().empty());
    }

    server.route("host.new", "POST", "/pay/sandpay/purchase",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"tn":"201403011234"}})"));
    // The client's result is set before the tap, because the client answers while the tap's
    // requests are being settled.
    sdk::UnionPayClient::shared().setNextResult("fail");
    tapPay(pay);
    EXPECT_EQ(sdk::UnionPayClient::shared().transactions(), std::vector<std::string>{"201403011234"});
    EXPECT_EQ(takeSystemAlerts(), std::vector<std::string>{"未完成支付!"});
    // A failed payment ends there; the order's state is asked for only after a result of success.
    EXPECT_TRUE(requestsFor("/pay/main/coachorder").empty());

    // A refused order detail: the panel goes and the submitted message is
    // all that shows.
    server.route("host.new", "POST", "/pay/main/coachorder",
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"订单不存在"})"));
    sdk::UnionPayClient::shared().setNextResult("success");
    tapPay(pay);
    finish();
    EXPECT_EQ(takeSystemAlerts(), std::vector<std::string>{PayScreen::kSubmittedMessage});
    EXPECT_FALSE(pay->progress()->isShowing());
    EXPECT_TRUE(confirmations().empty());

    // Unpaid has to come first: state 2 presents the confirmation over the payment screen, and the
    // single confirmation counted after the loop must belong to that round.
    for (int state : {0, 2}) {
        SCOPED_TRACE(state);
        server.route("host.new", "POST", "/pay/main/coachorder", detail(state));
        sdk::UnionPayClient::shared().setNextResult("success");
        tapPay(pay);
        finish();
        const auto shown = takeSystemAlerts();
        ASSERT_FALSE(shown.empty());
        // Only the first and last messages are compared, so the check does not depend on what may
        // be shown between them.
        EXPECT_EQ(shown.front(), PayScreen::kSubmittedMessage);
        if (state == 0) {
            EXPECT_EQ(shown.back(), PayScreen::kConfirmingMessage);
            EXPECT_TRUE(confirmations().empty());
        }
    }
    ASSERT_EQ(confirmations().size(), 1u);
    const auto paid = bus_tickets_CoreMgr::instance()->mySelectedOrderDetail();
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->status, 2);

    // 17.5 for each of 2 seats makes 35.00, and both prices are written with two decimals. The
    // user name comes from the order's contact.
    EXPECT_EQ(paid->totalPrice, "35.00");
    EXPECT_EQ(paid->price, "17.50");
    EXPECT_EQ(paid->userName, "张三");
}

TEST_F(PayScreenTest, ADownloadedTransactionNumberStartsUnionPayAndABadDownloadSaysNetworkError) {
    auto pay = shownPay(kBalance0, "DL903");
    const auto address = net::URL::withString("http://127.0.0.1/tn");
    ASSERT_TRUE(address);
    const auto reply = [&](int status) {
        return std::make_shared<const net::HTTPURLResponse>(*address, status, net::HTTPHeaderFields{});
    };
    // The connection is created but not started: the test plays its part by calling the delegate
    // directly, so nothing goes over the network.
    auto download = [&] {
        return net::URLConnection::create(net::URLRequest(address), pay->transactionNumberDelegate(),
                                          net::StartImmediately::No);
    };

    auto good = download();
    auto delegate = pay->transactionNumberDelegate();
    sdk::UnionPayClient::shared().setNextResult("fail");
    delegate->didReceiveResponse(*good, reply(200));
    const std::string tn = "201403019876";
    // The number arrives in two pieces, "201403" and "019876". It must be put together and used
    // only once loading has finished.
    delegate->didReceiveData(*good, base::Data(tn.begin(), tn.begin() + 6));
    delegate->didReceiveData(*good, base::Data(tn.begin() + 6, tn.end()));
    delegate->didFinishLoading(*good);
    loop.settle();
    EXPECT_EQ(sdk::UnionPayClient::shared().transactions(), std::vector<std::string>{tn});
    EXPECT_EQ(takeSystemAlerts(), std::vector<std::string>{"未完成支付!"}) << "the screen hears the client's result";

    // The same delegate serves one download after another. Bytes left over from the number before
    // would start a second transaction here, so a new response has to begin with an empty body.
    auto empty = download();
    delegate->didReceiveResponse(*empty, reply(200));
    delegate->didFinishLoading(*empty);
    EXPECT_EQ(sdk::UnionPayClient::shared().transactions().size(), 1u) << "an empty body starts nothing";

    auto garbled = download();
    delegate->didReceiveResponse(*garbled, reply(200));
    // The byte 0xff cannot occur in UTF-8, so the body has no text form even though it ends in a
    // digit.
    delegate->didReceiveData(*garbled, base::Data{0xff, 0xfe, 0x31});
    delegate->didFinishLoading(*garbled);
    EXPECT_EQ(sdk::UnionPayClient::shared().transactions().size(), 1u) << "a body that is no UTF-8 starts nothing";

    auto refused = download();
    // The status alone decides: the network error shows without any data or an end of loading. A
    // connection that fails before it answers leads to the same message.
    delegate->didReceiveResponse(*refused, reply(500));
    loop.settle();
    EXPECT_EQ(takeSystemAlerts(), std::vector<std::string>{"网络错误"});
    auto failed = download();
    delegate->didFailWithError(*failed, fnd::Error("NSURLErrorDomain", -1009, {}));
    loop.settle();
    EXPECT_EQ(takeSystemAlerts(), std::vector<std::string>{"网络错误"});
}

TEST_F(PayScreenTest, WeChatPaySendsOneSignedRequestAndARefusalShowsItsMessage) {
    // A fixed seed makes the random number behind the nonce repeatable.
    base::Random::seed(7);
    auto pay = shownPay(kBalance0, "DL902");
    tapOption(pay, PayScreen::WeChatPay);
    tapPay(pay);
    finish();
    const auto asked = requestsFor("/serviceapi/coach/wxprepay");
    ASSERT_EQ(asked.size(), 1u);
    // The app key goes into the signature but must not appear in the request to the server.
    EXPECT_EQ(asked[0].body.find(ServerSettings::value(ServerSettings::kWechatPayAppKey)), std::string::npos);
    const auto& sent = sdk::WeChatPayClient::shared().requests();
    ASSERT_EQ(sent.size(), 1u);
    const sdk::PayReq& request = sent[0];
    EXPECT_EQ(request.package, "Sign=WXPay");
    EXPECT_EQ(request.prepayId, "wx20240301083000a1b2c3d4e5f6");
    EXPECT_EQ(request.partnerId, ServerSettings::value(ServerSettings::kWechatPayPartnerId));
    EXPECT_TRUE(std::regex_match(request.nonceStr, std::regex("[0-9a-f]{32}")));
    EXPECT_NE(request.timeStamp, 0u);
    // The signature is computed again from the fields actually sent, so changing a field after
    // signing, or signing a different time stamp, would fail here. The app key is taken from the
    // settings because it is part of the signed text.
    EXPECT_EQ(request.sign,
              PayScreen::genSign({{"appid", ServerSettings::value(ServerSettings::kWechatPayAppId)},
                                  {"appkey", ServerSettings::value(ServerSettings::kWechatPayAppKey)},
                                  {"noncestr", request.nonceStr},
                                  {"package", "Sign=WXPay"},
                                  {"partnerid", request.partnerId},
                                  {"prepayid", request.prepayId},
                                  {"timestamp", std::to_string(request.timeStamp)}}));
    EXPECT_FALSE(pay->progress()->isShowing());
    // The nonce is the digest of a random number below 10000.
    bool digestOfASmallNumber = false;
    // Tries the possible numbers in turn and stops at the first whose digest matches. This holds
    // for any seed, not just the one set above.
    for (int number = 0; number < 10000 && !digestOfASmallNumber; ++number) {
        digestOfASmallNumber = request.nonceStr == Utility::creat32Md5(std::to_string(number));
    }
    EXPECT_TRUE(digestOfASmallNumber) << request.nonceStr;

    // WeChat's answer comes through the application's URL handler and is
    // posted; the order's own state opens the confirmation.
    server.clearLog();
    const auto returnAddress = sdk::WeChatPayClient::shared().pendingReturnURL();
    ASSERT_TRUE(returnAddress);
    // An address of another scheme is declined with false. The single state request counted below
    // shows that it started no check either.
    EXPECT_FALSE(CoachWeChatPayReturn::openURL("other://pay/?ret=0", "", base::Value()));
    EXPECT_TRUE(CoachWeChatPayReturn::openURL(*returnAddress, "", base::Value()));
    settleRequests();
    finish();
    EXPECT_EQ(requestsFor("/coach/order/getdetail").size(), 1u);
    EXPECT_EQ(confirmations().size(), 1u);

    auto refused = shownPay(kBalance0, "DL911");
    tapOption(refused, PayScreen::WeChatPay);
    tapPay(refused);
    EXPECT_EQ(takeSystemAlerts(), std::vector<std::string>{"订单已关闭"});
    // Still the one request of the first payment: a refused prepay shows the server's message and
    // goes no further, so the client is not opened.
    EXPECT_EQ(sdk::WeChatPayClient::shared().requests().size(), 1u);
}

TEST(PayScreenSignTest, TheSignFollowsTheFixedVector) {
    // Keys in ascending order, "appkey" right after "appid", no trailing "&".
    EXPECT_EQ(bus_tickets_newPay_ViewController::genSign({{"timestamp", "1709253000"},
                                                          {"prepayid", "wx42"},
                                                          {"partnerid", "1230004567"},
                                                          {"package", "Sign=WXPay"},
                                                          {"noncestr", "0123456789abcdef0123456789abcdef"},
                                                          {"appkey", "K"},
                                                          {"appid", "wx5e2c9a71d04b38f6"}}),
              "70f3b533e6f9d732e7654e454b736fbe0beb369f");
    // Digit runs compare as numbers: "a2" before "a10".
    EXPECT_EQ(bus_tickets_newPay_ViewController::genSign({{"a10", "x"}, {"a2", "y"}, {"appid", "z"}}),
              "79365313d10dfd30f645e2d34964624e78194308");
}
