#pragma once

#include <memory>
#include <vector>

#include "platform/base/Date.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/views/Responder.h"

namespace ui {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

// One finger on the screen (UITouch). The touch driver makes them; the view
// is fixed by hit testing when the finger comes down.
class Touch {
public:
    TouchPhase phase() const { return phase_; }
    int tapCount() const { return tapCount_; }
    base::TimeInterval timestamp() const { return timestamp_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<Window> window() const { return window_.lock(); }
    // In the coordinates of `view` (nullptr: the window's).
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    Point locationInWindow() const { return location_; }
    const std::vector<std::weak_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Driver side.
    void update(TouchPhase phase, Point windowLocation, base::TimeInterval timestamp);
    Touch(std::shared_ptr<Window> window, std::shared_ptr<View> view, Point location, int tapCount,
          base::TimeInterval timestamp);
    std::vector<std::weak_ptr<GestureRecognizer>>& mutableRecognizers() { return recognizers_; }
    bool deliveredToView = true;  // false once a recogniser cancelled it in the view
    Point startLocation;          // window coordinates where it came down

private:
    TouchPhase phase_ = TouchPhase::Began;
    std::weak_ptr<Window> window_;
    std::weak_ptr<View> view_;
    Point location_;
    Point previous_;
    int tapCount_ = 1;
    base::TimeInterval timestamp_ = 0;
    std::vector<std::weak_ptr<GestureRecognizer>> recognizers_;
};

enum class EventType { Touches = 0, Motion = 1, RemoteControl = 2 };

// An event (UIEvent): the touches of one moment, a shake or a remote-control
// command.
class Event {
public:
    Event(EventType type, EventSubtype subtype, base::TimeInterval timestamp)
        : type_(type), subtype_(subtype), timestamp_(timestamp) {}

    EventType type() const { return type_; }
    EventSubtype subtype() const { return subtype_; }
    base::TimeInterval timestamp() const { return timestamp_; }
    const TouchSet& allTouches() const { return touches_; }
    TouchSet touchesForView(const View* view) const;
    TouchSet touchesForWindow(const Window* window) const;
    void setTouches(TouchSet touches) { touches_ = std::move(touches); }

private:
    EventType type_;
    EventSubtype subtype_;
    base::TimeInterval timestamp_;
    TouchSet touches_;
};

}  // namespace ui
