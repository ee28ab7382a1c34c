// The login dialog: its frames on phone and tablet, rotation and the
// keyboard, the result taken from the callback address (and only from it),
// the verifier read from the page text, closing, the Douban login page's
// cookies, waiting on the provider's consent page until a person approves,
// and its picture over that page.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/share/social/VekOAuthUserLoginVieController.h"
#include "app/share/social/tests/social_fixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URLConnection.h"
#include "platform/net/HTTPCookie.h"
#include "platform/render/TreeDump.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/web/testing/WebViewDriver.h"

namespace social_test {
namespace {

// The provider's own consent page, as the dialog shows it to a person.
constexpr const char* kAuthorizePage =
    "http://oauth.provider.test/oauth2/authorize?client_id=fixture-consumer-key&"
    "redirect_uri=http%3A%2F%2Fcallback.quvimarsk.test%2Foauth%2Fdone&response_type=token";
// The decoded form of the redirect_uri in kAuthorizePage, so the consent page redirects to the
// same address the dialog watches for. Change the two together.
constexpr const char* kDialogCallback = "http://callback.quvimarsk.test/oauth/done";

// Writes down each delegate call as one text, in the order of arrival, so a single comparison of
// events checks which calls came, how often and in what order. An extra report fails a test just
// as a lost one does.
class DialogRecorder : public VekOauthViewControllerDelegate {
public:
    void dialogDidComplete(VekOauthViewController&) override { events.push_back("didComplete"); }
    void dialogDidNotComplete(VekOauthViewController&) override { events.push_back("didNotComplete"); }
    // An absent address is recorded as "(nil)", which keeps it apart from an address that is
    // present but empty.
    void dialogCompleteWithUrl(const std::optional<std::string>& url) override {
        events.push_back("completeWithUrl " + url.value_or("(nil)"));
    }
    void dialogDidNotCompleteWithUrl(const std::optional<std::string>& url) override {
        events.push_back("didNotCompleteWithUrl " + url.value_or("(nil)"));
    }
    // Just the code is recorded, so two errors with the same code and different domains look alike
    // here.
    void dialog(VekOauthViewController&, const fnd::Error& error) override {
        events.push_back("didFailWithError " + std::to_string(error.code));
    }
    std::vector<std::string> events;
};

// Drives a real dialog over the fixture's window, with the provider answering from the fixture
// server. Tests that need a loaded page start from showDialog(); those about a single navigation
// decision build the dialog themselves and ask it through allows().
class LoginDialogTest : public SocialTest {
protected:
    // A dialog watching the callback for "oauth_verifier=", shown over the
    // key window with the authorisation page loaded and its animation done.
    std::shared_ptr<VekOAuthUserLoginVieController> showDialog(const std::string& page = kAuthorizePage) {
        auto dialog = VekOAuthUserLoginVieController::initWithURL(page, recorder);
        // The callback and the needle are set before show(), so they are in place when the first
        // navigation is judged.
        dialog->setRedirectURL(std::string(kDialogCallback));
        dialog->setNeedle(std::string("oauth_verifier="));
        dialog->show();
        EXPECT_TRUE(loop.runUntil([&] { return dialog->webView()->pageURL() == page; }));
        // The page is laid out off the main loop; its load finishes after.
        EXPECT_TRUE(loop.runUntil([&] { return !dialog->webView()->isLoading(); }));
        // Opening takes 0.2 + 0.15 + 0.15 = 0.5 seconds, so one second leaves the panel at rest.
        // Without this step the frames and the transform would be read halfway through the bounce.
        loop.advance(1);
        return dialog;
    }

    // What the dialog answers for a navigation to `address`.
    static bool allows(VekOAuthUserLoginVieController& dialog, const std::string& address) {
        // Calls the web view's delegate method directly, so the answer comes back at once and
        // nothing is loaded. False means the load is stopped, as it is when the dialog takes its
        // result from the address.
        return dialog.shouldStartLoadWithRequest(*dialog.webView(), net::URLRequest(net::URL::withString(address)),
                                                 web::NavigationType::Other);
    }

    // Being shown means being in a window, whatever the alpha: a dialog that is fading out still
    // counts until it is removed.
    static bool isShown(const VekOauthViewController& dialog) { return dialog.window() != nullptr; }

