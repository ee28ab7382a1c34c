/*
 * Holds the single application object and plays the system's part towards it: lifecycle changes,
 * incoming notifications and addresses, remote commands and touches. Lifecycle calls check the
 * current state, then tell the delegate first and the notification observers second. Touches enter
 * in screen points, are hit-tested into a window and a view, and stay in the list of active
 * touches until they end or are cancelled. Each touch change passes through deliver, which lets
 * gesture recognisers act before views and removes finished touches last.
 */
#include "platform/ui/app/Application.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

namespace ui {

namespace {

std::shared_ptr<Application>& instance() {
    static std::shared_ptr<Application> app;
    return app;
}

base::TimeInterval nowSeconds() { return rt::now().timeIntervalSinceReferenceDate(); }

// A screen point in a window's own (bounds) coordinates.
Point screenToWindow(const Window& w, Point p) {
    // Takes off the window's place on the screen and adds its bounds origin. With a frame origin
    // of (0, 20) and a bounds origin of (0, 0), the screen point (10, 50) becomes (10, 30).
    Rect f = w.frame();
    Rect b = w.bounds();
    return Point(p.x - f.origin.x + b.origin.x, p.y - f.origin.y + b.origin.y);
}

// In seconds, measured from the last lift to the next touch down; the distance below is in the
// same units as screen points.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 10;

}  // namespace

Application& Application::shared() {
    auto& app = instance();
    if (!app) {
        // Built with new because make_shared cannot reach the private constructor. It must be
        // owned by a shared pointer, since post calls shared_from_this.
        app = std::shared_ptr<Application>(new Application());
    }
    return *app;
}

void Application::resetForTesting() {
    // The same object is cleared field by field rather than replaced, so references to it stay
    // valid.
    Application& app = shared();
    app.delegate_.reset();
    app.state_ = ApplicationState::Inactive;
    app.networkIndicator_ = false;
    app.idleTimerDisabled_ = false;
    app.badge_ = 0;
    app.badgeHistory_.clear();
    app.statusBarStyle_ = StatusBarStyle::Default;
    app.statusBarHidden_ = false;
    app.statusBarOrientation_ = InterfaceOrientation::Portrait;
    app.registeredRemote_ = false;
    app.registrations_.clear();
    app.receivingRemoteControl_ = false;
    app.ignoring_ = 0;
    app.openedURLs_.clear();
    app.opener_ = nullptr;
    app.canOpen_ = nullptr;
    app.urlHandlers_.clear();
    app.activeTouches_.clear();
    // So far in the past that the next touch cannot continue an earlier tap series, which is why
    // the last tap point need not be cleared.
    app.lastTapTime_ = -1e9;
    app.lastTapCount_ = 0;
}

std::shared_ptr<Window> Application::keyWindow() const {
    for (auto& w : Window::allWindows()) {
        if (w->isKeyWindow()) return w;
    }
    return nullptr;
}

std::vector<std::shared_ptr<Window>> Application::windows() const { return Window::allWindows(); }

void Application::setApplicationIconBadgeNumber(long n) {
    badge_ = n;
    // Records each call, including one that sets the same number again.
    badgeHistory_.push_back(n);
}

// The status bar is drawn over the windows: its look is part of the screen.
void Application::setStatusBarStyle(StatusBarStyle style, Animated) { assignDisplayed(statusBarStyle_, style); }
void Application::setStatusBarHidden(bool hidden, StatusBarAnimation) { assignDisplayed(statusBarHidden_, hidden); }
void Application::setStatusBarOrientation(InterfaceOrientation o, Animated) {
    assignDisplayed(statusBarOrientation_, o);
}

Rect Application::statusBarFrame() const {
    // A hidden bar takes up no space: callers get an empty rectangle.
    if (statusBarHidden_) return Rect();
    const DeviceProfile& p = DeviceProfile::current();
    return Rect(0, 0, p.screenSize.width, p.statusBarHeight);
}

void Application::registerForRemoteNotificationTypes(unsigned types) {
    registrations_.push_back({NotificationRegistration::Kind::RemoteTypes, types});
    registeredRemote_ = true;
}

void Application::registerUserNotificationSettings(unsigned types) {
    // Only recorded: user settings do not change whether the application counts as registered for
    // remote notifications.
    registrations_.push_back({NotificationRegistration::Kind::UserSettings, types});
}

void Application::registerForRemoteNotifications() {
    registrations_.push_back({NotificationRegistration::Kind::Remote, 0});
    registeredRemote_ = true;
}

void Application::unregisterForRemoteNotifications() {
    registrations_.push_back({NotificationRegistration::Kind::Unregister, 0});
    registeredRemote_ = false;
}

bool Application::openURL(const std::string& url) {
    // Recorded before the opener is asked, so addresses that it refuses are listed too. Without an
    // opener, any address but an empty one is accepted.
    openedURLs_.push_back(url);
    return opener_ ? opener_(url) : !url.empty();
}

bool Application::canOpenURL(const std::string& url) const {
    // Asking leaves no record, unlike openURL.
    if (canOpen_) return canOpen_(url);
    return !url.empty();
}

void Application::setURLOpener(URLOpener opener, std::function<bool(const std::string&)> canOpen) {
    opener_ = std::move(opener);
    // Both functions are replaced together: leaving out the second argument brings back the
    // default answer for canOpenURL, even if a policy was set before.
    canOpen_ = std::move(canOpen);
}

// --- lifecycle ------------------------------------------------------------------

void Application::post(const char* name) {
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        name, base::Value(std::static_pointer_cast<base::Object>(shared_from_this())));
}

