// The sign-in screen with a password: its layout, the messages of empty
// fields, no network and refused sign-ins, a mobile sign-in writing the
// record and leaving each way, an e-mail sign-in going on to the mobile
// binding, the push binding, the keyboard moves, the pages it opens, the
// dismiss notification, and the screen table's maker.

#include <gtest/gtest.h>

#include <future>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/account/signin/tests/signin_fixture.h"
#include "app/kit/nav/BrwWebViewController.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "platform/base/Digest.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/TouchDriver.h"

using namespace signin_test;

namespace {

// Drives the sign-in screen by typing, tapping and calling it directly, then checks its frames,
// its messages, the stored record and the requests the local backend received. A sign-in runs in a
// fixed order: open the screen, fill the fields, tap the button, then settle() so that the
// worker's reply and the animations are done before anything is read. Table-driven tests run their
// cases against one application root and one server, so a case has to take its screen down and
// clear the stored record where the next one would otherwise see it. The backend's list of
// requests keeps growing through such a loop, which is why requests are counted after it.
class SignInScreenTest : public SignInTest {};

// A complete, successful reply with an empty errorMsg. Tests route it where the reply's values
// matter, and also with status 500, where a good body must still not count as a sign-in.
const char* const kSignedInReply =
    R"({"errorCode":0,"errorMsg":"","data":{"uid":"10086","uname":"市民小王","avatar":"http://static.broadcaster.test/a.png","sessionid":"9f2c1d7e"}})";

// The scroll view's bottom edge meets the view's in each case: 64 + 504 and 44 + 524 give 568 on
// system 7, and 44 + 504 gives 548 on 6.1.
TEST_F(SignInScreenTest, TheFormIsLaidOutBelowTheBarFromSystem7AndBefore) {
    struct Case {
        std::string system;
        bool fromFeature;
        ui::Rect bar, back, scroll, account, password, signIn;
    };
    const std::vector<Case> cases = {
        {"7.0", true, {0, 0, 320, 70}, {0, 23, 50, 44}, {0, 64, 320, 504}, {60, 44, 200, 35}, {60, 97, 200, 35},
         {165, 165, 140, 40}},
        {"7.0", false, {0, 0, 320, 70}, {0, 23, 50, 44}, {0, 44, 320, 524}, {60, 44, 200, 35}, {60, 97, 200, 35},
         {165, 165, 140, 40}},
        // Before system 7 the view starts below the status bar: 548 high.
        {"6.1", true, {0, 0, 320, 50}, {0, 3, 50, 44}, {0, 44, 320, 504}, {60, 30, 200, 35}, {60, 83, 200, 35},
         {165, 145, 140, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system + (c.fromFeature ? " over a feature" : ""));
        // The device is switched before the feature and the screen are made, so that both are
        // built under the case's system version.
        useDevice(ui::DeviceProfile::iPhone4Inch().withSystemVersion(c.system));
        // The feature made in SetUp() belongs to the earlier device. The new one goes into the
        // fixture's member because presentSignIn() presents over that member.
        feature = ui::ViewController::create();
        window->setRootViewController(feature);
        auto screen = presentSignIn(c.fromFeature);
        auto root = screen->view();
        EXPECT_EQ(ui::query::find(root, "titleBar")->frame(), c.bar);
        EXPECT_EQ(ui::query::find<ui::Label>(root, "title")->text(), "登录");
        EXPECT_EQ(ui::query::find(root, "back")->frame(), c.back);
        EXPECT_EQ(screen->mainScrollView()->frame(), c.scroll);
        // The content stays taller than the scroll view's frame, so the form can scroll. On system
        // 7, 568 - 43 = 525 against a frame of 504 or 524; on 6.1, 548 - 43 = 505 against 504.
        EXPECT_EQ(screen->mainScrollView()->contentSize().height, root->bounds().size.height - 43);
        EXPECT_EQ(screen->accountName()->frame(), c.account);
        EXPECT_EQ(screen->accountName()->placeholder(), "手机号");
        EXPECT_EQ(screen->passworduser()->frame(), c.password);
        EXPECT_EQ(screen->passworduser()->placeholder(), "密 码");
        EXPECT_TRUE(screen->passworduser()->isSecureTextEntry());
        EXPECT_EQ(ui::query::find(root, "登录")->frame(), c.signIn);
        EXPECT_FALSE(screen->progress()->isShowing());
    }
}

// With both fields empty the account's message is the one shown, which fixes the order of the two
// checks. The offline case fills both fields, so that only the network can stop it.
TEST_F(SignInScreenTest, EmptyFieldsAndNoNetworkShowTheirMessageAndSendNothing) {
    struct Case {
        std::string account, password;
        bool online;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", kKnownPassword, true, "帐号不能为空。"},
        {kKnownAccount, "", true, "密码不能为空。"},
        {"", "", true, "帐号不能为空。"},
        {kKnownAccount, kKnownPassword, false, "网络不给力啊!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Set in each case, since the last one leaves the network unreachable; resetState() brings
        // the simulated WiFi back for later tests.
        sdk::Reachability::setSimulatedStatus(c.online ? sdk::NetworkStatus::ReachableViaWiFi
                                                       : sdk::NetworkStatus::NotReachable);
        auto screen = presentSignIn();
        // fill() skips an empty string, so an empty field here is one the user has not touched.
        fill(*screen, c.account, c.password);
        tap(*screen, "登录");
        settle();
        EXPECT_EQ(errorMessage(*screen), c.message);
        EXPECT_EQ(screen->errorView()->title()->text(), "登 录");
        EXPECT_EQ(screen->errorView()->frame(), ui::Rect(50, 180, 220, 150));
        // settle() advances the clock by kModalSeconds, so the panel is read after it has faded in
        // fully.
        EXPECT_EQ(screen->errorView()->alpha(), 1.0);
        EXPECT_FALSE(screen->progress()->isShowing());
        // Typing gave a field the focus. Pressing the button has to take it away again, so that
        // the keyboard does not stay up with the panel.
        EXPECT_FALSE(screen->accountName()->isFirstResponder());
        EXPECT_FALSE(screen->passworduser()->isFirstResponder());

        // "确定" fades the panel out and takes it away; the form stays filled.
        ASSERT_TRUE(ui::TouchDriver::tap(*screen->errorView()->btn_ok()));
        loop.advance(NewLoginViewController::kErrorFadeSeconds);
        // errorMessage() gives nothing only when there is no panel or the panel has no superview,
        // so this shows that the panel was removed and not merely made transparent.
        EXPECT_EQ(errorMessage(*screen), std::nullopt);
        EXPECT_EQ(screen->accountName()->text(), c.account);
        // A failed sign-in leaves the screen presented. It is dismissed here because the next case
        // presents over the same feature.
        screen->dismissViewControllerAnimated(ui::Animated::No);
        loop.settle();
    }
    // Checked once after the loop, this covers all four cases: a request sent by any of them would
    // still be in the server's list.
    EXPECT_TRUE(requestsFor("/ucenter/user/login").empty());
    EXPECT_TRUE(recordFile().empty());
}

// Each way of opening the screen is paired with the sign that it has left. What is stored, shown
// and recorded must be the same for all four.
TEST_F(SignInScreenTest, AMobileSignInWritesTheRecordAndLeavesByItsBackType) {
    struct Case {
        std::string name;
        // Kept as a function so that the screen opens in its own turn of the loop. pushSignIn()
        // replaces the window's root and embedSignIn() puts the feature back, so opening them all
        // while the table is built would mix them up.
        std::function<std::shared_ptr<NewLoginViewController>()> open;
        // Evaluated after the sign-in. The pop case reads the fixture's navigation and first,
        // which are set only once pushSignIn() has run.
        std::function<bool(NewLoginViewController&)> left;
    };
    const std::vector<Case> cases = {
        {"0 dismisses", [&] { return presentSignIn(); },
         [&](NewLoginViewController&) { return feature->presentedViewController() == nullptr; }},
        {"a feature's presentation dismisses",
         [&] {
             auto screen = account::presentSignIn(feature);
             loop.advance(kModalSeconds);
             return screen;
         },
         [&](NewLoginViewController&) { return feature->presentedViewController() == nullptr; }},
        {"1 pops", [&] { return pushSignIn(); },
         [&](NewLoginViewController&) { return navigation->topViewController() == first; }},
        {"2 removes its view", [&] { return embedSignIn(); },
         [&](NewLoginViewController& screen) { return screen.view()->superview() == nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record, the toasts and the analytics are emptied before each case, since the checks
        // below expect exactly one toast and one event and must not pass on an earlier case's
        // record.
        InforResource::logOut();
        sdk::Toast::clearRecord();
        sdk::AppAnalytics::resetForTesting();
        auto screen = c.open();
        int refreshed = 0;
        screen->setRefershWeb([&] { ++refreshed; });
        fill(*screen, kKnownAccount, kKnownPassword);
        tap(*screen, "登录");
        // Read before settle() waits for the reply, while the sign-in is still under way; the same
        // indicator must be gone afterwards.
        EXPECT_TRUE(screen->progress()->isShowing());
        EXPECT_EQ(screen->progress()->labelText(), "正在加载...");
        settle();

        EXPECT_TRUE(c.left(*screen));
        EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{" 登录成功。"});
        // Exactly one call: the opener's callback must run on success and must not run a second
        // time while the screen leaves.
        EXPECT_EQ(refreshed, 1);
        EXPECT_FALSE(screen->progress()->isShowing());
        EXPECT_EQ(screen->loginType(), NewLoginViewController::kLoginMobile);

        // The backend's reply for the known account, as the record keeps it.
        auto user = InforResource::getPersonalInfo();
        ASSERT_TRUE(user);
        EXPECT_EQ(user->userId, "10086");
        // The username is the account as typed, while the display name is kept separately as the
        // nickname.
        EXPECT_EQ(user->username, kKnownAccount);
        EXPECT_EQ(user->userType, "0");
        EXPECT_EQ(user->nickname, "市民小王");
        EXPECT_EQ(user->headerImage, "");
        EXPECT_EQ(user->sessionId, "9f2c1d7e");
        // The digest is in the keychain stand-in, never in the file.
        EXPECT_EQ(user->password, base::digest::md5Hex(kKnownPassword));
        EXPECT_EQ(recordFile().find("password"), nullptr);

        // Page views are recorded too; the event is the one of its kind.
        std::vector<sdk::AppAnalytics::Record> events;
        for (const auto& record : sdk::AppAnalytics::records()) {
            if (record.kind == "event") events.push_back(record);
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], (sdk::AppAnalytics::Record{"event", "登录", "登录", "", 0}));
        EXPECT_EQ(sdk::AppAnalytics::userID(), "10086");
    }
    // The client's login: the account and the password's digest, nothing else.
    const auto logins = requestsFor("/ucenter/user/login");
    // One request for each of the four cases, so a tap that sent the login twice would show up
    // here.
    ASSERT_EQ(logins.size(), 4u);
    EXPECT_EQ(
        base::json::parse(logins[0].body),
        base::Value(base::Dictionary{{"account", kKnownAccount}, {"password", base::digest::md5Hex(kKnownPassword)}}));
    // The loop does not clear this log, so it holds the events of all four sign-ins. The digest
    // must not appear in the details of any of them.
    for (const auto& event : sdk::StandInLog::shared().events()) {
        EXPECT_EQ(event.details.description().find(base::digest::md5Hex(kKnownPassword)), std::string::npos);
    }
}

// The reply is scripted for each case, so the typed password does not decide the outcome. What
// decides it is whether the reply is usable and what its errorMsg holds.
TEST_F(SignInScreenTest, ARefusedOrUnansweredSignInShowsWhyAndLeavesTheRecordAlone) {
    struct Case {
        std::string name;
        backend::Reply reply;
        // An empty string and nothing are different results: "" means a panel is on show with no
        // text, while nothing means there is no panel at all.
        std::optional<std::string> message;  // nothing: a success
    };
    const std::vector<Case> cases = {
        // The backend refuses any other password.
        {"refused", backend::Reply::json(R"({"errorCode":1,"errorMsg":"帐号或密码错误","data":[]})"), "帐号或密码错误"},
        // No usable reply: the panel opens with no message.
        {"status 500", backend::Reply::json(kSignedInReply, 500), ""},
        {"no reply", backend::Reply{.fault = backend::Fault::CloseWithoutReply}, ""},
        {"not JSON", backend::Reply::html("<html>维护中</html>"), ""},
        {"a reply without a message", backend::Reply::json(R"({"errorCode":0,"data":{"uid":"1"}})"), ""},
        // A message of another kind is no text to show.
        {"a number message", backend::Reply::json(R"({"errorCode":1,"errorMsg":12,"data":[]})"), ""},
        {"a list message", backend::Reply::json(R"({"errorCode":1,"errorMsg":[12],"data":[]})"), ""},
        {"an object message", backend::Reply::json(R"({"errorCode":1,"errorMsg":{"a":1},"data":[]})"), ""},
        {"a null message", backend::Reply::json(R"({"errorCode":1,"errorMsg":null,"data":[]})"), ""},
        // An empty message is a success, whatever the code says.
        {"code 3 with an empty message",
         backend::Reply::json(R"({"errorCode":3,"errorMsg":"","data":{"uid":"10087","uname":"u"}})"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InforResource::logOut();
        // Routed before the screen opens, so that this case's reply is in place when the button is
        // tapped.
        server.route("host.old", "POST", "/ucenter/user/login", c.reply);
        auto screen = presentSignIn();
        fill(*screen, kKnownAccount, "wrong");
        tap(*screen, "登录");
        settle();
        EXPECT_EQ(errorMessage(*screen), c.message);
        // After a failure the screen must still be presented, with neither a record nor a stored
        // digest, and the test takes it down itself. After a success the screen leaves on its own.
        if (c.message) {
            EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
            EXPECT_EQ(InforResource::secretValue("password"), std::nullopt);
            EXPECT_EQ(feature->presentedViewController(), screen->ownNavigationController());
            screen->dismissViewControllerAnimated(ui::Animated::No);
        } else {
            ASSERT_TRUE(InforResource::getPersonalInfo());
            EXPECT_EQ(InforResource::getPersonalInfo()->userId, "10087");
        }
        loop.settle();
    }
}

// An e-mail account is signed in and its record written, but the screen neither closes nor shows
// the success toast: it pushes the binding screen onto its own navigation stack.
TEST_F(SignInScreenTest, AnEmailSignInGoesOnToTheMobileBinding) {
    server.route("host.old", "POST", "/ucenter/user/login", backend::Reply::json(kSignedInReply));
    auto screen = presentSignIn();
    fill(*screen, "citizen@quvimarsk.test", "secret");
    tap(*screen, "登录");
    // The next screen is pushed and not presented, so the clock advances by the push transition's
    // length in place of the modal one.
    settle(ui::NavigationController::kTransitionDuration);

    EXPECT_EQ(screen->loginType(), NewLoginViewController::kLoginEmail);
    EXPECT_EQ(screen->accountName()->text(), "");
    // Binding is not built yet: the table's placeholder stands in for it.
    auto binding =
        std::dynamic_pointer_cast<NotBuiltYetViewController>(screen->navigationController()->topViewController());
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->screenClassName(), "UserBindingMobileViewController");
    EXPECT_EQ(base::Value(binding->properties()),
              base::Value(base::Dictionary{{"loginType", 5}, {"checkUser", "1"}, {"isComeFromLogin", true}}));
    EXPECT_EQ(feature->presentedViewController(), screen->ownNavigationController()) << "the screen stays";
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());

    // The record is already there while the binding screen is open, so it does not wait for the
    // binding to be finished.
    auto user = InforResource::getPersonalInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->username, "citizen@quvimarsk.test");
    EXPECT_EQ(user->userType, "0");
    EXPECT_EQ(user->headerImage, "http://static.broadcaster.test/a.png");
}

TEST_F(SignInScreenTest, ThePushBindingCarriesThePushIdsAndIsEmptyWithoutAPushUserId) {
    // Without a push user id the binding is an empty object.
    auto screen = presentSignIn();
    fill(*screen, kKnownAccount, kKnownPassword);
    tap(*screen, "登录");
    settle();
    ASSERT_TRUE(InforResource::getPersonalInfo());
    // The binding is a request of its own, apart from the login, so the test waits until the
    // server has seen it. The assertion also makes the index 0 below valid.
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor("/mcenter/push/bind/").empty(); }));
    EXPECT_EQ(requestsFor("/mcenter/push/bind/")[0].body, "{}");

    // Once the push service has bound this device, its ids go with the user.
    InforResource::logOut();
    // The channel and the device token are registered and the ids set before bindChannel() is
    // called; settling the loop then lets the binding finish. The assertion on the user id stops
    // the test here if these steps did not take effect.
    sdk::ChannelPushService::registerChannel(base::Value(), "api-key", sdk::kChannelPushModeDevelopment);
    sdk::ChannelPushService::registerDeviceToken(base::toData("device-token"));
    sdk::ChannelPushService::setBindIds("push-user", "push-channel");
    sdk::ChannelPushService::bindChannel([](const base::Dictionary&) {});
    loop.settle();
    ASSERT_EQ(sdk::ChannelPushService::getUserId(), "push-user");

    // The first screen dismissed itself when its sign-in succeeded, so the feature is free to
    // present another.
    screen = presentSignIn();
    fill(*screen, kKnownAccount, kKnownPassword);
    tap(*screen, "登录");
    settle();
    const auto bindings = requestsFor("/mcenter/push/bind/");
    // One binding for each sign-in, so index 1 is the one made with the push ids.
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[1].role, "host.contentPlatform");
    // Compared as text and not as parsed JSON, so the order of the keys counts as well.
    EXPECT_EQ(bindings[1].body, R"({"user_id":"push-user","channel_id":"push-channel","device":"iPhone",)"
                                R"("norvekt_version":"2.1","platform":"1","os":"7.0","uid":"10086"})");
}

