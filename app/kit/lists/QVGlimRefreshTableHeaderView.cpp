/*
 * Draws a pull-down header from two labels and two picture layers, and lets the shared machine
 * decide when scrolling changes its state. The owner's scroll calls go to machine_, which reads
 * state_ and answers through setState(), where texts, arrow, loading picture and timer are changed
 * together. The timer calls runs() to turn the loading picture until pulling or normal is entered.
 * After a refresh is triggered, the owner has to call
 * glimRefreshScrollViewDataSourceDidFinishedLoading, or the header stays in loading.
 */
#include "app/kit/lists/QVGlimRefreshTableHeaderView.h"

#include "platform/base/Guard.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Label.h"

using namespace refresh_support;

namespace {
// In order: release to update the data, pull down to refresh, loading, and the prefix for last
// updated.
constexpr const char* kQVGlimHeaderPullingText = "释放更新数据";
constexpr const char* kQVGlimHeaderNormalText = "下拉刷新";
constexpr const char* kQVGlimHeaderLoadingText = "加载中...";
constexpr const char* kQVGlimHeaderLastUpdatedPrefix = "最近更新: ";
}  // namespace

std::shared_ptr<QVGlimRefreshTableHeaderView> QVGlimRefreshTableHeaderView::initWithFrame(const ui::Rect& frame,
                                                                                          const std::string&,
                                                                                          const ui::Color& textColor) {
    return adopt(new QVGlimRefreshTableHeaderView(frame, textColor));
}

std::shared_ptr<QVGlimRefreshTableHeaderView> QVGlimRefreshTableHeaderView::initWithFrame(const ui::Rect& frame) {
    return initWithFrame(frame, "loading@2x", ui::Color::redColor());
}

// The machine receives *this while the header is still being built, which works because its
// constructor only stores the reference.
QVGlimRefreshTableHeaderView::QVGlimRefreshTableHeaderView(const ui::Rect& frame, ui::Color textColor)
    : ui::View(frame),
      textColor_(textColor),
      machine_(*this, {kGlimStateNumbers, PullEdge::Top, kTriggerDistance, kHeldTopInset, kReleaseDuration, kFinishDuration}) {}

QVGlimRefreshTableHeaderView::~QVGlimRefreshTableHeaderView() { spinner_.stop(); }

void QVGlimRefreshTableHeaderView::didCreate() {
    ui::View::didCreate();
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    setBackgroundColor(ui::Color::clearColor());
    // Positions count from the bottom edge, the part that shows first in a pull: in a frame 100
    // high the date starts at 70 and the status at 52.
    lastUpdatedLabel_ = makeLabel({0, h - 30, w, 20}, ui::Font::systemFontOfSize(12), textColor_, Shadow::Yes,
                                  FlexibleWidth::No);
    addSubview(lastUpdatedLabel_);
    statusLabel_ = makeLabel({0, h - 48, w, 35}, ui::Font::boldSystemFontOfSize(13), textColor_, Shadow::Yes,
                             FlexibleWidth::No);
    addSubview(statusLabel_);
    arrowImage_ = makePictureLayer({100, h - 38, 20, 20}, "loading1@2x");
    layer().addSublayer(arrowImage_);
    view_ = makePictureLayer({100, h - 40, 20, 20}, "loading.png");
    view_->setHidden(true);
    layer().addSublayer(view_);
    // Comes last because it writes to both labels and both layers; without a delegate the date
    // line is empty.
    setState(glim_state::kNormal);
}

bool QVGlimRefreshTableHeaderView::delegateIsLoading() {
    auto d = delegate();
    return d && d->glimRefreshTableDataSourceIsLoading(*this);
}

void QVGlimRefreshTableHeaderView::refreshLastUpdatedDate() {
    auto d = delegate();
    if (!d || !d->respondsToLastUpdated()) {
        lastUpdatedLabel_->setText("");
        return;
    }
    fnd::DateFormatter formatter;
    formatter.setDateStyle(fnd::DateFormatterStyle::Short);
    formatter.setTimeStyle(fnd::DateFormatterStyle::Short);
    // Gives 24/03/05 for 5 March 2024.
    formatter.setDateFormat("yy/MM/dd");
    lastUpdatedLabel_->setText(kQVGlimHeaderLastUpdatedPrefix + formatter.stringFromDate(d->glimRefreshTableDataSourceLastUpdated(*this)));
    // The stored text includes the prefix, not just the date.
    storeLastRefresh(lastUpdatedLabel_->text());
}

void QVGlimRefreshTableHeaderView::setState(std::int32_t state) {
    if (state == glim_state::kPulling || state == glim_state::kNormal) spinner_.stop();
    switch (state) {
        case glim_state::kPulling:
            statusLabel_->setText(kQVGlimHeaderPullingText);
            flipArrow(*arrowImage_, kPi);
            arrowImage_->setHidden(false);
            view_->setHidden(true);
            break;
        case glim_state::kNormal:
            // state_ still holds the old state here, as it is assigned after the switch; this
            // turns the arrow back only when coming from pulling.
            if (state_ == glim_state::kPulling) flipArrow(*arrowImage_, 0);
            statusLabel_->setText(kQVGlimHeaderNormalText);
            view_->setHidden(true);
            placeArrow(*arrowImage_, false, 0);
            refreshLastUpdatedDate();
            break;
        case glim_state::kLoading: {
            statusLabel_->setText(kQVGlimHeaderLoadingText);
            statusLabel_->setTextColor(ui::Color::redColor());
            view_->setHidden(false);
            auto weakSelf =
                std::weak_ptr<QVGlimRefreshTableHeaderView>(sharedFromThis<QVGlimRefreshTableHeaderView>());
            // The callback holds the header weakly, so a running timer does not keep it alive.
            spinner_.start(kTickInterval, base::guard(weakSelf, [](QVGlimRefreshTableHeaderView& self) { self.runs(); }));
            setLayerHidden(*arrowImage_, true);
            break;
        }
        // An unknown number changes no text or picture but is still stored in state_.
        default:
            break;
    }
    state_ = state;
}

void QVGlimRefreshTableHeaderView::runs() {
    // The angle keeps growing and is not reset between loads: a new header's eighth tick gives 400
    // degrees, drawn like 40.
    angle_ += kTickDegrees;
    view_->setTransform(ui::Transform3D::makeRotation(angle_ * kRadiansPerDegree, 0, 0, 1));
}

void QVGlimRefreshTableHeaderView::pullDelegateTriggerRefresh() {
    if (auto d = delegate()) d->glimRefreshTableDidTriggerRefresh(glim_trigger::kHeader);
}

void QVGlimRefreshTableHeaderView::glimRefreshScrollViewDidScroll(ui::ScrollView& scrollView) {
    if (state_ == glim_state::kLoading) arrowImage_->setHidden(true);
    machine_.didScroll(scrollView);
}

void QVGlimRefreshTableHeaderView::glimRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
    // The arrow hides at every release, whatever follows.
    arrowImage_->setHidden(true);
    machine_.didEndDragging(scrollView);
}

void QVGlimRefreshTableHeaderView::glimRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
    machine_.didFinishLoading(scrollView);
}
