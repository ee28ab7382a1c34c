// The bills by month: the rings per source, the month heads and the rows'
// state texts, rows sliding open one at a time, deleting (accepted,
// refused, unanswered, the last one), the first-use guide, offline, the
// failed loads, a coach bill's detail, the statement the band presents,
// and one golden picture.

#include <gtest/gtest.h>

#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/widgets/RoCircularProgressView.h"
#include "app/tickets/bills/BillListScreens.h"
#include "app/tickets/bills/CheckingOrder.h"
#include "app/tickets/bills/MyOrderInfomation.h"
#include "app/tickets/bills/tests/bills_fixture.h"
#include "app/util/Utility.h"
#include "backend/Envelope.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace bills_test;

namespace {

// Opens the screen against the fixture's server and drives it by touch. The helpers find a row by
// section and index each time instead of keeping the cell, because a reload or a scroll may put
// another cell in its place.
class BillsByMonthTest : public BillsTest {
protected:
    // `hasOrder` goes in as a property, as the opener would set it: 0 stops the load, any other
    // number lets it run. The default 4 equals the number of orders in the fixture user's list. On
    // return the load has ended, so tests can read the result at once.
    std::shared_ptr<MyOrderInfomation> open(std::int64_t hasOrder = 4) {
        registerTicketBillScreens();
        auto screen = std::dynamic_pointer_cast<MyOrderInfomation>(
            ScreenTable::makeScreen("MyOrderInfomation", base::Dictionary{{"hasOrder", hasOrder}}));
        // EXPECT and not ASSERT, since this function returns a value and a gtest ASSERT would have
        // to return without one.
        EXPECT_TRUE(screen);
        showInNavigation(screen);
        finish();
        return screen;
    }

    // Takes the section before the row, whereas forRow takes the row first; mixing them up gives
    // another bill or none. Null when the table has no cell at that place.
    static std::shared_ptr<MyOrderCell> row(const MyOrderInfomation& screen, long section, long index) {
        return std::dynamic_pointer_cast<MyOrderCell>(
            screen.mainTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, section)));
    }

    // The x of the card that slides over the delete button: 0 when closed, -70 when open. A
    // missing cell gives 999, which matches neither, so the comparison fails instead of passing by
    // chance.
    static double cardOffset(const MyOrderInfomation& screen, long section, long index) {
        auto cell = row(screen, section, index);
        return cell ? cell->cellView()->frame().origin.x : 999;
    }
    // A missing cell gives 0, which is none of the heights the tests expect (70 and 72).
    static double cardHeight(const MyOrderInfomation& screen, long section, long index) {
        auto cell = row(screen, section, index);
        return cell ? cell->cellView()->frame().size.height : 0;
    }

    // Drags from the row's centre 60 points to the left at one height, then moves the clock on by
    // just the slide's length, so the card is at rest on return.
    void swipeLeft(const MyOrderInfomation& screen, long section, long index) {
        const ui::Point centre = ui::TouchDriver::centerOf(*row(screen, section, index));
        ui::TouchDriver::drag(centre, ui::Point(centre.x - 60, centre.y));
        loop.advance(MyOrderCell::kSlideSeconds);
    }

    // Returns void so that it can use ASSERT. A failed ASSERT leaves only this helper, and the
    // calling test goes on. The button can be tapped only after the swipe has uncovered it, hence
    // the order.
    void deleteRow(const MyOrderInfomation& screen, long section, long index) {
        swipeLeft(screen, section, index);
        ASSERT_TRUE(ui::TouchDriver::tap(*row(screen, section, index)->deleteBtn()));
        finish();
    }

    // A panel counts as shown only while it is in a view: one that has faded out may still be held
    // by the screen but has no superview. No panel gives nullopt, which never equals an expected
    // message.
    static std::optional<std::string> shownError(const MyOrderInfomation& screen) {
        auto panel = screen.errorView();
        if (!panel || !panel->superview()) return std::nullopt;
        return panel->content()->text();
    }
};

