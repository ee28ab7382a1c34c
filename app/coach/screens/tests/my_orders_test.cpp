/*
 * Tests the list of the user's coach orders: how the server's elements become orders and rows,
 * what a tap opens for each order state, and how a swipe leads to deletion. Most tests script the
 * list reply first, then push the list over the orders hub in the second tab and act on its rows.
 * The list times its swipes and slides, so the helpers move the virtual clock by known amounts and
 * the tests count on those amounts. The delete test instead records real orders with the order
 * centre.
 */
#include <gtest/gtest.h>

#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/screens/bus_tickets_CheckOrder_ViewController.h"
#include "app/coach/screens/bus_tickets_ConfirmOrder_ViewController.h"
#include "app/coach/screens/bus_tickets_MyOrders_ViewController.h"
#include "app/coach/base/ViewControllerBusTickets.h"
#include "coach_orders_fixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

using namespace coach_screens_test;

namespace {

// Past the delete button's 0.15-second slide.
constexpr double kSlideEnd = 0.2;

// An element of the engine's list.
std::string element(const std::string& number, int state, const std::string& extra = {}) {
    // The fare of 45 and the count of 2 give the total of 90 that the tests expect. Whatever is
    // passed as extra lands right after the state, so it has to begin with its own comma.
    return R"({"order_sn":")" + number + R"(","fullprice":"45","seatnum":"2","schedulecode":"K1024",)" +
           R"("ordertitle":"汽车票 宁波北站-杭州","departdate":"2099-01-01","departtime":"08:30",)" +
           R"("beginstation":"宁波北站","endstation":"杭州","orderno":"DL2099010188000101",)" +
           R"("verificationcode":"836152","ticketentrance":"5号检票口","seatno":"3-4","state":)" +
           std::to_string(state) + extra + "}";
}
// Begins with a comma because element() appends it behind the state member.
const std::string kContacts = R"(,"contacts":[{"name":"张三","cardno":"21020219900101123X","mobile":"138"}])";

class MyOrdersTest : public CoachOrdersTest {
protected:
    // The order list pushed over the hub, as the hub's entries push it,
    // with its list loaded.
    std::shared_ptr<bus_tickets_MyOrders_ViewController> shownOrders() {
        // The list reply must be scripted before this call, since the push starts the load. The
        // end of the wheel marks the reply as handled; finish() then lets the rows' pictures
        // arrive.
        auto stack = openTab(1);
        auto orders = pushed<bus_tickets_MyOrders_ViewController>(bus_tickets_MyOrders_ViewController::create(), stack);
        EXPECT_TRUE(loop.runUntil([&] { return !orders->animating(); }));
        finish();
        return orders;
    }

