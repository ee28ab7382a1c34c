// The account binding for sharing and the share dialog, opened by name: the
// user area by account kind, binding and unbinding through the
// social-sharing client, leaving the way the screen came, the picture of
// the screen; the dialog's news text (also in the grid channel) and its
// posts through a bound account with the registry's real outcome; the page
// views of both.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/network/ServerSettings.h"
#include "app/news/News.h"
#include "app/share/ShareDialogViewController.h"
#include "app/share/ShareScreens.h"
#include "app/share/SocialBandSettingViewController.h"
#include "app/share/social/VekSMClientData.h"
#include "app/share/social/VekSMController.h"
#include "app/storage/GlobalStatus.h"
#include "app/util/Util.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/testing/FullDisk.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Opens both screens through the screen table, as the application does by name. The table, the
// sharing client, the toasts, the account registry and the analytics record are shared by the
// whole process, so they are reset around the tests to keep one test's accounts or messages out of
// the next.
class SocialScreensTest : public kit_test::BackendScreenTest {
protected:
    void SetUp() override {
        kit_test::BackendScreenTest::SetUp();
        ScreenTable::resetForTesting();
        registerShareScreens();
        // The sign-in screen the login button pushes, with what it was given.
        ScreenTable::registerMaker("NewLoginViewController", [this](const ScreenTable::Properties& properties) {
            // The maker writes into the fixture through its captured pointer, so it must not
            // outlive the test; the table is reset in TearDown for that reason too.
            loginProperties = properties;
            return ui::ViewController::create();
        });
        sdk::ShareClient::shared().resetForTesting();
        sdk::Toast::clearRecord();
        VekSMController::resetForTesting();
        sdk::AppAnalytics::resetForTesting();
    }
    void TearDown() override {
        // Work still on its way is let finish first, so that it does not run against state that
        // has already been reset. The base class is torn down last, since the settling needs its
        // loop.
        loop.settle();
        VekSMController::resetForTesting();
        sdk::ShareClient::shared().resetForTesting();
        ScreenTable::resetForTesting();
        GlobalStatus::reset();
        kit_test::BackendScreenTest::TearDown();
    }

    // The screens open over a folder of the application's pictures with
    // copies of the network clients' settings files, which a test rewrites.
    std::optional<std::string> appBundle() override {
        const std::string& folder = makeAppPicturesFolder(QV_RESOURCES_DIR);
        for (const auto& entry : std::filesystem::directory_iterator(QV_RESOURCES_DIR)) {
            const std::string name = entry.path().filename().string();
            // Copies rather than originals, because a test below rewrites one of these files to
            // send its post to another address. Other resources in the folder are passed over.
            if (name.ends_with("Client.plist")) std::filesystem::copy_file(entry.path(), folder + "/" + name);
        }
        return folder;
    }

    // Writes the signed-in user straight to the profile file. The user name and the nickname
    // differ, so a test can tell which of the two a screen chose to show.
    static void signInAs(const std::string& userType) {
        ASSERT_TRUE(InforResource::writePersonalInfoFile(base::Dictionary{
            {"userId", "20001"}, {"userType", userType}, {"username", "chenming"}, {"nickname", "小明"}}));
    }

    // Binds networks of the sharing client, as a sign-in elsewhere would.
    void bindSharing(std::initializer_list<const char*> keys) {
        // Each network goes through a login and its completion with code 200 before the next one
        // starts. The token is made of the key, such as "sina-token".
        auto host = ui::ViewController::create();
        for (const char* key : keys) {
            ASSERT_TRUE(sdk::ShareClient::shared().loginWithPlatform(key, host, nullptr)) << key;
            ASSERT_TRUE(sdk::ShareClient::shared().finishLogin(200, std::string(key) + "-token"));
        }
    }

    // The registry's stored accounts, as a previous run left them.
    static void storeBoundAccounts(const base::Dictionary& accounts) {
        // The account class is registered for archiving before the archive is made. The result
        // goes to the keychain under the registry's own key, and the tests call this before they
        // open the dialog, so that the accounts are there when the registry is asked.
        VekSMClientData::registerArchivable();
        const auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(base::Value(accounts));
        ASSERT_TRUE(archive.has_value());
        ASSERT_TRUE(fnd::Keychain::setPasswordData(*archive, VekSMController::kStoreKey, VekSMController::kStoreKey));
    }