// The guide is marked as seen first, here and in most tests below, because it would otherwise
// cover the screen and take the touches.
TEST_F(BillsByMonthTest, the_rings_show_recharge_coach_and_film_with_their_counts_and_start_angles) {
    guideSeen();
    auto screen = open();
    const auto bodies = bodiesFor(kListPath);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(memberOf(bodies[0], "uid"), kUser);
    // The list request is signed over the user id alone; the delete further down signs the user id
    // and the order id together.
    EXPECT_EQ(memberOf(bodies[0], "sign"), Utility::settingSign(base::Value(kUser)));

    EXPECT_EQ(screen->all_num(), 4);
    EXPECT_EQ(screen->cricle_num(), 3);
    // Each start is the sum of the counts of the rings placed before it: recharge 0 starts at 0,
    // coach 1 starts at 0 + 0 = 0, film 3 starts at 0 + 1 = 1.
    EXPECT_EQ(screen->arr_start_point(), (std::vector<std::string>{"0", "0", "1"}));
    struct Ring {
        const char* name;
        int count;
        double start;
    };
    // The start angle is the start point's share of a full turn. For film that is 1 of 4 orders, 1
    // / 4 * 360 = 90 degrees.
    const Ring expected[] = {{"充值", 0, 0}, {"汽车票", 1, 0}, {"电影", 3, 90}};
    ASSERT_EQ(screen->rings().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& ring = screen->rings()[i];
        // Rings are 80 wide and 120 apart, so they start at 0, 120 and 240, and the third ends at
        // 320, the width of the band.
        EXPECT_EQ(ring->frame(), ui::Rect(120.0 * static_cast<double>(i), 20, 80, 80));
        EXPECT_EQ(ring->num(), expected[i].count);
        EXPECT_EQ(ring->allNum(), 4);
        EXPECT_EQ(ring->start_pro(), expected[i].start);
        EXPECT_EQ(screen->ringNames()[i]->text(), expected[i].name);
        EXPECT_EQ(screen->ringNames()[i]->frame(), ui::Rect(120.0 * static_cast<double>(i), 105, 80, 20));
    }
    // The film ring has grown to its three quarters.
    EXPECT_NEAR(screen->rings()[2]->progress(), 0.75, 0.01);
    EXPECT_EQ(screen->mainTableView()->tableHeaderView(), screen->headScrollView());
    EXPECT_EQ(screen->headScrollView()->frame().size, ui::Size(320, 140));
    EXPECT_FALSE(screen->progress()->isShowing());
}

// The rings run backwards through the counts, so with two counts the second source comes first and
// the first source last, and there is no recharge ring.
TEST_F(BillsByMonthTest, fewer_source_counts_give_that_many_rings_in_reverse) {
    guideSeen();
    signIn(kTwoCountsUser);
    auto screen = open(1);
    ASSERT_EQ(screen->cricle_num(), 2);
    EXPECT_EQ(screen->ringNames()[0]->text(), "汽车票");
    EXPECT_EQ(screen->ringNames()[1]->text(), "电影");
    // One coach order of three in all precedes the film ring: 1 / 3 * 360 = 120 degrees.
    EXPECT_EQ(screen->rings()[1]->start_pro(), 120);
    EXPECT_EQ(screen->all_num(), 3);
    // A recharge row.
    auto recharge = row(*screen, 0, 0);
    ASSERT_TRUE(recharge);
    EXPECT_EQ(recharge->order_type()->text(), "充值成功");
    EXPECT_EQ(recharge->image_type_name()->text(), "充值");
    EXPECT_EQ(recharge->image_type()->image()->name(), "MyOrderCell_image_2.png");
}

