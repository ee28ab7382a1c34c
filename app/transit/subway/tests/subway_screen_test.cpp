/*
 * Drives the line list and the line detail as a user would, inside a navigation controller and
 * against a test server. The tests open the list, let the loop settle so that replies and
 * transitions finish, and then read the cells and labels back from the tables. Unless a test
 * routes its own reply, the list shows the fixture's five lines. A detail screen is reached by
 * selecting a row of the list, so the hand-over of the model is covered too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/transit/bus/tests/TransitFixture.h"
#include "app/transit/subway/QVSubWayDetailTableViewCell.h"
#include "app/transit/subway/QVSubWayDetailViewController.h"
#include "app/transit/subway/QVSubWayTableViewCell.h"
#include "app/transit/subway/QVSubWayViewController.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/views/Label.h"

using namespace transit_test;

namespace {

// Used both to count the requests and to replace the reply.
const char* const kMetroPath = "/systemapi_v38/metro/lists";

class SubwayScreenTest : public TransitTest {
protected:
    // Showing the screen loads its view, and that sends the request; a test that wants another
    // reply has to route it before this call.
    std::shared_ptr<QVSubWayViewController> openList() {
        auto screen = QVSubWayViewController::create();
        showInNavigation(screen);
        return screen;
    }

    template <class Cell>
    static std::shared_ptr<Cell> cellAt(ui::TableView& table, long row) {
        // Gives null if the row has no cell or one of another class. The tables here have a single
        // section, hence the 0.
        return std::dynamic_pointer_cast<Cell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
};

TEST_F(SubwayScreenTest, TheLinesAreListedOnceWithTheIconsOfTheirRows) {
    auto screen = openList();
    EXPECT_EQ(screen->titleLabel()->text(), "地铁");
    // The tag tells the two back buttons apart: 1 on this root screen, 0 on the detail screen.
    EXPECT_EQ(screen->leftButton()->tag(), 1);
    EXPECT_EQ(requestsFor(kMetroPath).size(), 1u);
    auto& table = *screen->subWayT();
    ASSERT_EQ(table.numberOfRowsInSection(0), 5);
    std::vector<std::string> icons;
    for (long row = 0; row < 5; ++row) icons.push_back(cellAt<QVSubWayTableViewCell>(table, row)->iconName());
    // Rows 3 and 4 have the same picture, since the last one serves every later row.
    EXPECT_EQ(icons, (std::vector<std::string>{"地铁_03", "地铁_06", "地铁_08", "地铁_10", "地铁_10"}));
    // The numbered pictures carry their numbers; the plain badges get the line's.
    std::vector<std::string> badges;
    for (long row = 0; row < 5; ++row) {
        auto number = cellAt<QVSubWayTableViewCell>(table, row)->numberL();
        // The dash marks a hidden label, which keeps it apart from a visible one with empty text.
        badges.push_back(number->isHidden() ? "-" : number->text());
    }
    EXPECT_EQ(badges, (std::vector<std::string>{"-", "-", "-", "4", "5"}));
    // Names the fixture's rows do not cover: a number of two digits, and a name that starts with
    // none.
    EXPECT_EQ(QVSubWayTableViewCell::badgeNumber("10号线"), "10");
    EXPECT_EQ(QVSubWayTableViewCell::badgeNumber("机场快线"), "");
    auto first = cellAt<QVSubWayTableViewCell>(table, 0);
    EXPECT_EQ(first->startSubL()->text(), "高桥西");
    EXPECT_EQ(first->endSubL()->text(), "霞浦");
    EXPECT_EQ(first->accessoryType(), ui::CellAccessoryType::DisclosureIndicator);
    EXPECT_TRUE(render::snapshotScreen("transit_subway_list", goldenOptions()));
}

TEST_F(SubwayScreenTest, AListViewLoadedAgainAsksOnceMoreAndShowsEachLineOnce) {
    auto list = openList();
    // Puts the detail screen on top, because the list has to be off screen for the warning to drop
    // its view.
    list->didSelectRowAtIndexPath(*list->subWayT(), ui::IndexPath::forRow(0, 0));
    loop.advance(1);  // the push's slide ends
    ASSERT_TRUE(loop.settle());
    ui::ViewController::simulateMemoryWarning();
    EXPECT_FALSE(list->isViewLoaded());
    // Going back makes the list load its view again, so viewDidLoad runs a second time.
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(requestsFor(kMetroPath).size(), 2u);
    // Had the old lines been kept, the second reply would have made this 10.
    EXPECT_EQ(list->subWayT()->numberOfRowsInSection(0), 5);
}

TEST_F(SubwayScreenTest, ARefusalOrAReplyWithoutTheLineListLeavesTheListEmpty) {
    const std::vector<std::string> replies = {
        R"({"errorCode":1,"errorMsg":"查询失败","data":{"dataList":[{"linename":"1号线"}]}})",
        R"({"errorCode":0,"errorMsg":"","data":{}})",
        R"({"errorCode":0,"errorMsg":""})",
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply);
        // Replaces the route before a new list is opened, so each round sees only its own reply.
        server.route("host.new", "GET", kMetroPath, backend::Reply::json(reply));
        auto screen = openList();
        EXPECT_EQ(screen->subWayT()->numberOfRowsInSection(0), 0);
    }
}

TEST_F(SubwayScreenTest, ALineOpensWithItsTerminalsTimesAndChainOfStations) {
    auto list = openList();
    // Calls the delegate method directly; the tap further down goes through the table driver
    // instead.
    list->didSelectRowAtIndexPath(*list->subWayT(), ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(loop.settle());
    auto detail = std::dynamic_pointer_cast<QVSubWayDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->titleLabel()->text(), "1号线");
    EXPECT_EQ(detail->leftButton()->tag(), 0);
    const auto& header = *detail->subWayT()->tableHeaderView();
    // Both header texts are built from the line's fields, so they show that the tapped row's model
    // arrived.
    EXPECT_EQ(labelNamed(header, "terminals")->text(), "首站：高桥西——末站：霞浦");
    EXPECT_EQ(labelNamed(header, "times")->text(), "6:00--22:30");

    auto& table = *detail->subWayT();
    ASSERT_EQ(table.numberOfRowsInSection(0), 5);
    // Every station has the lower bar, the last one too; all but the first
    // the upper bar.
    for (long row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        auto cell = cellAt<QVSubWayDetailTableViewCell>(table, row);
        // The fixture numbers its stations from 1, one ahead of the row index.
        EXPECT_EQ(cell->dataL()->text(), std::to_string(row + 1));
        EXPECT_TRUE(cell->hasDownLine());
        // Row 0 has no station above it to connect to.
        EXPECT_EQ(cell->hasUpLine(), row > 0);
        EXPECT_EQ(cell->selectionStyle(), ui::CellSelectionStyle::None);
    }
    EXPECT_EQ(cellAt<QVSubWayDetailTableViewCell>(table, 1)->subWayLabel()->text(), "高桥");
    EXPECT_TRUE(render::snapshotScreen("transit_subway_detail", goldenOptions()));

    // A tapped station is only deselected.
    ASSERT_TRUE(ui::TableDriver::tapRow(detail->subWayT(), ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(table.indexPathForSelectedRow());
    EXPECT_EQ(navigation->topViewController(), detail);

    // Back pops to the list.
    detail->leftButtonPressed(*detail->leftButton());
    ASSERT_TRUE(loop.settle());
    // Compares pointers: it must be the same list screen, not a new one.
    EXPECT_EQ(navigation->topViewController(), list);
}

TEST_F(SubwayScreenTest, ALineWithoutStationsOrTimesOpensWithTheHeaderOnly) {
    // Three bare lines come first so that the line under test sits at row 3; opening it also shows
    // that the row index picks the right model.
    server.route("host.new", "GET", kMetroPath, backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"dataList":[
        {"linename":"1号线"},{"linename":"2号线"},{"linename":"3号线"},
        {"linename":"4号线","startsite":"慈城","endsite":"东钱湖","starttime":null,"endtime":"21:50"}]}})"));
    auto list = openList();
    list->didSelectRowAtIndexPath(*list->subWayT(), ui::IndexPath::forRow(3, 0));  // no "lists", null start
    ASSERT_TRUE(loop.settle());
    auto detail = std::dynamic_pointer_cast<QVSubWayDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->subWayT()->numberOfRowsInSection(0), 0);
    // The null start reads as "", and the separator stays: "" + "--" + "21:50".
    EXPECT_EQ(labelNamed(*detail->subWayT()->tableHeaderView(), "times")->text(), "--21:50");
}

}  // namespace
