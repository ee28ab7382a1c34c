/*
 * Exercises the view tree: subview order and ownership, tag lookup, coordinate conversion, hit
 * testing, autoresizing, layout timing, window moves and label sizing. Most tests build a small
 * tree, hang it in the fixture's window where touches, layout or window callbacks are needed, and
 * compare the result with exact values. Pending layout runs when the fixture's loop is run or when
 * a view is asked to lay out at once, so the order of those calls matters. Small integer tags
 * stand in for view identity, which lets sibling order be compared as a plain list.
 */
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/tests/UiTest.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace ui {
namespace {

using ViewTest = test::UiTest;

// Lists direct subviews from back to front: the first tag belongs to the rearmost view, the last
// to the one on top.
std::vector<long> tagsOf(const View& v) {
    std::vector<long> tags;
    for (auto& s : v.subviews()) tags.push_back(s->tag());
    return tags;
}

std::shared_ptr<View> tagged(long tag, Rect frame = Rect(0, 0, 10, 10)) {
    auto v = View::create(frame);
    v->setTag(tag);
    return v;
}

TEST_F(ViewTest, SubviewOrderFollowsEveryInsertionCall) {
    auto root = View::create();
    auto a = tagged(1), b = tagged(2), c = tagged(3), d = tagged(4);
    root->addSubview(a);
    root->addSubview(b);
    // Index 0 is the back, so the list goes from 1, 2 to 3, 1, 2.
    root->insertSubviewAtIndex(c, 0);
    EXPECT_EQ(tagsOf(*root), (std::vector<long>{3, 1, 2}));
    root->insertSubviewAbove(d, a);
    EXPECT_EQ(tagsOf(*root), (std::vector<long>{3, 1, 4, 2}));
    // The view is taken out of its old place before it goes in below the other, so it never
    // appears twice.
    root->insertSubviewBelow(b, c);  // moving an existing subview
    EXPECT_EQ(tagsOf(*root), (std::vector<long>{2, 3, 1, 4}));
    root->exchangeSubviewAtIndex(0, 3);
    EXPECT_EQ(tagsOf(*root), (std::vector<long>{4, 3, 1, 2}));
    // Traced: bringing tag 4 to the front gives 3, 1, 2, 4, and sending tag 2 to the back then
    // gives 2, 3, 1, 4.
    root->bringSubviewToFront(d);
    root->sendSubviewToBack(b);
    EXPECT_EQ(tagsOf(*root), (std::vector<long>{2, 3, 1, 4}));
    auto other = View::create();
    other->addSubview(c);  // taken from its old superview
    EXPECT_EQ(tagsOf(*root), (std::vector<long>{2, 1, 4}));
    EXPECT_EQ(c->superview(), other);
}

// A view that lays a sibling into its new superview as it is about to move
// there (a dimming layer under a panel) is still appended above it.
class LaysSiblingFirst : public View {
public:
    static std::shared_ptr<LaysSiblingFirst> create() {
        // The constructor is private, so std::make_shared could not reach it and the pointer is
        // wrapped by hand.
        return std::shared_ptr<LaysSiblingFirst>(new LaysSiblingFirst());
    }
    std::shared_ptr<View> sibling = tagged(9);

    void willMoveToSuperview(View* newSuperview) override {
        View::willMoveToSuperview(newSuperview);
        // Adds to the parent while the parent's own add call is still running. The new superview
        // is null when the view is being removed, hence the check.
        if (newSuperview) newSuperview->addSubview(sibling);
    }

private:
    LaysSiblingFirst() : View(Rect(0, 0, 10, 10)) { setTag(8); }
};

TEST_F(ViewTest, AddSubviewAppendsAfterWillMoveToSuperviewHasRun) {
    auto root = View::create();
    root->addSubview(tagged(1));
    auto panel = LaysSiblingFirst::create();
    // The append position has to be found after the callback. Taken before it, the index would be
    // 1 and the order would come out as 1, 8, 9.
    root->addSubview(panel);
    EXPECT_EQ(tagsOf(*root), (std::vector<long>{1, 9, 8}));
    // An explicit index stays where the caller put it.
    auto other = View::create();
    other->addSubview(tagged(2));
    other->insertSubviewAtIndex(LaysSiblingFirst::create(), 0);
    // The sibling is appended first, giving 2, 9, and the panel then goes in at index 0.
    EXPECT_EQ(tagsOf(*other), (std::vector<long>{8, 2, 9}));
}

TEST_F(ViewTest, ParentsOwnChildrenAndRemovalReleasesThem) {
    auto root = View::create();
    std::weak_ptr<View> weakChild;
    {
        // The local pointer dies with this block, so afterwards the parent alone keeps the child
        // alive.
        auto child = View::create();
        weakChild = child;
        root->addSubview(child);
    }
    ASSERT_FALSE(weakChild.expired());
    // The temporary from lock() keeps the child alive until the call has finished; it is released
    // at the end of this statement.
    weakChild.lock()->removeFromSuperview();
    EXPECT_TRUE(weakChild.expired());
    auto child = View::create();
    root->addSubview(child);
    // The child outlives its parent here, and its superview must then read as null instead of
    // dangling.
    root.reset();
    EXPECT_EQ(child->superview(), nullptr);  // the superview is weak
}

TEST_F(ViewTest, ViewWithTagSearchesDepthFirstFromItself) {
    auto root = tagged(78);
    auto branch = tagged(5);
    auto deep = tagged(100);
    auto shallowLater = tagged(100);
    branch->addSubview(deep);
    root->addSubview(branch);
    root->addSubview(shallowLater);
    EXPECT_EQ(root->viewWithTag(78), root);
    // The deeper view wins because the first branch is searched to its end before the next
    // sibling.
    EXPECT_EQ(root->viewWithTag(100), deep);
    EXPECT_EQ(root->viewWithTag(111110), nullptr);
}

TEST_F(ViewTest, AShiftedBoundsOriginMovesTheContentDown) {
    // The "iOS 7" trick: bounds origin (0, -20) shows content 20 points lower.
    auto content = View::create(Rect(0, 0, 320, 548));
    content->setBounds(Rect(0, -20, 320, 548));
    auto bar = View::create(Rect(0, 0, 320, 44));
    content->addSubview(bar);
    window->addSubview(content);
    EXPECT_EQ(content->frame(), Rect(0, 0, 320, 548));
    // A child's position is taken relative to the bounds origin: 0 - (-20) = 20. Going the other
    // way, window y 30 becomes content y 10.
    EXPECT_EQ(bar->convertPointToView(Point(0, 0), nullptr), Point(0, 20));
    EXPECT_EQ(query::screenFrame(*bar), Rect(0, 20, 320, 44));
    EXPECT_EQ(content->convertPointFromView(Point(10, 30), nullptr), Point(10, 10));
    EXPECT_EQ(TouchDriver::hitTest(Point(5, 25)), bar);
    // Window y 5 is content y -15: above the bar, but still inside bounds that start at -20.
    EXPECT_EQ(TouchDriver::hitTest(Point(5, 5)), content);
}

TEST_F(ViewTest, CoordinatesConvertThroughTransformsAndBetweenBranches) {
    auto a = View::create(Rect(10, 10, 100, 100));
    auto b = View::create(Rect(200, 300, 50, 50));
    window->addSubview(a);
    window->addSubview(b);
    // Goes up to the window and down again: (5, 5) + (10, 10) - (200, 300) = (-185, -285).
    EXPECT_EQ(a->convertPointToView(Point(5, 5), b.get()), Point(-185, -285));
    EXPECT_EQ(b->convertRectFromView(Rect(0, 0, 10, 10), a.get()), Rect(-190, -290, 10, 10));
    a->setTransform(AffineTransform::makeScale(2, 2));
    // Scaling works about the centre, which stays at (60, 60). The doubled half-width of 100 puts
    // the left edge at 60 - 100 = -40.
    EXPECT_EQ(a->frame(), Rect(-40, -40, 200, 200));
    EXPECT_EQ(a->convertPointToView(Point(0, 0), nullptr), Point(-40, -40));
    EXPECT_EQ(a->convertPointFromView(Point(-40, -40), nullptr), Point(0, 0));
    a->setCenter(Point(0, 0));
    EXPECT_EQ(a->frame(), Rect(-100, -100, 200, 200));
}

TEST_F(ViewTest, HitTestingSkipsViewsThatTakeNoTouches) {
    auto panel = View::create(Rect(0, 0, 320, 200));
    window->addSubview(panel);
    auto back = View::create(Rect(0, 0, 100, 100));
    auto front = View::create(Rect(0, 0, 100, 100));
    panel->addSubview(back);
    panel->addSubview(front);
    EXPECT_EQ(TouchDriver::hitTest(Point(50, 50)), front);
    front->setHidden(true);
    EXPECT_EQ(TouchDriver::hitTest(Point(50, 50)), back);
    front->setHidden(false);
    // Not zero, yet too faint to take touches, so the view is passed over just like a hidden one.
    front->setAlpha(0.005);
    EXPECT_EQ(TouchDriver::hitTest(Point(50, 50)), back);
    front->setAlpha(1);
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(TouchDriver::hitTest(Point(50, 50)), back);
    panel->setUserInteractionEnabled(false);  // a parent without interaction hides its subtree
    EXPECT_EQ(TouchDriver::hitTest(Point(50, 50)), window);
    // Outside the parent's bounds nothing below it is hit, clipping or not.
    panel->setUserInteractionEnabled(true);
    // The view lies inside the window but below the 200-point panel, so the search never gets past
    // the panel.
    auto outside = View::create(Rect(0, 250, 50, 50));
    panel->addSubview(outside);
    EXPECT_EQ(TouchDriver::hitTest(Point(10, 260)), window);
    // A label takes no touches; the view under it does.
    auto label = Label::create(Rect(0, 0, 100, 100));
    panel->addSubview(label);
    // The front view still has interaction switched off from above, so the touch passes through
    // the label and it to the back view.
    EXPECT_EQ(TouchDriver::hitTest(Point(50, 50)), back);
}

struct AutoresizeCase {
    AutoresizingMask mask;
    Rect before;
    Rect after;  // superview 100×100 → 200×150
};

TEST_F(ViewTest, AutoresizingSharesTheChangeAmongFlexibleParts) {
    using M = AutoresizingMask;
    // The parent grows by 100 across and 50 down, and flexible parts share that in proportion to
    // their size. In the last row a left margin of 20 and a width of 60 split 100 as 25 and 75,
    // giving 45 and 135, while the right margin stays at 20. Equal margins of 25 split 50 evenly,
    // so y becomes 50.
    const AutoresizeCase cases[] = {
        {M::None, Rect(10, 10, 50, 50), Rect(10, 10, 50, 50)},
        {M::FlexibleWidth, Rect(10, 10, 50, 50), Rect(10, 10, 150, 50)},
        {M::FlexibleLeftMargin, Rect(10, 10, 50, 50), Rect(110, 10, 50, 50)},
        {M::FlexibleWidth | M::FlexibleHeight, Rect(0, 0, 100, 100), Rect(0, 0, 200, 150)},
        {M::FlexibleTopMargin | M::FlexibleBottomMargin, Rect(0, 25, 10, 50), Rect(0, 50, 10, 50)},
        {M::FlexibleLeftMargin | M::FlexibleWidth, Rect(20, 0, 60, 10), Rect(45, 0, 135, 10)},
    };
    for (const auto& c : cases) {
        auto parent = View::create(Rect(0, 0, 100, 100));
        auto child = View::create(c.before);
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // The child must already be attached, since it is the parent's change of size that adjusts
        // it.
        parent->setFrame(Rect(0, 0, 200, 150));
        EXPECT_EQ(child->frame(), c.after) << toString(c.before);
    }
    auto parent = View::create(Rect(0, 0, 100, 100));
    parent->setAutoresizesSubviews(false);
    auto child = View::create(Rect(0, 0, 100, 100));
    child->setAutoresizingMask(M::FlexibleWidth);
    parent->addSubview(child);
    parent->setFrame(Rect(0, 0, 300, 100));
    // The width stays despite the flexible mask, because the parent's switch overrides the
    // child's.
    EXPECT_EQ(child->frame().size.width, 100);
}

// Counts layout passes and logs window callbacks in order. The did-move entry reads window()
// instead of an argument, so it also checks that the view already knows its new window by then.
class CountingView : public View {
public:
    static std::shared_ptr<CountingView> create(Rect f) { return adopt(new CountingView(f)); }
    int layouts = 0;
    std::vector<std::string> moves;
    void layoutSubviews() override { ++layouts; }
    void willMoveToWindow(Window* w) override { moves.push_back(w ? "will:window" : "will:none"); }
    void didMoveToWindow() override { moves.push_back(window() ? "did:window" : "did:none"); }

protected:
    using View::View;
};

TEST_F(ViewTest, LayoutRunsOncePerLoopTurnOrAtOnceOnDemand) {
    auto view = CountingView::create(Rect(0, 0, 100, 100));
    window->addSubview(view);
    loop.runUntilIdle();
    // Later checks count from here, because the number of passes needed for the first display is
    // not fixed.
    int base = view->layouts;
    EXPECT_GE(base, 1);
    // The resize and both explicit requests fold into a single pass at the end of the turn.
    view->setFrame(Rect(0, 0, 120, 100));
    view->setNeedsLayout();
    view->setNeedsLayout();
    EXPECT_EQ(view->layouts, base);  // not yet: at the end of the turn
    loop.runUntilIdle();
    EXPECT_EQ(view->layouts, base + 1);
    view->setBounds(Rect(0, 10, 120, 100));  // a moved origin lays out too
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, base + 2);
    // Nothing is pending after the pass just made, so this call must not lay out again.
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, base + 2);
    view->setCenter(Point(200, 200));  // moving does not
    loop.runUntilIdle();
    EXPECT_EQ(view->layouts, base + 2);
}

