// The hybrid web container against the local backend: its user agent, the
// signed "authcode=" login, every bridge action on a maker's page and none
// on a page elsewhere, the back and share buttons as the page answers them,
// the vote page's session reload, error views and dismissal.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/kit/frame/QV_KT_ErrorView.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/kit/nav/WebLinkPolicy.h"
#include "app/share/QVShareCenter.h"
#include "app/shell/tests/shell_fixture.h"
#include "app/shell/web/QVNewWebViewController.h"
#include "app/storage/QVDataSingleton.h"
#include "app/util/AuthBase64.h"
#include "app/util/AuthcodeKeys.h"
#include "app/util/TextURLConversions.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLError.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/web/PageFixtures.h"
#include "platform/web/testing/WebViewDriver.h"

namespace {

// Drives the web container inside the shell's screens against a local server and judges it by the
// requests logged there, the screens presented and the page titles. Most tests open one of these
// addresses with open(), act through links or bar buttons, wait, and then check, because loads and
// transitions finish only while the wait helpers run. The bridge page and the outside page share
// one path and differ in host, so a difference in behaviour between them comes from the host. Page
// answers, share data, opened links and link policy outlive a container, so resetState clears
// them.
constexpr const char* kBridgePage = "http://content.quvimarsk.test/webapp/bridge.html";
constexpr const char* kOutsidePage = "http://www.tourism.test/webapp/bridge.html";
constexpr const char* kVotePage = "http://content.quvimarsk.test/webapp/vote.html";
constexpr const char* kMinePage = "http://content.quvimarsk.test/webapp/mine.html";

class WebContainerTest : public shell_test::ShellTest {
protected:
    // The base fixture comes first, and the presenter must stand before a test calls open(), which
    // presents the container over it.
    void SetUp() override {
        shell_test::ShellTest::SetUp();
        openPresenter();
        sdk::OpenURL::install();
    }

    // These are shared by the whole process. An answer set for the vote page in one test would
    // otherwise still be given to the next test that opens the same address.
    void resetState() override {
        shell_test::ShellTest::resetState();
        web::PageFixtures::clear();
        QVShareCenter::resetForTesting();
        sdk::OpenURL::reset();
        WebLinkPolicy::reset();
    }

    // The container on `address`, presented over the presenter, its signed
    // page loaded.
    std::shared_ptr<QVNewWebViewController> open(const std::string& address) {
        // The address is set before the presentation so that the container has it when it appears.
        // The container is returned even when no page was loaded, which the tests with a failing
        // time request rely on.
        auto page = QVNewWebViewController::create();
        page->setRequestUrl(address);
        presenter->presentViewController(page, ui::Animated::No);
        waitForPage(*page);
        return page;
    }

    // The assertion ends only this helper, not the calling test: after a link that is not found,
    // the caller goes on with the page as it was.
    void click(const std::shared_ptr<QVNewWebViewController>& page, const std::string& text) {
        ASSERT_TRUE(web::WebViewDriver(page->webview()).clickLink(text)) << text;
        waitForPage(*page);
    }

    // The requests for a page, as sent.
    std::vector<std::string> targetsFor(const std::string& path) const {
        // A target keeps its query, so two loads of the same path stay apart:
        // "/webapp/result.html" and "/webapp/result.html?&session=S1" are both found under one
        // path, in the order of the log.
        std::vector<std::string> targets;
        for (const auto& request : requestsFor(path)) targets.push_back(request.target);
        return targets;
    }

    // The login text an "authcode=" in the target carries; nothing without one.
    static std::optional<std::string> loginTextIn(const std::string& target) {
        return signInTextIn(target, "authcode=");
    }

    // The placeholder a stack presented over the container names.
    static std::shared_ptr<NotBuiltYetViewController> presentedPlaceholder(QVNewWebViewController& page) {
        // Null when nothing is presented, when the presented screen is no navigation stack, or
        // when the stack's first screen is no placeholder. The stack itself must hold at least one
        // screen, since front() is taken unchecked.
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(page.presentedViewController());
        if (!stack) return nullptr;
        return std::dynamic_pointer_cast<NotBuiltYetViewController>(stack->viewControllers().front());
    }

