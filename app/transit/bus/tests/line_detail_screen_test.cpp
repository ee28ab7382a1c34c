/*
 * Drives two bus detail screens and reads back what they show: a line built from a filled model,
 * and a station detail that gets no model from the test. Each test creates its screen, sets the
 * model if there is one, and hands the screen to show(), which puts it in the window and settles
 * the loop. Labels, rows and bars are read only after that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TransitFixture.h"
#include "app/transit/bus/QVBusLineDetailTableViewCell.h"
#include "app/transit/bus/QVBusLineDetailViewController.h"
#include "app/transit/bus/QVStationDetailViewController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Label.h"

using transit_test::labelNamed;

namespace {

class LineDetailScreenTest : public kit_test::ScreenTest {
protected:
    LineDetailScreenTest() { openAppScreen(QV_RESOURCES_DIR); }

    void show(const std::shared_ptr<ui::ViewController>& screen) {
        navigation = ui::NavigationController::create(screen);
        // The screens bring their own title label and left button, which the tests read, so the
        // navigation controller's own bar is hidden.
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        loop.settle();
    }

    std::shared_ptr<ui::NavigationController> navigation;
};

QVBusLineModel threeStops() {
    QVBusLineModel line;
    line.linenumber = "202";
    line.price = "2";
    line.direction = "火车站-东部新城";
    line.starttime = "6:00";
    line.endtime = "21:30";
    // Each stop is a name with its order as text. 柳汀街, at row index 1, is the only stop with a
    // neighbour on both sides, so it is the row that must show an upper and a lower bar.
    line.lists = {{"火车站", "1"}, {"柳汀街", "2"}, {"鼓楼", "3"}};
    return line;
}

TEST_F(LineDetailScreenTest, TheLineShowsItsHeaderAndTheChainOfItsStops) {
    auto screen = QVBusLineDetailViewController::create();
    screen->setBusLineModel(threeStops());
    show(screen);
    EXPECT_EQ(screen->titleLabel()->text(), "202");
    EXPECT_EQ(screen->leftButton()->tag(), 0);
    auto& table = *screen->busLineDetailT();
    ASSERT_EQ(table.numberOfRowsInSection(0), 3);
    const auto* fare = labelNamed(*table.tableHeaderView(), "fare");
    ASSERT_NE(fare, nullptr);
    EXPECT_EQ(fare->text(), "票价:2元");
    // The cast gives null both for an absent cell and for a cell of another class, so the
    // assertion below covers the two cases before the cell is used.
    auto middle = std::dynamic_pointer_cast<QVBusLineDetailTableViewCell>(
        table.cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->stationL()->text(), "柳汀街");
    EXPECT_TRUE(middle->hasUpLine() && middle->hasDownLine());
    EXPECT_EQ(middle->selectionStyle(), ui::CellSelectionStyle::None);
    EXPECT_TRUE(render::snapshotScreen("transit_line_detail", goldenOptions()));
}

TEST_F(LineDetailScreenTest, MissingTextsGiveAnEmptyFareAndALoneDash) {
    auto screen = QVBusLineDetailViewController::create();
    // Only the line number is filled. The fixed parts of each text remain: "票价:" and "元" around an
    // empty price, and the "-" between two empty times. An empty stop list gives no rows.
    QVBusLineModel bare;
    bare.linenumber = "9";
    screen->setBusLineModel(bare);
    show(screen);
    const auto& header = *screen->busLineDetailT()->tableHeaderView();
    EXPECT_EQ(labelNamed(header, "fare")->text(), "票价:元");
    EXPECT_EQ(labelNamed(header, "times")->text(), "-");
    EXPECT_EQ(screen->busLineDetailT()->numberOfRowsInSection(0), 0);
}

TEST_F(LineDetailScreenTest, TheSampleStationDetailShowsItsFixedTexts) {
    auto screen = QVStationDetailViewController::create();
    show(screen);
    EXPECT_EQ(screen->titleLabel()->text(), "换乘方案");
    EXPECT_EQ(screen->leftButton()->tag(), 1);
    auto last = std::dynamic_pointer_cast<QVStationDetailTableViewCell>(
        screen->stationDetailT()->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0)));
    ASSERT_TRUE(last);
    // Row 2 ends the sample's chain, so it has a bar up to the row before it and none below.
    EXPECT_TRUE(last->hasUpLine());
    EXPECT_FALSE(last->hasDownLine());
    // The sample's rows keep the table's own highlight; only the line
    // detail's rows turn it off.
    EXPECT_EQ(last->selectionStyle(), ui::CellSelectionStyle::Blue);
    EXPECT_EQ(labelNamed(*screen->stationDetailT()->tableHeaderView(), "direction")->text(), "北京----上海");
}

}  // namespace
