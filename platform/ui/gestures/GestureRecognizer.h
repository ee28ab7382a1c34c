#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Object.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/TargetAction.h"

namespace rt {
class Timer;
}

namespace ui {

class View;
class GestureRecognizer;

enum class GestureState { Possible = 0, Began = 1, Changed = 2, Ended = 3, Cancelled = 4, Failed = 5 };
inline constexpr GestureState kGestureRecognized = GestureState::Ended;

// UIGestureRecognizerDelegate; every method is optional.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) {
        return false;
    }
};

// Turns touch sequences into gestures and sends its actions (weak targets)
// when it begins, changes, is recognised, ends or is cancelled. The touch
// router of the application feeds it every touch of the views it is
// attached to (and their descendants) before the view gets it.
class GestureRecognizer : public base::Object, public std::enable_shared_from_this<GestureRecognizer> {
public:
    ~GestureRecognizer() override;

    template <class T, class U, class A>
    void addTarget(const std::shared_ptr<T>& target, A U::*action) {
        static_assert(std::is_base_of_v<U, T>, "the action must belong to the target's class");
        targets_.add(std::weak_ptr<void>(target), target.get(), detail::memberKey(action), 1,
                     Actions::template invoker<T>(action));
    }
    // A block action, removed by name.
    void addAction(std::string name, std::function<void(GestureRecognizer&)> block);
    template <class T, class U, class A>
    void removeTarget(const std::shared_ptr<T>& target, A U::*action) {
        targets_.remove(target.get(), detail::memberKey(action), 1);
    }
    // Every action of the target (nullptr: of every target).
    void removeTarget(const void* target);
    std::size_t targetCount() const { return targets_.entries().size(); }

    GestureState state() const { return state_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    bool isEnabled() const { return enabled_; }
    // Disabling cancels a gesture in progress.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool c) { cancelsTouchesInView_ = c; }
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool d) { delaysTouchesBegan_ = d; }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    // requireGestureRecognizerToFail: this one waits until `other` failed;
    // if `other` recognises, this one fails.
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) { mustFail_ = other; }

    // The centroid of the current touches, in `view` coordinates.
    Point locationInView(const View* view) const;
    Point locationOfTouch(std::size_t index, const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }
    long tag() const { return tag_; }
    void setTag(long t) { tag_ = t; }

    // --- router side ------------------------------------------------------
    void attachToView(const std::shared_ptr<View>& view);
    void touchesBegan(const TouchSet& touches, const Event& event);
    void touchesMoved(const TouchSet& touches, const Event& event);
    void touchesEnded(const TouchSet& touches, const Event& event);
    void touchesCancelled(const TouchSet& touches, const Event& event);
    // Back to Possible once every touch of the sequence has ended.
    void reset();
    // Makes it fail (another recogniser won the touches).
    void fail();
    // Whether its last state change recognised (or began) the gesture, so
    // the router cancels the touches in the view.
    bool hasTakenTouches() const { return state_ == GestureState::Began || state_ == GestureState::Changed || state_ == GestureState::Ended; }
    bool isDiscrete() const { return discrete_; }
    bool waitingForFailureOf() const;

protected:
    explicit GestureRecognizer(bool discrete) : discrete_(discrete) {}
    virtual void began(const TouchSet& touches, const Event& event) {}
    virtual void moved(const TouchSet& touches, const Event& event) {}
    virtual void ended(const TouchSet& touches, const Event& event) {}
    virtual void cancelled(const TouchSet& touches, const Event& event);
    virtual void didReset() {}
    // Moves to `state` and sends the actions for Began, Changed, Ended
    // (recognised) and Cancelled. Began and Ended ask the delegate first.
    void setState(GestureState state);
    const TouchSet& touches() const { return touches_; }
    base::TimeInterval now() const;

private:
    using Actions = detail::TargetActionList<GestureRecognizer>;
    Actions targets_;
    std::weak_ptr<View> view_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::weak_ptr<GestureRecognizer> mustFail_;
    TouchSet touches_;
    GestureState state_ = GestureState::Possible;
    bool discrete_ = false;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    long tag_ = 0;
};

// Taps: recognised when the required number of fingers lifts without moving
// more than 10 points and the touch's tap count reaches the required taps
// (a double-tap recogniser fires on the second tap).
class TapGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<TapGestureRecognizer> create() {
        return std::shared_ptr<TapGestureRecognizer>(new TapGestureRecognizer());
    }
    template <class T, class U, class A>
    static std::shared_ptr<TapGestureRecognizer> create(const std::shared_ptr<T>& target, A U::*action) {
        auto r = create();
        r->addTarget(target, action);
        return r;
    }
    int numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(int n) { taps_ = n; }
    int numberOfTouchesRequired() const { return fingers_; }
    void setNumberOfTouchesRequired(int n) { fingers_ = n; }
    static constexpr double kAllowableMovement = 10;

protected:
    TapGestureRecognizer() : GestureRecognizer(true) {}
    void began(const TouchSet& touches, const Event& event) override;
    void moved(const TouchSet& touches, const Event& event) override;
    void ended(const TouchSet& touches, const Event& event) override;

