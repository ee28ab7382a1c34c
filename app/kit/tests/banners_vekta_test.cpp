// The recycling paging scroll view, VekTaScrollView.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/banners/VekTaScrollView.h"
#include "app/kit/tests/banners_fixture.h"
#include "platform/ui/drivers/ScrollDriver.h"

namespace {

// Pages from a list of section sizes; each page made is counted, and reused
// views are taken from the recycled set first.
class Source : public VekTaScrollViewDataSource {
public:
    explicit Source(std::vector<long> sections) : sections(std::move(sections)) {}
    std::optional<long> numberOfSectionsInVekTaScrollView(VekTaScrollView&) override {
        return static_cast<long>(sections.size());
    }
    std::optional<long> vekScrollViewNumberOfPagesInSection(VekTaScrollView&, long section) override {
        // The view has to ask for sections below the number given above, since the index is used
        // without a check.
        return sections[static_cast<std::size_t>(section)];
    }
    std::shared_ptr<ui::View> vekScrollViewViewForPageAtIndexPath(VekTaScrollView& view,
                                                                  const ui::IndexPath& indexPath) override {
        asked.push_back(indexPath);
        // Taking from the recycled set comes first and yields null when it is empty. Comparing
        // made with reused shows whether the view hands its old pages back.
        auto page = view.dequeueRecycledPage();
        if (page) {
            reused.push_back(page);
        } else {
            page = ui::View::create();
            ++made;
        }
        return page;
    }
    std::vector<long> sections;
    std::vector<ui::IndexPath> asked;
    std::vector<std::shared_ptr<ui::View>> reused;
    int made = 0;
};

// A source that answers only for the views, and gives none.
class Bare : public VekTaScrollViewDataSource {};

// Logs each page change in order and counts the out-of-range calls, so a test can also see that a
// call was not made.
class Listener : public VekTaScrollViewDelegate {
public:
    void vekScrollViewPageChanged(VekTaScrollView&, const ui::IndexPath& indexPath) override {
        changes.push_back(indexPath);
    }
    void vekScrollViewOutOfRange(VekTaScrollView&) override { ++outOfRange; }
    std::vector<ui::IndexPath> changes;
    int outOfRange = 0;
};

// The arguments are section then row, the reverse of forRow, so that a path reads in the order the
// lists are nested.
ui::IndexPath at(long section, long row) { return ui::IndexPath::forRow(row, section); }

class VekTaTest : public banners_test::BannersTest {
protected:
    // The source goes in last because setting it loads the pages at once. By then the listener is
    // attached and the view is on the window.
    std::shared_ptr<VekTaScrollView> make(std::vector<long> sections, const ui::Rect& frame = {0, 0, 320, 480}) {
        source = std::make_shared<Source>(std::move(sections));
        auto view = VekTaScrollView::create(frame);
        view->setVekDelegate(listener);
        window->addSubview(view);
        view->setVekDataSource(source);
        return view;
    }
    void swipe(const std::shared_ptr<VekTaScrollView>& view, double dx, double dy = 0) {
        ui::ScrollDriver::swipe(view, {dx, dy});
        // Running past the deceleration time lets the paging settle, so the current page is final
        // when the helper returns.
        loop.advance(ui::ScrollView::kDecelerationDuration + 0.1);
    }
    // The subviews that are pages (by tag), in order.
    static std::vector<long> pageTags(const VekTaScrollView& view) {
        std::vector<long> tags;
        // The source sets no tags. The view gives each page its position in the flat list as a
        // tag, so page 4 carries tag 4.
        for (const auto& subview : view.subviews()) tags.push_back(subview->tag());
        return tags;
    }