    // Pushes the binding screen over an empty first controller, which leaves something to go back
    // to. The checks here are EXPECT, since a fatal assertion can't be used in a function that
    // returns a value.
    std::shared_ptr<SocialBandSettingViewController> pushBinding() {
        auto first = ui::ViewController::create();
        showInNavigation(first);
        auto screen = std::dynamic_pointer_cast<SocialBandSettingViewController>(
            ScreenTable::makeScreen("SocialBandSettingViewController"));
        EXPECT_NE(screen, nullptr);
        navigation->pushViewController(screen, ui::Animated::No);
        EXPECT_TRUE(loop.settle());
        return screen;
    }

    // Presents a screen of the table over a host, in its own stack.
    template <class Screen>
    std::shared_ptr<Screen> present(const std::string& className, const base::Dictionary& properties) {
        // Returns after the presentation has finished, so callers can read the screen's text or
        // tap its buttons at once. The screen comes from the table by class name, and the cast
        // gives null if the table makes another type.
        auto host = ui::ViewController::create();
        showInNavigation(host);
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenTable::makeScreen(className, properties));
        EXPECT_NE(screen, nullptr);
        EXPECT_NE(kit::presentInNavigation(screen, host), nullptr);
        finishTransitions();
        return screen;
    }

    // Runs the clock past a transition and waits for what it started.
    void finishTransitions() {
        // The clock moves first, which ends the transition and may start new work; settling
        // afterwards waits for that work. In the other order the work would still be open on
        // return.
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
    }

    static void tap(const std::shared_ptr<ui::Button>& button) {
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }

    // Empty until the sign-in screen is made, so a value here proves that the login button opened
    // it.
    std::optional<ScreenTable::Properties> loginProperties;
};

// --- the binding screen ----------------------------------------------------------------

TEST_F(SocialScreensTest, TheUserAreaShowsTheLogoAndNameOfTheAccountKind) {
    struct Case {
        const char* userType;
        const char* logo;
        const char* name;
    };
    // Kind 3 shows its logo with the nickname, and kind 0 shows its logo with the user name. Kind
    // 9 has neither logo nor name but still counts as signed in, so the logout button stays. The
    // user is written before the screen is made, as the screen is not told of a later change here.
    for (const Case& c : {Case{"3", "logo58kaixin.png", "小明"}, Case{"0", "logo58belvo.png", "chenming"},
                          Case{"9", nullptr, ""}}) {
        signInAs(c.userType);
        auto screen = pushBinding();
        EXPECT_TRUE(screen->loginBtn()->isHidden()) << c.userType;
        EXPECT_FALSE(screen->logoutBtn()->isHidden()) << c.userType;
        EXPECT_EQ(screen->usernameLab()->text(), c.name) << c.userType;
        if (c.logo) {
            EXPECT_EQ(screen->userImage()->image(), ui::Image::imageNamed(c.logo)) << c.userType;
        } else {
            EXPECT_EQ(screen->userImage()->image(), nullptr) << c.userType;
        }
    }

    // Signing out shows the login button, which opens the sign-in screen.
    auto screen = pushBinding();
    // The user of kind 9 from the last round is still signed in here, which is why there is a
    // logout button to press.
    EXPECT_EQ(screen->nibName(), "SocialBandSettingNextViewController") << "the interface of the 568-point screen";
    EXPECT_EQ(screen->supportedInterfaceOrientations(), ui::kOrientationMaskPortrait);
    tap(screen->logoutBtn());
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    EXPECT_FALSE(screen->loginBtn()->isHidden());
    EXPECT_TRUE(screen->userImage()->isHidden() && screen->usernameLab()->isHidden() && screen->userbg()->isHidden());
    tap(screen->loginBtn());
    ASSERT_TRUE(loginProperties.has_value());
    // The sign-in screen is also told how to go back, as a backType of 1.
    EXPECT_EQ(loginProperties->find("backType")->intValue(), 1);
}

