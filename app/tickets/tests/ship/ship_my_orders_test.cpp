/*
 * Tests the user's ship order list, the second tab of the module: loading, replacing and keeping
 * its cards, the sign-in shown without a usable user, and the way to an order's summary and back.
 * A test first sets the reply with answerWith, then openMyOrders selects the tab and lets the
 * request finish, since the list is asked for when the screen shows. Later requests are started by
 * calling OrderListRequest or by returning to the screen, each followed by settleRequests.
 */
#include <gtest/gtest.h>

#include "app/account/signin/NewLoginViewController.h"
#include "app/tickets/ship/QVMyShipOrderViewController.h"
#include "app/tickets/ship/QVOnlineOrderTableViewCell.h"
#include "app/tickets/ship/QVOrderPayPassagerViewController.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "ship_order_fixture.h"

using namespace ship_test;

namespace {

constexpr const char* kMyOrdersTab = "QVMyShipOrderViewController";

// Three orders of the user as the ship service lists them; the second
// without a sailing.
constexpr const char* kThreeOrders = R"({"errorCode":0,"errorMsg":"","data":[
  {"BILL_ID":"B3","BOOK_TIME":"2027-03-01 09:12","BOOK_STATE":"未支付","COUNT":2,"TOTAL":520,
   "BILLSTATE":{"SEAROUTE_ALISE":"宁波-梅山岛","FACT_PRICE":"260","DEPARTURE_TIME":"2027-03-02 10:30"}},
  {"BILL_ID":"B2","BOOK_TIME":"2027-02-20 18:40","BOOK_STATE":"已取消","COUNT":1,"TOTAL":180},
  {"BILL_ID":"B1","BOOK_TIME":"2027-02-11 08:05","BOOK_STATE":"已支付","COUNT":3,"TOTAL":"841.50",
   "BILLSTATE":{"SEAROUTE_ALISE":"宁波-上海"}}]})";
// Its route differs from those in kThreeOrders, so a card left over from the first reply would be
// noticed.
constexpr const char* kOneOrder = R"({"errorCode":0,"errorMsg":"","data":[
  {"BILL_ID":"B9","BOOK_TIME":"2027-03-05 07:00","BOOK_STATE":"未支付","COUNT":1,"TOTAL":90,
   "BILLSTATE":{"SEAROUTE_ALISE":"宁波-温州"}}]})";

class ShipMyOrdersTest : public ShipOrderTest {
protected:
    // Replaces the reply for requests sent from now on; cards already shown change only after
    // another request.
    void answerWith(const char* reply) {
        server.route("host.new", "POST", kOrderListPath, backend::Reply::json(reply));
    }

    // The module opened as the hub does, on its second tab.
    std::shared_ptr<QVMyShipOrderViewController> openMyOrders() {
        if (!openModule()) return nullptr;
        module->setSelectedIndex(1);
        // The fixture's helpers work on navigation, which openModule left at the first tab's
        // stack, so it is moved to the second tab's.
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(module->viewControllers()[1]);
        settleRequests();
        finishTransitions();
        return navigation ? std::dynamic_pointer_cast<QVMyShipOrderViewController>(navigation->topViewController())
                          : nullptr;
    }

    // Reads the route shown on each card, top to bottom. A row that is not an order card yields
    // "?", which keeps it apart from the empty text of an order without a sailing.
    static std::vector<std::string> routes(const QVMyShipOrderViewController& screen) {
        std::vector<std::string> shown;
        auto table = screen.shipOrderT();
        for (long row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto card = std::dynamic_pointer_cast<QVOnlineOrderTableViewCell>(table->cellForRowAtIndexPath({0, row}));
            shown.push_back(card ? card->routLabel()->text() : "?");
        }
        return shown;
    }
};

}  // namespace

TEST_F(ShipMyOrdersTest, TheSecondTabShowsTheOrdersAsCardsInReplyOrderAndALaterReplyReplacesThem) {
    answerWith(kThreeOrders);
    auto orders = openMyOrders();
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->titleNav(), "在线订单");
    EXPECT_FALSE(module->isTabBarHidden());
    // Exactly one request is expected, with the user's id as its sole key.
    EXPECT_EQ(bodiesOf(kOrderListPath), (std::vector<base::Value>{base::Value(base::Dictionary{{"uid", kUser}})}));
    EXPECT_FALSE(orders->publicProgress()->isShowing());
    EXPECT_EQ(routes(*orders), (std::vector<std::string>{"宁波-梅山岛", "", "宁波-上海"}))
        << "an order without a sailing shows an empty route";
    auto card = std::dynamic_pointer_cast<QVOnlineOrderTableViewCell>(orders->shipOrderT()->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->ticketTypeL()->text(), "客票");
    EXPECT_EQ(card->orderDateL()->text(), "2027-02-11 08:05");
    // This TOTAL arrives as the string "841.50" while the other orders send numbers; it is shown
    // as sent, with its trailing zero.
    EXPECT_EQ(card->totalPriceL()->text(), "841.50") << "总价 is the order's TOTAL, not its count";
    EXPECT_EQ(card->orderStatusL()->text(), "已支付");
    EXPECT_TRUE(render::snapshotScreen("ship_my_orders", goldenOptions()));

    answerWith(kOneOrder);
    orders->OrderListRequest();
    settleRequests();
    EXPECT_EQ(routes(*orders), (std::vector<std::string>{"宁波-温州"}));
}

