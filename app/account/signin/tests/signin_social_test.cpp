// Sign-in with a Sina Weibo, QQ or WeChat account: the share client's
// sign-in, the social query with the platform's token, a bound identity
// signing in, an unbound one going on to registration, and the failures.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/account/signin/tests/signin_fixture.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/NotBuiltYetViewController.h"

using namespace signin_test;

namespace {

// The token the local backend has bound to an account, and one it has not.
constexpr const char* kBoundToken = "qv-bound-token";
// A token the local backend does not know, so the social query is answered but signs nobody in.
constexpr const char* kUnboundToken = "qv-new-token";

// Adds one helper to the shared sign-in fixture, so that a test names the button, the platform and
// the outcome, then checks what is left once everything has settled.
class SignInSocialTest : public SignInTest {
protected:
    // Taps the platform's button and ends its sign-in page with `code`.
    void signInWith(NewLoginViewController& screen, const std::string& button, const std::string& platform,
                    int code, const std::string& token) {
        // The tap only opens the platform's page. The pending platform proves that this button
        // started that platform's sign-in before the page is ended in its name. A failed ASSERT in
        // here leaves this helper, not the test that called it.
        tap(screen, button);
        ASSERT_EQ(sdk::ShareClient::shared().pendingLoginPlatform(), platform);
        ASSERT_TRUE(sdk::ShareClient::shared().finishLogin(code, token));
        settle();
    }
};

// One token serves the three platforms, so the kind is what tells the rounds apart: it goes out as
// bind_type and must end up as the stored userType, for example "2" for sina.
TEST_F(SignInSocialTest, ABoundIdentitySignsInWithItsPlatformsKindAndStoresNoPassword) {
    struct Case {
        std::string button, platform, kind;
    };
    const std::vector<Case> cases = {{"新浪微博", "sina", "2"}, {"QQ", "qzone", "3"}, {"微信", "wxsession", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        // Each round starts with an empty request log and nobody signed in; otherwise the single
        // query and the user read below could come from the round before.
        server.clearLog();
        InforResource::logOut();
        // A digest left from an earlier password sign-in goes.
        ASSERT_TRUE(InforResource::setSecretValue(std::string("0123456789abcdef0123456789abcdef"), "password"));
        auto screen = presentSignIn();
        // Counted rather than flagged, so that a callback run twice fails as well as one that
        // never ran.
        int refreshed = 0;
        screen->setRefershWeb([&] { ++refreshed; });
        signInWith(*screen, c.button, c.platform, sdk::kShareResponseSuccess, kBoundToken);

        const auto queries = requestsFor("/ucenter/user/thirdLogin");
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(queries[0].method, "GET");
        EXPECT_EQ(queries[0].role, "host.new");
        // Both the number and the order of the pairs are fixed: bind_type, open_id, then sign. For
        // the sign only the key is checked, not the value.
        const auto pairs = queries[0].queryPairs();
        ASSERT_EQ(pairs.size(), 3u);
        EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"bind_type", c.kind}));
        EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"open_id", kBoundToken}));
        EXPECT_EQ(pairs[2].first, "sign");

        EXPECT_TRUE(screen->isComeFromThirdLogin());
        EXPECT_EQ(feature->presentedViewController(), nullptr) << "backType 0 dismisses";
        EXPECT_TRUE(sdk::Toast::shownTexts().empty());
        EXPECT_EQ(refreshed, 1);
        auto user = InforResource::getPersonalInfo();
        ASSERT_TRUE(user);
        EXPECT_EQ(user->userId, "20001");
        EXPECT_EQ(user->username, "000");
        EXPECT_EQ(user->userType, c.kind);
        EXPECT_EQ(user->nickname, "微博用户");
        // The digest planted before the sign-in must be gone both from the user as read and from
        // the record on disk; the second check also catches an empty value left under the key.
        EXPECT_EQ(user->password, std::nullopt);
        EXPECT_EQ(recordFile().find("password"), nullptr);
    }
    // The token travels only in the query, never into the log.
    for (const auto& event : sdk::StandInLog::shared().events()) {
        EXPECT_EQ(event.details.description().find(kBoundToken), std::string::npos) << event.name;
    }
}