    std::shared_ptr<Source> source;
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(VekTaTest, SectionsOfPagesMakeOneListOfIndexPaths) {
    auto view = make({3, 0, 2});
    EXPECT_EQ(view->pagesCount(), 5u);
    EXPECT_EQ(view->sectionCount(), 3);
    // Sections are flattened in order and the empty one adds nothing: 3 + 0 + 2 = 5 paths, with
    // section 2 following straight after section 0.
    EXPECT_EQ(view->indexPaths(), (std::vector<ui::IndexPath>{at(0, 0), at(0, 1), at(0, 2), at(2, 0), at(2, 1)}));
    EXPECT_EQ(view->lastIndexPath(), at(2, 1));
    EXPECT_EQ(view->contentSize(), ui::Size(1600, 480));
    EXPECT_TRUE(view->isPagingEnabled());
    EXPECT_EQ(view->decelerationRate(), ui::ScrollView::kDecelerationRateFast);
    // Only the page on screen exists.
    EXPECT_EQ(source->asked, (std::vector<ui::IndexPath>{at(0, 0)}));
    EXPECT_EQ(pageTags(*view), (std::vector<long>{0}));
    EXPECT_EQ(view->firstPage(), view->subviews()[0]);
}

TEST_F(VekTaTest, ASourceThatAnswersNothingGivesOneEmptyPage) {
    auto bare = std::make_shared<Bare>();
    auto view = VekTaScrollView::create({0, 0, 320, 480});
    view->setVekDataSource(bare);
    // Without answers the counts fall back to one section of one page. The source then gives no
    // view for it, so a page is counted but nothing is shown.
    EXPECT_EQ(view->pagesCount(), 1u);
    EXPECT_EQ(view->indexPaths(), (std::vector<ui::IndexPath>{at(0, 0)}));
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_EQ(view->currentPage(), nullptr);

    // With no source at all a reload counts the same way.
    auto sourceless = VekTaScrollView::create({0, 0, 320, 480});
    sourceless->reloadData();
    EXPECT_EQ(sourceless->indexPaths(), (std::vector<ui::IndexPath>{at(0, 0)}));
    EXPECT_EQ(sourceless->currentIndexPath(), at(0, 0));
    EXPECT_TRUE(sourceless->subviews().empty());
}

TEST_F(VekTaTest, PaddingWidensTheViewAndKeepsThePagesTheirSize) {
    auto view = make({10}, {0, 0, 320, 480});
    view->setPagePadding(10);
    // Padding is added on both sides, 320 + 2 × 10 = 340, and the origin moves back by 10 so the
    // pages stay where they were.
    EXPECT_EQ(view->frame(), ui::Rect(-10, 0, 340, 480));
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Pages are one widened frame apart and inset by the padding: x is 10, 350 and 690, each
        // still 320 wide.
        EXPECT_EQ(view->frameForPageAtIndex(i), ui::Rect(10 + 340.0 * static_cast<double>(i), 0, 320, 480));
    }
    EXPECT_EQ(view->subviews()[0]->frame(), ui::Rect(10, 0, 320, 480));

