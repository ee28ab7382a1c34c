/*
 * Draws one pull-to-load view, laid out for above or below a list, and shows its states through
 * texts, an arrow and a turning picture. Scroll events go to the state machine, which works on the
 * view through the private PullRefreshHeader overrides: they read state_, change it through
 * setState() and reach the delegate. The parts are made in didCreate(), so no state can be shown
 * before that has run. The states share loadingBool_ with the animation chain, and clearing it is
 * what ends the turning.
 */
#include "app/kit/lists/GlimRefreshTableHeaderView.h"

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
// A plain prefix despite the name: the date string is appended to it, so a placeholder in it would
// be shown as it stands.
constexpr const char* kLastUpdatedFormat = "上次更新: ";
}  // namespace

std::shared_ptr<GlimRefreshTableHeaderView> GlimRefreshTableHeaderView::initWithFrame(const ui::Rect& frame,
                                                                                      std::int32_t positionStyle) {
    return adopt(new GlimRefreshTableHeaderView(frame, positionStyle));
}

std::shared_ptr<GlimRefreshTableHeaderView> GlimRefreshTableHeaderView::create(const ui::Rect& frame,
                                                                               std::int32_t positionStyle) {
    return initWithFrame(frame, positionStyle);
}

namespace {

// Style 0 loads on a pull down and holds a top inset of 60; style 1 loads
// on a pull up past 95 and holds that much below.
PullRules rulesFor(std::int32_t positionStyle) {
    using View = GlimRefreshTableHeaderView;
    // Any style other than 1 gets the top-edge rules, in step with isFooter(), which makes the
    // same comparison for layout and texts.
    if (positionStyle == glim_position::kFooter) {
        return {kGlimStateNumbers, PullEdge::Bottom, View::kFooterDistance, View::kFooterDistance,
                View::kReleaseDuration, View::kFinishDuration};
    }
    return {kGlimStateNumbers, PullEdge::Top, View::kTriggerDistance, View::kHeldTopInset, View::kReleaseDuration,
            View::kFinishDuration};
}

}  // namespace

GlimRefreshTableHeaderView::GlimRefreshTableHeaderView(const ui::Rect& frame, std::int32_t positionStyle)
    : ui::View(frame), positionStyle_(positionStyle), machine_(*this, rulesFor(positionStyle)) {}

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
    // The header measures its rows from the bottom edge, next to the list: with h = 460 the status
    // is at 412 and the date below it at 430. The footer measures from the top, with the date at
    // 30 and the status at 48.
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
    // Shares the left column at x = 25 with the arrow, which is why showLoading() hides the arrow
    // when it shows this picture.
    activityView_ = ui::ImageView::create(footer ? ui::Rect{25, 30, 21, 21} : ui::Rect{25, h - 38, 21, 21});
    activityView_->setImage(ui::Image::imageNamed("Refresh_loading_Image.png"));
    activityView_->setHidden(true);
    addSubview(activityView_);
    loadingBool_ = false;
    // Must come last, since it writes to both labels, the arrow and the picture. state_ still
    // holds 0, which is kPulling, so this first call also flips the arrow back to 0. With no
    // delegate set yet the date line stays blank until refreshLastUpdatedDate() runs again.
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

// The delegate is only asked whether it answers; the date shown comes from currentDateString().
// Without that answer the method returns before storeLastRefresh(), so nothing is stored.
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
    // Stored after the switch because showNormal() compares the old state_ with kPulling to decide
    // whether to flip the arrow back.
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
    // The running chain reads this at its next step and stops there.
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

// Each step's completion adds 10 degrees and calls this again, so a full turn takes 36 steps, or
// 0.36 s of animation. angle_ is neither reset nor wrapped, so the next load goes on from the
// angle reached. The completion gets only a weak pointer, so a pending step does not keep the view
// alive.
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
    machine_.didScroll(scrollView);
}

void GlimRefreshTableHeaderView::glimRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
    machine_.didEndDragging(scrollView);
}

void GlimRefreshTableHeaderView::glimRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
    machine_.didFinishLoading(scrollView);
}
