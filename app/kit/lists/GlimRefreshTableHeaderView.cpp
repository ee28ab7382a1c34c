#include "app/kit/lists/GlimRefreshTableHeaderView.h"

#include <algorithm>

#include "app/kit/lists/RefreshSupport.h"
#include "platform/base/Guard.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace refresh_support;

namespace {
constexpr const char* kHeaderPullingText = "松开就可以刷新哦！";
constexpr const char* kHeaderNormalText = "下拉刷新";
constexpr const char* kHeaderLoadingText = "正在刷新...";
constexpr const char* kFooterPullingText = "释放后显示更多...";
constexpr const char* kFooterNormalText = "正在获取更多...";
constexpr const char* kFooterLoadingText = "正在获取...";
constexpr const char* kLastUpdatedFormat = "上次更新: ";
}  // namespace

std::shared_ptr<GlimRefreshTableHeaderView> GlimRefreshTableHeaderView::create(const ui::Rect& frame,
                                                                               std::int32_t positionStyle) {
    return adopt(new GlimRefreshTableHeaderView(frame, positionStyle));
}

GlimRefreshTableHeaderView::GlimRefreshTableHeaderView(const ui::Rect& frame, std::int32_t positionStyle)
    : ui::View(frame), positionStyle_(positionStyle) {}

void GlimRefreshTableHeaderView::didCreate() {
    ui::View::didCreate();
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    const bool footer = isFooter();
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    setBackgroundColor(ui::Color::rgb255(248, 248, 248, 1.0));
    if (footer) {
        auto background = ui::ImageView::create({0, 0, w, h});
        background->setImage(ui::Image::imageNamed("forecast_more-bg.jpg"));
        addSubview(background);
    }
    lastUpdatedLabel_ = makeLabel(footer ? ui::Rect{0, 30, w, 20} : ui::Rect{0, h - 30, w, 20},
                                  ui::Font::systemFontOfSize(12), ui::Color::grayColor(), Shadow::No,
                                  FlexibleWidth::Yes);
    addSubview(lastUpdatedLabel_);
    statusLabel_ = makeLabel(footer ? ui::Rect{0, 48, w, 20} : ui::Rect{0, h - 48, w, 20},
                             ui::Font::boldSystemFontOfSize(13), ui::Color::blackColor(), Shadow::No,
                             FlexibleWidth::Yes);
    addSubview(statusLabel_);
    arrowImage_ = makePictureLayer(footer ? ui::Rect{25, 26, 30, 55} : ui::Rect{25, h - 65, 30, 55}, "blueArrow.png");
    layer().addSublayer(arrowImage_);
    activityView_ = ui::ImageView::create(footer ? ui::Rect{25, 30, 21, 21} : ui::Rect{25, h - 38, 21, 21});
    activityView_->setImage(ui::Image::imageNamed("Refresh_loading_Image.png"));
    activityView_->setHidden(true);
    addSubview(activityView_);
    loadingBool_ = false;
    setState(glim_state::kNormal);
}

void GlimRefreshTableHeaderView::delegateDidTriggerRefresh() {
    if (auto d = delegate()) d->glimRefreshTableHeaderDidTriggerRefresh(*this);
}

bool GlimRefreshTableHeaderView::delegateIsLoading() {
    auto d = delegate();
    return d && d->glimRefreshTableHeaderDataSourceIsLoading(*this);
}

bool GlimRefreshTableHeaderView::delegateAnswersLastUpdated() const {
    auto d = delegate();
    return d && d->respondsToLastUpdated();
}

std::string GlimRefreshTableHeaderView::dateString() const { return currentDateString(); }

void GlimRefreshTableHeaderView::refreshLastUpdatedDate() {
    if (!delegateAnswersLastUpdated()) {
        lastUpdatedLabel_->setText("");
        return;
    }
    lastUpdatedLabel_->setText(isFooter() ? std::string() : kLastUpdatedFormat + dateString());
    storeLastRefresh(lastUpdatedLabel_->text());
}

void GlimRefreshTableHeaderView::setState(std::int32_t state) {
    switch (state) {
        case glim_state::kPulling:
            showPulling();
            break;
        case glim_state::kNormal:
            showNormal();
            break;
        case glim_state::kLoading:
            showLoading();
            break;
        default:
            break;
    }
    state_ = state;
}

