/*
 * Draws one month as a grid of day buttons under a bar with the title, two arrows and the weekday
 * names. didCreate builds the fixed parts once; showMonth then works out the rows, replaces the
 * tiles and resizes the view, and it runs again for each month change or reload. Dates go through
 * the device's calendar and stand for the start of a day, which lets tiles be compared with today
 * and found by name. The data source supplies marks for the whole grid; the delegate may refuse a
 * month change and hears of changes and taps. Both are held weakly.
 */
#include "platform/sdk/calendar/CalendarMonthView.h"

#include <cmath>

#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace sdk {
namespace {

// Leaves out the time of day, so a date rebuilt from these units falls at the start of its day.
constexpr auto kDayUnits = fnd::CalendarUnit::Year | fnd::CalendarUnit::Month | fnd::CalendarUnit::Day;
constexpr int kDaysInWeek = 7;
constexpr double kWeekdayLabelTop = 29;
constexpr double kWeekdayLabelHeight = 15;
constexpr double kRightArrowX = 270;

const ui::Color& monthDayColour() {
    static const ui::Color colour = ui::Color::rgb255(59, 73, 88);
    return colour;
}

const ui::Color& otherMonthDayColour() {
    static const ui::Color colour = ui::Color::grey255(170);
    return colour;
}

const ui::Color& todayColour() {
    static const ui::Color colour = ui::Color::rgb255(77, 188, 230);
    return colour;
}

fnd::Calendar deviceCalendar() { return fnd::Calendar::currentCalendar(); }

// Steps by calendar days, since a day with a clock change lasts 23 or 25 hours and adding 86400
// seconds would miss midnight. The fixed step is only the fallback when the calendar gives no
// date.
base::Date addDays(base::Date day, int count) {
    fnd::DateComponents step;
    step.day = count;
    return deviceCalendar().dateByAddingComponents(step, day).value_or(day + count * 86400.0);
}

base::Date startOfMonth(base::Date date) {
    const fnd::Calendar calendar = deviceCalendar();
    fnd::DateComponents month = calendar.components(kDayUnits, date);
    month.day = 1;
    return calendar.dateFromComponents(month).value_or(calendar.startOfDayForDate(date));
}

// The calendar weekday (1 = Sunday … 7 = Saturday) as a column of the grid.
int columnOfWeekday(int weekday, WeekStart start) {
    // For a Monday start, Monday (2) gives 7 % 7 = 0, Saturday (7) gives 12 % 7 = 5 and Sunday (1)
    // gives 6.
    return start == WeekStart::Sunday ? weekday - 1 : (weekday + 5) % kDaysInWeek;
}

// Rounding absorbs clock changes: a 31-day month that loses an hour measures about 30.96 days and
// still counts 31.
int daysInMonth(base::Date month) {
    const auto range = deviceCalendar().rangeOfUnit(fnd::CalendarUnit::Month, month);
    return range ? static_cast<int>(std::lround(range->interval / 86400.0)) : 30;
}

// The name doubles as the tile's key: fillTiles sets it and tileForDate searches for it, so both
// must use this function.
std::string tileName(base::Date day) {
    const fnd::DateFormatter formatter("yyyy-MM-dd");
    return "calendar_day_" + formatter.stringFromDate(day);
}

// A 48 x 38 picture with a small chevron in the middle, pointing left or
// right.
ui::ImagePtr arrowImage(bool pointsLeft) {
    auto canvas = ui::Canvas::create(ui::Size(CalendarMonthView::kArrowWidth, CalendarMonthView::kArrowHeight), 2.0);
    canvas->setStrokeColor(monthDayColour());
    canvas->setLineWidth(3);
    // The tip lies at half the height (19 of 38), and the arms reach 8 points above and below it.
    const double tip = pointsLeft ? 19 : 29;
    const double back = pointsLeft ? 27 : 21;
    canvas->beginPath();
    canvas->moveToPoint(back, 11);
    canvas->addLineToPoint(tip, 19);
    canvas->addLineToPoint(back, 27);
    canvas->strokePath();
    return canvas->makeImage();
}

}  // namespace

std::shared_ptr<CalendarMonthView> CalendarMonthView::create(WeekStart weekStart) {
    return adopt(new CalendarMonthView(weekStart));
}

