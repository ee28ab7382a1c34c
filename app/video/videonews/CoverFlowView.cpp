/*
 * Shows a data source's covers as a paged, horizontally scrolling row that reuses a small set of
 * page views. Item n lives in slot n modulo the slot count, so scrolling by one page refills at
 * most one slot. Setting the data source or reloading counts the covers and fills the slots around
 * page 0. After that the scroll callbacks compute the page from the offset, update slots and page
 * control through updatePageContent(), and pass page changes on to the delegate.
 */
#include "app/video/videonews/CoverFlowView.h"

#include <cmath>

#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/views/Label.h"

// ---- ImageFrameView ----

std::shared_ptr<ImageFrameView> ImageFrameView::initWithFrame(const ui::Rect& frame) {
    return adopt(new ImageFrameView(frame));
}

void ImageFrameView::didCreate() {
    ui::ImageView::didCreate();
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    titleBar_ = ui::View::create();
    titleBar_->setName("titleBar");
    titleBar_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.5));
    title_ = ui::Label::create();
    title_->setName("title");
    title_->setTextColor(ui::Color::whiteColor());
    title_->setBackgroundColor(ui::Color::clearColor());
    title_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    titleBar_->addSubview(title_);
    addSubview(titleBar_);
    placeTitleBar();
}

// A page view is reused for different covers, so title and badge are settled on every call; a null
// cover clears the text and hides an existing badge. A ready image is preferred to an address. The
// badge is made for the first video cover and afterwards only shown, centred or hidden.
void ImageFrameView::setContentWithObject(const std::shared_ptr<const FlowCover>& cover) {
    if (cover && cover->respondsToFlowCoverCoverImage()) {
        setImage(cover->flowCoverCoverImage());
    } else if (cover && cover->respondsToFlowCoverCoverImageURLString()) {
        sdk::setImageWithURL(sharedFromThis<ImageFrameView>(), cover->flowCoverCoverImageURLString().value_or(""),
                             ui::Image::imageNamed(kPlaceholder));
    }
    title_->setText(cover ? cover->flowCoverSummary().value_or("") : std::string());
    if (cover && cover->flowCoverIsVideo()) {
        if (!playImage_) {
            playImage_ = ui::ImageView::createWithImage(ui::Image::imageNamed(kPlayBadge));
            playImage_->setName("playImage");
            addSubview(playImage_);
        }
        playImage_->setHidden(false);
        const ui::Size size = bounds().size;
        playImage_->setCenter(ui::Point(size.width / 2, size.height / 2));
    } else if (playImage_) {
        playImage_->setHidden(true);
    }
}

void ImageFrameView::setShowPageControl(bool show) {
    showPageControl_ = show;
    placeTitleBar();
}

// Takes back the old inset before applying the new one, so repeated calls do not add up. From x 0
// and width 260, paging 20 gives x 10 and width 240; paging 10 after that gives x 5 and width 250.
void ImageFrameView::setPaging(double paging) {
    const double previous = paging_;
    paging_ = paging;
    const ui::Rect frame = this->frame();
    setFrame(ui::Rect(frame.origin.x - previous / 2 + paging / 2, frame.origin.y,
                      frame.size.width + previous - paging, frame.size.height));
    placeTitleBar();
}

void ImageFrameView::layoutSubviews() {
    ui::ImageView::layoutSubviews();
    placeTitleBar();
}

void ImageFrameView::placeTitleBar() {
    const double barHeight = showPageControl_ ? kCentredTitleBarHeight : kTitleBarHeight;
    const ui::Size size = bounds().size;
    // The bar sits at the bottom edge, so its place depends on the view's height and must be
    // worked out again after a resize or a change of bar height.
    titleBar_->setFrame(ui::Rect(0, size.height - barHeight, size.width, barHeight));
    title_->setFrame(titleBar_->bounds());
    title_->setTextAlignment(showPageControl_ ? ui::TextAlignment::Center : ui::TextAlignment::Left);
}

// ---- CoverFlowView ----

std::shared_ptr<CoverFlowView> CoverFlowView::initWithStyle(int style, const ui::Rect& frame) {
    auto view = adopt(new CoverFlowView(frame));
    view->setCoverFlowViewPageControl(1);
    view->setCoverFlowViewStyle(style);
    view->doInitialize();
    return view;
}