TEST_F(SignInScreenTest, ReturnMovesOnThenPutsTheFormInPlaceAndClosesTheKeyboard) {
    struct Case {
        std::string name;
        std::function<std::shared_ptr<NewLoginViewController>()> open;
        // Where the second Return leaves the scroll view. Inside another view it lies 20 points
        // higher than when presented, at 24 against 44, with the same height.
        ui::Rect afterReturn;
    };
    const std::vector<Case> cases = {
        {"presented", [&] { return presentSignIn(); }, ui::Rect(0, 44, 320, 544)},
        {"inside another view", [&] { return embedSignIn(); }, ui::Rect(0, 24, 320, 544)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = c.open();
        ASSERT_TRUE(ui::TextInputDriver::focus(screen->accountName()));
        // The first Return only moves the focus from the account to the password. The second,
        // pressed in the password field, closes the keyboard and moves the form.
        ui::TextInputDriver::pressReturn();
        EXPECT_TRUE(screen->passworduser()->isFirstResponder());

        ui::TextInputDriver::pressReturn();
        loop.advance(NewLoginViewController::kScrollMoveSeconds);
        EXPECT_EQ(screen->mainScrollView()->frame(), c.afterReturn);
        EXPECT_EQ(ui::TextInputDriver::current(), nullptr);

        // A scroll that comes to rest puts the form below the bar again.
        ASSERT_TRUE(ui::TextInputDriver::focus(screen->accountName()));
        // The delegate method is called directly in place of a real scroll. The account field is
        // focused first, so that the check for a closed keyboard has something to prove.
        screen->scrollViewDidEndDecelerating(*screen->mainScrollView());
        loop.advance(NewLoginViewController::kScrollMoveSeconds);
        // The resting place is the same for both ways of opening, and its bottom edge is at 44 +
        // 524 = 568.
        EXPECT_EQ(screen->mainScrollView()->frame(), ui::Rect(0, 44, 320, 524));
        EXPECT_EQ(ui::TextInputDriver::current(), nullptr);
        // Dismisses the presented screen or removes the embedded view, according to the back type,
        // so that nothing is left over the feature for the next case.
        screen->leaveByBackType();
        loop.advance(kModalSeconds);
    }
}

TEST_F(SignInScreenTest, ForgottenPasswordAndRegistrationOpenTheirScreens) {
    auto screen = presentSignIn(false);
    tap(*screen, "忘记密码？");
    loop.advance(kModalSeconds);
    // The page comes in a navigation controller of its own, presented over the sign-in's, so it is
    // looked for there and not on the sign-in's stack.
    auto pages = std::dynamic_pointer_cast<ui::NavigationController>(
        screen->ownNavigationController()->presentedViewController());
    ASSERT_TRUE(pages);
    auto page = std::dynamic_pointer_cast<BrwWebViewController>(pages->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->URL()->absoluteString(), "http://old.quvimarsk.test/ucenter/user/sendverify");
    EXPECT_EQ(page->is_come_where(), 2);
    EXPECT_TRUE(page->selectBool());
    page->backPressed();
    loop.advance(kModalSeconds);
    EXPECT_EQ(screen->ownNavigationController()->presentedViewController(), nullptr);

    // Registration is not built yet; opened from a screen that was not
    // presented over a feature it is pushed.
    tap(*screen, "注册");
    loop.advance(ui::NavigationController::kTransitionDuration);
    auto registration =
        std::dynamic_pointer_cast<NotBuiltYetViewController>(screen->navigationController()->topViewController());
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->screenClassName(), "RegisterOneViewController");
    // The screen hands on its own flag, which is false because it was opened with
    // presentSignIn(false).
    EXPECT_EQ(base::Value(registration->properties()), base::Value(base::Dictionary{{"isComeFromTraffic", false}}));
}

