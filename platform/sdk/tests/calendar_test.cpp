/*
 * Checks the month view alone and inside a host screen that notes the taps and month changes it is
 * told about. The virtual clock starts in March 2024, so a view opens on that month and the
 * expected dates can be worked out by hand. Taps go through the touch driver to the real tiles and
 * arrows, and one test compares the finished screen with a stored image. A host's limits and marks
 * have to be set before it becomes the window's root, since the view may ask for them as soon as
 * it is shown.
 */
#include "platform/sdk/calendar/CalendarMonthView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Snapshot.h"
#include "platform/sdk/calendar/CalendarMonthViewController.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

using sdk::CalendarMonthView;
using sdk::WeekStart;

// A host screen that records what its month view tells it and refuses
// months before `earliest`.
class RecordingCalendar : public sdk::CalendarMonthViewController {
public:
    static std::shared_ptr<RecordingCalendar> create(WeekStart start) {
        return std::shared_ptr<RecordingCalendar>(new RecordingCalendar(start));
    }
    void calendarMonthViewDidSelectDate(CalendarMonthView&, base::Date day) override { picked.push_back(day); }
    bool calendarMonthViewMonthShouldChange(CalendarMonthView&, base::Date month) override {
        // Noted before the answer is given, so refused months appear in the list as well.
        asked.push_back(month);
        return month >= earliest;
    }
    // Gives the same marks whatever range is asked for. The list is empty unless a test fills it.
    std::vector<bool> calendarMonthViewMarksFrom(CalendarMonthView&, base::Date, base::Date) override {
        return marks;
    }

    std::vector<base::Date> picked;
    std::vector<base::Date> asked;
    base::Date earliest;
    std::vector<bool> marks;

private:
    explicit RecordingCalendar(WeekStart start) : sdk::CalendarMonthViewController(start) {}
};

class CalendarTest : public ::testing::Test {
protected:
    CalendarTest() {
        ui::Application::resetForTesting();
        window = ui::Window::createFullScreen();
        window->makeKeyAndVisible();
    }
    ~CalendarTest() override { ui::Application::resetForTesting(); }

    // The calendar as the window's root screen, on the loop's first day
    // (Friday 1 March 2024, 09:00 in UTC+8).
    std::shared_ptr<RecordingCalendar> shownCalendar(WeekStart start) {
        auto calendar = RecordingCalendar::create(start);
        calendar->earliest = CalendarMonthView::dayDate(2024, 3, 1);
        window->setRootViewController(calendar);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
        // function has to return the calendar.
        EXPECT_TRUE(loop.settle());
        return calendar;
    }

    static std::string title(const std::shared_ptr<ui::Button>& tile) { return tile->titleForState(ui::ControlState::Normal).value_or(""); }

    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> window;
};

}  // namespace

// 1 March 2024 is a Friday. In a week from Sunday it is in column 5, so the grid begins five days
// earlier on 25 February, and 5 + 31 = 36 days need 6 rows. In a week from Monday it is in column
// 4, the grid begins on 26 February, and 4 + 31 = 35 days fill exactly 5 rows.
TEST_F(CalendarTest, TheGridStartsOnTheChosenWeekdayWithTheNeighbouringMonthsDaysAround) {
    struct Case {
        WeekStart start;
        std::vector<std::string> weekdays;
        base::Date firstTile;
        int rows;
        double firstOfMonthX;
    };
    const Case cases[] = {
        {WeekStart::Sunday, {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}, CalendarMonthView::dayDate(2024, 2, 25), 6,
         5 * CalendarMonthView::kTileWidth},
        {WeekStart::Monday, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}, CalendarMonthView::dayDate(2024, 2, 26), 5,
         4 * CalendarMonthView::kTileWidth},
    };
    for (const auto& c : cases) {
        auto view = CalendarMonthView::create(c.start);
        EXPECT_EQ(view->monthYearLabel()->text(), "March 2024");
        std::vector<std::string> names;
        for (const auto& label : view->weekdayLabels()) names.push_back(label->text());
        EXPECT_EQ(names, c.weekdays);
        EXPECT_EQ(view->weekdayLabels()[1]->frame(), ui::Rect(46, 29, 46, 15));
        EXPECT_EQ(view->firstTileDate(), c.firstTile);
        EXPECT_EQ(view->rowCount(), c.rows);
        // Seven columns of 46 make the width of 322. The height is a 44 point header plus 44 for
        // each row: 308 for six rows and 264 for five.
        EXPECT_EQ(view->frame().size, ui::Size(322, 44 + 44.0 * c.rows));
        auto first = view->tileForDate(CalendarMonthView::dayDate(2024, 3, 1));
        ASSERT_TRUE(first);
        // The tile's y is 0 although the header is above it, so tile frames are relative to the
        // grid and not to the whole view.
        EXPECT_EQ(first->frame(), ui::Rect(c.firstOfMonthX, 0, 46, 44));
        EXPECT_EQ(title(first), "1");
        EXPECT_TRUE(view->tileForDate(c.firstTile));
        // Even the six-row grid ends on 6 April, so 30 April has no tile.
        EXPECT_FALSE(view->tileForDate(CalendarMonthView::dayDate(2024, 4, 30)));
    }
}

