/*
 * Exercises the shared share client from presenting a target sheet to the final answer, along with
 * sign-in, account removal, URL handling and logging. A delegate fills the share data when a
 * target is chosen and records what it hears, and the main loop must run before finishes and
 * completions are delivered. Shares to WeChat and QZone stay pending until a return URL arrives or
 * the application becomes active again, whereas sina, email and sms finish on their own. The
 * client, the application and the log are process-wide, so the fixture resets them around each
 * test.
 */
#include "platform/sdk/share/ShareClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/StandInLog.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/drivers/AlertDriver.h"

namespace {

using sdk::ShareClient;

const std::vector<std::string> kTargets{"wxsession", "wxtimeline", "sina", "qq", "qzone", "email", "sms"};

// Fills the texts per target, as the application's share centre does.
class FillingDelegate : public sdk::ShareSheetDelegate {
public:
    void didSelectTarget(const std::string& target, sdk::ShareData& data) override {
        // The incoming text is recorded before it is overwritten below, so the entry shows what
        // the client passed in, such as "select wxsession (Title)".
        calls.push_back("select " + target + " (" + data.shareText + ")");
        data.extConfig.wechatSessionData = {"T", "X", "http://example.test/a?share=1"};
        data.extConfig.sinaData.shareText = "sina text";
        data.shareText = "overall";
    }
    void didFinishShare(const sdk::ShareResponse& response) override {
        // The target comes last, so a finish with an empty target leaves a trailing space, as in
        // "finish 5005 ".
        calls.push_back("finish " + std::to_string(response.responseCode) + " " + response.target);
    }
    void didCloseShareSheet() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

// Gives each test a configured client, a live screen and a recording delegate. The members are
// built before the constructor body runs, so the main loop already exists when the singletons are
// reset and set up.
class ShareClientTest : public ::testing::Test {
protected:
    ShareClientTest() {
        ShareClient::shared().resetForTesting();
        ui::Application::resetForTesting();
        // Clearing comes before the configuration calls, so the log tests can expect exact name
        // lists that begin with setAppKey.
        sdk::StandInLog::shared().clear();
        ShareClient::shared().setAppKey("app-key");
        ShareClient::shared().setWechatAppId("wxa5a9ff43ac8c560c", "wechat-secret", "http://new.test");
        ShareClient::shared().setQQWithAppId("1101234567", "qq-key", "http://qq.test");
        // The application's URL handler passes social returns to the client.
        ui::Application::shared().addOpenURLHandler(
            [](const std::string& url, const std::string&, const base::Value&) {
                return ShareClient::shared().handleOpenURL(url);
            });
    }
    ~ShareClientTest() override {
        ShareClient::shared().resetForTesting();
        ui::Application::resetForTesting();
    }

    // Returns the client's own verdict, so a test can assert refusal as well as success. Called
    // without arguments it offers all seven entries of kTargets.
    bool present(std::vector<std::string> targets = kTargets) {
        return ShareClient::shared().presentShareSheet(controller, "app-key", "Title", nullptr, targets, delegate);
    }

    testkit::MainLoop loop;
    std::shared_ptr<ui::ViewController> controller = ui::ViewController::create();
    // The fixture holds the strong reference; one test drops it to show that a pending finish does
    // not need the delegate to be alive.
    std::shared_ptr<FillingDelegate> delegate = std::make_shared<FillingDelegate>();
};

TEST_F(ShareClientTest, AWeChatShareTakesTheFilledDataAndFinishesThroughTheReturnURL) {
    // The unknown "bogus" and the repeated "wxsession" are dropped and the remaining order is
    // kept, so five names become three. An unknown name does not make the call fail as long as a
    // known one is left.
    ASSERT_TRUE(present({"wxsession", "bogus", "sina", "wxsession", "sms"}));
    EXPECT_EQ(ShareClient::shared().sheet()->targets, (std::vector<std::string>{"wxsession", "sina", "sms"}));

    ASSERT_TRUE(ShareClient::shared().chooseTarget("wxsession"));
    EXPECT_FALSE(ShareClient::shared().isSheetPresented());
    const auto& posted = ShareClient::shared().postedShares();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].target, "wxsession");
    // The delegate changed the data by reference during chooseTarget, so the posted copy holds
    // "overall" and not the "Title" it was presented with.
    EXPECT_EQ(posted[0].data.shareText, "overall");
    EXPECT_EQ(posted[0].data.extConfig.wechatSessionData,
              (sdk::TargetShareData{"T", "X", "http://example.test/a?share=1"}));