TEST_F(SocialScreensTest, TheBindingScreenTakesItsTallNibOnlyOnA568PointScreen) {
    struct Case {
        const char* device;
        ui::DeviceProfile profile;
        const char* plain;  // no name given
        const char* named;  // "Other" given
    };
    const Case cases[] = {
        {"3.5-inch", ui::DeviceProfile::iPhone35Inch(), "SocialBandSettingViewController", "Other"},
        {"4-inch", ui::DeviceProfile::iPhone4Inch(), "SocialBandSettingNextViewController",
         "SocialBandSettingNextViewController"},
    };
    // The device is set before the screen is made, because the interface name is settled at
    // creation. On the 4-inch screen the tall interface wins even over a name given by the caller;
    // on the 3.5-inch one the given name stands.
    for (const auto& c : cases) {
        useDevice(c.profile);
        EXPECT_EQ(SocialBandSettingViewController::initWithNibName()->nibName(), c.plain) << c.device;
        EXPECT_EQ(SocialBandSettingViewController::initWithNibName("Other")->nibName(), c.named) << c.device;
    }
}

TEST_F(SocialScreensTest, ASignOutThatFailsOnAFullDiskSaysSoAndKeepsTheUserShown) {
    signInAs("0");
    // Gives the user a stored password besides the profile, so that the sign-out has more than one
    // thing to remove.
    ASSERT_TRUE(InforResource::setSecretValue(std::string("digest"), "password"));
    auto screen = pushBinding();
    {
        // The disk is full just inside this block. Once it ends, writing works again, and the
        // second press of the same button below can sign the user out.
        fnd::testing::FullDisk full;
        tap(screen->logoutBtn());
    }
    ASSERT_TRUE(ui::AlertDriver::top());
    EXPECT_EQ(ui::AlertDriver::top()->message, InforResource::kSignOutFailedMessage);
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    // A failed sign-out must not leave a half-removed user: the profile is still readable and the
    // buttons still show a signed-in state.
    EXPECT_NE(InforResource::getPersonalInfo(), nullptr);
    EXPECT_TRUE(screen->loginBtn()->isHidden());
    EXPECT_FALSE(screen->logoutBtn()->isHidden());

    tap(screen->logoutBtn());
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    EXPECT_FALSE(screen->loginBtn()->isHidden());
}

TEST_F(SocialScreensTest, ABoundButtonOffersTheRemovalAndAnUnboundOneTheLogin) {
    // Sina is bound before the screen opens, so its button has to come up bound from the client's
    // state, without a login made on the screen itself.
    bindSharing({"sina"});
    auto screen = pushBinding();
    auto& client = sdk::ShareClient::shared();
    // A button's tag stands for its network: 1 is sina and 3 is qzone, the two used below.
    EXPECT_EQ(SocialBandSettingViewController::networkKeyOf(3), "qzone");
    EXPECT_TRUE(SocialBandSettingViewController::isBound(*screen->networkButton(1)));
    for (long tag = 2; tag <= 5; ++tag) EXPECT_FALSE(SocialBandSettingViewController::isBound(*screen->networkButton(tag)));

    // Bound: the sheet, never the login.
    tap(screen->networkButton(1));
    // No login may be waiting after a press on a bound button. The sheet offers the removal
    // instead, and cancelling it leaves the binding as it was.
    EXPECT_EQ(client.pendingLoginPlatform(), std::nullopt);
    ASSERT_TRUE(ui::AlertDriver::top().has_value());
    EXPECT_EQ(ui::AlertDriver::top()->buttons, (std::vector<std::string>{"解除授权", "取消"}));
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));

    // Unbound: the login for its key, never the sheet; a 200 binds.
    tap(screen->networkButton(3));
    EXPECT_TRUE(ui::AlertDriver::visible().empty());
    EXPECT_EQ(client.pendingLoginPlatform(), std::optional<std::string>("qzone"));
    // The login is ended twice to show both outcomes. A cancel leaves the button unbound and free
    // to be pressed again, and code 200 with a token binds it.
    ASSERT_TRUE(client.finishLogin(sdk::kShareResponseCancel));
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(SocialBandSettingViewController::isBound(*screen->networkButton(3)));
    tap(screen->networkButton(3));
    ASSERT_TRUE(client.finishLogin(200, "qzone-token"));
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(SocialBandSettingViewController::isBound(*screen->networkButton(3)));

    // A refused removal keeps the button bound and says so; a done one unbinds.
    client.setNextRemovalResponseCode(sdk::kShareResponseFailed);
    tap(screen->networkButton(1));
    ASSERT_TRUE(ui::AlertDriver::tapButton("解除授权"));
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(SocialBandSettingViewController::isBound(*screen->networkButton(1)));
    EXPECT_EQ(sdk::Toast::lastText(), SocialBandSettingViewController::kUnbindFailedMessage);
    tap(screen->networkButton(1));
    ASSERT_TRUE(ui::AlertDriver::tapButton("解除授权"));
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(SocialBandSettingViewController::isBound(*screen->networkButton(1)));
    EXPECT_FALSE(client.isAuthorized("sina"));
}