    std::shared_ptr<bus_tickets_MyOrders_TableViewCell> row(const bus_tickets_MyOrders_ViewController& orders,
                                                             long index) {
        // The cell is asked for on each call and not kept, so a check made after a reload reads
        // the cell the table shows now.
        return std::dynamic_pointer_cast<bus_tickets_MyOrders_TableViewCell>(
            orders.tblViewMyOrders()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
    }

    // A horizontal swipe over the row (or `below` points under it), to the
    // left or to the right.
    void swipe(const bus_tickets_MyOrders_ViewController& orders, long index, bool left, double below = 0) {
        // The finger travels 120 points, 60 to each side of the row's centre, at one height. The
        // clock then moves on 0.2 seconds, so a test that needs an exact time since the swipe has
        // to subtract kSlideEnd from its own wait.
        const ui::Point centre = ui::TouchDriver::centerOf(*row(orders, index));
        ui::TouchDriver::drag(ui::Point(centre.x + (left ? 60 : -60), centre.y + below),
                              ui::Point(centre.x + (left ? -60 : 60), centre.y + below));
        loop.advance(kSlideEnd);
        loop.settle();
    }

    void tapRow(const bus_tickets_MyOrders_ViewController& orders, long index) {
        // Runs the work that is due but does not move the clock, which keeps the time since a
        // swipe exact. A caller that expects a push has to call finish() afterwards.
        ASSERT_TRUE(ui::TableDriver::tapRow(orders.tblViewMyOrders(), ui::IndexPath::forRow(index, 0)));
        loop.settle();
    }

    // Reads the second tab's stack; the fixture's top() would look at the first tab's instead.
    std::shared_ptr<ui::ViewController> topOfOrders() const { return tabStack(1)->topViewController(); }

    bool deleteShows(const bus_tickets_MyOrders_ViewController& orders, long index) {
        // The button belongs to the cell all the time, so being hidden or not is what tells
        // whether it shows.
        return !row(orders, index)->btnDelete()->isHidden();
    }
};

}  // namespace

TEST_F(MyOrdersTest, TheListReadsTheEnginesOrdersWithTheirStatePicturesAndIsAGolden) {
    // The four elements cover states 1, 0, 3 and 4, and three forms of contacts: one person, the
    // member left out, and an empty list.
    listReplies(element("CO1", 1, kContacts) + "," + element("CO0", 0) + "," + element("CO3", 3, kContacts) + "," +
                element("CO4", 4, R"(,"contacts":[])"));
    auto orders = shownOrders();
    ASSERT_EQ(orders->myOrders().size(), 4u);
    const auto& paid = orders->myOrders()[0];
    // The server sends "45" and "2"; the order holds the fare with two decimals and the total as
    // 45 × 2 = 90, also with two decimals.
    EXPECT_EQ(paid.price, "45.00");
    EXPECT_EQ(paid.totalPrice, "90.00");
    EXPECT_EQ(paid.userName, "张三");
    EXPECT_EQ(paid.orderTitle, "汽车票 宁波北站-杭州");
    EXPECT_EQ(paid.gate, "5号检票口");
    // The name is absent and not an empty string, so a reader of the order has to test for it
    // before use.
    EXPECT_FALSE(orders->myOrders()[1].userName) << "no contacts: no passenger";
    EXPECT_FALSE(orders->myOrders()[3].userName) << "empty contacts: no passenger";
    EXPECT_EQ(requestsFor("/pay/main/coachorderlist").front().body, R"({"uid":"8801"})");

    EXPECT_EQ(row(*orders, 0)->lblAmount()->text(), "90.00");
    EXPECT_EQ(row(*orders, 0)->lblRoute()->text(), "宁波北站-杭州");
    EXPECT_EQ(row(*orders, 0)->lblTime()->text(), "2099-01-01 08:30");
    EXPECT_TRUE(ui::NibRegistry::contains(bus_tickets_MyOrders_TableViewCell::kInterfaceFileName) &&
                std::dynamic_pointer_cast<bus_tickets_MyOrders_TableViewCell>(
                    orders->tblViewMyOrders()->dequeueReusableCellWithIdentifier(
                        bus_tickets_MyOrders_TableViewCell::kIdentifier)))
        << "the table makes its rows from the interface file it registered";
    const std::pair<long, const char*> pictures[] = {
        {0, "bus_tickets_myorders_cell_green"}, {1, "bus_tickets_myorders_cell_unpaid"},
        {2, "bus_tickets_myorders_cell_fetched"}, {3, ""}};
    // State 4 has an empty stem and is passed over here. For the others, rfind at position 0 is a
    // test for a prefix, so "bus_tickets_myorders_cell_green" followed by "bg" must open the
    // picture's name, whatever suffix comes after.
    for (const auto& [index, stem] : pictures) {
        auto cell = row(*orders, index);
        const std::string background = pictureOf(*cell->leftImgView());
        if (*stem) {
            EXPECT_EQ(background.rfind(std::string(stem) + "bg", 0), 0u) << index << ": " << background;
            EXPECT_EQ(pictureOf(*cell->txtSignImgView()).rfind(std::string(stem) + "txt", 0), 0u);
        }
    }
    // A state of its own: a fresh row keeps no pictures.
    auto stateFour = bus_tickets_MyOrders_TableViewCell::create();
    // A newly made cell shows what a row looks like before any state has given it a picture.
    EXPECT_EQ(pictureOf(*stateFour->leftImgView()), "");
    EXPECT_FALSE(orders->tblViewMyOrders()->isHidden());
    EXPECT_TRUE(orders->imgNoOrder()->isHidden());
    EXPECT_TRUE(render::snapshotScreen("coach_my_orders", goldenOptions()));
}

// A field of the wrong type must neither stop the list nor show up as text. Two groups are told
// apart: fields that are shown as they come read as missing, while those that are formatted or
// sent on keep a number's digits.
TEST_F(MyOrdersTest, ShownFieldsOfAnotherKindReadAsMissingWhileFormatsAndSentValuesKeepANumbersDigits) {
    // Orders whose every member is of one kind: a number (paid, then
    // unpaid), a list, an object, a null.
    const std::pair<const char*, int> kinds[] = {{"7", 1}, {"7", 0}, {"[7]", 1}, {R"({"v":7})", 1}, {"null", 1}};
    // Each round writes one element in which all the listed members and the contact's three fields
    // hold the same raw JSON value. The state alone stays a proper number, so the rows can still
    // be opened.
    std::string elements;
    for (const auto& [kind, state] : kinds) {
        const std::string k(kind);
        std::string members;
        for (const char* key : {"order_sn", "fullprice", "seatnum", "schedulecode", "ordertitle", "departdate",
                                "departtime", "beginstation", "endstation", "orderno", "verificationcode",
                                "ticketentrance", "seatno"}) {
            members += "\"" + std::string(key) + "\":" + k + ",";
        }
        elements += std::string(elements.empty() ? "" : ",") + "{" + members + R"("contacts":[{"name":)" + k +
                    R"(,"cardno":)" + k + R"(,"mobile":)" + k + R"(}],"state":)" + std::to_string(state) + "}";
    }
    listReplies(elements);
    auto orders = shownOrders();
    ASSERT_EQ(orders->myOrders().size(), 5u);
    for (std::size_t index = 0; index < 5; ++index) {
        SCOPED_TRACE(kinds[index].first);
        const auto& order = orders->myOrders()[index];
        for (const auto* shown : {&order.totalTicket, &order.busNumber, &order.userName, &order.userIdCard,
                                  &order.userTell, &order.travelNumber, &order.ticketPwd, &order.gate,
                                  &order.seatNumber}) {
            // The value is streamed only when the check fails, which is when the field does hold
            // something, so the dereference never meets a missing value.
            EXPECT_FALSE(*shown) << *shown->operator->();
        }
        EXPECT_EQ(row(*orders, static_cast<long>(index))->lblBusNumber()->text(), "");
    }
    // A number: the fare and count by value, the route and time as digits.
    const auto& numbered = orders->myOrders()[0];
    // Fare 7 reads as "7.00" and fare times count is 7 × 7, so the total is "49.00": both numbers
    // count by value even though the count itself is not shown.
    EXPECT_EQ(numbered.price, "7.00");
    EXPECT_EQ(numbered.totalPrice, "49.00");
    EXPECT_EQ(numbered.orderNumber, "7");
    EXPECT_EQ(numbered.orderTitle, "7");
    EXPECT_EQ(row(*orders, 0)->lblRoute()->text(), "7-7");
    EXPECT_EQ(row(*orders, 0)->lblTime()->text(), "7 7");

    // Row 0 is in state 1, so the tap opens the order detail, which must cope with the same
    // missing fields as the row.
    tapRow(*orders, 0);
    finish();
    auto detail = std::dynamic_pointer_cast<bus_tickets_ConfirmOrder_ViewController>(topOfOrders());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->lblSubTitle()->text(), "7-7");
    EXPECT_EQ(detail->lblBusNumber()->text(), "");
    EXPECT_EQ(detail->lblTicketCount()->text(), "");
    EXPECT_EQ(detail->getMima()->text(), "");
    EXPECT_EQ(detail->lblGate()->text(), "");
    // The seats label may carry fixed wording, so this looks only for the digit and not for an
    // empty text.
    EXPECT_EQ(detail->lblSeats()->text().find('7'), std::string::npos);
    EXPECT_EQ(detail->lblTicketNumber()->text(), " ") << "no travel number";
    EXPECT_EQ(detail->lblBarcode()->text(), "");
    EXPECT_EQ(detail->lblTicketAmount()->text(), "49.00");
    tabStack(1)->popViewControllerAnimated(ui::Animated::No);
    finish();