// The reply has four counts, 3, 1, 2 and 5. The first three are used, in reverse order, and the
// fourth must not leak into the total or the angles.
TEST_F(BillsByMonthTest, counts_past_the_third_source_get_no_ring) {
    guideSeen();
    server.route("host.old", "POST", kListPath,
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"month":[],"list":{},)"
                                      R"("stat_order_num":[{"ct":"3","source":"1"},{"ct":"1","source":"2"},)"
                                      R"({"ct":"2","source":"3"},{"ct":"5","source":"4"}],"stat_money":{}}})"));
    auto screen = open();
    ASSERT_EQ(screen->cricle_num(), 3);
    EXPECT_EQ(screen->ringNames()[0]->text(), "充值");
    EXPECT_EQ(screen->ringNames()[1]->text(), "汽车票");
    EXPECT_EQ(screen->ringNames()[2]->text(), "电影");
    // 3 + 1 + 2 = 6; with the fourth source it would be 11.
    EXPECT_EQ(screen->all_num(), 6);
    // In ring order the counts are 2, 1 and 3, so the starts are 0, 2 and 2 + 1 = 3.
    EXPECT_EQ(screen->arr_start_point(), (std::vector<std::string>{"0", "2", "3"}));
    // 3 / 6 * 360 = 180 degrees.
    EXPECT_EQ(screen->rings()[2]->start_pro(), 180);
    ASSERT_TRUE(screen->dic_for_order().findArray("stat_order_num"));
    // The cut to three happens when the rings are prepared; the stored reply keeps all four.
    EXPECT_EQ(screen->dic_for_order().findArray("stat_order_num")->size(), 4u);
}

// The reply has error code 0 and a month with an order, but no "errorMsg" at all. Only a message
// that is present and empty lets the orders be kept; a missing one does not count as empty.
TEST_F(BillsByMonthTest, a_reply_without_an_empty_message_keeps_no_orders) {
    guideSeen();
    server.route("host.old", "POST", kListPath,
                 backend::Reply::json(R"({"errorCode":0,"data":{"month":["201412"],)"
                                      R"("list":{"201412":[{"source":"3","order_id":"1"}]},)"
                                      R"("stat_order_num":[{"ct":"1","source":"3"}],"stat_money":{}}})"));
    auto screen = open();
    EXPECT_FALSE(screen->progress()->isShowing());
    EXPECT_EQ(screen->mainTableView()->numberOfSections(), 0);
    EXPECT_EQ(screen->cricle_num(), 0);
    // The band is still set as the table's header, only without rings in it.
    EXPECT_EQ(screen->mainTableView()->tableHeaderView(), screen->headScrollView());
    EXPECT_TRUE(screen->dic_for_order().findArray("month")) << "the reply's data all the same";
}

// The three sections hold 2, 1 and 1 orders, the four that `hasOrder` and the rings' total also
// count.
TEST_F(BillsByMonthTest, months_are_sections_with_their_sums_and_rows_carry_their_state_texts) {
    guideSeen();
    auto screen = open();
    auto& table = *screen->mainTableView();
    ASSERT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(table.numberOfRowsInSection(1), 1);
    auto head = table.headerViewForSection(0);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->backgroundColor(), ui::Color::rgb255(219, 241, 251));
    EXPECT_EQ(ui::query::find<ui::Label>(head, "monthTitle")->text(), "12月");
    // The reply's sums appear with two decimals behind their label, also when a month has no
    // income.
    EXPECT_EQ(ui::query::find<ui::Label>(head, "income")->text(), "收入:0.00");
    EXPECT_EQ(ui::query::find<ui::Label>(head, "expense")->text(), "支出:90.00");

    struct Expected {
        long section, row;
        const char* state;
        ui::Color colour;
        const char* icon;
        ui::Color background;
    };
    const ui::Color red = ui::Color::rgb255(240, 78, 34), grey = ui::Color::rgb255(144, 146, 149);
    // The background follows the row's index within its section: the first row is white and the
    // second grey, and each new month starts with white again. Red marks only the bill that waits
    // for payment.
    const Expected expected[] = {
        {0, 0, "待支付", red, "MyOrderCell_image_0.png", ui::Color::whiteColor()},
        {0, 1, "已出票", grey, "MyOrderCell_image_1.png", ui::Color::grey255(247)},
        {1, 0, "已出票", grey, "MyOrderCell_image_0.png", ui::Color::whiteColor()},
        {2, 0, "已支付", grey, "MyOrderCell_image_0.png", ui::Color::whiteColor()},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.state);
        // Each row is scrolled to the top before its cell is read, since a row further down may
        // have no cell until then.
        table.scrollToRowAtIndexPath(ui::IndexPath::forRow(e.row, e.section), ui::TableScrollPosition::Top,
                                     ui::Animated::No);
        auto cell = row(*screen, e.section, e.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->order_type()->text(), e.state);
        EXPECT_EQ(cell->order_type()->textColor(), e.colour);
        EXPECT_EQ(cell->image_type()->image()->name(), e.icon);
        EXPECT_EQ(cell->singlineImage()->backgroundColor(), e.background);
        EXPECT_EQ(cell->frame().size.height, 70);
    }
    // Back to the first row, so that the two rows of the first month can be read again.
    table.scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableScrollPosition::Top, ui::Animated::No);
    auto film = row(*screen, 0, 0);
    EXPECT_EQ(film->name()->text(), "电影票 星际穿越");
    EXPECT_EQ(film->time()->text(), "2014-12-10 19:30");
    EXPECT_EQ(film->money()->text(), "-60.00");
    EXPECT_EQ(film->image_type_name()->text(), "电影");
    EXPECT_EQ(row(*screen, 0, 1)->image_type_name()->text(), "客运");
}

