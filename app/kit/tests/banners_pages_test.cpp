// Page controls and the paged view: VoteidPageControl, CustomPageControl and
// PagesView.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/kit/banners/CustomPageControl.h"
#include "app/kit/banners/PagesView.h"
#include "app/kit/banners/VoteidPageControl.h"
#include "app/kit/tests/banners_fixture.h"
#include "platform/render/Renderer.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/ImageView.h"

namespace {

// Adds to the shared banner fixture a helper that puts a dot row on the window, so that taps can
// reach it, and one count of value-changed events that all controls made by the helper share.
class PageControlsTest : public banners_test::BannersTest {
protected:
    // A control of `pages` pages on the window, with its value-changed count.
    std::shared_ptr<VoteidPageControl> onWindow(std::int64_t pages, std::int64_t page) {
        auto control = VoteidPageControl::create();
        // The count goes in before the page because a page set while there are none stays at -1,
        // and giving pages then picks page 0. In the other order a requested page 2 would be lost.
        control->setNumberOfPages(pages);
        control->setCurrentPage(page);
        // The zero size is replaced: the control keeps the origin and sizes itself. Five pages
        // with unset metrics give 112 by 44, so the row covers x 40 to 152 and y 100 to 144.
        control->setFrame({40, 100, 0, 0});
        control->addAction("count", [this](ui::Control&, const ui::Event*) { ++valueChanges; },
                           ui::ControlEvent::ValueChanged);
        window->addSubview(control);
        return control;
    }
    int valueChanges = 0;
};

// The width is the dots, plus the gaps between them, plus 44. The height is 44 until the dots are
// tall: 50-point dots give 54.
TEST_F(PageControlsTest, TheDotRowSizesItselfFromPagesDiameterAndGap) {
    struct Case {
        std::int64_t pages;
        double diameter, space;
        ui::Size size;
    };
    // The last row follows the same sum with one gap fewer than pages: 0 × 4 + (-1) × 12 + 44 =
    // 32, so an empty control still has a width.
    const Case cases[] = {
        {5, 0, 0, {5 * 4 + 4 * 12 + 44, 44}},   // unset: 4 and 12
        {5, -3, -1, {5 * 4 + 4 * 12 + 44, 44}},  // not above 0 counts as unset
        {3, 10, 6, {3 * 10 + 2 * 6 + 44, 44}},
        {2, 50, 5, {2 * 50 + 5 + 44, 54}},       // tall dots raise the height
        {0, 0, 0, {32, 44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        auto control = VoteidPageControl::create();
        control->setIndicatorDiameter(c.diameter);
        control->setIndicatorSpace(c.space);
        control->setNumberOfPages(c.pages);
        // The control takes the origin from this rectangle and ignores its size, so 1000 by 1000
        // must not survive.
        control->setFrame({7, 9, 1000, 1000});
        EXPECT_EQ(control->frame(), ui::Rect(ui::Point(7, 9), c.size));
        EXPECT_EQ(control->sizeForNumberOfPages(c.pages), c.size);
    }
}

TEST_F(PageControlsTest, CountsAndPagesAreClampedIntoRange) {
    auto control = VoteidPageControl::create();
    EXPECT_EQ(control->frame(), ui::Rect());
    // The rectangle given at creation is not used either.
    EXPECT_EQ(VoteidPageControl::initWithFrame(ui::Rect(10, 20, 300, 40))->frame(), ui::Rect());
    // No pages: a page set stays at -1 until pages are given.
    control->setCurrentPage(3);
    // Setting a count of zero keeps the "no page" value -1, and the page 3 asked for above is not
    // remembered for later.
    control->setNumberOfPages(0);
    EXPECT_EQ(control->currentPage(), -1);
    control->setCurrentPage(2);
    EXPECT_EQ(control->currentPage(), -1);
    control->setNumberOfPages(-4);
    EXPECT_EQ(control->numberOfPages(), 0);

    // Going from no pages to some selects the first one, so -1 becomes 0 without a call to
    // setCurrentPage.
    control->setNumberOfPages(4);
    EXPECT_EQ(control->currentPage(), 0);
    control->setCurrentPage(9);
    EXPECT_EQ(control->currentPage(), 3);
    control->setCurrentPage(-2);
    EXPECT_EQ(control->currentPage(), 0);
    control->setCurrentPage(3);
    // Shrinking the count pulls the page back with it: page 3 of 4 becomes page 1, the last of 2.
    control->setNumberOfPages(2);
    EXPECT_EQ(control->currentPage(), 1);
}

TEST_F(PageControlsTest, OneOfSeveralPagesHidesOnlyWhenAskedTo) {
    auto control = VoteidPageControl::create();
    control->setNumberOfPages(1);
    EXPECT_FALSE(control->isHidden());
    control->setHidesForSinglePage(true);
    EXPECT_TRUE(control->isHidden());
    // With the flag on, each new count decides again whether the control hides. Two pages bring it
    // back and zero pages hide it, so the rule covers fewer than two pages, not just one.
    control->setNumberOfPages(2);
    EXPECT_FALSE(control->isHidden());
    control->setNumberOfPages(0);
    EXPECT_TRUE(control->isHidden());
    // Clearing the flag does not unhide.
    control->setHidesForSinglePage(false);
    EXPECT_TRUE(control->isHidden());
}

TEST_F(PageControlsTest, FourStylesFillOrOutlineTheCurrentAndOtherDots) {
    struct Case {
        std::int32_t type;
        bool currentFilled, othersFilled;
    };
    // Each row reads type, current dot filled, other dots filled. Type 7 is outside 0 to 3 and
    // draws like type 2, with everything outlined.
    const Case cases[] = {{0, true, false}, {1, true, true}, {2, false, false}, {3, false, true}, {7, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto control = VoteidPageControl::initWithType(c.type);
        control->setIndicatorDiameter(10);
        control->setIndicatorSpace(6);
        control->setNumberOfPages(3);
        control->setCurrentPage(1);
        control->setOnColor(ui::Color::redColor());
        control->setOffColor(ui::Color::blueColor());
        const auto dots = control->dots();
        ASSERT_EQ(dots.size(), 3u);
        // The row of 3 × 10 + 2 × 6 = 42 points is centred in 86 × 44.
        EXPECT_EQ(dots[0].square, ui::Rect(22, 17, 10, 10));
        // Dots start 10 + 6 = 16 points apart. The row begins at (86 - 42) / 2 = 22, so the third
        // dot starts at 22 + 2 × 16 = 54, and (44 - 10) / 2 = 17 is the top of each.
        EXPECT_EQ(dots[2].square, ui::Rect(54, 17, 10, 10));
        EXPECT_TRUE(dots[1].current);
        EXPECT_EQ(dots[1].filled, c.currentFilled);
        EXPECT_EQ(dots[0].filled, c.othersFilled);

        // The picture agrees: a filled dot is coloured in its middle, an
        // outlined one is not.
        auto image = render::renderView(*control, 1);
        // At scale 1 a point is a pixel. The current dot starts at 22 + 16 = 38, so its middle is
        // 38 + 5 = 43 across and 17 + 5 = 22 down. The first dot's middle is 22 + 5 = 27 across.
        const ui::Rgba middleOfCurrent = image->pixelAt(43, 22);
        const ui::Rgba middleOfOther = image->pixelAt(27, 22);
        // The current dot is drawn in red and the others in blue, so one channel is enough to tell
        // whether each middle was painted.
        EXPECT_EQ(middleOfCurrent.r > 200, c.currentFilled);
        EXPECT_EQ(middleOfOther.b > 200, c.othersFilled);
    }
}

TEST_F(PageControlsTest, NoPagesDrawNothing) {
    // Type 1 fills the current dot and the others alike, so a dot drawn by mistake would leave
    // visible pixels in the picture.
    auto control = VoteidPageControl::initWithType(1);
    control->setNumberOfPages(0);
    EXPECT_TRUE(control->dots().empty());
    auto image = render::renderView(*control, 1);
    for (int x = 0; x < image->pixelWidth(); ++x) {
        for (int y = 0; y < image->pixelHeight(); ++y) ASSERT_EQ(image->pixelAt(x, y).a, 0);
    }
}

TEST_F(PageControlsTest, UnsetColoursAreWhiteAndTranslucentGrey) {
    auto control = VoteidPageControl::initWithType(1);
    control->setIndicatorDiameter(10);
    control->setNumberOfPages(2);
    auto image = render::renderView(*control, 1);
    const auto dots = control->dots();
    // No page is set here. Giving the control two pages has already selected page 0, which makes
    // the first dot the current one.
    const ui::Point current = dots[0].square.center();
    const ui::Point other = dots[1].square.center();
    EXPECT_EQ(image->pixelAt(static_cast<int>(current.x), static_cast<int>(current.y)), (ui::Rgba{255, 255, 255, 255}));
    // The pixel's colour is not multiplied by its alpha: white 0.7 is 0.7 × 255 = 178.5, while the
    // alpha sits near half. A multiplied red would read about 89.
    const ui::Rgba grey = image->pixelAt(static_cast<int>(other.x), static_cast<int>(other.y));
    EXPECT_NEAR(grey.a, 128, 2);
    EXPECT_NEAR(grey.r, 178, 2);  // white 0.7
}

TEST_F(PageControlsTest, TapsOnEachHalfStepThePageAndAlwaysReportAChange) {
    struct Case {
        std::int64_t page;
        bool rightHalf;
        std::int64_t after;
    };
    // The last two rows tap outward at the ends. The page stays at 4 or 0, yet the control still
    // sends one value-changed event.
    const Case cases[] = {{2, true, 3}, {2, false, 1}, {4, true, 4}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The count belongs to the fixture and outlives each control, so it starts again for every
        // case.
        valueChanges = 0;
        auto control = onWindow(5, c.page);
        const ui::Rect f = control->frame();
        // The taps land 5 points inside either edge, x 147 or x 45 for this row, well away from
        // the middle where the halves meet.
        ASSERT_TRUE(ui::TouchDriver::tap({c.rightHalf ? f.maxX() - 5 : f.minX() + 5, f.midY()}));
        EXPECT_EQ(control->currentPage(), c.after);
        EXPECT_EQ(valueChanges, 1);
        // Every case places its control at the same spot. The old one has to leave the window so
        // that it cannot take the next case's tap.
        control->removeFromSuperview();
    }
}

TEST_F(PageControlsTest, OnlyARealPageChangeRedrawsAndDeferredChangesWait) {
    auto control = VoteidPageControl::create();
    control->setNumberOfPages(4);
    control->setCurrentPage(1);
    // The redraw flag is cleared first, so that what is read afterwards comes from the next call
    // alone and not from the setup.
    control->layer().clearNeedsDisplay();
    control->setCurrentPage(1);
    EXPECT_FALSE(control->needsDisplay());
    control->setCurrentPage(2);
    EXPECT_TRUE(control->needsDisplay());

    // With deferral on, the page value still changes at once. Only the redraw waits, until
    // updateCurrentPageDisplay asks for it.
    control->setDefersCurrentPageDisplay(true);
    control->layer().clearNeedsDisplay();
    control->setCurrentPage(3);
    EXPECT_FALSE(control->needsDisplay());
    EXPECT_EQ(control->currentPage(), 3);
    control->updateCurrentPageDisplay();
    EXPECT_TRUE(control->needsDisplay());
}

TEST_F(PageControlsTest, ImageDotsShowTheCurrentPictureOnTheCurrentPageOnly) {
    auto control = CustomPageControl::create({0, 400, 320, 20});
    control->setNumberOfPages(4);
    control->setCurrentPage(2);
    window->addSubview(control);
    const auto current = ui::Image::imageNamed(CustomPageControl::kCurrentDotImage);
    const auto other = ui::Image::imageNamed(CustomPageControl::kOtherDotImage);
    // Were the picture missing, the comparisons below could match null against null and prove
    // nothing, so the test stops here.
    ASSERT_NE(current, nullptr);
    // Turns the dots into flags, true where a dot shows the current picture, and checks that each
    // dot holds one of the two pictures. It reads the control anew on each call, so it serves
    // before and after the tap.
    auto pictures = [&] {
        std::vector<bool> isCurrent;
        for (const auto& dot : control->dots()) {
            EXPECT_TRUE(dot->image() == current || dot->image() == other);
            isCurrent.push_back(dot->image() == current);
        }
        return isCurrent;
    };
    EXPECT_EQ(control->dots().size(), 4u);
    EXPECT_EQ(pictures(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(control->activeImage(), current);
    EXPECT_EQ(control->inactiveImage(), other);

    // A tap moves the page inside the platform control; the pictures follow.
    ASSERT_TRUE(ui::TouchDriver::tap({300, 410}));
    // The tap at x 300 is near the right end of the 320-point control, so page 2 steps forward to
    // 3, the last of four.
    EXPECT_EQ(control->currentPage(), 3);
    EXPECT_EQ(pictures(), (std::vector<bool>{false, false, false, true}));
}

// --- PagesView -------------------------------------------------------------------

class Pages : public PagesViewDelegate {
public:
    explicit Pages(std::int64_t count) : count(count) {}
    std::int64_t viewCount() override { return count; }
    // Records each request in order, so a test can tell which pages were built and whether one was
    // asked for twice.
    std::shared_ptr<ui::View> detailViewAtIndex(std::int64_t index, const ui::Rect& frame) override {
        asked.push_back(index);
        auto view = ui::View::create(frame);
        view->setTag(100 + index);
        return view;
    }
    void didShowPageView(PagesView&, std::int64_t index) override { shown.push_back(index); }
    std::optional<double> pageControlHeight() override { return controlHeight; }

    std::int64_t count;
    // While this is empty the view falls back to 20 points for the dots. A test that sets it calls
    // reloadPages afterwards for the new height to be read.
    std::optional<double> controlHeight;
    std::vector<std::int64_t> asked;
    std::vector<std::int64_t> shown;
};

// Answers nothing at all.
class Silent : public PagesViewDelegate {};

class PagesViewTest : public banners_test::BannersTest {
protected:
    // The fixture keeps the delegate it makes, so a test can change the count or height behind the
    // view and read the logs. Creating the view already asks for its first pages.
    std::shared_ptr<PagesView> make(std::int64_t count) {
        pages = std::make_shared<Pages>(count);
        auto view = PagesView::create({0, 64, 320, 200}, pages);
        window->addSubview(view);
        return view;
    }
    // A direction of 1 moves to the next page. The loop then runs a little past the deceleration
    // time, so the page has settled when the helper returns.
    void swipeTo(const std::shared_ptr<PagesView>& view, double direction) {
        ui::ScrollDriver::swipe(view->scrollView(), {direction * 800, 0});
        loop.advance(ui::ScrollView::kDecelerationDuration + 0.1);
    }
    std::shared_ptr<Pages> pages;
};

TEST_F(PagesViewTest, PagesAreAskedForLazilyAndKept) {
    auto view = make(5);
    EXPECT_EQ(view->detailViewCount(), 5);
    // The pages get what the dots leave, 200 - 20 = 180 points, and five pages side by side are 5
    // × 320 = 1600 wide.
    EXPECT_EQ(view->scrollView()->frame(), ui::Rect(0, 0, 320, 180));
    EXPECT_EQ(view->scrollView()->contentSize(), ui::Size(1600, 180));
    EXPECT_EQ(view->pageControl()->frame(), ui::Rect(0, 180, 320, 20));
    EXPECT_EQ(view->pageControl()->numberOfPages(), 5);
    // Showing a page also loads its neighbours. Page 0 has none before it, so just 0 and 1 are
    // built.
    EXPECT_EQ(pages->asked, (std::vector<std::int64_t>{0, 1}));
    ASSERT_NE(view->viewArray()[1], nullptr);
    EXPECT_EQ(view->viewArray()[1]->frame(), ui::Rect(320, 0, 320, 180));
    // The array has a slot for each page from the start, and a slot stays null until its page is
    // first needed.
    EXPECT_EQ(view->viewArray()[2], nullptr);

    view->setCurrentPage(3);
    // The jump to page 3 needs 2, 3 and 4, adding three requests. Going back to 2 then needs 1, 2
    // and 3, which all exist, so the log stays at five.
    EXPECT_EQ(pages->asked, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(view->scrollView()->contentOffset(), ui::Point(960, 0));
    EXPECT_EQ(view->currentPage(), 3);
    view->setCurrentPage(2);
    EXPECT_EQ(pages->asked.size(), 5u);
    EXPECT_EQ(pages->shown.back(), 2);
    // Pages out of range are clamped.
    view->setCurrentPage(12);
    EXPECT_EQ(view->currentPage(), 4);
}

TEST_F(PagesViewTest, SwipesMoveTheDotsAndLoadTheNeighbours) {
    auto view = make(4);
    swipeTo(view, 1);
    EXPECT_EQ(view->pageControl()->currentPage(), 1);
    EXPECT_EQ(pages->asked, (std::vector<std::int64_t>{0, 1, 2}));
    swipeTo(view, 1);
    EXPECT_EQ(view->currentPage(), 2);
    // Page 2 wants 1, 2 and 3, and only 3 is new.
    EXPECT_EQ(pages->asked, (std::vector<std::int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(pages->shown.back(), 2);
}

TEST_F(PagesViewTest, AutomaticTurnsEveryTenSecondsWrapToTheFirstPage) {
    auto view = make(3);
    EXPECT_EQ(view->autoScrollInterval(), 10);
    EXPECT_EQ(view->scrollTimer(), nullptr);
    view->setAutoSroollEnabled(true);
    loop.advance(9.9);
    EXPECT_EQ(view->currentPage(), 0);
    // 9.9 + 0.15 passes the ten-second mark once, so exactly one turn has happened.
    loop.advance(0.15);
    EXPECT_EQ(view->currentPage(), 1);
    view->setCurrentPage(2);
    loop.advance(10);
    EXPECT_EQ(view->currentPage(), 0);
    // The offset already holds its target while the animation is still running, so it can be
    // checked without waiting.
    EXPECT_EQ(view->scrollView()->contentOffset(), ui::Point(0, 0));
    // The move was animated: the scroll view is still finishing it.
    EXPECT_TRUE(view->scrollView()->isAnimatingScroll());

    // The new interval applies to the running timer, with no need to switch automatic turning off
    // and on again.
    view->setAutoScrollInterval(4);
    loop.advance(4.05);
    EXPECT_EQ(view->currentPage(), 1);
    view->setAutoSroollEnabled(false);
    EXPECT_EQ(view->scrollTimer(), nullptr);
    loop.advance(30);
    EXPECT_EQ(view->currentPage(), 1);
}

TEST_F(PagesViewTest, AViewLetGoWithAutoTurnsOnIsFreed) {
    std::weak_ptr<PagesView> weak;
    {
        auto view = make(3);
        view->setAutoSroollEnabled(true);
        // The window owns the view as a subview. Once it lets go, the local pointer is the last
        // owner, unless the timer held the view too, which is what this test rules out.
        view->removeFromSuperview();
        weak = view;
    }
    EXPECT_TRUE(weak.expired());
    // Two default intervals pass with the view gone, so a timer left behind would have to fire
    // here without touching it.
    loop.advance(20);
}

TEST_F(PagesViewTest, AReloadToFewerPagesShowsTheLastOne) {
    auto view = make(6);
    view->setCurrentPage(5);
    pages->count = 3;
    // Clearing the log leaves just the reload's own requests. Pages 1 and 2 are asked for again,
    // so views from before the reload are not reused.
    pages->asked.clear();
    view->reloadPages();
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_EQ(view->viewArray().size(), 3u);
    EXPECT_EQ(pages->asked, (std::vector<std::int64_t>{1, 2}));
    // Only the views made since the reload are in the scroll view.
    EXPECT_EQ(view->scrollView()->subviews().size(), 2u);
    EXPECT_EQ(view->scrollView()->contentSize(), ui::Size(960, 180));
}

TEST_F(PagesViewTest, AfterATapOnTheDotsSwipesLeaveThemUntilTheNextDrag) {
    auto view = make(5);
    // A null target converts to window coordinates, which is where the tap is aimed.
    const ui::Rect dots = view->pageControl()->convertRectToView(view->pageControl()->bounds(), nullptr);
    ASSERT_TRUE(ui::TouchDriver::tap({dots.maxX() - 20, dots.midY()}));
    EXPECT_EQ(view->currentPage(), 1);
    // A tap on the dots sets this flag, and while it is set scrolling leaves the dots alone.
    // Offset 960 is page 3, yet the dots stay at 1 until a drag clears the flag.
    EXPECT_TRUE(view->pageControlUsed());
    EXPECT_EQ(view->scrollView()->contentOffset(), ui::Point(320, 0));

    // A scroll without a drag does not move the dots.
    view->scrollView()->setContentOffset({960, 0});
    EXPECT_EQ(view->pageControl()->currentPage(), 1);
    // The next drag does.
    ui::ScrollDriver::drag(view->scrollView(), {1280, 0});
    EXPECT_FALSE(view->pageControlUsed());
    EXPECT_EQ(view->pageControl()->currentPage(), 4);
}

TEST_F(PagesViewTest, HiddenDotsGiveTheirHeightToThePages) {
    auto view = make(2);
    pages->controlHeight = 30;
    view->reloadPages();
    EXPECT_EQ(view->scrollView()->frame(), ui::Rect(0, 0, 320, 170));
    EXPECT_EQ(view->pageControl()->frame(), ui::Rect(0, 170, 320, 30));
    view->setHidePageControl(true);
    // Hiding takes the dots out of the view instead of just marking them hidden, and the pages
    // grow from 170 to the full 200 points.
    EXPECT_EQ(view->pageControl()->superview(), nullptr);
    EXPECT_EQ(view->scrollView()->frame(), ui::Rect(0, 0, 320, 200));
    view->setHidePageControl(false);
    EXPECT_EQ(view->pageControl()->superview(), view);
}

TEST_F(PagesViewTest, ADelegateThatAnswersNothingGivesAnEmptyView) {
    auto silent = std::make_shared<Silent>();
    auto view = PagesView::create({0, 0, 320, 200}, silent);
    EXPECT_EQ(view->detailViewCount(), 0);
    EXPECT_TRUE(view->viewArray().empty());
    EXPECT_EQ(view->currentPage(), 0);
    auto orphan = PagesView::create({0, 0, 320, 200});
    // With no delegate there are no pages, so the turn due at ten seconds must leave the page at
    // 0.
    orphan->setAutoSroollEnabled(true);
    loop.advance(10);
    EXPECT_EQ(orphan->currentPage(), 0);
}

}  // namespace