    // Row 1 holds the same numbers in state 0, so it opens the check screen, where the order can
    // be paid.
    tapRow(*orders, 1);
    finish();
    auto check = std::dynamic_pointer_cast<bus_tickets_CheckOrder_ViewController>(topOfOrders());
    ASSERT_TRUE(check);
    for (const auto& shown : {check->lblBusNumber()->text(), check->lblCount()->text(), check->txtName()->text(),
                              check->txtIDNumber()->text(), check->txtMobileNumber()->text()}) {
        EXPECT_EQ(shown, "");
    }
    EXPECT_EQ(check->lblPrice()->text(), "7.00");
    EXPECT_EQ(check->lblAmount()->text(), "49.00");
    tap(check->btnConfirm());
    const auto asked = requestsFor("/pay/norvektpay/purchase");
    ASSERT_EQ(asked.size(), 1u);
    // The server gave the order number and title as the number 7; the purchase request carries
    // them as the string "7".
    EXPECT_EQ(asked[0].body, R"({"ordersn":"7","ordertitle":"7"})") << "sent on as digits";
}

// An empty list and a failed load end differently: the first swaps the table for the picture,
// while the second has to stop the wheel without raising an alert.
TEST_F(MyOrdersTest, AnEmptyListShowsThePictureAndAFailedOneStopsTheWheel) {
    listReplies("");
    auto orders = shownOrders();
    EXPECT_TRUE(orders->tblViewMyOrders()->isHidden());
    EXPECT_FALSE(orders->imgNoOrder()->isHidden());

    server.route("host.new", "POST", "/pay/main/coachorderlist",
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"失败","data":[]})"));
    // The wheel is running as soon as the call returns, before the reply is read, so the wait that
    // follows really sees it stop.
    orders->loadMyOrders();
    EXPECT_TRUE(orders->animating());
    ASSERT_TRUE(loop.runUntil([&] { return !orders->animating(); })) << "taps are heard again";
    EXPECT_TRUE(alerts().empty());
}

