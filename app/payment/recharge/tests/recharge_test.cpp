// The account recharge screen: the masked number, the first-visit guide,
// the amount choice, the order request with its checks and its reply, the
// balance after a paid recharge, the offline face and the history's entry.

#include <gtest/gtest.h>

#include "app/network/ServerSettings.h"
#include "app/payment/recharge/DrawRechargeLineView.h"
#include "app/payment/recharge/MakeSureRecharge.h"
#include "app/payment/recharge/RechargeDetailViewController.h"
#include "app/payment/recharge/RechargeViewController.h"
#include "app/payment/recharge/tests/recharge_fixture.h"
#include "app/util/Utility.h"
#include "backend/AccountDeposits.h"
#include "backend/Payments.h"
#include "backend/Server.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace recharge_test;

namespace {

constexpr const char* kOrderPath = "/ucenter/order/createdeposit";
constexpr const char* kBalancePath = "/ucenter/user/getdeposit";
constexpr const char* kNumber = "13812345678";

class RechargeScreenTest : public RechargeTest {
protected:
    // The recharge screen of a signed-in user with the balance 12.5, as the
    // root of a stack; settled.
    std::shared_ptr<RechargeViewController> showRecharge(const std::string& uid = kUser,
                                                         const std::string& number = kNumber) {
        // The signed-in uid decides the backend's answers: kUser has its orders accepted and
        // kRefusedUser is refused, so a test picks the outcome by the user it passes.
        signIn(uid);
        auto screen = RechargeViewController::init();
        screen->setMarst_phoneNum(number);
        screen->setRemainMoney_str("12.5");
        showInNavigation(screen);
        finish();
        return screen;
    }

    // Stores the value that the screen itself leaves after a first visit. Call it before
    // showRecharge(), or the guide image is added to the new screen.
    static void leaveGuideSeen() {
        fnd::UserDefaults::standardUserDefaults()->setObject(base::Value("0"), RechargeViewController::kGuideKey);
    }

    // A screen pushed over the recharge screen and popped again, so that it
    // disappears and appears once.
    void coverAndReturn() {
        navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
        finish();
        navigation->popViewControllerAnimated(ui::Animated::No);
        finish();
    }

    void tapRecharge(RechargeViewController& screen) { ASSERT_TRUE(ui::TouchDriver::tap(*screen.rechargeButton())); }

    // Gives a fixed text when no message panel is open, so that "no panel" can be compared like
    // any message.
    static std::string shownMessage(const RechargeViewController& screen) {
        return screen.shownMessage().value_or("<none>");
    }
};

}  // namespace

TEST_F(RechargeScreenTest, AnElevenDigitNumberIsMaskedAndAShorterOneShownAsItIs) {
    struct Case {
        const char* number;
        const char* shown;
    };
    // Masking keeps the first three and the last four digits and puts four stars between them, so
    // 13812345678 becomes 138****5678. Seven digits or an empty text come back unchanged.
    for (const Case& c : {Case{"13812345678", "138****5678"}, Case{"1381234", "1381234"}, Case{"", ""}}) {
        EXPECT_EQ(RechargeViewController::maskedNumber(c.number), c.shown) << c.number;
    }
    auto screen = showRecharge(kUser, "1381234");
    EXPECT_EQ(screen->photoNum()->text(), "1381234");
}

TEST_F(RechargeScreenTest, TheScreenShowsTheBalanceNumberAndFiftyUnderItsHeader) {
    leaveGuideSeen();
    auto screen = showRecharge();
    EXPECT_EQ(screen->remainMoney()->text(), "12.5");
    EXPECT_EQ(screen->photoNum()->text(), "138****5678");
    EXPECT_EQ(screen->rechargeNum()->text(), "50");
    // This is the resting place of the form: 30 points down and 518 high on the 568-point screen.
    // While the amount is edited it moves to -45, which is 75 points higher, and becomes
    // scrollable.
    EXPECT_EQ(screen->mainScrollView()->frame(), ui::Rect(0, 30, 320, 568 - 50));
    EXPECT_FALSE(screen->mainScrollView()->isScrollEnabled());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(render::snapshotScreen("recharge_screen", goldenOptions()));
}

