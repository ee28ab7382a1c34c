/*
 * Drives the shared Application the way the system would, with launches, background switches,
 * pushes, URLs, touches and remote control events, and checks who hears of them. RecordingDelegate
 * turns each callback into a short string, so a whole sequence compares as one list. Incoming URLs
 * go to the delegate first and to the added handlers if it declines, while remote control events
 * go to the first responder. Since the Application and the notification center are shared objects,
 * observers that capture a test's locals are removed before that test ends.
 */
#include <optional>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/tests/UiTest.h"
#include "platform/ui/views/Button.h"

namespace ui {
namespace {

using ApplicationTest = test::UiTest;

// Appends one string per callback in call order, so a missing, extra or misplaced call shows up in
// a single comparison.
struct RecordingDelegate : ApplicationDelegate {
    std::vector<std::string> calls;
    bool didFinishLaunching(Application&, const base::Value& options) override {
        calls.push_back("launch:" + std::string(options.isNull() ? "none" : "options"));
        return true;
    }
    void willResignActive(Application&) override { calls.push_back("resign"); }
    void didEnterBackground(Application&) override { calls.push_back("background"); }
    void willEnterForeground(Application&) override { calls.push_back("foreground"); }
    void didBecomeActive(Application&) override { calls.push_back("active"); }
    void willTerminate(Application&) override { calls.push_back("terminate"); }
    void didRegisterForRemoteNotifications(Application&, const base::Data& token) override {
        calls.push_back("token:" + std::to_string(token.size()));
    }
    void didReceiveRemoteNotification(Application&, const base::Value&) override { calls.push_back("remote"); }
    // Records each URL but accepts just one scheme. Returning false is what lets the URL travel on
    // to the handlers added with addOpenURLHandler.
    bool openURL(Application&, const std::string& url, const std::string&, const base::Value&) override {
        calls.push_back("url:" + url);
        return url.starts_with("quvimarsk:");
    }
};

TEST_F(ApplicationTest, DeviceProfilesSwitchPerTest) {
    EXPECT_EQ(Screen::mainScreen().bounds(), Rect(0, 0, 320, 568));
    EXPECT_EQ(Screen::mainScreen().scale(), 2);
    // The mode size is in pixels: 320 × 568 points at scale 2 give 640 × 1136.
    EXPECT_EQ(Screen::mainScreen().currentModeSize(), Size(640, 1136));
    EXPECT_EQ(Device::currentDevice().systemVersion(), "7.0");
    EXPECT_EQ(Device::currentDevice().model(), "iPhone");
    EXPECT_GE(DeviceProfile::current().systemVersionFloat(), 7.0);
    {
        ScopedDeviceProfile old(DeviceProfile::iPhone35Inch().withSystemVersion("6.1"));
        EXPECT_EQ(Screen::mainScreen().bounds().size.height, 480);
        EXPECT_LT(DeviceProfile::current().systemVersionFloat(), 7.0);
        // The application frame leaves out the 20-point status bar, so 480 points of height become
        // 460.
        EXPECT_EQ(Screen::mainScreen().applicationFrame(), Rect(0, 20, 320, 460));
    }
    ScopedDeviceProfile plus(DeviceProfile::iPhone55Inch());
    EXPECT_EQ(Screen::mainScreen().currentModeSize(), Size(1242, 2208));
    // The comparison is exact, so despite its name the function has to yield the double nearest to
    // 8.1; a float widened to double would not be equal.
    EXPECT_EQ(DeviceProfile::current().systemVersionFloat(), 8.1);
    EXPECT_EQ(DeviceProfile::iPad().idiom, UserInterfaceIdiom::Pad);
}

TEST_F(ApplicationTest, TheLifecycleReachesTheDelegateAndPostsNotifications) {
    auto delegate = std::make_shared<RecordingDelegate>();
    Application& app = Application::shared();
    app.setDelegate(delegate);
    std::vector<std::string> posted;
    // The token is kept because the observer captures a local by reference and the center outlives
    // the test, so it has to be removed at the end.
    auto token = fnd::NotificationCenter::defaultCenter().addObserverForName(
        Application::kDidEnterBackgroundNotification, nullptr, [&](const fnd::Notification& n) { posted.push_back(n.name); });
    app.launch();
    EXPECT_EQ(app.applicationState(), ApplicationState::Active);
    app.enterBackground();
    EXPECT_EQ(app.applicationState(), ApplicationState::Background);
    // Observers of the coming foreground still see the background state.
    std::optional<ApplicationState> stateWhileEntering;
    auto entering = fnd::NotificationCenter::defaultCenter().addObserverForName(
        Application::kWillEnterForegroundNotification, nullptr,
        [&](const fnd::Notification&) { stateWhileEntering = app.applicationState(); });
    app.enterForeground();
    fnd::NotificationCenter::defaultCenter().removeObserver(entering);
    EXPECT_EQ(stateWhileEntering, ApplicationState::Background);
    // Coming to the foreground stops at Inactive; becoming active is a separate step that the
    // caller takes next.
    EXPECT_EQ(app.applicationState(), ApplicationState::Inactive);
    app.becomeActive();
    app.deliverDeviceToken(base::Data(32, 0));
    app.receiveRemoteNotification(base::Value::dictionary());
    app.terminate();
    // Launching accounts for the first two entries and entering the background for the resign and
    // background pair; each later step adds one entry.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"launch:none", "active", "resign", "background", "foreground",
                                                         "active", "token:32", "remote", "terminate"}));
    EXPECT_EQ(posted, (std::vector<std::string>{Application::kDidEnterBackgroundNotification}));
    fnd::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(ApplicationTest, SettingsAndCallsAreRecordedForTests) {
    Application& app = Application::shared();
    app.setApplicationIconBadgeNumber(3);
    app.setApplicationIconBadgeNumber(0);
    app.setApplicationIconBadgeNumber(-1);
    // The history keeps each value as it was set, in order: zero doesn't clear it and a negative
    // number isn't clamped.
    EXPECT_EQ(app.badgeHistory(), (std::vector<long>{3, 0, -1}));
    app.registerForRemoteNotificationTypes(kNotificationTypeBadge | kNotificationTypeSound | kNotificationTypeAlert);
    ASSERT_EQ(app.notificationRegistrations().size(), 1u);
    // The three types are distinct bits that together fill the lowest three, which makes 7.
    EXPECT_EQ(app.notificationRegistrations()[0].types, 7u);
    app.setNetworkActivityIndicatorVisible(true);
    app.setStatusBarStyle(StatusBarStyle::LightContent, Animated::Yes);
    app.setStatusBarHidden(true, StatusBarAnimation::Fade);
    EXPECT_TRUE(app.isNetworkActivityIndicatorVisible());
    EXPECT_EQ(app.statusBarStyle(), StatusBarStyle::LightContent);
    // A hidden status bar takes up no room, so this empty frame depends on the setStatusBarHidden
    // call above.
    EXPECT_EQ(app.statusBarFrame(), Rect());
    // With no opener installed in this test the URL is accepted and recorded; the opener set below
    // then refuses.
    EXPECT_TRUE(app.openURL("tel://12345"));
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"tel://12345"}));
    app.setURLOpener([](const std::string&) { return false; }, [](const std::string&) { return false; });
    EXPECT_FALSE(app.canOpenURL("weixin://"));
}

