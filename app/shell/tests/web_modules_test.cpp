// The shell's web module screens against the local backend's pages: the
// health module's sign-in, leaving and failure rules, the public payment
// page, the application market, the game centre, the film page and the
// plain browser page.

#include <gtest/gtest.h>

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/frame/QV_KT_ErrorView.h"
#include "app/shell/ShellScreens.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/tests/shell_fixture.h"
#include "app/shell/web/ModulePages.h"
#include "app/shell/web/MutableOprationWebViewController.h"
#include "app/shell/web/WebModuleScreens.h"
#include "app/storage/QVDataSingleton.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/web/testing/WebViewDriver.h"

namespace {

// Runs the shell's web screens against page routes served by the test backend. Tests get a screen
// from present() or through HomePushModel, wait for its page, click links by their text, then
// check scripts, requests and whether the screen is still up. Addresses handed to the application
// for opening are caught in opened instead of leaving the test.
class WebModulesTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        shell_test::ShellTest::SetUp();
        registerShellScreens();
        ui::Application::shared().setURLOpener(
            [this](const std::string& url) {
                opened.push_back(url);
                return true;
            },
            [this](const std::string& url) { return url.rfind(openableScheme, 0) == 0; });
    }
    // The callbacks hold a pointer to this fixture, so they are replaced before the fixture is
    // torn down.
    void TearDown() override {
        ui::Application::shared().setURLOpener({});
        shell_test::ShellTest::TearDown();
    }

    // Presents the screen of the table over a presenter, as the dispatcher
    // does with a module's screen, and waits for its first page.
    template <class Screen>
    std::shared_ptr<Screen> present(const std::string& className, base::Dictionary properties = {}) {
        openPresenter();
        // The cast gives null both when the table makes nothing and when it makes a screen of
        // another class. The properties are handed over before presentation, so the screen has its
        // address when its view comes up.
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenTable::makeScreen(className, properties));
        EXPECT_NE(screen, nullptr);
        presenter->presentViewController(screen, ui::Animated::No);
        settle();
        return screen;
    }
    // Looks only at what is presented over the navigation controller. Where a dismissal is still
    // under way, call finishTransitions() first.
    bool stillPresented() const { return navigation->presentedViewController() != nullptr; }
    // The path is appended as it stands, so it needs its leading slash, as in "/page2.html".
    static std::string healthPage(const std::string& path) {
        return ServerSettings::value(ServerSettings::kHealthHost) + path;
    }

    // Addresses in the order they were opened, so back() is the latest.
    std::vector<std::string> opened;
    // The default matches no link used here, so app links take their fallback until a test sets
    // another scheme.
    std::string openableScheme = "none://";
};

// ---- the health module ----

TEST_F(WebModulesTest, TheHealthModuleSignsItsPageInAndRunsUnloadFixBeforeLeavingIt) {
    signIn("42");
    // The apostrophe in the nickname is deliberate: the login script has to carry it as \' or the
    // JavaScript string would end early. Signing in and writing the file both come before the
    // click that builds the script.
    ASSERT_TRUE(InforResource::writePersonalInfoFile(
        base::Dictionary{{"userId", "42"}, {"username", "13800000000"}, {"nickname", "小王's"}}));
    auto health = present<MutableOprationWebViewController>(
        "MutableOprationWebViewController", base::Dictionary{{"requestUrl", healthPage("/")}});
    auto page = health->webview();
    waitForLoad(page);
    // The module's agent is registered after its own page's web view is
    // made: it is for the web views made afterwards.
    EXPECT_NE(page->userAgent(), MutableOprationWebViewController::kUserAgent);
    // The module's agent reaches later web views through the standard user defaults, which is why
    // the page already made above does not have it.
    EXPECT_EQ(fnd::UserDefaults::standardUserDefaults()->stringForKey("UserAgent"),
              std::optional<std::string>(MutableOprationWebViewController::kUserAgent));
    EXPECT_TRUE(health->navBarView()->isHidden());
    // With the bar hidden the page starts at 20; with navType 1 the bar shows and the page starts
    // at 64.
    EXPECT_EQ(page->frame().origin.y, 20);
    EXPECT_FALSE(health->progress()->isShowing());

    // The click is answered by running a script in the current page. The title stays the same
    // because the navigation itself is refused.
    click(page, "登录");
    EXPECT_EQ(page->evaluatedScripts().back(),
              R"(clientLogin('norvektHealth','qtrwz#8!mvkpu3!yx','42','小王\'s');)");
    EXPECT_EQ(page->pageTitle(), "健康服务");  // the login page itself never loads

    click(page, "健康档案");
    EXPECT_EQ(page->pageTitle(), "健康档案");
    EXPECT_EQ(health->currentRequestUrl(), healthPage("/page2.html"));
    // Before the first page and before the second one; not for the refused login.
    EXPECT_EQ(std::count(page->evaluatedScripts().begin(), page->evaluatedScripts().end(), "unload_fix()"), 2);

    click(page, "关闭");
    // Leaving through the page's own close link sets the same flag that makes later load failures
    // go unnoticed.
    EXPECT_TRUE(health->backBool());
    EXPECT_FALSE(stillPresented());
}