TEST_F(ShipMyOrdersTest, AFailedOrOddReplyKeepsTheCardsSilentlyAndAnEmptyListEmptiesThem) {
    answerWith(kThreeOrders);
    auto orders = openMyOrders();
    ASSERT_TRUE(orders);
    ASSERT_EQ(orders->orderArry().size(), 3u);
    // Each of these must leave the three cards in place: an error code inside a normal reply, an
    // HTTP 500 whose body is not JSON, and a success whose data is one object instead of a list.
    const struct {
        const char* what;
        std::optional<backend::Reply> reply;
    } kept[] = {
        {"a refusal", backend::Reply::json(R"({"errorCode":1,"errorMsg":"系统繁忙","data":null})")},
        {"a server error", backend::Reply::text("down", 500)},
        {"data that is not a list", backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"BILL_ID":"B1"}})")},
    };
    for (const auto& one : kept) {
        SCOPED_TRACE(one.what);
        server.route("host.new", "POST", kOrderListPath, *one.reply);
        orders->OrderListRequest();
        settleRequests();
        EXPECT_EQ(orders->orderArry().size(), 3u);
        EXPECT_EQ(orders->shipOrderT()->numberOfRowsInSection(0), 3);
        // The progress display has to end on failure too, or the screen would seem to load
        // forever.
        EXPECT_FALSE(orders->publicProgress()->isShowing());
        EXPECT_TRUE(toasts().empty());
        EXPECT_FALSE(ui::AlertDriver::top());
    }
    // An empty list is a valid answer, unlike the failures above, so it does replace the cards.
    answerWith(R"({"errorCode":0,"errorMsg":"","data":[]})");
    orders->OrderListRequest();
    settleRequests();
    EXPECT_EQ(orders->shipOrderT()->numberOfRowsInSection(0), 0) << "an empty list shows no cards";
}

TEST_F(ShipMyOrdersTest, WithoutAUsableUserTheSignInScreenComesAndNothingIsSent) {
    // The empty string stands for no stored user, for which signInUnusable removes the personal
    // info file. "(null)" is stored as an id like any other, and the screen has to reject it by
    // its text.
    for (const char* user : {"", "(null)"}) {
        SCOPED_TRACE(user);
        signInUnusable(user);
        auto orders = openMyOrders();
        ASSERT_TRUE(orders);
        // Sign-in is presented by the module as a whole, so it is looked for there and not on the
        // tab's stack.
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(module->presentedViewController());
        ASSERT_TRUE(presented);
        EXPECT_TRUE(presented->isNavigationBarHidden());
        auto login = std::dynamic_pointer_cast<NewLoginViewController>(presented->viewControllers().front());
        ASSERT_TRUE(login);
        EXPECT_TRUE(login->isComeFromTraffic());
        EXPECT_EQ(login->backType(), NewLoginViewController::kBackDismiss);
        EXPECT_TRUE(requestsFor(kOrderListPath).empty());
        EXPECT_TRUE(orders->orderArry().empty());
        // Sign-in is dismissed from the module first, then the module from home, so that the next
        // round can open the module afresh.
        module->dismissViewControllerAnimated(ui::Animated::No);
        home->dismissViewControllerAnimated(ui::Animated::No);
        finishTransitions();
    }
}

TEST_F(ShipMyOrdersTest, ACardOpensTheSummaryAndComingBackAsksAgain) {
    answerWith(kThreeOrders);
    auto orders = openMyOrders();
    ASSERT_TRUE(orders);
    // The row handler is called directly, without a touch on the card.
    orders->didSelectRowAtIndexPath(*orders->shipOrderT(), {0, 0});
    finishTransitions();
    auto summary = std::dynamic_pointer_cast<QVOrderPayPassagerViewController>(top());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->model(), orders->orderArry()[0]);
    EXPECT_TRUE(summary->hidesBottomBarWhenPushed());
    EXPECT_TRUE(module->isTabBarHidden());
    ASSERT_TRUE(tapBack(*summary));
    finishTransitions();
    // Returning starts a second list request, which has to be answered before the test ends its
    // checks.
    settleRequests();
    EXPECT_EQ(top(), orders);
    // One request came from opening the tab and one from coming back; the summary itself adds
    // none.
    EXPECT_EQ(requestsFor(kOrderListPath).size(), 2u);
    EXPECT_FALSE(module->isTabBarHidden());
}

TEST_F(ShipMyOrdersTest, BackClosesTheWholeModule) {
    answerWith(kThreeOrders);
    auto orders = openMyOrders();
    ASSERT_TRUE(orders);
    ASSERT_TRUE(tapBack(*orders));
    finishTransitions();
    // The module was presented over home, so back on a tab's root must dismiss the module and not
    // just pop a screen.
    EXPECT_FALSE(home->presentedViewController());
}
