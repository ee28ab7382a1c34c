/*
 * Holds a finger's current and previous points in window coordinates and converts them to a view's
 * coordinates only on request. Events pick out the touches of one view or window by pointer.
 * Touches hold both weakly, so they never keep a view or window alive.
 */
#include "platform/ui/views/Event.h"

#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

namespace ui {

Touch::Touch(std::shared_ptr<Window> window, std::shared_ptr<View> view, Point location, int tapCount,
             base::TimeInterval timestamp)
    : startLocation(location),
      window_(window),
      view_(view),
      location_(location),
      previous_(location),
      tapCount_(tapCount),
      timestamp_(timestamp) {}

void Touch::update(TouchPhase phase, Point windowLocation, base::TimeInterval timestamp) {
    phase_ = phase;
    // The old point has to be saved before the new one overwrites it.
    previous_ = location_;
    location_ = windowLocation;
    timestamp_ = timestamp;
}

Point Touch::locationInView(const View* view) const {
    if (!view) return location_;
    auto w = window_.lock();
    return view->convertPointFromView(location_, w.get());
}

Point Touch::previousLocationInView(const View* view) const {
    if (!view) return previous_;
    auto w = window_.lock();
    return view->convertPointFromView(previous_, w.get());
}

// A touch whose view is gone reads as null, so it matches no live view.
TouchSet Event::touchesForView(const View* view) const {
    TouchSet out;
    for (auto& t : touches_) {
        if (t->view().get() == view) out.push_back(t);
    }
    return out;
}

TouchSet Event::touchesForWindow(const Window* window) const {
    TouchSet out;
    for (auto& t : touches_) {
        if (t->window().get() == window) out.push_back(t);
    }
    return out;
}

}  // namespace ui