TEST_F(MyOrdersTest, AnUnloadedListLetsItsTableGoAndShowsTheOrdersInANewOneWhenShown) {
    listReplies(element("CO1", 1) + "," + element("CO0", 0));
    auto orders = shownOrders();
    const auto oldTable = orders->tblViewMyOrders();

    // A load on its way when another screen covers the list and its view
    // goes at a memory warning.
    orders->loadMyOrders();
    coverAndWarn(orders);
    ASSERT_FALSE(orders->isViewLoaded());
    EXPECT_FALSE(orders->tblViewMyOrders());
    EXPECT_FALSE(orders->imgNoOrder());
    EXPECT_FALSE(orders->imgSpinner());
    EXPECT_FALSE(orders->spinnerShadow());
    ASSERT_TRUE(loop.runUntil([&] { return orders->myOrders().size() == 2; }));
    finish();
    EXPECT_FALSE(orders->isViewLoaded()) << "the orders that came meanwhile load no view";

    // Showing the list again loads a new view, which must take its rows from the orders already
    // held or from a fresh load. The wait for the wheel covers the load.
    uncover(orders);
    ASSERT_TRUE(orders->tblViewMyOrders());
    EXPECT_NE(orders->tblViewMyOrders(), oldTable);
    ASSERT_TRUE(loop.runUntil([&] { return !orders->animating(); }));
    finish();
    EXPECT_EQ(orders->tblViewMyOrders()->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(orders->tblViewMyOrders()->isHidden());
    EXPECT_TRUE(orders->imgNoOrder()->isHidden());
}

TEST_F(MyOrdersTest, PaidAndFetchedOrdersOpenTheDetailUnpaidOnesTheCheckOthersNothing) {
    listReplies(element("CO1", 1) + "," + element("CO0", 0) + "," + element("CO3", 3) + "," + element("CO4", 4));
    auto orders = shownOrders();
    auto stack = tabStack(1);
    // Rows 0 and 2 are in states 1 and 3, and both open the detail. Each round pops back to the
    // list, so the next tap falls on the list and not on a detail.
    for (const long index : {0L, 2L}) {
        tapRow(*orders, index);
        finish();
        auto detail = std::dynamic_pointer_cast<bus_tickets_ConfirmOrder_ViewController>(topOfOrders());
        ASSERT_TRUE(detail) << index;
        EXPECT_FALSE(detail->hidesBottomBarWhenPushed());
        EXPECT_EQ(detail->orderDetail()->orderNumber, orders->myOrders()[static_cast<std::size_t>(index)].orderNumber);
        // Opening an order from this list also sets a mark in the shared core manager, next to the
        // screen itself.
        EXPECT_TRUE(bus_tickets_CoreMgr::instance()->dealingMyOrderDetail());
        stack->popViewControllerAnimated(ui::Animated::No);
        finish();
    }
    tapRow(*orders, 1);
    finish();
    ASSERT_TRUE(std::dynamic_pointer_cast<bus_tickets_CheckOrder_ViewController>(topOfOrders()));
    // The check screen's order is handed over through the core manager, so the manager must hold
    // CO0 by the time that screen is up.
    EXPECT_EQ(bus_tickets_CoreMgr::instance()->mySelectedOrderDetail()->orderNumber, "CO0");
    // The check's cancel step takes the user back to the list.
    fnd::NotificationCenter::defaultCenter().postNotificationName(bus_tickets_MyOrders_ViewController::kCancelNotification);
    finish();
    EXPECT_EQ(topOfOrders(), orders);

    tapRow(*orders, 3);
    finish();
    EXPECT_EQ(topOfOrders(), orders) << "state 4 opens nothing";
}

TEST_F(MyOrdersTest, APaidNotificationAfterTheCheckShowsTheDetailInstead) {
    listReplies(element("CO0", 0));
    auto orders = shownOrders();
    tapRow(*orders, 0);
    finish();
    // Posted by hand in place of a payment made on the check screen.
    fnd::NotificationCenter::defaultCenter().postNotificationName(bus_tickets_MyOrders_ViewController::kPaidNotification);
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_ConfirmOrder_ViewController>(topOfOrders()));
    // The three screens are the hub, the list and the detail. Had the detail been pushed over the
    // check, there would be four.
    EXPECT_EQ(tabStack(1)->viewControllers().size(), 3u) << "the check was replaced";
}