    // The share waits in WeChat until WeChat opens the return address.
    loop.runUntilIdle();
    // Even with the loop idle there is no finish entry, because the answer depends on the return
    // URL.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"select wxsession (Title)", "close"}));
    const auto url = ShareClient::shared().pendingReturnURL();
    ASSERT_TRUE(url);
    // rfind with position 0 can only match at the start, so this tests that the address begins
    // with the configured WeChat id as its scheme.
    EXPECT_EQ(url->rfind("wxa5a9ff43ac8c560c://", 0), 0u);
    // The address takes the whole route: the application calls the handler installed by the
    // fixture, which hands it to handleOpenURL. The finish is then heard after the loop has run.
    EXPECT_TRUE(ui::Application::shared().openIncomingURL(*url));
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls.back(), "finish 200 wxsession");

    // The same address again ends nothing more, and coming back is quiet.
    EXPECT_TRUE(ui::Application::shared().openIncomingURL(*url));
    // Becoming active would end a waiting share as cancelled, but this one has already ended. The
    // count therefore stays at three: select, close and finish.
    ShareClient::shared().applicationDidBecomeActive();
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls.size(), 3u);
}

TEST_F(ShareClientTest, TheSheetShowsAButtonPerTargetWhoseTapSharesAndCancelClosesIt) {
    ASSERT_TRUE(present({"wxsession", "sina", "sms"}));
    auto shown = ui::AlertDriver::top();
    ASSERT_TRUE(shown) << "nothing on screen";
    EXPECT_EQ(shown->kind, ui::ModalInfo::Kind::ActionSheet);
    EXPECT_EQ(shown->title, ShareClient::kSheetTitle);
    EXPECT_EQ(shown->buttons, (std::vector<std::string>{"微信好友", "新浪微博", "短信", "取消"}));

    // Tapping a button by its label has the same effect as choosing its target in code: "新浪微博"
    // posts a share to "sina", which finishes without a return URL.
    ASSERT_TRUE(ui::AlertDriver::tapButton("新浪微博"));
    loop.runUntilIdle();
    EXPECT_FALSE(ui::AlertDriver::top());
    EXPECT_FALSE(ShareClient::shared().isSheetPresented());
    ASSERT_EQ(ShareClient::shared().postedShares().size(), 1u);
    EXPECT_EQ(ShareClient::shared().postedShares()[0].target, "sina");
    EXPECT_EQ(delegate->calls.back(), "finish 200 sina");

    // "取消" ends the share as cancelled; a target chosen in code takes the
    // sheet off the screen too.
    delegate->calls.clear();
    ASSERT_TRUE(present());
    ASSERT_TRUE(ui::AlertDriver::tapButton(ShareClient::kSheetCancel));
    loop.runUntilIdle();
    EXPECT_FALSE(ui::AlertDriver::top());
    // No target was chosen, so there is no select entry and the cancelled finish carries an empty
    // target.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"close", "finish 5005 "}));
    ASSERT_TRUE(present());
    ASSERT_TRUE(ShareClient::shared().chooseTarget("sms"));
    EXPECT_FALSE(ui::AlertDriver::top());
    // A second sheet replaces the first on screen.
    ASSERT_TRUE(present());
    ASSERT_TRUE(present({"qq"}));
    EXPECT_EQ(ui::AlertDriver::visible().size(), 1u);
    EXPECT_EQ(ui::AlertDriver::top()->buttons, (std::vector<std::string>{"QQ好友", "取消"}));
}

