/*
 * Flattens the source's sections and rows into one list of pages and puts only those touching the
 * visible area on screen. Each scroll step runs renderPages, which recycles pages that left and
 * asks the source for the missing ones. The end of a deceleration or animation runs
 * pageIndexChanged, which derives currentPage_ from the offset and tells the delegate. A page
 * view's tag links it to its place in indexPaths_, so a new list calls for a reload that drops the
 * old views.
 */
#include "app/kit/banners/VekTaScrollView.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<VekTaScrollView> VekTaScrollView::initWithFrame(const ui::Rect& frame) {
    return adopt(new VekTaScrollView(frame));
}

void VekTaScrollView::didCreate() {
    ui::ScrollView::didCreate();
    applyInnerSettings();
}

void VekTaScrollView::awakeFromNib() {
    // Padding and direction changes compute the frame from this one, so it has to be taken before
    // any widening.
    originalFrame_ = frame();
    applyInnerSettings();
}

void VekTaScrollView::applyInnerSettings() {
    // The width the view starts with is not a change: a first layout pass
    // must not pull back a scroll made before it ran.
    oldWidth_ = frame().size.width;
    pagePadding_ = 0;
    setBouncesZoom(true);
    setDecelerationRate(kDecelerationRateFast);
    // The view is its own scroll delegate; that is how scroll events reach the scrollViewDid
    // methods below. Replacing it would stop rendering on scroll and page reports; outside
    // listeners belong in vekDelegate_.
    setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedFromThis<VekTaScrollView>()));
    setPagingEnabled(true);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDirectionalLockEnabled(true);
    recycledPages_.clear();
    visiblePages_.clear();
    indexPaths_.clear();
}

void VekTaScrollView::setVekDataSource(std::weak_ptr<VekTaScrollViewDataSource> source) {
    dataSource_ = std::move(source);
    // An empty or expired source is stored without a reload, so the present list and pages stay as
    // they are.
    if (!dataSource_.expired()) reloadData();
}

// Lists the pages section by section. Sections of 2 and 3 pages give five entries, and position 3
// is row 1 of section 1. A section with 0 pages adds nothing, and the list can end up empty.
void VekTaScrollView::setIndexPaths() {
    indexPaths_.clear();
    // A count nobody answers (no source at all included) is 1.
    auto source = vekDataSource();
    sectionCount_ = source ? source->numberOfSectionsInVekTaScrollView(*this).value_or(1) : 1;
    for (long section = 0; section < sectionCount_; ++section) {
        const long pages = source ? source->vekScrollViewNumberOfPagesInSection(*this, section).value_or(1) : 1;
        for (long row = 0; row < pages; ++row) indexPaths_.push_back(ui::IndexPath::forRow(row, section));
    }
}

void VekTaScrollView::reloadData() {
    setIndexPaths();
    if (pagesAlongAxis()) {
        // The pages shown so far leave the screen, or they would stay under
        // the pages rendered next.
        for (const auto& page : visiblePages_) page->removeFromSuperview();
        visiblePages_.clear();
        // Recycled views are dropped too: their tags refer to the old list, and pageForIndexPath
        // would still find them by it.
        recycledPages_.clear();
        applyContentSize();
        setContentOffset(pageOrigin(currentPage_));
    }
    // Called directly because a reload may leave the offset where it was, for example on page 0,
    // and other directions set no offset here at all.
    renderPages();
}

// The view handed out still has its old tag and content. The source refills the content;
// renderPages sets the tag and frame once the view is returned to it.
std::shared_ptr<ui::View> VekTaScrollView::dequeueRecycledPage() {
    if (recycledPages_.empty()) return nullptr;
    auto page = recycledPages_.back();
    recycledPages_.pop_back();
    return page;
}

// One page step is the full bounds size, padding included: at width 340 page 2 starts at x = 680.
// Everything but vertical is treated as horizontal here, so callers check pagesAlongAxis() first.
ui::Point VekTaScrollView::pageOrigin(std::uint64_t index) const {
    const ui::Size size = bounds().size;
    const double i = static_cast<double>(index);
    return direction_ == kVertical ? ui::Point{0, i * size.height} : ui::Point{i * size.width, 0};
}

void VekTaScrollView::applyContentSize() {
    const ui::Size size = bounds().size;
    const double n = static_cast<double>(indexPaths_.size());
    const ui::Size content = direction_ == kVertical ? ui::Size{size.width, size.height * n}
                                                     : ui::Size{size.width * n, size.height};
    // Setting it marks the view for layout, which sets it again: only a change counts.
    if (!(contentSize() == content)) setContentSize(content);
}

