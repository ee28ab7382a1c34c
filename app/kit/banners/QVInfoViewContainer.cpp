/*
 * Ties a tab bar to a paging scroll view so that a tab and its page stay selected together.
 * Selections made by a tap, by setCurrentPage or by the end of a swipe all pass through the tab
 * bar, which calls back tabBarSelectedIndexChanged. That method records the page, moves the scroll
 * view, attaches the content and tells the content if it listens. Both child views must therefore
 * exist before the first selection is made.
 */
#include "app/kit/banners/QVInfoViewContainer.h"

#include <cmath>

#include "platform/ui/controllers/ViewController.h"

std::shared_ptr<QVInfoViewContainer> QVInfoViewContainer::initWithTabItems(std::vector<QVModelChannel> channels,
                                                                           std::vector<QVInfoContent> contents,
                                                                           const ui::Rect& frame) {
    return adopt(new QVInfoViewContainer(frame, std::move(channels), std::move(contents)));
}

void QVInfoViewContainer::didCreate() {
    ui::View::didCreate();
    auto self = sharedFromThis<QVInfoViewContainer>();
    tabBar_ = QVTabBarView::initWithItems(channels_);
    tabBar_->setDelegate(std::weak_ptr<QVTabBarViewDelegate>(self));
    addSubview(tabBar_);

    const ui::Size size = bounds().size;
    // The pages fill what the tab row leaves: with a 40-point row in a frame 480 high, the paging
    // area starts at y 40 and is 440 high.
    const double top = tabBar_->frame().size.height;
    scrollView_ = ui::ScrollView::create({0, top, size.width, size.height - top});
    scrollView_->setName("infoScrollView");
    scrollView_->setBounces(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setPagingEnabled(true);
    scrollView_->setScrollEnabled(scrollEnable_);
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
    const ui::Size area = scrollView_->bounds().size;
    scrollView_->setContentSize({area.width * static_cast<double>(contents_.size()), area.height});
    addSubview(scrollView_);

    // This has to stay last: the tab bar calls back before it returns, and the callback uses
    // scrollView_.
    setCurrentPage(currentPage_);
}

void QVInfoViewContainer::setCurrentPage(std::int64_t page) {
    currentPage_ = page;
    // No scrolling is done here; the tab bar's callback moves the paging area.
    tabBar_->setSelectedIndex(static_cast<long>(page));
}

void QVInfoViewContainer::setScrollEnable(bool enable) {
    scrollEnable_ = enable;
    scrollView_->setScrollEnabled(enable);
}

void QVInfoViewContainer::tabBarSelectedIndexChanged(long index) {
    currentPage_ = index;
    const double width = scrollView_->bounds().size.width;
    scrollView_->setContentOffset({static_cast<double>(index) * width, 0});
    // The content is attached before its listener is told, so the listener can count on its page
    // having been set up.
    addSubview();
    if (index < 0) return;
    if (QVTabBarViewDelegate* listener = contentListener(static_cast<std::size_t>(index))) {
        listener->tabBarSelectedIndexChanged(index);
    }
}

std::shared_ptr<ui::View> QVInfoViewContainer::contentView(std::size_t index) const {
    if (index >= contents_.size()) return nullptr;
    const QVInfoContent& content = contents_[index];
    if (const auto* view = std::get_if<std::shared_ptr<ui::View>>(&content)) return *view;
    if (const auto* controller = std::get_if<std::shared_ptr<ui::ViewController>>(&content)) {
        return *controller ? (*controller)->view() : nullptr;
    }
    return nullptr;
}

// For a screen, the controller itself is tested for the listener interface, not its view. The raw
// pointer is owned by contents_ and is meant for immediate use; an empty entry or a content
// without the interface gives null.
QVTabBarViewDelegate* QVInfoViewContainer::contentListener(std::size_t index) const {
    if (index >= contents_.size()) return nullptr;
    const QVInfoContent& content = contents_[index];
    if (const auto* view = std::get_if<std::shared_ptr<ui::View>>(&content)) {
        return dynamic_cast<QVTabBarViewDelegate*>(view->get());
    }
    if (const auto* controller = std::get_if<std::shared_ptr<ui::ViewController>>(&content)) {
        return dynamic_cast<QVTabBarViewDelegate*>(controller->get());
    }
    return nullptr;
}

void QVInfoViewContainer::addSubview() {
    if (currentPage_ < 0) return;
    if (scrollView_->viewWithTag(kPageTagBase + static_cast<long>(currentPage_))) return;
    auto view = contentView(static_cast<std::size_t>(currentPage_));
    if (!view) return;
    const ui::Size area = scrollView_->bounds().size;
    // Pages lie side by side by index: with an area 320 wide, page 2 starts at x = 640.
    view->setFrame({static_cast<double>(currentPage_) * area.width, 0, area.width, area.height});
    // A view already in the paging area only comes to the front.
    scrollView_->addSubview(view);
}

void QVInfoViewContainer::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double width = scrollView.bounds().size.width;
    if (width <= 0) return;
    // A swipe that comes to rest at x = 640 in an area 320 wide gives page 2. Selecting the tab
    // next runs the same callback as a tap, which attaches the page and tells its content.
    currentPage_ = static_cast<std::int64_t>(std::trunc(scrollView.contentOffset().x / width));
    tabBar_->setSelectedIndex(static_cast<long>(currentPage_));
}
