/*
 * Shows a start and an end period on four flip tickers and lets the user change them with a range
 * slider that slides out from under the strip. A tap on the tickers opens or closes the slider and
 * tells the host, which is held weakly. When a drag ends, the slider's values are turned into
 * slots by the period functions and the tickers that differ are flipped. Setting the type resets
 * the tickers to the initial period and drops the slider, which is made again on the next opening.
 * The begin and end texts come from the slider if there is one, otherwise from the type's full
 * range.
 */
#include "app/utilities/electricity/picker/RaskTimePickView.h"

#include <vector>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/widgets/TickView.h"
#include "app/kit/widgets/VekTaAlertSoundPlayer.h"
#include "app/utilities/electricity/picker/RangeSlider.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/sdk/flip/FlipTickerView.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kTickerTop = 10;
constexpr double kTickerWidth = 28;
constexpr double kTickerHeight = 30;
constexpr double kUnitWidth = 16;
// Where the tickers and their units start, left to right.
constexpr double kStartYearX = 10;
constexpr double kStartMonthX = 58;
constexpr double kEndYearX = 128;
constexpr double kEndMonthX = 176;
// Has to reach past the last unit label, which ends at 176 + 28 + 2 + 16 = 222. The search button
// starts 70 points from the right edge, so the two stay apart on strips at least 300 points wide.
constexpr double kTickerAreaWidth = 230;
constexpr double kSliderLabelCentreY = 28;
// Used as the slider's own padding, so it moves both the thumbs' range and the month labels.
constexpr double kMonthPadding = 23;
// Places the quarter labels only: a label 40 points wide centred at 25 starts at 5, inside the
// slider's edge.
constexpr double kQuarterLabelInset = 25;

// Gives null for a missing face as well as for a view of another class, so callers test the
// result.
TickView* faceOf(const std::shared_ptr<ui::View>& face) { return dynamic_cast<TickView*>(face.get()); }

void setFaceText(const std::shared_ptr<ui::View>& face, const std::string& text) {
    if (TickView* tick = faceOf(face); tick && tick->text()) tick->text()->setText(text);
}

ui::Color sliderLabelColour(bool currentYear) {
    return currentYear ? ui::Color::blueColor() : ui::Color::blackColor();
}

}  // namespace

std::shared_ptr<RaskTimePickView> RaskTimePickView::initWithFrame(const ui::Rect& frame) {
    return adopt(new RaskTimePickView(frame));
}

std::shared_ptr<RaskTimePickView> RaskTimePickView::initWithCoder(const ui::Rect& frame) { return initWithFrame(frame); }

RaskTimePickView::RaskTimePickView(const ui::Rect& frame) : ui::View(frame) {}

void RaskTimePickView::registerInterfaceFilesIfNeeded() {
    // Existing entries are left alone, which makes repeated calls harmless. Both loadFromNib and
    // makeSlider call this, since a picker made with initWithFrame reaches the slider without the
    // first.
    if (!ui::NibRegistry::contains(kInterfaceFileName)) {
        ui::NibRegistry::add(kInterfaceFileName, [](ui::Responder*) {
            return std::vector<std::shared_ptr<ui::View>>{RaskTimePickView::initWithCoder()};
        });
    }
    for (const char* name : {kMonthSliderFileName, kQuarterSliderFileName}) {
        if (ui::NibRegistry::contains(name)) continue;
        ui::NibRegistry::add(name, [](ui::Responder*) {
            return std::vector<std::shared_ptr<ui::View>>{RangeSlider::initWithFrame({0, 0, kWidth, kSliderHeight})};
        });
    }
}

std::shared_ptr<RaskTimePickView> RaskTimePickView::loadFromNib() {
    registerInterfaceFilesIfNeeded();
    const auto objects = ui::NibRegistry::loadNibNamed(kInterfaceFileName);
    // Null when the interface file yields no object or its first object is not a picker.
    return objects.empty() ? nullptr : std::dynamic_pointer_cast<RaskTimePickView>(objects.front());
}