// Only the month is set here; the subviews don't exist until didCreate.
CalendarMonthView::CalendarMonthView(WeekStart weekStart)
    : ui::View(ui::Rect()), weekStart_(weekStart), month_(startOfMonth(rt::now())) {}

// The parts are built here and not in the constructor because their handlers need
// weak_from_this(), which is empty until a shared pointer owns the view. showMonth comes last, as
// it writes to the title, tile box and shadow that buildParts makes.
void CalendarMonthView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::grey255(221));
    buildParts();
    showMonth(month_);
}

ui::ImagePtr CalendarMonthView::leftArrowImage() { return arrowImage(true); }
ui::ImagePtr CalendarMonthView::rightArrowImage() { return arrowImage(false); }

std::string CalendarMonthView::monthTitle(base::Date month) const {
    fnd::DateFormatter formatter("MMMM yyyy");
    // A fixed locale keeps the month names in English whatever the device's language.
    formatter.setLocale(fnd::Locale("en_US"));
    return formatter.stringFromDate(month);
}

// Sunday must come first: layoutWeekdayLabels turns columns into positions in this list.
std::vector<std::string> CalendarMonthView::weekdayNames() const {
    return {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
}

// Made on the first call and kept, so later calls return the same button. The handler is tied to
// the view through a weak pointer, because the view owns the button and a strong one would keep
// both alive for good.
const std::shared_ptr<ui::Button>& CalendarMonthView::leftArrow() {
    if (!leftArrow_) {
        leftArrow_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
        leftArrow_->setName("calendar_left_arrow");
        leftArrow_->setTag(0);
        leftArrow_->setImage(leftArrowImage(), ui::ControlState::Normal);
        leftArrow_->setFrame(ui::Rect(0, 0, kArrowWidth, kArrowHeight));
        leftArrow_->addAction("changeMonth", base::guard(weak_from_this(), [](ui::Responder& self, ui::Control&,
                                                                                const ui::Event*) {
                                  static_cast<CalendarMonthView&>(self).changeMonth(-1);
                              }),
                              ui::ControlEvent::TouchUpInside);
    }
    return leftArrow_;
}

const std::shared_ptr<ui::Button>& CalendarMonthView::rightArrow() {
    if (!rightArrow_) {
        rightArrow_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
        rightArrow_->setName("calendar_right_arrow");
        rightArrow_->setTag(1);
        rightArrow_->setImage(rightArrowImage(), ui::ControlState::Normal);
        rightArrow_->setFrame(ui::Rect(kRightArrowX, 0, kArrowWidth, kArrowHeight));
        rightArrow_->addAction("changeMonth", base::guard(weak_from_this(), [](ui::Responder& self, ui::Control&,
                                                                                 const ui::Event*) {
                                   static_cast<CalendarMonthView&>(self).changeMonth(1);
                               }),
                               ui::ControlEvent::TouchUpInside);
    }
    return rightArrow_;
}

void CalendarMonthView::buildParts() {
    const double width = kTileWidth * kDaysInWeek;
    topBackground_ = ui::View::create(ui::Rect(0, 0, width, kTopBarHeight));
    topBackground_->setName("calendar_top");
    topBackground_->setBackgroundColor(ui::Color::grey255(244));
    addSubview(topBackground_);

    // The height stays 0 until sizeToGrid knows the number of rows.
    tileBox_ = ui::View::create(ui::Rect(0, kTopBarHeight, width, 0));
    tileBox_->setName("calendar_tiles");
    tileBox_->setClipsToBounds(true);
    addSubview(tileBox_);

    // Fills the space between the two arrows, which each take kArrowWidth at the sides.
    titleLabel_ = ui::Label::create(ui::Rect(kArrowWidth, 4, width - 2 * kArrowWidth, 24));
    titleLabel_->setName("calendar_title");
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(18));
    titleLabel_->setTextColor(monthDayColour());
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    addSubview(titleLabel_);
    addSubview(leftArrow());
    addSubview(rightArrow());

    const auto names = weekdayNames();
    for (int column = 0; column < kDaysInWeek; ++column) {
        auto label = ui::Label::create();
        label->setName("calendar_weekday");
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(ui::Font::systemFontOfSize(11));
        label->setTextColor(monthDayColour());
        label->setShadowColor(ui::Color::whiteColor());
        label->setShadowOffset(ui::Size(0, 1));
        label->setBackgroundColor(ui::Color::clearColor());
        // Kept in column order, which layoutWeekdayLabels relies on; it must run after this loop
        // because it reads all seven.
        weekdayLabels_.push_back(label);
        addSubview(label);
    }
    layoutWeekdayLabels();

    shadow_ = ui::View::create(ui::Rect(0, 0, width, kShadowHeight));
    shadow_->setName("calendar_shadow");
    // Decoration only, so it must not take taps.
    shadow_->setUserInteractionEnabled(false);
    addSubview(shadow_);
}