// A coach bill waits for payment at state 0 (a film bill at state 1), and a
// recharge has one state text whatever its state.
TEST_F(BillsByMonthTest, coach_and_recharge_rows_carry_their_own_state_texts) {
    guideSeen();
    // The states are sent as numbers, and the counts and sums are left empty: the rows' texts
    // depend on neither.
    server.route("host.old", "POST", kListPath,
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"month":["201501"],"list":{"201501":[)"
                                      R"({"source":"2","status":0,"order_id":"1"},{"source":"2","status":2,"order_id":"2"},)"
                                      R"({"source":"3","status":1,"order_id":"3"}]},"stat_order_num":[],"stat_money":{}}})"));
    auto screen = open();
    const ui::Color red = ui::Color::rgb255(240, 78, 34), grey = ui::Color::rgb255(144, 146, 149);
    struct Expected {
        const char* state;
        ui::Color colour;
    };
    // In the order of the reply: coach at state 0 waits in red, coach at state 2 is paid, and
    // recharge at state 1 reads as successful, though state 1 would mean waiting for a film bill.
    const Expected expected[] = {{"待支付", red}, {"已支付", grey}, {"充值成功", grey}};
    ASSERT_EQ(screen->mainTableView()->numberOfRowsInSection(0), 3);
    for (long index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        auto cell = row(*screen, 0, index);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->order_type()->text(), expected[index].state);
        EXPECT_EQ(cell->order_type()->textColor(), expected[index].colour);
    }
}

TEST_F(BillsByMonthTest, opening_a_second_row_closes_the_first_and_a_drag_on_the_list_closes_it) {
    guideSeen();
    auto screen = open();
    swipeLeft(*screen, 0, 0);
    // The card stops at -70 although the finger moved only 60: a swipe opens the row to a fixed
    // place and does not follow the drag.
    EXPECT_EQ(cardOffset(*screen, 0, 0), -70);
    EXPECT_TRUE(screen->haveShowDelete());
    EXPECT_FALSE(screen->mainTableView()->isScrollEnabled());
    // The drag recognizer that closes the row exists only while one is open; it is null again
    // after the row has closed.
    ASSERT_TRUE(screen->panGes());

    // A swipe on another row is still taken while the list is held, and moves the open state to
    // that row without a tap in between.
    swipeLeft(*screen, 0, 1);
    EXPECT_EQ(cardOffset(*screen, 0, 0), 0);
    EXPECT_EQ(cardOffset(*screen, 0, 1), -70);
    // forRow takes the row first, so this is row 1 of section 0, the one just swiped.
    EXPECT_EQ(screen->showDeleteIndexPath(), ui::IndexPath::forRow(1, 0));
    // A card closed by another row's opening keeps its 70 points; one slid
    // back by a tap, a drag or the delete button takes 72.
    EXPECT_EQ(cardHeight(*screen, 0, 0), 70);

    // A tap on a row while one is open only closes it.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::TouchDriver::centerOf(*row(*screen, 1, 0))));
    finish();
    EXPECT_EQ(cardOffset(*screen, 0, 1), 0);
    EXPECT_EQ(cardHeight(*screen, 0, 1), 72);
    EXPECT_FALSE(screen->haveShowDelete());
    EXPECT_TRUE(screen->mainTableView()->isScrollEnabled());
    EXPECT_EQ(screen->panGes(), nullptr);
    EXPECT_TRUE(requestsFor(kCoachDetailPath).empty());
}