// Covers the targets that need no other application. The scripted code is set anew for each case,
// after the sheet is up and before the target is chosen.
TEST_F(ShareClientTest, InPlaceTargetsFinishWithTheScriptedCode) {
    struct Case {
        std::string target;
        int code;
    };
    for (const Case& c : {Case{"sina", 200}, Case{"email", sdk::kShareResponseFailed}, Case{"sms", 200}}) {
        delegate->calls.clear();
        ASSERT_TRUE(present());
        ShareClient::shared().setNextResponseCode(c.code);
        ASSERT_TRUE(ShareClient::shared().chooseTarget(c.target));
        // No return address is pending, so running the loop is enough to deliver the finish.
        EXPECT_FALSE(ShareClient::shared().pendingReturnURL());
        loop.runUntilIdle();
        EXPECT_EQ(delegate->calls.back(), "finish " + std::to_string(c.code) + " " + c.target);
    }
}

TEST_F(ShareClientTest, CancellingOrComingBackWithoutAnAnswerEndsTheShareAsCancelled) {
    ASSERT_TRUE(present());
    ASSERT_TRUE(ShareClient::shared().cancelSheet());
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"close", "finish 5005 "}));

    delegate->calls.clear();
    ASSERT_TRUE(present());
    ASSERT_TRUE(ShareClient::shared().chooseTarget("qzone"));
    // QZone answers through the QQ registration: "tencent" followed by the decimal app id forms
    // the scheme.
    EXPECT_EQ(ShareClient::shared().pendingReturnURL()->rfind("tencent1101234567://", 0), 0u);
    // The share is still waiting for its address here, so becoming active ends it with 5005 and
    // clears the pending address.
    ShareClient::shared().applicationDidBecomeActive();
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls.back(), "finish 5005 qzone");
    EXPECT_FALSE(ShareClient::shared().pendingReturnURL());
}

TEST_F(ShareClientTest, BadRequestsAreRefusedAndAGoneDelegateHearsNothing) {
    EXPECT_FALSE(ShareClient::shared().presentShareSheet(nullptr, "k", "t", nullptr, kTargets, delegate));
    // When filtering leaves no known target there is nothing to show, so the whole request is
    // refused and no sheet counts as presented.
    EXPECT_FALSE(present({"myspace"}));
    EXPECT_FALSE(ShareClient::shared().isSheetPresented());
    EXPECT_FALSE(ShareClient::shared().chooseTarget("sina"));  // no sheet

    ASSERT_TRUE(present({"sina"}));
    EXPECT_FALSE(ShareClient::shared().chooseTarget("qq"));  // not on the sheet
    // This drops the fixture's reference to the screen while the sheet is still up. The client
    // does not keep the screen alive, and choosing a target that is on the sheet is refused.
    controller.reset();
    EXPECT_FALSE(ShareClient::shared().chooseTarget("sina"));  // its screen has gone

    controller = ui::ViewController::create();
    ASSERT_TRUE(present({"sina"}));
    ASSERT_TRUE(ShareClient::shared().chooseTarget("sina"));
    // The share was accepted while the delegate lived, but its finish is delivered by the loop.
    // Releasing the delegate in between checks that the late delivery copes with its absence.
    delegate.reset();
    loop.runUntilIdle();  // the finish has no one to reach

    // Without a WeChat id a WeChat share cannot leave: it fails at once.
    ShareClient::shared().resetForTesting();
    // A new delegate is needed because the fixture's one was released above. The reset has also
    // removed the ids set in the constructor.
    auto d = std::make_shared<FillingDelegate>();
    ASSERT_TRUE(ShareClient::shared().presentShareSheet(controller, "k", "t", nullptr, kTargets, d));
    // Choosing still returns true: the failure is reported through the finish with code 510, not
    // through the return value.
    ASSERT_TRUE(ShareClient::shared().chooseTarget("wxtimeline"));
    loop.runUntilIdle();
    EXPECT_EQ(d->calls.back(), "finish 510 wxtimeline");
}

// A return address is recognised by its scheme: the WeChat id, "tencent" with the decimal QQ id,
// or "QQ" with that id in hexadecimal. For 1101234567 the last is QQ41A38187, and the lower-case
// spelling must match too. No share is pending here, so the result depends on the scheme alone.
TEST_F(ShareClientTest, OnlyTheConfiguredSocialSchemesAreHandled) {
    struct Case {
        std::string url;
        bool handled;
    };
    // 1101234567 = 0x41A38187
    for (const Case& c : {Case{"wxa5a9ff43ac8c560c://oauth?code=1", true}, Case{"tencent1101234567://qzapp", true},
                          Case{"QQ41A38187://response", true}, Case{"qq41a38187://response", true},
                          Case{"LMPayAliPay://safepay/?resultStatus=9000", false}, Case{"http://new.test/", false},
                          Case{"not a url", false}}) {
        EXPECT_EQ(ShareClient::shared().handleOpenURL(c.url), c.handled) << c.url;
    }
}