TEST_F(ViewTest, WindowMovesAreAnnouncedToTheWholeSubtree) {
    auto holder = View::create();
    auto view = CountingView::create(Rect());
    holder->addSubview(view);
    // Joining a parent that is itself outside a window announces nothing; the callbacks come when
    // the holder enters and leaves one.
    EXPECT_TRUE(view->moves.empty());
    window->addSubview(holder);
    holder->removeFromSuperview();
    EXPECT_EQ(view->moves, (std::vector<std::string>{"will:window", "did:window", "will:none", "did:none"}));
    EXPECT_EQ(view->window(), nullptr);
}

TEST_F(ViewTest, AttachedValuesAndNamesFindViewsInDumps) {
    auto title = Label::create(Rect(0, 20, 320, 44));
    title->setName("title");
    title->setText("QuviMarsk");
    title->setTextAlignment(TextAlignment::Center);
    window->addSubview(title);
    title->setAttachedValue("deltaY", 12.5);
    // The lookup returns a pointer, so it is checked for null before it is read below.
    ASSERT_NE(title->attached<double>("deltaY"), nullptr);
    EXPECT_EQ(*title->attached<double>("deltaY"), 12.5);
    EXPECT_EQ(query::find<Label>(window, "title"), title);
    EXPECT_EQ(query::findByText(window, "QuviMarsk"), title);
    std::string dump = query::dump(window);
    // The leading two spaces are the indent of a direct child of the window.
    EXPECT_NE(dump.find("  UILabel name=title frame={{0, 20}, {320, 44}} text=\"QuviMarsk\""), std::string::npos) << dump;
}