TEST_F(BillsByMonthTest, neither_the_list_nor_the_band_can_be_pulled_below_its_top) {
    guideSeen();
    auto screen = open();
    // Both are scroll views with this screen as their delegate, so one rule in scrollViewDidScroll
    // holds both at their top.
    const std::shared_ptr<ui::ScrollView> scrolls[] = {screen->mainTableView(), screen->headScrollView()};
    for (const auto& scroll : scrolls) {
        SCOPED_TRACE(scroll->name());
        // A negative offset is what a pull below the top produces; it must be put back to 0 at
        // once, without waiting for a bounce.
        scroll->setContentOffset(ui::Point(0, -30));
        EXPECT_EQ(scroll->contentOffset(), ui::Point(0, 0));
    }
    // Further down the list scrolls as any list does.
    screen->mainTableView()->setContentOffset(ui::Point(0, 40));
    EXPECT_EQ(screen->mainTableView()->contentOffset(), ui::Point(0, 40));
}

// A view unloaded with a row open and loaded again starts with none open;
// a row opened then is closed by a tap, and the list scrolls again.
TEST_F(BillsByMonthTest, a_view_loaded_again_starts_with_no_row_open_and_its_rows_still_close) {
    guideSeen();
    auto screen = open();
    swipeLeft(*screen, 0, 1);
    ASSERT_TRUE(screen->haveShowDelete());
    // A memory warning drops the view only of a screen that is not showing, so another screen is
    // pushed over this one first.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    finish();
    ui::ViewController::simulateMemoryWarning();
    EXPECT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    finish();
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_FALSE(screen->haveShowDelete());
    // The open row's path is reset too, from row 1 to row 0 of the first section; a path left over
    // would point into the old table.
    EXPECT_EQ(screen->showDeleteIndexPath(), ui::IndexPath::forRow(0, 0));
    EXPECT_TRUE(screen->mainTableView()->isScrollEnabled());

    // Opens a row in the new table, to show that the closing tap is wired to the new views and not
    // to those that were dropped.
    swipeLeft(*screen, 0, 0);
    EXPECT_EQ(cardOffset(*screen, 0, 0), -70);
    ASSERT_TRUE(ui::TouchDriver::tap(ui::TouchDriver::centerOf(*row(*screen, 1, 0))));
    finish();
    EXPECT_EQ(cardOffset(*screen, 0, 0), 0);
    EXPECT_FALSE(screen->haveShowDelete());
    EXPECT_TRUE(screen->mainTableView()->isScrollEnabled());
}