void GlimRefreshTableHeaderView::showPulling() {
    statusLabel_->setText(isFooter() ? kFooterPullingText : kHeaderPullingText);
    flipArrow(*arrowImage_, kPi);
}

void GlimRefreshTableHeaderView::showNormal() {
    if (state_ == glim_state::kPulling) flipArrow(*arrowImage_, 0);
    statusLabel_->setText(isFooter() ? kFooterNormalText : kHeaderNormalText);
    activityView_->setHidden(true);
    loadingBool_ = false;
    placeArrow(*arrowImage_, false, 0);
    refreshLastUpdatedDate();
}

void GlimRefreshTableHeaderView::showLoading() {
    statusLabel_->setText(isFooter() ? kFooterLoadingText : kHeaderLoadingText);
    activityView_->setHidden(false);
    const bool wasTurning = loadingBool_;
    loadingBool_ = true;
    // One chain at a time: a second entry into loading keeps the running one.
    if (!wasTurning) startAnimation();
    setLayerHidden(*arrowImage_, true);
}

void GlimRefreshTableHeaderView::startAnimation() {
    if (!loadingBool_) return;
    auto weakSelf = std::weak_ptr<GlimRefreshTableHeaderView>(sharedFromThis<GlimRefreshTableHeaderView>());
    spinStep(activityView_, angle_, kSpinStepDuration,
             base::guard(weakSelf, [](GlimRefreshTableHeaderView& self, bool) {
                 self.angle_ += kSpinStepDegrees;
                 self.startAnimation();
             }));
}

void GlimRefreshTableHeaderView::glimRefreshScrollViewDidScroll(ui::ScrollView& scrollView) {
    const bool loading = delegateIsLoading();
    if (isFooter()) {
        footerDidScroll(scrollView, loading);
    } else {
        headerDidScroll(scrollView, loading);
    }
}

void GlimRefreshTableHeaderView::headerDidScroll(ui::ScrollView& scrollView, bool loading) {
    const double y = scrollView.contentOffset().y;
    if (state_ == glim_state::kLoading) {
        scrollView.setContentInset(topInset(std::min(std::max(-y, 0.0), kHeldTopInset)));
        return;
    }
    if (!scrollView.isDragging()) return;
    if (state_ == glim_state::kPulling && y > -kTriggerDistance && y < 0 && !loading) {
        setState(glim_state::kNormal);
    } else if (state_ == glim_state::kNormal && y < -kTriggerDistance && !loading) {
        setState(glim_state::kPulling);
    }
    if (scrollView.contentInset().top != 0) scrollView.setContentInset(ui::EdgeInsets::zero());
}

void GlimRefreshTableHeaderView::footerDidScroll(ui::ScrollView& scrollView, bool loading) {
    if (state_ == glim_state::kLoading) return;
    if (!scrollView.isDragging()) return;
    const double y = scrollView.contentOffset().y;
    const double h = scrollView.frame().size.height;
    const double H = scrollView.contentSize().height;
    if (state_ == glim_state::kPulling && y + h < H + kFooterDistance && y + h > H && !loading) {
        setState(glim_state::kNormal);
    } else if (state_ == glim_state::kNormal && y + h > H + kFooterDistance && !loading) {
        setState(glim_state::kPulling);
    }
    if (scrollView.contentInset().bottom != 0) scrollView.setContentInset(ui::EdgeInsets::zero());
}

void GlimRefreshTableHeaderView::glimRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    // Without a delegate nobody would end the load: stay put.
    if (!delegateAlive() || delegateIsLoading()) return;
    if (isFooter()) {
        const double h = scrollView.frame().size.height;
        const double H = scrollView.contentSize().height;
        if (y + h <= H + kFooterDistance) return;
        delegateDidTriggerRefresh();
        setState(glim_state::kLoading);
        animateInset(scrollView, bottomInset(kFooterDistance), kReleaseDuration);
        return;
    }
    if (y > -kTriggerDistance) return;
    delegateDidTriggerRefresh();
    setState(glim_state::kLoading);
    animateInset(scrollView, topInset(kHeldTopInset), kReleaseDuration);
}

void GlimRefreshTableHeaderView::glimRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
    animateInset(scrollView, ui::EdgeInsets::zero(), kFinishDuration);
    setState(glim_state::kNormal);
}