    // A view that was hidden may still be held by the container, so a non-null pointer alone does
    // not mean the user sees an error.
    static bool errorViewShown(const QVNewWebViewController& page) {
        auto view = page.errorView();
        return view && !view->isHidden();
    }

};

TEST_F(WebContainerTest, the_container_registers_its_user_agent_and_web_views_made_later_send_it) {
    auto page = open(kBridgePage);
    // The suffix follows the system's own user agent. The expected text is built from
    // systemUserAgent(), so it holds whatever that returns.
    const std::string expected =
        web::WebView::systemUserAgent() + " NorvektLumo0000330200" + "0000" + kDeviceUUIDDigest + "020100";
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->stringForKey("UserAgent"), expected);
    const auto loads = requestsFor("/webapp/bridge.html");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].header("User-Agent"), expected);

    // Registered, never stored.
    ASSERT_TRUE(defaults->synchronize());
    // A second UserDefaults object reads the file just synchronized. The shared one would still
    // answer with its registered value and hide the difference between registered and stored.
    EXPECT_FALSE(fnd::UserDefaults(fnd::UserDefaults::defaultFilePath()).objectForKey("UserAgent"));

    // A second container does not repeat the suffix.
    page->dismissViewControllerAnimated(ui::Animated::No);
    // The container ignores a dismissal while it presents nothing, so it is the presenter's call
    // that takes it down and lets a second container be opened.
    presenter->dismissViewControllerAnimated(ui::Animated::No);
    settle();
    open(kBridgePage);
    EXPECT_EQ(defaults->stringForKey("UserAgent"), expected);
}

