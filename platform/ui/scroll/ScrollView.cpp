/*
 * Scrolls by moving the view's bounds origin and reports the steps to a delegate. Drags,
 * deceleration steps, zooms and direct calls all reach setBounds, which sends did-scroll when the
 * origin really changed. The pan recogniser feeds beginDragging, dragTo and endDragging; the last
 * picks a target and starts a chain of one-shot timers towards it. Delegates may start a new drag
 * from inside a callback, so the dragging and decelerating flags are checked again after
 * did-end-dragging and did-scroll. Timers and the pan action hold the view weakly.
 */
#include "platform/ui/scroll/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Guard.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/support/Delay.h"

namespace ui {

namespace {

// Shared by all scroll views. beginDragging raises it and endDragging lowers it, both behind the
// dragging_ check, so a repeated call does not count one drag twice.
int& dragCount() {
    static int count = 0;
    return count;
}

// With crossed limits lo wins: clampValue(5, 0, -10) is max(0, -10) = 0.
double clampValue(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(const Rect& frame) { return adopt(new ScrollView(frame)); }

int ScrollView::activeDragCount() { return dragCount(); }

void ScrollView::didCreate() {
    View::didCreate();
    setClipsToBounds(true);
    pan_ = PanGestureRecognizer::create();
    // The view owns pan_ and pan_ owns the action, so a strong reference here would be a cycle
    // that keeps the view alive.
    std::weak_ptr<ScrollView> weak = sharedFromThis<ScrollView>();
    pan_->addAction("scroll", base::guard(weak, [](ScrollView& self, GestureRecognizer& r) { self.panned(r); }));
    addGestureRecognizer(pan_);
}

// --- offset ---------------------------------------------------------------------

void ScrollView::setBounds(const Rect& bounds) {
    // The offset is compared before and after the base call, so a change of size alone sends no
    // did-scroll.
    const Point old = contentOffset();
    View::setBounds(bounds);
    if (!(contentOffset() == old)) sendDidScroll();
}

void ScrollView::sendDidScroll() {
    // The delegate may release the last outside reference to this view. The subclass hook runs
    // first, so the delegate already sees the content placed for the new offset.
    auto keep = sharedFromThis<ScrollView>();
    contentOffsetDidChange();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset) {
    Rect b = bounds();
    if (b.origin == offset) return;
    b.origin = offset;
    setBounds(b);
}

void ScrollView::setContentOffset(Point offset, Animated animated) {
    if (animated == Animated::No) {
        setContentOffset(offset);
        return;
    }
    // A deceleration left running would pull the offset away at its next step. It is stopped even
    // when the offset already matches, and in that case no end callback follows.
    stopScrolling();
    if (offset == contentOffset()) return;
    setContentOffset(offset);
    std::weak_ptr<ScrollView> weak = sharedFromThis<ScrollView>();
    animationTimer_ = runAfter(kAnimationDuration, base::guard(weak, [](ScrollView& self) {
                                   // Cleared before the callback, so the delegate sees
                                   // isAnimatingScroll() as false and a new animation it starts
                                   // keeps its own timer.
                                   self.animationTimer_.reset();
                                   if (auto d = self.delegate()) d->scrollViewDidEndScrollingAnimation(self);
                               }));
}

void ScrollView::setContentSize(Size size) {
    contentSize_ = size;
    setNeedsLayout();
}

// Moves nothing by itself. A running deceleration takes up the new insets at its next step,
// through clampedOffset.
void ScrollView::setContentInset(const EdgeInsets& insets) { contentInset_ = insets; }

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const {
    // Content 1000 high with a bottom inset of 20 in a view 480 high gives a maximum y of 540.
    // Content shorter than the view would give less than the minimum, so the minimum is used and
    // the content rests at its top.
    const Size size = bounds().size;
    const Point min = minimumContentOffset();
    return {std::max(min.x, contentSize_.width + contentInset_.right - size.width),
            std::max(min.y, contentSize_.height + contentInset_.bottom - size.height)};
}

Point ScrollView::clampedOffset(Point offset) const {
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    return {clampValue(offset.x, min.x, max.x), clampValue(offset.y, min.y, max.y)};
}

void ScrollView::scrollRectToVisible(const Rect& rect, Animated animated) {
    const Rect visible = bounds();
    Point offset = visible.origin;
    // For a view showing 100 to 580, a rect from 600 to 640 gives 640 - 480 = 160. The near edge
    // is tested first, so a rect that sticks out on both sides is aligned to its near edge.
    if (rect.minX() < visible.minX()) offset.x = rect.minX();
    else if (rect.maxX() > visible.maxX()) offset.x = rect.maxX() - visible.size.width;
    if (rect.minY() < visible.minY()) offset.y = rect.minY();
    else if (rect.maxY() > visible.maxY()) offset.y = rect.maxY() - visible.size.height;
    setContentOffset(clampedOffset(offset), animated);
}

bool ScrollView::canScrollHorizontally() const {
    return alwaysBounceHorizontal_ ||
           contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ ||
           contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

// --- drag -------------------------------------------------------------------------

void ScrollView::stopScrolling() {
    if (decelerationTimer_) {
        decelerationTimer_->invalidate();
        decelerationTimer_.reset();
    }
    // During a step's did-scroll the timer handle is already empty, so this flag alone keeps
    // decelerationStep from arming the next step.
    decelerating_ = false;
    if (animationTimer_) {
        animationTimer_->invalidate();
        animationTimer_.reset();
    }
}

bool ScrollView::beginDragging() {
    if (!scrollEnabled_ || dragging_) return false;
    auto keep = sharedFromThis<ScrollView>();
    stopScrolling();
    // State and count change before the delegate call, so the delegate already sees the drag as
    // running.
    tracking_ = true;
    dragging_ = true;
    ++dragCount();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
    return true;
}

void ScrollView::dragTo(Point offset) {
    if (!dragging_) return;
    const Point current = contentOffset();
    if (!canScrollHorizontally()) offset.x = current.x;
    if (!canScrollVertically()) offset.y = current.y;
    if (!bounces_) offset = clampedOffset(offset);
    setContentOffset(offset);
}

namespace {

// The point moved to the nearest whole pixel of the main screen.
Point onDevicePixels(Point p) {
    // At scale 2, 10.3 becomes round(20.6) / 2 = 10.5.
    const double scale = Screen::mainScreen().scale();
    if (scale <= 0) return p;
    return Point(std::round(p.x * scale) / scale, std::round(p.y * scale) / scale);
}

}  // namespace

Point ScrollView::decelerationTarget(Point velocity) const {
    const Point offset = contentOffset();
    if (paging_) {
        auto page = [](double pos, double size, double v) {
            if (size <= 0) return pos;
            // With pages of 320 and an offset of 400 (1.25 pages), a positive velocity gives page
            // 2 (640), a negative one page 1 (320), and none rounds to page 1. From exactly 320, a
            // negative velocity gives page 0, since ceil(1) - 1 = 0.
            double index = v > 0 ? std::floor(pos / size) + 1 : v < 0 ? std::ceil(pos / size) - 1
                                                                      : std::round(pos / size);
            return index * size;
        };
        const Size size = bounds().size;
        return clampedOffset({page(offset.x, size.width, velocity.x), page(offset.y, size.height, velocity.y)});
    }
    // At the normal rate k is 0.499, so 1000 points per second carries the content 499 points. The
    // rate must stay below 1, where the divisor becomes zero. Clamping comes after pixel rounding,
    // so the content limits win.
    const double k = decelerationRate_ / (1 - decelerationRate_) / 1000;
    Point target = offset;
    if (canScrollHorizontally()) target.x += velocity.x * k;
    if (canScrollVertically()) target.y += velocity.y * k;
    return clampedOffset(onDevicePixels(target));
}

void ScrollView::endDragging(Point velocity) {
    if (!dragging_) return;
    auto keep = sharedFromThis<ScrollView>();
    // Cleared before the delegate is called, so it can begin a new drag from these callbacks; the
    // dragging_ check below then leaves that drag alone.
    tracking_ = false;
    dragging_ = false;
    --dragCount();
    Point target = decelerationTarget(velocity);
    const Point chosen = target;
    if (auto d = delegate()) d->scrollViewWillEndDragging(*this, velocity, target);
    // A drag released without velocity at a valid offset normally ends here. An offset between
    // pixels still differs from its rounded target, so it gets a short deceleration onto the
    // pixel.
    const bool decelerate = !(target == contentOffset());
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate || dragging_) return;
    // Insets changed by did-end-dragging move the resting place; a target
    // the delegate chose is kept (inside the content).
    target = target == chosen ? decelerationTarget(velocity) : clampedOffset(target);
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    const bool flick = !paging_ && (velocity.x != 0 || velocity.y != 0);
    startDeceleration(target, flick ? kDecelerationDuration : kBounceDuration);
}

void ScrollView::startDeceleration(Point target, double duration) {
    // 0.3 / 0.1 is slightly below 3 in floating point, so truncation would lose a step; rounding
    // gives 3, and 5 for a flick. At least one step is needed, as decelerationStep divides by the
    // count.
    const int steps = std::max(1, static_cast<int>(std::lround(duration / kDecelerationStep)));
    decelerationStep(contentOffset(), target, 1, steps);
}

// One step of the ease-out towards the target, then the next on the clock.
void ScrollView::decelerationStep(Point from, Point to, int step, int steps) {
    std::weak_ptr<ScrollView> weak = sharedFromThis<ScrollView>();
    decelerationTimer_ = runAfter(kDecelerationStep, base::guard(weak, [from, to, step, steps](ScrollView& self) {
        if (!self.decelerating_) return;
        self.decelerationTimer_.reset();
        const double t = static_cast<double>(step) / steps;
        // Over five steps from 0 to 100 the positions are 36, 64, 84, 96 and 100: large moves
        // first, small ones last.
        const double eased = 1 - (1 - t) * (1 - t);
        // The resting place follows insets and a content size changed on
        // the way (a pull-to-refresh header closing while the list springs
        // back to it), so the list never comes to rest outside its content.
        const Point end = self.clampedOffset(to);
        const Point p = step == steps ? end
                                      : onDevicePixels(Point(from.x + (end.x - from.x) * eased,
                                                             from.y + (end.y - from.y) * eased));
        self.setContentOffset(p);
        if (!self.decelerating_) return;  // a did-scroll began a new drag
        if (step < steps) {
            self.decelerationStep(from, to, step + 1, steps);
            return;
        }
        // Cleared before the callback, so the delegate sees the view at rest.
        self.decelerating_ = false;
        if (auto d = self.delegate()) d->scrollViewDidEndDecelerating(self);
    }));
}

void ScrollView::panned(GestureRecognizer& recognizer) {
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    switch (pan.state()) {
        case GestureState::Began:
            // Each change is measured from this start, not added to the last offset, so rounding
            // or a clamped step does not build up. A finger that moves up 30 points from offset
            // 100 gives 100 - (-30) = 130. When scrolling is disabled, the later dragTo and
            // endDragging calls return at once.
            panStartOffset_ = contentOffset();
            if (beginDragging()) {
                const Point t = pan.translationInView(this);
                dragTo({panStartOffset_.x - t.x, panStartOffset_.y - t.y});
            }
            break;
        case GestureState::Changed: {
            const Point t = pan.translationInView(this);
            dragTo({panStartOffset_.x - t.x, panStartOffset_.y - t.y});
            break;
        }
        case GestureState::Ended:
        case GestureState::Cancelled: {
            const Point v = pan.velocityInView(this);
            endDragging({-v.x, -v.y});
            break;
        }
        default: break;
    }
}

// --- zoom ---------------------------------------------------------------------------

std::shared_ptr<View> ScrollView::zoomView() {
    auto d = delegate();
    return d ? d->viewForZoomingInScrollView(*this) : nullptr;
}

void ScrollView::applyZoom(double scale) {
    auto view = zoomView();
    if (!view) return;
    zoomScale_ = scale;
    view->setTransform(AffineTransform::makeScale(scale, scale));
    // The bounds are unscaled, so 320 by 480 at scale 2 gives a content size of 640 by 960.
    // Centring the view at (320, 480) keeps its top left corner at the content origin.
    const Size size = view->bounds().size;
    contentSize_ = {size.width * scale, size.height * scale};
    view->setCenter({contentSize_.width / 2, contentSize_.height / 2});
    if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale, Animated animated) {
    auto keep = sharedFromThis<ScrollView>();
    scale = clampValue(scale, minZoom_, maxZoom_);
    // An unchanged scale sends neither did-zoom nor did-end-zooming, even when animated.
    if (scale == zoomScale_ || !zoomView()) return;
    applyZoom(scale);
    if (animated == Animated::Yes) {
        std::weak_ptr<ScrollView> weak = keep;
        runAfter(kAnimationDuration, base::guard(weak, [](ScrollView& self) {
                     auto view = self.zoomView();
                     if (auto d = self.delegate()) d->scrollViewDidEndZooming(self, view.get(), self.zoomScale_);
                 }));
    }
}

void ScrollView::zoomToRect(const Rect& rect, Animated animated) {
    if (rect.isEmpty() || !zoomView()) return;
    const Size size = bounds().size;
    const double unscaledW = rect.size.width, unscaledH = rect.size.height;
    // The smaller ratio lets the whole rect fit: 100 by 100 in a 320 by 480 view gives min(3.2,
    // 4.8) = 3.2, then the zoom limits apply.
    const double scale = clampValue(std::min(size.width / unscaledW, size.height / unscaledH), minZoom_, maxZoom_);
    setZoomScale(scale, animated);
    const Point center{rect.midX() * zoomScale_, rect.midY() * zoomScale_};
    setContentOffset(clampedOffset({center.x - size.width / 2, center.y - size.height / 2}));
}

void ScrollView::userZoom(double scale, Point centerInContent) {
    auto view = zoomView();
    if (!view) return;
    auto keep = sharedFromThis<ScrollView>();
    zooming_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginZooming(*this, view.get());
    const double old = zoomScale_;
    scale = clampValue(scale, minZoom_, maxZoom_);
    if (scale != old) applyZoom(scale);
    const Size size = bounds().size;
    // The given centre is in content coordinates before the zoom. Going from scale 1 to 2 moves x
    // = 200 to 400, and a 320-wide view then starts at 400 - 160 = 240.
    const double ratio = old > 0 ? zoomScale_ / old : 1;
    setContentOffset(clampedOffset(
        {centerInContent.x * ratio - size.width / 2, centerInContent.y * ratio - size.height / 2}));
    zooming_ = false;
    if (auto d = delegate()) d->scrollViewDidEndZooming(*this, view.get(), zoomScale_);
}

// --- scroll to top --------------------------------------------------------------------

bool ScrollView::scrollToTop() {
    auto keep = sharedFromThis<ScrollView>();
    if (!scrollsToTop_) return false;
    if (auto d = delegate(); d && !d->scrollViewShouldScrollToTop(*this)) return false;
    const Point top{contentOffset().x, -contentInset_.top};
    setContentOffset(top, Animated::Yes);
    std::weak_ptr<ScrollView> weak = keep;
    // A timer apart from the animation's, so the callback also comes when the view was already at
    // the top and no animation ran.
    runAfter(kAnimationDuration, base::guard(weak, [](ScrollView& self) {
                 if (auto d = self.delegate()) d->scrollViewDidScrollToTop(self);
             }));
    return true;
}

std::string ScrollView::describeContent() const {
    return "offset=" + toString(contentOffset()) + " contentSize=" + toString(contentSize_) +
           (contentInset_ == EdgeInsets{} ? "" : " inset=" + toString(contentInset_));
}

}  // namespace ui