TEST_F(CalendarTest, ATappedDayReportsTheStartOfThatDayEvenFromTheNeighbouringMonth) {
    auto calendar = shownCalendar(WeekStart::Sunday);
    auto view = calendar->monthView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(ui::TouchDriver::tap(*view->tileForDate(CalendarMonthView::dayDate(2024, 3, 20))));
    // 28 February is on the March page because the grid begins on 25 February.
    ASSERT_TRUE(ui::TouchDriver::tap(*view->tileForDate(CalendarMonthView::dayDate(2024, 2, 28))));
    EXPECT_EQ(calendar->picked,
              (std::vector<base::Date>{CalendarMonthView::dayDate(2024, 3, 20), CalendarMonthView::dayDate(2024, 2, 28)}));
    EXPECT_EQ(view->monthDate(), CalendarMonthView::dayDate(2024, 3, 1)) << "a tap does not page";
}

TEST_F(CalendarTest, TheArrowsAskBeforeShowingAnotherMonthAndARefusalKeepsTheMonth) {
    auto calendar = shownCalendar(WeekStart::Sunday);
    auto view = calendar->monthView();
    // Asks for February, which is before the host's earliest month, so March stays. The two taps
    // on the right arrow then lead to April and May.
    ASSERT_TRUE(ui::TouchDriver::tap(*view->leftArrow()));
    EXPECT_EQ(view->monthDate(), CalendarMonthView::dayDate(2024, 3, 1));
    ASSERT_TRUE(ui::TouchDriver::tap(*view->rightArrow()));
    ASSERT_TRUE(ui::TouchDriver::tap(*view->rightArrow()));
    // The view passes the first day of the month it wants to show, and the refused February is in
    // the list too.
    EXPECT_EQ(calendar->asked, (std::vector<base::Date>{CalendarMonthView::dayDate(2024, 2, 1),
                                                        CalendarMonthView::dayDate(2024, 4, 1),
                                                        CalendarMonthView::dayDate(2024, 5, 1)}));
    EXPECT_EQ(view->monthDate(), CalendarMonthView::dayDate(2024, 5, 1));
    EXPECT_EQ(view->monthYearLabel()->text(), "May 2024");
    // The tiles have been laid out anew for May, so its last day can be found.
    ASSERT_TRUE(view->tileForDate(CalendarMonthView::dayDate(2024, 5, 31)));
    EXPECT_EQ(view->leftArrow()->tag(), 0);
    EXPECT_EQ(view->rightArrow()->frame(), ui::Rect(270, 0, 48, 38));
}

TEST_F(CalendarTest, TheHostMarksTheDaysItsDataSourceNamesAndTheScreenIsAGolden) {
    // Built by hand and not with shownCalendar(), because the marks must be set before the screen
    // is shown.
    auto calendar = RecordingCalendar::create(WeekStart::Sunday);
    calendar->marks = std::vector<bool>(42, false);
    // Marks count from the first tile, not from the first of the month. 25 February is 0, 1 March
    // is 5, and 15 March is 14 days later at 19. The list has 42 places, for six rows of seven.
    calendar->marks[5 + 14] = true;  // 15 March
    window->setRootViewController(calendar);
    ASSERT_TRUE(loop.settle());
    // A mark is a bullet on a second line of the tile's title; the unmarked day next to it keeps
    // the plain number.
    EXPECT_EQ(title(calendar->monthView()->tileForDate(CalendarMonthView::dayDate(2024, 3, 15))), "15\n•");
    EXPECT_EQ(title(calendar->monthView()->tileForDate(CalendarMonthView::dayDate(2024, 3, 16))), "16");
    render::SnapshotOptions options;
    options.goldenDir = QV_RENDER_GOLDEN_DIR;
    options.outputDir = QV_RENDER_OUTPUT_DIR;
    EXPECT_TRUE(render::snapshotScreen("calendar_month", options));
}

TEST_F(CalendarTest, AMonthViewThatOutlivesItsHostTellsNobody) {
    auto calendar = shownCalendar(WeekStart::Monday);
    auto view = calendar->monthView();
    // The window and the local pointer both let go of the host, while the test keeps the view
    // alive by itself.
    window->setRootViewController(nullptr);
    calendar.reset();
    view->changeMonth(1);
    // With no host left to ask, the view moves on to April without waiting for permission.
    EXPECT_EQ(view->monthDate(), CalendarMonthView::dayDate(2024, 4, 1));
}
