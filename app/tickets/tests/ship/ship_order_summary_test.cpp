/*
 * Tests the two read-only summaries, one for a passenger order and one for a vehicle. The
 * passenger summary is given a record parsed from JSON before it is pushed, while the vehicle
 * summary takes no record and shows fixed sample texts. Both lay out four sections: order, ticket,
 * passengers and collector. The helpers turn table rows and section headers into plain strings, so
 * that a whole section can be compared at once.
 */
#include <gtest/gtest.h>

#include "app/network/NullSafe.h"
#include "app/tickets/ship/QVCarInfoTableViewCell.h"
#include "app/tickets/ship/QVCarOderPayTableViewCell.h"
#include "app/tickets/ship/QVGeneralPassagerTableViewCell.h"
#include "app/tickets/ship/QVOrderPayCarViewController.h"
#include "app/tickets/ship/QVOrderPayPassagerViewController.h"
#include "app/tickets/ship/QVPassagerInfoTableViewCell.h"
#include "platform/base/Json.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "ship_order_fixture.h"

using namespace ship_test;

namespace {

// A complete order whose amounts agree: two passengers at 260 make 520. The PASSENGER_NAME inside
// BILLSTATE is a head count, "2人", while the real names are in PASSENGERLISTS.
constexpr const char* kFullOrder = R"({"BILL_ID":"B3","BOOK_TIME":"2027-03-01 09:12","BOOK_STATE":"未支付",
  "BOOKING_NAME":"李娜","BOOKING_ID":"330203199001011234","BOOKING_PHONE":"13800000001","COUNT":2,"TOTAL":520,
  "BILLSTATE":{"SEAROUTE_ALISE":"宁波-梅山岛","FACT_PRICE":"260","DEPARTURE_TIME":"2027-03-02 10:30",
               "PASSENGER_NAME":"2人"},
  "PASSENGERLISTS":[{"PASSENGER_NAME":"周晴","PERSON_CARD_ID":"330203199202021111"},
                    {"PASSENGER_NAME":"王磊","PERSON_CARD_ID":"330203198803032222"}]})";

class ShipOrderSummaryTest : public ShipOrderTest {
protected:
    std::shared_ptr<QVOrderPayPassagerViewController> openSummary(const std::string& order) {
        auto summary = QVOrderPayPassagerViewController::create();
        // The record is set before the push, so it is already there when the view loads. The plain
        // screen below gives the summary something to go back to.
        summary->setModel(
            QVShipOrderModel::initWithDic(dictionaryOrEmpty(base::json::parse(order).value_or(base::Value()))));
        showInShipStack(ui::ViewController::create());
        push(summary);
        return summary;
    }

    // The texts of the order and ticket rows, "title content" each.
    static std::vector<std::string> titledRows(ui::TableView& table, long section) {
        std::vector<std::string> rows;
        for (long row = 0; row < table.numberOfRowsInSection(section); ++row) {
            auto cell = std::dynamic_pointer_cast<QVCarOderPayTableViewCell>(table.cellForRowAtIndexPath({section, row}));
            // A row of another class reads "?", so it shows as a difference in the compared list
            // and does not crash the test.
            rows.push_back(cell ? cell->titleLabel()->text() + " " + cell->contentLabel()->text() : "?");
        }
        return rows;
    }

    // A template, so that either summary screen can be passed. Asking the screen for its header
    // view, and not the table, also works for sections that are scrolled out of sight.
    template <class Screen>
    static std::string header(Screen& screen, long section) {
        auto view = screen.viewForHeaderInSection(*screen.carOrderPayT(), section);
        auto title = view ? ui::query::find<ui::Label>(view, "sectionTitle") : nullptr;
        return title ? title->text() : "?";
    }
};

}  // namespace

