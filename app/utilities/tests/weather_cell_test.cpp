/*
 * Checks the two ways of making the weather cell, from a height and from a style with an
 * identifier, which both give a caption and a value label side by side with the same sample text.
 */
#include <gtest/gtest.h>

#include "app/utilities/QVWeatherTableViewCell.h"
#include "platform/ui/app/Screen.h"

TEST(WeatherCellTest, TheCaptionIsEightyPointsWideAndTheValueRunsToTwentyBeforeTheEdgeBothTwentyHighTenDown) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    auto cell = QVWeatherTableViewCell::create(45);
    EXPECT_EQ(cell->frame().size.height, 45);
    EXPECT_EQ(cell->reuseIdentifier(), QVWeatherTableViewCell::kReuseIdentifier);
    EXPECT_EQ(cell->titleLabel()->frame(), ui::Rect(15, 10, 80, 20));
    // The value starts where the caption ends, 15 + 80 = 95, and stops 20 before the screen's
    // edge: on a screen 320 wide that leaves 205.
    EXPECT_EQ(cell->contentLabel()->frame(), ui::Rect(95, 10, width - 20 - 95, 20));
    EXPECT_EQ(cell->titleLabel()->text(), "经济舱Q");
    EXPECT_EQ(cell->contentLabel()->text(), "经济舱Q");
    EXPECT_EQ(cell->titleLabel()->textColor(), ui::Color::grey255(51));
    EXPECT_EQ(cell->contentLabel()->font().pointSize(), 15);
}

TEST(WeatherCellTest, InitWithStyleKeepsTheGivenStyleAndIdentifierWithTheSameTwoLabels) {
    auto cell = QVWeatherTableViewCell::initWithStyle(ui::TableViewCellStyle::Value1, "airWeatherCell");
    EXPECT_EQ(cell->style(), ui::TableViewCellStyle::Value1);
    EXPECT_EQ(cell->reuseIdentifier(), "airWeatherCell");
    // No height is passed in this form, so the cell takes the default one.
    EXPECT_EQ(cell->frame().size.height, QVWeatherTableViewCell::kDefaultHeight);
    EXPECT_EQ(cell->titleLabel()->frame(), ui::Rect(15, 10, 80, 20));
    EXPECT_EQ(cell->contentLabel()->text(), "经济舱Q");
}