TEST_F(SignInScreenTest, TheForgottenPasswordPageShowsItsPageUnderItsTitleAndBackButton) {
    auto screen = presentSignIn(false);
    tap(*screen, "忘记密码？");
    loop.advance(kModalSeconds);
    ASSERT_TRUE(loop.settle());
    auto pages = std::dynamic_pointer_cast<ui::NavigationController>(
        screen->ownNavigationController()->presentedViewController());
    ASSERT_TRUE(pages);
    auto page = std::dynamic_pointer_cast<BrwWebViewController>(pages->topViewController());
    ASSERT_TRUE(page);
    // The document is loaded from the local backend, so the test waits for it to arrive before
    // checking the page.
    ASSERT_TRUE(loop.runUntil([&] { return page->mainWebView()->document() != nullptr; })) << "the page is served";
    EXPECT_EQ(page->mainWebView()->backgroundColor(), std::optional<ui::Color>(ui::Color::whiteColor()))
        << "the page shows on white, not on the window's black";

    // The bar's title and back button keep their own sizes.
    auto title = std::dynamic_pointer_cast<ui::Label>(page->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "找回密码");
    // Lower bounds are enough here: they fail if the title view has collapsed, without tying the
    // test to the exact measured size of the text.
    EXPECT_GT(title->frame().size.width, 60);
    EXPECT_GT(title->frame().size.height, 20);
    auto back = page->navigationItem()->leftBarButtonItem()->customView();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame().size, ui::Size(50, 44));

    // A tap on the back button closes the page.
    ASSERT_TRUE(ui::TouchDriver::tap(*back));
    loop.advance(kModalSeconds);
    EXPECT_EQ(screen->ownNavigationController()->presentedViewController(), nullptr);
}