// A removal's reply unbinds the network it removed, even when another button
// was pressed while it was on its way.
TEST_F(SocialScreensTest, ARemovalUnbindsItsOwnNetworkWhenAnotherButtonWasPressedMeanwhile) {
    bindSharing({"sina", "tencent"});
    auto screen = pushBinding();
    tap(screen->networkButton(SocialBandSettingViewController::kSinaTag));
    ASSERT_TRUE(ui::AlertDriver::tapButton("解除授权"));
    // The loop has not run since the removal was confirmed, so its reply is still to come when the
    // second button is pressed. By then currentInt names tencent; a reply handled by that number
    // would unbind tencent and leave sina bound.
    tap(screen->networkButton(SocialBandSettingViewController::kTencentTag));
    EXPECT_EQ(screen->currentInt(), SocialBandSettingViewController::kTencentTag);
    // Cancelling the second sheet makes sure that nothing but the first removal can change a
    // binding.
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(SocialBandSettingViewController::isBound(*screen->sinaBtn()));
    EXPECT_TRUE(SocialBandSettingViewController::isBound(*screen->tencentBtn()));
    EXPECT_FALSE(sdk::ShareClient::shared().isAuthorized("sina"));
    EXPECT_TRUE(sdk::ShareClient::shared().isAuthorized("tencent"));
}

TEST_F(SocialScreensTest, BackLeavesTheWayTheScreenCame) {
    auto pushed = pushBinding();
    tap(ui::query::find<ui::Button>(pushed->view(), "back"));
    finishTransitions();
    // One controller left means the back button popped the binding screen and uncovered the empty
    // first one.
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "popped";

    auto presented = present<SocialBandSettingViewController>("SocialBandSettingViewController",
                                                              base::Dictionary{{"bCalledFromOtherModel", true}});
    // Checked before the tap, so that the null found afterwards shows a dismissal and not a screen
    // that was never presented.
    ASSERT_NE(navigation->presentedViewController(), nullptr);
    tap(ui::query::find<ui::Button>(presented->view(), "back"));
    finishTransitions();
    EXPECT_EQ(navigation->presentedViewController(), nullptr) << "dismissed";

    // In registration the screen's view sits inside another screen's view, with no stack or
    // presentation of its own to leave. Back therefore takes the view out of its superview. The
    // local pointer keeps the controller alive while its button is pressed.
    auto inRegistration = std::dynamic_pointer_cast<SocialBandSettingViewController>(ScreenTable::makeScreen(
        "SocialBandSettingViewController", base::Dictionary{{"bCalledFromRegister", true}}));
    navigation->topViewController()->view()->addSubview(inRegistration->view());
    tap(ui::query::find<ui::Button>(inRegistration->view(), "back"));
    EXPECT_EQ(inRegistration->view()->superview(), nullptr) << "left its superview";
}