TEST_F(BillsByMonthTest, a_delete_slides_back_posts_the_signed_body_and_removes_the_row) {
    guideSeen();
    auto screen = open();
    swipeLeft(*screen, 0, 1);
    ASSERT_TRUE(ui::TouchDriver::tap(*row(*screen, 0, 1)->deleteBtn()));
    // The row slides back before anything is sent.
    EXPECT_EQ(cardOffset(*screen, 0, 1), 0);
    // Running the pending work is not enough to send the delete: it waits for the slide's end,
    // which finish brings about. Moving this check behind finish would make it fail.
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(requestsFor(kDeletePath).empty());
    finish();

    const auto bodies = bodiesFor(kDeletePath);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(memberOf(bodies[0], "uid"), kUser);
    EXPECT_EQ(memberOf(bodies[0], "order_id"), "9002");
    // The text signed is the user id directly followed by the order id, with nothing between them.
    EXPECT_EQ(memberOf(bodies[0], "sign"), Utility::settingSign(base::Value(std::string(kUser) + "9002")));
    EXPECT_EQ(screen->mainTableView()->numberOfRowsInSection(0), 1);
    // The row that stays is the month's first, so it was the swiped row that went and not its
    // neighbour.
    EXPECT_EQ(row(*screen, 0, 0)->name()->text(), "电影票 星际穿越");
    // One order fewer than the four loaded; `hasOrder` falls only after the service has accepted
    // the delete.
    EXPECT_EQ(screen->hasOrder(), 3);
    EXPECT_EQ(screen->emptyReceipt(), nullptr);
    EXPECT_FALSE(shownError(*screen));
    // The rings stay as they were.
    EXPECT_EQ(screen->all_num(), 4);
    // The list stays held after the delete until a drag on it lets it go.
    EXPECT_FALSE(screen->mainTableView()->isScrollEnabled());
    const ui::Point centre = ui::TouchDriver::centerOf(*screen->mainTableView());
    // A vertical drag of 40 points. It does not scroll the list but goes to the recognizer that
    // closes an open row, and this gives the list its scrolling back.
    ui::TouchDriver::drag(centre, ui::Point(centre.x, centre.y - 40));
    finish();
    EXPECT_TRUE(screen->mainTableView()->isScrollEnabled());
    EXPECT_FALSE(screen->haveShowDelete());
}

TEST_F(BillsByMonthTest, a_refused_or_unanswered_delete_shows_its_failure_and_keeps_the_row) {
    guideSeen();
    // 9004 is refused, 9006 never answered.
    for (long section : {1L, 2L}) {
        SCOPED_TRACE(section);
        auto screen = open();
        screen->mainTableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, section),
                                                        ui::TableScrollPosition::Top, ui::Animated::No);
        deleteRow(*screen, section, 0);
        EXPECT_EQ(shownError(*screen), "删除失败");
        EXPECT_EQ(screen->errorView()->title()->text(), "我的账单");
        // The bill is still there, and the count below is still 4: a failed delete changes nothing
        // in the stored orders.
        EXPECT_EQ(screen->mainTableView()->numberOfRowsInSection(section), 1);
        EXPECT_EQ(screen->hasOrder(), 4);
        // "确定" fades the panel out.
        ASSERT_TRUE(ui::TouchDriver::tap(*screen->errorView()->btn_ok()));
        finish();
        EXPECT_FALSE(shownError(*screen));
    }
    // One request per round: neither a refusal nor a missing reply is tried again.
    EXPECT_EQ(requestsFor(kDeletePath).size(), 2u);
}