TEST_F(ApplicationTest, IncomingURLsRunTheDelegateThenTheHandlerChain) {
    auto delegate = std::make_shared<RecordingDelegate>();
    Application& app = Application::shared();
    app.setDelegate(delegate);
    std::vector<std::string> handled;
    app.addOpenURLHandler([&](const std::string& url, const std::string&, const base::Value&) {
        handled.push_back("cashier:" + url);
        return url.starts_with("pay:");
    });
    // The delegate accepts this one, so the handler is never asked and it is absent from the
    // handled list. The second URL is declined by the delegate and taken by the handler; the third
    // is declined by both, which makes the overall answer false.
    EXPECT_TRUE(app.openIncomingURL("quvimarsk://news"));
    EXPECT_TRUE(app.openIncomingURL("pay://done"));
    EXPECT_FALSE(app.openIncomingURL("other://x"));
    EXPECT_EQ(handled, (std::vector<std::string>{"cashier:pay://done", "cashier:other://x"}));
}

TEST_F(ApplicationTest, IgnoringInteractionDropsTouches) {
    auto button = Button::create(Rect(0, 0, 100, 100));
    window->addSubview(button);
    int taps = 0;
    button->addAction("t", [&](Control&, const Event*) { ++taps; }, ControlEvent::TouchUpInside);
    Application& app = Application::shared();
    // The calls nest: two begins need two ends, so the tap after the first end is still dropped
    // and taps finishes at 1.
    app.beginIgnoringInteractionEvents();
    app.beginIgnoringInteractionEvents();
    EXPECT_FALSE(TouchDriver::tap(Point(50, 50)));
    app.endIgnoringInteractionEvents();
    EXPECT_FALSE(TouchDriver::tap(Point(50, 50)));
    app.endIgnoringInteractionEvents();
    EXPECT_TRUE(TouchDriver::tap(Point(50, 50)));
    EXPECT_EQ(taps, 1);
}

struct Listener : View {
    static std::shared_ptr<Listener> create() { return adopt(new Listener()); }
    std::vector<EventSubtype> received;
    // Remote control and motion events go to the first responder, so the view has to agree to
    // become it before it can receive any.
    bool canBecomeFirstResponder() const override { return true; }
    void remoteControlReceived(const Event& e) override { received.push_back(e.subtype()); }
    void motionEnded(EventSubtype m, const Event*) override { received.push_back(m); }

protected:
    Listener() : View(Rect()) {}
};

TEST_F(ApplicationTest, RemoteControlAndShakeGoToTheFirstResponder) {
    auto listener = Listener::create();
    window->addSubview(listener);
    ASSERT_TRUE(listener->becomeFirstResponder());
    Application& app = Application::shared();
    // An event sent too early is dropped, not kept for later: the received list starts with the
    // pause.
    app.receiveRemoteControlEvent(EventSubtype::RemoteControlPlay);  // not receiving yet
    app.beginReceivingRemoteControlEvents();
    app.receiveRemoteControlEvent(EventSubtype::RemoteControlPause);
    app.shake();
    EXPECT_EQ(listener->received, (std::vector<EventSubtype>{EventSubtype::RemoteControlPause, EventSubtype::MotionShake}));
    listener->resignFirstResponder();
}

}  // namespace
}  // namespace ui
