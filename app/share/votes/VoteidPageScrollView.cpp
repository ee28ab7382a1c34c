/*
 * Pages through a list of views in a paging scroll view and keeps the dots in step. Up to three
 * views are laid side by side once; a longer list stays attached but shows three at a time, and
 * that window is moved when scrolling stops. The current page is not stored: getCurrentPage works
 * it out from the scroll offset and zeroPage_, so those two have to change together. Each stop
 * updates the dots, then the window, then tells the delegate.
 */
#include "app/share/votes/VoteidPageScrollView.h"

#include <algorithm>

#include "app/kit/banners/VoteidPageControl.h"
#include "app/kit/frame/FrameMetrics.h"

namespace {

constexpr std::size_t kWindowPages = 3;

// The page control's centre above the pager's bottom: higher from system 7
// on, where the screen reaches under the status bar.
double pageControlLift() { return kit::statusBarOverlaps() ? 60 : 5; }

}  // namespace

std::shared_ptr<VoteidPageScrollView> VoteidPageScrollView::initWithFrame(const ui::Rect& frame) {
    return adopt(new VoteidPageScrollView(frame));
}

void VoteidPageScrollView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::grey255(238));
    const ui::Size size = frame().size;
    pageRegion_ = {0, 0, size.width, size.height};
    scrollView_ = ui::ScrollView::create(pageRegion_);
    scrollView_->setName("pages");
    scrollView_->setPagingEnabled(true);
    scrollView_->setBackgroundColor(ui::Color::clearColor());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(sharedFromThis<VoteidPageScrollView>());
    addSubview(scrollView_);

    pageControl_ = VoteidPageControl::initWithType(1);
    pageControl_->setName("dots");
    pageControl_->setDefersCurrentPageDisplay(true);
    pageControl_->setOnColor(ui::Color::rgb255(77, 188, 255));
    pageControl_->setOffColor(ui::Color::rgb255(122, 123, 141));
    pageControl_->setIndicatorDiameter(7);
    pageControl_->setIndicatorSpace(7);
    centrePageControl();
    addSubview(pageControl_);
}

void VoteidPageScrollView::centrePageControl() {
    const ui::Size dots = pageControl_->frame().size;
    // With a pager of 320 by 400, dots of 50 by 20 and a lift of 60, x is (320 - 50) / 2 = 135 and
    // y is 400 - 60 - 10 = 330.
    pageControl_->setFrame({(frame().size.width - dots.width) / 2,
                            frame().size.height - pageControlLift() - dots.height / 2, dots.width, dots.height});
}

void VoteidPageScrollView::setPages(std::vector<std::shared_ptr<ui::View>> pages) {
    for (const auto& page : pages_) page->removeFromSuperview();
    pages_ = std::move(pages);
    zeroPage_ = 0;
    scrollView_->setContentOffset({0, 0});
    // Five pages give three slots, so at width 320 the content is 960 wide; two pages give 640,
    // and an empty list gives 0.
    const std::size_t slots = std::min(pages_.size(), kWindowPages);
    scrollView_->setContentSize({pageWidth() * static_cast<double>(slots), pageRegion_.size.height});
    pageControl_->setNumberOfPages(static_cast<std::int64_t>(pages_.size()));
    pageControl_->setCurrentPage(0);
    pageControl_->updateCurrentPageDisplay();
    // The control's size follows its number of pages: centred again.
    centrePageControl();
    layoutViews();
}

void VoteidPageScrollView::layoutViews() {
    const ui::Size pageSize = pageRegion_.size;
    if (pages_.size() <= kWindowPages) {
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            pages_[i]->setFrame({static_cast<double>(i) * pageSize.width, 0, pageSize.width, pageSize.height});
            scrollView_->addSubview(pages_[i]);
        }
        return;
    }
    for (const auto& page : pages_) {
        page->setFrame({0, 0, pageSize.width, pageSize.height});
        page->setHidden(true);
        scrollView_->addSubview(page);
    }
    layoutScroller();
}