void RaskTimePickView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::whiteColor());
    start_year_ = addTicker(kStartYearX, "start_year");
    start_yearName_ = addUnitLabel(kStartYearX + kTickerWidth + 2, "start_yearName");
    start_month_ = addTicker(kStartMonthX, "start_month");
    start_monthName_ = addUnitLabel(kStartMonthX + kTickerWidth + 2, "start_monthName");
    // Fills the gap between the two periods: the start month's unit ends at 58 + 28 + 2 + 16 = 104
    // and the end year begins at 128, leaving 24 points.
    auto to = ui::Label::create({kStartMonthX + kTickerWidth + 2 + kUnitWidth, kTickerTop,
                                 kEndYearX - (kStartMonthX + kTickerWidth + 2 + kUnitWidth), kTickerHeight});
    to->setText("至");
    to->setFont(ui::Font::systemFontOfSize(15));
    to->setTextAlignment(ui::TextAlignment::Center);
    addSubview(to);
    end_year_ = addTicker(kEndYearX, "end_year");
    end_yearName_ = addUnitLabel(kEndYearX + kTickerWidth + 2, "end_yearName");
    end_month_ = addTicker(kEndMonthX, "end_month");
    end_monthName_ = addUnitLabel(kEndMonthX + kTickerWidth + 2, "end_monthName");

    auto self = sharedFromThis<RaskTimePickView>();
    // A control without a background, added after the tickers so that it lies over them and
    // receives their taps as one area.
    tickerArea_ = ui::Control::create({0, 0, kTickerAreaWidth, bounds().size.height});
    tickerArea_->setName("tickerArea");
    tickerArea_->addTarget(self, &RaskTimePickView::tickerViewSelect, ui::ControlEvent::TouchUpInside);
    addSubview(tickerArea_);

    searchButton_ = ui::Button::create({bounds().size.width - 70, kTickerTop, 60, kTickerHeight});
    searchButton_->setName("searchBtn");
    searchButton_->setTitle("查询", ui::ControlState::Normal);
    searchButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    searchButton_->setBackgroundColor(kit::skyBlue());
    searchButton_->layer().setCornerRadius(4);
    searchButton_->addTarget(self, &RaskTimePickView::searchBtnSelect, ui::ControlEvent::TouchUpInside);
    addSubview(searchButton_);

    auto line = ui::View::create({0, bounds().size.height - 0.5, bounds().size.width, 0.5});
    line->setBackgroundColor(ui::Color::rgb255(214, 214, 214));
    addSubview(line);

    // Must come last: it writes to the unit labels and tickers created above through their
    // pointers.
    setTimeType(period::kMonths);
}

// Builds a new face on each call, because a ticker needs separate front and back views to
// exchange.
std::shared_ptr<TickView> RaskTimePickView::tickView() const {
    auto face = TickView::loadFromInterfaceFile();
    face->setFrame({0, 0, kTickerWidth, kTickerHeight});
    face->setBackgroundColor(ui::Color::rgb255(64, 64, 64));
    face->layer().setCornerRadius(3);
    face->text()->setFont(ui::Font::boldSystemFontOfSize(17));
    face->text()->setTextColor(ui::Color::whiteColor());
    return face;
}

std::shared_ptr<sdk::FlipTickerView> RaskTimePickView::addTicker(double x, const char* name) {
    auto ticker = sdk::FlipTickerView::create({x, kTickerTop, kTickerWidth, kTickerHeight});
    ticker->setName(name);
    addSubview(ticker);
    return ticker;
}

std::shared_ptr<ui::Label> RaskTimePickView::addUnitLabel(double x, const char* name) {
    auto label = ui::Label::create({x, kTickerTop, kUnitWidth, kTickerHeight});
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(15));
    addSubview(label);
    return label;
}