TEST_F(SocialScreensTest, TheBindingScreenLooksRight) {
    signInAs("5");
    // Two networks bound and the others not, so the picture holds both looks of a network button.
    bindSharing({"sina", "douban"});
    pushBinding();
    const auto result = render::snapshotScreen("social_binding", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

// --- the share dialog ---------------------------------------------------------------------

TEST_F(SocialScreensTest, ANewsShareNamesThePageOnTheCurrentHostAlsoInTheGridChannel) {
    auto news = News::create();
    news->newsId = "8801";
    news->title = "城市新闻";
    // The tail is the same for both channels: the application's version, then the download link on
    // the host from the server settings. Entering the grid channel changes the host of the news
    // page alone.
    const std::string tail = ".html?appVersion=" + Util::appVersion() + "\n来自QuviMarsk " +
                             ServerSettings::value(ServerSettings::kOldHost) + "/share/down\n";
    EXPECT_EQ(ShareDialogViewController::newsShareText(*news),
              "城市新闻\nhttp://" + GlobalStatus::oldApiHost() + "/news/Clientview/8801" + tail);

    // The channel is entered before the dialog is made, as it decides both the interface and the
    // host in the text. TearDown resets the global status, so later tests start outside the
    // channel.
    GlobalStatus::enterGridChannel();
    // Were the two hosts equal, the text check below would pass without showing that the grid host
    // was used.
    ASSERT_NE(GlobalStatus::gridHost(), GlobalStatus::oldApiHost());
    auto dialog = present<ShareDialogViewController>(
        "ShareDialogViewController", base::Dictionary{{"newsId", "8801"}, {"newsTitle", "城市新闻"}, {"shareType", 0}});
    EXPECT_EQ(dialog->nibName(), "GridShareDialogViewController");
    EXPECT_EQ(dialog->shareTextView()->text(),
              "城市新闻\nhttp://" + GlobalStatus::gridHost() + "/news/Clientview/8801" + tail);
    // The text view has the focus as soon as the dialog is up, so the user can edit the text
    // without a tap.
    EXPECT_TRUE(dialog->shareTextView()->isFirstResponder());
    const auto result = render::snapshotScreen("share_dialog", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

TEST_F(SocialScreensTest, SendingWaitsForTheRegistrysOutcome) {
    storeBoundAccounts(base::Dictionary{{"SinaWeiBoClient", base::Value(VekSMClientData::create("t2-bound", std::nullopt))}});
    // Here the network and the text are given directly, unlike the dialog above, which builds its
    // text from a news id and title.
    auto dialog = present<ShareDialogViewController>(
        "ShareDialogViewController", base::Dictionary{{"clientName", "SinaWeiBoClient"}, {"content", "初稿"}});
    dialog->shareTextView()->setText("改过的文字");
    tap(dialog->sendBtn());
    // These checks run before the loop does, so the post can't have been answered yet. The button
    // must already be off, which stops a second tap from posting twice, and neither a success
    // message nor a closed dialog may come ahead of the outcome.
    EXPECT_FALSE(dialog->sendBtn()->isEnabled()) << "one tap, one post";
    EXPECT_TRUE(sdk::Toast::shownTexts().empty()) << "no success before the result";
    ASSERT_NE(navigation->presentedViewController(), nullptr);
    ASSERT_TRUE(loop.runUntil([&] { return !sdk::Toast::shownTexts().empty(); }));
    EXPECT_EQ(sdk::Toast::lastText(), "分享成功");
    finishTransitions();
    EXPECT_EQ(navigation->presentedViewController(), nullptr) << "closed";
    const auto posts = requestsFor("/sina/statuses/update");
    ASSERT_EQ(posts.size(), 1u);
    // Collecting the fields in a dictionary makes their order irrelevant, while the comparison
    // still rejects a missing or extra one. The token is the stored account's and the status is
    // the edited text, not the draft the dialog opened with.
    base::Dictionary sent;
    for (const auto& [name, value] : posts[0].formPairs()) sent.set(name, base::Value(value));
    EXPECT_EQ(sent, (base::Dictionary{{"access_token", "t2-bound"}, {"status", "改过的文字"}}));
}

TEST_F(SocialScreensTest, ANetworkThatIsNotBoundOrAFailedPostKeepsTheDialogOpen) {
    const std::string sinaSettings = bundlePath + "/SinaWeiBoClient.plist";
    auto settings = fnd::dictionaryWithContentsOfFile(sinaSettings);
    ASSERT_TRUE(settings.has_value());
    // Points the post at an address that answers with an error. This is done in the copied
    // settings file before a dialog opens, so the changed address is the one used when the post is
    // sent.
    settings->set("PostMessageURL", base::Value("http://oauth.provider.test/sina/errors/too_many"));
    ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(*settings), sinaSettings, fnd::Atomically::Yes));
    storeBoundAccounts(base::Dictionary{{"SinaWeiBoClient", base::Value(VekSMClientData::create("t2-bound", std::nullopt))}});

    // shareType 5 names no network; Kaixin is not bound.
    for (const auto& properties : {base::Dictionary{{"newsId", "1"}, {"newsTitle", "t"}, {"shareType", 5}},
                                   base::Dictionary{{"clientName", "KaiXinClient"}, {"content", "你好"}}}) {
        // The record is cleared for each dialog, because the check compares the whole list:
        // exactly one message, the one for an unbound network.
        sdk::Toast::clearRecord();
        auto dialog = present<ShareDialogViewController>("ShareDialogViewController", properties);
        tap(dialog->sendBtn());
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{ShareDialogViewController::kNotBoundMessage});
        EXPECT_NE(navigation->presentedViewController(), nullptr) << "still open";
    }

    sdk::Toast::clearRecord();
    // A shareType of 0 goes to Sina, which is bound, so this post does leave and is refused by the
    // server. The message is then the one for that refusal, not the one for an unbound network.
    auto dialog = present<ShareDialogViewController>(
        "ShareDialogViewController", base::Dictionary{{"newsId", "1"}, {"newsTitle", "t"}, {"shareType", 0}});
    tap(dialog->sendBtn());
    ASSERT_TRUE(loop.runUntil([&] { return !sdk::Toast::shownTexts().empty(); }));
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{"发微博太多啦，休息一会儿吧"});
    // After a failure the button is on again, so the user can retry from the same dialog with the
    // text still there.
    EXPECT_TRUE(dialog->sendBtn()->isEnabled());
    ASSERT_TRUE(loop.settle());
    EXPECT_NE(navigation->presentedViewController(), nullptr) << "still open";

    // Close leaves at once.
    tap(ui::query::find<ui::Button>(dialog->view(), "closeButton"));
    finishTransitions();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

}  // namespace

