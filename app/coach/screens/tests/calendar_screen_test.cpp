/*
 * Tests the coach date picker by tapping tiles of its month grid, with the loop's clock deciding
 * which day is today. A recorder set as the picker's delegate collects the days handed over, so an
 * empty list means a refused tap and a second entry would mean a day reported twice. The usual
 * path pushes a picker into a plain navigation stack and taps a tile by its distance from today.
 * One test comes in from the dashboard instead, to check the module's bars and the way back, and
 * the last compares a rendered snapshot.
 */
#include <gtest/gtest.h>

#include "app/coach/screens/CoachTravelDay.h"
#include "coach_screens_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace coach_screens_test;
using sdk::CalendarMonthView;

namespace {

class DayRecorder : public bus_tickets_PickDateViewControllerDelegate {
public:
    // Appends rather than overwrites, so the tests can tell one report from two.
    void bus_tickets_PickDateViewController_didPickDate(bus_tickets_PickDateViewController&, base::Date day) override {
        days.push_back(day);
    }
    std::vector<base::Date> days;
};

class CalendarScreenTest : public CoachScreenTest {
protected:
    // The recorder is set before the picker is shown, so the first tap already has someone to
    // report to. It does not close the picker on a report, which leaves the grid on screen for
    // further taps.
    std::shared_ptr<bus_tickets_PickDateViewController> shownCalendar(bool sundayFirst = true) {
        auto calendar = bus_tickets_PickDateViewController::initWithSunday(sundayFirst);
        calendar->setDelegate(recorder);
        showInNavigation(calendar);
        return calendar;
    }

    // Taps the tile of the day `ahead` days after today; false when the
    // grid does not show it.
    bool tapDay(const std::shared_ptr<bus_tickets_PickDateViewController>& calendar, int ahead) {
        auto tile = calendar->monthView()->tileForDate(coach::addDays(coach::today(), ahead));
        if (!tile) return false;
        const bool tapped = ui::TouchDriver::tap(*tile);
        // Lets whatever the tap started, such as an alert or a delegate call, finish before the
        // caller checks for it.
        EXPECT_TRUE(loop.settle());
        return tapped;
    }

    // The assertions here end only this helper, not the calling test, though a failure still marks
    // that test as failed.
    void dismissAlert() {
        ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::findByText(window, "确定")));
        ASSERT_TRUE(loop.settle());
    }

    std::shared_ptr<DayRecorder> recorder = std::make_shared<DayRecorder>();
};

}  // namespace