    // One recorder serves all dialogs of a test, so events add up across them. The fixture holds
    // it for the length of the test.
    std::shared_ptr<DialogRecorder> recorder = std::make_shared<DialogRecorder>();
};

// The expected layout for one device. The panel is the dialog's own bounds, the title, icon, close
// button and page are frames inside it, and the centre is where the dialog sits in its superview.
struct FrameCase {
    const char* device;
    ui::DeviceProfile profile;
    ui::Rect panel, title, icon, close, page;
    ui::Point centre;
};

// The numbers hang together. On the phone the close button starts at 300 - 10 - 25 = 265, the
// title ends 2 points before it (42 + 221 = 263), and the page begins under the title at 10 + 25 =
// 35 with 11 points left at the sides and bottom: 300 - 22 = 278 wide, 528 - 35 - 11 = 482 high.
// The tablet follows the same sums with a bar of 30: 440 - 22 = 418 and 582 - 40 - 11 = 531.
TEST_F(LoginDialogTest, ThePanelIsLaidOutForPhoneAndTablet) {
    const FrameCase cases[] = {
        {"phone", ui::DeviceProfile::iPhone4Inch(), {0, 0, 300, 528}, {42, 10, 221, 25}, {18, 14, 16, 16},
         {265, 10, 25, 25}, {11, 35, 278, 482}, {160, 294}},
        {"tablet", ui::DeviceProfile::iPad(), {0, 0, 440, 582}, {42, 10, 356, 30}, {18, 17, 16, 16},
         {400, 10, 30, 30}, {11, 40, 418, 531}, {384, 522}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // The device is chosen before the dialog is made, because the panel takes its size from
        // it.
        useDevice(c.profile);
        auto dialog = showDialog();
        EXPECT_EQ(dialog->bounds(), c.panel);
        EXPECT_EQ(dialog->center(), c.centre);
        EXPECT_EQ(dialog->titleLabel()->frame(), c.title);
        EXPECT_EQ(dialog->iconView()->frame(), c.icon);
        EXPECT_EQ(dialog->closeButton()->frame(), c.close);
        EXPECT_EQ(dialog->webView()->frame(), c.page);
        EXPECT_EQ(dialog->spinner()->center(), dialog->webView()->center());
        // The dimming view is a direct child of the window and fills it, so it covers the whole
        // screen and not just the area around the panel.
        EXPECT_EQ(dialog->modalBackgroundView()->superview(), window);
        EXPECT_EQ(dialog->modalBackgroundView()->frame(), window->bounds());
        EXPECT_EQ(dialog->transform(), ui::AffineTransform());
        // Closed without animation, so this dialog is gone before the next device is set up.
        dialog->dismissWithSuccess(false, ui::Animated::No);
    }
}

// Follows the opening step by step: grow to 1.1 in 0.2 seconds, shrink to 0.9 in 0.15, settle at
// full size in 0.15. It calls show() itself because showDialog() would run past all three steps.
TEST_F(LoginDialogTest, ItOpensGrowingPastItsSizeAndSettles) {
    auto dialog = VekOAuthUserLoginVieController::initWithURL(kAuthorizePage, recorder);
    dialog->show();
    std::vector<double> durations;
    for (const auto& record : ui::AnimationLog::shared().records()) durations.push_back(record.duration);
    // Right after show() a single animation is logged: each later step starts when the one before
    // it ends.
    EXPECT_EQ(durations, std::vector<double>{0.2});
    // The transform already reads as the animation's target although no time has passed, so each
    // check below sees the end value of the step that has just begun.
    EXPECT_EQ(dialog->transform(), ui::AffineTransform::makeScale(1.1, 1.1));
    loop.advance(0.2);
    EXPECT_EQ(dialog->transform(), ui::AffineTransform::makeScale(0.9, 0.9));
    loop.advance(0.15);
    EXPECT_EQ(dialog->transform(), ui::AffineTransform());
    // The log keeps the earlier records, so the list is emptied and read again in full rather than
    // extended.
    durations.clear();
    for (const auto& record : ui::AnimationLog::shared().records()) durations.push_back(record.duration);
    EXPECT_EQ(durations, (std::vector<double>{0.2, 0.15, 0.15}));
}

// Turns the interface and posts the notification by hand, as the device would. The dialog must
// swap its sides, rotate, lay out its parts again and set an attribute on the page's body, then
// undo all of it on the way back.
TEST_F(LoginDialogTest, ItTurnsWithTheInterfaceAndTellsThePage) {
    auto dialog = showDialog();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // The new orientation is set before the notification goes out, since the dialog looks it up
    // when it hears of the change.
    ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeLeft);
    centre.postNotificationName(VekOauthViewController::kDeviceOrientationDidChangeNotification);
    EXPECT_EQ(dialog->orientation(), ui::InterfaceOrientation::LandscapeLeft);
    // Bounds are compared and not the frame, because they are free of the rotation: the portrait
    // 300 by 528 becomes 528 by 300.
    EXPECT_EQ(dialog->bounds().size, (ui::Size{528, 300}));
    EXPECT_EQ(dialog->transform(), ui::AffineTransform::makeRotation(M_PI / 2));
    // The parts are laid out again for the landscape panel.
    EXPECT_EQ(dialog->titleLabel()->frame(), (ui::Rect{42, 10, 449, 25}));
    // The portrait sums with the longer side: 528 - 10 - 25 = 493 for the button, and below it 528
    // - 22 = 506 by 300 - 35 - 11 = 254 for the page.
    EXPECT_EQ(dialog->closeButton()->frame(), (ui::Rect{493, 10, 25, 25}));
    EXPECT_EQ(dialog->webView()->frame(), (ui::Rect{11, 35, 506, 254}));
    EXPECT_EQ(dialog->spinner()->center(), dialog->webView()->center());
    EXPECT_EQ(dialog->webView()->evaluatedScripts().back(), "document.body.setAttribute('orientation', 90);");

    // While the keyboard is up the panel stays as it is.
    centre.postNotificationName(ui::kKeyboardWillShowNotification);
    ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
    centre.postNotificationName(VekOauthViewController::kDeviceOrientationDidChangeNotification);
    EXPECT_EQ(dialog->orientation(), ui::InterfaceOrientation::LandscapeLeft);
    centre.postNotificationName(ui::kKeyboardWillHideNotification);
    // The turn made under the keyboard is announced once more after the keyboard has gone, and
    // this time the dialog takes it.
    centre.postNotificationName(VekOauthViewController::kDeviceOrientationDidChangeNotification);
    EXPECT_EQ(dialog->orientation(), ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(dialog->bounds().size, (ui::Size{300, 528}));
    EXPECT_EQ(dialog->transform(), ui::AffineTransform());
    EXPECT_EQ(dialog->webView()->frame(), (ui::Rect{11, 35, 278, 482}));
    EXPECT_EQ(dialog->webView()->evaluatedScripts().back(), "document.body.removeAttribute('orientation');");
}

// The page grows only when both conditions hold, a phone and a landscape interface. The other two
// rows each break one of them and expect the frame to stay as it was.
TEST_F(LoginDialogTest, OnAPhoneInLandscapeThePageCoversTheTitleBarWhileTheKeyboardIsUp) {
    struct Case {
        const char* name;
        ui::DeviceProfile profile;
        ui::InterfaceOrientation orientation;
        bool grows;
    };
    const Case cases[] = {
        {"phone landscape", ui::DeviceProfile::iPhone4Inch(), ui::InterfaceOrientation::LandscapeRight, true},
        {"phone portrait", ui::DeviceProfile::iPhone4Inch(), ui::InterfaceOrientation::Portrait, false},
        {"tablet landscape", ui::DeviceProfile::iPad(), ui::InterfaceOrientation::LandscapeRight, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useDevice(c.profile);
        // Set before the dialog is shown, so it is laid out for this orientation from the start
        // and needs no turn.
        ui::Application::shared().setStatusBarOrientation(c.orientation);
        auto dialog = showDialog();
        // Measured before the keyboard appears: the grown frame is worked out from it, and hiding
        // the keyboard must bring back exactly this one.
        const ui::Rect page = dialog->webView()->frame();
        const double bar = dialog->titleLabel()->frame().size.height;
        fnd::NotificationCenter::defaultCenter().postNotificationName(ui::kKeyboardWillShowNotification);
        EXPECT_TRUE(dialog->showingKeyboard());
        // A page at {11, 35, 506, 254} under a bar of 25 becomes {-9, -10, 546, 299}. It gains 20
        // points on each side and 45 at the top, while its bottom edge stays at 289.
        const ui::Rect grown = c.grows ? ui::Rect{page.origin.x - 20, page.origin.y - 20 - bar, page.size.width + 40,
                                                  page.size.height + 20 + bar}
                                       : page;
        EXPECT_EQ(dialog->webView()->frame(), grown);
        fnd::NotificationCenter::defaultCenter().postNotificationName(ui::kKeyboardWillHideNotification);
        EXPECT_FALSE(dialog->showingKeyboard());
        EXPECT_EQ(dialog->webView()->frame(), page);
        dialog->dismissWithSuccess(false, ui::Animated::No);
    }
}

// The whole successful path: the redirect is recognised, the verifier is what follows the needle
// up to the next "&", the account comes from "uid", and the navigation is refused so the callback
// host is never contacted.
TEST_F(LoginDialogTest, ARedirectToTheCallbackGivesTheVerifierAndTheAccountAndStopsThatLoad) {
    auto dialog = showDialog();
    web::WebViewDriver page(dialog->webView());
    // Forgets the requests made while the page loaded, so the empty log expected at the end speaks
    // of the redirect alone.
    server.clearLog();
    ASSERT_TRUE(page.redirect(std::string(kDialogCallback) + "?oauth_token=rt&oauth_verifier=abc&uid=42"));
    EXPECT_EQ(dialog->verifier(), std::optional<std::string>("abc"));
    EXPECT_EQ(dialog->userId(), std::optional<std::string>("42"));
    // Completion is reported during the navigation itself, before any time passes; the dialog
    // leaves the window later, once its closing animation has run.
    EXPECT_EQ(recorder->events, std::vector<std::string>{"didComplete"});
    loop.advance(1);
    EXPECT_FALSE(isShown(*dialog));
    EXPECT_FALSE(dialog->modalBackgroundView()->superview());
    // The web view still stands on the consent page, which shows that the refused address was not
    // loaded.
    EXPECT_EQ(dialog->webView()->pageURL(), kAuthorizePage);
    EXPECT_TRUE(server.requests().empty()) << server.requests().front().target;
}

// An empty value is stored but does not count as a result: verifier() holds "" rather than
// nothing, no delegate call is made and the dialog stays open. Having a verifier is therefore not
// the same as having finished.
TEST_F(LoginDialogTest, ARedirectWithAnEmptyVerifierLetsTheLoadGoOn) {
    auto dialog = showDialog();
    EXPECT_TRUE(allows(*dialog, std::string(kDialogCallback) + "?oauth_verifier=&uid=42"));
    EXPECT_EQ(dialog->verifier(), std::optional<std::string>(""));
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(isShown(*dialog));
}

// The address must match the callback in scheme, host, port and path, not merely begin with it or
// contain it. Upper case in scheme and host and the default port 80 make no difference, and the
// result may stand in the query or after "#". The last row carries the callback as a parameter of
// another page and is refused.
TEST_F(LoginDialogTest, OnlyTheCallbackItselfCarriesAResult) {
    struct Case {
        const char* address;
        bool taken;
    };
    const Case cases[] = {
        {"http://callback.quvimarsk.test/oauth/done?oauth_verifier=abc", true},
        {"HTTP://Callback.quvimarsk.test:80/oauth/done#oauth_verifier=abc", true},
        {"http://callback.quvimarsk.test/oauth/done.evil.test/?oauth_verifier=abc", false},
        {"http://callback.quvimarsk.test/oauth/doneX?oauth_verifier=abc", false},
        {"http://callback.quvimarsk.test.evil.test/oauth/done?oauth_verifier=abc", false},
        {"http://callback.quvimarsk.test:8080/oauth/done?oauth_verifier=abc", false},
        {"https://callback.quvimarsk.test/oauth/done?oauth_verifier=abc", false},
        {"http://oauth.provider.test/next?to=http://callback.quvimarsk.test/oauth/done&oauth_verifier=abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // A fresh dialog for each row, since a verifier taken in one would still be there in the
        // next.
        auto dialog = VekOAuthUserLoginVieController::initWithURL(kAuthorizePage, recorder);
        dialog->setRedirectURL(std::string(kDialogCallback));
        dialog->setNeedle(std::string("oauth_verifier="));
        EXPECT_EQ(allows(*dialog, c.address), !c.taken);
        EXPECT_EQ(dialog->verifier().has_value(), c.taken);
    }
}

// With a state set, a callback that lacks it or carries another is treated as an ordinary page:
// the load goes on and no verifier is kept. One dialog goes through all three addresses, so the
// refused ones must also leave it able to accept the right one.
TEST_F(LoginDialogTest, WithAnExpectedStateOnlyARedirectThatEchoesItIsTaken) {
    auto dialog = VekOAuthUserLoginVieController::initWithURL(kAuthorizePage, recorder);
    dialog->setRedirectURL(std::string(kDialogCallback));
    dialog->setNeedle(std::string("access_token="));
    dialog->setExpectedState(std::string("S-1"));
    EXPECT_TRUE(allows(*dialog, std::string(kDialogCallback) + "#access_token=t&uid=42"));
    EXPECT_TRUE(allows(*dialog, std::string(kDialogCallback) + "#access_token=t&uid=42&state=S-2"));
    EXPECT_FALSE(dialog->verifier().has_value());
    EXPECT_FALSE(allows(*dialog, std::string(kDialogCallback) + "#access_token=t&uid=42&state=S-1"));
    EXPECT_EQ(dialog->verifier(), std::optional<std::string>("t"));
}

// The run must have the exact length and a character after it. Eight digits do not yield their
// first seven, seven at the very end of the text do not count, a shorter run such as "12" is
// passed over, and a length of 0 finds nothing. Needs no fixture, as findPin() works on text
// alone.
TEST(LoginDialogPinTest, APinIsARunOfExactlyThatManyDigitsThatSomethingFollows) {
    struct Case {
        const char* text;
        int length;
        const char* pin;
    };
    const Case cases[] = {
        {"code 1234567 more text", 7, "1234567"},
        {"code 12345678 more text", 7, ""},
        {"code 1234567", 7, ""},
        {"12 then 7654321.", 7, "7654321"},
        {"授权码：1234567，请输入", 7, "1234567"},
        {"code 1234567 more text", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VekOAuthUserLoginVieController::findPin(c.text, c.length), c.pin);
    }
}

// Both pages show the same number, so the host is all that tells them apart: the dialog reads a
// PIN only from the host of the authorisation page it was opened with.
TEST_F(LoginDialogTest, AVerifierShownOnTheAuthorisationHostsPageClosesTheDialog) {
    const std::string pinPage = "http://oauth.provider.test/oauth/pin";
    const std::string otherPage = "http://pages.quvimarsk.test/pin";
    for (const auto& address : {pinPage, otherPage}) {
        web::PageFixtures::set(address, web::PageFixture{
            .html = "<html><head><title>PIN</title></head><body>Your code: 1234567 - type it in.</body></html>"});
    }
    auto dialog = showDialog();
    dialog->setBNeedLookingPinInWeb(true);
    // Without a length the search finds nothing, as the 0 row of the PIN test shows.
    dialog->setPinLength(7);
    web::WebViewDriver page(dialog->webView());

    // The foreign page goes first, because the provider's page ends the dialog.
    ASSERT_TRUE(page.navigate(otherPage));
    ASSERT_TRUE(loop.runUntil([&] { return dialog->webView()->pageURL() == otherPage; }));
    // The address changes before the page has finished, so remaining work is run off first;
    // otherwise the absence of a verifier would prove nothing.
    loop.runUntilIdle();
    EXPECT_FALSE(dialog->verifier().has_value());
    EXPECT_TRUE(recorder->events.empty());

    ASSERT_TRUE(page.navigate(pinPage));
    ASSERT_TRUE(loop.runUntil([&] { return !recorder->events.empty(); }));
    EXPECT_EQ(dialog->verifier(), std::optional<std::string>("1234567"));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"didComplete"});
}

TEST_F(LoginDialogTest, TheDialogWaitsOnTheConsentPageUntilAPersonTapsApprove) {
    auto dialog = showDialog();
    // This provider answers with a token instead of a verifier, so the needle from showDialog() is
    // replaced before the approval.
    dialog->setNeedle(std::string("access_token="));
    server.clearLog();
    // A minute of loop time passes without a touch, so a timer or script that approved by itself
    // would show up in the checks below.
    loop.advance(60);
    loop.settle();
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(isShown(*dialog));
    EXPECT_FALSE(dialog->verifier().has_value());
    EXPECT_TRUE(server.requests().empty());

    // A finger on the page's text that is not the link changes nothing.
    const auto content = dialog->webView()->contentView();
    // The point is given in the page's coordinates and converted to the window's, which the touch
    // driver works in.
    ASSERT_TRUE(ui::TouchDriver::tap(content->convertPointToView(ui::Point(12, 12), nullptr)));
    loop.settle();
    EXPECT_TRUE(recorder->events.empty());

    ASSERT_TRUE(web::WebViewDriver(dialog->webView()).tapLink("授权"));
    ASSERT_TRUE(loop.runUntil([&] { return !recorder->events.empty(); }));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"didComplete"});
    // rfind with position 0 is a test for the beginning of the text: only the token's prefix is
    // compared.
    EXPECT_EQ(dialog->verifier().value_or("").rfind("t2-", 0), 0u);
    EXPECT_EQ(dialog->userId(), std::optional<std::string>("42"));
    // One request went to the provider, the approval. The redirect it
    // answers, which the dialog refuses, never reaches the callback host
    // (with the token in its address): a request made afterwards reaches the
    // server after anything the refused one could have sent.
    ASSERT_TRUE(net::URLConnection::sendSynchronousRequest(
                    net::URLRequest(net::URL::withString(std::string(kProvider) + "/afterwards")))
                    .response);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests.front().target.find("&approve=1"), std::string::npos);
    EXPECT_EQ(requests.back().path(), "/afterwards");
    for (const auto& request : requests) EXPECT_EQ(request.header("Host").value_or(""), "oauth.provider.test") << request.target;
    loop.advance(1);
    EXPECT_FALSE(isShown(*dialog));
}