// The login click is remembered in lognBool while the sign-in screen is up. When the health screen
// appears again with a user present, it runs the login script and clears the flag, so the person
// need not click again.
TEST_F(WebModulesTest, WithoutAUserTheHealthModuleOpensSignInAndSignsThePageInOnComingBack) {
    auto health = present<MutableOprationWebViewController>(
        "MutableOprationWebViewController", base::Dictionary{{"requestUrl", healthPage("/")}});
    auto page = health->webview();
    waitForLoad(page);
    click(page, "登录");
    EXPECT_TRUE(health->lognBool());
    // Sign-in comes up inside a navigation controller of its own, so its screen is the front of
    // that stack and not the presented controller itself.
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(health->presentedViewController());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<NewLoginViewController>(stack->viewControllers().front()), nullptr);

    // Stands in for a completed sign-in while the sign-in screen is still up; the dismissal that
    // follows makes the health screen notice it. No nickname is stored in this test, so the
    // script's last argument is expected to be ''.
    signIn("77", "13900000000");
    health->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    EXPECT_FALSE(health->lognBool());
    EXPECT_EQ(page->evaluatedScripts().back(), "clientLogin('norvektHealth','qtrwz#8!mvkpu3!yx','77','');");
}

TEST_F(WebModulesTest, AFailedHealthPageShowsTheBarAndTheErrorViewWhoseRetryLoadsAgain) {
    server.route("host.health", "GET", "/", backend::Reply::html("", 500));
    auto health = present<MutableOprationWebViewController>(
        "MutableOprationWebViewController", base::Dictionary{{"requestUrl", healthPage("/broken")}});
    waitForLoad(health->webview());
    // The backend answers an unknown page with 404: the page loads; a
    // connection that fails is what the error view is for.
    health->didFailLoadWithError(*health->webview(), fnd::Error(std::string(net::kURLErrorDomain), -1004));
    EXPECT_FALSE(health->navBarView()->isHidden());
    ASSERT_NE(health->errorView(), nullptr);
    // Counted after the first load, so the difference of one belongs to the retry alone.
    const auto before = requestsFor("/broken").size();
    // Sends the retry action to the screen by name, without going through a tap on the error view.
    health->performAction(MutableOprationWebViewController::kRetryAction, base::Value());
    waitForLoad(health->webview());
    EXPECT_EQ(requestsFor("/broken").size(), before + 1);
}