void VoteidPageScrollView::placeInSlot(std::size_t page, int slot) {
    pages_[page]->setFrame({slot * pageWidth(), 0, pageWidth(), pageRegion_.size.height});
    pages_[page]->setHidden(false);
}

void VoteidPageScrollView::layoutScroller() {
    if (pages_.size() <= kWindowPages) return;
    // Read before the window moves, because getCurrentPage depends on the zeroPage_ that is
    // replaced at the end. The clamp keeps an index outside the list from choosing a window beyond
    // it; with at least four pages here its range is valid.
    const auto current = static_cast<std::size_t>(std::clamp<std::int32_t>(getCurrentPage(), 0,
                                                                           static_cast<std::int32_t>(pages_.size()) - 1));
    std::size_t first = 0;
    if (current == 0) {
        first = 0;
    } else if (current == pages_.size() - 1) {
        // With five pages, the last page 4 gives first = 2 and the window 2, 3, 4; centring it
        // would need a page 5.
        first = current - 2;
    } else {
        first = current - 1;
    }
    // Every page outside the window is hidden, whatever page the window
    // came from: a page set directly may move it by more than one page.
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (i >= first && i < first + kWindowPages) {
            placeInSlot(i, static_cast<int>(i - first));
        } else {
            pages_[i]->setHidden(true);
        }
    }
    // A middle page moves to the middle slot so either neighbour is a swipe away.
    if (current != 0 && current != pages_.size() - 1) scrollView_->setContentOffset({pageWidth(), 0});
    // Offset and first slot change together so the page stays the same: page 3 of 0 to 4, reached
    // at offset 640 with zeroPage_ 1 and width 320, ends at offset 320 with zeroPage_ 2.
    zeroPage_ = static_cast<std::int32_t>(first);
}

std::int32_t VoteidPageScrollView::getCurrentPage() const {
    // A pager without width has no pages to count.
    if (pageWidth() <= 0) return zeroPage_;
    // The cast cuts off the fraction, so between two pages the left one counts: offset 500 at
    // width 320 is slot 1, and with zeroPage_ 2 the page is 3.
    return static_cast<std::int32_t>(scrollView_->contentOffset().x / pageWidth()) + zeroPage_;
}

void VoteidPageScrollView::setCurrentPage(std::int32_t page) {
    scrollView_->setContentOffset({0, 0});
    // With the offset at 0, getCurrentPage returns exactly this value, which is how the page
    // reaches layoutScroller. Page 2 of 0 to 4 then becomes zeroPage_ 1 with an offset of one page
    // width.
    zeroPage_ = page;
    layoutScroller();
    pageControl_->setCurrentPage(page);
    // The control defers its display: the dots are redrawn here, or they
    // would show the page left behind until the next stop.
    pageControl_->updateCurrentPageDisplay();
}

void VoteidPageScrollView::setShowsPageControl(bool shows) {
    showsPageControl_ = shows;
    pageRegion_ = frame();
    pageControl_->setHidden(!shows);
    scrollView_->setFrame(pageRegion_);
}

void VoteidPageScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    pageControl_->setCurrentPage(getCurrentPage());
    pageControl_->updateCurrentPageDisplay();
    layoutScroller();
    notifyPageChange();
}

void VoteidPageScrollView::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    // A drag that still glides is handled in scrollViewDidEndDecelerating; going on here would
    // report a page before the scrolling has stopped.
    if (willDecelerate) return;
    pageControl_->setCurrentPage(getCurrentPage());
    pageControl_->updateCurrentPageDisplay();
    layoutScroller();
    notifyPageChange();
}

void VoteidPageScrollView::notifyPageChange() {
    if (auto delegate = delegate_.lock()) delegate->pageScrollViewDidChangeCurrentPage(*this, getCurrentPage());
}