    view->setDirection(VekTaScrollView::kVertical);
    // The new frame is worked out from the original one, not from the widened one. The width
    // returns to 320 and the height becomes 480 + 2 × 10 = 500.
    EXPECT_EQ(view->frame(), ui::Rect(0, -10, 320, 500));
    // Downward the step is 500, so page 2 starts at 10 + 2 × 500 = 1010.
    EXPECT_EQ(view->frameForPageAtIndex(2), ui::Rect(0, 1010, 320, 480));
    view->setDirection(5);
    // A direction that is neither of the two takes no padding: the original frame comes back, and
    // each page fills the bounds.
    EXPECT_EQ(view->frame(), ui::Rect(0, 0, 320, 480));
    EXPECT_EQ(view->frameForPageAtIndex(2), view->bounds());
}

TEST_F(VekTaTest, PagesThatLeaveTheScreenAreRecycledAndReused) {
    auto view = make({10});
    auto pageZero = view->currentPage();
    view->scrollToIndexPath(at(0, 4), ui::Animated::No);
    EXPECT_EQ(view->currentPageIndex(), 4u);
    // Page 0 left the screen and came back as page 4.
    auto pageFour = view->currentPage();
    EXPECT_EQ(pageFour, pageZero);
    EXPECT_EQ(pageFour->tag(), 4);
    // The jump takes page 0 off the screen before page 4 is asked for, so one view serves both and
    // no second one is made.
    EXPECT_EQ(source->made, 1);

    swipe(view, 800);
    EXPECT_EQ(view->currentIndexPath(), at(0, 5));
    // During the swipe pages 4 and 5 are on screen together, so page 5 needed a second view. Page
    // 4 is recycled once it has left.
    EXPECT_EQ(view->recycledPages(), (std::vector<std::shared_ptr<ui::View>>{pageFour}));
    EXPECT_EQ(pageFour->superview(), nullptr);
    // A recycled page can still be found by its old path until it is reused, even though it has no
    // superview.
    EXPECT_EQ(view->pageForIndexPath(at(0, 4)), pageFour);
    EXPECT_EQ(source->made, 2);

    swipe(view, 800);
    EXPECT_EQ(view->currentPageIndex(), 6u);
    // Page 6 takes the view that was page 4. Two views are enough for swiping on, and the view
    // gets its new frame, 6 × 320 = 1920, and tag.
    EXPECT_EQ(view->currentPage(), pageFour);
    EXPECT_EQ(source->made, 2);
    EXPECT_EQ(pageFour->frame(), ui::Rect(1920, 0, 320, 480));
    EXPECT_EQ(pageFour->tag(), 6);
    EXPECT_EQ(listener->changes, (std::vector<ui::IndexPath>{at(0, 4), at(0, 5), at(0, 6)}));
}

TEST_F(VekTaTest, AReloadTakesTheShownPagesOffTheScreen) {
    auto view = make({4});
    view->scrollToIndexPath(at(0, 1), ui::Animated::No);
    view->setContentOffset({480, 0});  // pages 1 and 2 both show, half each
    EXPECT_EQ(pageTags(*view).size(), 2u);
    // The list is copied before the reload, so that the old pages can still be checked after they
    // have left the view.
    const auto before = view->subviews();
    view->reloadData();
    for (const auto& old : before) EXPECT_EQ(old->superview(), nullptr);
    EXPECT_EQ(view->subviews().size(), view->visiblePages().size());
    // A reload drops the old pages instead of keeping them for reuse, so the source must be ready
    // to build fresh ones.
    EXPECT_TRUE(view->recycledPages().empty());
    // The current page is shown again at its origin.
    EXPECT_EQ(view->contentOffset(), ui::Point(320, 0));
    EXPECT_EQ(pageTags(*view), (std::vector<long>{1}));
}

TEST_F(VekTaTest, AReloadToFewerPagesLeavesNoCurrentIndexPath) {
    auto view = make({6});
    view->scrollToIndexPath(at(0, 5), ui::Animated::No);
    // Changing the source does nothing by itself. The view keeps its old list until reloadData
    // asks again.
    source->sections = {3};
    view->reloadData();
    // The current index is still 5 and the new list ends at 2, so there is no path for it, and
    // callers must expect an empty result.
    EXPECT_EQ(view->currentIndexPath(), std::nullopt);
    EXPECT_EQ(view->currentPage(), nullptr);
    EXPECT_EQ(view->contentSize(), ui::Size(960, 480));
    // The offset is not clamped: the visible area lies past the content.
    EXPECT_EQ(view->contentOffset(), ui::Point(1600, 0));
    EXPECT_GT(listener->outOfRange, 0);
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(VekTaTest, AWidthChangeKeepsTheCurrentPageOnScreen) {
    auto view = make({5});
    view->scrollToIndexPath(at(0, 2), ui::Animated::No);
    // Laying out once at the old width gives the view something to compare with, so the layout
    // after setFrame sees a change of width.
    view->layoutIfNeeded();
    view->setFrame({0, 0, 480, 320});
    view->layoutIfNeeded();
    // Page 2 moves from 2 × 320 = 640 to 2 × 480 = 960. If the old offset were kept, the screen
    // would show parts of pages 1 and 2.
    EXPECT_EQ(view->contentOffset(), ui::Point(960, 0));
    EXPECT_EQ(view->contentSize(), ui::Size(2400, 320));
    ASSERT_NE(view->currentPage(), nullptr);
    EXPECT_EQ(view->currentPage()->frame(), ui::Rect(960, 0, 480, 320));
    EXPECT_TRUE(view->isDisplayingPageForIndex(2));
}

TEST_F(VekTaTest, NextAndPreviousStopAtTheEnds) {
    auto view = make({3});
    view->scrollToPreviousPage(ui::Animated::No);
    EXPECT_EQ(view->currentPageIndex(), 0u);
    view->scrollToNextPage(ui::Animated::Yes);
    // An animated scroll reports its page when the animation ends.
    EXPECT_EQ(view->currentPageIndex(), 0u);
    loop.advance(ui::ScrollView::kAnimationDuration + 0.05);
    EXPECT_EQ(view->currentPageIndex(), 1u);
    view->scrollToNextPage(ui::Animated::No);
    // This second call finds the view already on the last of three pages and must leave it there.
    view->scrollToNextPage(ui::Animated::No);
    EXPECT_EQ(view->currentPageIndex(), 2u);
    EXPECT_EQ(view->contentOffset(), ui::Point(640, 0));
    view->scrollToPreviousPage(ui::Animated::No);
    EXPECT_EQ(view->currentIndexPath(), at(0, 1));
    // The two refused moves, back from the first page and on from the last, are absent from the
    // list: nothing is told when the page does not move.
    EXPECT_EQ(listener->changes, (std::vector<ui::IndexPath>{at(0, 1), at(0, 2), at(0, 1)}));

    // With no pages there is no last index to stop at, so this checks that moving on leaves index
    // 0 and a count of 0.
    auto empty = make({});
    empty->scrollToNextPage(ui::Animated::No);
    EXPECT_EQ(empty->currentPageIndex(), 0u);
    EXPECT_EQ(empty->pagesCount(), 0u);
}

TEST_F(VekTaTest, VerticalPagesStackDown) {
    auto view = VekTaScrollView::create({0, 0, 320, 400});
    // The direction is set before the source, so the first load already stacks the pages downward:
    // 4 × 400 = 1600 high.
    view->setDirection(VekTaScrollView::kVertical);
    source = std::make_shared<Source>(std::vector<long>{2, 2});
    view->setVekDelegate(listener);
    window->addSubview(view);
    view->setVekDataSource(source);
    EXPECT_EQ(view->contentSize(), ui::Size(320, 1600));
    swipe(view, 0, 800);
    EXPECT_EQ(view->contentOffset(), ui::Point(0, 400));
    EXPECT_EQ(view->currentIndexPath(), at(0, 1));
    view->scrollToIndexPath(at(1, 1), ui::Animated::No);
    // Path (1, 1) follows the two pages of section 0, so it is fourth in the flat list and starts
    // at 3 × 400 = 1200.
    EXPECT_EQ(view->contentOffset(), ui::Point(0, 1200));
    EXPECT_EQ(view->currentPage()->frame(), ui::Rect(0, 1200, 320, 400));
}

TEST_F(VekTaTest, AnotherDirectionScrollsNowhereButReportsAndReframes) {
    auto view = VekTaScrollView::create({0, 0, 320, 400});
    view->setDirection(5);
    source = std::make_shared<Source>(std::vector<long>{3});
    view->setVekDelegate(listener);
    window->addSubview(view);
    view->setVekDataSource(source);
    ASSERT_NE(view->currentPage(), nullptr);

    // No move, but an unanimated call still tells the page it stays on.
    view->scrollToIndexPath(at(0, 2), ui::Animated::No);
    EXPECT_EQ(view->contentOffset(), ui::Point(0, 0));
    EXPECT_EQ(view->currentPageIndex(), 0u);
    // Row 2 was asked for, but the listener hears of row 0, the page the view is really on.
    EXPECT_EQ(listener->changes, (std::vector<ui::IndexPath>{at(0, 0)}));
    view->scrollToNextPage(ui::Animated::Yes);
    // The animated call tells nothing, as no scroll starts whose end could report a page. The list
    // keeps its single entry.
    EXPECT_EQ(listener->changes.size(), 1u);

    // A width change gives the shown page the new bounds.
    view->layoutIfNeeded();
    view->setFrame({0, 0, 480, 320});
    view->layoutIfNeeded();
    EXPECT_EQ(view->currentPage()->frame(), view->bounds());
}

TEST_F(VekTaTest, AnInterfaceFileKeepsItsFrameAsTheOriginal) {
    auto view = VekTaScrollView::create({0, 0, 100, 100});
    // The frame differs from the one given at creation, which lets the test see which of the two
    // awakeFromNib takes as the original.
    view->setFrame({0, 20, 320, 460});
    view->awakeFromNib();
    EXPECT_EQ(view->originalFrame(), ui::Rect(0, 20, 320, 460));
    view->setPagePadding(5);
    // Padding starts from the recorded frame: 320 + 2 × 5 = 330 wide at x -5. Starting from the
    // creation frame would give 110.
    EXPECT_EQ(view->frame(), ui::Rect(-5, 20, 330, 460));
    EXPECT_TRUE(view->isDirectionalLockEnabled());
    EXPECT_FALSE(view->showsHorizontalScrollIndicator());
}

}  // namespace