// The list ignores taps for half a second after a swipe. The swipes here run 250 points below the
// row so that they set the swipe time without bringing up a delete button, which would hold back
// the tap for a reason of its own.
TEST_F(MyOrdersTest, ATapSoonAfterASwipeOpensNothingALaterOneOpens) {
    listReplies(element("CO1", 1));
    auto orders = shownOrders();
    // A swipe over the list below its only row shows no delete button.
    swipe(*orders, 0, /*left=*/false, /*below=*/250);
    ASSERT_TRUE(orders->lastShowSwipeDateTime());
    ASSERT_FALSE(orders->hasCellShowingDelete());
    // swipe() has already used 0.2 of the 0.3 seconds, so 0.1 remain; the later wait is 0.6 less
    // 0.2, which is 0.4.
    loop.advance(0.3 - kSlideEnd);
    tapRow(*orders, 0);
    finish();
    EXPECT_EQ(topOfOrders(), orders) << "0.3 s after the swipe";
    // finish() has moved the clock by a whole second, so the first swipe no longer counts. A new
    // one is needed to measure 0.6 seconds from.
    swipe(*orders, 0, /*left=*/true, /*below=*/250);
    ASSERT_FALSE(orders->hasCellShowingDelete());
    loop.advance(0.6 - kSlideEnd);
    tapRow(*orders, 0);
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_ConfirmOrder_ViewController>(topOfOrders()))
        << "0.6 s after the swipe";
}