void CalendarMonthView::layoutWeekdayLabels() {
    const auto names = weekdayNames();
    for (int column = 0; column < kDaysInWeek; ++column) {
        // Names run from Sunday; a Monday start moves Sunday to the end.
        const int weekdayIndex = weekStart_ == WeekStart::Sunday ? column : (column + 1) % kDaysInWeek;
        auto& label = weekdayLabels_[static_cast<std::size_t>(column)];
        // A list with fewer than seven names leaves the remaining labels empty.
        label->setText(static_cast<std::size_t>(weekdayIndex) < names.size()
                           ? names[static_cast<std::size_t>(weekdayIndex)]
                           : std::string());
        label->setFrame(ui::Rect(kTileWidth * column, kWeekdayLabelTop, kTileWidth, kWeekdayLabelHeight));
    }
}

// Goes back from the first of the month to the start of its week. If the month begins on a
// Wednesday (weekday 4) and weeks on Sunday, the column is 3, and the grid opens with three days
// of the month before.
base::Date CalendarMonthView::firstTileDate() const {
    const int weekday = deviceCalendar().components(fnd::CalendarUnit::Weekday, month_).weekday.value_or(1);
    return addDays(month_, -columnOfWeekday(weekday, weekStart_));
}

// Depends on rows_, so it is right only once showMonth has set that for the current month. Five
// rows end 34 days after the first tile.
base::Date CalendarMonthView::lastTileDate() const { return addDays(firstTileDate(), rows_ * kDaysInWeek - 1); }

// Gives a default date when the calendar can't build one from the numbers.
base::Date CalendarMonthView::dayDate(int year, int month, int day) {
    fnd::DateComponents components;
    components.year = year;
    components.month = month;
    components.day = day;
    return deviceCalendar().dateFromComponents(components).value_or(base::Date());
}

// The date must be the start of a month, as it is stored unchanged and its weekday decides the
// layout. The delegate is not involved; changeMonth does that.
void CalendarMonthView::showMonth(base::Date month) {
    month_ = month;
    const int weekday = deviceCalendar().components(fnd::CalendarUnit::Weekday, month_).weekday.value_or(1);
    const int leading = columnOfWeekday(weekday, weekStart_);
    // Rounds up to whole weeks: 5 leading days and 31 of the month give 42 / 7 = 6 rows, while 0
    // and 28 give 34 / 7 = 4. It has to be set before fillTiles and sizeToGrid, which both read
    // it.
    rows_ = (leading + daysInMonth(month_) + kDaysInWeek - 1) / kDaysInWeek;
    titleLabel_->setText(monthTitle(month_));
    fillTiles();
    sizeToGrid();
}

// Builds the same month again, which asks the data source for fresh marks and moves the highlight
// if the day has changed.
void CalendarMonthView::reload() { showMonth(month_); }

