/*
 * Lays the photo pages side by side in a paging scroll view and turns scroll offsets into page
 * changes. The pages are built once, at creation, from the delegate's answers. From then on a page
 * change comes either from setCurrentDisplayPage or from scrolling, and both update currentPage_
 * and notify the delegate. Pages report their size switches back here, which lets a page turn
 * shrink the one left enlarged.
 */
#include "app/disclose/viewer/DisplayInforImageView.h"

#include <cmath>

std::shared_ptr<DisplayInforImageView> DisplayInforImageView::initWithFrame(const ui::Rect& frame,
                                                                            std::weak_ptr<DisplayImageViewDelegate> delegate) {
    return adopt(new DisplayInforImageView(frame, std::move(delegate)));
}

void DisplayInforImageView::didCreate() {
    ui::View::didCreate();
    displayScrollView_ = ui::ScrollView::create(ui::Rect(0, 0, currentRect_.size.width, currentRect_.size.height));
    displayScrollView_->setName("displayScrollView");
    displayScrollView_->setBackgroundColor(ui::Color::clearColor());
    displayScrollView_->setShowsHorizontalScrollIndicator(true);
    displayScrollView_->setShowsVerticalScrollIndicator(true);
    displayScrollView_->setPagingEnabled(true);
    displayScrollView_->setDelegate(sharedFromThis<DisplayInforImageView>());
    addSubview(displayScrollView_);
    loadingObjectToScrollView();
    currentPage_ = 0;
}

void DisplayInforImageView::loadingObjectToScrollView() {
    // Without a delegate there are no pages, and the strip still takes its
    // (empty) content size.
    auto delegate = delegate_.lock();
    const std::uint64_t photos = delegate ? delegate->numberOfImageView(*this) : 0;
    const bool extraPage = delegate && delegate->displayCommentView(*this);
    // The extra page only widens the strip: 3 photos plus one give 4 widths of content, yet
    // page(3) finds no view.
    objectNumber_ = photos + (extraPage ? 1 : 0);
    const double width = currentRect_.size.width;
    const std::weak_ptr<DisplayInforImageView> self = sharedFromThis<DisplayInforImageView>();
    for (std::uint64_t i = 0; i < photos; ++i) {
        auto page = DisplayContextView::initWithFrame(
            ui::Rect(static_cast<double>(i) * width, 0, width, currentRect_.size.height));
        // The tag is the key page() searches by, so it must stay equal to the photo's index.
        page->setTag(static_cast<long>(i));
        page->setDelegate(self);
        displayScrollView_->addSubview(page);
        // The delegate is not null here, because without one the count is 0 and the loop body does
        // not run.
        page->setImageWithImage(delegate->displayImageWithIndex(i));
    }
    displayScrollView_->setContentSize(
        ui::Size(static_cast<double>(objectNumber_) * width, currentRect_.size.height - 20));
}

std::shared_ptr<DisplayContextView> DisplayInforImageView::page(std::uint64_t index) const {
    for (const auto& view : displayScrollView_->subviews()) {
        // The cast passes over any subview that is not a page, whatever its tag.
        auto candidate = std::dynamic_pointer_cast<DisplayContextView>(view);
        if (candidate && candidate->tag() == static_cast<long>(index)) return candidate;
    }
    return nullptr;
}

void DisplayInforImageView::setCurrentDisplayPage(std::uint64_t position) {
    // Positions start at 1; subtracting 1 from an unsigned 0 would wrap to a huge page number.
    if (position == 0) return;
    // Set before the offset moves, so a scroll callback caused by the jump finds the page already
    // current and does not report it again.
    currentPage_ = static_cast<int>(position - 1);
    if (auto delegate = delegate_.lock()) delegate->displayImageWithCurrentPage(position);
    displayScrollView_->setContentOffset(
        ui::Point(static_cast<double>(position - 1) * currentRect_.size.width, 0), ui::Animated::No);
}

void DisplayInforImageView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double width = currentRect_.size.width;
    // Rounds to the nearest page, switching at the halfway point. With a width of 320, offset 150
    // gives floor(-10/320) + 1 = 0 and offset 160 gives 0 + 1 = 1. Pulling past the first page,
    // say to -200, gives -1, which the next line drops.
    const double reached = std::floor((scrollView.contentOffset().x - width / 2) / width) + 1;
    if (reached < 0 || reached >= static_cast<double>(objectNumber_)) return;
    const int index = static_cast<int>(reached);
    if (index != currentPage_) loadScrollViewWithPage(index);
}

void DisplayInforImageView::loadScrollViewWithPage(int index) {
    if (auto delegate = delegate_.lock()) delegate->displayImageWithCurrentPage(static_cast<std::uint64_t>(index) + 1);
    currentPage_ = index;
    if (!currentOperation_) return;
    // changeSmallImage calls back into changeCommentView with false, which clears
    // currentOperation_, so later turns leave that page alone until a page is enlarged again.
    if (auto fullSize = currentContentV_.lock()) fullSize->changeSmallImage();
}

void DisplayInforImageView::changeCommentView(DisplayContextView& page, bool changeBool) {
    currentContentV_ = page.sharedFromThis<DisplayContextView>();
    currentOperation_ = changeBool;
}
