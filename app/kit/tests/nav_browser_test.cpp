// The in-app browser: titles by page, the toolbar before, during and after a
// page load from the local backend, history buttons, page views, leaving,
// and one golden picture.

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/BrwWebViewController.h"
#include "app/kit/tests/nav_fixture.h"
#include "backend/testing/ReplyGate.h"
#include "platform/net/URLError.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Label.h"
#include "platform/web/testing/WebViewDriver.h"

namespace nav_test {
namespace {

// Drives the in-app browser inside a navigation controller, with the local backend answering the
// web view's requests. SetUp routes two linked pages, pushBrowser puts a browser on the window,
// and the tests then run the loop until the web view, the titles or the activity indicator reach
// the expected state. To look at a load in progress, a test holds the reply behind a gate and
// opens it later. Toolbars are compared as lists of short words made by toolbarShape.
const char* kRecovery = "http://old.quvimarsk.test/ucenter/user/sendverify";

// home and navigation are null until pushBrowser fills them, and each later call replaces them.
// Tests use them to pop, to present and to read the bars.
class NavBrowserTest : public NavTest {
protected:
    void SetUp() override {
        // The base starts the backend and maps the hosts to its port, so it must run before the
        // pages are used.
        NavTest::SetUp();
        // The role has to be the one that serves the host in kRecovery. The link names a path
        // only, so it stays on that host and reaches the second route.
        page("host.old", "/ucenter/user/sendverify", "Password recovery",
             "<p>Enter your phone number</p><a href=\"/ucenter/user/step2\">next</a>");
        page("host.old", "/ucenter/user/step2", "Step two", "<p>Enter the code</p>");
    }

    // The browser on top of a navigation controller that is the window's root.
    std::shared_ptr<BrwWebViewController> pushBrowser(int page, const std::string& address = kRecovery) {
        // A plain root under the browser gives the back button somewhere to return to, and a test
        // can compare the top screen with it.
        home = ui::ViewController::create();
        navigation = ui::NavigationController::create(home);
        window->setRootViewController(navigation);
        auto browser = BrwWebViewController::initWithAddress(address);
        // The page kind goes in before the push, because the push can build the view and the title
        // is chosen from the kind.
        browser->setIs_come_where(page);
        // Without animation the browser has appeared by the time the push returns, so callers can
        // read page views and bar colours at once.
        navigation->pushViewController(browser, ui::Animated::No);
        return browser;
    }

    // Not loading is too weak a sign alone: right after a click the old page may still be there,
    // idle, under its old title. The wanted title rules that out, and the item's title shows that
    // the controller has taken it over. Callers assert on the result, since a page that never
    // comes gives false.
    bool waitForPage(const std::shared_ptr<BrwWebViewController>& browser, const std::string& title) {
        return loop.runUntil([&] {
            return !browser->mainWebView()->isLoading() && browser->mainWebView()->pageTitle() == title &&
                   browser->navigationItem()->title() == title;
        });
    }

    // Turns the items into words so that a mismatch reads easily. Items without a system kind are
    // the history arrows, shown with their enabled state. An idle page without history gives
    // fixed, arrow(off), flex, arrow(off), flex, refresh, flex, so index 5 is the place where
    // refresh and stop change over.
    static std::vector<std::string> toolbarShape(const BrwWebViewController& browser) {
        std::vector<std::string> shape;
        for (const auto& item : browser.toolbarItems()) {
            if (auto system = item->systemItem()) {
                switch (*system) {
                    case ui::BarButtonSystemItem::FixedSpace: shape.push_back("fixed"); break;
                    case ui::BarButtonSystemItem::FlexibleSpace: shape.push_back("flex"); break;
                    case ui::BarButtonSystemItem::Refresh: shape.push_back("refresh"); break;
                    case ui::BarButtonSystemItem::Stop: shape.push_back("stop"); break;
                    // An unexpected system item still takes a place in the list, so the later
                    // indexes do not shift and the comparison fails visibly.
                    default: shape.push_back("system");
                }
            } else {
                shape.push_back(item->isEnabled() ? "arrow" : "arrow(off)");
            }
        }
        return shape;
    }

    // The indicator belongs to the application, not to a browser, so it can still be asked after
    // the browser is gone.
    static bool indicatorOn() { return ui::Application::shared().isNetworkActivityIndicatorVisible(); }