TEST_F(RechargeScreenTest, TheGuideShowsOnTheFirstVisitOnly) {
    // leaveGuideSeen() is left out on purpose, as this test needs a first visit.
    auto first = showRecharge();
    ASSERT_TRUE(first->yindaoImage());
    EXPECT_TRUE(first->yindaoImage()->superview());
    tapNamed(first->view(), "guide");
    EXPECT_FALSE(first->yindaoImage());
    // Closing the guide by a tap stores nothing yet. The key is written once the screen has been
    // covered and shown again, which the next step does.
    EXPECT_FALSE(fnd::UserDefaults::standardUserDefaults()->objectForKey(RechargeViewController::kGuideKey));

    coverAndReturn();
    auto stored = fnd::UserDefaults::standardUserDefaults()->objectForKey(RechargeViewController::kGuideKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->description(), "0");

    // A new screen object has no memory of the first one, so the missing guide can only come from
    // the stored key.
    auto second = showRecharge();
    EXPECT_FALSE(second->yindaoImage());
    EXPECT_FALSE(ui::query::find(second->view(), "guide"));
}

TEST_F(RechargeScreenTest, TheCustomChoiceEmptiesTheFieldAndOpensTheKeyboardAndFiftyPutsFiftyBack) {
    leaveGuideSeen();
    auto screen = showRecharge();
    screen->showChooseMoneryView();
    ASSERT_TRUE(screen->chooseMoneryView());
    ASSERT_TRUE(screen->middleView());
    // The panel grows to its size in an animation, so a full second is allowed before its frame is
    // measured.
    finish(1);
    EXPECT_EQ(screen->chooseMoneryView()->frame().size, ui::Size(200, 125)) << "zoomed in to full size";
    // Both views are held here because the screen lets go of them when the choice closes. The
    // checks on their superviews further down need pointers that are still good then.
    auto dimmed = screen->middleView();
    auto panel = screen->chooseMoneryView();

    ASSERT_TRUE(ui::TouchDriver::tap(*panel->btn_custom()));
    EXPECT_EQ(screen->rechargeNum()->text(), "");
    EXPECT_TRUE(screen->rechargeNum()->isFirstResponder());
    // The custom choice puts the form in the same raised position as a tap on the amount field,
    // with scrolling on.
    EXPECT_EQ(screen->mainScrollView()->frame(), ui::Rect(0, -45, 320, 568 - 44));
    EXPECT_TRUE(screen->mainScrollView()->isScrollEnabled());
    finish();
    EXPECT_FALSE(panel->superview());
    EXPECT_FALSE(dimmed->superview());

    screen->showChooseMoneryView();
    // Opening the choice again must take the keyboard away from the field that the custom choice
    // had focused.
    EXPECT_FALSE(screen->rechargeNum()->isFirstResponder());
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->chooseMoneryView()->btn_50()));
    EXPECT_EQ(screen->rechargeNum()->text(), "50");
    finish();

    screen->showChooseMoneryView();
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->chooseMoneryView()->btn_100()));
    EXPECT_EQ(screen->rechargeNum()->text(), "100");
    finish();

    // A tap on the dimmed background closes the choice and changes nothing.
    screen->showChooseMoneryView();
    auto background = screen->middleView();
    // The point is chosen to land on the dimmed background and not on the panel. The amount was
    // set to 100 just before, so a background tap that reset it to 50 would be noticed.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(10, 500)));
    finish();
    EXPECT_FALSE(background->superview());
    EXPECT_FALSE(screen->chooseMoneryView());
    EXPECT_EQ(screen->rechargeNum()->text(), "100");
}

TEST_F(RechargeScreenTest, ReturnPutsTheFormBackAndSwitchesScrollingOff) {
    leaveGuideSeen();
    auto screen = showRecharge();
    // Raises the form first; without this the resting frame checked after Return would prove
    // nothing.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->rechargeNum()));
    EXPECT_EQ(screen->mainScrollView()->frame(), ui::Rect(0, -45, 320, 568 - 44));
    ui::TextInputDriver::pressReturn();
    finish();
    EXPECT_EQ(screen->mainScrollView()->frame(), ui::Rect(0, 30, 320, 568 - 50));
    EXPECT_FALSE(screen->rechargeNum()->isFirstResponder());
    EXPECT_FALSE(screen->mainScrollView()->isScrollEnabled());
}