TEST_F(ViewTest, LabelsMeasureThroughTheMetricModel) {
    auto label = Label::create(Rect(0, 0, 100, 10));
    label->setFont(Font::systemFontOfSize(14));
    label->setText("城市服务门户为市民提供便捷的生活服务");
    label->sizeToFit();
    // One line by default: 18 ideographs of 14 points are 252 wide, and the line height is 14 ×
    // 1.2 = 16.8 rounded up to 17.
    EXPECT_EQ(label->frame().size, Size(252, 17));
    // The last fit widened the label to 252, so the width is set back to give the text something
    // to wrap against.
    label->setFrame(Rect(0, 0, 100, 10));
    // Zero lifts the line limit. Seven ideographs fit in 100 points (98), so 18 of them take three
    // lines, 3 × 17 = 51 high.
    label->setNumberOfLines(0);
    label->sizeToFit();
    EXPECT_EQ(label->frame().size, Size(98, 51));
    label->setNumberOfLines(2);
    TextLayout layout = label->textLayout();
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[1].text, "市民提供便捷…");  // 98 wide now: 7 a line
    label->setText("");
    label->sizeToFit();
    EXPECT_EQ(label->frame().size, Size());
}

TEST_F(ViewTest, LabelsBeforeIOS7HaveAWhiteBackground) {
    EXPECT_FALSE(Label::create()->backgroundColor().has_value());
    ScopedDeviceProfile six(DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    // The label is created after the profile is in place, since its default background follows the
    // system version in force at that time.
    EXPECT_EQ(Label::create()->backgroundColor(), Color::whiteColor());
}

}  // namespace
}  // namespace ui
