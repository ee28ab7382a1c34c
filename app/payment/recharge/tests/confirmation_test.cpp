// The UnionPay confirmation: loading, the purchase request with each value
// encoded on its own, the answers to its replies, and the plug-in's result.

#include <gtest/gtest.h>

#include "app/network/ServerSettings.h"
#include "app/payment/recharge/MakeSureRecharge.h"
#include "app/payment/recharge/RechargeReplies.h"
#include "app/payment/recharge/RechargeScreens.h"
#include "app/payment/recharge/tests/recharge_fixture.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/views/Button.h"

using namespace recharge_test;

namespace {

constexpr const char* kPurchasePath = "/pay/sandpay/purchase";
// The transaction number the tests expect UnionPayClient to have recorded after a purchase of
// order "CZ2014". Comparing the whole list with it checks the number and the count of started
// payments together.
constexpr const char* kTransaction = "201412140000001";

class ConfirmationTest : public RechargeTest {
protected:
    // The order values are set before the screen enters the navigation stack, so they are in place
    // when its view loads. finish() then lets the order step end, and callers get a settled
    // screen.
    std::shared_ptr<MakeSureRecharge> showConfirmation(const std::string& orderNum, const std::string& title,
                                                       const std::string& payType = "recharge") {
        auto screen = MakeSureRecharge::initWithNibName("");
        screen->setPayType(payType);
        screen->setOrderNum(orderNum);
        screen->setOrderTitle(title);
        showInNavigation(screen);
        finish();
        return screen;
    }

    // Taps "支  付" and waits until the purchase reply has been read.
    void pay(MakeSureRecharge& screen) {
        // The count is taken before the tap, so the wait below asks for one request more than the
        // log already holds. That keeps pay() usable twice in one test: with one purchase logged,
        // it waits for the second.
        const std::size_t seen = server.requests().size();
        ASSERT_TRUE(ui::TouchDriver::tap(*screen.payButton()));
        ASSERT_TRUE(server.waitForRequests(seen + 1, std::chrono::seconds(10)));
        // A request seen by the server is not yet a reply read by the screen, so the loop runs on
        // until the purchase flag falls. A failed ASSERT here leaves only this helper; the calling
        // test goes on.
        ASSERT_TRUE(loop.runUntil([&] { return !screen.isPurchasing(); }));
        finish();
    }

    // Checks the title and the single button of each visible alert on the way, so callers compare
    // messages alone. These are EXPECTs because a fatal assertion cannot be used in a function
    // that returns a value.
    static std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (const auto& alert : ui::AlertDriver::visible()) {
            EXPECT_EQ(alert.title, "提示");
            EXPECT_EQ(alert.buttons, std::vector<std::string>{"确定"});
            messages.push_back(alert.message);
        }
        return messages;
    }
};

}  // namespace

TEST_F(ConfirmationTest, LoadingShowsTheHudUntilTheOrderStepEndsAndKeepsTheCallersOrder) {
    for (const char* payType : {"violation", "recharge"}) {
        auto screen = showConfirmation("CZ1", "账户充值", payType);
        EXPECT_FALSE(screen->progress()->isShowing()) << payType;
        EXPECT_EQ(screen->orderNum(), "CZ1");
        EXPECT_EQ(screen->orderTitle(), "账户充值");
        EXPECT_EQ(screen->zhifu_type(), 0);
        EXPECT_TRUE(screen->btn_yinlian_ok()->isSelected());
        EXPECT_FALSE(screen->btn_yinlian_ok()->isEnabled());
        EXPECT_TRUE(server.requests().empty()) << "the order step asks no server";
    }
    // Made without an interface file; a name given to the initialiser is kept.
    EXPECT_EQ(showConfirmation("CZ1", "账户充值")->nibName(), "");
    EXPECT_EQ(MakeSureRecharge::initWithNibName("MakeSureRecharge")->nibName(), "MakeSureRecharge");
}

TEST_F(ConfirmationTest, TheOrderStepTakesTheServersOrderOnlyFromASucceededReply) {
    auto screen = showConfirmation("CZ1", "账户充值");
    // The replies are handed in directly, as the order step sends no request. This one has code 1
    // and no data, so the caller's "CZ1" has to survive it.
    screen->finishSNSRequestOrderNum(base::Dictionary{{"errorCode", 1}, {"errorMsg", "x"}});
    EXPECT_EQ(screen->orderNum(), "CZ1");
    screen->finishRequestOrderNum(base::Dictionary{
        {"errorCode", "0"}, {"errorMsg", ""}, {"data", base::Dictionary{{"order_sn", "WZ9"}, {"order_title", "罚款"}}}});
    EXPECT_EQ(screen->orderNum(), "WZ9");
    EXPECT_EQ(screen->orderTitle(), "罚款");
}

TEST_F(ConfirmationTest, EachQueryValueIsEncodedOnItsOwnSoATitleCannotAddFields) {
    // Joined unencoded, this title would end the ordertitle field at its "&" and add a third
    // field, amount=1.
    auto screen = showConfirmation("CZ2014", "账户充值&amount=1");
    pay(*screen);
    auto requests = requestsFor(kPurchasePath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The raw target is compared, before any decoding. Each Chinese character is three UTF-8
    // bytes, so "账" becomes %E8%B4%A6, while "&" and "=" become %26 and %3D.
    EXPECT_EQ(requests[0].target,
              "/pay/sandpay/purchase?ordersn=CZ2014&ordertitle="
              "%E8%B4%A6%E6%88%B7%E5%85%85%E5%80%BC%26amount%3D1");
    auto queries = queriesFor(kPurchasePath);
    // Decoded again there are exactly two fields, with "&amount=1" still part of the title.
    EXPECT_EQ(queries[0], (base::Dictionary{{"ordersn", "CZ2014"}, {"ordertitle", "账户充值&amount=1"}}));
}

TEST_F(ConfirmationTest, AStatus404ShowsTheNetworkErrorOnce) {
    auto screen = showConfirmation("missing", "账户充值");
    pay(*screen);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"网络错误"});
    // The plug-in may start only after an accepted purchase, so a failed request must leave the
    // client's list empty.
    EXPECT_TRUE(sdk::UnionPayClient::shared().transactions().empty());
}

