#pragma once

#include <memory>
#include <vector>

#include "platform/base/Object.h"

namespace ui {

// Whether a change animates (the platform's animated: arguments).
enum class Animated { No, Yes };

class Event;
class Touch;
using TouchSet = std::vector<std::shared_ptr<Touch>>;

enum class EventSubtype {
    None = 0,
    MotionShake = 1,
    RemoteControlPlay = 100,
    RemoteControlPause = 101,
    RemoteControlStop = 102,
    RemoteControlTogglePlayPause = 103,
    RemoteControlNextTrack = 104,
    RemoteControlPreviousTrack = 105,
};

// The base of everything that receives events (UIResponder): views, windows,
// the application, and view controllers in the next layer. Events a
// responder does not handle go to its next responder. Responders are shared
// objects; weak_from_this() gives the weak reference delegates and targets
// keep.
class Responder : public base::Object, public std::enable_shared_from_this<Responder> {
public:
    ~Responder() override;

    // The superview for a view (or its controller), the window's
    // application for a window; nullptr at the end of the chain.
    virtual Responder* nextResponder() const { return nullptr; }

    // Touches: the default passes them up the chain.
    virtual void touchesBegan(const TouchSet& touches, const Event* event);
    virtual void touchesMoved(const TouchSet& touches, const Event* event);
    virtual void touchesEnded(const TouchSet& touches, const Event* event);
    virtual void touchesCancelled(const TouchSet& touches, const Event* event);
    virtual void motionBegan(EventSubtype motion, const Event* event);
    virtual void motionEnded(EventSubtype motion, const Event* event);
    virtual void remoteControlReceived(const Event& event);

    // First responder: one at a time for the application.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    // Gives up first responder without asking anyone: its view is leaving
    // the window, and a responder off screen must not keep the keyboard.
    // Text inputs end editing by force; others resign and, if they refuse,
    // lose it all the same.
    virtual void forceResignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<Responder> currentFirstResponder();

    // This responder as a shared pointer to its own class T (a view, a
    // controller or one of their subclasses): the one helper for a typed
    // shared pointer to self.
    template <class T>
    std::shared_ptr<T> sharedFromThis() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <class T>
    std::shared_ptr<const T> sharedFromThis() const {
        return std::static_pointer_cast<const T>(shared_from_this());
    }
};

}  // namespace ui