bool Application::launch(const base::Value& options) {
    // The local copy keeps the delegate alive through the call even if the callback replaces it.
    // The other lifecycle methods copy it for the same reason.
    auto keep = delegate_;
    bool ok = keep ? keep->didFinishLaunching(*this, options) : true;
    post(kDidFinishLaunchingNotification);
    // The application becomes active whatever the delegate answered; its answer is only passed
    // back to the caller.
    becomeActive();
    return ok;
}

void Application::resignActive() {
    if (state_ != ApplicationState::Active) return;
    if (auto d = delegate_) d->willResignActive(*this);
    post(kWillResignActiveNotification);
    // Changed last, so the delegate and the observers still read the active state while they hear
    // that it will end.
    state_ = ApplicationState::Inactive;
}

void Application::enterBackground() {
    // Does nothing unless the application is active, so an active one hears of resigning first and
    // an inactive one only of the background.
    resignActive();
    state_ = ApplicationState::Background;
    if (auto d = delegate_) d->didEnterBackground(*this);
    post(kDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (state_ != ApplicationState::Background) return;
    // As on the phone, the state is still background while the delegate and
    // the observers hear that the application will enter the foreground.
    if (auto d = delegate_) d->willEnterForeground(*this);
    post(kWillEnterForegroundNotification);
    // Stops at inactive; a separate becomeActive call completes the return to the front.
    state_ = ApplicationState::Inactive;
}

void Application::becomeActive() {
    if (state_ == ApplicationState::Active) return;
    // Set before the callbacks, the reverse of resignActive: this one reports something that has
    // already happened.
    state_ = ApplicationState::Active;
    if (auto d = delegate_) d->didBecomeActive(*this);
    post(kDidBecomeActiveNotification);
}

void Application::terminate() {
    if (auto d = delegate_) d->willTerminate(*this);
    post(kWillTerminateNotification);
}

void Application::receiveRemoteNotification(const base::Value& userInfo) {
    if (auto d = delegate_) d->didReceiveRemoteNotification(*this, userInfo);
}

void Application::receiveLocalNotification(const base::Value& notification) {
    if (auto d = delegate_) d->didReceiveLocalNotification(*this, notification);
}

void Application::deliverDeviceToken(const base::Data& token) {
    if (auto d = delegate_) d->didRegisterForRemoteNotifications(*this, token);
}

void Application::failRemoteRegistration(const std::string& error) {
    if (auto d = delegate_) d->didFailToRegisterForRemoteNotifications(*this, error);
}

bool Application::openIncomingURL(const std::string& url, const std::string& source, const base::Value& annotation) {
    if (auto d = delegate_; d && d->openURL(*this, url, source, annotation)) return true;
    // Iterates over a copy, because a handler may add another one and so move the vector's
    // storage. A handler added during the call is first asked about the next address.
    auto handlers = urlHandlers_;
    for (auto& handler : handlers) {
        if (handler(url, source, annotation)) return true;
    }
    return false;
}

void Application::receiveRemoteControlEvent(EventSubtype subtype) {
    if (!receivingRemoteControl_) return;
    Event event(EventType::RemoteControl, subtype, nowSeconds());
    // The first responder comes first, then the key window, and the application itself only when
    // there is neither.
    std::shared_ptr<Responder> target = Responder::currentFirstResponder();
    if (!target) target = keyWindow();
    if (target) {
        target->remoteControlReceived(event);
    } else {
        remoteControlReceived(event);
    }
}

void Application::shake() {
    Event event(EventType::Motion, EventSubtype::MotionShake, nowSeconds());
    std::shared_ptr<Responder> target = Responder::currentFirstResponder();
    if (!target) target = keyWindow();
    // Unlike a remote command, a shake without a first responder or a key window is dropped.
    if (!target) return;
    target->motionBegan(EventSubtype::MotionShake, &event);
    target->motionEnded(EventSubtype::MotionShake, &event);
}

rt::RunLoopMode Application::runLoopMode() const {
    // A drag in any scroll view is enough to switch the mode.
    return ScrollView::activeDragCount() > 0 ? rt::kTrackingMode : rt::kDefaultMode;
}

// --- touches --------------------------------------------------------------------

int Application::tapCountFor(Point p, base::TimeInterval now) {
    // Both limits are inclusive. After a single tap at (100, 100), a touch at (106, 108) is
    // exactly 10 away and, 0.3 seconds after the lift, counts as tap 2; at 0.4 seconds it would
    // start again at 1.
    bool near = std::hypot(p.x - lastTapPoint_.x, p.y - lastTapPoint_.y) <= kMultiTapDistance;
    return (near && now - lastTapTime_ <= kMultiTapInterval) ? lastTapCount_ + 1 : 1;
}

std::shared_ptr<Touch> Application::touchDown(Point screenPoint) {
    auto touches = touchesDown({screenPoint});
    return touches.empty() ? nullptr : touches.front();
}

std::vector<std::shared_ptr<Touch>> Application::touchesDown(const std::vector<Point>& points) {
    if (isIgnoringInteractionEvents()) return {};
    base::TimeInterval now = nowSeconds();
    TouchSet fresh;
    for (Point p : points) {
        for (auto& window : Window::visibleWindowsFrontToBack()) {
            Point local = screenToWindow(*window, p);
            auto hit = window->hitTest(local, nullptr);
            // A window that has nothing at this point lets the touch fall through to the next one
            // behind it.
            if (!hit) continue;
            // Several fingers that land together each start at a tap count of 1; only a lone touch
            // can continue a series.
            auto touch = std::make_shared<Touch>(window, hit, local, points.size() == 1 ? tapCountFor(p, now) : 1, now);
            // Recognisers are collected from the hit view outwards through its superviews, so
            // those of the innermost view come first. The choice is made here, when the finger
            // lands: one that is disabled or refused by its delegate now is not added by later
            // moves.
            for (View* v = hit.get(); v; v = v->superview().get()) {
                for (auto& r : v->gestureRecognizers()) {
                    if (!r->isEnabled()) continue;
                    if (auto d = r->delegate(); d && !d->gestureRecognizerShouldReceiveTouch(*r, *touch)) continue;
                    touch->mutableRecognizers().push_back(r);
                }
            }
            fresh.push_back(touch);
            break;
        }
    }
    // Listed before delivery, because the event carries the active touches and deliver looks for
    // winners among them.
    for (auto& t : fresh) activeTouches_.push_back(t);
    if (!fresh.empty()) deliver(fresh, TouchPhase::Began);
    return fresh;
}

void Application::touchMoved(const std::shared_ptr<Touch>& touch, Point screenPoint) {
    touchesMoved({{touch, screenPoint}});
}

void Application::touchesMoved(const std::vector<std::pair<std::shared_ptr<Touch>, Point>>& moves) {
    TouchSet moved;
    base::TimeInterval now = nowSeconds();
    for (auto& [touch, p] : moves) {
        // Touches that have already ended or been cancelled are no longer listed, so late moves
        // for them are ignored.
        if (!touch || std::find(activeTouches_.begin(), activeTouches_.end(), touch) == activeTouches_.end()) continue;
        auto window = touch->window();
        // If the window is gone, the point is taken as it is, without conversion.
        touch->update(TouchPhase::Moved, window ? screenToWindow(*window, p) : p, now);
        moved.push_back(touch);
    }
    if (!moved.empty()) deliver(moved, TouchPhase::Moved);
}

void Application::touchUp(const std::shared_ptr<Touch>& touch) { touchesUp({touch}); }

void Application::touchesUp(const std::vector<std::shared_ptr<Touch>>& touches) {
    TouchSet ended;
    base::TimeInterval now = nowSeconds();
    for (auto& touch : touches) {
        if (!touch || std::find(activeTouches_.begin(), activeTouches_.end(), touch) == activeTouches_.end()) continue;
        // A lift brings no new position; the touch ends where it was last seen.
        touch->update(TouchPhase::Ended, touch->locationInWindow(), now);
        ended.push_back(touch);
    }
    if (ended.empty()) return;
    // Only a lone lift is remembered for the next tap count; several fingers lifted at once leave
    // the earlier tap in place.
    if (ended.size() == 1) {
        auto window = ended.front()->window();
        Rect f = window ? window->frame() : Rect();
        Rect b = window ? window->bounds() : Rect();
        Point loc = ended.front()->locationInWindow();
        // The reverse of screenToWindow, since tapCountFor compares screen points: (10, 30) in a
        // window at (0, 20) goes back to (10, 50).
        lastTapPoint_ = Point(loc.x - b.origin.x + f.origin.x, loc.y - b.origin.y + f.origin.y);
        lastTapTime_ = now;
        lastTapCount_ = ended.front()->tapCount();
    }
    deliver(ended, TouchPhase::Ended);
}

void Application::touchCancelled(const std::shared_ptr<Touch>& touch) {
    // A cancelled touch does not update the last tap, so it cannot begin or extend a series.
    if (!touch || std::find(activeTouches_.begin(), activeTouches_.end(), touch) == activeTouches_.end()) return;
    touch->update(TouchPhase::Cancelled, touch->locationInWindow(), nowSeconds());
    deliver({touch}, TouchPhase::Cancelled);
}

namespace {

// Touches grouped by a key, in first-seen order (never pointer order).
template <class Key>
std::vector<std::pair<std::shared_ptr<Key>, TouchSet>> groupBy(const TouchSet& touches,
                                                               const std::function<std::vector<std::shared_ptr<Key>>(const Touch&)>& keys) {
    std::vector<std::pair<std::shared_ptr<Key>, TouchSet>> groups;
    for (auto& t : touches) {
        for (auto& k : keys(*t)) {
            // A key can be null, for example when a touch no longer has a view; such a touch joins
            // no group for it.
            if (!k) continue;
            // A linear search over a vector keeps the order of first appearance, so delivery order
            // does not depend on memory addresses as it would with a map keyed by pointer.
            auto it = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.first == k; });
            if (it == groups.end()) {
                groups.push_back({k, {t}});
            } else {
                it->second.push_back(t);
            }
        }
    }
    return groups;
}