void VekTaScrollView::renderPages() {
    const std::size_t n = indexPaths_.size();
    if (n == 0) return;
    const ui::Rect b = bounds();
    // This compares widths in every direction and has no memory: the delegate is called on each
    // render for as long as the edge is passed.
    if (b.maxX() > contentSize().width) {
        if (auto d = vekDelegate()) d->vekScrollViewOutOfRange(*this);
    }
    const bool vertical = direction_ == kVertical;
    const double extent = vertical ? b.size.height : b.size.width;
    // A view without size has no pages to show, and the divisions below need a positive extent.
    if (extent <= 0) return;
    const double low = vertical ? b.minY() : b.minX();
    const double high = vertical ? b.maxY() : b.maxX();
    // At width 320 and offset 480 the range is floor(1.5) = 1 to floor(799 / 320) = 2. At rest on
    // offset 320, the 1 taken from high gives floor(639 / 320) = 1, so the next page is not loaded
    // early. The limits cover bouncing past either end; beyond the last page first can exceed
    // last, and then nothing is added.
    const long first = std::max(0L, static_cast<long>(std::floor(static_cast<float>(low / extent))));
    const long last = std::min(static_cast<long>(n) - 1,
                               static_cast<long>(std::floor(static_cast<float>((high - 1) / extent))));

    // Pages that left the screen wait for reuse.
    std::vector<std::shared_ptr<ui::View>> kept;
    // This runs before the source is asked for new pages, so a view that has just left can be
    // reused in the same pass.
    for (const auto& page : visiblePages_) {
        if (page->tag() < first || page->tag() > last) {
            recycledPages_.push_back(page);
            page->removeFromSuperview();
        } else {
            kept.push_back(page);
        }
    }
    visiblePages_ = std::move(kept);

    auto source = vekDataSource();
    if (!source) return;
    for (long i = first; i <= last; ++i) {
        if (isDisplayingPageForIndex(static_cast<std::size_t>(i))) continue;
        auto page = source->vekScrollViewViewForPageAtIndexPath(*this, indexPaths_[static_cast<std::size_t>(i)]);
        if (!page) continue;
        // A source may return a view it still holds without dequeuing it. Removing it here keeps
        // one view from being both visible and recycled, where it could be handed out again while
        // on screen.
        std::erase(recycledPages_, page);
        // isDisplayingPageForIndex and the recycling loop above know a page only by this tag; a
        // stale one would get the page recycled or requested twice.
        page->setTag(i);
        page->setFrame(frameForPageAtIndex(static_cast<std::size_t>(i)));
        page->setNeedsLayout();
        // Layout is forced after the frame is set, so the content already fits its final size when
        // the page is added.
        page->layoutIfNeeded();
        addSubview(page);
        visiblePages_.push_back(page);
    }
}

bool VekTaScrollView::isDisplayingPageForIndex(std::size_t index) const {
    return std::any_of(visiblePages_.begin(), visiblePages_.end(),
                       [index](const auto& page) { return page->tag() == static_cast<long>(index); });
}

void VekTaScrollView::scrollToIndexPath(const ui::IndexPath& indexPath, ui::Animated animated) {
    const auto found = std::find(indexPaths_.begin(), indexPaths_.end(), indexPath);
    scrollToPosition(static_cast<std::size_t>(found - indexPaths_.begin()), animated);
}

void VekTaScrollView::scrollToPosition(std::size_t position, ui::Animated animated) {
    // Another direction scrolls nowhere, but an unanimated call still
    // reports the page it stays on.
    if (pagesAlongAxis()) {
        const ui::Size size = bounds().size;
        const double p = static_cast<double>(position);
        const ui::Rect target = direction_ == kVertical ? ui::Rect{0, p * size.height, size.width, size.height}
                                                        : ui::Rect{p * size.width, 0, size.width, size.height};
        scrollRectToVisible(target, animated);
    }
    // An animated scroll reports its page when the animation ends.
    if (animated == ui::Animated::No) pageIndexChanged();
}

void VekTaScrollView::scrollToNextPage(ui::Animated animated) {
    // Adding 1 to the page, not taking 1 from the size, keeps an empty list from wrapping: 0 + 1 <
    // 0 is false and nothing scrolls.
    if (currentPage_ + 1 < indexPaths_.size()) scrollToPosition(currentPage_ + 1, animated);
}

void VekTaScrollView::scrollToPreviousPage(ui::Animated animated) {
    if (currentPage_ > 0) scrollToPosition(currentPage_ - 1, animated);
}