TEST_F(ShareClientTest, TheConfigurationIsReadBackAndSecretsStayOutOfTheLog) {
    ShareClient::shared().setLogEnabled(true);
    ShareClient::shared().openNewSinaSSO("http://old.test/weibo/callback");
    const auto& config = ShareClient::shared().configuration();
    EXPECT_TRUE(config.logEnabled);
    EXPECT_EQ(config.appKey, "app-key");
    EXPECT_EQ(config.wechatAppSecret, "wechat-secret");
    EXPECT_EQ(config.qqAppKey, "qq-key");
    EXPECT_EQ(config.sinaRedirectURL, "http://old.test/weibo/callback");

    // The first three names come from the fixture's constructor and the last two from this test.
    // Reading the configuration back leaves no entry.
    EXPECT_EQ(sdk::StandInLog::shared().names("share"),
              (std::vector<std::string>{"setAppKey", "setWechatAppId", "setQQWithAppId", "setLogEnabled",
                                        "openNewSinaSSO"}));
    for (const auto& event : sdk::StandInLog::shared().events("share")) {
        // The secrets are searched for in the full text of each event's details, so a leak under
        // any key would be found. The readable configuration above does hold them.
        const std::string text = event.details.description();
        EXPECT_EQ(text.find("wechat-secret"), std::string::npos) << text;
        EXPECT_EQ(text.find("qq-key"), std::string::npos) << text;
    }
}

// Collects what sign-in completions hear, in order.
struct LoginRecorder {
    // The returned callback captures this recorder by pointer, so the recorder has to outlive the
    // loop run that delivers the answers.
    ShareClient::LoginCompletion completion() {
        return [this](const sdk::ShareResponse& response) {
            heard.push_back(response.target + " " + std::to_string(response.responseCode));
        };
    }
    std::vector<std::string> heard;
};

TEST_F(ShareClientTest, ASuccessfulSignInStoresTheAccountAndTheTokenStaysOutOfTheLog) {
    LoginRecorder recorder;
    auto& client = ShareClient::shared();
    ASSERT_TRUE(client.loginWithPlatform("sina", controller, recorder.completion()));
    EXPECT_EQ(client.pendingLoginPlatform(), "sina");
    EXPECT_FALSE(client.isAuthorized("sina"));

    // Plays the part of the network's answer. The sign-in ends inside this call, but its
    // completion is only queued until the loop runs.
    ASSERT_TRUE(client.finishLogin(sdk::kShareResponseSuccess, "token-123"));
    EXPECT_TRUE(recorder.heard.empty()) << "the completion comes on a later turn, as on the device";
    loop.runUntilIdle();
    EXPECT_EQ(recorder.heard, std::vector<std::string>{"sina 200"});
    EXPECT_EQ(client.pendingLoginPlatform(), std::nullopt);
    EXPECT_TRUE(client.isAuthorized("sina"));
    EXPECT_EQ(client.account("sina"), (sdk::SocialAccount{"sina", "token-123"}));
    EXPECT_FALSE(client.finishLogin(sdk::kShareResponseSuccess, "again")) << "a sign-in ends once";

    EXPECT_TRUE(client.removeAuthorization("sina"));
    EXPECT_FALSE(client.isAuthorized("sina"));
    EXPECT_EQ(client.account("sina"), std::nullopt);
    // A second removal finds no account and returns false, yet it is still logged, which is why
    // removeAuthorization appears twice in the list below. The repeated finishLogin above adds no
    // second loginFinished.
    EXPECT_FALSE(client.removeAuthorization("sina"));

    EXPECT_EQ(sdk::StandInLog::shared().names("share"),
              (std::vector<std::string>{"setAppKey", "setWechatAppId", "setQQWithAppId", "loginWithPlatform",
                                        "loginFinished", "removeAuthorization", "removeAuthorization"}));
    for (const auto& event : sdk::StandInLog::shared().events("share")) {
        EXPECT_EQ(event.details.description().find("token-123"), std::string::npos) << event.name;
    }
}

