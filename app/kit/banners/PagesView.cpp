/*
 * Shows a delegate's pages in a horizontally paging scroll view and keeps a page control in step
 * with it. reloadPages lays out both, empties the page slots and ends in setCurrentPage, which
 * loads the pages around the target, scrolls there and tells the delegate. Swipes come in through
 * scrollViewDidScroll, taps on the control through changePage, and timed turns through
 * doAutoScroll. The page control holds the authoritative page number, and pageControlUsed_ decides
 * whether scroll offsets may change it.
 */
#include "app/kit/banners/PagesView.h"

#include <algorithm>
#include <cmath>

#include "app/kit/banners/CustomPageControl.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Timer.h"

std::shared_ptr<PagesView> PagesView::initWithFrame(const ui::Rect& frame, std::weak_ptr<PagesViewDelegate> delegate) {
    return adopt(new PagesView(frame, std::move(delegate)));
}

std::shared_ptr<PagesView> PagesView::create(const ui::Rect& frame, std::weak_ptr<PagesViewDelegate> delegate) {
    return initWithFrame(frame, std::move(delegate));
}

PagesView::~PagesView() {
    // The repeating timer is stopped here because its guarded callback does not cancel it. The
    // scroll view is handed out as a shared pointer and may outlive this object, so its delegate
    // is cleared as well.
    if (scrollTimer_) scrollTimer_->invalidate();
    if (scrollView_) scrollView_->setDelegate({});
}

void PagesView::didCreate() {
    ui::View::didCreate();
    scrollView_ = ui::ScrollView::create();
    scrollView_->setName("pagesScrollView");
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedFromThis<PagesView>()));
    pageControl_ = CustomPageControl::initWithFrame({});
    pageControl_->setName("pagesPageControl");
    pageControl_->addTarget(sharedFromThis<PagesView>(), &PagesView::changePage, ui::ControlEvent::ValueChanged);
    addSubview(scrollView_);
    addSubview(pageControl_);
    reloadPages();
    // Automatic turning is still off at this point, so this only stores the interval;
    // setAutoSroollEnabled(true) starts the timer.
    setAutoScrollInterval(kDefaultAutoScrollInterval);
}

void PagesView::reloadPages() {
    auto d = delegate();
    // A negative answer counts as no pages, since the number sizes viewArray_ further down.
    detailViewCount_ = d ? std::max<std::int64_t>(d->viewCount(), 0) : 0;
    double controlHeight = 0;
    if (hidePageControl_) {
        pageControl_->removeFromSuperview();
    } else {
        addSubview(pageControl_);
        controlHeight = (d ? d->pageControlHeight() : std::nullopt).value_or(kDefaultPageControlHeight);
    }
    const ui::Rect b = bounds();
    const double width = b.size.width;
    // The control takes its height from the bottom: in a view 200 high with a 20-point control,
    // the pages get 180 and the control sits at y 180. The scroll view must have its frame before
    // setCurrentPage runs, because pages are placed by its bounds.
    const double pageHeight = b.size.height - controlHeight;
    scrollView_->setFrame({b.origin.x, b.origin.y, width, pageHeight});
    scrollView_->setContentSize({width * static_cast<double>(detailViewCount_), pageHeight});
    pageControl_->setFrame({b.origin.x, pageHeight, width, controlHeight});

    const std::vector<std::shared_ptr<ui::View>> shown = scrollView_->subviews();
    for (const auto& view : shown) view->removeFromSuperview();
    // Null slots make loadScrollViewWithPage ask the delegate again for each page it needs.
    viewArray_.assign(static_cast<std::size_t>(detailViewCount_), nullptr);

    // The old page is read before the page count changes. If page 4 was shown and 3 pages remain,
    // it is clamped to 2; with no pages the upper limit is held at 0, so the clamp range stays
    // valid.
    const long former = pageControl_->currentPage();
    pageControl_->setNumberOfPages(static_cast<long>(detailViewCount_));
    setCurrentPage(std::clamp<std::int64_t>(former, 0, std::max<std::int64_t>(detailViewCount_ - 1, 0)));
}

std::int64_t PagesView::currentPage() {
    // Swipes update only the page control, so the stored value is refreshed from it before it is
    // returned.
    currentPage_ = pageControl_->currentPage();
    return currentPage_;
}