TEST_F(MyOrdersTest, ASwipeEitherWayShowsTheDeleteButtonWhichATapADragOrASwipeHides) {
    listReplies(element("CO1", 1) + "," + element("CO3", 3));
    auto orders = shownOrders();
    ASSERT_EQ(orders->swipeGesRecognizer()->direction(), ui::SwipeDirection::Right | ui::SwipeDirection::Left);
    // Row 1 is swiped and row 0 must stay as it was: the button belongs to the row under the
    // finger.
    swipe(*orders, 1, /*left=*/true);
    EXPECT_TRUE(deleteShows(*orders, 1));
    EXPECT_FALSE(deleteShows(*orders, 0));
    EXPECT_TRUE(orders->hasCellShowingDelete());
    // The bus number gives way to the button while it shows and has to come back when it goes, as
    // the end of this test checks.
    EXPECT_TRUE(row(*orders, 1)->lblBusNumber()->isHidden());
    EXPECT_EQ(row(*orders, 1)->btnDelete()->frame(), ui::Rect(235, 35, 75, 38));

    // A tap within half a second neither hides it nor opens the order.
    tapRow(*orders, 0);
    EXPECT_TRUE(deleteShows(*orders, 1));
    EXPECT_EQ(topOfOrders(), orders);
    // Later, a tap hides it and opens nothing.
    loop.advance(0.6);
    // About 0.8 seconds after the swipe the tap is heard, but while a button shows, a tap on any
    // row only puts it away. Opening the order takes another tap.
    tapRow(*orders, 0);
    // The button slides out before it is hidden, so the clock has to pass the slide's end before
    // the check.
    loop.advance(kSlideEnd);
    loop.settle();
    EXPECT_FALSE(deleteShows(*orders, 1));
    EXPECT_FALSE(orders->hasCellShowingDelete());
    EXPECT_EQ(topOfOrders(), orders);

    // A drag of the list hides it.
    swipe(*orders, 1, /*left=*/true);
    ASSERT_TRUE(deleteShows(*orders, 1));
    // Calls the list's own scroll handler directly, as the table would at the start of a drag.
    orders->scrollViewWillBeginDragging(*orders->tblViewMyOrders());
    loop.advance(kSlideEnd);
    loop.settle();
    EXPECT_FALSE(deleteShows(*orders, 1));

    // A right swipe shows a row's button too, and a swipe while it shows
    // (even over another row) hides it.
    swipe(*orders, 0, /*left=*/false);
    ASSERT_TRUE(deleteShows(*orders, 0));
    // The list keeps the path of the swiped row, which is how a later swipe elsewhere can find the
    // button to hide.
    EXPECT_EQ(orders->selectedSwipedIndexPath(), ui::IndexPath::forRow(0, 0));
    // At most one button shows: this swipe over row 1 puts away row 0's and brings up none of its
    // own. Row 1 would need a second swipe.
    swipe(*orders, 1, /*left=*/true);
    EXPECT_FALSE(deleteShows(*orders, 0));
    EXPECT_FALSE(deleteShows(*orders, 1));
    EXPECT_FALSE(orders->hasCellShowingDelete());
    EXPECT_FALSE(row(*orders, 0)->lblBusNumber()->isHidden());
}