private:
    int taps_ = 1;
    int fingers_ = 1;
    std::size_t lifted_ = 0;
};

// Long presses: begins once the fingers stayed down for the minimum
// duration (virtual clock) without moving more than the allowable movement;
// then moves report Changed and lifting reports Ended.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<LongPressGestureRecognizer> create() {
        return std::shared_ptr<LongPressGestureRecognizer>(new LongPressGestureRecognizer());
    }
    template <class T, class U, class A>
    static std::shared_ptr<LongPressGestureRecognizer> create(const std::shared_ptr<T>& target, A U::*action) {
        auto r = create();
        r->addTarget(target, action);
        return r;
    }
    ~LongPressGestureRecognizer() override;
    double minimumPressDuration() const { return minimumDuration_; }
    void setMinimumPressDuration(double d) { minimumDuration_ = d; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double m) { allowableMovement_ = m; }
    int numberOfTouchesRequired() const { return fingers_; }
    void setNumberOfTouchesRequired(int n) { fingers_ = n; }

protected:
    LongPressGestureRecognizer() : GestureRecognizer(false) {}
    void began(const TouchSet& touches, const Event& event) override;
    void moved(const TouchSet& touches, const Event& event) override;
    void ended(const TouchSet& touches, const Event& event) override;
    void didReset() override;

private:
    void stopTimer();
    double minimumDuration_ = 0.5;
    double allowableMovement_ = 10;
    int fingers_ = 1;
    std::shared_ptr<rt::Timer> timer_;
};

enum class SwipeDirection : unsigned { Right = 1 << 0, Left = 1 << 1, Up = 1 << 2, Down = 1 << 3 };
constexpr SwipeDirection operator|(SwipeDirection a, SwipeDirection b) {
    return static_cast<SwipeDirection>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Swipes: recognised when the finger has moved at least 30 points along an
// allowed direction while straying less than half that distance across it.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<SwipeGestureRecognizer> create() {
        return std::shared_ptr<SwipeGestureRecognizer>(new SwipeGestureRecognizer());
    }
    template <class T, class U, class A>
    static std::shared_ptr<SwipeGestureRecognizer> create(const std::shared_ptr<T>& target, A U::*action) {
        auto r = create();
        r->addTarget(target, action);
        return r;
    }
    SwipeDirection direction() const { return direction_; }
    void setDirection(SwipeDirection d) { direction_ = d; }
    int numberOfTouchesRequired() const { return fingers_; }
    void setNumberOfTouchesRequired(int n) { fingers_ = n; }
    static constexpr double kMinimumDistance = 30;

protected:
    SwipeGestureRecognizer() : GestureRecognizer(true) {}
    void moved(const TouchSet& touches, const Event& event) override;
    void ended(const TouchSet& touches, const Event& event) override;

private:
    SwipeDirection direction_ = SwipeDirection::Right;
    int fingers_ = 1;
};

// Pans: begins after the finger moved 10 points; translation is measured
// from where it came down (or from the last setTranslation).
class PanGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PanGestureRecognizer> create() {
        return std::shared_ptr<PanGestureRecognizer>(new PanGestureRecognizer());
    }
    template <class T, class U, class A>
    static std::shared_ptr<PanGestureRecognizer> create(const std::shared_ptr<T>& target, A U::*action) {
        auto r = create();
        r->addTarget(target, action);
        return r;
    }
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second over the last move (virtual clock).
    Point velocityInView(const View* view) const;
    static constexpr double kHysteresis = 10;

protected:
    PanGestureRecognizer() : GestureRecognizer(false) {}
    void began(const TouchSet& touches, const Event& event) override;
    void moved(const TouchSet& touches, const Event& event) override;
    void ended(const TouchSet& touches, const Event& event) override;

private:
    Point origin_;  // window coordinates the translation is measured from
    Point last_, previous_;
    base::TimeInterval lastTime_ = 0, previousTime_ = 0;
};

// Pinches: two fingers; begins when their distance first changes; scale is
// the distance now over the distance when both were down.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PinchGestureRecognizer> create() {
        return std::shared_ptr<PinchGestureRecognizer>(new PinchGestureRecognizer());
    }
    template <class T, class U, class A>
    static std::shared_ptr<PinchGestureRecognizer> create(const std::shared_ptr<T>& target, A U::*action) {
        auto r = create();
        r->addTarget(target, action);
        return r;
    }
    double scale() const { return scale_; }
    void setScale(double s) { scale_ = s; }

protected:
    PinchGestureRecognizer() : GestureRecognizer(false) {}
    void began(const TouchSet& touches, const Event& event) override;
    void moved(const TouchSet& touches, const Event& event) override;
    void ended(const TouchSet& touches, const Event& event) override;
    void didReset() override { scale_ = 1; startDistance_ = 0; }

private:
    double distance() const;
    double scale_ = 1;
    double startDistance_ = 0;
};

}  // namespace ui
