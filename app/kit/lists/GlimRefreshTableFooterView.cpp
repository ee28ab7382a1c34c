/*
 * Drives a pull-up footer that loads more rows. The owner passes on scroll and end-of-drag events:
 * dragging past the content's end switches between normal and pulling, and a release beyond the
 * threshold tells the delegate and enters loading. That state lasts until the owner calls
 * glimRefreshScrollViewDataSourceDidFinishedLoading. Changes of state go through setState, which
 * updates whichever subviews exist, since the full form has labels and layers and the plain form
 * only an activity indicator.
 */
#include "app/kit/lists/GlimRefreshTableFooterView.h"

#include "platform/base/Guard.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Label.h"

using namespace refresh_support;

namespace {
constexpr const char* kGlimFooterPullingText = "释放加载数据";
constexpr const char* kGlimFooterNormalText = "上拉加载更多...";
constexpr const char* kGlimFooterLoadingText = "加载中...";
constexpr const char* kGlimFooterLastUpdatedPrefix = "Last Updated: ";
}  // namespace

std::shared_ptr<GlimRefreshTableFooterView> GlimRefreshTableFooterView::initWithFrame(const ui::Rect& frame,
                                                                                      const std::string& arrowImageName,
                                                                                      const ui::Color& textColor) {
    return adopt(new GlimRefreshTableFooterView(frame, arrowImageName, textColor, true));
}

std::shared_ptr<GlimRefreshTableFooterView> GlimRefreshTableFooterView::initWithFrame(const ui::Rect& frame) {
    // The empty name and the black colour only fill the constructor's parameters; buildPlain uses
    // neither.
    return adopt(new GlimRefreshTableFooterView(frame, {}, ui::Color::blackColor(), false));
}

GlimRefreshTableFooterView::GlimRefreshTableFooterView(const ui::Rect& frame, std::string arrowImageName,
                                                       ui::Color textColor, bool full)
    : ui::View(frame), arrowImageName_(std::move(arrowImageName)), textColor_(textColor), full_(full) {}

// Ends the repeating tick together with the view that it turns.
GlimRefreshTableFooterView::~GlimRefreshTableFooterView() { spinner_.stop(); }

void GlimRefreshTableFooterView::didCreate() {
    ui::View::didCreate();
    if (full_) {
        buildFull();
        // Follows buildFull because it fills in the labels and places the arrow created there.
        setState(glim_state::kNormal);
    } else {
        buildPlain();
    }
}

void GlimRefreshTableFooterView::buildFull() {
    const double w = bounds().size.width;
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    setBackgroundColor(ui::Color::rgb255(226, 231, 237, 1.0));
    lastUpdatedLabel_ = makeLabel({0, 40, w, 20}, ui::Font::systemFontOfSize(12), textColor_, Shadow::Yes,
                                  FlexibleWidth::Yes);
    addSubview(lastUpdatedLabel_);
    statusLabel_ = makeLabel({0, 20, w, 35}, ui::Font::boldSystemFontOfSize(13), textColor_, Shadow::Yes,
                             FlexibleWidth::Yes);
    addSubview(statusLabel_);
    arrowImage_ = makePictureLayer({90, 25, 20, 20}, arrowImageName_);
    layer().addSublayer(arrowImage_);
    view_ = makePictureLayer({100, 27, 20, 20}, "loading1");
    // Stays hidden until loading starts, when it takes the place of the arrow.
    view_->setHidden(true);
    layer().addSublayer(view_);
}

void GlimRefreshTableFooterView::buildPlain() {
    const double w = bounds().size.width;
    activityIndicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    activityIndicator_->setFrame({w * 0.5, 10, 30, 30});
    activityIndicator_->setBackgroundColor(ui::Color::clearColor());
    // Keeps the indicator visible while idle, as the plain form has nothing else to show.
    activityIndicator_->setHidesWhenStopped(false);
    activityIndicator_->stopAnimating();
    addSubview(activityIndicator_);
}

bool GlimRefreshTableFooterView::delegateIsLoading() {
    auto d = delegate();
    return d && d->glimRefreshTableDataSourceIsLoading(*this);
}

void GlimRefreshTableFooterView::refreshLastUpdatedDate() {
    auto d = delegate();
    if (!d || !d->respondsToLastUpdated()) {
        // Clears the line so that a date from an earlier delegate does not linger.
        if (lastUpdatedLabel_) lastUpdatedLabel_->setText("");
        return;
    }
    const base::Date date = d->glimRefreshTableDataSourceLastUpdated(*this);
    if (!lastUpdatedLabel_) {
        // A footer without the label has no text to keep.
        storeLastRefresh(std::nullopt);
        return;
    }
    fnd::DateFormatter formatter;
    formatter.setDateStyle(fnd::DateFormatterStyle::Short);
    formatter.setTimeStyle(fnd::DateFormatterStyle::Short);
    lastUpdatedLabel_->setText(kGlimFooterLastUpdatedPrefix + formatter.stringFromDate(date));
    // Stores the whole line as shown, prefix included, not the bare date.
    storeLastRefresh(lastUpdatedLabel_->text());
}

