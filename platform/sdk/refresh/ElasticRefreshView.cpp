/*
 * Runs a pull-down header that lives at negative y, just above the scroll view's content. Each
 * did-scroll turns the content offset into a pull distance, which sizes the frame, moves the state
 * and sets the stretch that drawRect turns into a drop. Reaching the trigger swaps the drop for
 * the spinner and calls the delegate; the end of the drag then widens the top inset so the header
 * stays in view. endRefresh() undoes this, and until it is called further scrolling changes
 * nothing here.
 */
#include "platform/sdk/refresh/ElasticRefreshView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Guard.h"
#include "platform/sdk/StandInLog.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/scroll/ScrollView.h"

namespace sdk {

namespace {
constexpr const char* kRefreshFacility = "refresh";
}

std::shared_ptr<ElasticRefreshView> ElasticRefreshView::create() { return adopt(new ElasticRefreshView()); }

ElasticRefreshView::ElasticRefreshView() : ui::View(ui::Rect(0, -kHeight, 320, kHeight)) {}

void ElasticRefreshView::didCreate() {
    View::didCreate();
    setName("refresh.header");
    setOpaque(false);
    setUserInteractionEnabled(false);
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    indicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    indicator_->setName("refresh.indicator");
    addSubview(indicator_);
}

void ElasticRefreshView::setBodyColor(const ui::Color& c) {
    bodyColor_ = c;
    setNeedsDisplay();
}

void ElasticRefreshView::setOutlineColor(const ui::Color& c) {
    outlineColor_ = c;
    setNeedsDisplay();
}

void ElasticRefreshView::setOutlineWidth(double w) {
    outlineWidth_ = w;
    setNeedsDisplay();
}

void ElasticRefreshView::setUpInset(double inset) {
    upInset_ = inset;
    placeInScrollView(0);
}

std::shared_ptr<ui::ScrollView> ElasticRefreshView::scrollView() const {
    // Null both when there is no superview and when the superview is not a ScrollView; callers
    // then skip their scroll work.
    return std::dynamic_pointer_cast<ui::ScrollView>(superview());
}

void ElasticRefreshView::didMoveToSuperview() {
    View::didMoveToSuperview();
    placeInScrollView(0);
}

// The header fills the gap the pull opens above the content (at least its
// own height), across the scroll view's width.
void ElasticRefreshView::placeInScrollView(double pull) {
    auto parent = superview();
    if (!parent) return;
    // The bottom edge stays on the content's top at y = 0 while the header grows upwards: a pull
    // of 20 gives y = -32 and height 32, a pull of 60 gives y = -60 and height 60.
    const double height = std::max(pull, kHeight);
    setFrame(ui::Rect(0, -height, parent->bounds().size.width, height));
}

void ElasticRefreshView::scrollViewDidScroll() {
    auto scroll = scrollView();
    if (!scroll || isHidden()) return;
    // At rest the offset is -upInset_, so that counts as a pull of 0. With an inset of 64, an
    // offset of -100 is a pull of 36.
    const double pull = -(scroll->contentOffset().y + upInset_);
    // Must come before the reset below, or a list sliding back to its top would drop the state to
    // Idle in the middle of a load.
    if (state_ == State::Refreshing) return;
    placeInScrollView(std::max(pull, 0.0));

    if (pull <= 0) {
        // Back at the top: the next pull starts afresh.
        state_ = State::Idle;
        stretch_ = 0;
        lastPull_ = 0;
        vanished_ = false;
        setNeedsDisplay();
        return;
    }
    // Compared before lastPull_ is updated. Pulls of 30, 50, 40 vanish at 40; the first event of a
    // pull cannot, as the state is still Idle then.
    if (!vanished_ && vanishes_ && state_ == State::Pulling && pull < lastPull_) vanished_ = true;
    lastPull_ = pull;
    if (vanished_) {
        stretch_ = 0;
        setNeedsDisplay();
        return;
    }
    state_ = State::Pulling;
    stretch_ = std::min(pull, kTriggerDistance);
    setNeedsDisplay();
    if (pull >= kTriggerDistance) startRefresh();
}

// The delegate is called last, with the state already Refreshing, so it may call endRefresh() from
// inside the callback. In that case insetApplied_ is still false and no inset is touched.
void ElasticRefreshView::startRefresh() {
    state_ = State::Refreshing;
    stretch_ = 0;
    insetApplied_ = false;
    indicator_->startAnimating();
    setNeedsLayout();
    setNeedsDisplay();
    StandInLog::shared().record(kRefreshFacility, "startRefresh");
    if (auto d = delegate()) d->elasticRefreshStartRefresh(*this);
}

void ElasticRefreshView::scrollViewDidEndDragging() {
    if (state_ != State::Refreshing || insetApplied_) return;
    auto scroll = scrollView();
    if (!scroll) return;
    // Makes the inset change happen once per refresh, and tells endRefresh() that there is an
    // inset to take back.
    insetApplied_ = true;
    std::weak_ptr<ui::ScrollView> weak = scroll;
    // An absolute value rather than an addition to the current inset: with upInset_ at 64 the top
    // becomes 96.
    const double top = upInset_ + kHeight;
    ui::View::animateWithDuration(kAnimationDuration, base::guard(weak, [top](ui::ScrollView& s) {
                                      ui::EdgeInsets insets = s.contentInset();
                                      insets.top = top;
                                      s.setContentInset(insets);
                                  }));
}

// Does nothing unless a refresh is running, so a repeated call is harmless. If the drag has not
// ended yet, the inset was never widened and only the state, spinner and frame are reset.
void ElasticRefreshView::endRefresh() {
    if (state_ != State::Refreshing) return;
    state_ = State::Idle;
    stretch_ = 0;
    lastPull_ = 0;
    vanished_ = false;
    indicator_->stopAnimating();
    StandInLog::shared().record(kRefreshFacility, "endRefresh");
    auto scroll = scrollView();
    if (scroll && insetApplied_) {
        std::weak_ptr<ui::ScrollView> weak = scroll;
        const double top = upInset_;
        // The list slides back up with the header as it closes (unless the
        // user holds it), as the platform does when the inset shrinks.
        ui::View::animateWithDuration(kAnimationDuration, base::guard(weak, [top](ui::ScrollView& s) {
            ui::EdgeInsets insets = s.contentInset();
            insets.top = top;
            s.setContentInset(insets);
            // Moves only a list that still shows the header: with top at 64, an offset of -96 goes
            // to -64, while a list already scrolled further down keeps its place.
            if (!s.isDragging() && s.contentOffset().y < -top) {
                s.setContentOffset(ui::Point(s.contentOffset().x, -top));
            }
        }));
    }
    insetApplied_ = false;
    placeInScrollView(0);
    setNeedsDisplay();
}

void ElasticRefreshView::layoutSubviews() {
    const ui::Rect b = bounds();
    // The spinner sits in the band of kHeight at the bottom of the header.
    indicator_->setCenter(ui::Point(b.size.width / 2, b.size.height - kHeight / 2));
}

// The drop: a circle at the top that thins into a smaller one below it as the
// pull stretches them apart, filled with the body colour and outlined.
void ElasticRefreshView::drawRect(ui::Canvas& canvas, const ui::Rect& rect) {
    if (state_ != State::Pulling || vanished_ || stretch_ <= 0) return;
    const double cx = bounds().size.width / 2;
    const double top = kDropRadius + 2;
    // At the full stretch of 75 the top circle has radius 9 at y = 14 and the bottom one radius 3
    // at y = 65. Up to a stretch of 24 both centres coincide, so the drop shrinks before it
    // lengthens.
    const double progress = std::clamp(stretch_ / kTriggerDistance, 0.0, 1.0);
    const double topRadius = kDropRadius - 3 * progress;
    const double bottomRadius = kDropRadius * (1 - 0.75 * progress);
    const double bottom = top + std::max(0.0, stretch_ - 2 * kDropRadius);

    canvas.saveGState();
    canvas.beginPath();
    // The outline is one closed path: over the top circle, down the right side, round the small
    // circle and up the left side. Both side curves take their control point at the small radius,
    // which gives the drop its waist.
    canvas.addArc(cx, top, topRadius, M_PI, 0, 0);
    canvas.addQuadCurveToPoint(cx + bottomRadius, (top + bottom) / 2, cx + bottomRadius, bottom);
    canvas.addArc(cx, bottom, bottomRadius, 0, M_PI, 0);
    canvas.addQuadCurveToPoint(cx - bottomRadius, (top + bottom) / 2, cx - topRadius, top);
    canvas.closePath();
    canvas.setFillColor(bodyColor_);
    canvas.setStrokeColor(outlineColor_);
    canvas.setLineWidth(outlineWidth_);
    canvas.drawPath(ui::PathDrawingMode::FillStroke);
    canvas.restoreGState();
}

std::string ElasticRefreshView::describeContent() const {
    switch (state_) {
        case State::Idle: return "idle";
        case State::Pulling: return vanished_ ? "vanished" : "pulling";
        case State::Refreshing: return "refreshing";
    }
    return "idle";
}

}  // namespace sdk
