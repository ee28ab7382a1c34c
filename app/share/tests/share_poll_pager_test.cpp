// The vote screen's pager: one, three and five cards, the three-slot window
// of five, the current page from the offset and the first slot's page, a
// stop on the same page reported again, a finger's swipe, and a page set
// directly.

#include <gtest/gtest.h>

#include "app/kit/banners/VoteidPageControl.h"
#include "app/share/votes/VoteidPageScrollView.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/ScrollDriver.h"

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
    // A finger's paging swipe, let run until the scroll view comes to rest.
    void swipe(double velocity) {
        ui::ScrollDriver::swipe(pager->scrollView(), {velocity, 0});
        loop.advance(ui::ScrollView::kDecelerationDuration + 0.1);
    }
    // The x of each shown page, hidden pages as -1.
    std::vector<double> placements() const {
        std::vector<double> xs;
        for (const auto& page : pages) xs.push_back(page->isHidden() ? -1 : page->frame().origin.x);
        return xs;
    }

    testkit::MainLoop loop;
    std::shared_ptr<VoteidPageScrollView> pager = VoteidPageScrollView::initWithFrame({0, 0, 320, 480});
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

TEST_F(PollPagerTest, TheDotsAreCentredNearTheBottomHigherFromSystemSeven) {
    struct Case {
        const char* version;
        double centreY;
    };
    for (const Case& c : {Case{"6.1", 480 - 5}, Case{"7.0", 480 - 60}}) {
        SCOPED_TRACE(c.version);
        ui::ScopedDeviceProfile device(ui::DeviceProfile::iPhone4Inch().withSystemVersion(c.version));
        pager = VoteidPageScrollView::initWithFrame({0, 0, 320, 480});
        EXPECT_EQ(pager->pageControl()->center().y, c.centreY) << "as created";
        EXPECT_EQ(pager->pageControl()->center().x, 160) << "as created";
        makePages(3);
        EXPECT_EQ(pager->pageControl()->center().y, c.centreY);
        EXPECT_EQ(pager->pageControl()->center().x, 160);
    }
}

TEST_F(PollPagerTest, ThePageControlSettingTakesThePagersFrameAsThePageRegion) {
    pager = VoteidPageScrollView::initWithFrame({0, 10, 320, 400});
    EXPECT_EQ(pager->scrollView()->frame(), ui::Rect(0, 0, 320, 400)) << "as created: the pager's own size";
    pager->setShowsPageControl(false);
    EXPECT_EQ(pager->scrollView()->frame(), ui::Rect(0, 10, 320, 400));
    EXPECT_TRUE(pager->pageControl()->isHidden());
    pager->setShowsPageControl(true);
    EXPECT_FALSE(pager->pageControl()->isHidden());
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

TEST_F(PollPagerTest, SwipesMoveTheWindowAndReportEachPage) {
    pager->setDelegate(recorder);
    makePages(5);
    swipe(800);  // to page 1, the middle slot
    EXPECT_EQ(pager->getCurrentPage(), 1);
    EXPECT_EQ(placements(), (std::vector<double>{0, 320, 640, -1, -1}));
    EXPECT_EQ(pager->scrollView()->contentOffset().x, 320);

    swipe(800);  // page 2: the window follows
    EXPECT_EQ(placements(), (std::vector<double>{-1, 0, 320, 640, -1}));
    swipe(-800);  // back to page 1
    EXPECT_EQ(pager->getCurrentPage(), 1);
    EXPECT_EQ(pager->pageControl()->currentPage(), 1);
    EXPECT_EQ(recorder->pages, (std::vector<std::int32_t>{1, 2, 1}));
}

TEST_F(PollPagerTest, SettingThePageShowsItWithItsNeighbours) {
    makePages(5);
    pager->setCurrentPage(3);
    EXPECT_EQ(pager->getCurrentPage(), 3);
    EXPECT_EQ(pager->zeroPage(), 2);
    EXPECT_EQ(placements(), (std::vector<double>{-1, -1, 0, 320, 640}));
    EXPECT_EQ(pager->pageControl()->currentPage(), 3);

    // From page 3 straight back to page 0: page 4, left in the last slot,
    // is hidden too, and the dots show page 0 at once.
    pager->setCurrentPage(0);
    EXPECT_EQ(pager->getCurrentPage(), 0);
    EXPECT_EQ(placements(), (std::vector<double>{0, 320, 640, -1, -1}));
    EXPECT_EQ(pager->pageControl()->currentPage(), 0);
}