void CoverFlowView::didCreate() {
    ui::View::didCreate();
    const ui::Size size = bounds().size;
    pageControl_ = ui::PageControl::create(ui::Rect(0, 0, size.width, kPageControlHeight));
    pageControl_->setName("pageControl");
    pageControl_->setUserInteractionEnabled(false);
    scrollView_ = ui::ScrollView::create(ui::Rect(0, 0, size.width, size.height - kPageControlHeight));
    scrollView_->setName("scrollView");
    scrollView_->setPagingEnabled(true);
    // Pages beyond the scroll view's frame stay visible, so an inset style shows the neighbours at
    // the sides.
    scrollView_->setClipsToBounds(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setDelegate(sharedFromThis<CoverFlowView>());
    indicatorView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
    indicatorView_->setName("indicatorView");
    addSubview(scrollView_);
    addSubview(indicatorView_);
    addSubview(pageControl_);
    layoutSubviews();
    indicatorView_->startAnimating();
}

void CoverFlowView::doInitialize() {
    scrollView_->addGestureRecognizer(
        ui::TapGestureRecognizer::create(sharedFromThis<CoverFlowView>(), &CoverFlowView::imageTaped));
    setBackgroundColor(ui::Color::grayColor());
}

void CoverFlowView::layoutSubviews() {
    const ui::Size size = bounds().size;
    pageControl_->setCenter(ui::Point(size.width / 2, size.height - kPageControlHeight / 2));
    indicatorView_->setCenter(ui::Point(size.width / 2, size.height / 2));
}

void CoverFlowView::setCoverFlowViewStyle(int style) {
    style_ = style;
    if (style == 2 || style == 3) {
        // Five slots hold the current page and two on each side; the three of style 1 hold one on
        // each side. An odd count keeps the window centred.
        maxNumOfView_ = 5;
        setOriginOfScrollView(ui::Point(30, 5));
    } else if (style == 1) {
        maxNumOfView_ = 3;
    }
    if (visibleImageViews_.empty()) visibleImageViews_.assign(maxNumOfView_, nullptr);
}

// For a height of 160 and an origin y of 5, modes 0 and 1 give 150, with equal margins above and
// below; mode 2 gives 155 less the page control's height. Other modes keep the present height.
double CoverFlowView::scrollViewHeightFor(int mode) const {
    const double height = bounds().size.height;
    if (mode == 0 || mode == 1) return height - 2 * origin_.y;
    if (mode == 2) return height - origin_.y - kPageControlHeight;
    return scrollView_->frame().size.height;
}

void CoverFlowView::setCoverFlowViewPageControl(int mode) {
    pageControlMode_ = mode;
    ui::Rect frame = scrollView_->frame();
    frame.size.height = scrollViewHeightFor(mode);
    scrollView_->setFrame(frame);
    pageControl_->setHidden(mode == 0);
}

void CoverFlowView::setOriginOfScrollView(ui::Point origin) {
    if (style_ == 1) return;
    origin_ = origin;
    const ui::Size size = bounds().size;
    // In a view 320 wide, an origin x of 30 leaves a scroll view 260 wide, and that is also the
    // width of one page.
    const double height = pageControlMode_ == 2 ? size.height - (origin.y + kPageControlHeight)
                                                : size.height - 2 * origin.y;
    scrollView_->setFrame(ui::Rect(origin.x, origin.y, size.width - 2 * origin.x, height));
}

void CoverFlowView::setPaging(double paging) {
    paging_ = paging;
    for (const auto& view : visibleImageViews_) {
        if (view) view->setPaging(paging);
    }
}

void CoverFlowView::setDataSource(std::weak_ptr<CoverFlowViewDataSource> dataSource) {
    indicatorView_->stopAnimating();
    // Held weakly, so the carousel does not keep its source alive; setupCoverFlowList() returns
    // without changes once the source is gone.
    dataSource_ = std::move(dataSource);
    setupCoverFlowList();
}

void CoverFlowView::setupCoverFlowList() {
    auto source = dataSource_.lock();
    if (!source) return;
    // Reset before any scrolling, so that the jump back to page 0 in reloadData() finds the page
    // unchanged and is not reported to the delegate.
    currIndex_ = 0;
    numOfRows_ = source->numberOfCoversInCoverFlowView(*this);
    pageControl_->setNumberOfPages(static_cast<long>(numOfRows_));
    pageControl_->setCurrentPage(0);
    if (numOfRows_ == 0) {
        removeAllImageFrameView();
        return;
    }
    const ui::Size size = scrollView_->frame().size;
    scrollView_->setContentSize(ui::Size(size.width * static_cast<double>(numOfRows_), size.height));
    setImageContent(0);
}

void CoverFlowView::reloadData() {
    setupCoverFlowList();
    scrollToRowAtIndex(0, ui::Animated::No);
}

void CoverFlowView::scrollToRowAtIndex(std::size_t index, ui::Animated animated) {
    // This also makes reloadData() skip the scroll when there are no covers.
    if (index >= numOfRows_) return;
    scrollView_->setContentOffset(ui::Point(static_cast<double>(index) * scrollView_->frame().size.width, 0),
                                  animated);
}

std::shared_ptr<ImageFrameView> CoverFlowView::cellForRowAtIndex(std::size_t) const { return nullptr; }

std::vector<std::shared_ptr<ImageFrameView>> CoverFlowView::pageViews() const {
    std::vector<std::shared_ptr<ImageFrameView>> views;
    for (const auto& view : visibleImageViews_) {
        if (view) views.push_back(view);
    }
    return views;
}

// ---- taps and drags ----

void CoverFlowView::imageTaped(ui::GestureRecognizer& recognizer) {
    if (numOfRows_ == 0) return;
    // hitTest() hands touches in the margins to the scroll view, so the place is checked against
    // its frame and a tap on a neighbour showing there is ignored. The delegate gets the current
    // index, not one computed from the touch.
    if (!scrollView_->frame().contains(recognizer.locationInView(this))) return;
    if (auto delegate = delegate_.lock()) delegate->coverFlowViewCoverClickedAtIndex(*this, currIndex_);
}

// Drags in the margins beside an inset scroll view still page it.
std::shared_ptr<ui::View> CoverFlowView::hitTest(ui::Point point, const ui::Event* event) {
    auto hit = ui::View::hitTest(point, event);
    if (hit.get() == this) return scrollView_;
    return hit;
}

void CoverFlowView::scrollViewWillBeginDecelerating(ui::ScrollView&) {
    if (auto delegate = delegate_.lock()) delegate->coverFlowViewWillScrollToCoverAtIndex(*this, currIndex_);
}

void CoverFlowView::scrollViewDidScroll(ui::ScrollView&) {
    const std::size_t index = pageIndex();
    if (index == currIndex_) return;
    updatePageContent(index);
    if (auto delegate = delegate_.lock()) delegate->coverFlowViewDidScrollToCoverAtIndex(*this, currIndex_);
}

void CoverFlowView::scrollViewDidEndDecelerating(ui::ScrollView&) { updatePageContent(pageIndex()); }

// The page whose start the offset has reached (single precision, as the
// pages are laid out); before the first page counts as the first.
std::size_t CoverFlowView::pageIndex() const {
    const float width = static_cast<float>(scrollView_->bounds().size.width);
    if (width <= 0) return 0;
    // For a width of 260, offset 519 is page 1 and 520 is page 2; a negative offset, from a pull
    // before the first page, gives 0.
    const float page = std::floor(static_cast<float>(scrollView_->contentOffset().x) / width);
    return page <= 0 ? 0 : static_cast<std::size_t>(page);
}

// ---- the window ----

void CoverFlowView::updatePageContent(std::size_t index) {
    if (index == currIndex_) return;
    const long half = static_cast<long>(maxNumOfView_ / 2);
    const long n = static_cast<long>(index);
    if (index == currIndex_ + 1 || index + 1 == currIndex_) {
        // With five slots, moving from page 2 to 3 brings in item 5, which takes slot 0 from item
        // 0; moving back brings in item 0 again. Near either end the entering item may not exist,
        // and then no slot changes.
        const long entering = index > currIndex_ ? n + half : n - half;
        if (entering >= 0 && entering < static_cast<long>(numOfRows_)) placeItem(static_cast<std::size_t>(entering));
    } else {
        // A jump of more than one page can bring in several items at once, so the whole window is
        // filled again.
        setImageContent(index);
    }
    // Changed only now because the comparisons above need the old page.
    currIndex_ = index;
    pageControl_->setCurrentPage(static_cast<long>(index));
}

void CoverFlowView::setImageContent(std::size_t index) {
    if (visibleImageViews_.empty()) setCoverFlowViewStyle(style_);
    const long half = static_cast<long>(maxNumOfView_ / 2);
    for (std::size_t i = 0; i < maxNumOfView_; ++i) {
        // Index 0 with five slots runs over items -2 to 2, and the two negative ones are skipped.
        const long item = static_cast<long>(index) + static_cast<long>(i) - half;
        if (item >= 0 && item < static_cast<long>(numOfRows_)) placeItem(static_cast<std::size_t>(item));
    }
}

// Shows the item in its slot, making the slot's page view on first need. A
// carousel of an unknown style has no slots, so it shows no page at all
// (rather than taking the item's slot modulo zero).
void CoverFlowView::placeItem(std::size_t item) {
    auto source = dataSource_.lock();
    if (!source || maxNumOfView_ == 0) return;
    auto& slot = visibleImageViews_[item % maxNumOfView_];
    const ui::Size size = scrollView_->bounds().size;
    if (!slot) {
        slot = ImageFrameView::initWithFrame(ui::Rect(0, 0, size.width, size.height));
        slot->setName("pageView");
        // setPaging() reaches only views that already exist, so one made later takes the stored
        // inset here.
        slot->setPaging(paging_);
        slot->setShowPageControl(pageControlMode_ == 1);
        scrollView_->addSubview(slot);
    }
    slot->setContentWithObject(source->coverFlowViewCoverAtIndex(*this, item));
    // The inset is applied here, once per placing, so layout passes do not
    // add it again.
    slot->setFrame(ui::Rect(static_cast<double>(item) * size.width + slot->paging() / 2, 0,
                            size.width - slot->paging(), size.height));
}

// The vector keeps its length and its entries become null, so placeItem() can make the views anew
// when covers return.
void CoverFlowView::removeAllImageFrameView() {
    for (auto& slot : visibleImageViews_) {
        if (slot) slot->removeFromSuperview();
        slot = nullptr;
    }
}