TEST_F(WebModulesTest, AHealthFailureWithCode102OnlyShowsTheBarAndOneWhileClosingShowsNothing) {
    auto health = present<MutableOprationWebViewController>(
        "MutableOprationWebViewController", base::Dictionary{{"requestUrl", healthPage("/")}});
    waitForLoad(health->webview());
    // Must hold first, or seeing the bar after the failure would prove nothing. The same check is
    // repeated before the closing part.
    ASSERT_TRUE(health->navBarView()->isHidden());

    // Network up, code 102: the bar comes up so the person can leave, no error view.
    health->didFailLoadWithError(*health->webview(), fnd::Error(std::string("WebKitErrorDomain"), 102));
    EXPECT_FALSE(health->navBarView()->isHidden());
    EXPECT_EQ(health->errorView(), nullptr);
    // The next page that loads hides it again (navigation type 0).
    health->errorRefreshCurrentRequest();
    waitForLoad(health->webview());
    ASSERT_TRUE(health->navBarView()->isHidden());

    // Closing: a failure changes nothing at all.
    health->backButtonPressed();
    finishTransitions();
    health->didFailLoadWithError(*health->webview(), fnd::Error(std::string(net::kURLErrorDomain), -1004));
    EXPECT_TRUE(health->navBarView()->isHidden());
    EXPECT_EQ(health->errorView(), nullptr);
}

