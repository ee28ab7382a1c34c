/*
 * Turns touch callbacks into control events and keeps the enabled, selected and highlighted flags
 * that make up the control's state. Each touch handler updates the flags and calls the tracking
 * hooks before it sends, so actions see the new state. Events go through
 * sendActionsForControlEvents() to the target list. A flag that really changes calls
 * stateDidChange(), where subclasses refresh what they show.
 */
#include "platform/ui/views/Control.h"

#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/views/Event.h"

namespace ui {

std::shared_ptr<Control> Control::create(const Rect& frame) { return adopt(new Control(frame)); }

void Control::addAction(std::string name, std::function<void(Control&, const Event*)> block, ControlEvent events) {
    // A block has no target object, so its entry holds an empty weak pointer and is found again by
    // the key made from its name; the wrapper ignores the target argument.
    targets_.add({}, nullptr, detail::namedKey(name), bits(events),
                 [block = std::move(block)](void*, Control& sender, const Event* event) { block(sender, event); });
}

void Control::removeTarget(const void* target, ControlEvent events) { targets_.remove(target, {}, bits(events)); }

void Control::removeAction(const std::string& name, ControlEvent events) {
    targets_.remove(nullptr, detail::namedKey(name), bits(events));
}

void Control::sendActionsForControlEvents(ControlEvent events, const Event* event) {
    // The sender stays alive while its actions run, even if one of them
    // removes it from the screen.
    auto keep = sharedFromThis<Control>();
    targets_.send(*this, bits(events), event);
}

std::size_t Control::actionCount(ControlEvent events) const {
    std::size_t n = 0;
    for (const auto& e : targets_.entries()) {
        // One shared bit is enough, and an entry registered for several of the events still counts
        // once.
        if (e.mask & bits(events)) ++n;
    }
    return n;
}

void Control::setEnabled(bool e) {
    // Setting the same value again stops here, so stateDidChange() and the redraw happen only on a
    // real change.
    if (enabled_ == e) return;
    enabled_ = e;
    stateDidChange();
    setNeedsDisplay();
}

void Control::setSelected(bool s) {
    if (selected_ == s) return;
    selected_ = s;
    stateDidChange();
    setNeedsDisplay();
}

void Control::setHighlighted(bool h) {
    if (highlighted_ == h) return;
    highlighted_ = h;
    stateDidChange();
    setNeedsDisplay();
}

ControlState Control::state() const {
    std::uint32_t s = 0;
    if (highlighted_) s |= 1;
    // The bit is the inverse of the flag. A disabled, selected control gives 2 | 4 = 6.
    if (!enabled_) s |= 2;
    if (selected_) s |= 4;
    return static_cast<ControlState>(s);
}

bool Control::inside(const Touch& touch) const {
    Point p = touch.locationInView(this);
    // The negative inset grows the area by 70 on each side: bounds of 100 x 40 at the origin
    // accept x from -70 to 170 and y from -70 to 110.
    return bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(p);
}

bool Control::acceptsTouches() const { return enabled_ && View::acceptsTouches(); }

bool Control::gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const {
    // A single tap of an ancestor's recogniser does not steal the control's tap.
    auto* tap = dynamic_cast<const TapGestureRecognizer*>(&recognizer);
    // Double taps, taps with more fingers, other gestures and the control's own recognisers may
    // still begin.
    if (tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1 && recognizer.view().get() != this) {
        return false;
    }
    return true;
}

void Control::touchesBegan(const TouchSet& touches, const Event* event) {
    if (!enabled_ || touches.empty()) return;
    const Touch& touch = *touches.front();
    // Only the first touch of the set is followed. A false from the hook stops later
    // continueTracking() calls, but drag and up events are still sent.
    tracking_ = beginTracking(touch, event);
    touchInside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(touch.tapCount() > 1 ? ControlEvent::TouchDown | ControlEvent::TouchDownRepeat
                                                     : ControlEvent::TouchDown,
                                event);
}

void Control::touchesMoved(const TouchSet& touches, const Event* event) {
    if (!enabled_ || touches.empty()) return;
    const Touch& touch = *touches.front();
    // The old value is needed to spot a crossing: moving out sends TouchDragOutside and
    // TouchDragExit together, and staying out sends only TouchDragOutside.
    bool wasInside = touchInside_;
    touchInside_ = inside(touch);
    setHighlighted(touchInside_);
    if (tracking_) tracking_ = continueTracking(touch, event);
    ControlEvent e = touchInside_ ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside;
    if (wasInside != touchInside_) {
        e = e | (touchInside_ ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit);
    }
    sendActionsForControlEvents(e, event);
}

void Control::touchesEnded(const TouchSet& touches, const Event* event) {
    if (touches.empty()) return;
    // Members are written after the actions have run, so the control must outlive them even if one
    // drops its last owner.
    auto keep = sharedFromThis<Control>();
    const Touch& touch = *touches.front();
    touchInside_ = inside(touch);
    setHighlighted(false);
    tracking_ = false;
    endTracking(&touch, event);
    // The flag is tested here and not at the top, so a control disabled during a touch still drops
    // its highlight and tracking.
    if (enabled_) {
        sendActionsForControlEvents(touchInside_ ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside, event);
    }
    // Cleared only after the send, so actions can still ask isTouchInside().
    touchInside_ = false;
}

void Control::touchesCancelled(const TouchSet&, const Event* event) {
    auto keep = sharedFromThis<Control>();
    setHighlighted(false);
    tracking_ = false;
    touchInside_ = false;
    cancelTracking(event);
    sendActionsForControlEvents(ControlEvent::TouchCancel, event);
}

std::string Control::describeContent() const {
    // Stays empty for an enabled control that is neither selected nor highlighted; Button tests
    // for that before adding a space.
    std::string out;
    if (!enabled_) out += "disabled";
    if (selected_) out += out.empty() ? "selected" : " selected";
    if (highlighted_) out += out.empty() ? "highlighted" : " highlighted";
    return out;
}

}  // namespace ui
