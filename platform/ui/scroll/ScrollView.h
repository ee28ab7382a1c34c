#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace rt {
class Timer;
}

namespace ui {

class ScrollView;
class PanGestureRecognizer;
class GestureRecognizer;

// UIScrollViewDelegate; every method is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // The delegate may move the target the deceleration will stop at.
    virtual void scrollViewWillEndDragging(ScrollView&, Point velocity, Point& targetContentOffset) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView&, View* view) {}
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, View* view, double scale) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
};

enum class IndicatorStyle { Default = 0, Black = 1, White = 2 };

// A view whose bounds origin is the content offset (UIScrollView).
//
// No physics: scrolling is driven explicitly, and every callback comes in
// the platform's order:
//   beginDragging()      will-begin-dragging (the main loop should now run
//                        in tracking mode; ScrollDriver does that)
//   dragTo(offset)       did-scroll (each step; the offset is taken as
//                        given past the edges when bouncing, clamped when
//                        not; an axis with nothing to scroll stays put
//                        unless alwaysBounce… is set)
//   endDragging(v)       will-end-dragging (target), did-end-dragging
//                        (decelerate), and when decelerating:
//                        will-begin-decelerating, did-scroll at each
//                        kDecelerationStep of the main clock, did-end-
//                        decelerating
// Deceleration target: offset + velocity × k, k = rate / (1 − rate) / 1000,
// on the nearest whole device pixel
// (0.499 s for the normal rate 0.998, 0.099 s for the fast rate 0.99),
// clamped to the content; with paging, the next page in the direction of
// the velocity (the nearest page when there is none); with no velocity,
// the offset back inside the content (the bounce back) — computed after
// did-end-dragging, so insets the delegate sets there count. A flick
// decelerates over kDecelerationDuration, a bounce or page snap over
// kBounceDuration, easing out; the steps on the way land on whole device
// pixels (the main screen's scale), as the platform's do, so the content
// glides and rests without being drawn between pixels; the last lands on
// the target.
// setContentOffset(p, Animated::Yes) moves at once (one did-scroll) and
// sends did-end-scrolling-animation after kAnimationDuration. A new drag
// stops a deceleration or animation without its end callback.
// A pan over the view (touches, e.g. TouchDriver::drag) drives the same
// calls: the offset follows the finger one to one.
class ScrollView : public View {
public:
    static std::shared_ptr<ScrollView> create(const Rect& frame = {});
    std::string className() const override { return "UIScrollView"; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { delegate_ = std::move(d); }

    // --- content ---------------------------------------------------------
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    void setContentOffset(Point offset, Animated animated);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets);
    const EdgeInsets& scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& insets) { indicatorInsets_ = insets; }
    // The offsets the content may rest at (bounce targets).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    Point clampedOffset(Point offset) const;
    // scrollRectToVisible:animated: — the least move that shows `rect`
    // (content coordinates).
    void scrollRectToVisible(const Rect& rect, Animated animated);

    // --- behaviour -------------------------------------------------------
    bool bounces() const { return bounces_; }
    void setBounces(bool b) { bounces_ = b; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool b) { alwaysBounceHorizontal_ = b; }
    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool p) { paging_ = p; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e) { scrollEnabled_ = e; }
    bool isDirectionalLockEnabled() const { return directionalLock_; }
    void setDirectionalLockEnabled(bool d) { directionalLock_ = d; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool s) { scrollsToTop_ = s; }
    bool showsHorizontalScrollIndicator() const { return showsH_; }
    void setShowsHorizontalScrollIndicator(bool s) { showsH_ = s; }
    bool showsVerticalScrollIndicator() const { return showsV_; }
    void setShowsVerticalScrollIndicator(bool s) { showsV_ = s; }
    IndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(IndicatorStyle s) { indicatorStyle_ = s; }
    void flashScrollIndicators() { ++flashes_; }
    int scrollIndicatorFlashes() const { return flashes_; }
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool d) { delaysContentTouches_ = d; }
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool c) { canCancelContentTouches_ = c; }
    static constexpr double kDecelerationRateNormal = 0.998;
    static constexpr double kDecelerationRateFast = 0.99;
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double r) { decelerationRate_ = r; }

    // --- state -----------------------------------------------------------
    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isAnimatingScroll() const { return static_cast<bool>(animationTimer_); }
    // Scroll views being dragged now, in the whole process.
    static int activeDragCount();

    // --- drag (drivers and the pan recogniser) ----------------------------
    // False (nothing sent) when scrolling is disabled or a drag is on.
    bool beginDragging();
    void dragTo(Point offset);
    void endDragging(Point velocity = {});

    static constexpr double kDecelerationDuration = 0.5;
    static constexpr double kBounceDuration = 0.3;
    static constexpr double kDecelerationStep = 0.1;
    static constexpr double kAnimationDuration = 0.3;

    // --- zoom -------------------------------------------------------------
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale, Animated animated = Animated::No);
    double minimumZoomScale() const { return minZoom_; }
    void setMinimumZoomScale(double s) { minZoom_ = s; }
    double maximumZoomScale() const { return maxZoom_; }
    void setMaximumZoomScale(double s) { maxZoom_ = s; }
    bool bouncesZoom() const { return bouncesZoom_; }
    void setBouncesZoom(bool b) { bouncesZoom_ = b; }
    bool isZooming() const { return zooming_; }
    void zoomToRect(const Rect& rect, Animated animated);
    // A user zoom (pinch or double tap): will-begin-zooming, the scale
    // (clamped), did-zoom, did-end-zooming.
    void userZoom(double scale, Point centerInContent);

    // --- scrolls to top (a tap on the status bar) -------------------------
    // Asks should-scroll-to-top, then scrolls to the top (animated) and
    // sends did-scroll-to-top when the animation ends. False when refused.
    bool scrollToTop();

    void setBounds(const Rect& bounds) override;
    std::string describeContent() const override;
    std::shared_ptr<PanGestureRecognizer> panGestureRecognizer() const { return pan_; }

protected:
    explicit ScrollView(const Rect& frame) : View(frame) {}
    void didCreate() override;
    // Called when the offset changed, before the delegate's did-scroll
    // (the table view places its cells here).
    virtual void contentOffsetDidChange() {}
    void sendDidScroll();

private:
    void stopScrolling();
    void startDeceleration(Point target, double duration);
    void decelerationStep(Point from, Point to, int step, int steps);
    Point decelerationTarget(Point velocity) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void panned(GestureRecognizer& recognizer);
    std::shared_ptr<View> zoomView();
    void applyZoom(double scale);

    std::weak_ptr<ScrollViewDelegate> delegate_;
    Size contentSize_;
    EdgeInsets contentInset_, indicatorInsets_;
    bool bounces_ = true, alwaysBounceVertical_ = false, alwaysBounceHorizontal_ = false;
    bool paging_ = false, scrollEnabled_ = true, directionalLock_ = false, scrollsToTop_ = true;
    bool showsH_ = true, showsV_ = true;
    bool delaysContentTouches_ = true, canCancelContentTouches_ = true;
    IndicatorStyle indicatorStyle_ = IndicatorStyle::Default;
    int flashes_ = 0;
    double decelerationRate_ = kDecelerationRateNormal;
    bool tracking_ = false, dragging_ = false, decelerating_ = false, zooming_ = false;
    double zoomScale_ = 1, minZoom_ = 1, maxZoom_ = 1;
    bool bouncesZoom_ = true;
    std::shared_ptr<rt::Timer> decelerationTimer_, animationTimer_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    Point panStartOffset_;
};

}  // namespace ui