TEST_F(WebModulesTest, WithNavTypeOneTheHealthPageSitsBelowItsBar) {
    auto health = present<MutableOprationWebViewController>(
        "MutableOprationWebViewController",
        base::Dictionary{{"requestUrl", healthPage("/")}, {"navType", std::int64_t{1}}});
    waitForLoad(health->webview());
    EXPECT_FALSE(health->navBarView()->isHidden());
    EXPECT_EQ(health->webview()->frame().origin.y, 64);
    const auto result = render::snapshotScreen("health_page_with_bar", shell_test::shellGoldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
    // Sends the touch event to the button itself, so the wiring from the bar to the closing action
    // is covered as well.
    ui::query::find<ui::Button>(health->navBarView(), "back")->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    finishTransitions();
    EXPECT_FALSE(stillPresented());
}

TEST_F(WebModulesTest, TheClientLoginGoesOnlyToHealthPagesAsTextLiterals) {
    const std::string host = ServerSettings::value(ServerSettings::kHealthHost);
    // An empty script means the address is not a health page. The second address begins with the
    // full text of the health host but continues into a longer host name, so a plain prefix
    // comparison would accept it wrongly.
    EXPECT_EQ(MutableOprationWebViewController::clientLoginScript("http://evil.test/login", "1", "a"), "");
    EXPECT_EQ(MutableOprationWebViewController::clientLoginScript(host + ".evil.test/", "1", "a"), "");
    EXPECT_NE(MutableOprationWebViewController::clientLoginScript(host + "/page2.html", "1", "a"), "");

    const std::vector<std::pair<std::string, std::string>> literals = {
        {"plain", "'plain'"},
        {"it's", R"('it\'s')"},
        {R"(a\b)", R"('a\\b')"},
        {"two\nlines\r", R"('two\nlines\r')"},
        {"sep\u2028par\u2029", R"('sep\u2028par\u2029')"},
        {"</script><script>x()", R"('<\/script><script>x()')"},
    };
    for (const auto& [text, literal] : literals) EXPECT_EQ(module_pages::javaScriptLiteral(text), literal) << text;
}

// ---- the other modules ----

TEST_F(WebModulesTest, ThePublicPaymentPageShowsItsBarAndClosesOnCloseHtml) {
    signIn("42");
    openPresenter();
    // Goes through the dispatcher, which needs the presenter already open. Unlike present(), this
    // route wraps the screen in a navigation controller, hence the cast to a stack and its front.
    HomePushModel::pushNextControllerWithDic(base::Dictionary{{"opentype", "0"}, {"openlink", "fuelGas"}}, presenter);
    finishTransitions();
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_NE(stack, nullptr);
    auto gas = std::dynamic_pointer_cast<PublicWebViewController>(stack->viewControllers().front());
    ASSERT_NE(gas, nullptr);
    waitForLoad(gas->webview());
    ASSERT_NE(gas->navBarView(), nullptr);
    EXPECT_FALSE(gas->navBarView()->isHidden());
    EXPECT_EQ(gas->webview()->frame().origin.y, 64);
    EXPECT_EQ(gas->webview()->pageTitle(), "燃气缴费");

    click(gas->webview(), "完成");
    EXPECT_FALSE(stillPresented());
    // The screen closes on seeing the address of the close page; no request for it reaches the
    // backend.
    EXPECT_TRUE(requestsFor("/pay/umspay/close.html").empty());
}

TEST_F(WebModulesTest, TheMarketClosesOnTheBridgesCloseAction) {
    openPresenter();
    HomePushModel::pushNextControllerWithDic(base::Dictionary{{"opentype", "0"}, {"openlink", "yingyong"}}, presenter);
    finishTransitions();
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_NE(stack, nullptr);
    auto market = std::dynamic_pointer_cast<QVYingYongViewController>(stack->viewControllers().front());
    ASSERT_NE(market, nullptr);
    waitForLoad(market->webview());
    EXPECT_EQ(market->webview()->pageTitle(), "应用市场");
    EXPECT_FALSE(market->waitingIndicator()->isAnimating());
    // The page asks to be closed through the bridge, and the screen dismisses itself in answer.
    click(market->webview(), "关闭");
    EXPECT_FALSE(stillPresented());
}

TEST_F(WebModulesTest, TheGameCentreRebuildsItsAddressAtEachAppearanceAndOpensAppLinks) {
    // Set before the screen is presented, since the address is built as it appears. The ampersand
    // has to arrive as %26, otherwise "tok&en" would split into a token "tok" and a separate
    // parameter.
    QVDataSingleton::getInstance().setGameCenterToken(std::string("tok&en"));
    auto game = present<GameCenterWebViewController>("GameCenterWebViewController");
    waitForLoad(game->webview());
    EXPECT_EQ(game->webview()->pageTitle(), "游戏中心");
    // Only fragments are compared; the values between and after them are not fixed by this test.
    EXPECT_NE(game->link().find("index.php?cid=15&device_token="), std::string::npos);
    EXPECT_NE(game->link().find("&token=tok%26en&ver="), std::string::npos);
    const auto result = render::snapshotScreen("game_centre", shell_test::shellGoldenOptions());
    EXPECT_TRUE(result.passed) << result.message;

    // Not openable: the fallback page, which the link policy allows.
    click(game->webview(), "斗地主");
    EXPECT_EQ(opened, std::vector<std::string>{"http://apps.store.test/poker"});
    // The same link is now openable, so the app address is opened and not the fallback. The page
    // keeps its title either way, because an app link does not navigate it.
    openableScheme = "poker://";
    click(game->webview(), "斗地主");
    EXPECT_EQ(opened.back(), "poker://poker");
    EXPECT_EQ(game->webview()->pageTitle(), "游戏中心");

    // Coming back from a screen over it loads the address again.
    const auto loads = requestsFor("/webapp/iosgame/index.php").size();
    // Any screen put over the game and dismissed again makes it reappear. The count taken just
    // before shows that this causes exactly one new load.
    game->presentViewController(ui::ViewController::create(), ui::Animated::No);
    finishTransitions();
    game->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    waitForLoad(game->webview());
    EXPECT_EQ(requestsFor("/webapp/iosgame/index.php").size(), loads + 1);

    const std::vector<std::pair<std::string, std::string>> links = {
        {"qvgame://poker-http%3A%2F%2Fa.test%2Fx", "poker|http://a.test/x"},
        {"qvgame://weiqi-", "weiqi|"},
        {"qvgame://nodash", "none"},
        {"http://a.test/", "none"},
    };
    for (const auto& [address, expected] : links) {
        const auto link = GameCenterWebViewController::parseAppLink(address);
        EXPECT_EQ(link ? link->scheme + "|" + link->fallback : "none", expected) << address;
    }
}

TEST_F(WebModulesTest, TheFilmPageNamesTheServiceCityAndBackAlwaysCloses) {
    auto film = present<QVFilmViewController>("QVFilmViewController");
    waitForLoad(film->webview());
    EXPECT_EQ(film->webview()->pageTitle(), "看电影");
    const std::string address = QVFilmViewController::filmAddress();
    EXPECT_NE(address.find("/movie_home.html?utm_source="), std::string::npos);
    // The city name is compared in its percent-encoded UTF-8 form, as it must stand in a query.
    EXPECT_NE(address.find("&cityCode=330200&cityName=%E5%AE%81%E6%B3%A2"), std::string::npos);
    film->titleBarView()->backButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    finishTransitions();
    EXPECT_FALSE(stillPresented());
}

TEST_F(WebModulesTest, TheBrowserPageTakesItsPageToolbarAndIndicatorFromItsInterfaceFile) {
    for (const auto& profile : {ui::DeviceProfile::iPhone35Inch(), ui::DeviceProfile::iPhone4Inch()}) {
        // Holds for one pass of the loop, so creation, both loads of the file and the final
        // settle() run under the same device.
        ui::ScopedDeviceProfile device(profile);
        auto browser = ShowWebViewController::create();
        browser->setWebViewURL(healthPage("/"));
        // Without an interface name the file is looked up under the class name.
        const std::string file = browser->nibName().empty() ? browser->className() : browser->nibName();
        ASSERT_TRUE(ui::NibRegistry::contains(file)) << file;

        // Loading the file with an owner wires the owner's outlets to its views.
        auto objects = ui::NibRegistry::loadNibNamed(file, browser.get());
        // The file has a single top-level view. This must hold before front() is used as the
        // parent of the outlets.
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(browser->otherWebView()->superview(), objects.front());
        EXPECT_EQ(browser->activityIndicatorView()->superview(), objects.front());
        EXPECT_EQ(browser->goBackButton()->superview(), browser->goForwardButton()->superview());

        // The screen's view is the file's; loaded again, it has new views of its own.
        auto first = browser->view();
        auto firstPage = browser->otherWebView();
        EXPECT_EQ(firstPage->superview(), first);
        EXPECT_TRUE(browser->activityIndicatorView()->isAnimating());
        // The outlets now have to be filled again by the next view() call, so page and buttons
        // must be fetched anew from the browser and not kept from before.
        browser->didReceiveMemoryWarning();  // off screen: the view is let go
        auto second = browser->view();
        EXPECT_NE(second, first);
        EXPECT_NE(browser->otherWebView(), firstPage);
        EXPECT_EQ(browser->otherWebView()->superview(), second);
        // The buttons sit in a toolbar inside the view, hence two steps up.
        EXPECT_EQ(browser->goBackButton()->superview()->superview(), second);
        EXPECT_TRUE(browser->activityIndicatorView()->isAnimating());
        // The address set before the first load survives the dropped view and is requested again
        // by the new page.
        ASSERT_TRUE(browser->otherWebView()->request().has_value());
        settle();
    }
}

TEST_F(WebModulesTest, TheBrowserPageEnablesBackAndForwardAsItsHistoryAllows) {
    // The page keeps its interface name: the tall one on a 568-point screen.
    for (const auto& [profile, expected] :
         {std::pair{ui::DeviceProfile::iPhone35Inch(), "ShowWebViewController"},
          std::pair{ui::DeviceProfile::iPhone4Inch(), "ShowWebNextViewController"}}) {
        ui::ScopedDeviceProfile device(profile);
        // Both devices ask for the same name; the swap to the tall file is already visible right
        // after creation, before any view is loaded.
        EXPECT_EQ(ShowWebViewController::create("ShowWebViewController")->nibName(), expected);
    }
    auto browser = present<ShowWebViewController>(
        "ShowWebViewController", base::Dictionary{{"webViewURL", healthPage("/")}});
    auto page = browser->otherWebView();
    waitForLoad(page);
    EXPECT_FALSE(browser->activityIndicatorView()->isAnimating());
    // The first page has nothing behind it. Following a link enables back, and going back again
    // swaps the two: back off, forward on.
    EXPECT_FALSE(browser->goBackButton()->isEnabled());
    click(page, "健康档案");
    EXPECT_TRUE(browser->goBackButton()->isEnabled());
    EXPECT_FALSE(browser->goForwardButton()->isEnabled());
    // Steps back in the page's history and leaves the screen up, while backButton() further down
    // closes the screen.
    browser->webGoBackButton();
    waitForLoad(page);
    EXPECT_FALSE(browser->goBackButton()->isEnabled());
    EXPECT_TRUE(browser->goForwardButton()->isEnabled());
    browser->backButton();
    finishTransitions();
    EXPECT_FALSE(stillPresented());
}

}  // namespace
