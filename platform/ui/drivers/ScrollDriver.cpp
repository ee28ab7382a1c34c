/*
 * Plays finger drags, swipes, wheel steps and status bar taps on scroll views from code. The
 * gestures go through Drag, which begins a drag on the view, moves it and releases it once,
 * running the main loop's tracking mode after the start and each move so that pending work sees
 * every intermediate offset. A wheel step first looks for a target from the hit view outwards,
 * then becomes a swipe or a one-step drag. Time passes during a drag only through runTrackingMode,
 * on either a real or a virtual clock.
 */
#include "platform/ui/drivers/ScrollDriver.h"

#include <utility>

#include "platform/runloop/RunLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/PickerWheels.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Window.h"

namespace ui {

namespace {

// The guard stops work that keeps queuing more work from looping forever.
void drainTracking() {
    auto& loop = rt::RunLoop::main();
    for (int guard = 0; guard < 10000 && loop.runPendingWork(rt::kTrackingMode); ++guard) {
    }
}

// Whether the scroll view has room to move along (dx, dy) from where it is.
bool canMove(const ScrollView& view, double dx, double dy) {
    // One axis with room is enough: at the bottom edge, (5, 10) still counts if x can grow.
    if (!view.isScrollEnabled()) return false;
    const Point offset = view.contentOffset();
    const Point min = view.minimumContentOffset(), max = view.maximumContentOffset();
    return (dx < 0 && offset.x > min.x) || (dx > 0 && offset.x < max.x) || (dy < 0 && offset.y > min.y) ||
           (dy > 0 && offset.y < max.y);
}

// The screen point in the coordinates of a view's bounds.
Point pointInView(const View& view, Point screenPoint) {
    // Takes off the window's place on screen and adds its bounds origin: with a frame at y 20 and
    // bounds at 0, screen y 100 becomes 80 before the conversion to the view.
    auto window = view.window();
    if (!window) return screenPoint;
    const Rect f = window->frame(), b = window->bounds();
    return view.convertFromRoot({screenPoint.x - f.origin.x + b.origin.x, screenPoint.y - f.origin.y + b.origin.y});
}

// The innermost picker or scroll view under the point that takes a wheel
// step along (dx, dy): a picker turns there and then (true), a scroll view
// that can move that way is returned to be dragged.
std::shared_ptr<ScrollView> wheelTarget(Point screenPoint, double dx, double dy, bool& turnedPicker) {
    turnedPicker = false;
    for (auto view = TouchDriver::hitTest(screenPoint); view; view = view->superview()) {
        if (auto* picker = dynamic_cast<PickerWheelTurning*>(view.get()); picker && dy != 0) {
            if (picker->turnWheelAt(pointInView(*view, screenPoint), dy)) {
                turnedPicker = true;
                return nullptr;
            }
            // A picker that refuses the turn passes the step on to its superviews.
            continue;
        }
        auto scroll = std::dynamic_pointer_cast<ScrollView>(view);
        if (scroll && canMove(*scroll, dx, dy)) return scroll;
    }
    return nullptr;
}

// Whether the view pages sideways and has no room to move up or down.
bool pagesOnlySideways(const ScrollView& view) {
    return view.isPagingEnabled() && view.minimumContentOffset().y >= view.maximumContentOffset().y &&
           view.minimumContentOffset().x < view.maximumContentOffset().x;
}

// A desktop's vertical wheel turns a strip of pages that moves only
// sideways (a mouse has no horizontal wheel) when nothing under the point
// moves up or down: the innermost such strip that can move along (dy, 0).
std::shared_ptr<ScrollView> sidewaysStripUnder(Point screenPoint, double dy) {
    for (auto view = TouchDriver::hitTest(screenPoint); view; view = view->superview()) {
        auto scroll = std::dynamic_pointer_cast<ScrollView>(view);
        if (scroll && pagesOnlySideways(*scroll) && canMove(*scroll, dy, 0)) return scroll;
    }
    return nullptr;
}

}  // namespace

void ScrollDriver::runTrackingMode(double seconds) {
    auto& loop = rt::RunLoop::main();
    rt::VirtualClock* clock = rt::clock().asVirtual();
    const base::Date end = rt::now() + seconds;
    // On a real clock the loop simply runs until the end time, or until runMode returns false.
    if (!clock) {
        while (rt::now() < end && loop.runMode(rt::kTrackingMode, end)) {
        }
        return;
    }
    drainTracking();
    for (;;) {
        // A virtual clock jumps from timer to timer, so each fires at its own date rather than all
        // at the end. A timer due exactly at the end still runs; the next date is asked for again
        // each time because a timer may schedule others.
        auto next = loop.nextTimerDate(rt::kTrackingMode);
        if (!next || *next > end) break;
        clock->advanceTo(*next);
        drainTracking();
    }
    clock->advanceTo(end);
    drainTracking();
}

ScrollDriver::Drag::Drag(std::shared_ptr<ScrollView> view) : view_(std::move(view)) {
    active_ = view_ && view_->beginDragging();
    if (active_) drainTracking();
}

ScrollDriver::Drag::Drag(Drag&& other) noexcept : view_(std::move(other.view_)), active_(other.active_) {
    // The moved-from drag must go inactive, or its destructor would end the same drag a second
    // time.
    other.active_ = false;
}

ScrollDriver::Drag::~Drag() {
    // A drag that goes out of scope still ends, so the view is not left in the dragging state.
    if (active_) release();
}

void ScrollDriver::Drag::moveTo(Point offset) {
    if (!active_) return;
    view_->dragTo(offset);
    drainTracking();
}

void ScrollDriver::Drag::moveBy(double dx, double dy) {
    if (!active_) return;
    const Point o = view_->contentOffset();
    moveTo({o.x + dx, o.y + dy});
}

void ScrollDriver::Drag::hold(double seconds) {
    if (active_) runTrackingMode(seconds);
}

void ScrollDriver::Drag::release(Point velocity) {
    if (!active_) return;
    // Cleared before endDragging, so a repeated release, or the destructor, does nothing.
    active_ = false;
    view_->endDragging(velocity);
}

ScrollDriver::Drag ScrollDriver::beginDrag(const std::shared_ptr<ScrollView>& view) { return Drag(view); }

void ScrollDriver::drag(const std::shared_ptr<ScrollView>& view, Point offset, int steps, Point velocity) {
    Drag d = beginDrag(view);
    if (!d.isActive()) return;
    const Point start = view->contentOffset();
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Offsets are measured from the start, not from the current offset, so a view that alters
        // a move does not skew later ones. From 0 to 90 in 3 steps gives 30, 60, 90.
        const double t = static_cast<double>(i) / steps;
        d.moveTo({start.x + (offset.x - start.x) * t, start.y + (offset.y - start.y) * t});
    }
    d.release(velocity);
}

