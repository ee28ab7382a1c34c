/*
 * Drives a pull-down header from the scroll events its owner forwards. Two flags steer it:
 * isDragging_ lets a pull change text and arrow, and isLoading_ turns scrolling into inset control
 * instead. A release far enough down calls the delegate, which is expected to answer with
 * startLoading() and later stopLoading(); the release itself does not set isLoading_.
 */
#include "app/kit/lists/RefreshView.h"

#include "app/kit/lists/RefreshSupport.h"
#include "app/util/Utility.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace refresh_support;

namespace {
constexpr const char* kRefreshViewPullingText = "松开即刷新...";
constexpr const char* kRefreshViewNormalText = "下拉可以刷新...";
constexpr const char* kRefreshViewLoadingText = "加载中...";
constexpr const char* kRefreshViewLastUpdatedPrefix = "最后更新: ";
}  // namespace

std::shared_ptr<RefreshView> RefreshView::initWithOwner(const std::shared_ptr<ui::ScrollView>& owner,
                                                        std::weak_ptr<RefreshViewDelegate> delegate) {
    // The owner must not be null and needs its final height by now: a 460-point list puts the
    // header at y = -460, its lower edge touching the top of the content.
    const double height = owner->frame().size.height;
    auto view = adopt(new RefreshView({0, -height, owner->bounds().size.width, height}, owner, std::move(delegate)));
    // The scroll view holds the header as a subview while the header keeps a weak pointer back, so
    // the two form no ownership cycle. Index 0 puts it behind the other subviews.
    owner->insertSubviewAtIndex(view, 0);
    return view;
}

void RefreshView::didCreate() {
    ui::View::didCreate();
    const double w = bounds().size.width;
    // Rows are placed from the bottom edge, the part a pull uncovers first. With a height of 460
    // the status row starts at 412 and the time row at 430.
    const double h0 = bounds().size.height;
    const ui::Color textColor = ui::Color::rgb255(87, 108, 137);
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    setBackgroundColor(ui::Color::rgb255(226, 231, 237));
    refreshStatusLabel_ = makeLabel({0, h0 - 48, w, 20}, ui::Font::boldSystemFontOfSize(13), textColor, Shadow::Yes,
                                    FlexibleWidth::Yes);
    refreshStatusLabel_->setText(kRefreshViewNormalText);
    addSubview(refreshStatusLabel_);
    refreshLastUpdatedTimeLabel_ = makeLabel({0, h0 - 30, w, 20}, ui::Font::systemFontOfSize(12), textColor,
                                             Shadow::Yes, FlexibleWidth::Yes);
    // Reads "just now" until the first stopLoading() puts a real time there.
    refreshLastUpdatedTimeLabel_->setText(std::string(kRefreshViewLastUpdatedPrefix) + "刚刚");
    addSubview(refreshLastUpdatedTimeLabel_);
    refreshIndicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    refreshIndicator_->setFrame({25, h0 - 45, 20, 20});
    addSubview(refreshIndicator_);
    refreshArrowImageView_ = ui::ImageView::create({25, h0 - 55, 17, 42});
    refreshArrowImageView_->setImage(ui::Image::imageNamed("blueArrow.png"));
    addSubview(refreshArrowImageView_);
    refreshIndicator_->stopAnimating();
}

void RefreshView::scrollViewWillBeginDragging(ui::ScrollView&) {
    // A drag that starts during loading is not recorded, so it cannot change the pull text.
    if (!isLoading_) isDragging_ = true;
}

void RefreshView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    if (isLoading_) {
        if (y > 0) {
            scrollView.setContentInset(ui::EdgeInsets::zero());
        } else if (y >= -kTriggerDistance) {
            // The inset follows the offset so the header scrolls away with the content: y = -30
            // gives an inset of 30, and y above 0 gives none. Below -60 the inset stays as it is.
            scrollView.setContentInset(topInset(-y));
        }
        return;
    }
    if (isDragging_ && y < 0) {
        // Exactly -60 is not yet beyond, so the text still shows the normal prompt there.
        const bool beyond = y < -kTriggerDistance;
        ui::View::beginAnimations("");
        refreshStatusLabel_->setText(beyond ? kRefreshViewPullingText : kRefreshViewNormalText);
        refreshArrowImageView_->setTransform(ui::AffineTransform::makeRotation(beyond ? kArrowTurn : 0));
        ui::View::commitAnimations();
    } else if (!isDragging_) {
        // With no drag and no load nothing should hold the header open, so the inset left from
        // loading is cleared here.
        scrollView.setContentInset(ui::EdgeInsets::zero());
    }
}

void RefreshView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (isLoading_) return;
    isDragging_ = false;
    // Offsets are negative above the content: -45 is too short a pull and returns, -60 and -75 go
    // on to the delegate.
    if (scrollView.contentOffset().y > -kTriggerDistance) return;
    if (auto d = delegate()) d->refreshViewDidCallBack();
}

void RefreshView::startLoading() {
    // Set before the offset moves: a scroll report caused by that move must take the loading
    // branch, as the idle branch would clear the inset that holds the header open.
    isLoading_ = true;
    auto scrollView = owner();
    ui::View::animateWithDuration(kAnimationDuration, [&] {
        if (scrollView) {
            scrollView->setContentOffset({0, -kTriggerDistance});
            scrollView->setContentInset(topInset(kTriggerDistance));
        }
        refreshStatusLabel_->setText(kRefreshViewLoadingText);
        refreshArrowImageView_->setHidden(true);
        refreshIndicator_->startAnimating();
    });
}

void RefreshView::stopLoading() {
    // Cleared first, so scroll reports from the move back to 0 reach the idle branch of
    // scrollViewDidScroll(), which removes the inset; this method does not touch it.
    isLoading_ = false;
    auto scrollView = owner();
    ui::View::animateWithDuration(kAnimationDuration, [&] {
        if (scrollView) scrollView->setContentOffset({0, 0});
        refreshArrowImageView_->setTransform(ui::AffineTransform::identity());
    });
    // Written at every stop, whether or not the load brought anything new.
    refreshLastUpdatedTimeLabel_->setText(kRefreshViewLastUpdatedPrefix + Utility::formateDate(rt::now(), "MM'-'dd HH':'mm':'ss"));
    refreshStatusLabel_->setText(kRefreshViewNormalText);
    refreshArrowImageView_->setHidden(false);
    refreshIndicator_->stopAnimating();
}