TEST_F(RechargeScreenTest, AnEmptyAmountShowsItsMessageAndSendsNothing) {
    leaveGuideSeen();
    auto screen = showRecharge();
    // The field starts with "50", so it has to be emptied by hand to reach the check for an empty
    // amount.
    screen->rechargeNum()->setText("");
    tapRecharge(*screen);
    finish();
    EXPECT_EQ(shownMessage(*screen), "充值金额不能为空");
    EXPECT_EQ(screen->errorView()->title()->text(), "余额支付结果");
    EXPECT_TRUE(requestsFor(kOrderPath).empty());

    // The panel lies in the screen's view; the screen beneath still takes
    // touches, but "立即充值" sends nothing until the panel is closed.
    EXPECT_EQ(screen->errorView()->superview(), screen->view());
    EXPECT_TRUE(ui::TouchDriver::tap(*screen->rechargeButton()));
    finish();
    EXPECT_TRUE(requestsFor(kOrderPath).empty());
    // The flag stays set for as long as the panel is open, and that is what holds back further
    // taps on the button. It falls only when the panel's own button closes it.
    EXPECT_TRUE(screen->recharge_isSelect());
    EXPECT_EQ(shownMessage(*screen), "充值金额不能为空");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->errorView()->btn_ok()));
    finish();
    EXPECT_EQ(shownMessage(*screen), "<none>");
    EXPECT_FALSE(screen->recharge_isSelect());
}

TEST_F(RechargeScreenTest, TheOrderSendsTheAmountAsTypedOnceWhileItRuns) {
    leaveGuideSeen();
    auto screen = showRecharge();
    // Typing adds to the preset amount: "50" followed by "0.5" gives "500.5". The assertion below
    // pins that down, so the expected body rests on a known text.
    ui::TextInputDriver::type(screen->rechargeNum(), "0.5");
    ui::TextInputDriver::resign();
    const std::string typed = screen->rechargeNum()->text();
    ASSERT_EQ(typed, "500.5");
    // Two taps without finish() between them, so that the second one comes while the first order
    // is still running. One body in the log shows that it was dropped.
    tapRecharge(*screen);
    tapRecharge(*screen);
    finish();
    auto bodies = bodiesFor(kOrderPath);
    ASSERT_EQ(bodies.size(), 1u);
    // The amount travels as the typed text, not as a number. The signature is taken over the uid
    // and the amount joined without a separator, here "10086500.5", so both must be the very
    // strings sent.
    EXPECT_EQ(bodies[0], (base::Dictionary{{"uid", kUser},
                                            {"money", typed},
                                            {"sign", Utility::settingSign(base::Value(std::string(kUser) + typed))}}));
}

TEST_F(RechargeScreenTest, TheOrderReplyEndsTheRequestAndARefusalOrNoReplyIsShown) {
    struct Case {
        const char* uid;
        bool answered;
        const char* message;  // nullptr: accepted, no panel
    };
    // Three endings of one request: accepted, refused by the server with its own message, and no
    // usable reply. The last uses kUser, whose orders are normally accepted, so the failure comes
    // from the route alone.
    for (const Case& c : {Case{kUser, true, nullptr}, Case{kRefusedUser, true, "订单创建失败"},
                          Case{kUser, false, "网络请求失败，请重试！"}}) {
        // Answers the order path with an empty 502 in place of the backend's usual reply, until
        // clearRoutes() at the end of the round.
        if (!c.answered) server.route("host.old", "POST", kOrderPath, backend::Reply::text("", 502));
        leaveGuideSeen();
        auto screen = showRecharge(c.uid);
        tapRecharge(*screen);
        // Checked before finish(), while the request is still out: the flag is set by the tap
        // itself and must fall once the reply has been handled.
        EXPECT_TRUE(screen->recharge_isSelect());
        finish();
        EXPECT_FALSE(screen->recharge_isSelect()) << c.uid;
        if (c.message == nullptr) {
            EXPECT_EQ(shownMessage(*screen), "<none>");
            // An accepted order is kept together with the amount it was made for, so the amount no
            // longer depends on the field. A refusal or a failed request leaves no order behind.
            ASSERT_TRUE(screen->pendingOrder());
            EXPECT_EQ(screen->pendingOrder()->amount, "50");
            EXPECT_EQ(*screen->pendingOrder()->order.findString("order_sn"), "CZ2014121400001");
            // The order goes on to its payment; back from it, the screen is ready again.
            auto confirmation = std::dynamic_pointer_cast<MakeSureRecharge>(navigation->topViewController());
            ASSERT_TRUE(confirmation);
            EXPECT_EQ(confirmation->orderNum(), "CZ2014121400001");
            navigation->popViewControllerAnimated(ui::Animated::No);
            finish();
        } else {
            EXPECT_EQ(shownMessage(*screen), c.message) << c.uid;
            EXPECT_FALSE(screen->pendingOrder());
            // The panel has to be closed before the next tap, since the button sends nothing while
            // a message is open.
            ASSERT_TRUE(ui::TouchDriver::tap(*screen->errorView()->btn_ok()));
            finish();
        }
        // The next tap sends again.
        tapRecharge(*screen);
        finish();
        // One request from the first tap and one from the tap after the reply. The log is cleared
        // after each round, so the number holds for every user.
        EXPECT_EQ(requestsFor(kOrderPath).size(), 2u) << c.uid;
        server.clearLog();
        server.clearRoutes();
    }
}

