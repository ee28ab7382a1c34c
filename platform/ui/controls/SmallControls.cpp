/*
 * Implements a set of small controls: page dots, segments, switch, slider, activity indicator,
 * progress bar and date picker. Setters called from code keep values in range and send no event. A
 * user's touch goes through the tracking methods, which change the state first and then send
 * ValueChanged, so handlers read the new value. DatePicker describes its columns as PickerWheels,
 * previews a drag in turning_, and lets the touch change date_ only when it settles.
 */
#include "platform/ui/controls/SmallControls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "platform/foundation/Calendar.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/controls/PickerWheels.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Event.h"

namespace ui {

// --- PageControl ----------------------------------------------------------------

std::shared_ptr<PageControl> PageControl::create(const Rect& frame) { return adopt(new PageControl(frame)); }

// Shrinking the count pulls the current page back: on page 4, a new count of 3 gives page 2. With
// no pages the current page is 0.
void PageControl::setNumberOfPages(long n) {
    pages_ = std::max(0L, n);
    current_ = std::clamp(current_, 0L, std::max(0L, pages_ - 1));
    rebuildDots();
}

void PageControl::setCurrentPage(long page) {
    current_ = std::clamp(page, 0L, std::max(0L, pages_ - 1));
    updateDots();
}

// Throws the old dots away and makes one for each page. The colours, visibility and frames all
// depend on the new count, so they are brought up to date here in one go.
void PageControl::rebuildDots() {
    for (auto& dot : dots_) dot->removeFromSuperview();
    dots_.clear();
    for (long i = 0; i < pages_; ++i) {
        auto dot = ImageView::create({0, 0, kDotSize, kDotSize});
        dot->setName("dot");
        addSubview(dot);
        dots_.push_back(dot);
    }
    updateDots();
    updateVisibility();
    layoutSubviews();
}

void PageControl::updateDots() {
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        const bool current = static_cast<long>(i) == current_;
        const auto& tint = current ? currentTint_ : tint_;
        // Without a tint of its own the current dot is opaque white and the others are
        // half-transparent white.
        dots_[i]->setBackgroundColor(tint ? tint : std::optional<Color>(current ? Color::whiteColor()
                                                                                : Color::colorWithWhite(1, 0.5)));
        dots_[i]->setHighlighted(current);
    }
}

// Zero pages count as a single page here, so the control hides for them too.
void PageControl::updateVisibility() { setHidden(hidesForSingle_ && pages_ <= 1); }

void PageControl::layoutSubviews() {
    const Rect b = bounds();
    // The row of dots is centred as a whole, then each dot is centred within its own kDotSpacing
    // slot.
    const double start = (b.size.width - sizeForNumberOfPages(pages_).width) / 2;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        dots_[i]->setFrame({start + static_cast<double>(i) * kDotSpacing + (kDotSpacing - kDotSize) / 2,
                            (b.size.height - kDotSize) / 2, kDotSize, kDotSize});
    }
}

void PageControl::endTracking(const Touch* touch, const Event* event) {
    if (!touch || !isTouchInside() || pages_ == 0) return;
    const double x = touch->locationInView(this).x;
    // The half of the control touched decides the direction, not the dot under the finger.
    const long next = x >= bounds().size.width / 2 ? current_ + 1 : current_ - 1;
    // Pages do not wrap around: on the last page a touch in the right half changes nothing and
    // sends no event.
    if (next < 0 || next >= pages_) return;
    setCurrentPage(next);
    sendActionsForControlEvents(ControlEvent::ValueChanged, event);
}

std::string PageControl::describeContent() const {
    return "page=" + std::to_string(current_) + "/" + std::to_string(pages_);
}

// --- SegmentedControl ------------------------------------------------------------

SegmentedControl::SegmentedControl(std::vector<std::string> titles, const Rect& frame)
    : Control(frame), titles_(std::move(titles)) {}