TEST_F(BillsByMonthTest, deleting_the_last_order_brings_the_empty_receipt) {
    guideSeen();
    signIn(kTwoCountsUser);
    auto screen = open(1);
    // Counts the orders in the list, of which this user has one, and not the sources' counts,
    // which add up to 3 for the same user.
    EXPECT_EQ(screen->hasOrder(), 1);
    deleteRow(*screen, 0, 0);
    EXPECT_EQ(screen->hasOrder(), 0);
    EXPECT_EQ(screen->mainTableView()->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(screen->emptyReceipt());
    // The receipt is added to the screen's own view and not to the table.
    EXPECT_EQ(screen->emptyReceipt()->superview(), screen->view());
    EXPECT_EQ(screen->emptyReceipt()->backgroundColor(), ui::Color::rgb255(87, 189, 235));
}

// The guide is not marked as seen here, so the test also shows that it appears over the empty
// receipt.
TEST_F(BillsByMonthTest, no_orders_show_the_empty_receipt_without_a_request) {
    auto screen = open(0);
    ASSERT_TRUE(screen->emptyReceipt());
    EXPECT_EQ(screen->emptyReceipt()->frame().origin.y, 50);
    // With `hasOrder` 0 the table is never made, so code that runs in this state must allow for a
    // null table.
    EXPECT_EQ(screen->mainTableView(), nullptr);
    EXPECT_TRUE(requestsFor(kListPath).empty());
    ASSERT_TRUE(screen->yindaoImage());
    // Leaving without orders keeps the guide for a later visit.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    finish();
    EXPECT_FALSE(fnd::UserDefaults::standardUserDefaults()->objectForKey("isFirstComeFrom_order"));
}

TEST_F(BillsByMonthTest, the_guide_covers_the_screen_until_it_was_once_left_with_orders) {
    auto screen = open();
    ASSERT_TRUE(screen->yindaoImage());
    EXPECT_EQ(screen->yindaoImage()->superview(), screen->view());
    EXPECT_EQ(screen->yindaoImage()->frame(), screen->view()->bounds());
    // The bounds begin at y -20, and a guide with the same frame also covers the 20 points above
    // the content.
    EXPECT_EQ(screen->yindaoImage()->frame().origin.y, -20);
    // A tap removes it; it comes back on the next visit until one ends.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->yindaoImage()));
    finish();
    EXPECT_EQ(screen->yindaoImage(), nullptr);
    EXPECT_FALSE(fnd::UserDefaults::standardUserDefaults()->objectForKey("isFirstComeFrom_order"));

    // Pushing another screen makes this one disappear, and that, not the tap on the guide, is what
    // stores the key.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    finish();
    // The stored value is the text "0". What counts is that the key is there, so it must not be
    // read as a false flag.
    EXPECT_EQ(fnd::UserDefaults::standardUserDefaults()->stringForKey("isFirstComeFrom_order"), "0");
    // A new screen, not the old one, since the key is looked up when a screen loads.
    auto again = open();
    EXPECT_EQ(again->yindaoImage(), nullptr);
}

TEST_F(BillsByMonthTest, offline_only_the_no_network_picture_shows) {
    // Set before the screen opens, because the screen chooses between the list and the picture
    // while loading.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    auto screen = open();
    ASSERT_TRUE(screen->noNetworkImage());
    EXPECT_EQ(screen->noNetworkImage()->frame(), ui::Rect(0, 170, 320, 120));
    EXPECT_EQ(screen->mainTableView(), nullptr);
    // The guide stays away as well, although this user has not seen it yet: the offline case ends
    // the set-up before it.
    EXPECT_EQ(screen->yindaoImage(), nullptr);
    EXPECT_TRUE(requestsFor(kListPath).empty());
    // The picture keeps its 320 points on a wider screen.
    loop.settle();
    useDevice(ui::DeviceProfile::iPhone47Inch().withSystemVersion("8.1"));
    auto wide = open();
    ASSERT_TRUE(wide->noNetworkImage());
    EXPECT_EQ(wide->noNetworkImage()->frame(), ui::Rect(0, 170, 320, 120));
    // The status is set through a static call and not on this screen, so it is put back for
    // whatever runs next.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::ReachableViaWiFi);
}

TEST_F(BillsByMonthTest, a_refused_or_missing_list_shows_the_error_panel) {
    guideSeen();
    struct Case {
        backend::Reply reply;
        const char* message;
    };
    // The first reply is a refusal, whose own message is shown. In the second the connection
    // closes without a reply, so there is no message to show and the screen uses its fixed one.
    const Case cases[] = {
        {backend::Reply::json(R"({"errorCode":3,"errorMsg":"签名错误","data":{}})"), "签名错误"},
        {backend::Reply{.fault = backend::Fault::CloseWithoutReply}, "网络请求失败,请重试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        server.route("host.old", "POST", kListPath, c.reply);
        auto screen = open();
        EXPECT_EQ(shownError(*screen), c.message);
        EXPECT_FALSE(screen->progress()->isShowing());
        // The table is there but empty, unlike the offline case, where no table is made.
        EXPECT_EQ(screen->mainTableView()->numberOfSections(), 0);
    }
}

TEST_F(BillsByMonthTest, the_back_button_still_leaves_while_the_error_panel_shows) {
    guideSeen();
    server.route("host.old", "POST", kListPath,
                 backend::Reply::json(R"({"errorCode":3,"errorMsg":"签名错误","data":{}})"));
    registerTicketBillScreens();
    // A plain controller goes in first, so that the screen is pushed on top of it and the back
    // button has somewhere to return to.
    showInNavigation(ui::ViewController::create());
    auto screen = std::dynamic_pointer_cast<MyOrderInfomation>(
        ScreenTable::makeScreen("MyOrderInfomation", base::Dictionary{{"hasOrder", std::int64_t{4}}}));
    ASSERT_TRUE(screen);
    navigation->pushViewController(screen, ui::Animated::No);
    finish();
    ASSERT_EQ(shownError(*screen), "签名错误");
    // The panel lies in the screen's view: the bar beside it still answers.
    auto back = ui::query::find<ui::Button>(screen->view(), "back");
    ASSERT_TRUE(back);
    ASSERT_TRUE(ui::TouchDriver::tap(*back));
    finish();
    // Leaving does not need the panel to be closed first; it goes with the screen's view.
    EXPECT_NE(navigation->topViewController(), screen);
}

TEST_F(BillsByMonthTest, a_coach_bill_opens_its_order_in_the_coach_order_detail) {
    guideSeen();
    base::Dictionary given;
    std::shared_ptr<ui::ViewController> detail;
    auto screen = open();
    // Registered after open, so that nothing open registers can take its place. The maker records
    // the properties it is given and the controller it returns, for the checks below.
    ScreenTable::registerMaker("bus_tickets_ConfirmOrder_ViewController",
                               [&](const ScreenTable::Properties& properties) {
                                   given = properties;
                                   detail = ui::ViewController::create();
                                   return detail;
                               });
    // Row 1 of the first month is the coach bill in the fixture's list.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::TouchDriver::centerOf(*row(*screen, 0, 1))));
    finish();
    const auto seen = queriesFor(kCoachDetailPath);
    ASSERT_EQ(seen.size(), 1u);
    // The query carries the coach service's own order number, not the bill's id as the delete
    // does.
    EXPECT_EQ(*seen[0].findString("order_id"), "CO20141208001");
    ASSERT_TRUE(detail);
    // The detail comes inside a navigation controller of its own, as that one's first screen, and
    // is presented rather than pushed.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->viewControllers().front(), detail);
    EXPECT_FALSE(presented->isNavigationBarHidden()) << "the detail's way back is on its bar";
    EXPECT_EQ(given.find("barTag")->integerValue(), 1);
    // The order itself does not travel in the properties: it is left with the shared manager as
    // the selected order, where the detail can find it.
    auto chosen = bus_tickets_CoreMgr::instance()->mySelectedOrderDetail();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->orderNumber, "CO20141208001");
    EXPECT_TRUE(bus_tickets_CoreMgr::instance()->dealingMyOrderDetail());

    // A film bill opens nothing.
    presented->dismissViewControllerAnimated(ui::Animated::No);
    finish();
    ASSERT_TRUE(ui::TouchDriver::tap(ui::TouchDriver::centerOf(*row(*screen, 0, 0))));
    finish();
    // Still the one request from the coach bill, so the tap on the film bill has asked for
    // nothing.
    EXPECT_EQ(queriesFor(kCoachDetailPath).size(), 1u);
}

TEST_F(BillsByMonthTest, a_tap_on_the_band_presents_the_statement_flipped) {
    guideSeen();
    auto screen = open();
    // The tap is aimed at a point of the screen inside the band and not at one of the rings.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(220, 120)));
    finish();
    auto statement = std::dynamic_pointer_cast<CheckingOrder>(navigation->presentedViewController());
    ASSERT_TRUE(statement);
    EXPECT_EQ(statement->modalTransitionStyle(), ui::ModalTransitionStyle::FlipHorizontal);
}

// The guide is marked as seen so that the picture shows the band and the rows and not the guide
// over them.
TEST_F(BillsByMonthTest, golden_of_the_bills_by_month) {
    guideSeen();
    open();
    finish();
    EXPECT_TRUE(render::snapshotScreen("bills_by_month", goldenOptions()));
}

}  // namespace
