/*
 * Drives gesture recognisers with synthetic touches and checks the states their actions report.
 * TouchDriver sends touches at window points, the recognisers on the area or its button call the
 * matching handler of a shared Recorder, and the test reads what was recorded. Time moves through
 * loop.advance, so press durations and the gap that separates two taps are explicit steps.
 * Recorded states pile up within a test unless it clears them, so later counts include earlier
 * ones.
 */
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/tests/UiTest.h"
#include "platform/ui/views/Button.h"

namespace ui {
namespace {

using GestureTest = test::UiTest;

// One target for every kind of recogniser. Each handler appends the state at the moment of the
// call, so the vector holds the callbacks in order, while translation and scale keep just the
// value of the latest call.
struct Recorder {
    std::vector<GestureState> states;
    Point translation;
    double scale = 0;
    void tapped(TapGestureRecognizer& r) { states.push_back(r.state()); }
    void pressed(LongPressGestureRecognizer& r) { states.push_back(r.state()); }
    void swiped(SwipeGestureRecognizer& r) { states.push_back(r.state()); }
    void panned(PanGestureRecognizer& r) {
        states.push_back(r.state());
        translation = r.translationInView(r.view().get());
    }
    void pinched(PinchGestureRecognizer& r) {
        states.push_back(r.state());
        scale = r.scale();
    }
};

class GestureFixture : public GestureTest {
protected:
    GestureFixture() {
        // Covers x from 0 to 320 and y from 100 to 400 in the window. The touch points in the
        // tests are window points and must fall in that range to reach the area.
        area = View::create(Rect(0, 100, 320, 300));
        window->addSubview(area);
    }
    std::shared_ptr<View> area;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(GestureFixture, TapsCountSingleAndDoubleTaps) {
    auto single = TapGestureRecognizer::create(recorder, &Recorder::tapped);
    auto dbl = TapGestureRecognizer::create(recorder, &Recorder::tapped);
    dbl->setNumberOfTapsRequired(2);
    area->addGestureRecognizer(single);
    area->addGestureRecognizer(dbl);
    ASSERT_TRUE(TouchDriver::tap(Point(50, 150)));
    // The single tap fires at once; it does not wait to see whether a second tap follows.
    EXPECT_EQ(recorder->states.size(), 1u);
    ASSERT_TRUE(TouchDriver::tap(Point(52, 151)));  // quick second tap: tap count 2
    EXPECT_EQ(recorder->states.size(), 3u);           // the single tap fires again, the double once
    // The pause ends the tap sequence, so the next tap counts as a first one and adds one state: 3
    // + 1 = 4.
    loop.advance(1.0);
    TouchDriver::tap(Point(52, 151));  // too late to be a double tap
    EXPECT_EQ(recorder->states.size(), 4u);
    // A drag is no tap.
    TouchDriver::drag(Point(50, 150), Point(90, 150));
    EXPECT_EQ(recorder->states.size(), 4u);
    // Removed recognisers see nothing.
    area->removeGestureRecognizer(single);
    area->removeGestureRecognizer(dbl);
    TouchDriver::tap(Point(200, 300));
    EXPECT_EQ(recorder->states.size(), 4u);
}

TEST_F(GestureFixture, LongPressBeginsAfterTheDurationWithinTheMovementTolerance) {
    auto press = LongPressGestureRecognizer::create(recorder, &Recorder::pressed);
    press->setMinimumPressDuration(1.5);
    press->setAllowableMovement(30);
    area->addGestureRecognizer(press);
    auto touch = TouchDriver::down(Point(100, 200));
    // Stops just short of the 1.5 s, so nothing may be reported yet. The later step of 0.2 s
    // brings the total to 1.6 s.
    loop.advance(1.4);
    EXPECT_TRUE(recorder->states.empty());
    TouchDriver::move(touch, Point(120, 210));  // within 30 points
    loop.advance(0.2);
    EXPECT_EQ(recorder->states, (std::vector<GestureState>{GestureState::Began}));
    // Some 80 points from the start, far over the tolerance. The limit matters only before the
    // press begins, so this reports Changed instead of failing.
    TouchDriver::move(touch, Point(180, 210));
    TouchDriver::up(touch);
    EXPECT_EQ(recorder->states,
              (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Ended}));
    // Moving too far before the time fails it.
    recorder->states.clear();
    auto second = TouchDriver::down(Point(100, 200));
    // 40 points from the start is over the 30 allowed. The two seconds that follow would be long
    // enough for a press, so the missing state comes from the movement alone.
    TouchDriver::move(second, Point(140, 200));
    loop.advance(2);
    TouchDriver::up(second);
    EXPECT_TRUE(recorder->states.empty());
}

TEST_F(GestureFixture, SwipesRecogniseOnlyTheirDirections) {
    auto swipe = SwipeGestureRecognizer::create(recorder, &Recorder::swiped);
    // Directions are flags joined with |, so one recogniser can accept several.
    swipe->setDirection(SwipeDirection::Left | SwipeDirection::Down);
    area->addGestureRecognizer(swipe);
    // 100 points to the left with a drift of 5 downwards still counts as a swipe to the left.
    TouchDriver::drag(Point(200, 200), Point(100, 205));
    EXPECT_EQ(recorder->states.size(), 1u);
    TouchDriver::drag(Point(100, 200), Point(200, 200));  // right: not allowed
    TouchDriver::drag(Point(100, 200), Point(110, 200));  // too short
    TouchDriver::drag(Point(100, 150), Point(102, 250));  // down
    EXPECT_EQ(recorder->states.size(), 2u);
}

TEST_F(GestureFixture, PanReportsTranslationAndPinchReportsScale) {
    auto pan = PanGestureRecognizer::create(recorder, &Recorder::panned);
    area->addGestureRecognizer(pan);
    TouchDriver::drag(Point(100, 200), Point(160, 180), 4);
    ASSERT_GE(recorder->states.size(), 3u);
    EXPECT_EQ(recorder->states.front(), GestureState::Began);
    EXPECT_EQ(recorder->states.back(), GestureState::Ended);
    // From (100, 200) to (160, 180) is 60 to the right and 20 up, negative because y grows
    // downwards.
    EXPECT_EQ(recorder->translation, Point(60, -20));
    // Taken off before the pinch starts, so the pan cannot add its own states to the recorder both
    // share.
    area->removeGestureRecognizer(pan);

    recorder->states.clear();
    auto pinch = PinchGestureRecognizer::create(recorder, &Recorder::pinched);
    area->addGestureRecognizer(pinch);
    TouchDriver::pinch(Point(160, 250), 100, 200);
    EXPECT_EQ(recorder->states.front(), GestureState::Began);
    EXPECT_EQ(recorder->states.back(), GestureState::Ended);
    // The scale is the final distance between the fingers over the first: 200 / 100 = 2.
    EXPECT_DOUBLE_EQ(recorder->scale, 2.0);
}

TEST_F(GestureFixture, ARecognisedGestureCancelsTheViewsTouchesButNotAButtonsTap) {
    auto tap = TapGestureRecognizer::create(recorder, &Recorder::tapped);
    area->addGestureRecognizer(tap);
    auto button = Button::create(Rect(0, 0, 100, 44));
    // The button lies inside the area, so a tap on it is also one that the area's recogniser could
    // claim.
    area->addSubview(button);
    int presses = 0, cancels = 0;
    button->addAction("tap", [&](Control&, const Event*) { ++presses; }, ControlEvent::TouchUpInside);
    button->addAction("cancel", [&](Control&, const Event*) { ++cancels; }, ControlEvent::TouchCancel);
    // An ancestor's single tap does not steal the button's tap.
    ASSERT_TRUE(TouchDriver::tap(*button));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(recorder->states.empty());
    // A recogniser on the button itself wins and cancels the control's touch.
    loop.advance(1);
    auto own = TapGestureRecognizer::create(recorder, &Recorder::tapped);
    button->addGestureRecognizer(own);
    ASSERT_TRUE(TouchDriver::tap(*button));
    // Still 1 from the first tap: the second one ended in TouchCancel, not TouchUpInside.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(cancels, 1);
    // Both recognisers report to this recorder, so a single state means that just one of them
    // fired.
    EXPECT_EQ(recorder->states.size(), 1u);
}

// Accepts only touches to the right of x = 160 in the window.
struct RefusingDelegate : GestureRecognizerDelegate {
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch& touch) override {
        return touch.locationInWindow().x > 160;
    }
};

TEST_F(GestureFixture, TheDelegateCanRefuseTouches) {
    auto tap = TapGestureRecognizer::create(recorder, &Recorder::tapped);
    // Held by the test until its end, so the delegate outlives both taps whether or not the
    // recogniser keeps it alive.
    auto delegate = std::make_shared<RefusingDelegate>();
    tap->setDelegate(delegate);
    area->addGestureRecognizer(tap);
    TouchDriver::tap(Point(100, 200));
    EXPECT_TRUE(recorder->states.empty());
    loop.advance(1);
    TouchDriver::tap(Point(200, 200));
    EXPECT_EQ(recorder->states.size(), 1u);
}

}  // namespace
}  // namespace ui
