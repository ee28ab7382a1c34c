#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace sdk {

class CalendarMonthView;

// Which weekday starts a row of the grid.
enum class WeekStart { Sunday, Monday };

// What the month view tells its owner (held weakly).
class CalendarMonthViewDelegate {
public:
    virtual ~CalendarMonthViewDelegate() = default;
    // A day tile was tapped: the start of that day in the device's calendar.
    // Every tap reports, also one on a day of a neighbouring month.
    virtual void calendarMonthViewDidSelectDate(CalendarMonthView&, base::Date) {}
    // Whether the view may show the month that starts at `month` (the first
    // day's start); a refusal leaves the shown month as it is.
    virtual bool calendarMonthViewMonthShouldChange(CalendarMonthView&, base::Date) { return true; }
    virtual void calendarMonthViewMonthDidChange(CalendarMonthView&, base::Date) {}
};

// The marks under the days of the shown grid (held weakly).
class CalendarMonthViewDataSource {
public:
    virtual ~CalendarMonthViewDataSource() = default;
    // One flag per tile of the grid, from `first` to `last` (day starts, both
    // shown); a shorter list leaves the remaining tiles unmarked.
    virtual std::vector<bool> calendarMonthViewMarksFrom(CalendarMonthView&, base::Date first, base::Date last) = 0;
};

// The ready-made month calendar: a top bar with the month's title and two
// arrows (tags 0, previous, and 1, next), a row of weekday names and a grid
// of day tiles, 46 by 44 points each, five or six rows, starting on Sunday or
// Monday. Days of the neighbouring months fill the first and last rows in
// grey; today's tile is blue. The view sizes itself to its grid.
//
// Subclasses give the title and the weekday names (monthTitle,
// weekdayNames; the kit's own are English). Days follow the device's
// calendar and time zone. Tiles are named "calendar_day_yyyy-MM-dd", so a
// test finds the tile of a date with tileForDate and taps it. Main thread.
class CalendarMonthView : public ui::View {
public:
    static constexpr double kTileWidth = 46;
    static constexpr double kTileHeight = 44;
    static constexpr double kTopBarHeight = 44;
    static constexpr double kArrowWidth = 48;
    static constexpr double kArrowHeight = 38;
    static constexpr double kShadowHeight = 21;

    static std::shared_ptr<CalendarMonthView> create(WeekStart weekStart);
    std::string className() const override { return "TKCalendarMonthView"; }

    WeekStart weekStart() const { return weekStart_; }
    // The first day's start of the month shown.
    base::Date monthDate() const { return month_; }
    // The first and last day of the grid.
    base::Date firstTileDate() const;
    base::Date lastTileDate() const;
    int rowCount() const { return rows_; }

    void setDelegate(std::weak_ptr<CalendarMonthViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setDataSource(std::weak_ptr<CalendarMonthViewDataSource> source) { dataSource_ = std::move(source); }

    // Asks the data source again and redraws the shown month.
    void reload();
    // Shows the previous (-1) or next (+1) month when the delegate allows it;
    // the arrows' action.
    void changeMonth(int step);
    // The tile of a day of the grid; nothing for a day the grid does not show.
    std::shared_ptr<ui::Button> tileForDate(base::Date day) const;
    // The start of a day given by its calendar numbers (tests).
    static base::Date dayDate(int year, int month, int day);

    const std::shared_ptr<ui::Label>& monthYearLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& leftArrow();
    const std::shared_ptr<ui::Button>& rightArrow();
    const std::vector<std::shared_ptr<ui::Label>>& weekdayLabels() const { return weekdayLabels_; }
    const std::shared_ptr<ui::View>& tileBox() const { return tileBox_; }
    const std::shared_ptr<ui::View>& shadow() const { return shadow_; }

    // The kit's arrow pictures (drawn, 48 by 38 points).
    static ui::ImagePtr leftArrowImage();
    static ui::ImagePtr rightArrowImage();

protected:
    explicit CalendarMonthView(WeekStart weekStart);
    void didCreate() override;

    // The month's title in the top bar (the kit: "March 2024").
    virtual std::string monthTitle(base::Date month) const;
    // The seven weekday names from Sunday to Saturday (the kit: "Sun" …).
    virtual std::vector<std::string> weekdayNames() const;

private:
    void buildParts();
    void layoutWeekdayLabels();
    void showMonth(base::Date month);
    void fillTiles();
    void sizeToGrid();
    void tileTapped(base::Date day);
    std::vector<bool> marks() const;

    WeekStart weekStart_;
    base::Date month_;
    int rows_ = 0;
    std::weak_ptr<CalendarMonthViewDelegate> delegate_;
    std::weak_ptr<CalendarMonthViewDataSource> dataSource_;
    std::shared_ptr<ui::View> topBackground_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> leftArrow_;
    std::shared_ptr<ui::Button> rightArrow_;
    std::vector<std::shared_ptr<ui::Label>> weekdayLabels_;
    std::shared_ptr<ui::View> tileBox_;
    std::shared_ptr<ui::View> shadow_;
};

}  // namespace sdk
