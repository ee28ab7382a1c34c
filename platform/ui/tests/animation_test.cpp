/*
 * Runs view, layer and transaction animations against a clock that moves when the test advances
 * it. New property values are read back straight after they are set, while completions and stop
 * callbacks are expected once the clock has passed the duration. Several tests then read the
 * shared AnimationLog, filtered by the source of the animation, to see which name, duration or
 * transition was recorded. A step just short of the end followed by one just past it pins down
 * when a callback runs.
 */
#include "platform/ui/animation/Transaction.h"
#include "platform/ui/tests/UiTest.h"
#include "platform/ui/views/View.h"

namespace ui {
namespace {

using AnimationTest = test::UiTest;

TEST_F(AnimationTest, EndValuesHoldAtOnceAndTheCompletionWaitsForTheClock) {
    auto view = View::create(Rect(0, 0, 100, 100));
    window->addSubview(view);
    std::vector<std::string> done;
    View::animateWithDuration(0.3, [&] { view->setFrame(Rect(0, 200, 100, 100)); },
                              [&](bool finished) { done.push_back(finished ? "first" : "first-unfinished"); });
    View::animateWithDuration(0.3, [&] { view->setAlpha(0.5); }, [&](bool) { done.push_back("second"); });
    EXPECT_EQ(view->frame(), Rect(0, 200, 100, 100));
    EXPECT_EQ(view->alpha(), 0.5);
    // The count is per animation, not per view, so two overlapping animations of one view give 2.
    EXPECT_EQ(view->animationsInFlight(), 2);
    // The clock stands at 0.29 of 0.3 seconds here and reaches 0.31 with the next step. Both
    // animations fall due at the same moment, so the expected order also shows that ties complete
    // in the order they were started.
    loop.advance(0.29);
    EXPECT_TRUE(done.empty());
    loop.advance(0.02);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(view->animationsInFlight(), 0);
}

TEST_F(AnimationTest, DelaysChainsAndZeroDurationsCompleteInOrder) {
    auto view = View::create(Rect(0, 0, 10, 10));
    std::vector<double> times;
    auto start = loop.now();
    // The first number is the duration and the second the delay, so this completion is due at 0.1
    // + 0.2 = 0.3 seconds.
    View::animateWithDuration(0.2, 0.1, animation_option::kCurveEaseOut, [&] { view->setCenter(Point(5, 5)); },
                              [&](bool) {
                                  times.push_back(loop.now() - start);
                                  View::animateWithDuration(0.01, [] {}, [&](bool) { times.push_back(loop.now() - start); });
                              });
    View::animateWithDuration(0, [] {}, [&](bool) { times.push_back(loop.now() - start); });
    // This does not carry the clock on to the delayed animation: the zero-duration completion
    // alone has run, at offset 0, although it was started second.
    loop.runUntilIdle();
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0], 0);
    // One long step still runs each callback at its own due time. The clock reads 0.3 in the
    // first, and the animation started inside it ends at 0.3 + 0.01 = 0.31; neither callback sees
    // the full second.
    loop.advance(1);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1], 0.3, 1e-6);  // dates carry ~1e-7 s of precision
    EXPECT_NEAR(times[2], 0.31, 1e-6);
    // Endless repeats never complete.
    bool repeated = false;
    View::animateWithDuration(0.1, 0, animation_option::kRepeat, [] {}, [&](bool) { repeated = true; });
    loop.advance(10);
    EXPECT_FALSE(repeated);
}

struct AnimationOwner {
    std::vector<std::string> stops;
};

TEST_F(AnimationTest, BeginCommitCallsTheDidStopOfALiveDelegateOnly) {
    auto view = View::create(Rect(0, 0, 10, 10));
    window->addSubview(view);
    auto owner = std::make_shared<AnimationOwner>();
    // The setters are static and take no animation handle, so they have to stand between begin and
    // commit to apply to this one.
    auto run = [&](const std::string& name) {
        View::beginAnimations(name, std::string("ctx"));
        View::setAnimationDuration(0.5);
        View::setAnimationCurve(AnimationCurve::EaseInOut);
        View::setAnimationDelegate(owner);
        // The callback holds the owner weakly, or it would keep alive the very delegate whose loss
        // is checked below. The any_cast needs the exact stored type, which is why the context is
        // passed as a std::string and not as a literal.
        View::setAnimationDidStopCallback([weak = std::weak_ptr<AnimationOwner>(owner)](const std::string& id, bool finished,
                                                                                        const std::any& context) {
            if (auto o = weak.lock()) o->stops.push_back(id + ":" + std::any_cast<std::string>(context) + (finished ? ":done" : ""));
        });
        View::setAnimationTransition(AnimationTransition::CurlUp, view, true);
        view->setFrame(Rect(0, 0, 20, 20));
        View::commitAnimations();
    };
    run("curl");
    EXPECT_EQ(view->frame().size, Size(20, 20));
    loop.advance(0.5);
    EXPECT_EQ(owner->stops, (std::vector<std::string>{"curl:ctx:done"}));
    auto records = AnimationLog::shared().recordsOf(AnimationRecord::Source::ViewCommit);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "curl");
    EXPECT_EQ(records[0].transition, "curlUp");
    EXPECT_EQ(records[0].duration, 0.5);
    EXPECT_EQ(records[0].view.lock(), view);
    // Taken before the reset so that expiry can be checked afterwards. It also proves that an
    // animation in flight holds no strong reference to its delegate.
    std::weak_ptr<AnimationOwner> weak = owner;
    run("uncurl");
    owner.reset();
    loop.advance(1);  // the delegate went: nothing is called, nothing crashes
    EXPECT_TRUE(weak.expired());
}