// --- page views ----------------------------------------------------------------------------

TEST_F(SocialScreensTest, EachScreensPageViewLastsWhileItIsInSight) {
    struct Case {
        const char* className;
        base::Dictionary properties;
    };
    const Case cases[] = {
        {"SocialBandSettingViewController", base::Dictionary{{"bCalledFromOtherModel", true}}},
        {"ShareDialogViewController",
         base::Dictionary{{"newsId", "8801"}, {"newsTitle", "城市新闻"}, {"shareType", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // Cleared in each round, so the open page found next belongs to this screen and not to one
        // shown before it.
        sdk::AppAnalytics::resetForTesting();
        // The two screens share no closer type that the table could be asked for here, so they are
        // presented as plain view controllers.
        auto screen = present<ui::ViewController>(c.className, c.properties);
        ASSERT_NE(screen, nullptr);
        // The page is named after the class, and exactly one may be open; a page begun twice or
        // left over would show up in the list.
        EXPECT_EQ(sdk::AppAnalytics::openPages(), std::vector<std::string>{c.className});
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        finishTransitions();
        ASSERT_EQ(navigation->presentedViewController(), nullptr);
        EXPECT_TRUE(sdk::AppAnalytics::openPages().empty()) << "ended as the screen went";
    }

    // A screen pushed over the binding screen ends its page; back on it, it begins again.
    const std::vector<std::string> bindingPage{"SocialBandSettingViewController"};
    pushBinding();
    EXPECT_EQ(sdk::AppAnalytics::openPages(), bindingPage);
    // The binding screen stays in the stack here and is merely covered. Its page must follow what
    // is in sight, not whether the controller still exists.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(sdk::AppAnalytics::openPages().empty());
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(sdk::AppAnalytics::openPages(), bindingPage);
}