// Relies on showDialog() having waited for the load to end, for the title is taken from the
// finished page.
TEST_F(LoginDialogTest, AFinishedPageGivesItsTitleAndStopsTheSpinner) {
    auto dialog = showDialog();
    EXPECT_EQ(dialog->title(), "授权登录");
    EXPECT_FALSE(dialog->spinner()->isAnimating());
}

// Pins down the order of the two reports and the two stages of closing: the alpha is 0 at once,
// while the dialog stays in the window until the fade's duration has passed.
TEST_F(LoginDialogTest, TheCloseButtonReportsNoAddressThenNoCompletionAndTheDialogFadesOut) {
    auto dialog = showDialog();
    ASSERT_TRUE(ui::TouchDriver::tap(*dialog->closeButton()));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"didNotCompleteWithUrl (nil)", "didNotComplete"}));
    EXPECT_EQ(dialog->alpha(), 0);
    EXPECT_FALSE(dialog->loadingURL().has_value());
    EXPECT_TRUE(isShown(*dialog));
    loop.advance(VekOauthViewController::kFadeOutDuration);
    EXPECT_FALSE(isShown(*dialog));
    EXPECT_FALSE(dialog->modalBackgroundView()->superview());
}

// No loop time is given between the call and the checks, so both the report and the removal must
// happen inside dismissWithError().
TEST_F(LoginDialogTest, DismissingWithAnErrorTellsTheDelegateAndClosesAtOnceWhenNotAnimated) {
    auto dialog = showDialog();
    dialog->dismissWithError(fnd::Error("test", 7), ui::Animated::No);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"didFailWithError 7"});
    EXPECT_FALSE(isShown(*dialog));
}

