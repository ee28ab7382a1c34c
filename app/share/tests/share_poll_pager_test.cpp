// The vote screen's pager: one, three and five cards, the three-slot window
// of five, the current page from the offset and the first slot's page, and a
// stop on the same page reported again.

#include <gtest/gtest.h>

#include "app/kit/banners/VoteidPageControl.h"
#include "app/share/votes/VoteidPageScrollView.h"
#include "platform/testing/MainLoop.h"

namespace {

class PageRecorder : public PageScrollViewDelegate {
public:
    void pageScrollViewDidChangeCurrentPage(VoteidPageScrollView&, std::int32_t page) override { pages.push_back(page); }
    std::vector<std::int32_t> pages;
};

class PollPagerTest : public ::testing::Test {
protected:
    void makePages(std::size_t count) {
        pages.clear();
        for (std::size_t i = 0; i < count; ++i) pages.push_back(ui::View::create());
        pager->setPages(pages);
    }
    // The scroll view stops at a slot after a swipe.
    void stopAtSlot(int slot) {
        pager->scrollView()->setContentOffset({slot * 320.0, 0});
        pager->scrollViewDidEndDecelerating(*pager->scrollView());
    }
    // The x of each shown page, hidden pages as -1.
    std::vector<double> placements() const {
        std::vector<double> xs;
        for (const auto& page : pages) xs.push_back(page->isHidden() ? -1 : page->frame().origin.x);
        return xs;
    }

    testkit::MainLoop loop;
    std::shared_ptr<VoteidPageScrollView> pager = VoteidPageScrollView::create({0, 0, 320, 480});
    std::shared_ptr<PageRecorder> recorder = std::make_shared<PageRecorder>();
    std::vector<std::shared_ptr<ui::View>> pages;
};

}  // namespace

TEST_F(PollPagerTest, OneOrThreeCardsLieSideBySideInAContentOfTheirWidth) {
    pager->setShowsPageControl(true);
    makePages(1);
    EXPECT_EQ(pager->scrollView()->contentSize().width, 320);
    EXPECT_EQ(pager->pageControl()->numberOfPages(), 1);
    makePages(3);
    EXPECT_EQ(pager->scrollView()->contentSize().width, 960);
    EXPECT_EQ(placements(), (std::vector<double>{0, 320, 640}));
    EXPECT_EQ(pager->pageControl()->numberOfPages(), 3);
}

TEST_F(PollPagerTest, FiveCardsKeepAWindowOfThreeAroundTheCurrentPage) {
    pager->setDelegate(recorder);
    makePages(5);
    EXPECT_EQ(pager->scrollView()->contentSize().width, 960);
    EXPECT_EQ(placements(), (std::vector<double>{0, 320, 640, -1, -1}));
    EXPECT_EQ(pager->getCurrentPage(), 0);

    stopAtSlot(2);  // page 2: pages 1 to 3, page 2 in the middle
    EXPECT_EQ(placements(), (std::vector<double>{-1, 0, 320, 640, -1}));
    EXPECT_EQ(pager->zeroPage(), 1);
    EXPECT_EQ(pager->scrollView()->contentOffset().x, 320);
    EXPECT_EQ(pager->getCurrentPage(), 2);

    stopAtSlot(2);  // page 3
    stopAtSlot(2);  // page 4: the last three
    EXPECT_EQ(placements(), (std::vector<double>{-1, -1, 0, 320, 640}));
    EXPECT_EQ(pager->zeroPage(), 2);
    EXPECT_EQ(pager->getCurrentPage(), 4);
    EXPECT_EQ(pager->pageControl()->currentPage(), 4);

    // A drag that ends where it began reports the page again.
    pager->scrollViewDidEndDragging(*pager->scrollView(), false);
    EXPECT_EQ(recorder->pages, (std::vector<std::int32_t>{2, 3, 4, 4}));
}