TEST_F(WebContainerTest, makers_pages_load_with_the_signed_login_and_other_pages_without) {
    struct Case {
        const char* name;
        const char* user;  // nullptr: nobody signed in
        std::string address;
        std::string path;
        std::optional<std::string> loginText;  // nothing: no "authcode="
        std::string joinedAfter;
    };
    // This tail closes the login text of both signed cases. The text is compared as a whole, so
    // the order of its fields matters as well as their values.
    const std::string device = std::string("&deviceid=") + kDeviceUUIDDigest;
    // The referer is the address before the login is added, query included. With "?from=home" the
    // login is joined by "&", giving "/webapp/bridge.html?from=home&authcode="; without a query it
    // is joined by "?". With nobody signed in, uid and phone are both 0, yet the page is still
    // signed.
    const std::vector<Case> cases = {
        {"a signed-in user", "42", kBridgePage, "/webapp/bridge.html",
         "uid=42&phone=13800000000&cityid=330200&referer=" + std::string(kBridgePage) + "&time=1500000000" + device,
         "/webapp/bridge.html?authcode="},
        {"no user, an address with a query", nullptr, std::string(kBridgePage) + "?from=home", "/webapp/bridge.html",
         "uid=0&phone=0&cityid=330200&referer=" + std::string(kBridgePage) + "?from=home&time=1500000000" + device,
         "/webapp/bridge.html?from=home&authcode="},
        {"a page elsewhere", "42", kOutsidePage, "/webapp/bridge.html", std::nullopt, "/webapp/bridge.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the user left by the previous case. Without this the "no user" case would be
        // signed with uid 42.
        std::filesystem::remove(InforResource::dataFilePath(InforResource::kPersonalInfoFileName));
        if (c.user) signIn(c.user);
        server.clearLog();
        auto page = open(c.address);
        const auto targets = targetsFor(c.path);
        ASSERT_EQ(targets.size(), 1u);
        // rfind with position 0 tests for a prefix. The encoded login after it is checked
        // separately, through its decoded text.
        EXPECT_EQ(targets[0].rfind(c.joinedAfter, 0), 0u) << targets[0];
        EXPECT_EQ(loginTextIn(targets[0]), c.loginText);
        // The server time is asked for once per opening, and for the page elsewhere too, although
        // its address then goes out without a login.
        EXPECT_EQ(requestsFor("/timestamp.php").size(), 1u);
        presenter->dismissViewControllerAnimated(ui::Animated::No);
        settle();
    }
}

TEST_F(WebContainerTest, every_bridge_action_of_a_makers_page_runs_instead_of_loading) {
    signIn("42");
    auto page = open(kBridgePage);
    ASSERT_EQ(page->webview()->pageTitle(), "城市服务");
    auto& share = sdk::ShareClient::shared();
    struct Case {
        const char* link;
        std::function<void()> check;
        // Whether the action stops the waiting indicator. The map link is the one case here that
        // leaves it running.
        bool endsWaiting = true;
    };
    const std::vector<Case> cases = {
        {"分享",
         [&] {
             ASSERT_TRUE(share.isSheetPresented());
             EXPECT_EQ(share.sheet()->controller.lock(), page);
             auto centre = QVShareCenter::getInstance();
             EXPECT_EQ(centre->shareType(), 0);
             EXPECT_EQ(centre->shareTitle(), "市民服务中心延长办理时间");
             EXPECT_EQ(centre->shareText(), "周六上午照常办公");
             EXPECT_NE(centre->shareLink()->find("/webapp/bridge.html"), std::string::npos);
             ASSERT_TRUE(centre->shareImage());
             EXPECT_NE(centre->shareImage()->name().find("icon"), std::string::npos) << "the icon is not cached yet";
             EXPECT_EQ(page->adId(), "61");
             share.cancelSheet();
         }},
        {"看直播",
         [&] {
             auto player = presentedPlaceholder(*page);
             ASSERT_TRUE(player);
             EXPECT_EQ(player->screenClassName(), "MPMoviePlayerNewViewController");
             // Comparing the whole dictionary also catches a property that should not be there,
             // which looking up single keys would miss.
             EXPECT_EQ(base::Value(player->properties()),
                       base::Value(base::Dictionary{{"contentURL", "http://live.broadcaster.test/tv1/live.m3u8"},
                                                    {"controlStyle", std::int64_t{2}},
                                                    {"liveBool", true}}));
         }},
        {"看视频",
         [&] {
             auto player = presentedPlaceholder(*page);
             ASSERT_TRUE(player);
             EXPECT_EQ(*player->properties().findString("contentURL"), "http://vod.broadcaster.test/v/61.mp4");
             EXPECT_FALSE(player->properties().find("liveBool")->boolValue());
         }},
        {"支付",
         [&] {
             EXPECT_EQ(base::Value(page->webParameDic()),
                       base::Value(base::Dictionary{{"order_id", "20150714001"}, {"amount", "12.50"}}));
         }},
        {"广告",
         [&] {
             auto subway = presentedPlaceholder(*page);
             ASSERT_TRUE(subway);
             EXPECT_EQ(subway->screenClassName(), "QVSubWayViewController");
         }},
        {"地图", [&] { EXPECT_FALSE(page->presentedViewController()); }, false},
        {"打开链接",
         [&] { EXPECT_EQ(sdk::OpenURL::openedURLs(), std::vector<std::string>{"http://www.quvimarsk.test/download"}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        sdk::OpenURL::reset();
        // The indicator is started by hand because the page has already loaded. The check after
        // the click then shows whether the action itself stopped it.
        page->waitingIndicator()->startAnimating();
        click(page, c.link);
        finishTransitions();
        c.check();
        EXPECT_EQ(page->waitingIndicator()->isAnimating(), !c.endsWaiting);
        page->waitingIndicator()->stopAnimating();
        EXPECT_EQ(page->webview()->pageTitle(), "城市服务") << "the page stays";
        EXPECT_TRUE(requestsFor("/action.php").empty()) << "a bridge request is never loaded";
        // Closes whatever the action presented, so the next link starts from the bare page. After
        // an action that presented nothing the call is ignored, and the container is still up when
        // the loop ends.
        page->dismissViewControllerAnimated(ui::Animated::No);
        settle();
    }
    EXPECT_EQ(navigation->presentedViewController(), page);

    // The share picture comes from the image cache when it is at hand.
    auto icon = ui::Image::filled(20, 20, ui::Color::redColor(), 1.0);
    // Stored under the picture address the page's share action uses. The comparison below expects
    // this very image back, where the first case of the loop got the bundled icon because the
    // cache was empty.
    sdk::ImageCache::sharedImageCache().storeImageInMemory(icon, "http://static.broadcaster.test/ad/news61.png");
    click(page, "分享");
    EXPECT_EQ(QVShareCenter::getInstance()->shareImage(), icon);
}

TEST_F(WebContainerTest, a_page_elsewhere_drives_nothing_and_other_features_schemes_are_refused) {
    signIn("42");
    auto outside = open(kOutsidePage);
    ASSERT_EQ(outside->webview()->pageTitle(), "旅游资讯");
    // Includes the login and close links, whose effects are easy to miss: login would replace
    // requestUrl with the page it names, and close would take the container off the navigation
    // stack's presentation. Both are checked for every link.
    for (const char* link : {"分享", "看直播", "看视频", "支付", "登录", "关闭", "广告", "地图", "打开链接"}) {
        SCOPED_TRACE(link);
        click(outside, link);
        finishTransitions();
        EXPECT_FALSE(sdk::ShareClient::shared().isSheetPresented());
        EXPECT_FALSE(outside->presentedViewController());
        EXPECT_EQ(navigation->presentedViewController(), outside) << "not closed";
        EXPECT_TRUE(outside->webParameDic().empty());
        EXPECT_TRUE(sdk::OpenURL::openedURLs().empty());
        EXPECT_EQ(outside->requestUrl(), kOutsidePage);
        EXPECT_EQ(outside->webview()->pageTitle(), "旅游资讯");
    }
    // Refused bridge links are not loaded as ordinary pages either, so the server sees no request
    // for them.
    EXPECT_TRUE(requestsFor("/action.php").empty());
    presenter->dismissViewControllerAnimated(ui::Animated::No);
    settle();

    // "bus:" and "disclose:" belong to other features: refused, nothing else.
    auto page = open(kBridgePage);
    // Taken after the page has loaded, so the loop compares the address with itself and shows that
    // a refused scheme leaves it untouched.
    const std::string current = page->currentRequestUrl();
    for (const char* link : {"公交", "爆料"}) {
        click(page, link);
        EXPECT_EQ(page->webview()->pageTitle(), "城市服务");
        EXPECT_EQ(page->currentRequestUrl(), current);
    }
    EXPECT_TRUE(sdk::OpenURL::openedURLs().empty());

    // "openlink" hands the system only what the link policy allows.
    web::PageFixtures::set("http://content.quvimarsk.test/webapp/apps.html",
                           {.html = R"(<title>应用</title><a href="/action.php?data=%7B%22action%22%3A%22openlink%22%2C)"
                                    R"(%22params%22%3A%7B%22url%22%3A%22qvgame%3A%2F%2Fstart%22%7D%7D">游戏</a>)"});
    page->refreshWebView("http://content.quvimarsk.test/webapp/apps.html");
    waitForPage(*page);
    click(page, "游戏");
    EXPECT_TRUE(sdk::OpenURL::openedURLs().empty());
    EXPECT_EQ(page->webview()->pageTitle(), "应用");
}

TEST_F(WebContainerTest, a_bridge_address_without_a_known_action_loads_as_an_ordinary_page) {
    constexpr const char* kLinksPage = "http://content.quvimarsk.test/webapp/links.html";
    struct Case {
        const char* name;
        const char* data;  // the text after "data="
    };
    // Each text fails at a different step: "dance" is a well-formed action with no handler,
    // "hello" does not parse, the list parses but is no dictionary, and the last is a dictionary
    // whose action is the number 7. All of them must fall through to an ordinary load.
    const std::vector<Case> cases = {
        {"an action the container does not know", "%7B%22action%22%3A%22dance%22%2C%22params%22%3A%7B%7D%7D"},
        {"a text that is no JSON", "hello"},
        {"a JSON list", "%5B%22share%22%5D"},
        {"an action that is no text", "%7B%22action%22%3A7%7D"},
    };
    signIn("42");
    auto page = open(kBridgePage);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = std::string("/action.php?data=") + c.data;
        // The same page address is given new content for every case, so the page has to be loaded
        // again before its link can be clicked.
        web::PageFixtures::set(kLinksPage, {.html = "<title>链接</title><a href=\"" + target + "\">去</a>"});
        page->refreshWebView(kLinksPage);
        waitForPage(*page);
        ASSERT_EQ(page->webview()->pageTitle(), "链接");
        // Cleared once the link page is up, so the log holds only what the click caused: exactly
        // one request, with its target unchanged and no login added.
        server.clearLog();
        click(page, "去");
        finishTransitions();
        EXPECT_EQ(targetsFor("/action.php"), std::vector<std::string>{target}) << "loaded as a page";
        EXPECT_EQ(page->currentRequestUrl(), "http://content.quvimarsk.test" + target);
        EXPECT_FALSE(page->presentedViewController());
        EXPECT_FALSE(sdk::ShareClient::shared().isSheetPresented());
        EXPECT_EQ(navigation->presentedViewController(), page) << "not closed";
    }
}

TEST_F(WebContainerTest, the_login_action_signs_the_named_page_in_once_a_user_has_signed_in) {
    auto page = open(kBridgePage);
    click(page, "登录");
    finishTransitions();
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(page->presentedViewController());
    ASSERT_TRUE(stack);
    auto login = std::dynamic_pointer_cast<NewLoginViewController>(stack->viewControllers().front());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->backType(), NewLoginViewController::kBackDismiss);
    EXPECT_TRUE(login->isComeFromTraffic());
    // The action names the page to open after sign-in, and it takes the place of the address the
    // container was opened with. redataLog records that this page waits for the login screen to go
    // away.
    EXPECT_EQ(page->requestUrl(), kMinePage);
    EXPECT_TRUE(page->redataLog());

    // Cancelled: the container comes back and signs nothing again.
    server.clearLog();
    // Leaving without a user drops the waiting mark and asks for no time, so no signing was
    // started.
    login->leaveByBackType();
    finishTransitions();
    EXPECT_FALSE(page->redataLog());
    EXPECT_TRUE(requestsFor("/timestamp.php").empty());

    // Signed in: the page named by the action opens for the new user.
    click(page, "登录");
    finishTransitions();
    login = std::dynamic_pointer_cast<NewLoginViewController>(
        std::dynamic_pointer_cast<ui::NavigationController>(page->presentedViewController())->viewControllers().front());
    // The user has to be recorded before the login screen leaves, because the container decides on
    // its return whether there is someone to sign the page for. In the other order this would be a
    // cancelled login.
    signIn("42");
    login->leaveByBackType();
    finishTransitions();
    waitForPage(*page);
    const auto targets = targetsFor("/webapp/mine.html");
    ASSERT_EQ(targets.size(), 1u);
    ASSERT_TRUE(loginTextIn(targets[0]));
    // Only the start of the login text is compared; it is enough to show that the page is signed
    // for the new user and not with uid 0.
    EXPECT_EQ(loginTextIn(targets[0])->rfind("uid=42&phone=13800000000&", 0), 0u);
    EXPECT_EQ(page->webview()->pageTitle(), "我的服务");
}

TEST_F(WebContainerTest, addresses_a_page_names_on_another_host_are_never_signed) {
    signIn("42");
    // The page's script answers "item_info.url" with an address on another host. The container
    // takes it over as its request address, so the next signing would apply to that host.
    web::PageFixtures::setAnswer(kBridgePage, "item_info.url", kOutsidePage);
    auto page = open(kBridgePage);
    EXPECT_EQ(page->requestUrl(), kOutsidePage) << "the page's own address replaces the request";
    server.clearLog();
    page->redataView();
    waitForPage(*page);
    // Both hosts serve this path, so the target proves the missing login and the title below
    // proves which host's page arrived.
    EXPECT_EQ(targetsFor("/webapp/bridge.html"), std::vector<std::string>{"/webapp/bridge.html"});
    EXPECT_EQ(page->webview()->pageTitle(), "旅游资讯");
}

TEST_F(WebContainerTest, a_refresh_keeps_its_request_and_host_and_a_secure_page_marks_its_host_answered) {
    constexpr const char* kSecurePage = "https://secure.quvimarsk.test/webapp/card.html";
    web::PageFixtures::set(kSecurePage, {.html = "<title>卡</title>"});
    auto page = open(kMinePage);
    EXPECT_EQ(page->domain(), "content.quvimarsk.test");
    EXPECT_FALSE(page->authenticated()) << "a plain page answers no secure contact";

    page->refreshWebView(kSecurePage);
    waitForPage(*page);
    ASSERT_TRUE(page->request() && page->request()->url());
    EXPECT_EQ(page->request()->url()->absoluteString(), kSecurePage);
    EXPECT_EQ(page->domain(), "secure.quvimarsk.test");
    EXPECT_TRUE(page->authenticated());
    // Once the secure host has answered, the connection used for that contact is let go, while the
    // answered mark stays.
    EXPECT_FALSE(page->urlConnection());

    page->refreshWebView(kSecurePage);
    // Checked without waiting for the load: refreshWebView compares the hosts and keeps or clears
    // the mark before it returns.
    EXPECT_TRUE(page->authenticated()) << "the same host stays answered";
    page->refreshWebView(kMinePage);
    EXPECT_EQ(page->domain(), "content.quvimarsk.test");
    EXPECT_FALSE(page->authenticated()) << "another host starts unanswered";
}

TEST_F(WebContainerTest, close_dismisses_the_container_and_later_load_failures_are_ignored) {
    auto page = open(kBridgePage);
    click(page, "关闭");
    finishTransitions();
    EXPECT_TRUE(page->backBool());
    EXPECT_FALSE(navigation->presentedViewController());
    // The test's pointer keeps the dismissed container alive, so a load can still be started and
    // made to fail in it. backBool is already set, and no error view may appear on a screen that
    // is gone.
    page->refreshWebView(kMinePage);
    ASSERT_TRUE(web::WebViewDriver(page->webview()).failLoad(net::kURLErrorCannotConnectToHost));
    settle();
    EXPECT_FALSE(errorViewShown(*page));
}

TEST_F(WebContainerTest, the_back_button_leaves_the_page_to_the_page_then_to_its_history_then_closes) {
    auto page = open(kVotePage);
    // The page handles back itself.
    web::PageFixtures::setAnswer(kVotePage, "clientBack()", R"({"act":"no_action"})");
    ASSERT_TRUE(ui::TouchDriver::tap(*page->leftButton()));
    finishTransitions();
    EXPECT_EQ(page->webview()->pageTitle(), "最美社区投票");
    EXPECT_EQ(navigation->presentedViewController(), page);
    EXPECT_EQ(page->titleLabel()->frame(), ui::Rect(100, 20, 170, 44));

    // Any other answer: back in the history, then closed.
    web::PageFixtures::setAnswer(kVotePage, "clientBack()", R"({"act":"close"})");
    // Gives the web view a history of two pages. The first tap then returns to the vote page; the
    // second finds nothing further back and closes the container.
    click(page, "查看结果");
    ASSERT_EQ(page->webview()->pageTitle(), "评选结果");
    ASSERT_TRUE(ui::TouchDriver::tap(*page->leftButton()));
    finishTransitions();
    EXPECT_EQ(page->webview()->pageTitle(), "最美社区投票");
    ASSERT_TRUE(ui::TouchDriver::tap(*page->leftButton()));
    finishTransitions();
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(WebContainerTest, the_share_button_takes_the_pages_share_data_or_its_item_info_with_its_picture) {
    auto page = open(kVotePage);
    auto& share = sdk::ShareClient::shared();
    auto centre = [] { return QVShareCenter::getInstance(); };

    // The page's own share data, at once.
    web::PageFixtures::setAnswer(
        kVotePage, "clientShare()",
        R"({"act":"share","param":{"title":"投票","ico":"http://x.test/i.png","digest":"快来投票","url":"http://content.quvimarsk.test/v"}})");
    // The sheet is checked right after the tap, with no settling: share data from the page itself
    // does not wait for the picture named in "ico", and an icon stands in for it.
    ASSERT_TRUE(ui::TouchDriver::tap(*page->rightButton()));
    ASSERT_TRUE(share.isSheetPresented());
    EXPECT_EQ(centre()->shareTitle(), "投票");
    EXPECT_EQ(centre()->shareText(), "快来投票");
    EXPECT_NE(centre()->shareImage()->name().find("Icon"), std::string::npos);
    share.cancelSheet();

    // Otherwise the page's item info, once its picture has arrived.
    web::PageFixtures::setAnswer(kVotePage, "clientShare()", "");
    web::PageFixtures::setAnswer(kVotePage, "item_info.summary", "请投出宝贵一票");
    web::PageFixtures::setAnswer(kVotePage, "item_info.photo", "http://static.broadcaster.test/ad/news61.png");
    ASSERT_TRUE(ui::TouchDriver::tap(*page->rightButton()));
    EXPECT_FALSE(share.isSheetPresented()) << "the picture is fetched first";
    settle();
    ASSERT_TRUE(share.isSheetPresented());
    EXPECT_EQ(centre()->shareTitle(), "最美社区投票") << "the page's title stands in for item_info.title";
    EXPECT_EQ(centre()->shareText(), "请投出宝贵一票");
    EXPECT_NE(centre()->shareLink()->find("/webapp/vote.html"), std::string::npos);
    EXPECT_EQ(centre()->shareImage()->pixelWidth(), 180);
    share.cancelSheet();

    // A picture that cannot be fetched: no sheet.
    web::PageFixtures::setAnswer(kVotePage, "item_info.photo", "http://static.broadcaster.test/ad/missing.png");
    ASSERT_TRUE(ui::TouchDriver::tap(*page->rightButton()));
    settle();
    EXPECT_FALSE(share.isSheetPresented());
}

TEST_F(WebContainerTest, a_vote_page_then_its_result_reloads_the_result_with_the_session_after_sign_in) {
    web::PageFixtures::setAnswer(kVotePage, "item_info.url", kVotePage);
    auto page = open(kVotePage);
    EXPECT_TRUE(page->isTouPiao());
    click(page, "查看结果");
    finishTransitions();
    EXPECT_FALSE(page->isTouPiao());
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(page->presentedViewController());
    ASSERT_TRUE(stack) << "no user: the sign-in screen";
    auto login = std::dynamic_pointer_cast<NewLoginViewController>(stack->viewControllers().front());
    ASSERT_TRUE(login);
    // The container hands the login screen a callback to run after sign-in. The test runs it by
    // hand because it records the user directly and skips the sign-in form.
    ASSERT_TRUE(login->refershWeb());

    // The session must be recorded before the callback runs, since the reload address is built
    // from it: the result address has no query, so "?" is added and then "&session=S1", giving
    // "?&session=S1".
    signIn("42", "13800000000", "S1");
    login->refershWeb()();
    login->leaveByBackType();
    finishTransitions();
    waitForPage(*page);
    EXPECT_EQ(targetsFor("/webapp/result.html"),
              (std::vector<std::string>{"/webapp/result.html", "/webapp/result.html?&session=S1"}));
    EXPECT_EQ(page->webview()->pageTitle(), "评选结果");

    // With a user the result reloads with the session at once, the first
    // time only.
    presenter->dismissViewControllerAnimated(ui::Animated::No);
    settle();
    server.clearLog();
    page = open(kVotePage);
    click(page, "查看结果");
    // Goes back to the vote page inside the same container, so the second visit to the result can
    // show that the session reload is not repeated: three requests in all, with the session in the
    // second alone.
    web::WebViewDriver(page->webview()).navigate(kVotePage);
    waitForPage(*page);
    click(page, "查看结果");
    EXPECT_FALSE(page->presentedViewController());
    EXPECT_EQ(targetsFor("/webapp/result.html"),
              (std::vector<std::string>{"/webapp/result.html", "/webapp/result.html?&session=S1",
                                        "/webapp/result.html"}));
}

TEST_F(WebContainerTest, failed_loads_show_the_error_view_by_the_network_state) {
    auto page = open(kBridgePage);
    struct Case {
        const char* name;
        std::int64_t code;
        bool online;
        std::optional<long> type;  // nothing: no error view
    };
    const std::vector<Case> cases = {
        {"cannot connect", net::kURLErrorCannotConnectToHost, true, QV_KT_ErrorView::kRequestFailed},
        {"an untrusted certificate", net::kURLErrorServerCertificateUntrusted, true, QV_KT_ErrorView::kRequestFailed},
        {"interrupted by a policy change", web::kWebKitErrorFrameLoadInterruptedByPolicyChange, true, std::nullopt},
        {"replaced by another load", net::kURLErrorCancelled, true, std::nullopt},
        {"offline", net::kURLErrorCannotConnectToHost, false, QV_KT_ErrorView::kNoNetwork},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same connection error gives two different views, kRequestFailed online and
        // kNoNetwork offline, so the state must be set before the load fails.
        ReachabilityManager::sharedInstance()->setStatus(c.online);
        page->refreshWebView(kMinePage);
        ASSERT_TRUE(web::WebViewDriver(page->webview()).failLoad(c.code));
        settle();
        ASSERT_EQ(errorViewShown(*page), c.type.has_value());
        if (c.type) {
            auto view = page->errorView();
            EXPECT_EQ(view->frame().origin.y, 64) << "below the bar";
            EXPECT_FALSE(view->refreshButton()->frame().isEmpty());
            // The empty frame is how the offline view leaves out its back button. The refresh
            // button has a frame in both kinds.
            EXPECT_EQ(view->backButton()->frame().isEmpty(), *c.type == QV_KT_ErrorView::kNoNetwork);
            // The view is hidden before the next case; otherwise the cases that expect no error
            // view would find this one still showing.
            view->hiddenPublicErrorView();
        }
    }

    // Retry loads the last page asked for; back closes the container.
    ReachabilityManager::sharedInstance()->setStatus(true);
    page->refreshWebView(kMinePage);
    ASSERT_TRUE(web::WebViewDriver(page->webview()).failLoad(net::kURLErrorCannotConnectToHost));
    settle();
    ASSERT_TRUE(errorViewShown(*page));
    EXPECT_EQ(page->currentRequestUrl(), kMinePage);
    ASSERT_TRUE(ui::TouchDriver::tap(*page->errorView()->refreshButton()));
    waitForPage(*page);
    EXPECT_EQ(page->webview()->pageTitle(), "我的服务");
    page->refreshWebView(kMinePage);
    ASSERT_TRUE(web::WebViewDriver(page->webview()).failLoad(net::kURLErrorCannotConnectToHost));
    settle();
    ASSERT_TRUE(ui::TouchDriver::tap(*page->errorView()->backButton()));
    finishTransitions();
    EXPECT_TRUE(page->backBool());
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(WebContainerTest, a_failed_time_request_shows_the_error_view_whose_retry_signs_the_page_again) {
    // Routed before opening, because the container asks for the time as soon as it appears.
    // Without a time there is no login to build, and the page is not requested unsigned.
    server.route("host.contentPlatform", "GET", "/timestamp.php", backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    auto page = open(kBridgePage);
    EXPECT_TRUE(requestsFor("/webapp/bridge.html").empty());
    ASSERT_TRUE(errorViewShown(*page)) << "not an empty page";
    EXPECT_FALSE(page->errorView()->backButton()->frame().isEmpty());

    // The time is one second later than the 1500000000 seen in the signed-login test, so finding
    // it in the login text shows that the retry asked again.
    server.route("host.contentPlatform", "GET", "/timestamp.php",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","time":"1500000001"})"));
    ASSERT_TRUE(ui::TouchDriver::tap(*page->errorView()->refreshButton()));
    waitForPage(*page);
    const auto targets = targetsFor("/webapp/bridge.html");
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_NE(loginTextIn(targets[0])->find("&time=1500000001&"), std::string::npos);
    EXPECT_EQ(page->webview()->pageTitle(), "城市服务");
}

TEST_F(WebContainerTest, a_time_reply_the_server_refuses_shows_its_message_and_loads_nothing) {
    // This reply arrives intact but carries a non-zero errorCode, so it counts as a refusal and
    // not as a failed load: its message goes into an alert and the error view stays away.
    server.route("host.contentPlatform", "GET", "/timestamp.php",
                 backend::Reply::json(R"({"errorCode":3,"errorMsg":"服务维护中"})"));
    auto page = open(kBridgePage);
    EXPECT_TRUE(requestsFor("/webapp/bridge.html").empty());
    auto alert = ui::query::findByText(window, "服务维护中");
    ASSERT_TRUE(alert);
    EXPECT_TRUE(ui::query::findByText(window, "提示"));
    EXPECT_FALSE(errorViewShown(*page));
}

TEST_F(WebContainerTest, a_dismissal_reaches_the_container_only_while_it_presents_something) {
    auto page = open(kBridgePage);
    page->dismissViewControllerAnimated(ui::Animated::Yes);
    finishTransitions();
    EXPECT_EQ(navigation->presentedViewController(), page) << "nothing presented over it: ignored";

    click(page, "广告");
    finishTransitions();
    ASSERT_TRUE(page->presentedViewController());
    // This time the advertisement's screen lies over the container, so the call closes that screen
    // and leaves the container presented.
    page->dismissViewControllerAnimated(ui::Animated::Yes);
    finishTransitions();
    EXPECT_FALSE(page->presentedViewController());
    EXPECT_EQ(navigation->presentedViewController(), page);
}

TEST_F(WebContainerTest, the_pages_alerts_are_the_applications_own) {
    auto page = open(kBridgePage);
    web::WebViewDriver driver(page->webview());
    driver.alert("已保存");
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "");
    EXPECT_EQ(alert->message, "已保存");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    // The page's prompt gets an empty text back, not the offered default, and no dialog is put up
    // for it.
    EXPECT_EQ(driver.prompt("名字", "默认"), "");
    EXPECT_FALSE(ui::AlertDriver::top());
}

TEST_F(WebContainerTest, the_container_showing_a_page) {
    signIn("42");
    auto page = open(kBridgePage);
    // The presentation must have come to rest first, or the picture could be taken in the middle
    // of a transition and differ from the stored one.
    finishTransitions();
    const auto result = render::snapshotScreen("web_container_page", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
