/*
 * Checks how the cells of a stop chain show a stop and draw the bars that join its dot to its
 * neighbours. A helper sends all stops through one cell, in the order reset, content, connectors,
 * and copies the result into plain rows. This brings out state that a reused cell would carry from
 * one stop to the next. Fresh cells are checked separately for their starting texts and frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/transit/bus/QVBusLineDetailTableViewCell.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/views/Label.h"

namespace {

struct ChainRow {
    std::string order;
    bool up;
    bool down;
};

// What each row of a line shows, filled into one reused cell the way a
// table that scrolls reuses one row view for every stop.
std::vector<ChainRow> rowsThroughOneReusedCell(const std::vector<QVBusLineDetailModel>& stops) {
    auto cell = QVBusLineDetailTableViewCell::create();
    std::vector<ChainRow> rows;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        cell->prepareForReuse();
        cell->setContentCell(stops[i]);
        // The bars depend on the row's index and on the number of rows, which the cell cannot know
        // from its model.
        cell->drawConnectorsForRow(i, stops.size());
        // The values are copied now because the next stop overwrites the same cell.
        rows.push_back({cell->dataL()->text(), cell->hasUpLine(), cell->hasDownLine()});
    }
    return rows;
}

class StopChainCellTest : public ::testing::Test {
protected:
    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
};

TEST_F(StopChainCellTest, TheChainRunsFromTheFirstDotToTheLastShowingTheRepliesOrders) {
    // The orders 5, 7 and 9 differ from the row positions, so a cell that showed its position
    // would fail.
    const auto rows = rowsThroughOneReusedCell({{"A", "5"}, {"B", "7"}, {"C", "9"}});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].order, "5");
    EXPECT_EQ(rows[2].order, "9");
    EXPECT_FALSE(rows[0].up);
    EXPECT_TRUE(rows[0].down);
    EXPECT_TRUE(rows[1].up);
    EXPECT_TRUE(rows[1].down);
    EXPECT_TRUE(rows[2].up);
    EXPECT_FALSE(rows[2].down);  // the reused view does not keep the middle row's lower bar

    const auto single = rowsThroughOneReusedCell({{"A", "1"}});
    ASSERT_EQ(single.size(), 1u);
    EXPECT_FALSE(single[0].up);
    // A lone stop is both first and last. The rule for the first row wins: no upper bar, but a
    // lower one.
    EXPECT_TRUE(single[0].down);
}

TEST_F(StopChainCellTest, ARowStartsWithItsSampleTextsTheDotAndNoBars) {
    auto cell = QVBusLineDetailTableViewCell::create();
    EXPECT_EQ(cell->dataL()->text(), "1");
    EXPECT_EQ(cell->stationL()->text(), "广兰路站");
    EXPECT_EQ(cell->avatarImagV()->frame(), ui::Rect(20, 18, 24, 24));
    EXPECT_EQ(cell->avatarImagV()->className(), "UIImageView");
    EXPECT_EQ(cell->stationL()->frame(), ui::Rect(59, 21, 200, 18));
    EXPECT_FALSE(cell->hasUpLine());
    EXPECT_FALSE(cell->hasDownLine());

    auto sample = QVStationDetailTableViewCell::create();
    EXPECT_EQ(sample->stationL()->text(), "广兰路站");
}

}  // namespace