void PagesView::setCurrentPage(std::int64_t page, ui::Animated animated) {
    const std::int64_t pages = pageControl_->numberOfPages();
    if (page >= pages) page = pages - 1;
    // This check comes second because with no pages the line above gives -1, which is lifted to 0
    // here.
    if (page < 0) page = 0;
    currentPage_ = page;
    pageControl_->setCurrentPage(static_cast<long>(page));
    loadAround(page);
    const ui::Size inner = scrollView_->bounds().size;
    scrollView_->scrollRectToVisible({static_cast<double>(page) * inner.width, 0, inner.width, inner.height},
                                     animated);
    tellShown(page);
}

void PagesView::loadScrollViewWithPage(std::int64_t page) {
    // loadAround passes page - 1 and page + 1 unchecked and relies on this test at both ends of
    // the list.
    if (page < 0 || page >= static_cast<std::int64_t>(viewArray_.size())) return;
    auto& slot = viewArray_[static_cast<std::size_t>(page)];
    if (!slot) {
        if (auto d = delegate()) slot = d->detailViewAtIndex(page, bounds());
    }
    // A slot the delegate left null stays null and is asked for again next time. A view that
    // already has a parent keeps its place.
    if (!slot || slot->superview()) return;
    const ui::Size inner = scrollView_->bounds().size;
    slot->setFrame({static_cast<double>(page) * inner.width, 0, inner.width, inner.height});
    scrollView_->addSubview(slot);
}

void PagesView::loadAround(std::int64_t page) {
    loadScrollViewWithPage(page - 1);
    loadScrollViewWithPage(page);
    loadScrollViewWithPage(page + 1);
}

void PagesView::tellShown(std::int64_t page) {
    if (auto d = delegate()) d->didShowPageView(*this, page);
}

void PagesView::setHidePageControl(bool hide) {
    hidePageControl_ = hide;
    reloadPages();
}

void PagesView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // A turn asked for on the page control is under way: its page stands.
    if (pageControlUsed_) return;
    const double width = scrollView.bounds().size.width;
    if (width <= 0) return;
    const double x = scrollView.contentOffset().x;
    // Rounds to the nearest page, changing over at the halfway point. With a width of 320, x = 150
    // gives floor(-0.03) + 1 = 0 and x = 170 gives floor(0.03) + 1 = 1. The next line holds the
    // result in range when the offset runs past either end.
    std::int64_t page = static_cast<std::int64_t>(std::floor((x - width / 2) / width)) + 1;
    page = std::max<std::int64_t>(std::min(page, detailViewCount_ - 1), 0);
    pageControl_->setCurrentPage(static_cast<long>(page));
    loadAround(page);
    tellShown(pageControl_->currentPage());
}

void PagesView::scrollViewWillBeginDragging(ui::ScrollView&) { pageControlUsed_ = false; }

void PagesView::scrollViewDidEndDecelerating(ui::ScrollView&) { pageControlUsed_ = false; }

void PagesView::changePage() {
    setCurrentPage(pageControl_->currentPage(), ui::Animated::Yes);
    // From here until a drag begins or a deceleration ends, scrollViewDidScroll ignores offsets,
    // so positions passed during the animated turn cannot pull the control back to a page in
    // between.
    pageControlUsed_ = true;
}

void PagesView::setAutoSroollEnabled(bool enabled) {
    cancelTimer();
    autoSroollEnabled_ = enabled;
    if (enabled) startTimer();
}

void PagesView::setAutoScrollInterval(double seconds) {
    if (seconds == autoScrollInterval_) return;
    autoScrollInterval_ = seconds;
    if (autoSroollEnabled_) startTimer();
}

void PagesView::startTimer() {
    // Cancelling first keeps at most one timer alive when this is called while one is already
    // running.
    cancelTimer();
    // A zero or negative interval would make the platform timer fire continuously.
    if (!autoSroollEnabled_ || autoScrollInterval_ <= 0) return;
    std::weak_ptr<PagesView> weak = sharedFromThis<PagesView>();
    scrollTimer_ = rt::Timer::scheduledTimer(autoScrollInterval_, rt::Repeats::Yes,
                                             base::guard(weak, [](PagesView& self, rt::Timer&) { self.doAutoScroll(); }));
}

void PagesView::cancelTimer() {
    if (scrollTimer_) scrollTimer_->invalidate();
    scrollTimer_.reset();
}

void PagesView::doAutoScroll() {
    auto d = delegate();
    // The count is asked for anew at each turn, and going past the last page wraps to the first:
    // with 3 pages, page 2 leads to 3 and so back to 0.
    const std::int64_t count = d ? d->viewCount() : 0;
    std::int64_t next = currentPage() + 1;
    if (next >= count) next = 0;
    setCurrentPage(next, ui::Animated::Yes);
}