void RaskTimePickView::setTimeType(int timeType) {
    timeType_ = timeType;
    // An unknown type keeps the previous unit texts, but the slider is still dropped below.
    if (const auto units = period::unitNames(timeType)) {
        start_yearName_->setText(units->year);
        start_monthName_->setText(units->month);
        end_yearName_->setText(units->year);
        end_monthName_->setText(units->month);
    }
    initDateViews();
}

void RaskTimePickView::initDateViews() {
    for (const auto& ticker : {start_year_, start_month_, end_year_, end_month_}) {
        // Faces are made once and reused over type changes. They have to exist before showSlot,
        // which writes its text onto the front face.
        if (!ticker->frontView()) ticker->setFrontView(tickView());
        if (!ticker->backView()) ticker->setBackView(tickView());
    }
    // The old slider's range and labels belong to the previous type: 1 to 13 for months, 1 to 4
    // for quarters.
    discardSlider();
    const period::Period initial = period::initialPeriod(timeType_, period::today());
    showSlot(*start_year_, *start_month_, initial.start);
    showSlot(*end_year_, *end_month_, initial.end);
}

void RaskTimePickView::showSlot(sdk::FlipTickerView& yearTicker, sdk::FlipTickerView& monthTicker,
                                const period::Slot& slot) {
    // Passing the number as the old value with 0 as the new one writes the front face directly,
    // without a flip or a sound.
    updateDateView(yearTicker, slot.first, 0, Changed::No);
    updateDateView(monthTicker, slot.second, 0, Changed::No);
}

// The flag stays as it was: a slider shown when the type changes is taken
// for shown, so the next tap tells the host it has closed and the host's
// content goes back up before a new slider opens.
void RaskTimePickView::discardSlider() {
    // The superview holds the slider too, so resetting the pointer alone would leave it on screen.
    if (slider_) slider_->removeFromSuperview();
    slider_.reset();
}

// Zero means "leave this face alone" for either value. A non-zero fromValue rewrites the visible
// front face; a non-zero toValue is written on the hidden back face and brought forward by the
// flip. Two equal values, such as the zero slots of an unknown type, change nothing.
void RaskTimePickView::updateDateView(sdk::FlipTickerView& ticker, int fromValue, int toValue, Changed changed) {
    if (fromValue == toValue) return;
    // A flip still running would exchange the faces under the new text.
    ticker.finishFlip();
    if (fromValue != 0) setFaceText(ticker.frontView(), base::format("%d", fromValue));
    if (toValue != 0) {
        // A ticker already showing the number neither turns nor sounds. The comparison relies on
        // finishFlip above, which settles which face is in front.
        if (base::text::intValue(frontText(ticker)) == toValue) return;
        setFaceText(ticker.backView(), base::format("%d", toValue));
    }
    if (changed == Changed::No) return;
    // flipToSlot passes 0 as the old value, so its positive numbers turn the ticker downwards.
    ticker.flip(toValue > fromValue ? sdk::FlipDirection::Down : sdk::FlipDirection::Up);
    VekTaAlertSoundPlayer::playSystemSound(kFlipSound, std::nullopt, false);
}

std::string RaskTimePickView::frontText(const sdk::FlipTickerView& ticker) {
    const TickView* face = faceOf(ticker.frontView());
    return face && face->text() ? face->text()->text() : std::string();
}

// Toggles the slider. The flag changes at once and not when the animation ends, so a quick second
// tap reverses the first.
void RaskTimePickView::tickerViewSelect(ui::Control&) {
    if (slideDidShow_) {
        // After a change of type there is no slider left to slide away.
        if (auto slider = slider_) {
            // Sent behind its siblings before it moves, so that it disappears under the strip
            // instead of sliding across it.
            if (auto parent = slider->superview()) parent->sendSubviewToBack(slider);
            // The slider is moved away but kept, so reopening it shows the range chosen before.
            // The block holds its own reference in case the picker drops the slider meanwhile.
            ui::View::animateWithDuration(kSlideDuration, [slider] {
                ui::Rect frame = slider->frame();
                frame.origin.y -= frame.size.height;
                slider->setFrame(frame);
            });
        }
        slideDidShow_ = false;
    } else {
        // Only months and quarters have a slider to open.
        if (timeType_ != period::kMonths && timeType_ != period::kQuarters) return;
        showSlider();
        // No slider could be made (a picker in no superview): nothing came
        // into view, so the host's content stays where it is.
        if (!slideDidShow_) return;
    }
    // Reached only when the state really changed, with the flag already holding the new state. A
    // host that no longer exists is skipped.
    if (auto host = delegate_.lock()) host->showSlideView(slideDidShow_);
}

