/*
 * Keeps a load-more band just below the end of the content and starts a load when a drag is
 * released far enough past it. The frame is worked out again on each did-scroll, on joining a
 * superview and after a load, so it follows content that has grown. The refreshing_ flag pairs
 * each widening of the bottom inset with one narrowing.
 */
#include "platform/sdk/refresh/RefreshFooterView.h"

#include <algorithm>

#include "platform/sdk/StandInLog.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/scroll/ScrollView.h"

namespace sdk {

std::shared_ptr<RefreshFooterView> RefreshFooterView::create(std::function<void()> refreshingAction) {
    return adopt(new RefreshFooterView(std::move(refreshingAction)));
}

RefreshFooterView::RefreshFooterView(std::function<void()> action)
    : ui::View(ui::Rect(0, 0, 320, kHeight)), action_(std::move(action)) {}

void RefreshFooterView::didCreate() {
    View::didCreate();
    setName("refresh.footer");
    setOpaque(false);
    setUserInteractionEnabled(false);
    spinner_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    spinner_->setName("refresh.footer.animation");
    addSubview(spinner_);
}

std::shared_ptr<ui::ScrollView> RefreshFooterView::scrollView() const {
    return std::dynamic_pointer_cast<ui::ScrollView>(superview());
}

// The end of the content, or of the visible area when the content is shorter.
double RefreshFooterView::contentEnd() const {
    auto scroll = scrollView();
    if (!scroll) return 0;
    // With a view 600 high, a top inset of 64 and content of 200, the end is 536, so the footer
    // stays out of sight at rest.
    return std::max(scroll->contentSize().height, scroll->bounds().size.height - scroll->contentInset().top);
}

void RefreshFooterView::place() {
    auto scroll = scrollView();
    if (!scroll) return;
    setFrame(ui::Rect(0, contentEnd(), scroll->bounds().size.width, kHeight));
    spinner_->setCenter(ui::Point(bounds().size.width / 2, kHeight / 2));
}

void RefreshFooterView::didMoveToSuperview() {
    View::didMoveToSuperview();
    place();
}

void RefreshFooterView::scrollViewDidScroll() { place(); }

void RefreshFooterView::scrollViewDidEndDragging() {
    auto scroll = scrollView();
    if (!scroll || refreshing_ || isHidden()) return;
    const double visibleBottom = scroll->contentOffset().y + scroll->bounds().size.height;
    // The whole footer must be showing: with content of 1000 in a view of 600, the offset has to
    // reach 444.
    if (visibleBottom >= contentEnd() + kHeight) beginRefreshing();
}

void RefreshFooterView::beginRefreshing() {
    if (refreshing_) return;
    refreshing_ = true;
    spinner_->startAnimating();
    if (auto scroll = scrollView()) {
        ui::EdgeInsets insets = scroll->contentInset();
        // Added to the present inset, so a bottom inset set by others survives; endRefreshing()
        // subtracts the same amount and stops at zero.
        insets.bottom += kHeight;
        scroll->setContentInset(insets);
    }
    StandInLog::shared().record("refresh", "footerBeginRefreshing");
    if (action_) {
        // Runs a copy, since the action may call setRefreshingAction() and replace itself. It may
        // also call endRefreshing() at once, as the flag and inset are already set.
        auto action = action_;
        action();
    }
}

void RefreshFooterView::endRefreshing() {
    if (!refreshing_) return;
    refreshing_ = false;
    spinner_->stopAnimating();
    if (auto scroll = scrollView()) {
        ui::EdgeInsets insets = scroll->contentInset();
        insets.bottom = std::max(0.0, insets.bottom - kHeight);
        scroll->setContentInset(insets);
    }
    StandInLog::shared().record("refresh", "footerEndRefreshing");
    place();
}

}  // namespace sdk
