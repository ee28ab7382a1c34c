#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/runloop/RunLoopMode.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Responder.h"

namespace ui {

class Application;
class Window;
class View;

enum class ApplicationState { Active = 0, Inactive = 1, Background = 2 };
// BlackOpaque is the old black style; from system 7 on it draws as the
// light style does.
enum class StatusBarStyle { Default = 0, LightContent = 1, BlackOpaque = 2 };
inline bool isLightStatusBarStyle(StatusBarStyle style) { return style != StatusBarStyle::Default; }
enum class StatusBarAnimation { None = 0, Fade = 1, Slide = 2 };
enum class InterfaceOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 4, LandscapeRight = 3 };


// Notification types (UIRemoteNotificationType / UIUserNotificationType).
inline constexpr unsigned kNotificationTypeBadge = 1;
inline constexpr unsigned kNotificationTypeSound = 2;
inline constexpr unsigned kNotificationTypeAlert = 4;

// The application delegate protocol; every method is optional.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application&, const base::Value& launchOptions) { return true; }
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void didBecomeActive(Application&) {}
    virtual void willTerminate(Application&) {}
    virtual void didRegisterForRemoteNotifications(Application&, const base::Data& deviceToken) {}
    virtual void didFailToRegisterForRemoteNotifications(Application&, const std::string& error) {}
    virtual void didRegisterUserNotificationSettings(Application&, unsigned types) {}
    virtual void didReceiveRemoteNotification(Application&, const base::Value& userInfo) {}
    virtual void didReceiveLocalNotification(Application&, const base::Value& notification) {}
    // application:openURL:sourceApplication:annotation:
    virtual bool openURL(Application&, const std::string& url, const std::string& sourceApplication,
                         const base::Value& annotation) {
        return false;
    }
    virtual void didReceiveMemoryWarning(Application&) {}
};

// What the application did that tests read back.
struct NotificationRegistration {
    enum class Kind { RemoteTypes, UserSettings, Remote, Unregister };
    Kind kind;
    unsigned types = 0;
};

// The application object (UIApplication): the windows, the delegate, the
// settings the application changes (badge, status bar, idle timer, network
// indicator), the calls it makes (notification registration, openURL) and
// the entry point of touches. One per process; tests reset it.
class Application : public Responder {
public:
    static Application& shared();
    // A fresh application for the next test: no delegate, no records,
    // defaults restored. Windows belong to their owners and are left alone.
    static void resetForTesting();