// Subviews are checked one by one because the two forms create different ones. A value outside the
// three known states changes no subview but is still stored.
void GlimRefreshTableFooterView::setState(std::int32_t state) {
    if (state == glim_state::kPulling || state == glim_state::kNormal) spinner_.stop();
    switch (state) {
        case glim_state::kPulling:
            if (statusLabel_) statusLabel_->setText(kGlimFooterPullingText);
            if (arrowImage_) flipArrow(*arrowImage_, 0);
            if (view_) view_->setHidden(true);
            if (activityIndicator_) activityIndicator_->stopAnimating();
            break;
        case glim_state::kNormal:
            // state_ still holds the previous state here, which is how a cancelled pull is told
            // from a finished load.
            if (state_ == glim_state::kPulling && arrowImage_) flipArrow(*arrowImage_, 0);
            if (statusLabel_) statusLabel_->setText(kGlimFooterNormalText);
            if (view_) view_->setHidden(true);
            // The indicator stops with the load it showed.
            if (activityIndicator_) activityIndicator_->stopAnimating();
            if (arrowImage_) placeArrow(*arrowImage_, false, kPi);
            // Every return to normal asks for the date again, so a finished load updates the line
            // without a separate call.
            refreshLastUpdatedDate();
            break;
        case glim_state::kLoading: {
            if (statusLabel_) statusLabel_->setText(kGlimFooterLoadingText);
            if (view_) view_->setHidden(false);
            auto weakSelf = std::weak_ptr<GlimRefreshTableFooterView>(sharedFromThis<GlimRefreshTableFooterView>());
            // The timer gets only a weak reference, so a running load does not keep the footer
            // alive.
            spinner_.start(kTickInterval, base::guard(weakSelf, [](GlimRefreshTableFooterView& self) { self.runs(); }));
            if (arrowImage_) setLayerHidden(*arrowImage_, true);
            if (activityIndicator_) activityIndicator_->startAnimating();
            break;
        }
        default:
            break;
    }
    // Stored last because the normal case above compares against the old value; moving it up would
    // break that test.
    state_ = state;
}

void GlimRefreshTableFooterView::runs() {
    // The angle adds up over the ticks and is not reset here, so the next load goes on turning
    // from where the last one stopped.
    angle_ += kTickDegrees;
    if (view_) view_->setTransform(ui::Transform3D::makeRotation(angle_ * kRadiansPerDegree, 0, 0, 1));
}

void GlimRefreshTableFooterView::glimRefreshScrollViewDidScroll(ui::ScrollView& scrollView) {
    if (state_ == glim_state::kLoading) {
        // Set again on each scroll event during a load, which keeps the room for the footer open;
        // the return also keeps dragging from changing the state.
        scrollView.setContentInset(bottomInset(kHeldBottomInset));
        return;
    }
    // Movement after the finger lifts, such as the bounce back, must not change the state.
    if (!scrollView.isDragging()) return;
    const bool loading = delegateIsLoading();
    const double y = scrollView.contentOffset().y;
    const double h = scrollView.frame().size.height;
    const double H = scrollView.contentSize().height;
    // y + h is the lower visible edge in content coordinates. With content 1000 high in a view of
    // 400, pulling starts once the offset exceeds 600 plus kTriggerDistance. Both comparisons are
    // strict, so at exactly that offset the state stays as it is.
    if (state_ == glim_state::kPulling && y + h < H + kTriggerDistance && y > 0 && !loading) {
        setState(glim_state::kNormal);
    } else if (state_ == glim_state::kNormal && y + h > H + kTriggerDistance && !loading) {
        setState(glim_state::kPulling);
    }
    // Only a top inset leads to this reset, which then clears all four edges; a bottom inset alone
    // is left as it is.
    if (scrollView.contentInset().top != 0) scrollView.setContentInset(ui::EdgeInsets::zero());
}

// Decides from the offset and the delegate's answer, not from state_. A release exactly at the
// threshold does not load, nor does one over content shorter than the view.
void GlimRefreshTableFooterView::glimRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    const double h = scrollView.frame().size.height;
    const double H = scrollView.contentSize().height;
    // Without a delegate nobody would end the load: stay put.
    if (!delegate() || delegateIsLoading() || y + h <= H + kTriggerDistance || H < h) return;
    if (auto d = delegate()) d->glimRefreshTableDidTriggerRefresh(glim_trigger::kFooter);
    setState(glim_state::kLoading);
    // Holds the footer in view below the last row while loading; the finishing call takes this
    // inset away again.
    animateInset(scrollView, bottomInset(kHeldBottomInset), kReleaseDuration);
}

// The owner must call this after failed loads too, since the scroll handler never leaves the
// loading state by itself.
void GlimRefreshTableFooterView::glimRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
    animateInset(scrollView, ui::EdgeInsets::zero(), kFinishDuration);
    setState(glim_state::kNormal);
}