std::vector<std::shared_ptr<GestureRecognizer>> recognizersOf(const Touch& t) {
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    for (auto& weak : t.gestureRecognizers()) {
        // Recognisers destroyed since the touch began drop out here; the others are held while the
        // result is in use.
        if (auto r = weak.lock()) out.push_back(r);
    }
    return out;
}

}  // namespace

void Application::deliver(const TouchSet& touches, TouchPhase phase) {
    Event event(EventType::Touches, EventSubtype::None, nowSeconds());
    // Includes fingers that did not change, and those now ending, as they leave the list only in
    // step 4.
    event.setTouches(activeTouches_);

    // 1. Recognisers see the touches first.
    auto byRecognizer = groupBy<GestureRecognizer>(touches, recognizersOf);
    // The groups hold their recognisers strongly, so they are still there for the reset in step 4
    // even if a callback removes them from their view.
    for (auto& [r, group] : byRecognizer) {
        switch (phase) {
            case TouchPhase::Began: r->touchesBegan(group, event); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: r->touchesMoved(group, event); break;
            case TouchPhase::Ended: r->touchesEnded(group, event); break;
            case TouchPhase::Cancelled: r->touchesCancelled(group, event); break;
        }
    }

    // 2. A recogniser that took its touches wins them: the others fail and
    // the view's touches are cancelled (unless it lets the view keep them).
    for (auto& t : activeTouches_) {
        // Goes through all active touches, not just the changed ones, since a recogniser may have
        // won with a finger that stayed still.
        auto rs = recognizersOf(*t);
        for (auto& winner : rs) {
            if (!winner->hasTakenTouches()) continue;
            for (auto& other : rs) {
                // Only recognisers that are still undecided can lose; one that has moved on to
                // another state is left alone.
                if (other == winner || other->state() != GestureState::Possible) continue;
                // The loser's own delegate decides whether both may go on. Without a delegate, it
                // fails.
                auto d = other->delegate();
                if (!d || !d->gestureRecognizerShouldRecognizeSimultaneously(*other, *winner)) other->fail();
            }
            if (winner->cancelsTouchesInView() && t->deliveredToView) {
                // Cleared before the view is called, so the view is cancelled once for this touch
                // and step 3 passes it over from now on.
                t->deliveredToView = false;
                if (auto view = t->view()) view->touchesCancelled({t}, &event);
            }
        }
    }

    // 3. The views get what is still theirs.
    auto byView = groupBy<View>(touches, [](const Touch& t) {
        // Read after step 2, so a touch just taken by a recogniser yields no view and is not
        // delivered as usual.
        return t.deliveredToView ? std::vector<std::shared_ptr<View>>{t.view()} : std::vector<std::shared_ptr<View>>{};
    });
    for (auto& [view, group] : byView) {
        switch (phase) {
            case TouchPhase::Began: view->touchesBegan(group, &event); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: view->touchesMoved(group, &event); break;
            case TouchPhase::Ended: view->touchesEnded(group, &event); break;
            case TouchPhase::Cancelled: view->touchesCancelled(group, &event); break;
        }
    }

    // 4. Ended touches leave; recognisers with no touches left start over.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Done only after the recognisers and views have run, so all of them saw the finished
        // touches in the event.
        std::erase_if(activeTouches_,
                      [&](auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
        for (auto& [r, group] : byRecognizer) {
            // A recogniser that still counts other fingers keeps its state until the last of them
            // is gone.
            if (r->numberOfTouches() == 0) r->reset();
        }
    }
}

}  // namespace ui