std::shared_ptr<SegmentedControl> SegmentedControl::create(std::vector<std::string> titles, const Rect& frame) {
    Rect f = frame;
    // A zero width replaces the whole size, a given height included: 3 titles make 180 by 29. This
    // has to read titles before they are moved away below.
    if (f.size.width == 0) f.size = {static_cast<double>(std::max<std::size_t>(1, titles.size())) * 60, 29};
    return adopt(new SegmentedControl(std::move(titles), f));
}

std::string SegmentedControl::titleForSegmentAtIndex(long i) const {
    return i >= 0 && i < numberOfSegments() ? titles_[static_cast<std::size_t>(i)] : std::string();
}

void SegmentedControl::setTitle(std::string title, long i) {
    // An index out of range is ignored, so setting a title cannot add a segment.
    if (i >= 0 && i < numberOfSegments()) titles_[static_cast<std::size_t>(i)] = std::move(title);
    setNeedsDisplay();
}

void SegmentedControl::setImage(ImagePtr image, long i) {
    images_[i] = std::move(image);
    setNeedsDisplay();
}

ImagePtr SegmentedControl::imageForSegmentAtIndex(long i) const {
    auto it = images_.find(i);
    return it == images_.end() ? nullptr : it->second;
}

void SegmentedControl::insertSegmentWithTitle(std::string title, long index, Animated) {
    // An index past the end appends, and a negative one inserts at the front.
    index = std::clamp(index, 0L, numberOfSegments());
    titles_.insert(titles_.begin() + index, std::move(title));
    // The selection stays with its segment: with 1 selected, inserting at 0 moves it to 2.
    if (selected_ >= index) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeSegmentAtIndex(long index, Animated) {
    if (index < 0 || index >= numberOfSegments()) return;
    titles_.erase(titles_.begin() + index);
    // Removing the selected segment leaves none selected, and no event is sent; a later selection
    // moves down by one to stay on its segment.
    if (selected_ == index) selected_ = kNoSegment;
    else if (selected_ > index) --selected_;
    setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentIndex(long i) {
    // An index out of range clears the selection.
    selected_ = i >= 0 && i < numberOfSegments() ? i : kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setBackgroundImage(ImagePtr image, ControlState state, BarMetrics metrics) {
    // One image is kept for each pair of state and bar metrics; setting the same pair again
    // replaces it.
    backgrounds_[{static_cast<unsigned>(state), static_cast<int>(metrics)}] = std::move(image);
}

ImagePtr SegmentedControl::backgroundImage(ControlState state, BarMetrics metrics) const {
    // Looks for the exact pair only; drawRect does the falling back to the Normal image.
    auto it = backgrounds_.find({static_cast<unsigned>(state), static_cast<int>(metrics)});
    return it == backgrounds_.end() ? nullptr : it->second;
}

void SegmentedControl::setDividerImage(ImagePtr image, ControlState left, ControlState right, BarMetrics metrics) {
    // The order of the states matters: the image for a left and right state is not found under the
    // swapped pair.
    dividers_[{static_cast<unsigned>(left), static_cast<unsigned>(right), static_cast<int>(metrics)}] =
        std::move(image);
}

void SegmentedControl::setTitleTextAttributes(TitleTextAttributes attributes, ControlState state) {
    attributes_[static_cast<unsigned>(state)] = std::move(attributes);
}

std::optional<TitleTextAttributes> SegmentedControl::titleTextAttributes(ControlState state) const {
    // Gives nothing for a state without attributes of its own, which lets drawRect tell when to
    // use the Normal ones.
    auto it = attributes_.find(static_cast<unsigned>(state));
    return it == attributes_.end() ? std::nullopt : std::optional<TitleTextAttributes>(it->second);
}

Rect SegmentedControl::rectForSegment(long i) const {
    const Rect b = bounds();
    // No segments give a width of 0 and avoid a division by zero.
    const double w = numberOfSegments() ? b.size.width / static_cast<double>(numberOfSegments()) : 0;
    return {w * static_cast<double>(i), 0, w, b.size.height};
}

void SegmentedControl::userSelectSegment(long i) {
    if (i < 0 || i >= numberOfSegments()) return;
    // Keeps the control alive through the action handlers, since members are still used after they
    // return.
    auto keep = sharedFromThis<SegmentedControl>();
    selected_ = i;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    // Cleared only after the event, so that handlers of a momentary control can still read which
    // segment was touched.
    if (momentary_) selected_ = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::endTracking(const Touch* touch, const Event*) {
    if (!touch || !isTouchInside() || numberOfSegments() == 0) return;
    const double x = touch->locationInView(this).x;
    const double w = bounds().size.width / static_cast<double>(numberOfSegments());
    // Three segments over 180 points are 60 wide, so x = 130 gives 2.17 and segment 2. The clamp
    // covers an x of exactly 180, which would give 3.
    userSelectSegment(std::clamp(static_cast<long>(std::floor(x / w)), 0L, numberOfSegments() - 1));
}

void SegmentedControl::drawRect(Canvas& canvas, const Rect&) {
    const auto normalDivider = dividers_.find({static_cast<unsigned>(ControlState::Normal),
                                               static_cast<unsigned>(ControlState::Normal),
                                               static_cast<int>(BarMetrics::Default)});
    for (long i = 0; i < numberOfSegments(); ++i) {
        const Rect r = rectForSegment(i);
        // Only these two states are told apart in drawing; a selected segment without its own
        // image or attributes falls back to the Normal ones below.
        const ControlState state = i == selected_ ? ControlState::Selected : ControlState::Normal;
        ImagePtr background = backgroundImage(state, BarMetrics::Default);
        if (!background) background = backgroundImage(ControlState::Normal, BarMetrics::Default);
        if (background) canvas.drawImage(*background, r);
        // A divider belongs between two unselected segments, so both neighbours of the border are
        // checked. It is centred on that border, half its width to each side.
        if (i > 0 && i != selected_ && i - 1 != selected_ && normalDivider != dividers_.end() && normalDivider->second) {
            const double w = normalDivider->second->size().width;
            canvas.drawImage(*normalDivider->second, {r.minX() - w / 2, 0, w, r.size.height});
        }
        std::optional<TitleTextAttributes> attributes = titleTextAttributes(state);
        if (!attributes) attributes = titleTextAttributes(ControlState::Normal);
        const Font font = attributes && attributes->font ? *attributes->font : Font::systemFontOfSize(13);
        const Color color = attributes && attributes->textColor ? *attributes->textColor : Color::blackColor();
        const std::string& title = titles_[static_cast<std::size_t>(i)];
        // The measured height lets the text box be centred vertically, while the alignment passed
        // to drawText centres it across.
        const double textHeight = TextMetrics::sizeWithFont(title, font).height;
        canvas.drawText(title, {r.minX(), r.midY() - textHeight / 2, r.size.width, textHeight}, font, color,
                        LineBreakMode::TruncateTail, TextAlignment::Center);
    }
}

std::string SegmentedControl::describeContent() const {
    return "segments=" + std::to_string(titles_.size()) + " selected=" + std::to_string(selected_);
}

// --- Switch ------------------------------------------------------------------------

std::shared_ptr<Switch> Switch::create(const Rect& frame) {
    auto s = adopt(new Switch(frame));
    // Passes the frame through the override below, so the new switch gets the fixed size whatever
    // size was asked for.
    s->setFrame(frame);
    return s;
}

// Only the origin of the frame is used; the size is replaced by kSize.
void Switch::setFrame(const Rect& frame) { Control::setFrame({frame.origin, kSize}); }

void Switch::setOn(bool on, Animated) {
    on_ = on;
    setNeedsDisplay();
}

void Switch::endTracking(const Touch* touch, const Event* event) {
    if (!touch || !isTouchInside()) return;
    // Goes through setOn, which sends nothing itself, so the event is sent here for a user's touch
    // only.
    setOn(!on_);
    sendActionsForControlEvents(ControlEvent::ValueChanged, event);
}

// --- Slider ------------------------------------------------------------------------

std::shared_ptr<Slider> Slider::create(const Rect& frame) { return adopt(new Slider(frame)); }

void Slider::setValue(double v, Animated) {
    // The inner max keeps the bounds in order for std::clamp while the maximum is below the
    // minimum. Raising the minimum of a 0 to 1 slider to 10 gives the value 10, and a maximum of
    // 20 set next leaves it there.
    value_ = std::clamp(v, min_, std::max(min_, max_));
    setNeedsDisplay();
}

void Slider::setMinimumValue(double v) {
    min_ = v;
    // Setting the value to itself clamps it to the new bound and asks for a redraw.
    setValue(value_);
}

void Slider::setMaximumValue(double v) {
    max_ = v;
    setValue(value_);
}

ImagePtr Slider::thumbImage(ControlState state) const {
    auto it = thumbs_.find(static_cast<unsigned>(state));
    // An entry for the state wins even if it holds a null image; only a state with no entry falls
    // back to the one under 0.
    if (it != thumbs_.end()) return it->second;
    it = thumbs_.find(0);
    return it == thumbs_.end() ? nullptr : it->second;
}

double Slider::valueAt(double x) const {
    const double w = bounds().size.width;
    // The fraction is clamped, so a finger dragged past either end holds the end value, and a
    // slider without width gives the minimum. With a range of 10 to 20 and a width of 200, x = 50
    // gives 0.25 and 12.5.
    const double t = w > 0 ? std::clamp(x / w, 0.0, 1.0) : 0;
    return min_ + (max_ - min_) * t;
}

bool Slider::beginTracking(const Touch& touch, const Event*) {
    // Touching down does not move the value; it only starts the record that endTracking consults.
    changedSinceDown_ = false;
    return true;
}

bool Slider::continueTracking(const Touch& touch, const Event* event) {
    const double v = valueAt(touch.locationInView(this).x);
    // Moves that leave the value as it is send no event.
    if (v != value_) {
        setValue(v);
        changedSinceDown_ = true;
        if (continuous_) sendActionsForControlEvents(ControlEvent::ValueChanged, event);
    }
    return true;
}

void Slider::endTracking(const Touch*, const Event* event) {
    // A continuous slider has already reported its changes during the drag. Otherwise one event is
    // sent here if the value changed at any time, even if the finger came back to where it began.
    if (!continuous_ && changedSinceDown_) sendActionsForControlEvents(ControlEvent::ValueChanged, event);
}

std::string Slider::describeContent() const { return "value=" + std::to_string(value_); }

// --- ActivityIndicatorView ----------------------------------------------------------

namespace {
double indicatorSide(ActivityIndicatorViewStyle style) {
    return style == ActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
}
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : View(Rect(0, 0, indicatorSide(style), indicatorSide(style))), style_(style) {}

std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView::create(ActivityIndicatorViewStyle style) {
    auto v = adopt(new ActivityIndicatorView(style));
    // Starts hidden, as it is not yet animating; startAnimating shows it.
    v->setHidden(true);
    return v;
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle s) {
    style_ = s;
    // The centre is saved and set again around the change of size, so a switch between 20 and 37
    // points grows or shrinks the view in place.
    const Point c = center();
    setBounds({0, 0, indicatorSide(s), indicatorSide(s)});
    setCenter(c);
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    // With hidesWhenStopped_ off, the visibility is left as it is.
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool h) {
    hidesWhenStopped_ = h;
    // Applies at once to a stopped indicator: passing false shows it standing still. A running one
    // stays visible until it stops.
    if (!animating_) setHidden(h);
}

// --- ProgressView --------------------------------------------------------------------

std::shared_ptr<ProgressView> ProgressView::create(const Rect& frame) {
    Rect f = frame;
    // Only a height of 0 is replaced; the width is kept as given.
    if (f.size.height == 0) f.size.height = 2;
    return adopt(new ProgressView(f));
}

void ProgressView::setProgress(double p, Animated) {
    // NaN is caught first because its comparisons are all false, so std::clamp would return it
    // unchanged.
    progress_ = std::isnan(p) ? 0 : std::clamp(p, 0.0, 1.0);
    setNeedsDisplay();
}

std::string ProgressView::describeContent() const { return "progress=" + std::to_string(progress_); }

// --- DatePicker ------------------------------------------------------------------------

DatePicker::DatePicker(const Rect& frame) : Control(frame), date_(rt::now()) {}

std::shared_ptr<DatePicker> DatePicker::create(const Rect& frame) { return adopt(new DatePicker(frame)); }

base::Date DatePicker::clamp(base::Date d) const {
    // The maximum is applied last, so it wins if the two limits cross.
    if (min_ && d < *min_) d = *min_;
    if (max_ && d > *max_) d = *max_;
    return d;
}

void DatePicker::setDate(base::Date d, Animated) {
    date_ = clamp(d);
    setNeedsDisplay();
}

void DatePicker::setMinimumDate(std::optional<base::Date> d) {
    min_ = d;
    // Pulls the current date to the new limit at once, without an event; nullopt lifts the limit.
    date_ = clamp(date_);
}

void DatePicker::setMaximumDate(std::optional<base::Date> d) {
    max_ = d;
    date_ = clamp(date_);
}

void DatePicker::userSetDate(base::Date d) {
    // Keeps the picker alive while the action handlers run.
    auto keep = sharedFromThis<DatePicker>();
    setDate(d);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

namespace {

// Used for drawing as well as for dragging and scrolling, so that a column moves by as many rows
// as the finger covers.
constexpr double kDateWheelRowHeight = 32;

// Counts on from `value` by `offset` within first … first + count - 1.
int cycled(int value, long offset, int first, int count) {
    // The remainder of a negative number is negative in C++, hence the added count and second
    // remainder. One row above January: (1 - 1 - 1) % 12 = -1, then (-1 + 12) % 12 = 11, which is
    // month 12.
    const long index = ((static_cast<long>(value - first) + offset) % count + count) % count;
    return first + static_cast<int>(index);
}

std::string numbered(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

PickerWheel cyclingWheel(double width, const char* format, int value, int first, int count) {
    // Captures copies, but format only as a pointer, so it has to outlive the wheel; the callers
    // pass string literals.
    return {width, kDateWheelRowHeight, [=](long offset) {
                return std::optional<std::string>(numbered(format, cycled(value, offset, first, count)));
            }};
}

int daysInMonthOf(const fnd::Calendar& calendar, base::Date date) {
    const auto month = calendar.rangeOfUnit(fnd::CalendarUnit::Month, date);
    // Rounding absorbs a clock change within the month: 31 days less one hour is about 30.96 days
    // and still gives 31. The fallback is 31 if the calendar gives no range.
    return month ? static_cast<int>(std::lround(month->interval / 86400.0)) : 31;
}

}  // namespace

// Describes the columns for the current mode, with the given date on the middle line. Their order
// must match the column lists in dateTurning, which receives a column only as an index.
std::vector<PickerWheel> DatePicker::wheelsShowing(base::Date date) const {
    const fnd::Calendar calendar;
    const auto units = fnd::CalendarUnit::Year | fnd::CalendarUnit::Month | fnd::CalendarUnit::Day |
                       fnd::CalendarUnit::Hour | fnd::CalendarUnit::Minute;
    const fnd::DateComponents now = calendar.components(units, date);
    const int hour = now.hour.value_or(0);
    const int minute = now.minute.value_or(0);
    std::vector<PickerWheel> wheels;
    switch (mode_) {
    case DatePickerMode::Date:
        // Years run on without cycling, unlike the month and day columns.
        wheels.push_back({90, kDateWheelRowHeight, [year = now.year.value_or(1970)](long offset) {
                              return std::optional<std::string>(numbered("%d年", year + static_cast<int>(offset)));
                          }});
        wheels.push_back(cyclingWheel(70, "%d月", now.month.value_or(1), 1, 12));
        wheels.push_back(cyclingWheel(70, "%d日", now.day.value_or(1), 1, daysInMonthOf(calendar, date)));
        break;
    case DatePickerMode::DateAndTime:
        // Steps whole days through the calendar, so month ends are crossed properly: one row below
        // 31 January is 1 February. A step the calendar cannot make leaves its row blank.
        wheels.push_back({130, kDateWheelRowHeight, [calendar, date](long offset) {
                              fnd::DateComponents step;
                              step.day = static_cast<int>(offset);
                              const auto day = calendar.dateByAddingComponents(step, date);
                              if (!day) return std::optional<std::string>();
                              const auto shown = calendar.components(fnd::CalendarUnit::Month | fnd::CalendarUnit::Day, *day);
                              return std::optional<std::string>(numbered("%d月", shown.month.value_or(1)) +
                                                                numbered("%d日", shown.day.value_or(1)));
                          }});
        // Date and time shares the hour and minute columns of the next case, to the right of its
        // day column.
        [[fallthrough]];
    case DatePickerMode::Time:
        wheels.push_back(cyclingWheel(60, "%d", hour, 0, 24));
        wheels.push_back(cyclingWheel(60, "%02d", minute, 0, 60));
        break;
    case DatePickerMode::CountDownTimer:
        wheels.push_back(cyclingWheel(100, "%d 小时", hour, 0, 24));
        wheels.push_back(cyclingWheel(100, "%d 分钟", minute, 0, 60));
        break;
    }
    return wheels;
}

void DatePicker::drawRect(Canvas& canvas, const Rect&) {
    // turning_ holds a value only during a drag; otherwise the picker's own date is drawn.
    drawPickerWheels(canvas, bounds(), wheelsShowing(turning_.value_or(date_)));
}

std::vector<double> DatePicker::columnWidths() const {
    std::vector<double> widths;
    // The widths depend on the mode alone, so date_ serves here even while turning_ is shown.
    for (const PickerWheel& wheel : wheelsShowing(date_)) widths.push_back(wheel.width);
    return widths;
}

// Works out the date after one column turns by rows, without changing the picker. It starts from
// date_, which a drag leaves alone, so rows is the whole turn since touch-down and not a step from
// the last preview.
base::Date DatePicker::dateTurning(std::size_t column, long rows) const {
    const fnd::Calendar calendar;
    const auto units = fnd::CalendarUnit::Year | fnd::CalendarUnit::Month | fnd::CalendarUnit::Day |
                       fnd::CalendarUnit::Hour | fnd::CalendarUnit::Minute | fnd::CalendarUnit::Second;
    fnd::DateComponents parts = calendar.components(units, date_);
    // The columns of each mode, left to right.
    enum class Column { Year, Month, Day, DayOfYear, Hour, Minute };
    std::vector<Column> columns;
    switch (mode_) {
        case DatePickerMode::Date: columns = {Column::Year, Column::Month, Column::Day}; break;
        case DatePickerMode::DateAndTime: columns = {Column::DayOfYear, Column::Hour, Column::Minute}; break;
        case DatePickerMode::Time:
        case DatePickerMode::CountDownTimer: columns = {Column::Hour, Column::Minute}; break;
    }
    // Returns date_ itself and not a date rebuilt from parts, which carry nothing finer than
    // seconds; callers compare the result with date_ to see whether anything changed.
    if (column >= columns.size() || rows == 0) return date_;
    const int turns = static_cast<int>(rows);
    switch (columns[column]) {
        case Column::Year: parts.year = parts.year.value_or(1970) + turns; break;
        // Cycling stays within the unit: one row on from December is January of the same year, and
        // a turn of the minutes leaves the hour alone.
        case Column::Month: parts.month = cycled(parts.month.value_or(1), rows, 1, 12); break;
        case Column::Day: parts.day = cycled(parts.day.value_or(1), rows, 1, daysInMonthOf(calendar, date_)); break;
        case Column::Hour: parts.hour = cycled(parts.hour.value_or(0), rows, 0, 24); break;
        case Column::Minute: parts.minute = cycled(parts.minute.value_or(0), rows, 0, 60); break;
        case Column::DayOfYear: {
            fnd::DateComponents step;
            step.day = turns;
            // Returns early because calendar arithmetic has already carried the step into month
            // and year, so the rebuilding below is not needed.
            return clamp(calendar.dateByAddingComponents(step, date_).value_or(date_));
        }
    }
    // A day the new month does not have becomes its last day.
    fnd::DateComponents firstOfMonth;
    // The first exists in every month, so it can be used to ask for the month's length. Turning 31
    // January one month on finds a February of 28 days, and min(31, 28) gives the 28th.
    firstOfMonth.year = parts.year;
    firstOfMonth.month = parts.month;
    firstOfMonth.day = 1;
    if (const auto first = calendar.dateFromComponents(firstOfMonth)) {
        parts.day = std::min(parts.day.value_or(1), daysInMonthOf(calendar, *first));
    }
    fnd::DateComponents wanted;
    wanted.year = parts.year;
    wanted.month = parts.month;
    wanted.day = parts.day;
    wanted.hour = parts.hour;
    wanted.minute = parts.minute;
    wanted.second = parts.second;
    // Parts that make no valid date leave the current one. After the clamp a turn beyond a limit
    // may equal date_, which callers treat as no change.
    return clamp(calendar.dateFromComponents(wanted).value_or(date_));
}

void DatePicker::showTurning(std::optional<base::Date> date) {
    // Many moves fall within the same row, so an unchanged preview is not redrawn.
    if (turning_ == date) return;
    turning_ = date;
    setNeedsDisplay();
}

bool DatePicker::beginTracking(const Touch& touch, const Event*) {
    // False when the mode's columns offer none to turn; otherwise the tracker remembers column and
    // starting point for the calls that follow.
    return tracker_.begin(bounds(), columnWidths(), touch.locationInView(this));
}

bool DatePicker::continueTracking(const Touch& touch, const Event*) {
    if (!tracker_.isTracking()) return false;
    const long rows = tracker_.rowsTurned(touch.locationInView(this), kDateWheelRowHeight);
    // Only the preview changes here; date_ stays as it was, and no event is sent before the finger
    // leaves.
    showTurning(dateTurning(tracker_.column(), rows));
    return true;
}

void DatePicker::endTracking(const Touch* touch, const Event*) {
    // The preview ends on every path, so drawing goes back to date_ whether or not the touch
    // settles on a new date.
    showTurning(std::nullopt);
    if (!touch || !tracker_.isTracking()) {
        tracker_.cancel();
        return;
    }
    const long rows = tracker_.finish(touch->locationInView(this), kDateWheelRowHeight);
    // finish clears the tracking flag but keeps the column, so it can still be read here.
    const base::Date settled = dateTurning(tracker_.column(), rows);
    // A touch that settles on the same date, or is held there by a limit, sends no event.
    if (settled != date_) userSetDate(settled);
}

void DatePicker::cancelTracking(const Event*) {
    tracker_.cancel();
    // date_ was not touched during the drag, so dropping the preview is enough to bring the old
    // date back.
    showTurning(std::nullopt);
}

bool DatePicker::gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const {
    // Only recognisers attached to the picker itself may begin, so those of surrounding views do
    // not take over a drag on a column.
    return recognizer.view().get() == this;
}

bool DatePicker::turnWheelAt(Point at, double dy) {
    const auto column = pickerWheelAt(bounds(), columnWidths(), at.x);
    if (!column) return false;
    const base::Date settled = dateTurning(*column, pickerRowsForScroll(dy, kDateWheelRowHeight));
    // True both for a dy of 0 and for a turn held back by the minimum or maximum date; the caller
    // learns that nothing moved.
    if (settled == date_) return false;
    userSetDate(settled);
    return true;
}

}  // namespace ui