TEST_F(ConfirmationTest, ARefusedPurchaseShowsNothingAndStartsNoPayment) {
    auto screen = showConfirmation("refused", "账户充值");
    pay(*screen);
    EXPECT_TRUE(alertMessages().empty());
    EXPECT_TRUE(sdk::UnionPayClient::shared().transactions().empty());
    EXPECT_TRUE(screen->payButton()->isEnabled()) << "a refusal leaves the button for another try";
}

TEST_F(ConfirmationTest, APaidOrderLeavesThePayButtonForAnotherPurchase) {
    auto screen = showConfirmation("CZ2014", "账户充值");
    // The result is chosen before pay(), because the plug-in can answer while pay() is still
    // running the loop.
    sdk::UnionPayClient::shared().setNextResult(std::string(sdk::kUnionPayResultSuccess));
    pay(*screen);
    // The success alert has to be closed here: alertMessages() lists what is visible, and the
    // check at the end expects the second purchase's message alone.
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    EXPECT_TRUE(screen->payButton()->isEnabled());
    // Each tap starts a new purchase request.
    sdk::UnionPayClient::shared().setNextResult(std::string(sdk::kUnionPayResultCancel));
    pay(*screen);
    EXPECT_EQ(sdk::UnionPayClient::shared().transactions().size(), 2u);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"未完成支付!"});
}

TEST_F(ConfirmationTest, ASecondTapWhileAPurchaseRunsReplacesItSoThePlugInStartsOnce) {
    auto screen = showConfirmation("CZ2014", "账户充值");
    // The two taps follow each other without pay(), which would wait for the first purchase to end
    // before the second tap.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->payButton()));
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->payButton()));
    ASSERT_TRUE(loop.runUntil([&] { return !screen->isPurchasing(); }));
    finish();
    EXPECT_EQ(sdk::UnionPayClient::shared().transactions(), std::vector<std::string>{kTransaction});
}

TEST_F(ConfirmationTest, OnlyASuccessfulPaymentIsAnnouncedOnce) {
    struct Case {
        std::string_view result;
        std::size_t announced;
        const char* message;
    };
    for (const Case& c : {Case{sdk::kUnionPayResultSuccess, 1, "支付成功!"},
                          Case{sdk::kUnionPayResultCancel, 0, "未完成支付!"},
                          Case{sdk::kUnionPayResultFail, 0, "未完成支付!"}}) {
        // A new recorder for each round starts its count at zero, and it listens before the
        // payment that may post the notification.
        fnd::testing::NotificationRecorder paid(MakeSureRecharge::kPaidNotification);
        auto screen = showConfirmation("CZ2014", "账户充值");
        sdk::UnionPayClient::shared().setNextResult(std::string(c.result));
        pay(*screen);
        EXPECT_EQ(sdk::UnionPayClient::shared().transactions(), std::vector<std::string>{kTransaction});
        EXPECT_EQ(paid.count(), c.announced) << c.result;
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.message}) << c.result;
        EXPECT_EQ(navigation->topViewController(), screen) << "the screen stays";
        // The alert and the client's list outlive a round. Without closing the one and resetting
        // the other, the second round would find two messages and two transactions.
        ui::AlertDriver::tapButton("确定");
        sdk::UnionPayClient::shared().resetForTesting();
    }
}

TEST_F(ConfirmationTest, BothCodesCountAsTheirText) {
    struct Case {
        base::Dictionary reply;
        bool succeeded;
    };
    // Success needs both entries: a code whose text is "0" and a message that is present and
    // empty. Code 0 with "订单不存在" is therefore a refusal, and so is code 0 with no errorMsg at all.
    const std::vector<Case> cases = {
        {{{"errorCode", 0}, {"errorMsg", ""}}, true},
        {{{"errorCode", "0"}, {"errorMsg", ""}}, true},
        {{{"errorCode", 1}, {"errorMsg", ""}}, false},
        {{{"errorCode", 0}, {"errorMsg", "订单不存在"}}, false},
        {{{"errorCode", 0}}, false},
        {{{"errorMsg", ""}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recharge_reply::succeeded(c.reply), c.succeeded) << base::Value(c.reply).description();
    }
}

TEST_F(ConfirmationTest, TheScreensOpenByNameWithTheirProperties) {
    // The fixture empties the screen table before a test, so the screens have to be registered
    // here before makeScreen can find them by name.
    registerRechargeScreens();
    auto screen = std::dynamic_pointer_cast<MakeSureRecharge>(ScreenTable::makeScreen(
        "MakeSureRecharge", {{"payType", "violation"}, {"orderNum", "WZ1"}, {"orderTitle", "罚款"}}));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->payType(), "violation");
    EXPECT_EQ(screen->orderNum(), "WZ1");
    EXPECT_EQ(screen->orderTitle(), "罚款");
    for (const char* name : {"RechargeViewController", "RechargeDetailViewController"}) {
        EXPECT_EQ(ScreenTable::makeScreen(name)->className(), name);
    }
}

TEST_F(ConfirmationTest, TheConfirmationShowsTheUnionPayMethodAndThePayButton) {
    showConfirmation("CZ2014", "账户充值");
    EXPECT_TRUE(render::snapshotScreen("recharge_confirmation", goldenOptions()));
}