TEST_F(RechargeScreenTest, APaidRechargeShowsTheServersBalanceAndAFailedQueryKeepsTheOldOne) {
    struct Case {
        const char* uid;
        const char* shown;
    };
    // The screen opens with 12.5 in both rounds. kUser's query answers "62.50", which replaces it;
    // the refused query must leave 12.5 standing and not the checking text.
    for (const Case& c : {Case{kUser, "62.50"}, Case{kRefusedUser, "12.5"}}) {
        leaveGuideSeen();
        auto screen = showRecharge(c.uid);
        tapRecharge(*screen);
        finish();
        // What the field holds by then decides nothing.
        screen->rechargeNum()->setText("1000");
        // The notification arrives while another screen lies on top, as it does during a real
        // payment, so the balance has to be updated on a covered screen.
        navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
        fnd::NotificationCenter::defaultCenter().postNotificationName(RechargeViewController::kPaidNotification);
        // Observers run inside the post call, so the flag and the placeholder text can be checked
        // at once, before the loop has brought the server's reply.
        EXPECT_TRUE(screen->isCheckingBalance());
        EXPECT_EQ(screen->remainMoney()->text(), RechargeViewController::kCheckingBalanceText);
        finish();
        auto bodies = bodiesFor(kBalancePath);
        ASSERT_EQ(bodies.size(), 1u) << c.uid;
        // The balance request signs the uid alone, unlike the order, which signs uid and amount.
        EXPECT_EQ(bodies[0], (base::Dictionary{{"uid", c.uid}, {"sign", Utility::settingSign(base::Value(c.uid))}}));
        navigation->popViewControllerAnimated(ui::Animated::No);
        finish();
        EXPECT_FALSE(screen->isCheckingBalance());
        // The stored string and the label are checked separately: a view that is loaded again is
        // filled from the string, so the two must not drift apart.
        EXPECT_EQ(screen->remainMoney_str(), c.shown) << c.uid;
        EXPECT_EQ(screen->remainMoney()->text(), c.shown) << c.uid;
        server.clearLog();
    }
}

// Under a pushed screen the view goes at a memory warning; the view loaded
// again asks the server once for each paid recharge.
TEST_F(RechargeScreenTest, AViewLoadedAgainAsksForTheBalanceOncePerPayment) {
    leaveGuideSeen();
    auto screen = showRecharge();
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    finish();
    // Only a covered screen gives up its view, hence the push before. The assertion after it makes
    // sure the view is really gone, or the later steps would not test a reload.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    finish();
    ASSERT_TRUE(screen->isViewLoaded());
    // Requests made up to this point are dropped from the log, so the count below belongs to the
    // one notification.
    server.clearLog();
    fnd::NotificationCenter::defaultCenter().postNotificationName(RechargeViewController::kPaidNotification);
    finish();
    // A second load of the view that added one more observer would show up here as two requests.
    EXPECT_EQ(bodiesFor(kBalancePath).size(), 1u);
    EXPECT_EQ(screen->remainMoney()->text(), screen->remainMoney_str());
}