TEST_F(ShipOrderSummaryTest, AnOrderIsSummedUpInFourSections) {
    auto summary = openSummary(kFullOrder);
    auto& table = *summary->carOrderPayT();
    EXPECT_EQ(summary->titleNav(), "订单支付");
    ASSERT_EQ(table.numberOfSections(), 4);
    // The agent is not in the JSON, so the screen supplies that row's content itself.
    EXPECT_EQ(titledRows(table, 0), (std::vector<std::string>{"订  单  号: B3", "订单日期: 2027-03-01 09:12",
                                                               "代  理  商: MarskQuvi", "总      价: 520"}));
    EXPECT_EQ(titledRows(table, 1), (std::vector<std::string>{"航      线: 宁波-梅山岛", "票      价: 260",
                                                               "出发时间: 2027-03-02 10:30"}));
    EXPECT_EQ((std::vector<std::string>{header(*summary, 0), header(*summary, 1), header(*summary, 2),
                                        header(*summary, 3)}),
              (std::vector<std::string>{"订单", "船票", "乘客2人", "取票人"}));
    ASSERT_EQ(table.numberOfRowsInSection(2), 2);
    auto passenger = std::dynamic_pointer_cast<QVPassagerInfoTableViewCell>(table.cellForRowAtIndexPath({2, 1}));
    ASSERT_TRUE(passenger);
    EXPECT_EQ(passenger->nameL()->text(), "王磊");
    EXPECT_EQ(passenger->IDL()->text(), "330203198803032222");
    // The last section is brought into view, and the loop settled, before its cell is asked for.
    table.scrollToRowAtIndexPath({3, 0}, ui::TableScrollPosition::Middle, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    auto collector = std::dynamic_pointer_cast<QVGeneralPassagerTableViewCell>(table.cellForRowAtIndexPath({3, 0}));
    ASSERT_TRUE(collector);
    EXPECT_TRUE(ui::query::findByText(collector, "李娜"));
    // This is the chooser's cell class. With nothing to choose here, its select button is hidden.
    EXPECT_TRUE(collector->selectButton()->isHidden());
    auto note = ui::query::find<ui::Label>(summary->viewForFooterInSection(table, 1), "collectionNote");
    ASSERT_TRUE(note);
    // Only the two time limits in the note are checked, so its other wording may change.
    EXPECT_NE(note->text().find("2小时"), std::string::npos);
    EXPECT_NE(note->text().find("3小时"), std::string::npos);
    EXPECT_EQ(note->numberOfLines(), 1) << "the collection note is one line";
    // Back to the top, because the stored picture was not taken at the scrolled position.
    table.setContentOffset(ui::Point(0, 0));
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(render::snapshotScreen("ship_order_summary", goldenOptions()));
}

// The order's BOOK_STATE is the title of a real button, so the test taps it to show that it opens
// nothing and asks the server for nothing.
TEST_F(ShipOrderSummaryTest, TheRightBarItemShowsTheStateAndDoesNothing) {
    auto summary = openSummary(kFullOrder);
    auto item = summary->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(item);
    auto button = std::dynamic_pointer_cast<ui::Button>(item->customView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "未支付");
    ASSERT_TRUE(ui::TouchDriver::tap(*button));
    finishTransitions();
    EXPECT_EQ(top(), summary);
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_TRUE(server.requests().empty());
}

// BILLSTATE is missing, so the route, fare and departure fields are unset and must show as blank
// content, not as the placeholder. The space after each title comes from titledRows.
TEST_F(ShipOrderSummaryTest, AnOrderWithoutPassengersOrSailingKeepsItsHeadersOverEmptyRows) {
    auto summary = openSummary(R"({"BILL_ID":"B2","BOOK_STATE":"已取消","TOTAL":180})");
    auto& table = *summary->carOrderPayT();
    EXPECT_EQ(table.numberOfRowsInSection(2), 0);
    // Without a head count the header is the bare word.
    EXPECT_EQ(header(*summary, 2), "乘客");
    EXPECT_EQ(titledRows(table, 1), (std::vector<std::string>{"航      线: ", "票      价: ", "出发时间: "}));
    EXPECT_EQ(titledRows(table, 0).back(), "总      价: 180");
}

// No order is set on this screen, so the expected texts are the cells' placeholder and the
// screen's own samples.
TEST_F(ShipOrderSummaryTest, TheVehicleSummaryShowsItsFixedRows) {
    auto summary = QVOrderPayCarViewController::create();
    showInShipStack(ui::ViewController::create());
    push(summary);
    auto& table = *summary->carOrderPayT();
    ASSERT_EQ(table.numberOfSections(), 4);
    EXPECT_EQ(titledRows(table, 0), (std::vector<std::string>{"订  单  号: dddddd", "订单日期: dddddd",
                                                               "代  理  商: dddddd", "总      价: dddddd"}));
    EXPECT_EQ(titledRows(table, 1).size(), 3u);
    auto row = std::dynamic_pointer_cast<QVCarOderPayTableViewCell>(table.cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reuseIdentifier(), QVCarOderPayTableViewCell::kReuseIdentifier);
    // A cell keeps the identifier it is created with, while the table's own rows carry the class's
    // identifier.
    auto fresh = QVCarOderPayTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, "orderRow");
    EXPECT_EQ(fresh->reuseIdentifier(), "orderRow");
    EXPECT_EQ(fresh->titleLabel()->text(), "") << "a new row has no title and the placeholder content";
    EXPECT_EQ(fresh->contentLabel()->text(), "dddddd");
    EXPECT_EQ(header(*summary, 2), "乘客2人");
    // The header speaks of two people, but this section has one row, and that row describes the
    // vehicle.
    ASSERT_EQ(table.numberOfRowsInSection(2), 1);
    auto vehicle = std::dynamic_pointer_cast<QVCarInfoTableViewCell>(table.cellForRowAtIndexPath({2, 0}));
    ASSERT_TRUE(vehicle);
    EXPECT_EQ(vehicle->carNOL()->text(), "44443333333");
    table.scrollToRowAtIndexPath({3, 0}, ui::TableScrollPosition::Middle, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    auto collector = std::dynamic_pointer_cast<QVGeneralPassagerTableViewCell>(table.cellForRowAtIndexPath({3, 0}));
    ASSERT_TRUE(collector);
    EXPECT_FALSE(collector->circleImageV()->isHidden()) << "the sample collector row keeps its mark";

    // The table fills the screen under the screen's own bar, which it leaves
    // in sight: a tap on the bar lands on the bar.
    EXPECT_EQ(table.frame().origin.y, summary->currentNavView()->frame().maxY());
    // Together with the check above, the table runs from the bar's lower edge to the bottom of the
    // screen, with no gap and no overlap.
    EXPECT_EQ(table.frame().maxY(), ui::Screen::mainScreen().bounds().size.height);
    // The hit test finds the view that would really get the touch, so it would notice a table
    // lying over the bar.
    const auto onBar = ui::TouchDriver::hitTest(ui::TouchDriver::centerOf(*summary->currentNavView()));
    ASSERT_TRUE(onBar);
    EXPECT_FALSE(onBar->isDescendantOfView(&table));

    // Under its own bar, with the stack's bar hidden, its back button leads out.
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    // A hidden button would leave no way out, since the stack's own bar is hidden too.
    ASSERT_FALSE(summary->leftButton()->isHidden());
    ASSERT_TRUE(ui::TouchDriver::tap(*summary->leftButton()));
    finishTransitions();
    EXPECT_NE(navigation->topViewController(), summary);
    // The stack's bar was hidden for this screen only and must come back for the one below.
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}