void CalendarMonthView::fillTiles() {
    // Removing a tile changes the box's subviews, so the loop runs over a copy.
    for (const auto& old : std::vector<std::shared_ptr<ui::View>>(tileBox_->subviews())) old->removeFromSuperview();
    const fnd::Calendar calendar = deviceCalendar();
    const base::Date today = calendar.startOfDayForDate(rt::now());
    const int shownMonth = calendar.components(kDayUnits, month_).month.value_or(0);
    // Asked once for the whole grid, with entry 0 belonging to the first tile.
    const std::vector<bool> flags = marks();
    base::Date day = firstTileDate();
    for (int index = 0; index < rows_ * kDaysInWeek; ++index, day = addDays(day, 1)) {
        const fnd::DateComponents numbers = calendar.components(kDayUnits, day);
        // The month number alone is enough, since the grid reaches only into the neighbouring
        // months.
        const bool inMonth = numbers.month.value_or(0) == shownMonth;
        // Works as a plain comparison because both dates are starts of days.
        const bool isToday = day == today;
        auto tile = ui::Button::buttonWithType(ui::ButtonType::Custom);
        tile->setName(tileName(day));
        tile->setFrame(ui::Rect(kTileWidth * (index % kDaysInWeek), kTileHeight * (index / kDaysInWeek), kTileWidth,
                                kTileHeight));
        tile->setBackgroundColor(isToday ? todayColour() : ui::Color::grey255(inMonth ? 248 : 236));
        // A mark list shorter than the grid leaves the remaining days unmarked.
        const bool marked = static_cast<std::size_t>(index) < flags.size() && flags[static_cast<std::size_t>(index)];
        // A marked 17 reads "17" with a bullet on the line below, which is why the label is
        // allowed two lines.
        tile->setTitle(base::format("%d%s", numbers.day.value_or(0), marked ? "\n•" : ""), ui::ControlState::Normal);
        tile->titleLabel()->setNumberOfLines(2);
        tile->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(20));
        tile->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
        tile->setTitleColor(isToday ? ui::Color::whiteColor() : inMonth ? monthDayColour() : otherMonthDayColour(),
                            ui::ControlState::Normal);
        tile->addAction("tileTapped",
                        base::guard(weak_from_this(),
                                    [day](ui::Responder& self, ui::Control&, const ui::Event*) {
                                        static_cast<CalendarMonthView&>(self).tileTapped(day);
                                    }),
                        ui::ControlEvent::TouchUpInside);
        tileBox_->addSubview(tile);
    }
}

// The height follows the number of rows, so the view grows or shrinks between months while its
// origin stays where the owner put it.
void CalendarMonthView::sizeToGrid() {
    const double width = kTileWidth * kDaysInWeek;
    const double gridHeight = kTileHeight * rows_;
    tileBox_->setFrame(ui::Rect(0, kTopBarHeight, width, gridHeight));
    ui::Rect frame = this->frame();
    frame.size = ui::Size(width, gridHeight + kTopBarHeight);
    setFrame(frame);
    shadow_->setFrame(ui::Rect(0, frame.size.height - kShadowHeight + kShadowHeight, width, kShadowHeight));
}

// Without a data source the list is empty and no day is marked. The cast is there because the
// source takes a view it may change, while this method is const.
std::vector<bool> CalendarMonthView::marks() const {
    auto source = dataSource_.lock();
    if (!source) return {};
    auto* self = const_cast<CalendarMonthView*>(this);
    return source->calendarMonthViewMarksFrom(*self, firstTileDate(), lastTileDate());
}

// The delegate is asked first, and a refusal leaves the view untouched; without a delegate the
// change goes ahead. It hears of the change only after showMonth, so the new grid is already in
// place by then.
void CalendarMonthView::changeMonth(int step) {
    fnd::DateComponents months;
    months.month = step;
    const base::Date target = startOfMonth(deviceCalendar().dateByAddingComponents(months, month_).value_or(month_));
    auto delegate = delegate_.lock();
    if (delegate && !delegate->calendarMonthViewMonthShouldChange(*this, target)) return;
    showMonth(target);
    if (delegate) delegate->calendarMonthViewMonthDidChange(*this, target);
}

// Ignores the time of day and searches only the grid on show, including its days from neighbouring
// months; other dates give null. The cast relies on fillTiles putting nothing but buttons in the
// box.
std::shared_ptr<ui::Button> CalendarMonthView::tileForDate(base::Date day) const {
    const std::string name = tileName(deviceCalendar().startOfDayForDate(day));
    for (const auto& tile : tileBox_->subviews()) {
        if (tile->name() == name) return std::static_pointer_cast<ui::Button>(tile);
    }
    return nullptr;
}

void CalendarMonthView::tileTapped(base::Date day) {
    // Keep the view alive while its owner hears of the tap (it may close it).
    auto keepAlive = shared_from_this();
    // A day of a neighbouring month is reported like the others, and the grid does not move to
    // that month by itself.
    if (auto delegate = delegate_.lock()) delegate->calendarMonthViewDidSelectDate(*this, day);
}

}  // namespace sdk
