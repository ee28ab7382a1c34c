/*
 * Checks how a control turns touches into action calls, and how a button picks its values by state
 * and places its image and title. TouchDriver goes through hit testing, so a button has to be in
 * the window before a tap can reach it, whereas sendActionsForControlEvents calls the registered
 * actions directly. Controls hold their targets weakly, so each test keeps its own shared pointer
 * for as long as calls are expected.
 */
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/tests/UiTest.h"
#include "platform/ui/views/Button.h"

namespace ui {
namespace {

using ControlTest = test::UiTest;

// A screen-like target that records what reached it.
struct Target {
    // The handlers below cover the accepted shapes: no argument, the sender as its concrete type,
    // and the sender as a Control with an event that may be null.
    std::vector<std::string> calls;
    void plain() { calls.push_back("plain"); }
    void withSender(Button& sender) { calls.push_back("sender:" + std::to_string(sender.tag())); }
    void withEvent(Control&, const Event* event) { calls.push_back(event ? "event" : "no-event"); }
    void other() { calls.push_back("other"); }
};

TEST_F(ControlTest, ActionsRunInRegistrationOrderWithTheShapesThePartsUse) {
    auto button = Button::create(Rect(0, 0, 50, 44));
    button->setTag(78);
    auto target = std::make_shared<Target>();
    button->addTarget(target, &Target::plain, ControlEvent::TouchUpInside);
    button->addTarget(target, &Target::withSender, ControlEvent::TouchUpInside);
    // One registration can cover several events, so this handler runs twice in a single tap.
    button->addTarget(target, &Target::withEvent, ControlEvent::TouchUpInside | ControlEvent::TouchDown);
    button->addTarget(target, &Target::plain, ControlEvent::TouchUpInside);  // same pair: no second entry
    window->addSubview(button);
    ASSERT_TRUE(TouchDriver::tap(*button));
    // The tap is a touch down followed by a touch up inside. The first event comes from the touch
    // down; the other three follow in registration order for the touch up.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"event", "plain", "sender:78", "event"}));
    EXPECT_EQ(button->actionCount(ControlEvent::TouchUpInside), 3u);
}

TEST_F(ControlTest, TargetsAreWeakAndGoneTargetsAreSkipped) {
    auto button = Button::create(Rect(0, 0, 50, 44));
    auto target = std::make_shared<Target>();
    button->addTarget(target, &Target::plain, ControlEvent::TouchUpInside);
    std::weak_ptr<Target> weak = target;
    target.reset();
    // Expiry straight after the reset shows that addTarget took no share in the target's
    // ownership.
    EXPECT_TRUE(weak.expired());
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);  // no crash, nothing runs
}

TEST_F(ControlTest, RemovalMatchesTargetActionAndEvents) {
    auto button = Button::create(Rect(0, 0, 50, 44));
    auto a = std::make_shared<Target>(), b = std::make_shared<Target>();
    button->addTarget(a, &Target::plain, ControlEvent::TouchUpInside | ControlEvent::TouchDown);
    button->addTarget(a, &Target::other, ControlEvent::TouchUpInside);
    button->addTarget(b, &Target::plain, ControlEvent::TouchUpInside);
    // The first registration shrinks from two events to TouchUpInside, so the TouchDown send that
    // follows reaches nobody.
    button->removeTarget(a, &Target::plain, ControlEvent::TouchDown);  // only that event of that pair
    button->sendActionsForControlEvents(ControlEvent::TouchDown);
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(a->calls, (std::vector<std::string>{"plain", "other"}));
    // Naming no action removes everything registered for that target. The next send therefore
    // leaves a at 2 calls, while b gets its second.
    button->removeTarget(a.get(), ControlEvent::AllEvents);
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(a->calls.size(), 2u);
    EXPECT_EQ(b->calls.size(), 2u);
    button->removeTarget(nullptr, ControlEvent::AllEvents);  // every target
    EXPECT_EQ(button->actionCount(), 0u);
}

TEST_F(ControlTest, ActionsRunOnASnapshotAndKeepTheSenderAlive) {
    auto holder = View::create(Rect(0, 0, 320, 100));
    window->addSubview(holder);
    std::weak_ptr<Button> weakButton;
    std::vector<std::string> calls;
    {
        // The inner scope ends the test's own hold on the button, which leaves the view hierarchy
        // as its owner by the time of the tap.
        auto button = Button::create(Rect(0, 0, 50, 44));
        weakButton = button;
        holder->addSubview(button);
        // The first action removes the button from the screen (its last
        // owner) and unregisters the second; the second still runs this time.
        button->addAction("pop", [&](Control& sender, const Event*) {
            calls.push_back("pop");
            // The removal changes the registered list, not the round already under way.
            sender.removeAction("late", ControlEvent::AllEvents);
            sender.removeFromSuperview();
            calls.push_back(std::string("alive:") + (weakButton.expired() ? "no" : "yes"));
        }, ControlEvent::TouchUpInside);
        button->addAction("late", [&](Control&, const Event*) { calls.push_back("late"); }, ControlEvent::TouchUpInside);
    }
    ASSERT_TRUE(TouchDriver::tap(Point(25, 22)));
    EXPECT_EQ(calls, (std::vector<std::string>{"pop", "alive:yes", "late"}));
    // The hold on the sender lasts for the dispatch and no longer, so the button is gone once the
    // tap returns.
    EXPECT_TRUE(weakButton.expired());
}

TEST_F(ControlTest, DisabledOrHiddenButtonsAreNotHitAndSendNothing) {
    auto under = Button::create(Rect(0, 0, 100, 100));
    auto button = Button::create(Rect(0, 0, 100, 100));
    window->addSubview(under);
    window->addSubview(button);
    int underTaps = 0, taps = 0;
    under->addAction("u", [&](Control&, const Event*) { ++underTaps; }, ControlEvent::TouchUpInside);
    button->addAction("b", [&](Control&, const Event*) { ++taps; }, ControlEvent::TouchUpInside);
    button->setEnabled(false);
    // Tapping by view gives up when that view would not be hit, and doesn't pass the touch to the
    // one beneath. That is why underTaps ends at 2, from the two taps by point, and not at 3.
    EXPECT_FALSE(TouchDriver::tap(*button));
    TouchDriver::tap(Point(50, 50));
    button->setEnabled(true);
    button->setHidden(true);
    // A hidden button lets the touch through to its sibling just as a disabled one does.
    TouchDriver::tap(Point(50, 50));
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(underTaps, 2);
}

TEST_F(ControlTest, TrackingHighlightsAndDistinguishesInsideFromOutside) {
    auto button = Button::create(Rect(100, 100, 50, 44));
    window->addSubview(button);
    std::vector<std::string> events;
    auto record = [&](std::string name, ControlEvent e) {
        // The name is captured by value because the parameter is gone when record returns, long
        // before the action runs.
        button->addAction(name, [&events, name](Control&, const Event*) { events.push_back(name); }, e);
    };
    record("down", ControlEvent::TouchDown);
    record("exit", ControlEvent::TouchDragExit);
    record("upInside", ControlEvent::TouchUpInside);
    record("upOutside", ControlEvent::TouchUpOutside);
    record("cancel", ControlEvent::TouchCancel);
    auto touch = TouchDriver::down(Point(120, 120));
    EXPECT_TRUE(button->isHighlighted());
    // The button's right edge is at 150, so x = 200 is 50 points outside and tracking still counts
    // it as inside. The next move, to 300, is 150 points out and ends the highlight with an exit.
    TouchDriver::move(touch, Point(200, 130));  // within the 70-point slop
    EXPECT_TRUE(button->isHighlighted());
    TouchDriver::move(touch, Point(300, 300));
    EXPECT_FALSE(button->isHighlighted());
    TouchDriver::up(touch);
    auto second = TouchDriver::down(Point(120, 120));
    // A cancelled touch sends the cancel event alone, with neither kind of touch up, and clears
    // the highlight.
    TouchDriver::cancel(second);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "exit", "upOutside", "down", "cancel"}));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ControlTest, ButtonValuesFollowTheStateWithNormalAsFallback) {
    auto button = Button::buttonWithType(ButtonType::Custom);
    auto normal = Image::filled(20, 10, Color::redColor());
    auto pressed = Image::filled(20, 10, Color::blueColor());
    button->setTitle("确定", ControlState::Normal);
    button->setTitle("已选", ControlState::Selected);
    button->setTitleColor(Color::rgb255(88, 120, 201), ControlState::Normal);
    button->setTitleColor(Color::grey255(128), ControlState::Highlighted);
    button->setBackgroundImage(normal, ControlState::Normal);
    button->setBackgroundImage(pressed, ControlState::Highlighted);
    EXPECT_EQ(button->currentTitle(), "确定");
    EXPECT_EQ(button->titleLabel()->text(), "确定");
    EXPECT_EQ(button->currentBackgroundImage(), normal);
    // Each value falls back on its own: the colour and background have highlighted entries and
    // change, while the title has none and stays.
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), "确定");  // no highlighted title: normal's
    EXPECT_EQ(button->titleLabel()->textColor(), Color::grey255(128));
    EXPECT_EQ(button->currentBackgroundImage(), pressed);
    button->setHighlighted(false);
    button->setSelected(true);
    EXPECT_EQ(button->titleLabel()->text(), "已选");
    button->setHighlighted(true);  // selected + highlighted: set for neither combination → normal
    EXPECT_EQ(button->currentTitle(), "确定");
    // Setting no title removes the entry for that state, so asking for it afterwards gives nullopt
    // and not an empty string.
    button->setTitle(std::nullopt, ControlState::Normal);
    button->setHighlighted(false);
    EXPECT_EQ(button->titleForState(ControlState::Normal), std::nullopt);
    EXPECT_EQ(Button::create()->currentTitleColor(), Color::whiteColor());  // custom buttons: white
}