// Checks ownership as well as layout: once dismissed, the screen must be destroyed, which a
// reference cycle between it and its navigation controller would prevent.
TEST_F(SignInScreenTest, AFeaturePresentsItInABarlessNavigationThatAloneHoldsThePair) {
    struct Case {
        std::string name;
        account::SignInPresentation how;
        bool featureLayout;
    };
    const std::vector<Case> cases = {
        {"feature layout", {}, true},
        {"own layout", {.featureLayout = false, .sizedToPresenter = false, .afterSignIn = {}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A weak pointer watches the screen without keeping it alive. The strong locals live in
        // the inner block, so after its closing brace the test itself no longer holds the screen
        // or its navigation controller.
        std::weak_ptr<NewLoginViewController> gone;
        {
            auto screen = account::presentSignIn(feature, c.how);
            loop.advance(kModalSeconds);
            auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(feature->presentedViewController());
            ASSERT_TRUE(navigation);
            EXPECT_EQ(navigation->topViewController(), screen);
            EXPECT_TRUE(navigation->isNavigationBarHidden());
            // The navigation controller holds the screen on its stack. If the screen held that
            // controller in turn, neither would be released.
            EXPECT_EQ(screen->ownNavigationController(), nullptr);
            EXPECT_EQ(screen->backType(), NewLoginViewController::kBackDismiss);
            EXPECT_EQ(screen->isComeFromTraffic(), c.featureLayout);
            gone = screen;
        }
        feature->dismissViewControllerAnimated(ui::Animated::No);
        loop.advance(kModalSeconds);
        EXPECT_TRUE(gone.expired());
    }
    // Without a presenter nothing is opened and the caller gets a null screen, which it has to
    // allow for.
    EXPECT_EQ(account::presentSignIn(nullptr), nullptr);
}

TEST_F(SignInScreenTest, TheDismissNotificationTakesTheScreenAway) {
    auto screen = presentSignIn();
    // Posted through the default centre without any reference to the screen, so the screen must be
    // observing this name to leave.
    fnd::NotificationCenter::defaultCenter().postNotificationName(NewLoginViewController::kDismissNotification);
    loop.advance(kModalSeconds);
    EXPECT_EQ(feature->presentedViewController(), nullptr);
}

TEST_F(SignInScreenTest, AReplyAfterTheScreenHasGoneIsDropped) {
    std::promise<void> released;
    // A shared future can be copied, so the handler holds its own copy and waits on it in the
    // server. If an assertion ends the test early, destroying the promise also wakes the handler,
    // so it is not left waiting.
    auto answer = released.get_future().share();
    server.handle("host.old", "POST", "/ucenter/user/login", [answer](const backend::RecordedRequest&) {
        answer.wait();
        return backend::Reply::json(kSignedInReply);
    });
    auto screen = presentSignIn();
    fill(*screen, kKnownAccount, kKnownPassword);
    tap(*screen, "登录");
    // The request must have reached the server before the screen is let go; otherwise the test
    // would not cover a sign-in that is still under way.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    std::weak_ptr<NewLoginViewController> gone = screen;
    screen->dismissViewControllerAnimated(ui::Animated::No);
    screen.reset();
    loop.advance(kModalSeconds);
    // The waiting request must not keep the screen alive. The reply is released only after this is
    // certain, so it surely comes back to a screen that is gone.
    ASSERT_TRUE(gone.expired());

    released.set_value();
    ASSERT_TRUE(loop.settle());
    // A successful reply is dropped whole: it neither signs the user in nor shows the success
    // toast.
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
}

TEST_F(SignInScreenTest, TheScreenTableMakesItWithTheOpenersValues) {
    // The fixture resets the screen table before the test, so the makers have to be registered
    // before a screen can be made by its name.
    registerAccountScreens();
    auto made = ScreenTable::makeScreen("NewLoginViewController",
                                        base::Dictionary{{"backType", 1}, {"isComeFromTraffic", true}});
    auto screen = std::dynamic_pointer_cast<NewLoginViewController>(made);
    ASSERT_TRUE(screen);
    // The values in the dictionary must reach the new screen's own properties; 1 is the back type
    // that pops.
    EXPECT_EQ(screen->backType(), 1u);
    EXPECT_TRUE(screen->isComeFromTraffic());
    EXPECT_EQ(screen->ownNavigationController(), nullptr) << "the opener chooses its navigation controller";
}

}  // namespace