TEST_F(AnimationTest, TransitionsAreRecordedAndSwapViews) {
    auto container = View::create(Rect(0, 0, 100, 100));
    auto from = View::create(), to = View::create();
    container->addSubview(View::create());
    container->addSubview(from);
    bool done = false;
    View::transitionFromView(from, to, 0.4, animation_option::kTransitionCrossDissolve, [&](bool) { done = true; });
    // The swap is finished when the call returns, with the clock unmoved; the completion alone
    // waits for the 0.4 seconds.
    EXPECT_EQ(container->subviews()[1], to);
    EXPECT_EQ(from->superview(), nullptr);
    auto records = AnimationLog::shared().recordsOf(AnimationRecord::Source::ViewTransition);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].transition, "crossDissolve");
    loop.advance(0.4);
    EXPECT_TRUE(done);
}

TEST_F(AnimationTest, LayerAnimationsAreRecordedAndStopOnTheClock) {
    auto view = View::create(Rect(0, 0, 10, 10));
    std::vector<std::string> stops;
    auto fade = LayerAnimation::transition(transition::kPush, transition::kFromTop, 0.3);
    fade.onStop = [&](bool finished) { stops.push_back(finished ? "push:done" : "push:stopped"); };
    view->layer().addAnimation(fade, "animation");
    EXPECT_EQ(view->layer().animationKeys(), (std::vector<std::string>{"animation"}));
    // Animations added to the layer count towards the view that owns it.
    EXPECT_EQ(view->animationsInFlight(), 1);
    loop.advance(0.3);
    EXPECT_EQ(stops, (std::vector<std::string>{"push:done"}));
    EXPECT_TRUE(view->layer().animationKeys().empty());

    auto bob = LayerAnimation::basic("position.y");
    bob.autoreverses = true;
    bob.repeatCount = kRepeatForever;
    bob.onStop = [&](bool finished) { stops.push_back(finished ? "bob:done" : "bob:stopped"); };
    view->layer().addAnimation(bob, "bob");
    // An endless animation stays under its key however far the clock goes. Removing it is what
    // ends it, and its onStop then gets false without any further advance.
    loop.advance(100);
    EXPECT_EQ(view->layer().animationForKey("bob")->keyPath, "position.y");
    view->layer().removeAllAnimations();
    EXPECT_EQ(stops.back(), "bob:stopped");
    auto records = AnimationLog::shared().recordsOf(AnimationRecord::Source::LayerAnimation);
    // Records outlive their animations: the push has finished and the bob was removed, yet both
    // are listed, in the order they were added.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].transition, "push");
    EXPECT_EQ(records[0].subtype, "fromTop");
    EXPECT_EQ(records[0].name, "animation");
}

TEST_F(AnimationTest, TransactionsCompleteAfterTheirDuration) {
    auto view = View::create(Rect(0, 0, 10, 10));
    bool done = false;
    Transaction::begin();
    Transaction::setAnimationDuration(0.18);
    Transaction::setCompletionBlock([&] { done = true; });
    view->layer().setCornerRadius(5);
    Transaction::commit();
    EXPECT_EQ(view->layer().cornerRadius(), 5);
    // At 0.17 the 0.18 seconds are not over; the next step reaches 0.19.
    loop.advance(0.17);
    EXPECT_FALSE(done);
    loop.advance(0.02);
    EXPECT_TRUE(done);
    auto records = AnimationLog::shared().recordsOf(AnimationRecord::Source::Transaction);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].duration, 0.18);
}

}  // namespace
}  // namespace ui
