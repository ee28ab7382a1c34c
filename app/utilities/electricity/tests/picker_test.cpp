/*
 * Checks the period picker in three layers: the date arithmetic on its own, the picker with its
 * tickers and host, and the range slider on its own. The arithmetic turns a slider position and a
 * given day into a year with a month or quarter, and into the texts shown. In the picker tests a
 * tap on the tickers opens a slider, a drag changes its values, and once the finger lifts the
 * tickers and the begin and end texts follow. The picker tests start with the clock at 14 May
 * 2015, on which their expected periods depend.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/util/VekTaAddition.h"
#include "app/utilities/electricity/picker/PeriodMath.h"
#include "app/utilities/electricity/picker/RangeSlider.h"
#include "app/utilities/electricity/picker/RaskTimePickView.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "platform/sdk/flip/FlipTickerView.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Label.h"

namespace {

using electricity_test::ElectricityTest;
using period::Slot;
using period::SliderLabel;

// The year is reduced to two digits as a plain number, so 2015 gives 15 but 2009 gives 9; any
// leading zero has to come from the code that writes the text. The day is fixed at the 14th, which
// exists in each month.
period::Today todayIn(int year, int month) {
    return period::Today{year % 100, month, *VekTaAddition::dateWithYear(year, month, 14, 12)};
}

// Pulls one field out of the labels, so that a whole row can be compared in one expectation, order
// and count included.
std::vector<std::string> textsOf(const std::vector<SliderLabel>& labels) {
    std::vector<std::string> texts;
    for (const auto& label : labels) texts.push_back(label.text);
    return texts;
}

std::vector<bool> currentYearOf(const std::vector<SliderLabel>& labels) {
    std::vector<bool> flags;
    for (const auto& label : labels) flags.push_back(label.currentYear);
    return flags;
}

// The slider runs from 1, this month a year ago, to 13, this month, and has a label at each third
// value: 1, 4, 7, 10 and 13. For May that gives 05, 08, 11, 02 and 05.
TEST(PeriodMathTest, MonthsRunFromThisMonthOfLastYearToThisMonth) {
    struct Case {
        int month;
        period::Period initial;
        std::vector<std::string> labels;
        // Expected currentYear flags, one per label. They turn true at the first label past the
        // new year: for May that is 02, while for January just the last label qualifies.
        std::vector<bool> blue;
        std::string first;
        std::string last;
    };
    const std::vector<Case> cases = {
        {5, {{14, 5}, {15, 5}}, {"05", "08", "11", "02", "05"}, {false, false, false, true, true}, "14年5月", "15年5月"},
        {12, {{14, 12}, {15, 12}}, {"12", "03", "06", "09", "12"}, {false, true, true, true, true}, "14年12月",
         "15年12月"},
        {1, {{14, 1}, {15, 1}}, {"01", "04", "07", "10", "01"}, {false, false, false, false, true}, "14年1月", "15年1月"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        const auto today = todayIn(2015, c.month);
        EXPECT_EQ(period::initialPeriod(period::kMonths, today), c.initial);
        const auto labels = period::sliderLabels(period::kMonths, today);
        EXPECT_EQ(textsOf(labels), c.labels);
        EXPECT_EQ(currentYearOf(labels), c.blue);
        EXPECT_EQ(period::valueText(period::kMonths, 1, today), c.first);
        EXPECT_EQ(period::valueText(period::kMonths, 13, today), c.last);
    }
    // Two months back in May stays in this year; in February it crosses back.
    EXPECT_EQ(period::monthSlot(11, todayIn(2015, 5)), (Slot{15, 3}));
    EXPECT_EQ(period::monthSlot(11, todayIn(2015, 2)), (Slot{14, 12}));
}

// The four positions end with the last quarter that is over, and begin three quarters before it.
TEST(PeriodMathTest, QuartersRunFromLastYearsQuarterToTheLastCompletedOne) {
    struct Case {
        int month;
        period::Period initial;
        std::vector<std::string> labels;
        std::vector<bool> blue;
    };
    const std::vector<Case> cases = {
        {5, {{14, 2}, {15, 1}}, {"14年2季", "14年3季", "14年4季", "15年1季"}, {false, false, false, true}},
        {2, {{14, 1}, {14, 4}}, {"14年1季", "14年2季", "14年3季", "14年4季"}, {false, false, false, false}},
        {11, {{14, 4}, {15, 3}}, {"14年4季", "15年1季", "15年2季", "15年3季"}, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        const auto today = todayIn(2015, c.month);
        EXPECT_EQ(period::initialPeriod(period::kQuarters, today), c.initial);
        const auto labels = period::sliderLabels(period::kQuarters, today);
        EXPECT_EQ(textsOf(labels), c.labels);
        EXPECT_EQ(currentYearOf(labels), c.blue);
        // The slider's two ends must name the same quarters as the initial period; otherwise the
        // tickers would change meaning as soon as the slider opened.
        EXPECT_EQ(period::quarterSlot(1, today), c.initial.start);
        EXPECT_EQ(period::quarterSlot(4, today), c.initial.end);
    }
}

TEST(PeriodMathTest, AYearEndingInNineIsWrittenWithTwoDigitsInTheTexts) {
    const auto today = todayIn(2009, 5);
    EXPECT_EQ(today.yy, 9);
    EXPECT_EQ(period::valueText(period::kMonths, 13, today), "09年5月");
    EXPECT_EQ(period::valueText(period::kQuarters, 4, today), "09年1季");
    // Here the nine comes from going back a year from 2010, so the padding must also hold for a
    // computed year. The month stays unpadded, as in "5月".
    EXPECT_EQ(period::valueText(period::kMonths, 1, todayIn(2010, 5)), "09年5月");
    // A type with no meaning here gives an empty optional, not an empty text.
    EXPECT_EQ(period::valueText(7, 1, today), std::nullopt);
    EXPECT_EQ(period::unitNames(7).has_value(), false);
}

// Records what the picker tells its host.
class PickerHost : public RaskTimePickViewDelegate {
public:
    void showSlideView(bool shown) override { shown_.push_back(shown); }
    void searchBtnSelect(ui::Button* sender) override { senders_.push_back(sender); }
    // Calls are appended, so comparing the whole list checks their order and number as well as
    // their values.
    std::vector<bool> shown_;
    // Plain pointers, compared for identity and not used to reach the button.
    std::vector<ui::Button*> senders_;
};

class PeriodPickerTest : public ElectricityTest {
protected:
    void SetUp() override {
        ElectricityTest::SetUp();
        // Set before the picker is created, since its tickers show a period counted from the
        // current date as soon as it exists.
        loop.setNow(*VekTaAddition::dateWithYear(2015, 5, 14, 10));
        // The slider is added to the picker's superview, not to the picker, so the tests need a
        // parent whose subviews they can inspect.
        container = ui::View::create({0, 0, 320, 568});
        window->addSubview(container);
        picker = RaskTimePickView::initWithFrame({0, 100, 320, RaskTimePickView::kHeight});
        host = std::make_shared<PickerHost>();
        picker->setDelegate(host);
        container->addSubview(picker);
    }

    // Order is start then end, with the larger unit first. The accessor names fit the month type;
    // for days the same four tickers hold month and day, so 13 April to 14 May reads 4, 13, 5, 14.
    std::vector<std::string> tickerTexts() const {
        return {RaskTimePickView::frontText(*picker->start_year()), RaskTimePickView::frontText(*picker->start_month()),
                RaskTimePickView::frontText(*picker->end_year()), RaskTimePickView::frontText(*picker->end_month())};
    }

    // Opens the slider and lets its slide finish.
    void openSlider() {
        ASSERT_TRUE(ui::TouchDriver::tap(*picker->tickerArea()));
        // A little longer than the slide itself, so that whatever the picker does at its end has
        // also happened.
        loop.advance(RaskTimePickView::kSlideDuration + 0.1);
        ASSERT_NE(picker->slider(), nullptr);
    }

    // Where a slider value's thumb sits on the screen.
    ui::Point thumbPoint(double value) const {
        // Needs an open slider. The null target converts the point to window coordinates, which
        // the touch driver works in.
        auto slider = picker->slider();
        return slider->convertPointToView({slider->xForValue(value), RangeSlider::kTrackCentreY}, nullptr);
    }

    std::shared_ptr<ui::View> container;
    std::shared_ptr<RaskTimePickView> picker;
    std::shared_ptr<PickerHost> host;
};

TEST_F(PeriodPickerTest, TheMonthPickerShowsLastYearsMonthToThisMonthAndTheSliderGivesItsTexts) {
    EXPECT_EQ(picker->timeType(), period::kMonths);
    EXPECT_EQ(tickerTexts(), (std::vector<std::string>{"14", "5", "15", "5"}));
    EXPECT_EQ(picker->start_yearName()->text(), "年");
    EXPECT_EQ(picker->end_monthName()->text(), "月");
    // The slider does not exist until the first tap, so the texts checked next have to come from
    // the period without it.
    EXPECT_EQ(picker->slider(), nullptr);
    // Before the slider is opened the texts name the period on the tickers.
    EXPECT_EQ(picker->beginValues(), "14年5月");
    EXPECT_EQ(picker->endValues(), "15年5月");

    openSlider();
    EXPECT_EQ(picker->beginValues(), "14年5月");
    EXPECT_EQ(picker->endValues(), "15年5月");
    auto slider = picker->slider();
    EXPECT_EQ(slider->padding(), 23);
    // With this on, the slider reports a change when the finger lifts and not during the drag,
    // which the flip tests depend on.
    EXPECT_TRUE(slider->needUnitCheck());
    std::vector<std::string> labels;
    // Collects the labels in the order they were added, which here is also left to right.
    for (const auto& sub : slider->subviews()) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(sub)) labels.push_back(label->text());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"05", "08", "11", "02", "05"}));
    // No flip and no sound for the initial period.
    EXPECT_EQ(flipSoundsPlayed(), 0);
    EXPECT_TRUE(picker->end_month()->flips().empty());
}

// The picker comes from its interface file, and each type's slider is the
// first object of that type's slider file, loaded without an owner.
TEST_F(PeriodPickerTest, ThePickerAndEachTypesSliderComeFromTheirInterfaceFiles) {
    struct Case {
        int type;
        const char* file;
    };
    for (const Case& c : {Case{period::kMonths, RaskTimePickView::kMonthSliderFileName},
                          Case{period::kQuarters, RaskTimePickView::kQuarterSliderFileName}}) {
        SCOPED_TRACE(c.file);
        auto loaded = RaskTimePickView::loadFromNib();
        ASSERT_NE(loaded, nullptr);
        std::vector<ui::Responder*> owners;
        ui::NibRegistry::add(c.file, [&owners](ui::Responder* owner) {
            owners.push_back(owner);
            auto slider = RangeSlider::initWithFrame({0, 0, RaskTimePickView::kWidth, RaskTimePickView::kSliderHeight});
            slider->setTag(42);
            return std::vector<std::shared_ptr<ui::View>>{slider};
        });
        // Removes the registration at the end of each pass, even when an assertion leaves the test
        // early. It is declared after the owners list and so destroyed before it, which matters
        // because the builder holds a reference to that list.
        struct Forget {
            const char* file;
            ~Forget() { ui::NibRegistry::remove(file); }
        } forget{c.file};
        loaded->setFrame({0, 100, 320, RaskTimePickView::kHeight});
        loaded->setDelegate(host);
        // The loaded picker takes the old one's place and its frame, and the member is pointed at
        // it, because openSlider taps whatever the member holds.
        picker->removeFromSuperview();
        container->addSubview(loaded);
        picker = loaded;
        // The type has to be set before the slider opens, as it decides which file the slider is
        // loaded from.
        picker->setTimeType(c.type);
        openSlider();
        EXPECT_EQ(picker->slider()->tag(), 42);
        // One null entry: the file was loaded exactly once, and without an owner.
        EXPECT_EQ(owners, std::vector<ui::Responder*>{nullptr});
    }
}

TEST_F(PeriodPickerTest, ATapOnTheTickersSlidesTheSliderOutBelowThePickerAndASecondTapBack) {
    openSlider();
    auto slider = picker->slider();
    EXPECT_TRUE(picker->slideDidShow());
    EXPECT_EQ(slider->superview(), container);
    // The picker's top is at 100 and the slider comes to rest at 150, across the full width.
    EXPECT_EQ(slider->frame(), ui::Rect(0, 150, 320, RaskTimePickView::kSliderHeight));
    EXPECT_EQ(slider->alpha(), 1);
    // Brought to the front once the slide has finished.
    EXPECT_EQ(container->subviews().back(), slider);
    EXPECT_EQ(host->shown_, std::vector<bool>{true});

    ASSERT_TRUE(ui::TouchDriver::tap(*picker->tickerArea()));
    loop.advance(RaskTimePickView::kSlideDuration + 0.1);
    EXPECT_FALSE(picker->slideDidShow());
    // Closed, the slider is kept and not removed. It rests at 95, five points above the picker's
    // top, and as the first subview it lies behind everything else in the container.
    EXPECT_EQ(slider->frame().origin.y, 95);
    EXPECT_EQ(container->subviews().front(), slider);
    EXPECT_EQ(host->shown_, (std::vector<bool>{true, false}));

    ASSERT_TRUE(ui::TouchDriver::tap(*picker->searchButton()));
    // The host is handed the query button as the sender.
    EXPECT_EQ(host->senders_, std::vector<ui::Button*>{picker->searchButton().get()});
}

TEST_F(PeriodPickerTest, MovingTheEndThumbFromThirteenToElevenFlipsOnlyTheEndMonthOnceTheFingerLifts) {
    openSlider();
    auto touch = ui::TouchDriver::down(thumbPoint(13));
    // Moves one value at a time, so that a picker reacting to moves would have turned the ticker
    // twice.
    ui::TouchDriver::move(touch, thumbPoint(12));
    ui::TouchDriver::move(touch, thumbPoint(11));
    // Nothing turns while the finger is down.
    EXPECT_EQ(picker->slider()->selectedMaximumValue(), 11);
    EXPECT_TRUE(picker->end_month()->flips().empty());
    ui::TouchDriver::up(touch);
    loop.advance(1.0);

    // From 13 to 11 is May to March of the same year, so the month is the one ticker with a new
    // text. The single flip also shows that 12 was skipped, not shown on the way.
    EXPECT_EQ(picker->end_month()->flips().size(), 1u);
    EXPECT_TRUE(picker->end_year()->flips().empty());
    EXPECT_TRUE(picker->start_month()->flips().empty());
    EXPECT_TRUE(picker->start_year()->flips().empty());
    EXPECT_EQ(tickerTexts(), (std::vector<std::string>{"14", "5", "15", "3"}));
    EXPECT_EQ(flipSoundsPlayed(), 1);
    EXPECT_EQ(picker->oldMaxSlideValue(), 11);
    EXPECT_EQ(picker->endValues(), "15年3月");

    // Back past the new year: both end tickers turn, one sound each.
    touch = ui::TouchDriver::down(thumbPoint(11));
    // Position 7 is November 2014, so year and month both change. With the one sound from before,
    // the two new flips make three.
    ui::TouchDriver::move(touch, thumbPoint(7));
    ui::TouchDriver::up(touch);
    loop.advance(1.0);
    EXPECT_EQ(tickerTexts(), (std::vector<std::string>{"14", "5", "14", "11"}));
    EXPECT_EQ(picker->end_year()->flips().size(), 1u);
    EXPECT_EQ(flipSoundsPlayed(), 3);
}

TEST_F(PeriodPickerTest, TheDayTypeHasNoSliderAndATapOnItsTickersDoesNothing) {
    picker->setTimeType(period::kDays);
    EXPECT_EQ(picker->start_yearName()->text(), "月");
    EXPECT_EQ(picker->start_monthName()->text(), "日");
    // 31 days before 14 May is 13 April.
    EXPECT_EQ(tickerTexts(), (std::vector<std::string>{"4", "13", "5", "14"}));
    EXPECT_EQ(picker->beginValues(), "4月13日");
    EXPECT_EQ(picker->endValues(), "5月14日");

    ASSERT_TRUE(ui::TouchDriver::tap(*picker->tickerArea()));
    loop.advance(1.0);
    // The tap does reach the ticker area, but with no slider to show the picker keeps its state
    // and the host hears nothing.
    EXPECT_EQ(picker->slider(), nullptr);
    EXPECT_FALSE(picker->slideDidShow());
    EXPECT_TRUE(host->shown_.empty());

    // An unknown type gives no texts, while the captions stay as the day type left them.
    picker->setTimeType(9);
    EXPECT_EQ(picker->beginValues(), std::nullopt);
    EXPECT_EQ(picker->start_yearName()->text(), "月");
}

TEST_F(PeriodPickerTest, ANewTypeDiscardsTheSliderAndTheNextOneHasTheFullRangeOfQuarters) {
    openSlider();
    picker->setTimeType(period::kQuarters);
    EXPECT_EQ(picker->slider(), nullptr);
    EXPECT_EQ(tickerTexts(), (std::vector<std::string>{"14", "2", "15", "1"}));
    EXPECT_EQ(picker->start_monthName()->text(), "季");
    EXPECT_EQ(picker->beginValues(), "14年2季");
    EXPECT_EQ(picker->endValues(), "15年1季");
    // The discarded slider still counts as shown: the next tap tells the
    // host it has closed, so the host's content goes back up first.
    EXPECT_TRUE(picker->slideDidShow());
    ASSERT_TRUE(ui::TouchDriver::tap(*picker->tickerArea()));
    loop.advance(RaskTimePickView::kSlideDuration + 0.1);
    EXPECT_FALSE(picker->slideDidShow());
    EXPECT_EQ(picker->slider(), nullptr);
    EXPECT_EQ(host->shown_, (std::vector<bool>{true, false}));
    // This tap builds the new slider, with the range 1 to 4 of the quarters and not the 13
    // positions of the months.
    openSlider();
    EXPECT_EQ(host->shown_, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(picker->slider()->minimumValue(), 1);
    EXPECT_EQ(picker->slider()->maximumValue(), 4);
    EXPECT_EQ(picker->slider()->padding(), RangeSlider::kDefaultPadding);
    EXPECT_EQ(picker->beginValues(), "14年2季");
    EXPECT_EQ(picker->endValues(), "15年1季");
}

// In January the month before the tickers' start is no month at all: the
// texts still name the period shown, for every type.
TEST_F(PeriodPickerTest, WithoutASliderTheTextsNameThePeriodOnTheTickersInJanuaryToo) {
    loop.setNow(*VekTaAddition::dateWithYear(2015, 1, 14, 10));
    // The type is already months; setting it again is what makes the picker take up the new date.
    picker->setTimeType(period::kMonths);
    EXPECT_EQ(tickerTexts(), (std::vector<std::string>{"14", "1", "15", "1"}));
    EXPECT_EQ(picker->beginValues(), "14年1月");
    EXPECT_EQ(picker->endValues(), "15年1月");
    picker->setTimeType(period::kQuarters);
    // In January the last completed quarter is the fourth of 2014, so both ends lie in the year
    // before.
    EXPECT_EQ(tickerTexts(), (std::vector<std::string>{"14", "1", "14", "4"}));
    EXPECT_EQ(picker->beginValues(), "14年1季");
    EXPECT_EQ(picker->endValues(), "14年4季");
}

// A picker in no superview has nowhere to put its slider: a tap opens
// nothing and the host, told nothing, keeps its content in place.
TEST_F(PeriodPickerTest, ATapThatCanMakeNoSliderTellsTheHostNothing) {
    picker->removeFromSuperview();
    auto area = picker->tickerArea();
    // Out of the window the picker cannot be hit by a touch, so the action is sent to the control
    // directly.
    area->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(picker->slider(), nullptr);
    EXPECT_FALSE(picker->slideDidShow());
    EXPECT_TRUE(host->shown_.empty());
}

class RangeSliderTest : public ElectricityTest {
protected:
    void SetUp() override {
        ElectricityTest::SetUp();
        slider = RangeSlider::initWithFrame({0, 200, 320, 55});
        // The range -3 to 3 includes negative values, which the rounding test needs, and starts
        // with the thumbs at its two ends.
        slider->setPadding(20);
        slider->setMinimumValue(-3);
        slider->setMaximumValue(3);
        slider->setSelectedMinimumValue(-3);
        slider->setSelectedMaximumValue(3);
        window->addSubview(slider);
        // Places the thumbs on their values before the first touch, since touches are matched
        // against the thumbs' frames.
        slider->layoutIfNeeded();
        slider->addAction("count", [this](ui::Control&, const ui::Event*) { ++changes; }, ui::ControlEvent::ValueChanged);
    }
    // Gives window coordinates: the slider starts at x 0 and y 200, so just the height needs
    // shifting. The offsets are counted from the thumb's centre.
    ui::Point at(double value, double dx = 0, double dy = 0) const {
        return {slider->xForValue(value) + dx, 200 + RangeSlider::kTrackCentreY + dy};
    }
    // One down, one move and one up, so the thumb jumps to its target without passing the values
    // between.
    void drag(ui::Point from, ui::Point to) {
        auto touch = ui::TouchDriver::down(from);
        ui::TouchDriver::move(touch, to);
        ui::TouchDriver::up(touch);
    }

    std::shared_ptr<RangeSlider> slider;
    int changes = 0;
};

TEST_F(RangeSliderTest, ThumbsStopOneValueShortOfEachOther) {
    drag(at(-3), at(3));
    // Aimed at 3, the lower thumb stops at 2 because the upper one stands on 3. The next drag
    // pulls the upper thumb to -3, but with the lower one on 2 it cannot leave 3.
    EXPECT_EQ(slider->selectedMinimumValue(), 2);
    EXPECT_EQ(slider->minThumb()->center().x, slider->xForValue(2));
    drag(at(3), at(-3));
    EXPECT_EQ(slider->selectedMaximumValue(), 3);
    // 2.6 rounds back to 3, so a short pull changes nothing either.
    drag(at(3), at(2.6));
    EXPECT_EQ(slider->selectedMaximumValue(), 3);
    EXPECT_DOUBLE_EQ(slider->track()->frame().origin.x, slider->xForValue(2));
}

TEST_F(RangeSliderTest, ValuesRoundToWholeNumbersWithHalvesAwayFromZero) {
    drag(at(-3), at(-1.5));
    // Rounding halves upwards would give -1 here, and cutting off the fraction would give 1 for
    // the next drag. The pair together shows that halves go away from zero on both sides.
    EXPECT_EQ(slider->selectedMinimumValue(), -2);
    drag(at(3), at(1.5));
    EXPECT_EQ(slider->selectedMaximumValue(), 2);
    drag(at(2), at(0.4));
    EXPECT_EQ(slider->selectedMaximumValue(), 0);
    // Once the finger lifts the thumbs sit on their values.
    EXPECT_EQ(slider->maxThumb()->center().x, slider->xForValue(0));
}

TEST_F(RangeSliderTest, AThumbAnswersTouchesInItsWidenedFrameOnly) {
    // The setter only stores; the next layout puts the thumb on the value.
    slider->setSelectedMaximumValue(1);
    slider->setNeedsLayout();
    slider->layoutIfNeeded();
    const double half = RangeSlider::kThumbSize / 2;
    // 14 points right of its frame and 24 below still holds the thumb.
    drag(at(1, half + 14, half + 24), at(-1, half + 14, half + 24));
    EXPECT_EQ(slider->selectedMaximumValue(), -1);
    // 16 points right of it does not.
    drag(at(-1, half + 16, 0), at(1, half + 16, 0));
    EXPECT_EQ(slider->selectedMaximumValue(), -1);
    EXPECT_EQ(slider->selectedMinimumValue(), -3);
}

TEST_F(RangeSliderTest, AChangeIsReportedOnEveryMoveOrOnlyWhenTheFingerLiftsWithUnitCheck) {
    auto touch = ui::TouchDriver::down(at(3));
    ui::TouchDriver::move(touch, at(2));
    ui::TouchDriver::move(touch, at(1));
    // One report for each move, and lifting the finger adds none.
    EXPECT_EQ(changes, 2);
    ui::TouchDriver::up(touch);
    EXPECT_EQ(changes, 2);

    slider->setNeedUnitCheck(true);
    changes = 0;
    // The upper thumb was left on 1 by the first part, so this drag picks it up there.
    touch = ui::TouchDriver::down(at(1));
    ui::TouchDriver::move(touch, at(0));
    ui::TouchDriver::move(touch, at(-1));
    EXPECT_EQ(changes, 0);
    // The two moves are folded into a single report, sent on lifting.
    ui::TouchDriver::up(touch);
    EXPECT_EQ(changes, 1);
}

TEST_F(RangeSliderTest, WithBothThumbsUnderTheFingerTheFirstMovesWayDecides) {
    slider->setSelectedMinimumValue(0);
    // The setter only stores; the next layout puts the thumb on the value.
    slider->setSelectedMaximumValue(1);
    slider->setNeedsLayout();
    slider->layoutIfNeeded();
    // Halfway between neighbouring values, where the widened frames of both thumbs overlap.
    const ui::Point between = {(slider->xForValue(0) + slider->xForValue(1)) / 2, at(0).y};
    auto touch = ui::TouchDriver::down(between);
    // Touching down marks both thumbs as held; the choice is put off until there is a direction.
    EXPECT_TRUE(slider->minThumbOn());
    EXPECT_TRUE(slider->maxThumbOn());
    // Goes right by three values from the middle, beyond the end of the track. Rightwards picks
    // the upper thumb, which stops at the maximum of 3, and the lower one stays on 0.
    ui::TouchDriver::move(touch, {between.x + 3 * (slider->xForValue(1) - slider->xForValue(0)), between.y});
    ui::TouchDriver::up(touch);
    EXPECT_EQ(slider->selectedMinimumValue(), 0);
    EXPECT_EQ(slider->selectedMaximumValue(), 3);
}

}  // namespace