void RaskTimePickView::searchBtnSelect(ui::Button& sender) {
    if (auto host = delegate_.lock()) host->searchBtnSelect(&sender);
}

void RaskTimePickView::showSlider() {
    // A slider kept from an earlier opening is reused with its chosen values; makeSlider may also
    // leave the pointer null.
    if (!slider_) makeSlider();
    if (!slider_) return;
    auto slider = slider_;
    // The completion holds the picker weakly, so a running animation does not keep a removed
    // picker alive.
    std::weak_ptr<RaskTimePickView> weak = sharedFromThis<RaskTimePickView>();
    ui::View::animateWithDuration(
        kSlideDuration,
        [slider] {
            ui::Rect frame = slider->frame();
            // Moves down by its own height from a position flush with the strip's bottom. For a
            // strip at y = 100 with height 50, the slider's bottom starts at 150 and its top ends
            // there.
            frame.origin.y += frame.size.height;
            slider->setFrame(frame);
            slider->setAlpha(1);
        },
        [weak](bool) {
            if (auto picker = weak.lock()) picker->animationStop();
        });
    // tickerViewSelect reads this flag straight after the call to learn whether a slider came up,
    // so it cannot wait for the completion.
    slideDidShow_ = true;
}

void RaskTimePickView::animationStop() {
    // The slider may have been closed or discarded while the animation ran; bringing it forward
    // then would put a hidden slider over the strip.
    if (!slideDidShow_ || !slider_) return;
    if (auto parent = slider_->superview()) parent->bringSubviewToFront(slider_);
}

void RaskTimePickView::makeSlider() {
    auto parent = superview();
    if (!parent) return;
    const bool months = timeType_ == period::kMonths;
    if (!months && timeType_ != period::kQuarters) return;
    // The frame and not the bounds, because the slider becomes a sibling of the picker and is
    // placed in the superview's coordinates.
    const ui::Rect strip = frame();
    registerInterfaceFilesIfNeeded();
    const auto objects = ui::NibRegistry::loadNibNamed(months ? kMonthSliderFileName : kQuarterSliderFileName);
    slider_ = objects.empty() ? nullptr : std::dynamic_pointer_cast<RangeSlider>(objects.front());
    if (!slider_) return;
    slider_->setFrame(
        {strip.origin.x, strip.origin.y + strip.size.height - kSliderHeight, strip.size.width, kSliderHeight});
    slider_->setName("slider");
    slider_->setBackgroundColor(ui::Color::rgb255(242, 242, 242));
    const float last = static_cast<float>(period::lastValue(timeType_));
    // Set only after loading, since initInternal puts the padding back to its default. Quarters
    // keep that default.
    if (months) slider_->setPadding(static_cast<float>(kMonthPadding));
    slider_->setMinimumValue(1);
    slider_->setMaximumValue(last);
    slider_->setSelectedMinimumValue(1);
    slider_->setSelectedMaximumValue(last);
    // Reports only when the finger lifts, so the tickers flip once per drag and not for every
    // value passed.
    slider_->setNeedUnitCheck(true);
    // These match the full range that initDateViews has put on the tickers, so the first report
    // flips only the end that was really moved.
    oldMinSlideValue_ = 1;
    oldMaxSlideValue_ = static_cast<int>(last);
    slider_->setAlpha(0);
    // Needs the frame and the padding set above, as the label positions are computed from both.
    addSliderLabels();
    // Starting below the picker hides the slider behind the strip until it slides out.
    parent->insertSubviewBelow(slider_, sharedFromThis<RaskTimePickView>());
    slider_->addTarget(sharedFromThis<RaskTimePickView>(), &RaskTimePickView::updateRangeLabel,
                       ui::ControlEvent::ValueChanged);
}

