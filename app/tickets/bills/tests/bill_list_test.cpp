// The user centre's bill list: the bills handed over, one 88-point row
// each in the given order, or the empty receipt; its golden.

#include <gtest/gtest.h>

#include "app/kit/frame/QVTitleBarView.h"
#include "app/tickets/bills/BillListScreens.h"
#include "app/tickets/bills/QVMyOrderCell.h"
#include "app/tickets/bills/QVOnlineOrderViewController.h"
#include "app/tickets/bills/tests/bills_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/views/Label.h"

using namespace bills_test;

namespace {

// The bills differ on purpose: the first carries an "appid" that the rows do not show, and the
// third has no "dateline", which must give an empty time label.
base::Array threeBills() {
    return base::Array{
        base::Dictionary{{"ordertitle", "水费缴纳"}, {"dateline", "2014-12-10 09:12"}, {"orderamount", "58.00"}, {"appid", "3"}},
        base::Dictionary{{"ordertitle", "有线电视费"}, {"dateline", "2014-12-02 18:40"}, {"orderamount", "26.50"}},
        base::Dictionary{{"ordertitle", "电费缴纳"}, {"orderamount", "120.00"}},
    };
}

class BillListTest : public BillsTest {
protected:
    // Makes the screen through the screen table, as an opener does, so the "orderList" property is
    // tested along with the screen. The list is set before showInNavigation puts the screen on
    // show, since the view reads it while loading.
    std::shared_ptr<QVOnlineOrderViewController> show(base::Array list) {
        registerTicketBillScreens();
        auto screen = std::dynamic_pointer_cast<QVOnlineOrderViewController>(
            ScreenTable::makeScreen("QVOnlineOrderViewController", base::Dictionary{{"orderList", std::move(list)}}));
        // An EXPECT, because gtest's ASSERT macros return without a value and so cannot be used in
        // a function that returns one.
        EXPECT_TRUE(screen);
        showInNavigation(screen);
        return screen;
    }

    // Null when the table has no cell there or the cell is of another class; the tests assert on
    // it before reading labels.
    static std::shared_ptr<QVMyOrderCell> row(const QVOnlineOrderViewController& screen, long index) {
        return std::dynamic_pointer_cast<QVMyOrderCell>(
            screen.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
    }
};

TEST_F(BillListTest, three_bills_show_three_rows_of_88_points_in_the_given_order) {
    auto screen = show(threeBills());
    EXPECT_EQ(screen->titleBar()->titleLabel()->text(), "我的账单");
    // The table begins where the bar ends, so neither covers the other.
    EXPECT_EQ(screen->tableView()->frame().origin.y, screen->titleBar()->frame().size.height);
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(screen->emptyReceipt(), nullptr);
    struct Expected {
        const char* title;
        const char* time;
        const char* money;
    };
    const Expected expected[] = {{"水费缴纳", "2014-12-10 09:12", "58.00"},
                                 {"有线电视费", "2014-12-02 18:40", "26.50"},
                                 {"电费缴纳", "", "120.00"}};
    for (long i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto cell = row(*screen, i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "myOrderListCell");
        // Rows lie without gaps, each at its index times 88: the third, index 2, starts at y 176.
        EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(i, 0)),
                  ui::Rect(0, 88.0 * static_cast<double>(i), 320, 88));
        EXPECT_EQ(cell->titleLabel()->text(), expected[i].title);
        EXPECT_EQ(cell->timeLabel()->text(), expected[i].time);
        EXPECT_EQ(cell->moneyLabel()->text(), expected[i].money);
    }
    // A tap on a bill opens nothing.
    EXPECT_TRUE(screen->tableView()->userSelectRow(ui::IndexPath::forRow(0, 0)));
    // Lets pending work run first, so that a screen opened by the tap would already be on top when
    // the next line looks.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(BillListTest, an_empty_or_missing_list_shows_the_empty_receipt_and_no_rows) {
    registerTicketBillScreens();
    for (bool given : {true, false}) {
        SCOPED_TRACE(given);
        // The second round makes the screen without any properties, so the list keeps its default,
        // an empty array. Both ways must look the same to the user.
        auto screen = given ? show(base::Array()) : [this] {
            auto made = std::dynamic_pointer_cast<QVOnlineOrderViewController>(
                ScreenTable::makeScreen("QVOnlineOrderViewController"));
            showInNavigation(made);
            return made;
        }();
        // The table exists even without bills; it has no rows and the receipt is added besides.
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
        ASSERT_TRUE(screen->emptyReceipt());
        EXPECT_EQ(screen->emptyReceipt()->frame().origin.y, 50);
        auto receipt = ui::query::find<ui::ImageView>(screen->emptyReceipt(), "receipt");
        ASSERT_TRUE(receipt && receipt->image());
        EXPECT_EQ(receipt->image()->name(), "User_myOrder_empty_receipt.png");
        EXPECT_EQ(receipt->frame(), ui::Rect(0, 100, 320, 255));
    }
}

// Values of another kind never stop the list: an element that is no bill
// gives a row of empty labels, a number shows as its text, anything else
// that is no text as an empty label.
TEST_F(BillListTest, values_of_another_kind_give_text_or_empty_labels) {
    // Three kinds of odd element: a text in place of a dictionary, a bill whose time and amount
    // are numbers, and a bill whose values are an array, a null and a dictionary.
    auto screen = show(base::Array{
        base::Value("no bill"),
        base::Dictionary{{"ordertitle", "燃气费"}, {"dateline", 20141210}, {"orderamount", 58.5}},
        base::Dictionary{{"ordertitle", base::Array()}, {"dateline", base::Value()}, {"orderamount", base::Dictionary()}},
    });
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    // The receipt depends on the number of elements, not on whether they can be read, so three
    // elements without one complete text still count as a filled list.
    EXPECT_EQ(screen->emptyReceipt(), nullptr);
    struct Expected {
        const char* title;
        const char* time;
        const char* money;
    };
    // Numbers are shown as they are, not formatted as money: 58.5 gives "58.5" and not "58.50".
    const Expected expected[] = {{"", "", ""}, {"燃气费", "20141210", "58.5"}, {"", "", ""}};
    for (long i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto cell = row(*screen, i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), expected[i].title);
        EXPECT_EQ(cell->timeLabel()->text(), expected[i].time);
        EXPECT_EQ(cell->moneyLabel()->text(), expected[i].money);
    }
}

// A plain controller lies under the list, so that the pop has a screen to return to and the test
// can tell it by identity.
TEST_F(BillListTest, the_back_button_pops_the_list) {
    auto first = ui::ViewController::create();
    showInNavigation(first);
    registerTicketBillScreens();
    auto screen = ScreenTable::makeScreen("QVOnlineOrderViewController", base::Dictionary{{"orderList", threeBills()}});
    navigation->pushViewController(screen, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    auto list = std::dynamic_pointer_cast<QVOnlineOrderViewController>(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*list->titleBar()->backButton()));
    // The pop is animated, so it is run to its end before the top screen is read.
    finish();
    EXPECT_EQ(navigation->topViewController(), first);
}

// The picture is taken after finish, so that it shows the settled screen and not a step on the
// way.
TEST_F(BillListTest, golden_of_three_bills) {
    show(threeBills());
    finish();
    EXPECT_TRUE(render::snapshotScreen("bill_list", goldenOptions()));
}

}  // namespace
