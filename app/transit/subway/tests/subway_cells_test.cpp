/*
 * Checks the station cell's fixed layout and that its connector bars follow the row when the cell
 * is reused.
 */
#include <gtest/gtest.h>

#include "app/transit/subway/QVSubWayDetailTableViewCell.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/views/Label.h"

namespace {

TEST(SubWayDetailCellTest, EveryStationHasTheLowerBarAndLaterOnesTheUpperBarEvenWhenReused) {
    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    auto cell = QVSubWayDetailTableViewCell::create();
    EXPECT_EQ(cell->dotImageV()->frame(), ui::Rect(25, 18, 24, 24));
    // Dot and label share a centre line: 18 + 24 / 2 = 30 and 21 + 18 / 2 = 30.
    EXPECT_EQ(cell->subWayLabel()->frame(), ui::Rect(69, 21, 150, 18));
    // Row 1 goes first so that there is an upper bar for row 0 to lose.
    cell->drawConnectorsForRow(1);
    EXPECT_TRUE(cell->hasUpLine());
    cell->prepareForReuse();
    cell->drawConnectorsForRow(0);
    EXPECT_FALSE(cell->hasUpLine());
    EXPECT_TRUE(cell->hasDownLine());
}

}  // namespace