// Rounds down, so a page counts until the next one is fully reached: offset 500 at width 320 is
// page 1. A negative offset from a bounce becomes 0 before the cast, since a negative double does
// not convert to an unsigned type. The delegate is told even if the page is the same as before.
void VekTaScrollView::pageIndexChanged() {
    const ui::Size size = bounds().size;
    if (direction_ == kHorizontal && size.width > 0) {
        currentPage_ = static_cast<std::uint64_t>(std::max(0.0, std::floor(contentOffset().x / size.width)));
    } else if (direction_ == kVertical && size.height > 0) {
        currentPage_ = static_cast<std::uint64_t>(std::max(0.0, std::floor(contentOffset().y / size.height)));
    }
    if (currentPage_ >= indexPaths_.size()) return;
    if (auto d = vekDelegate()) d->vekScrollViewPageChanged(*this, indexPaths_[currentPage_]);
}

// Turns the path into its list position and looks for that tag. Visible pages come first because a
// recycled view may still carry the tag of a page that has since been given another view. A page
// that was never rendered gives none.
std::shared_ptr<ui::View> VekTaScrollView::pageForIndexPath(const ui::IndexPath& indexPath) const {
    const auto found = std::find(indexPaths_.begin(), indexPaths_.end(), indexPath);
    if (found == indexPaths_.end()) return nullptr;
    const long position = static_cast<long>(found - indexPaths_.begin());
    for (const auto* pages : {&visiblePages_, &recycledPages_}) {
        for (const auto& page : *pages) {
            if (page->tag() == position) return page;
        }
    }
    return nullptr;
}

std::optional<ui::IndexPath> VekTaScrollView::currentIndexPath() const {
    if (currentPage_ >= indexPaths_.size()) return std::nullopt;
    return indexPaths_[currentPage_];
}

std::optional<ui::IndexPath> VekTaScrollView::lastIndexPath() const {
    if (indexPaths_.empty()) return std::nullopt;
    return indexPaths_.back();
}

std::shared_ptr<ui::View> VekTaScrollView::currentPage() const {
    const auto indexPath = currentIndexPath();
    return indexPath ? pageForIndexPath(*indexPath) : nullptr;
}

std::shared_ptr<ui::View> VekTaScrollView::firstPage() const { return pageForIndexPath(ui::IndexPath::forRow(0, 0)); }

std::shared_ptr<ui::View> VekTaScrollView::lastPage() const {
    const auto indexPath = lastIndexPath();
    return indexPath ? pageForIndexPath(*indexPath) : nullptr;
}

void VekTaScrollView::setPagePadding(double padding) {
    pagePadding_ = padding;
    adjustFrame(originalFrame_);
}

void VekTaScrollView::setDirection(std::int32_t direction) {
    direction_ = direction;
    adjustFrame(originalFrame_);
}

// Works from originalFrame_ in both callers, so repeated changes do not add up, and a frame set
// from outside in between is replaced. With x 0, width 320 and padding 10, the view gets x -10 and
// width 340.
void VekTaScrollView::adjustFrame(const ui::Rect& frame) {
    ui::Rect widened = frame;
    if (direction_ == kHorizontal) {
        widened.origin.x -= pagePadding_;
        widened.size.width += 2 * pagePadding_;
    } else if (direction_ == kVertical) {
        widened.origin.y -= pagePadding_;
        widened.size.height += 2 * pagePadding_;
    }
    setFrame(widened);
    // Must follow setFrame, since page frames are computed from the new bounds.
    reframeVisiblePages();
}

// Takes the padding back off the widened bounds. At width 340 and padding 10, page 0 covers 10 to
// 330 and page 1 starts at 350, both 320 wide with 20 between them.
ui::Rect VekTaScrollView::frameForPageAtIndex(std::size_t index) const {
    const ui::Rect b = bounds();
    const double i = static_cast<double>(index);
    if (direction_ == kHorizontal) {
        return {i * b.size.width + pagePadding_, 0, b.size.width - 2 * pagePadding_, b.size.height};
    }
    if (direction_ == kVertical) {
        return {0, i * b.size.height + pagePadding_, b.size.width, b.size.height - 2 * pagePadding_};
    }
    return b;
}

void VekTaScrollView::reframeVisiblePages() {
    for (const auto& page : visiblePages_) page->setFrame(frameForPageAtIndex(static_cast<std::size_t>(page->tag())));
}

void VekTaScrollView::layoutSubviews() {
    ui::ScrollView::layoutSubviews();
    if (pagesAlongAxis()) applyContentSize();
    const double width = frame().size.width;
    if (width == oldWidth_) return;
    // A rotation: the same page stays on screen at the new width (another
    // direction has no page origin; its pages still take the new bounds).
    oldWidth_ = width;
    // Only pageIndexChanged writes currentPage_, so it still names the page from before the width
    // changed, whatever the offset means at the new width.
    if (pagesAlongAxis()) setContentOffset(pageOrigin(currentPage_));
    reframeVisiblePages();
}

void VekTaScrollView::scrollViewDidScroll(ui::ScrollView&) { renderPages(); }

void VekTaScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) { pageIndexChanged(); }

void VekTaScrollView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { pageIndexChanged(); }