TEST_F(ShareClientTest, ASignInThatIsRefusedFailsOrIsReplacedStoresNoAccount) {
    LoginRecorder recorder;
    auto& client = ShareClient::shared();
    // Both refusals happen before a sign-in begins: "email" is not a platform to sign in with, and
    // the second call has no screen. Neither runs its completion, as the list of heard answers
    // below shows.
    EXPECT_FALSE(client.loginWithPlatform("email", controller, recorder.completion()));
    EXPECT_FALSE(client.loginWithPlatform("qzone", nullptr, recorder.completion()));
    EXPECT_EQ(client.pendingLoginPlatform(), std::nullopt);

    // A second sign-in ends the first as cancelled; failures and a success
    // without a token store nothing.
    ASSERT_TRUE(client.loginWithPlatform("qzone", controller, recorder.completion()));
    // Starting here while "qzone" is pending makes "qzone 5005" the first answer heard, and the
    // next finishLogin applies to "wxsession".
    ASSERT_TRUE(client.loginWithPlatform("wxsession", controller, recorder.completion()));
    ASSERT_TRUE(client.finishLogin(sdk::kShareResponseFailed, "ignored"));
    ASSERT_TRUE(client.loginWithPlatform("renren", controller, recorder.completion()));
    // A success code with an empty token is turned into a failure, so "renren" hears 510 and not
    // 200.
    ASSERT_TRUE(client.finishLogin(sdk::kShareResponseSuccess, ""));
    loop.runUntilIdle();
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"qzone 5005", "wxsession 510", "renren 510"}));
    for (const char* platform : {"qzone", "wxsession", "renren"}) EXPECT_FALSE(client.isAuthorized(platform));

    // The screen it was presented over has gone: the sign-in ends silently.
    auto screen = ui::ViewController::create();
    // The local variable holds the only reference the test keeps to this screen, so resetting it
    // makes the screen go away while the sign-in is pending.
    ASSERT_TRUE(client.loginWithPlatform("sina", screen, recorder.completion()));
    screen.reset();
    EXPECT_FALSE(client.finishLogin(sdk::kShareResponseSuccess, "token"));
    loop.runUntilIdle();
    // The count is still the three answers from before, so the completion was dropped and not
    // merely delayed.
    EXPECT_EQ(recorder.heard.size(), 3u);
    EXPECT_FALSE(client.isAuthorized("sina"));
}

TEST_F(ShareClientTest, TheBindingNetworksSignInAndARemovalEndsWithItsScriptedResult) {
    LoginRecorder recorder;
    auto& client = ShareClient::shared();
    for (const char* platform : {"tencent", "douban"}) {
        ASSERT_TRUE(client.loginWithPlatform(platform, controller, recorder.completion())) << platform;
        // The account is stored during this call, not with the completion: "tencent" counts as
        // authorized below although the loop has not run yet.
        ASSERT_TRUE(client.finishLogin(sdk::kShareResponseSuccess, std::string(platform) + "-token"));
    }
    // A refused removal keeps the account; a successful one forgets it.
    client.setNextRemovalResponseCode(sdk::kShareResponseFailed);
    // The scripted failure applies to one removal only. This call meets it and keeps the account,
    // and the next one gets 200 and forgets it.
    client.removeAuthorization("tencent", recorder.completion());
    EXPECT_TRUE(client.isAuthorized("tencent"));
    client.removeAuthorization("tencent", recorder.completion());
    // The two sign-in completions are still queued as well. All four answers then arrive in the
    // order they were caused, sign-ins before removals.
    EXPECT_EQ(recorder.heard.size(), 0u) << "the results come on a later turn";
    loop.runUntilIdle();
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"tencent 200", "douban 200", "tencent 510", "tencent 200"}));
    EXPECT_FALSE(client.isAuthorized("tencent"));
    EXPECT_TRUE(client.isAuthorized("douban"));
}

}  // namespace