void ScrollDriver::pull(const std::shared_ptr<ScrollView>& view, double offsetY, int steps) {
    drag(view, {view->contentOffset().x, offsetY}, steps);
}

void ScrollDriver::swipe(const std::shared_ptr<ScrollView>& view, Point velocity) {
    // The view must not be null here, as it is read before drag() can check it.
    const Size page = view->bounds().size;
    const Point o = view->contentOffset();
    // The finger travels a third of the page along each axis with a velocity, and the sign sets
    // the direction: width 300 and velocity -2 move x by -100. The velocity itself goes to the
    // release.
    auto third = [](double v, double size) { return v > 0 ? size / 3 : v < 0 ? -size / 3 : 0; };
    drag(view, {o.x + third(velocity.x, page.width), o.y + third(velocity.y, page.height)}, 3, velocity);
}

bool ScrollDriver::scrollAt(Point screenPoint, double dx, double dy) {
    bool turnedPicker = false;
    auto view = wheelTarget(screenPoint, dx, dy, turnedPicker);
    if (turnedPicker) return true;
    if (!view && dx == 0 && dy != 0) {
        view = sidewaysStripUnder(screenPoint, dy);
        // The vertical step becomes a horizontal one, (0, 40) to (40, 0), matching the direction
        // the strip was tested for.
        std::swap(dx, dy);
    }
    if (!view) return false;
    if (view->isPagingEnabled()) {
        // For a paging view the step serves as the release velocity, not as a distance.
        swipe(view, {dx, dy});
        return true;
    }
    const Point offset = view->contentOffset();
    // canMove only showed that some room is left, so the full step is clamped before the drag.
    drag(view, view->clampedOffset({offset.x + dx, offset.y + dy}), 1);
    return true;
}

void ScrollDriver::zoom(const std::shared_ptr<ScrollView>& view, double scale) {
    const Rect b = view->bounds();
    view->userZoom(scale, b.center());
}

bool ScrollDriver::tapStatusBar() {
    auto window = Application::shared().keyWindow();
    if (!window) return false;
    std::shared_ptr<ScrollView> only;
    int count = 0;
    for (auto& scroll : query::findAll<ScrollView>(window)) {
        if (scroll->scrollsToTop() && query::isShowing(*scroll)) {
            only = scroll;
            ++count;
        }
    }
    // With two or more candidates nothing scrolls and the result is false, so the last one found
    // matters only when it is the sole one.
    return count == 1 && only->scrollToTop();
}

}  // namespace ui
