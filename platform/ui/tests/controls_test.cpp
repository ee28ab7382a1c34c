/*
 * Drives pickers, page dots, segments, switches and sliders with synthetic touches and wheel
 * steps, and checks spinners and progress bars directly. In the gesture tests a control goes into
 * the fixture's window, a delegate or action closure logs what it hears, and then both the
 * control's state and the log are compared. The tests hold the controls to one rule: a value set
 * in code is silent, one changed by the user is reported. Touch points are worked out from the
 * frames, so a changed frame needs changed points.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/tests/UiTest.h"

namespace ui {
namespace {

using ControlsTest = test::UiTest;

// Year → month → day columns, the days depending on the month.
struct Birthday : PickerViewDataSource, PickerViewDelegate {
    // Reports in order of arrival as "component:row", so "1:3" is the month column settling on
    // April. Comparing the whole list catches extra reports as well as missing ones.
    std::vector<std::string> calls;
    long numberOfComponentsInPickerView(PickerView&) override { return 3; }
    // Rows count from 0: month row 1 is February and gives 28 days, whatever the year. The day
    // count reads the picker's present month row, which is why didSelectRow reloads that column.
    long numberOfRowsInComponent(PickerView& p, long component) override {
        if (component == 0) return 50;
        if (component == 1) return 12;
        const long month = p.selectedRowInComponent(1) + 1;
        return month == 2 ? 28 : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31;
    }
    std::optional<std::string> titleForRow(PickerView&, long row, long component) override {
        return std::to_string(row + 1) + (component == 1 ? "月" : "");
    }
    void didSelectRow(PickerView& p, long row, long component) override {
        calls.push_back(std::to_string(component) + ":" + std::to_string(row));
        // The reload may move the day row, but that adds no report of its own.
        if (component == 1) p.reloadComponent(2);
    }
};

TEST_F(ControlsTest, PickerColumnsDependOnEachOtherThroughDidSelect) {
    auto picker = PickerView::create();
    auto birthday = std::make_shared<Birthday>();
    picker->setDataSource(birthday);
    picker->setDelegate(birthday);
    EXPECT_EQ(picker->numberOfComponents(), 3);
    picker->selectRow(30, 2);  // day 31 of January
    EXPECT_TRUE(birthday->calls.empty());  // selecting in code tells nobody
    // The new month is already stored when the delegate runs, so its reload counts 28 days and the
    // day row falls from 30 to 27, the last valid one.
    ASSERT_TRUE(picker->userSelectRow(1, 1));  // February
    EXPECT_EQ(birthday->calls, (std::vector<std::string>{"1:1"}));
    EXPECT_EQ(picker->numberOfRowsInComponent(2), 28);
    EXPECT_EQ(picker->selectedRowInComponent(2), 27);  // kept within the new count
    EXPECT_EQ(picker->titleForRow(1, 1), "2月");
    EXPECT_FALSE(picker->userSelectRow(12, 1));
}

// The three columns of a 320-point picker are 100 points wide, 5 apart:
// their centres lie at x 55, 160 and 265; its middle line at y 108.
constexpr double kYearX = 55, kMonthX = 160, kDayX = 265;

class PickerTouchTest : public ControlsTest {
protected:
    // The default member initializers below have already run, so both objects exist here.
    PickerTouchTest() {
        picker->setDataSource(birthday);
        picker->setDelegate(birthday);
        window->addSubview(picker);
    }
    // Negative rows lie above the middle line, which is at y 300 + 108 = 408. The frame is in the
    // superview's coordinates, so the result is a window point only while the superview starts at
    // the window's origin and is not scrolled.
    Point at(double x, double rowsBelowMiddle = 0) const {
        return {x, picker->frame().origin.y + 108 + rowsBelowMiddle * PickerView::kDefaultRowHeight};
    }

    std::shared_ptr<PickerView> picker = PickerView::create({0, 300, 320, 216});
    std::shared_ptr<Birthday> birthday = std::make_shared<Birthday>();
};

TEST_F(PickerTouchTest, AColumnFollowsTheFingerRowByRowAndTellsTheDelegateOnceWhereItSettles) {
    // Dragging the month column up three rows: the wheel shows each row as
    // the finger passes it, the delegate hears only where it settles.
    auto finger = TouchDriver::down(at(kMonthX));
    // Moving up brings later rows to the middle, here from row 0 to row 1.
    TouchDriver::move(finger, at(kMonthX, -1));
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);
    TouchDriver::move(finger, at(kMonthX, -3));
    EXPECT_EQ(picker->selectedRowInComponent(1), 3);
    EXPECT_TRUE(birthday->calls.empty());
    TouchDriver::up(finger);
    EXPECT_EQ(birthday->calls, (std::vector<std::string>{"1:3"}));
    EXPECT_EQ(picker->numberOfRowsInComponent(2), 30);  // April, reloaded by the delegate

    // A tap two rows below the middle line turns the year column to that row;
    // a drag past the first row stops there; a drag that comes back where it
    // began, or a cancelled one, tells nothing and leaves the row.
    ASSERT_TRUE(TouchDriver::tap(at(kYearX, 2)));
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    // Six rows down from row 2 would be row -4; the column stops at 0.
    TouchDriver::drag(at(kYearX), at(kYearX, 6));
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    TouchDriver::drag(at(kDayX), at(kDayX, -4));
    EXPECT_EQ(picker->selectedRowInComponent(2), 4);
    // From row 4 to row 6 in two moves, yet the log gains a single "2:6".
    TouchDriver::drag(at(kDayX), at(kDayX, -2), 2);
    auto back = TouchDriver::down(at(kDayX));
    TouchDriver::move(back, at(kDayX, -2));
    TouchDriver::move(back, at(kDayX));
    TouchDriver::up(back);
    auto cancelled = TouchDriver::down(at(kDayX));
    // Three rows on from row 6 would be row 9; the cancel brings back row 6.
    TouchDriver::move(cancelled, at(kDayX, -3));
    TouchDriver::cancel(cancelled);
    EXPECT_EQ(picker->selectedRowInComponent(2), 6);
    EXPECT_EQ(birthday->calls, (std::vector<std::string>{"1:3", "0:2", "0:0", "2:4", "2:6"}));
}

TEST_F(PickerTouchTest, InsideAScrollViewThePickerKeepsItsDragAndTheWheelTurnsTheColumnUnderThePointer) {
    auto scroller = ScrollView::create({0, 0, 320, 568});
    // The content is 1432 points taller than the frame, so the scroll view has room to take the
    // drag if the picker let it go.
    scroller->setContentSize({320, 2000});
    window->addSubview(scroller);
    scroller->addSubview(picker);
    TouchDriver::drag(at(kMonthX), at(kMonthX, -2));
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    EXPECT_EQ(scroller->contentOffset(), Point(0, 0));

    // A wheel notch (40 points) turns one row, a long step more; at the
    // column's end the wheel goes on to the scroll view.
    EXPECT_TRUE(ScrollDriver::scrollAt(at(kDayX), 0, 40));
    // 100 points are two and a half notches and turn three rows, from 1 to 4, with one report.
    EXPECT_TRUE(ScrollDriver::scrollAt(at(kDayX), 0, 100));
    EXPECT_EQ(picker->selectedRowInComponent(2), 4);
    EXPECT_FALSE(ScrollDriver::scrollAt(at(kYearX), 0, -40));  // the first year, the scroll view at its top
    EXPECT_TRUE(ScrollDriver::scrollAt(at(kYearX), 0, 40));
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    // Row 49 is the last of the 50 years. Neither this call nor the wheel step after it is logged,
    // so the list ends with "0:1".
    picker->selectRow(49, 0);
    EXPECT_TRUE(ScrollDriver::scrollAt(at(kYearX), 0, 40));
    EXPECT_EQ(picker->selectedRowInComponent(0), 49);
    // The scroll view gets the full 40 points. From here on at() would miss the picker's rows by
    // that much.
    EXPECT_EQ(scroller->contentOffset(), Point(0, 40));
    EXPECT_EQ(birthday->calls, (std::vector<std::string>{"1:2", "2:1", "2:4", "0:1"}));
}

// The date picker's columns in date mode: year 90, month 70 and day 70
// points wide, 5 apart, centred in 320 points.
TEST_F(ControlsTest, ADatePickerTurnsByDragTapAndWheelWithinItsRangeAndReportsEachSettledChange) {
    const fnd::Calendar calendar;
    // The expected dates are compared whole, time included, so they all share the hour 9, which
    // turning a column must leave alone.
    auto dateOf = [&](int year, int month, int day) {
        fnd::DateComponents parts;
        parts.year = year;
        parts.month = month;
        parts.day = day;
        parts.hour = 9;
        return *calendar.dateFromComponents(parts);
    };
    // The columns and two gaps take 90 + 70 + 70 + 10 = 240 points, leaving 40 on each side. The
    // year therefore spans 40 to 130 with its centre at 85.
    constexpr double kYear = 85, kMonth = 170, kDay = 245, kMiddle = 300 + 108, kRow = 32;
    struct Case {
        const char* what;
        std::function<void()> act;
        base::Date expected;
    };
    // Each case starts from 31 January 2024 with 30 June 2025 as the maximum. In the last one,
    // three rows up would give January 2027, which is beyond the maximum and is cut back to it.
    const std::vector<Case> cases = {
        {"the month dragged up a row: the 31st becomes February's last day",
         [&] { TouchDriver::drag({kMonth, kMiddle}, {kMonth, kMiddle - kRow}); }, dateOf(2024, 2, 29)},
        {"the year dragged down a row", [&] { TouchDriver::drag({kYear, kMiddle}, {kYear, kMiddle + kRow}); },
         dateOf(2023, 1, 31)},
        {"the day below the middle line tapped: it wraps to the 1st of the same month",
         [&] { TouchDriver::tap(Point(kDay, kMiddle + kRow)); }, dateOf(2024, 1, 1)},
        {"the month turned back by the wheel wraps to December of the same year",
         [&] { ScrollDriver::scrollAt({kMonth, kMiddle}, 0, -40); }, dateOf(2024, 12, 31)},
        {"the year dragged past the maximum settles on it",
         [&] { TouchDriver::drag({kYear, kMiddle}, {kYear, kMiddle - 3 * kRow}); }, dateOf(2025, 6, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto picker = DatePicker::create({0, 300, 320, 216});
        picker->setDatePickerMode(DatePickerMode::Date);
        picker->setMaximumDate(dateOf(2025, 6, 30));
        picker->setDate(dateOf(2024, 1, 31));
        window->addSubview(picker);
        int changes = 0;
        // Added after the setup calls, so the count covers the gesture alone.
        picker->addAction("c", [&](Control&, const Event*) { ++changes; }, ControlEvent::ValueChanged);
        c.act();
        EXPECT_EQ(picker->date(), c.expected);
        EXPECT_EQ(changes, 1);
        // Otherwise the window would keep this picker at the place of the next one, with an action
        // that refers to a counter gone out of scope.
        picker->removeFromSuperview();
    }
}

TEST_F(ControlsTest, APageControlHasOneImageViewPerDotAndTapsStepThePage) {
    auto pages = PageControl::create({0, 0, 320, 36});
    window->addSubview(pages);
    pages->setNumberOfPages(4);
    EXPECT_EQ(query::findAll<ImageView>(pages).size(), 4u);
    EXPECT_EQ(pages->subviews().size(), 4u);
    int changes = 0;
    pages->addAction("changed", [&](Control&, const Event*) { ++changes; }, ControlEvent::ValueChanged);
    pages->setCurrentPage(2);
    EXPECT_EQ(changes, 0);
    // A tap near the right end steps one page on, from 2 to 3, the last of four.
    ASSERT_TRUE(TouchDriver::tap({300, 18}));
    EXPECT_EQ(pages->currentPage(), 3);
    EXPECT_EQ(changes, 1);
    TouchDriver::tap({300, 18});  // already the last page
    EXPECT_EQ(changes, 1);
    pages->setHidesForSinglePage(true);
    pages->setNumberOfPages(1);
    EXPECT_TRUE(pages->isHidden());
}

// A subclass that overrides the page setter sees a tap's change too.
class CountingPageControl : public PageControl {
public:
    static std::shared_ptr<CountingPageControl> create(const Rect& frame) {
        return adopt(new CountingPageControl(frame));
    }
    // Logs the page asked for before the base class handles it.
    void setCurrentPage(long page) override {
        seen.push_back(page);
        PageControl::setCurrentPage(page);
    }
    std::vector<long> seen;

private:
    explicit CountingPageControl(const Rect& frame) : PageControl(frame) {}
};

TEST_F(ControlsTest, APageControlTapGoesThroughTheOverriddenSetter) {
    auto pages = CountingPageControl::create({0, 0, 320, 36});
    window->addSubview(pages);
    pages->setNumberOfPages(3);
    ASSERT_TRUE(TouchDriver::tap({300, 18}));
    ASSERT_TRUE(TouchDriver::tap({20, 18}));
    // The taps step from page 0 to 1 and back; setting the page count adds no entry.
    EXPECT_EQ(pages->seen, (std::vector<long>{1, 0}));
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST_F(ControlsTest, SegmentsSwitchesAndSlidersSendValueChangedOnlyFromTheUser) {
    auto segments = SegmentedControl::create({"新闻", "视频"}, {0, 0, 200, 29});
    // The 10 by 10 size does not last: the switch takes its fixed kSize, as checked below.
    auto toggle = Switch::create({0, 100, 10, 10});
    auto slider = Slider::create({0, 200, 200, 20});
    for (auto v : std::vector<std::shared_ptr<View>>{segments, toggle, slider}) window->addSubview(v);
    std::vector<std::string> events;
    segments->addAction("s", [&](Control&, const Event*) { events.push_back("segment"); }, ControlEvent::ValueChanged);
    toggle->addAction("t", [&](Control&, const Event*) { events.push_back("switch"); }, ControlEvent::ValueChanged);
    slider->addAction("d", [&](Control&, const Event*) { events.push_back("down"); }, ControlEvent::TouchDown);
    slider->addAction("v", [&](Control&, const Event*) { events.push_back("value"); }, ControlEvent::ValueChanged);
    slider->addAction("u", [&](Control&, const Event*) { events.push_back("up"); }, ControlEvent::TouchUpInside);

    segments->setSelectedSegmentIndex(0);
    toggle->setOn(true);
    slider->setValue(0.5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(toggle->frame().size, Switch::kSize);

    // Two segments share 200 points, so x 150 falls in the second.
    TouchDriver::tap({150, 14});
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    TouchDriver::tap(TouchDriver::centerOf(*toggle));
    EXPECT_FALSE(toggle->isOn());
    // 50 of the slider's 200 points add 0.25 to the 0.5 set above. Two moves send two value events
    // between one press and one release.
    TouchDriver::drag({100, 210}, {150, 210}, 2);
    EXPECT_DOUBLE_EQ(slider->value(), 0.75);
    EXPECT_EQ(events, (std::vector<std::string>{"segment", "switch", "down", "value", "value", "up"}));
}

TEST_F(ControlsTest, IndicatorsDatesAndProgressKeepTheirValuesInRange) {
    auto spinner = ActivityIndicatorView::create(ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_EQ(spinner->frame().size, Size(37, 37));
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    // Turned off before the stop, so the spinner stays visible although it no longer animates.
    spinner->setHidesWhenStopped(false);
    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_FALSE(spinner->isAnimating());

    auto progress = ProgressView::create({0, 0, 100, 0});
    progress->setProgress(1.5);
    EXPECT_EQ(progress->progress(), 1);

    auto picker = DatePicker::create();
    picker->setMinimumDate(loop.now());
    // The limit is 30 days of 86400 seconds. Nothing here advances the loop, so now() can be
    // compared exactly.
    picker->setMaximumDate(loop.now() + 30 * 86400);
    int changes = 0;
    picker->addAction("c", [&](Control&, const Event*) { ++changes; }, ControlEvent::ValueChanged);
    // Ten seconds before the minimum: the date is raised to it and no event is sent.
    picker->setDate(loop.now() - 10);
    EXPECT_EQ(picker->date(), loop.now());
    // Day 40 is cut back to day 30, and this is the one change reported.
    picker->userSetDate(loop.now() + 40 * 86400);
    EXPECT_EQ(picker->date(), loop.now() + 30 * 86400);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace ui