// The orders are recorded with the order centre and no list reply is scripted, so the list, the
// deletion and the refusal run against the same order data.
TEST_F(MyOrdersTest, AConfirmedDeleteGoesToTheOrderCentreAndRemovesTheRow) {
    recordOrder("CO1", 1);
    recordOrder("CO3", 3);
    auto orders = shownOrders();
    ASSERT_EQ(orders->myOrders().size(), 2u);
    swipe(*orders, 1, /*left=*/true);
    // The button only raises the question; nothing is sent until it is answered.
    ASSERT_TRUE(tap(row(*orders, 1)->btnDelete()));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().front()->alertTitleLabel()->text(), "确认");
    EXPECT_EQ(alertText(), "确定删除该订单?");
    // "取消" keeps the order.
    ui::TouchDriver::tap(*alerts().front()->leftBtn());
    finish();
    EXPECT_EQ(orders->myOrders().size(), 2u);
    EXPECT_TRUE(requestsFor("/serviceapi/coach/order/delete").empty());

    // Raises the same question again without a new swipe, then closeAlerts() answers it. The row
    // leaves the list after the reply, so the test waits for the count to drop to one.
    orders->confirmDeleteOrderAtIndexPath(ui::IndexPath::forRow(1, 0));
    closeAlerts();
    ASSERT_TRUE(loop.runUntil([&] { return orders->myOrders().size() == 1; }));
    EXPECT_EQ(orders->myOrders().front().orderNumber, "CO1");
    const auto sent = requestsFor("/serviceapi/coach/order/delete");
    // Exactly one request shows that the cancelled question above sent nothing later on.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent.front().body.find("order_id=CO3"), std::string::npos);
    EXPECT_NE(sent.front().body.find("uid=8801"), std::string::npos);
    loop.advance(kSlideEnd);
    loop.settle();
    EXPECT_FALSE(orders->hasCellShowingDelete()) << "the row's button slid out and its cell said so";

    // A refusal keeps the row and shows the centre's message.
    server.route("host.new", "POST", "/serviceapi/coach/order/delete",
                 backend::Reply::json(R"({"status":0,"msg":"订单不能删除","data":{}})"));
    // CO1 is now the only order left, so it sits in row 0. The route set above answers with status
    // 0, which the list takes as a refusal.
    orders->confirmDeleteOrderAtIndexPath(ui::IndexPath::forRow(0, 0));
    closeAlerts();
    // The message comes with the server's reply and not with the tap, so the alert has to be
    // awaited.
    EXPECT_EQ(alertAfterWork(), "订单不能删除");
    EXPECT_EQ(orders->myOrders().size(), 1u);
}

TEST_F(MyOrdersTest, OfflineATapShowsTheNetworkAlert) {
    listReplies(element("CO1", 1));
    auto orders = shownOrders();
    // The list is loaded while the network is up; only the tap meets the missing connection.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    tapRow(*orders, 0);
    finish();
    EXPECT_EQ(alertText(), ViewControllerBusTickets::kNetworkNotAvailable);
    EXPECT_EQ(topOfOrders(), orders);
}

TEST_F(MyOrdersTest, TheFirstVisitSignedOutPresentsTheSignInAndTheNextLoads) {
    // The user is cleared before the list is pushed, because its first appearance decides between
    // the sign-in and the load. shownOrders() is not used, as it expects a list that loads.
    signIn("");
    openModule();
    auto orders = pushed<bus_tickets_MyOrders_ViewController>(bus_tickets_MyOrders_ViewController::create(), stack());
    EXPECT_EQ(madeNamed("NewLoginViewController").size(), 1u);
    // The count records that the sign-in was offered. The next appearance finds it at 1, loads
    // instead of asking again and sets it back to 0, so closing the sign-in cannot trap the user
    // in a loop.
    EXPECT_EQ(orders->lonNum(), 1u);
    // The sign-in closed without a user: the list loads (and the engine,
    // without a user id, sends nothing).
    topPresented()->dismissViewControllerAnimated(ui::Animated::No);
    finish();
    EXPECT_EQ(orders->lonNum(), 0u);
    EXPECT_EQ(madeNamed("NewLoginViewController").size(), 1u);
    EXPECT_TRUE(requestsFor("/pay/main/coachorderlist").empty());
    EXPECT_EQ(orders->navigationItem()->rightBarButtonItem()->customView()->frame().size, ui::Size(80, 23));
}