    ui::ViewControllerPtr home;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(NavBrowserTest, the_title_comes_from_the_page_kind) {
    // Kind 0 expects the same title as kind 6.
    for (auto [page, title] : {std::pair{1, "产品公告"}, std::pair{2, "找回密码"}, std::pair{3, "阅读条款"},
                               std::pair{6, "车险计算"}, std::pair{0, "车险计算"}}) {
        auto browser = BrwWebViewController::initWithAddress(kRecovery);
        browser->setIs_come_where(page);
        // Asking for the view builds it, and the title label must exist right after. No navigation
        // controller is involved, so the title may not depend on one.
        browser->view();
        auto label = std::dynamic_pointer_cast<ui::Label>(browser->navigationItem()->titleView());
        ASSERT_TRUE(label) << page;
        EXPECT_EQ(label->text(), title) << page;
        EXPECT_FALSE(label->shadowColor().has_value());
    }
}

TEST_F(NavBrowserTest, the_toolbar_shows_stop_while_a_backend_page_loads_and_refresh_after) {
    backend::testing::ReplyGate gate;
    // Takes the place of the route from SetUp for the same path. The handler waits until the gate
    // opens, which keeps the page loading for as long as the checks need.
    server.handle("host.old", "GET", "/ucenter/user/sendverify", [future = gate.future()](const backend::RecordedRequest&) {
        future.wait();
        return backend::Reply::html("<html><head><title>Password recovery</title></head><body>"
                                    "<a href=\"/ucenter/user/step2\">next</a></body></html>");
    });
    auto browser = pushBrowser(2);
    EXPECT_EQ(browser->availableActions(), 3u);

    // Before the load starts: the toolbar of an idle page, shown on a phone.
    EXPECT_FALSE(navigation->isToolbarHidden());
    EXPECT_EQ(navigation->toolbar()->tintColor(), ui::Color::rgb255(88, 120, 201));
    EXPECT_EQ(navigation->navigationBar()->tintColor(), ui::Color::rgb255(88, 120, 201));

    // During the load.
    ASSERT_TRUE(loop.runUntil([&] { return indicatorOn(); }));
    EXPECT_EQ(toolbarShape(*browser),
              (std::vector<std::string>{"fixed", "arrow(off)", "flex", "arrow(off)", "flex", "stop", "flex"}));
    EXPECT_EQ(browser->toolbarItems().front()->width(), 45);
    // Compares the items themselves, not their shape: the bar must show the very items the browser
    // holds now.
    EXPECT_EQ(navigation->toolbar()->items(), browser->toolbarItems());

    // After it.
    gate.open();
    ASSERT_TRUE(waitForPage(browser, "Password recovery"));
    EXPECT_FALSE(indicatorOn());
    EXPECT_EQ(toolbarShape(*browser),
              (std::vector<std::string>{"fixed", "arrow(off)", "flex", "arrow(off)", "flex", "refresh", "flex"}));
    // The bar keeps the title of the page kind in front of the item's title.
    auto label = std::dynamic_pointer_cast<ui::Label>(browser->navigationItem()->titleView());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "找回密码");
    // Two titles live side by side here: waitForPage has already required the page's own title on
    // the navigation item, while the controller and the label keep the title of the kind.
    EXPECT_EQ(browser->title(), "找回密码");
}

TEST_F(NavBrowserTest, following_a_link_enables_back_and_going_back_enables_forward) {
    auto browser = pushBrowser(2);
    ASSERT_TRUE(waitForPage(browser, "Password recovery"));
    EXPECT_FALSE(browser->backBarButtonItem()->isEnabled());
    EXPECT_FALSE(browser->forwardBarButtonItem()->isEnabled());

    // The driver finds the link by its text, so "next" must match the body given in SetUp.
    web::WebViewDriver page(browser->mainWebView());
    ASSERT_TRUE(page.clickLink("next"));
    ASSERT_TRUE(waitForPage(browser, "Step two"));
    EXPECT_TRUE(browser->backBarButtonItem()->isEnabled());
    EXPECT_FALSE(browser->forwardBarButtonItem()->isEnabled());

    // Sending the item's action, instead of telling the web view to go back, also tests that the
    // button is wired to the history.
    browser->backBarButtonItem()->sendAction();
    ASSERT_TRUE(waitForPage(browser, "Password recovery"));
    // Back at the first of two entries: nothing lies behind it and one page lies ahead.
    EXPECT_FALSE(browser->backBarButtonItem()->isEnabled());
    EXPECT_TRUE(browser->forwardBarButtonItem()->isEnabled());

    browser->forwardBarButtonItem()->sendAction();
    ASSERT_TRUE(waitForPage(browser, "Step two"));
    EXPECT_TRUE(browser->backBarButtonItem()->isEnabled());
}

TEST_F(NavBrowserTest, a_failed_load_and_stop_end_the_activity_and_bring_back_refresh) {
    backend::testing::ReplyGate gate;
    server.handle("host.old", "GET", "/slow", [future = gate.future()](const backend::RecordedRequest&) {
        future.wait();
        return backend::Reply::html("<html><head><title>Slow</title></head></html>");
    });
    auto browser = pushBrowser(1, "http://old.quvimarsk.test/slow");
    // The failure below needs a load in progress, so the test waits for its start first.
    ASSERT_TRUE(loop.runUntil([&] { return indicatorOn(); }));
    web::WebViewDriver(browser->mainWebView()).failLoad(net::kURLErrorNotConnectedToInternet);
    ASSERT_TRUE(loop.runUntil([&] { return !indicatorOn(); }));
    EXPECT_EQ(toolbarShape(*browser)[5], "refresh");

    // The gate is still closed, so this second load hangs too and leaves time to press stop.
    browser->mainWebView()->loadRequest(net::URLRequest(net::URL::withString("http://old.quvimarsk.test/slow")));
    ASSERT_TRUE(loop.runUntil([&] { return indicatorOn(); }));
    EXPECT_EQ(toolbarShape(*browser)[5], "stop");
    browser->stopBarButtonItem()->sendAction();
    // The loop does not run between the action and these checks, so stop must switch the indicator
    // and the toolbar before it returns.
    EXPECT_FALSE(indicatorOn());
    EXPECT_EQ(toolbarShape(*browser)[5], "refresh");
    // Lets the held handlers return before the fixture takes the server down.
    gate.open();
}

TEST_F(NavBrowserTest, an_address_that_is_no_url_gives_an_empty_page) {
    auto browser = pushBrowser(3, "not a url");
    EXPECT_FALSE(browser->URL().has_value());
    // If no load was ever started, the condition holds at once.
    ASSERT_TRUE(loop.runUntil([&] { return !browser->mainWebView()->isLoading(); }));
    EXPECT_EQ(browser->mainWebView()->pageURL(), "");
    EXPECT_EQ(toolbarShape(*browser)[5], "refresh");
}

TEST_F(NavBrowserTest, page_views_and_the_toolbar_follow_appearance) {
    auto browser = pushBrowser(2);
    EXPECT_EQ(sdk::AppAnalytics::openPages(), (std::vector<std::string>{"BrwWebViewController"}));
    navigation->popViewControllerAnimated(ui::Animated::No);
    EXPECT_TRUE(sdk::AppAnalytics::openPages().empty());
    EXPECT_TRUE(navigation->isToolbarHidden());
    auto records = sdk::AppAnalytics::records();
    // One begin and one end. The test still holds the browser after the pop, so the end comes from
    // disappearing and not from destruction.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].kind, "pageEnd");
    EXPECT_EQ(records[1].name, "BrwWebViewController");
}

TEST_F(NavBrowserTest, the_back_button_pops_or_dismisses_by_select_bool_and_restores_the_bar_colour) {
    auto pushed = pushBrowser(2);
    loop.settle();
    auto back = std::dynamic_pointer_cast<ui::Button>(pushed->navigationItem()->leftBarButtonItem()->customView());
    ASSERT_TRUE(back);
    ASSERT_TRUE(ui::TouchDriver::tap(*back));
    // The clock is virtual, so a transition ends only when the test moves the time on.
    loop.advance(ui::NavigationController::kTransitionDuration);
    EXPECT_EQ(navigation->topViewController(), home);
    // Leaving must replace the browser's own 88, 120, 201 with this colour.
    EXPECT_EQ(navigation->navigationBar()->tintColor(), ui::Color::rgb255(87, 189, 235));

    // Presented modally inside a navigation controller of its own.
    auto browser = BrwWebViewController::initWithAddress(kRecovery);
    browser->setIs_come_where(3);
    // The first browser left this flag alone and was popped. This one is the root of its own
    // controller, with nothing under it to pop to, so it has to be dismissed.
    browser->setSelectBool(true);
    auto modal = ui::NavigationController::create(browser);
    home->presentViewController(modal, ui::Animated::No);
    // home presents, but the controller that contains it is the one that reports the modal screen.
    ASSERT_EQ(navigation->presentedViewController(), modal);
    browser->backPressed();
    loop.advance(0.5);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(NavBrowserTest, below_system_7_leaving_puts_the_house_bar_image_back) {
    // The version must change before the browser is built, since its bar set-up depends on it.
    useDevice(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    auto browser = pushBrowser(2);
    EXPECT_FALSE(navigation->navigationBar()->tintColor().has_value());
    browser->backPressed();
    auto background = navigation->navigationBar()->backgroundImage(ui::BarMetrics::Default);
    ASSERT_TRUE(background);
    EXPECT_NE(background->name().find("Public-NarBar-Image"), std::string::npos);
}

TEST_F(NavBrowserTest, an_unloaded_view_forgets_the_web_view_and_items_and_the_next_view_loads_the_page_again) {
    auto browser = pushBrowser(2);
    ASSERT_TRUE(waitForPage(browser, "Password recovery"));
    const auto oldPage = browser->mainWebView();
    ASSERT_EQ(browser->toolbarItems().size(), 7u);
    const auto oldBack = browser->toolbarItems()[1];

    // Covered by another screen, the browser's view goes at a memory warning.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    // The push has to be finished, so that the browser is really covered when the warning comes.
    ASSERT_TRUE(loop.settle());
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(browser->isViewLoaded());
    EXPECT_FALSE(browser->mainWebView());

    // Showing the browser again builds a new view, and with it a new web view that requests the
    // address afresh.
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(browser->mainWebView());
    EXPECT_NE(browser->mainWebView(), oldPage);
    ASSERT_TRUE(waitForPage(browser, "Password recovery"));
    ASSERT_EQ(browser->toolbarItems().size(), 7u);
    EXPECT_NE(browser->toolbarItems()[1], oldBack) << "the items are made again";
    // The new web view starts without history, so both arrows are off again.
    EXPECT_EQ(toolbarShape(*browser),
              (std::vector<std::string>{"fixed", "arrow(off)", "flex", "arrow(off)", "flex", "refresh", "flex"}));
}

TEST_F(NavBrowserTest, a_browser_that_goes_away_turns_the_indicator_off_and_drops_late_events) {
    backend::testing::ReplyGate gate;
    server.handle("host.old", "GET", "/slow", [future = gate.future()](const backend::RecordedRequest&) {
        future.wait();
        return backend::Reply::html("<html><head><title>Slow</title></head></html>");
    });
    auto browser = pushBrowser(1, "http://old.quvimarsk.test/slow");
    ASSERT_TRUE(loop.runUntil([&] { return indicatorOn(); }));
    std::weak_ptr<BrwWebViewController> weak = browser;
    // Keeps the web view alive beyond its controller, so that the late reply still has a view to
    // arrive at.
    auto webView = browser->mainWebView();
    navigation->popViewControllerAnimated(ui::Animated::No);
    // The pop dropped the navigation controller's reference and this drops the test's. If the weak
    // pointer did not expire now, something such as a handler or an item would be keeping the
    // browser alive.
    browser.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(indicatorOn());
    // The reply arrives only now, when the controller is gone. Its events must neither reach the
    // dead browser nor switch the indicator on again.
    gate.open();
    loop.settle();
    EXPECT_FALSE(indicatorOn());
}

TEST_F(NavBrowserTest, golden_browser_after_a_page_load) {
    // Installed before the push so that the picture has the house bar. The fixture's destructor
    // takes it out again.
    NavigationBarBackground::install();
    auto browser = pushBrowser(3);
    ASSERT_TRUE(waitForPage(browser, "Password recovery"));
    // waitForPage returns as soon as the titles match, so work still pending gets its turn before
    // the picture is taken.
    loop.settle();
    auto result = render::snapshotScreen("nav_browser", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
}  // namespace nav_test