TEST_F(RechargeScreenTest, WithoutNetworkOnlyTheHeaderAndPictureShow) {
    // The status is set before the screen is shown, because the view is built differently without
    // a network. The fields of the form are then never made and their accessors give null.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    auto screen = showRecharge();
    EXPECT_TRUE(ui::query::find(screen->view(), "noNetwork"));
    // The header: the black strip behind the status bar under the blue bar.
    auto strip = ui::query::find(screen->view(), "statusStrip");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->frame(), ui::Rect(0, -20, 320, 20));
    EXPECT_EQ(strip->backgroundColor(), ui::Color::blackColor());
    auto bar = ui::query::find(screen->view(), "titleBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame(), ui::Rect(0, -20, 320, 70));
    EXPECT_FALSE(screen->linView());
    EXPECT_FALSE(screen->rechargeNum());
    EXPECT_FALSE(screen->yindaoImage());
    EXPECT_TRUE(screen->mainScrollView()->subviews().empty());
    // A paid notification may still arrive at a screen without its form. It must neither touch the
    // missing label nor send a request.
    fnd::NotificationCenter::defaultCenter().postNotificationName(RechargeViewController::kPaidNotification);
    finish();
    EXPECT_TRUE(server.requests().empty());
}

// On a wider screen the bar takes the screen's width; the no-network
// picture keeps its own 320 points.
TEST_F(RechargeScreenTest, WithoutNetworkOnAWideScreenThePictureKeepsItsWidth) {
    // The device is changed before the screen is made, so its view is laid out for a width of 375
    // points.
    useDevice(ui::DeviceProfile::iPhone47Inch());
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    auto screen = showRecharge();
    auto picture = ui::query::find(screen->view(), "noNetwork");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frame(), ui::Rect(0, 170, 320, 120));
    auto bar = ui::query::find(screen->view(), "titleBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame(), ui::Rect(0, -20, 375, 70));
}

TEST_F(RechargeScreenTest, ATapOnTheBalanceOpensTheHistoryAndBackLeaves) {
    leaveGuideSeen();
    auto screen = showRecharge();
    // The balance area is found by its view name, and so is the history's back button, so the test
    // does not depend on where they are drawn.
    tapNamed(screen->view(), "history");
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<RechargeDetailViewController>(navigation->topViewController()));
    tapNamed(navigation->topViewController()->view(), "back");
    finish();
    EXPECT_EQ(navigation->topViewController(), screen);
}

// 立即充值 as a person uses it, against the backend's recharge orders,
// payment host and UnionPay gateway: the order opens the payment
// confirmation, its pay button pays through the UnionPay client, and the
// balance shown afterwards is the one the server keeps.
TEST_F(RechargeScreenTest, RechargeOpensThePaymentWhoseSettlementTheServersBalanceShows) {
    // The ledger is created first because the deposit orders are settled through it: the gateway
    // marks a payment there, and the balance asked for later counts it.
    const auto ledger = backend::Payments::install(server);
    backend::AccountDeposits::install(server, ledger, backend::defaultDataDir());
    // The fixture resets the client before each test, so this test has to point it at the
    // backend's gateway itself. The payment then really passes through the gateway instead of
    // ending with a preset result.
    sdk::UnionPayClient::shared().setGatewayAddress(ServerSettings::value(ServerSettings::kPaymentGatewayHost));
    leaveGuideSeen();
    auto screen = showRecharge();
    tapRecharge(*screen);
    finish();
    auto confirmation = std::dynamic_pointer_cast<MakeSureRecharge>(navigation->topViewController());
    ASSERT_TRUE(confirmation) << "立即充值 opened nothing";
    // The preset "50" appears in the title with two decimals, which shows that the amount reached
    // the server and came back with the order.
    EXPECT_EQ(confirmation->orderTitle(), "账户充值 50.00元");

    ASSERT_TRUE(ui::TouchDriver::tap(*confirmation->payButton()));
    // Waits for the alert that reports the plug-in's result. The end of the purchase request alone
    // would be too early, as the payment only starts then.
    ASSERT_TRUE(loop.runUntil([] { return ui::AlertDriver::top().has_value(); }));
    finish();
    const auto payment = ledger->findByOrder(confirmation->orderNum());
    ASSERT_TRUE(payment);
    EXPECT_TRUE(payment->paid) << "the gateway settled the recharge";
    ui::AlertDriver::tapButtonAtIndex(0);
    navigation->popViewControllerAnimated(ui::Animated::No);
    finish();
    // The screen opened with 12.5, so adding the 50 locally would give 62.50. Only the server's
    // own 62.50 plus the 50 paid makes 112.50.
    EXPECT_EQ(screen->remainMoney()->text(), "112.50") << "62.50 on the server, and the 50 paid";
}
