/*
 * Runs the state machines that turn raw touches into taps, long presses, swipes, pans and pinches.
 * The base class keeps the live touches in touches_ and passes what its state still accepts to the
 * began, moved, ended and cancelled hooks. The hooks judge distance, time or finger count and
 * report through setState, which asks for permission when a gesture starts and then sends the
 * actions. Positions are compared in window coordinates and converted when a caller asks for them
 * in a view. After Failed or Cancelled, new touches are ignored until reset.
 */
#include "platform/ui/gestures/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

namespace ui {

namespace {

double distanceBetween(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

Point centroid(const TouchSet& touches) {
    // With no touches the default point is returned, since the average below divides by the count.
    if (touches.empty()) return {};
    Point sum;
    for (auto& t : touches) {
        sum = sum + t->locationInWindow();
    }
    return Point(sum.x / touches.size(), sum.y / touches.size());
}

// A window point as seen in `view`.
Point inView(Point windowPoint, const Touch* touch, const View* view) {
    if (!view) return windowPoint;
    auto window = touch ? touch->window() : nullptr;
    return view->convertPointFromView(windowPoint, window.get());
}

}  // namespace

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addAction(std::string name, std::function<void(GestureRecognizer&)> block) {
    // The block has no target object, so the target is null and the name alone supplies the key.
    // The 1 is the same value that setState passes to send.
    targets_.add({}, nullptr, detail::namedKey(name), 1,
                 [block = std::move(block)](void*, GestureRecognizer& sender, const Event*) { block(sender); });
}

void GestureRecognizer::removeTarget(const void* target) { targets_.remove(target, {}, 1); }

void GestureRecognizer::setEnabled(bool enabled) {
    // The flag changes first, yet a cancellation still reaches the targets because setState does
    // not look at enabled_. A recogniser that is still Possible keeps its state and sends nothing.
    enabled_ = enabled;
    if (!enabled && (state_ == GestureState::Began || state_ == GestureState::Changed)) {
        setState(GestureState::Cancelled);
    }
}

Point GestureRecognizer::locationInView(const View* view) const {
    // The centroid is already in window coordinates; the first touch only supplies the window to
    // convert from.
    return inView(centroid(touches_), touches_.empty() ? nullptr : touches_.front().get(), view);
}

Point GestureRecognizer::locationOfTouch(std::size_t index, const View* view) const {
    if (index >= touches_.size()) return {};
    return touches_[index]->locationInView(view);
}

void GestureRecognizer::attachToView(const std::shared_ptr<View>& view) { view_ = view; }

base::TimeInterval GestureRecognizer::now() const { return rt::now().timeIntervalSinceReferenceDate(); }

void GestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    if (!enabled_ || state_ == GestureState::Failed || state_ == GestureState::Cancelled) return;
    for (auto& t : touches) {
        // A touch is stored once even if it is reported again, because the hooks compare the size
        // of touches() with the required finger count.
        if (std::find(touches_.begin(), touches_.end(), t) == touches_.end()) touches_.push_back(t);
    }
    began(touches, event);
}

void GestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    // A discrete gesture is over once it is Ended, so a later move must not fire it again. For
    // continuous gestures the hooks check the state themselves.
    if (!enabled_ || state_ == GestureState::Failed || state_ == GestureState::Cancelled ||
        (discrete_ && state_ == GestureState::Ended)) {
        return;
    }
    moved(touches, event);
}

void GestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    if (enabled_ && state_ != GestureState::Failed && state_ != GestureState::Cancelled &&
        !(discrete_ && state_ == GestureState::Ended)) {
        ended(touches, event);
    }
    // Runs after the hook and whatever the state. The hook still finds the lifting fingers in
    // touches(), and a disabled or failed recogniser does not hold on to touches that are gone.
    std::erase_if(touches_, [&](auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
}

void GestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (enabled_) cancelled(touches, event);
    std::erase_if(touches_, [&](auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
}

void GestureRecognizer::cancelled(const TouchSet&, const Event&) {
    // Only a gesture already under way is announced as Cancelled; one still Possible fails, which
    // sends no action.
    if (state_ == GestureState::Began || state_ == GestureState::Changed) {
        setState(GestureState::Cancelled);
    } else if (state_ == GestureState::Possible) {
        setState(GestureState::Failed);
    }
}

void GestureRecognizer::reset() {
    // The state is written directly so that no action is sent. didReset comes last and so sees
    // Possible and no touches.
    touches_.clear();
    state_ = GestureState::Possible;
    didReset();
}

void GestureRecognizer::fail() {
    // A gesture that has begun or been recognised is left alone; an undecided one loses without
    // any action being sent.
    if (state_ == GestureState::Possible) {
        state_ = GestureState::Failed;
    }
}

bool GestureRecognizer::waitingForFailureOf() const {
    // The link is weak: once the other recogniser is destroyed there is nothing left to wait for,
    // and this returns false.
    auto other = mustFail_.lock();
    return other && other->state_ != GestureState::Failed;
}

void GestureRecognizer::setState(GestureState state) {
    // Permission is needed only on the step out of Possible. A pan is asked about at Began but not
    // at Changed or Ended; a tap is asked about at Ended, its first reported state.
    bool starting = state == GestureState::Began || (discrete_ && state == GestureState::Ended);
    if (starting && state_ == GestureState::Possible) {
        // Both the view that was touched (a control refuses an ancestor's
        // tap) and the recogniser's own view may refuse.
        auto view = view_.lock();
        auto touched = touches_.empty() ? nullptr : touches_.front()->view();
        auto delegate = delegate_.lock();
        // When the touched view is the recogniser's own view, the first test passes without a
        // call, so that view is asked once. The chain stops at the first refusal, so the delegate
        // may not be consulted.
        bool allowed = (!touched || touched == view || touched->gestureRecognizerShouldBegin(*this)) &&
                       (!view || view->gestureRecognizerShouldBegin(*this)) &&
                       (!delegate || delegate->gestureRecognizerShouldBegin(*this));
        auto other = mustFail_.lock();
        // Only a recogniser that has begun or ended refuses here. One that is still Possible does
        // not; waitingForFailureOf reports that case to the caller.
        if (other && other->hasTakenTouches()) allowed = false;
        if (!allowed) {
            state_ = GestureState::Failed;
            return;
        }
    }
    // Stored before the actions go out, so a handler that reads state() sees the new value.
    state_ = state;
    if (state == GestureState::Began || state == GestureState::Changed || state == GestureState::Ended ||
        state == GestureState::Cancelled) {
        // An action may release the last outside reference, so this one keeps the recogniser alive
        // until send returns. The object must already be owned by a shared_ptr, as the create
        // functions arrange.
        auto keep = shared_from_this();
        targets_.send(*this, 1, nullptr);
    }
}

// --- tap ----------------------------------------------------------------------

void TapGestureRecognizer::began(const TouchSet&, const Event&) {
    lifted_ = 0;
    // Too few fingers is not a failure yet, since the others may still land; too many is.
    if (static_cast<int>(touches().size()) > fingers_) {
        setState(GestureState::Failed);
    }
}

void TapGestureRecognizer::moved(const TouchSet& touches, const Event&) {
    for (auto& t : touches) {
        // Measured from where the finger came down, not from the last move, so slow drift adds up.
        // Exactly 10 points still passes.
        if (distanceBetween(t->locationInWindow(), t->startLocation) > kAllowableMovement) {
            setState(GestureState::Failed);
            return;
        }
    }
}

void TapGestureRecognizer::ended(const TouchSet& touches, const Event&) {
    lifted_ += touches.size();
    if (static_cast<int>(this->touches().size()) < fingers_) {
        setState(GestureState::Failed);
        return;
    }
    if (lifted_ < static_cast<std::size_t>(fingers_)) {
        return;
    }
    int tapCount = touches.front()->tapCount();
    // With taps_ at 2, tap counts 2 and 4 fire, while 1 and 3 leave the state Possible so that the
    // next tap can complete the pair. taps_ must not be 0, because it is the divisor.
    if (tapCount >= taps_ && tapCount % taps_ == 0) {
        setState(GestureState::Ended);
    } else if (taps_ == 1) {
        setState(GestureState::Failed);
    }
}

// --- long press -----------------------------------------------------------------

LongPressGestureRecognizer::~LongPressGestureRecognizer() { stopTimer(); }

void LongPressGestureRecognizer::stopTimer() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void LongPressGestureRecognizer::began(const TouchSet&, const Event&) {
    // The timer needs the exact finger count. With two fingers required, landing at 0.0 s and 0.2
    // s, it starts at 0.2 s and the default 0.5 s duration runs out at 0.7 s.
    if (static_cast<int>(touches().size()) != fingers_) {
        stopTimer();
        if (static_cast<int>(touches().size()) > fingers_) setState(GestureState::Failed);
        return;
    }
    // The recogniser owns timer_, so a strong pointer in the callback would tie the two together
    // in a cycle.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = rt::Timer::scheduledTimer(minimumDuration_, rt::Repeats::No,
                                       base::guard(weak, [](GestureRecognizer& recognizer, rt::Timer&) {
                                           auto& self = static_cast<LongPressGestureRecognizer&>(recognizer);
                                           // fail() and cancelled() change the state without
                                           // stopping the timer, so a late firing must be dropped
                                           // here.
                                           if (self.state() != GestureState::Possible) return;
                                           self.timer_.reset();
                                           self.setState(GestureState::Began);
                                       }));
}

void LongPressGestureRecognizer::moved(const TouchSet& touches, const Event&) {
    // The movement allowance applies only while waiting. Once the press has begun, a move of any
    // length reports Changed.
    if (state() == GestureState::Possible) {
        for (auto& t : touches) {
            if (distanceBetween(t->locationInWindow(), t->startLocation) > allowableMovement_) {
                stopTimer();
                setState(GestureState::Failed);
                return;
            }
        }
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void LongPressGestureRecognizer::ended(const TouchSet&, const Event&) {
    // Stopped first so that a press lifted too early cannot begin afterwards.
    stopTimer();
    if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Ended);
    } else if (state() == GestureState::Possible) {
        setState(GestureState::Failed);
    }
}

void LongPressGestureRecognizer::didReset() { stopTimer(); }

// --- swipe ----------------------------------------------------------------------

void SwipeGestureRecognizer::moved(const TouchSet& touches, const Event&) {
    // The finger count is tested on all tracked touches, but the direction is judged from the
    // first touch in this event alone.
    if (static_cast<int>(this->touches().size()) != fingers_ || state() != GestureState::Possible) return;
    const Touch& t = *touches.front();
    double dx = t.locationInWindow().x - t.startLocation.x;
    double dy = t.locationInWindow().y - t.startLocation.y;
    auto allowed = [this](SwipeDirection d) { return (static_cast<unsigned>(direction_) & static_cast<unsigned>(d)) != 0; };
    // A move of (40, 15) is horizontal because 15 is below 20. A move of (40, 25) is neither, so
    // the state stays Possible and later moves decide. Both flags cannot be true at once.
    bool horizontal = std::fabs(dx) >= kMinimumDistance && std::fabs(dy) < std::fabs(dx) / 2;
    bool vertical = std::fabs(dy) >= kMinimumDistance && std::fabs(dx) < std::fabs(dy) / 2;
    if ((horizontal && allowed(dx > 0 ? SwipeDirection::Right : SwipeDirection::Left)) ||
        (vertical && allowed(dy > 0 ? SwipeDirection::Down : SwipeDirection::Up))) {
        setState(GestureState::Ended);
    } else if (horizontal || vertical) {
        // A clear swipe in a direction that is not allowed fails at once instead of waiting for
        // the finger to turn.
        setState(GestureState::Failed);
    }
}

void SwipeGestureRecognizer::ended(const TouchSet& touches, const Event& event) {
    // Judges the final position too, so a finger that reaches the distance only as it lifts still
    // counts. This works because the base class has not yet removed the lifting touch.
    moved(touches, event);
    if (state() == GestureState::Possible) setState(GestureState::Failed);
}

// --- pan ------------------------------------------------------------------------

void PanGestureRecognizer::began(const TouchSet&, const Event&) {
    // A finger added after the pan has begun must not move the origin, or the translation would
    // jump back.
    if (state() != GestureState::Possible) return;
    origin_ = last_ = previous_ = centroid(touches());
    lastTime_ = previousTime_ = now();
}

void PanGestureRecognizer::moved(const TouchSet&, const Event&) {
    // The old sample is saved before it is overwritten; velocityInView needs the last two.
    previous_ = last_;
    previousTime_ = lastTime_;
    last_ = centroid(touches());
    lastTime_ = now();
    if (state() == GestureState::Possible) {
        // The origin stays where it was, so the first reported translation already includes the 10
        // or more points travelled.
        if (distanceBetween(last_, origin_) >= kHysteresis) setState(GestureState::Began);
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void PanGestureRecognizer::ended(const TouchSet& touches, const Event&) {
    if (this->touches().size() > touches.size()) return;  // fingers still down
    if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Ended);
    } else {
        setState(GestureState::Failed);
    }
}

Point PanGestureRecognizer::translationInView(const View* view) const {
    const Touch* t = touches().empty() ? nullptr : touches().front().get();
    Point a = inView(origin_, t, view), b = inView(last_, t, view);
    // Without a touch, inView had no window to convert from, so both points are converted again
    // using the view's own window.
    if (!t && view) {
        // After the touches ended: convert through the view's window.
        auto w = view->window();
        a = view->convertPointFromView(origin_, w.get());
        b = view->convertPointFromView(last_, w.get());
    }
    return Point(b.x - a.x, b.y - a.y);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    // Moves the origin so that the current translation reads `translation`.
    Point current = translationInView(view);
    // In window coordinates, with the origin at x 100 and the last point at 130, setting 0 moves
    // the origin to 130; a move to 135 then reads 5.
    origin_ = Point(origin_.x - (translation.x - current.x), origin_.y - (translation.y - current.y));
}

Point PanGestureRecognizer::velocityInView(const View*) const {
    double dt = lastTime_ - previousTime_;
    // Both times are equal until the first move, and may be equal between two quick ones; the
    // result is then zero rather than a division by zero.
    if (dt <= 0) return {};
    return Point((last_.x - previous_.x) / dt, (last_.y - previous_.y) / dt);
}

// --- pinch ----------------------------------------------------------------------

double PinchGestureRecognizer::distance() const {
    if (touches().size() < 2) return 0;
    return distanceBetween(touches()[0]->locationInWindow(), touches()[1]->locationInWindow());
}

void PinchGestureRecognizer::began(const TouchSet&, const Event&) {
    // Set only when the count is exactly two, so a third finger does not change the reference
    // distance.
    if (touches().size() == 2) startDistance_ = distance();
}

void PinchGestureRecognizer::moved(const TouchSet&, const Event&) {
    // Two fingers on the same point give a start distance of 0, which cannot serve as a divisor,
    // so no pinch begins.
    if (touches().size() < 2 || startDistance_ <= 0) return;
    double d = distance();
    if (state() == GestureState::Possible) {
        if (d != startDistance_) {
            // Set before setState so that the action reads the new value: 100 points growing to
            // 150 gives 1.5.
            scale_ = d / startDistance_;
            setState(GestureState::Began);
        }
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        scale_ = d / startDistance_;
        setState(GestureState::Changed);
    }
}

void PinchGestureRecognizer::ended(const TouchSet&, const Event&) {
    // The first finger to lift ends the pinch; when the second follows, the state is already Ended
    // and nothing more is sent.
    if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Ended);
    } else if (state() == GestureState::Possible) {
        setState(GestureState::Failed);
    }
}

}  // namespace ui