// Opening the login address, and not just any page of that host, clears the cookies. Both Douban
// cookies go, whether set for the whole domain or for one host and path, and the cookie of the
// other domain remains.
TEST_F(LoginDialogTest, TheDoubanLoginPageStartsWithoutItsCookies) {
    auto& jar = net::HTTPCookieStorage::sharedHTTPCookieStorage();
    for (const auto& [name, domain, path] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"dbcl2", ".douban.com", "/"}, {"ck", "www.douban.com", "/accounts"}, {"keep", "m.quvimarsk.test", "/"}}) {
        jar.setCookie(*net::HTTPCookie::cookieWithProperties({.name = name, .value = "1", .domain = domain,
                                                              .path = path}));
    }
    auto dialog = VekOAuthUserLoginVieController::initWithURL(kAuthorizePage, recorder);
    EXPECT_TRUE(allows(*dialog, "https://www.douban.com/service/auth/authorize?oauth_token=x"));
    // The authorisation address on the same host leaves all three in place.
    EXPECT_EQ(jar.cookies().size(), 3u);
    EXPECT_TRUE(allows(*dialog, "https://www.douban.com/accounts/login?source=app"));
    ASSERT_EQ(jar.cookies().size(), 1u);
    EXPECT_EQ(jar.cookies().front().name(), "keep");
}

// The grey screen is added first so that the dialog lies above it and the picture shows how the
// dimming and the panel cover what is behind.
TEST_F(LoginDialogTest, TheDialogOverAScreenMatchesItsGolden) {
    auto screen = ui::View::create(window->bounds());
    screen->setBackgroundColor(ui::Color::grey255(236));
    window->addSubview(screen);
    auto dialog = showDialog();
    const std::string dump = render::dumpScreen();
    // Looks for the dialog in the tree before comparing pictures, so a dialog that never appeared
    // is reported as such, with the tree as the message.
    EXPECT_NE(dump.find("VekOAuthUserLoginVieController"), std::string::npos) << dump;
    auto result = render::snapshotScreen("login_dialog", goldenOptions(), {1});
    EXPECT_TRUE(result) << result.message;
}

}  // namespace
}  // namespace social_test