// Both rounds sign in with the same platform and bound token, so only the way the screen was
// opened can explain a different ending.
TEST_F(SignInSocialTest, ASocialSignInPopsAPushedScreenAndLeavesAnEmbeddedOneInPlace) {
    // Back type 1 pops; back type 2 has no social way out: the view stays.
    struct Case {
        std::string name;
        std::function<std::shared_ptr<NewLoginViewController>()> open;
        std::function<bool(NewLoginViewController&)> where;  // where the screen should be after
    };
    const std::vector<Case> cases = {
        {"1 pops", [&] { return pushSignIn(); },
         [&](NewLoginViewController&) { return navigation->topViewController() == first; }},
        {"2 stays", [&] { return embedSignIn(); },
         [&](NewLoginViewController& screen) { return screen.view()->superview() == feature->view(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Signs out the user left by the round before, so that the user found at the end can only
        // be this round's.
        InforResource::logOut();
        sdk::Toast::clearRecord();
        auto screen = c.open();
        int refreshed = 0;
        screen->setRefershWeb([&] { ++refreshed; });
        signInWith(*screen, "微信", "wxsession", sdk::kShareResponseSuccess, kBoundToken);
        EXPECT_TRUE(c.where(*screen));
        EXPECT_TRUE(sdk::Toast::shownTexts().empty());
        EXPECT_EQ(refreshed, 1);
        ASSERT_TRUE(InforResource::getPersonalInfo());
        EXPECT_EQ(InforResource::getPersonalInfo()->userType, "1");
    }
}

// An unknown identity is not treated as a failure: nobody is signed in, and the token and its kind
// are handed on to the registration screen.
TEST_F(SignInSocialTest, AnUnboundIdentityOpensRegistrationWithItsTokenAndKind) {
    struct Case {
        bool fromFeature;
        bool presented;
    };
    // fromFeature is both the way the screen is opened and the isComeFromTraffic value expected
    // further on; presented tells whether registration lies over the sign-in's stack or was pushed
    // onto it.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.fromFeature ? "over a feature" : "from the user centre");
        auto screen = presentSignIn(c.fromFeature);
        signInWith(*screen, "QQ", "qzone", sdk::kShareResponseSuccess, kUnboundToken);

        std::shared_ptr<ui::ViewController> top;
        if (c.presented) {
            // Presented itself: the phone step presents its form in turn.
            top = screen->ownNavigationController()->presentedViewController();
        } else {
            EXPECT_EQ(screen->ownNavigationController()->presentedViewController(), nullptr);
            top = screen->navigationController()->topViewController();
        }
        auto registration = std::dynamic_pointer_cast<NotBuiltYetViewController>(top);
        ASSERT_TRUE(registration);
        EXPECT_EQ(registration->screenClassName(), "RegisterOneViewController");
        // Compared as a whole dictionary, so an extra property fails as well as a missing one. The
        // "3" is the kind that belongs to the QQ button.
        EXPECT_EQ(base::Value(registration->properties()),
                  base::Value(base::Dictionary{{"isComeFromTraffic", c.fromFeature},
                                               {"isComeFromThirdLogin", true},
                                               {"open_id", kUnboundToken},
                                               {"bind_type", "3"}}));
        EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
        EXPECT_FALSE(screen->progress()->isShowing());
        // Closes what this round opened, so that the next one presents over the bare feature
        // again.
        feature->dismissViewControllerAnimated(ui::Animated::No);
        loop.settle();
    }
}

TEST_F(SignInSocialTest, AFailedQueryShowsTheAlertAndOtherResponseCodesEndSilently) {
    // One screen serves all the rounds, which also shows that it can start another sign-in after
    // each failure.
    auto screen = presentSignIn();
    // The platform's page cancelled or failed: nothing is asked, nothing said.
    for (int code : {sdk::kShareResponseCancel, sdk::kShareResponseFailed}) {
        // The token is a bound one on purpose: a screen that overlooked the code would send the
        // query and sign the user in, and the checks below would notice.
        signInWith(*screen, "新浪微博", "sina", code, kBoundToken);
    }
    EXPECT_TRUE(requestsFor("/ucenter/user/thirdLogin").empty());
    EXPECT_EQ(ui::query::find<QVAlertView>(window), nullptr);

    // The query fails (a refusal in the envelope, or no answer).
    for (const auto& reply : {backend::Reply::json(R"({"errorCode":9,"errorMsg":"token expired"})"),
                              backend::Reply{.fault = backend::Fault::CloseWithoutReply}}) {
        // Replaces the route of the round before. Both replies must lead to the same fixed text,
        // so the server's "token expired" does not reach the user.
        server.route("host.new", "GET", "/ucenter/user/thirdLogin", reply);
        signInWith(*screen, "微信", "wxsession", sdk::kShareResponseSuccess, kBoundToken);
        auto alert = ui::query::find<QVAlertView>(window);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->titleLabel()->text(), "提示");
        EXPECT_EQ(alert->messageLabel()->text(), "请求失败啦!!");
        ASSERT_EQ(alert->buttons().size(), 1u);
        EXPECT_EQ(alert->buttons()[0]->currentTitle(), "确定");
        // The alert has to go before the next round, or the search there could find this one and
        // pass without a new alert.
        ASSERT_TRUE(ui::TouchDriver::tap(*alert->buttons()[0]));
        EXPECT_EQ(ui::query::find<QVAlertView>(window), nullptr);
        EXPECT_FALSE(screen->progress()->isShowing());
    }
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    // The sign-in screen is still up, so the user can try again or choose another way.
    EXPECT_EQ(feature->presentedViewController(), screen->ownNavigationController());
}

}  // namespace