// At 01:00 in UTC+8 the GMT date is still 29 February, so counting days in GMT would shift both
// limits by one. The two hours together show that the limits follow the local calendar day.
TEST_F(CalendarScreenTest, TodayToTheTwentyNinthDayAreAcceptedAtAnyHourOfTheDay) {
    struct Case {
        const char* hour;
        base::Date now;
    };
    // 1 March 2024 (UTC+8) at 17:00 and at 01:00.
    const Case cases[] = {{"17:00", base::Date::fromTimeIntervalSince1970(1709283600.0)},
                          {"01:00", base::Date::fromTimeIntervalSince1970(1709226000.0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        loop.setNow(c.now);
        struct Tap {
            int ahead;
            const char* refusal;
        };
        // Counted from 1 March, -1 is 29 February, 29 is 30 March and 30 is 31 March. The refused
        // days need tiles in the March grid too, because tapDay must succeed before the refusal
        // can be checked.
        const Tap taps[] = {{-1, "不能选择过去的日期"}, {30, "只能查询30天内的车票信息"}, {0, nullptr}, {29, nullptr}};
        for (const auto& tap : taps) {
            SCOPED_TRACE(tap.ahead);
            recorder->days.clear();
            // A picker of its own for each tap, since an accepted day takes the delegate away and
            // a reused picker would report nothing more.
            auto calendar = shownCalendar();
            ASSERT_TRUE(tapDay(calendar, tap.ahead));
            if (tap.refusal) {
                EXPECT_TRUE(alertShows(tap.refusal));
                EXPECT_TRUE(recorder->days.empty());
                // A refusal must keep the delegate, or the user could not choose another day after
                // closing the alert.
                EXPECT_TRUE(calendar->hasDelegate());
                dismissAlert();
            } else {
                EXPECT_EQ(recorder->days, std::vector<base::Date>{coach::addDays(coach::today(), tap.ahead)});
                EXPECT_EQ(coach::monthDayText(recorder->days.front()), tap.ahead == 0 ? "3月1日" : "3月30日");
            }
        }
    }
}

TEST_F(CalendarScreenTest, FromTheDashboardTheCalendarHidesTheTabBarUnderTheTicketLookAndAnAcceptedDayClosesIt) {
    auto dashboard = openModule();
    ASSERT_TRUE(dashboard);
    ASSERT_FALSE(module->isTabBarHidden());
    ASSERT_TRUE(ui::TouchDriver::tap(*dashboard->btnPickDate()));
    finish();
    auto calendar = std::dynamic_pointer_cast<bus_tickets_PickDateViewController>(top());
    ASSERT_TRUE(calendar);
    EXPECT_TRUE(module->isTabBarHidden());
    EXPECT_EQ(calendar->view()->backgroundColor(), ui::Color::grey255(248));
    // Laid out below the status and navigation bars.
    EXPECT_EQ(calendar->view()->frame().origin.y, 64);
    auto titleImage = std::dynamic_pointer_cast<ui::ImageView>(calendar->navigationItem()->titleView());
    ASSERT_TRUE(titleImage && titleImage->image());
    EXPECT_EQ(titleImage->image()->name(), "bus_tickets_pickdate_title.png");
    const auto bar = stack()->navigationBar()->backgroundImage(ui::BarMetrics::Default);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->name(), "bus_tickets_navbar_bg_alt_transparentIOS7.png");

    // Two days after 1 March is 3 March, which the dashboard button must show once the picker has
    // gone.
    ASSERT_TRUE(tapDay(calendar, 2));
    finish();
    EXPECT_EQ(top(), dashboard);
    EXPECT_EQ(dashboard->btnPickDate()->titleForState(ui::ControlState::Normal), "3月3日");
    EXPECT_FALSE(calendar->hasDelegate());
}

TEST_F(CalendarScreenTest, TwoQuickTapsReportOnlyTheFirstDay) {
    auto calendar = shownCalendar();
    ASSERT_TRUE(tapDay(calendar, 2));
    // The second tap still lands on a tile, because the recorder leaves the picker open. It goes
    // unreported since the first accepted day has already cleared the delegate.
    ASSERT_TRUE(tapDay(calendar, 3));
    EXPECT_EQ(recorder->days, std::vector<base::Date>{coach::addDays(coach::today(), 2)});
    EXPECT_FALSE(calendar->hasDelegate());
}

TEST_F(CalendarScreenTest, AnUnloadedCalendarReleasesItsMonthViewAndTheNextLoadMakesOneThatReportsADay) {
    auto calendar = shownCalendar();
    // Kept to prove that the next load makes a new month view instead of bringing this one back.
    const auto oldMonth = calendar->monthView();
    // Covered by another screen, the calendar's view goes at a memory warning.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(calendar->isViewLoaded());
    EXPECT_FALSE(calendar->monthView());

    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(calendar->bus_tickets_monthView());
    EXPECT_NE(calendar->monthView(), oldMonth);
    EXPECT_EQ(calendar->monthView()->superview(), calendar->view());
    // The tap shows that the new month view is wired to the picker and that the delegate outlived
    // the unloading.
    ASSERT_TRUE(tapDay(calendar, 2));
    EXPECT_EQ(recorder->days, std::vector<base::Date>{coach::addDays(coach::today(), 2)});
}

TEST_F(CalendarScreenTest, NoMonthBeforeThisOneAndTheHeaderStartsOnTheChosenDay) {
    auto calendar = shownCalendar();
    auto month = calendar->bus_tickets_monthView();
    ASSERT_TRUE(month);
    EXPECT_EQ(month->monthYearLabel()->text(), "2024年3月");
    // The left arrow does nothing in the current month, so the date stays at 1 March. Two steps
    // right then reach May, and one step left reaches April, which shows that the arrow works
    // again in later months.
    ASSERT_TRUE(ui::TouchDriver::tap(*month->leftArrow()));
    EXPECT_EQ(month->monthDate(), CalendarMonthView::dayDate(2024, 3, 1));
    ASSERT_TRUE(ui::TouchDriver::tap(*month->rightArrow()));
    ASSERT_TRUE(ui::TouchDriver::tap(*month->rightArrow()));
    EXPECT_EQ(month->monthYearLabel()->text(), "2024年5月");
    ASSERT_TRUE(ui::TouchDriver::tap(*month->leftArrow()));
    EXPECT_EQ(month->monthYearLabel()->text(), "2024年4月");

    const auto header = [](const std::shared_ptr<bus_tickets_CalendarMonthView>& view) {
        std::vector<std::string> names;
        for (const auto& label : view->weekdayLabels()) names.push_back(label->text());
        return names;
    };
    EXPECT_EQ(header(month), (std::vector<std::string>{"周日", "周一", "周二", "周三", "周四", "周五", "周六"}));
    auto monday = bus_tickets_PickDateViewController::initWithSunday(false);
    // Called for its effect: loading the view is what creates the month view read on the next
    // line.
    monday->view();
    EXPECT_EQ(header(monday->bus_tickets_monthView()),
              (std::vector<std::string>{"周一", "周二", "周三", "周四", "周五", "周六", "周日"}));
}

TEST_F(CalendarScreenTest, LateOnAMonthsLastDayTheTitleNamesTheMonthItsDaysBelongTo) {
    // 31 March 2024 at 17:00 (UTC+8): the GMT-shifted moment already lies in April.
    loop.setNow(base::Date::fromTimeIntervalSince1970(1711875600.0));
    auto calendar = shownCalendar();
    auto month = calendar->bus_tickets_monthView();
    ASSERT_TRUE(month);
    EXPECT_EQ(month->monthYearLabel()->text(), "2024年3月");
    EXPECT_EQ(month->monthDate(), CalendarMonthView::dayDate(2024, 3, 1));
    ASSERT_TRUE(tapDay(calendar, 0));
    ASSERT_EQ(recorder->days.size(), 1u);
    EXPECT_EQ(coach::monthDayText(recorder->days.front()), "3月31日");
}

TEST_F(CalendarScreenTest, TheCalendarIsAGolden) {
    // Built without the usual helper, because the snapshot needs the module's own navigation
    // controller around the picker.
    root = ui::ViewController::create();
    auto calendar = bus_tickets_PickDateViewController::initWithSunday(true);
    auto stack = bus_tickets_NavigationController::create(calendar);
    window->setRootViewController(stack);
    finish();
    EXPECT_TRUE(render::snapshotScreen("coach_calendar", goldenOptions()));
}