TEST_F(ControlTest, ButtonLaysOutImageAndTitleCentredWithInsets) {
    auto button = Button::create(Rect(0, 0, 200, 44));
    button->setImage(Image::filled(40, 40, Color::redColor(), 2), ControlState::Normal);  // 20×20 points
    button->setTitle("Back", ControlState::Normal);  // system 15: 41.7 → 42 wide, 18 high
    button->layoutIfNeeded();
    Size title = TextMetrics::sizeWithFont("Back", Font::systemFontOfSize(15));
    // Image and title are centred as one group. With a 42-point title that gives 100 − 62 / 2 = 69
    // for the left edge, and the title starts where the image ends, at 89.
    double left = 100 - (20 + title.width) / 2;
    EXPECT_EQ(button->imageView()->frame(), Rect(left, 12, 20, 20));
    EXPECT_EQ(button->titleLabel()->frame(), Rect(left + 20, 22 - title.height / 2, title.width, title.height));
    button->setTitleEdgeInsets(EdgeInsets(0, 10, 0, 0));
    button->layoutIfNeeded();
    // The inset narrows the area the title is centred in, so a left inset of 10 moves it by half:
    // 20 + 5 = 25 from the image's left edge.
    EXPECT_EQ(button->titleLabel()->frame().origin.x, left + 25);
    button->setFrame(Rect(0, 0, 1, 1));
    button->sizeToFit();
    // Fitting ignores the current 1 × 1 size, and the title inset too: the width is 20 + 42 = 62,
    // not 72, and the height is the larger of the two parts.
    EXPECT_EQ(button->frame().size, Size(20 + title.width, std::max(20.0, title.height)));
}

}  // namespace
}  // namespace ui
