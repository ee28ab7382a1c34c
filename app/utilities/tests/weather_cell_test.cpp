#include <gtest/gtest.h>

#include "app/utilities/QVWeatherTableViewCell.h"
#include "platform/ui/app/Screen.h"

TEST(WeatherCellTest, TheCaptionIsEightyPointsWideAndTheValueRunsToTwentyBeforeTheEdge) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    auto cell = QVWeatherTableViewCell::create(45);
    EXPECT_EQ(cell->titleLabel()->frame(), ui::Rect(15, 0, 80, 45));
    EXPECT_EQ(cell->contentLabel()->frame(), ui::Rect(95, 0, width - 20 - 95, 45));
    EXPECT_EQ(cell->titleLabel()->textColor(), ui::Color::grey255(51));
    EXPECT_EQ(cell->contentLabel()->font().pointSize(), 15);
}