void RaskTimePickView::addSliderLabels() {
    const auto labels = period::sliderLabels(timeType_, period::today());
    const double width = slider_->bounds().size.width;
    const bool months = timeType_ == period::kMonths;
    const double count = static_cast<double>(labels.size());
    for (std::size_t r = 0; r < labels.size(); ++r) {
        // Five month labels leave four gaps. On a slider 320 points wide the second lies at 23 +
        // 274 / 4 = 91.5, exactly where the thumb stands for value 4. The four quarter labels
        // spread over three gaps instead: 25, 115, 205 and 295.
        const double centre = months ? slider_->padding() + static_cast<double>(r) * (width - 2 * slider_->padding()) / 4
                                     : kQuarterLabelInset + static_cast<double>(r) * (width - 2 * kQuarterLabelInset) / (count - 1);
        const ui::Size size = months ? ui::Size{12, 10} : ui::Size{40, 10};
        auto label = ui::Label::create({centre - size.width / 2, kSliderLabelCentreY - size.height / 2, size.width,
                                        size.height});
        label->setName("sliderLabel");
        label->setFont(ui::Font::systemFontOfSize(10));
        label->setBackgroundColor(ui::Color::clearColor());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setText(labels[r].text);
        label->setTextColor(sliderLabelColour(labels[r].currentYear));
        slider_->addSubview(label);
    }
}

void RaskTimePickView::flipToSlot(sdk::FlipTickerView& yearTicker, sdk::FlipTickerView& monthTicker,
                                  const period::Slot& slot) {
    // Month first: within one year only the month ticker turns.
    updateDateView(monthTicker, 0, slot.second, Changed::Yes);
    // Within the same year this call ends at the comparison with the front text, so the year
    // ticker stays still.
    updateDateView(yearTicker, 0, slot.first, Changed::Yes);
}

void RaskTimePickView::updateRangeLabel(RangeSlider& slider) {
    const int maximum = static_cast<int>(slider.selectedMaximumValue());
    const int minimum = static_cast<int>(slider.selectedMinimumValue());
    const period::Today today = period::today();
    // The slider also reports touches that moved nothing, so each end is compared with its last
    // value. In May of year 24, moving the maximum from 13 to 10 gives the slot (24, 2): the end
    // month flips from 5 to 2 and the year stays.
    if (maximum != oldMaxSlideValue_) {
        if (const auto slot = period::slotOf(timeType_, maximum, today)) flipToSlot(*end_year_, *end_month_, *slot);
    }
    if (minimum != oldMinSlideValue_) {
        if (const auto slot = period::slotOf(timeType_, minimum, today)) flipToSlot(*start_year_, *start_month_, *slot);
    }
    // Stored after both comparisons, as the base for the next report.
    oldMinSlideValue_ = minimum;
    oldMaxSlideValue_ = maximum;
}

std::optional<std::string> RaskTimePickView::textOfSelected(bool maximum) const {
    // Without a slider the chosen period is the one the tickers show: the
    // full range a new slider starts with (for days, 31 days ago to today).
    int value = maximum ? period::lastValue(timeType_) : period::firstValue(timeType_);
    if (slider_) value = static_cast<int>(maximum ? slider_->selectedMaximumValue() : slider_->selectedMinimumValue());
    // Uses the clock at the time of asking. For months without a slider, May of year 24 gives
    // 23年5月 as the beginning and 24年5月 as the end; an unknown type gives no text.
    return period::valueText(timeType_, value, period::today());
}

std::optional<std::string> RaskTimePickView::beginValues() const { return textOfSelected(false); }
std::optional<std::string> RaskTimePickView::endValues() const { return textOfSelected(true); }