    // The delegate lives as long as the application (the platform's
    // UIApplicationMain keeps it for the whole run).
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }

    std::shared_ptr<Window> keyWindow() const;
    std::vector<std::shared_ptr<Window>> windows() const;
    ApplicationState applicationState() const { return state_; }

    bool isNetworkActivityIndicatorVisible() const { return networkIndicator_; }
    void setNetworkActivityIndicatorVisible(bool v) { networkIndicator_ = v; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool d) { idleTimerDisabled_ = d; }
    long applicationIconBadgeNumber() const { return badge_; }
    // Negative numbers are kept as given (the application sets −1 to clear
    // notification-centre entries); the history of values is recorded.
    void setApplicationIconBadgeNumber(long n);
    const std::vector<long>& badgeHistory() const { return badgeHistory_; }

    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style, Animated animated = Animated::No);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, StatusBarAnimation animation = StatusBarAnimation::None);
    InterfaceOrientation statusBarOrientation() const { return statusBarOrientation_; }
    void setStatusBarOrientation(InterfaceOrientation o, Animated animated = Animated::No);
    Rect statusBarFrame() const;

    void registerForRemoteNotificationTypes(unsigned types);
    void registerUserNotificationSettings(unsigned types);
    void registerForRemoteNotifications();
    void unregisterForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return registeredRemote_; }
    const std::vector<NotificationRegistration>& notificationRegistrations() const { return registrations_; }

    void beginReceivingRemoteControlEvents() { receivingRemoteControl_ = true; }
    void endReceivingRemoteControlEvents() { receivingRemoteControl_ = false; }
    bool isReceivingRemoteControlEvents() const { return receivingRemoteControl_; }

    // While ignoring (nested count), touches are dropped.
    void beginIgnoringInteractionEvents() { ++ignoring_; }
    void endIgnoringInteractionEvents() {
        if (ignoring_ > 0) --ignoring_;
    }
    bool isIgnoringInteractionEvents() const { return ignoring_ > 0; }

    // openURL: hands the address to the URL opener (the system: browser,
    // phone, maps). The default opener records and accepts every address;
    // canOpenURL: asks the same opener's policy.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    using URLOpener = std::function<bool(const std::string& url)>;
    void setURLOpener(URLOpener opener, std::function<bool(const std::string&)> canOpen = {});

    // Incoming URLs run the delegate first, then each handler in the order
    // added, until one answers true.
    using OpenURLHandler =
        std::function<bool(const std::string& url, const std::string& sourceApplication, const base::Value& annotation)>;
    void addOpenURLHandler(OpenURLHandler handler) { urlHandlers_.push_back(std::move(handler)); }

    // --- lifecycle driver (what the system does to the application) -------
    // didFinishLaunching then didBecomeActive; the lifecycle notifications
    // are posted alongside.
    bool launch(const base::Value& options = {});
    void resignActive();
    void enterBackground();  // resigns first when active
    void enterForeground();
    void becomeActive();
    void terminate();
    void receiveRemoteNotification(const base::Value& userInfo);
    void receiveLocalNotification(const base::Value& notification);
    void deliverDeviceToken(const base::Data& token);
    void failRemoteRegistration(const std::string& error);
    bool openIncomingURL(const std::string& url, const std::string& sourceApplication = {},
                         const base::Value& annotation = {});
    // A remote-control command goes to the first responder (then up its
    // chain) while remote-control events are received.
    void receiveRemoteControlEvent(EventSubtype subtype);
    // A shake: motionBegan / motionEnded on the first responder, or the key
    // window.
    void shake();

    // Names of the lifecycle notifications.
    static constexpr const char* kDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
    static constexpr const char* kWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
    static constexpr const char* kDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
    static constexpr const char* kWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
    static constexpr const char* kDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
    static constexpr const char* kWillTerminateNotification = "UIApplicationWillTerminateNotification";

    // --- touches (the touch driver's entry) -------------------------------
    // A finger comes down at a screen point: hit-tested in the front-most
    // visible window that contains it. Returns the touch, or nullptr when
    // interaction is ignored or nothing takes it.
    std::shared_ptr<Touch> touchDown(Point screenPoint);
    // Several fingers at once (one event).
    std::vector<std::shared_ptr<Touch>> touchesDown(const std::vector<Point>& screenPoints);
    void touchMoved(const std::shared_ptr<Touch>& touch, Point screenPoint);
    void touchesMoved(const std::vector<std::pair<std::shared_ptr<Touch>, Point>>& moves);
    void touchUp(const std::shared_ptr<Touch>& touch);
    void touchesUp(const std::vector<std::shared_ptr<Touch>>& touches);
    void touchCancelled(const std::shared_ptr<Touch>& touch);

    // The mode the main loop runs in now, as the platform's event loop
    // picks it: tracking while a finger drags a scroll view (default-mode
    // timers and delayed performs wait until it lets go), else default.
    rt::RunLoopMode runLoopMode() const;

    Responder* nextResponder() const override { return nullptr; }

private:
    Application() = default;
    void post(const char* name);
    void deliver(const TouchSet& touches, TouchPhase phase);
    int tapCountFor(Point screenPoint, base::TimeInterval now);

    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::Inactive;
    bool networkIndicator_ = false;
    bool idleTimerDisabled_ = false;
    long badge_ = 0;
    std::vector<long> badgeHistory_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    InterfaceOrientation statusBarOrientation_ = InterfaceOrientation::Portrait;
    bool registeredRemote_ = false;
    std::vector<NotificationRegistration> registrations_;
    bool receivingRemoteControl_ = false;
    int ignoring_ = 0;
    std::vector<std::string> openedURLs_;
    URLOpener opener_;
    std::function<bool(const std::string&)> canOpen_;
    std::vector<OpenURLHandler> urlHandlers_;
    TouchSet activeTouches_;
    Point lastTapPoint_;
    base::TimeInterval lastTapTime_ = -1e9;
    int lastTapCount_ = 0;
};

}  // namespace ui
