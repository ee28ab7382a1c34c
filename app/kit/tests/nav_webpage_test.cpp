// The web page screens: the signed link, the page kinds and their bars, the
// link filter (App Store, hand-off, login), the HUD, page views, leaving,
// the base-screen web page, the web view utilities, and one golden picture.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/nav/LoadingNextViewController.h"
#include "app/kit/nav/QVWebLoadingViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/WebLinkPolicy.h"
#include "app/kit/nav/WebViewVekTaUtilities.h"
#include "app/kit/tests/nav_fixture.h"
#include "platform/net/URLError.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/web/testing/WebViewDriver.h"

namespace nav_test {
namespace {

// The sign values the tests expect after uid=42 and after uid=0. They are written out as literals,
// so the expectations don't depend on the hashing code under test.
const std::string kMd5Of42 = "a1d0c6e83f027327d8461063f4ac58a6";
const std::string kMd5Of0 = "cfcd208495d565ef66e7dff9f98764da";

std::string imageNameOf(const ui::ImagePtr& image) {
    if (!image) return "";
    std::string name = std::filesystem::path(image->name()).stem().string();
    if (auto at = name.find('@'); at != std::string::npos) name.erase(at);
    return name;
}

// Fixture for the page screens. It serves two small pages and one store page from the local
// backend, and keeps the home screen and the navigation controller as members so that tests can
// pop back to them.
class NavWebPageTest : public NavTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the page and route registrations below use
        // what it prepares.
        NavTest::SetUp();
        // The anchors cover the forms the link filter tells apart: the login address, a target
        // carried behind "http:/#" for handing off, and a plain App Store address. Tests click
        // them by their visible text, so changing a caption here breaks those clicks.
        page("host.new", "/module/tips", "Tips", "<p>Today's tips</p>"
             "<p><a href=\"http://login\">登录</a></p>"
             "<p><a href=\"http:/#https://apps.store.test/app/id1\">store</a></p>"
             "<p><a href=\"http:/#qvgame://start\">game</a></p>"
             "<p><a href=\"http://apps.store.test/app/id2\">store page</a></p>");
        page("host.new", "/module/other", "Other", "<p>Other</p>");
        server.route("url.appStorePrefix", "GET", "/app/id2", backend::Reply::html("<title>Store</title>"));
    }

    // The page screen pushed above a home screen in the window's navigation controller.
    std::shared_ptr<LoadingNextViewController> pushPage(const std::string& differ,
                                                        const std::optional<std::string>& link,
                                                        std::optional<net::URLRequest> request = std::nullopt) {
        // The page screen needs something beneath it, or popping it in the leaving tests would
        // have nowhere to go.
        home = ui::ViewController::create();
        navigation = ui::NavigationController::create(home);
        window->setRootViewController(navigation);
        auto screen = LoadingNextViewController::create();
        // The kind, link and request are all set before the push, since the tests expect the bar
        // and the HUD to be right as soon as this helper returns, without running the loop.
        screen->setDiffer(differ);
        screen->setLink(link);
        if (request) screen->setUrlRequest(std::move(request));
        navigation->pushViewController(screen, ui::Animated::No);
        return screen;
    }

    // Runs the loop until loading has ended, the title matches and the HUD is gone. The title
    // alone isn't enough: on a reload it may still be that of the previous load. Callers assert on
    // the result, so a page that never arrives fails there.
    bool waitForPage(const std::shared_ptr<LoadingNextViewController>& screen, const std::string& title) {
        return loop.runUntil([&] {
            return !screen->webview()->isLoading() && screen->webview()->pageTitle() == title &&
                   !screen->progress()->isShowing();
        });
    }

    // Targets the server received for a path, as sent.
    std::vector<std::string> targetsFor(const std::string& path) const {
        // Matches by prefix, so the query string is kept in the result and can be checked. Any
        // longer path that starts the same way would be counted too.
        std::vector<std::string> targets;
        for (const auto& request : server.requests()) {
            if (request.target.rfind(path, 0) == 0) targets.push_back(request.target);
        }
        return targets;
    }

    ui::ViewControllerPtr home;
    std::shared_ptr<ui::NavigationController> navigation;
};

// Table test of the signing rule. A link that already has a query gets "&uid=", one without gets
// "?uid=", and a missing or empty user id counts as 0. The host is compared as a whole and without
// regard to case, while its spelling in the result stays as given.
TEST_F(NavWebPageTest, links_on_the_makers_hosts_get_the_user_id_and_its_sign) {
    struct Case {
        const char* user;  // nullptr: nobody signed in
        std::string link;
        std::string expected;
    };
    // The near misses matter most. A signed host used as the front part of a longer name must not
    // match, and the pay host matches only together with its port, so the same name without 8090
    // stays unsigned. Text that is not a link comes back unchanged.
    const std::vector<Case> cases = {
        {"42", "http://api.quvimarsk.test/m?x=1", "http://api.quvimarsk.test/m?x=1&uid=42&sign=" + kMd5Of42},
        {"42", "http://api.quvimarsk.test/m", "http://api.quvimarsk.test/m?uid=42&sign=" + kMd5Of42},
        {nullptr, "http://old.quvimarsk.test/m", "http://old.quvimarsk.test/m?uid=0&sign=" + kMd5Of0},
        {"", "http://API.quvimarsk.test/m", "http://API.quvimarsk.test/m?uid=0&sign=" + kMd5Of0},
        // Other hosts never learn who the user is.
        {"42", "http://www.tourism.test/m?x=1", "http://www.tourism.test/m?x=1"},
        {"42", "http://api.quvimarsk.test.example/m", "http://api.quvimarsk.test.example/m"},
        {"42", "http://pay.quvimarsk.test/m", "http://pay.quvimarsk.test/m"},  // the pay host is on port 8090
        {"42", "http://pay.quvimarsk.test:8090/m", "http://pay.quvimarsk.test:8090/m?uid=42&sign=" + kMd5Of42},
        {"42", "not a link", "not a link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // The stored user outlives an iteration, so the file is removed each time. Without this
        // the case with no user would still see "42" from the case before it and expect the wrong
        // sign.
        std::filesystem::remove(InforResource::dataFilePath(InforResource::kPersonalInfoFileName));
        if (c.user) signIn(c.user);
        EXPECT_EQ(WebLinkPolicy::signedLink(c.link), c.expected);
    }
    // A host a feature adds is signed too.
    WebLinkPolicy::addSignedHost("partner.quvimarsk.test");
    // The last table case signed in as "42" and nothing has removed that user since, which is why
    // uid=42 is expected here.
    EXPECT_EQ(WebLinkPolicy::signedLink("http://partner.quvimarsk.test/p"),
              "http://partner.quvimarsk.test/p?uid=42&sign=" + kMd5Of42);
}

TEST_F(NavWebPageTest, the_page_loads_the_signed_link_with_the_hud_until_it_finishes) {
    signIn("42");
    auto screen = pushPage("2", "http://api.quvimarsk.test/module/tips?city=1");
    // Checked before the loop has run, so the HUD must come up together with the load and not with
    // the first answer from the server.
    EXPECT_TRUE(screen->progress()->isShowing());
    EXPECT_EQ(screen->progress()->labelText(), "正在请求数据...");
    // The HUD starts 44 down and takes the rest of the height, leaving the strip at the top
    // uncovered while the page loads.
    EXPECT_EQ(screen->progress()->frame(), ui::Rect(0, 44, 320, screen->view()->bounds().size.height - 44));
    ASSERT_TRUE(waitForPage(screen, "Tips"));
    // Comparing the whole list also proves that the page was requested exactly once. The existing
    // city parameter stays in front, and uid and sign are appended after it.
    EXPECT_EQ(targetsFor("/module/tips"),
              (std::vector<std::string>{"/module/tips?city=1&uid=42&sign=" + kMd5Of42}));
    // The screen's stored request holds the signed address and not the plain link it was given.
    EXPECT_EQ(screen->urlRequest()->url()->absoluteString(),
              "http://api.quvimarsk.test/module/tips?city=1&uid=42&sign=" + kMd5Of42);
}

TEST_F(NavWebPageTest, page_kinds_choose_the_bar_and_every_kind_shows_the_page) {
    struct Case {
        std::string differ;
        bool ownBar;
        std::string title;  // the navigation item's title view text, "" for none
    };
    // Kinds 1 and 3 draw their own bar. The others use the navigation item, and of those only kind
    // 2 puts a title there. The empty kind behaves like 4 and 5, so a screen whose kind was never
    // filled in still shows a page and a way back.
    for (const Case& c : {Case{"1", true, ""}, Case{"2", false, "贴士"}, Case{"3", true, ""}, Case{"4", false, ""},
                          Case{"5", false, ""}, Case{"", false, ""}}) {
        SCOPED_TRACE("kind '" + c.differ + "'");
        // No link is given here, only a ready request, which covers the second way of telling the
        // screen what to load. Each pass builds a new navigation controller and makes it the
        // window's root, so no kind sees the bar of the one before.
        auto screen = pushPage(c.differ, std::nullopt,
                               net::URLRequest(net::URL::withString("http://api.quvimarsk.test/module/other")));
        auto root = screen->view();
        const double height = root->bounds().size.height;
        ASSERT_TRUE(screen->webview());
        EXPECT_EQ(screen->webview()->superview(), root);
        EXPECT_EQ(ui::query::find<ui::ImageView>(root, "ownBar") != nullptr, c.ownBar);
        if (c.ownBar) {
            // The own bar takes the top 64 points, and the web view starts right under it and
            // gives up the same amount of height. The navigation item must then have no back
            // button, or there would be two.
            EXPECT_EQ(screen->webview()->frame(), ui::Rect(0, 64, 320, height - 64));
            EXPECT_EQ(screen->navigationItem()->leftBarButtonItem(), nullptr);
        } else {
            EXPECT_EQ(screen->webview()->frame(), root->bounds());
            auto label = std::dynamic_pointer_cast<ui::Label>(screen->navigationItem()->titleView());
            // A title view that is absent or is not a label reads as "", which is how the table
            // writes "no title".
            EXPECT_EQ(label ? label->text() : "", c.title);
            auto back = std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->leftBarButtonItem()->customView());
            ASSERT_TRUE(back);
            EXPECT_EQ(imageNameOf(back->imageForState(ui::ControlState::Normal)), "Home_Back_ButImage");
        }
        EXPECT_FALSE(screen->webview()->scrollView()->showsVerticalScrollIndicator());
        EXPECT_TRUE(screen->webview()->scalesPageToFit());
        ASSERT_TRUE(waitForPage(screen, "Other"));
    }
}

TEST_F(NavWebPageTest, kind_3_draws_its_own_bar_in_the_user_centre_colours_or_the_detail_images) {
    // The same kind is drawn twice, since the flag for coming from the user centre decides between
    // a plain coloured bar with a white title and an image bar with a coloured title.
    for (bool fromCentre : {true, false}) {
        SCOPED_TRACE(fromCentre);
        auto screen = LoadingNextViewController::create();
        screen->setDiffer("3");
        screen->setName("用户协议");
        screen->setIsComeFromCen(fromCentre);
        // Asking for the view builds it, so kind, name and flag must be set before this line. The
        // screen is neither pushed nor presented here; only its layout is looked at.
        auto root = screen->view();
        auto bar = ui::query::find<ui::ImageView>(root, "ownBar");
        auto title = ui::query::find<ui::Label>(root, "ownBarTitle");
        auto back = ui::query::find<ui::Button>(root, "ownBarBack");
        ASSERT_TRUE(bar && title && back);
        EXPECT_EQ(bar->frame(), ui::Rect(0, 0, 320, 64));
        // The title and the back button begin at 20 and are 44 high, so they end at 64, level with
        // the bottom of the bar. The 20 points above them belong to the status bar.
        EXPECT_EQ(title->frame(), ui::Rect(0, 20, 320, 44));
        EXPECT_EQ(title->text(), "用户协议");
        EXPECT_EQ(back->frame(), ui::Rect(0, 20, 50, 44));
        if (fromCentre) {
            EXPECT_EQ(bar->backgroundColor(), ui::Color::rgb255(87, 189, 235));
            EXPECT_EQ(bar->image(), nullptr);
            EXPECT_EQ(title->textColor(), ui::Color::whiteColor());
            EXPECT_EQ(imageNameOf(back->imageForState(ui::ControlState::Normal)), "Public-BackBtn");
            EXPECT_EQ(imageNameOf(back->imageForState(ui::ControlState::Highlighted)), "Public-BackBtnON");
        } else {
            EXPECT_EQ(imageNameOf(bar->image()), "Public_navDetail_Image");
            EXPECT_EQ(title->textColor(), ui::Color::rgb255(87, 189, 235));
            EXPECT_EQ(imageNameOf(back->imageForState(ui::ControlState::Normal)), "Public_navDetailBack_Image");
        }
    }
    // Kind 1 has no title; below system 7 the bar is 44 high at the top.
    useDevice(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    auto old = LoadingNextViewController::create();
    old->setDiffer("1");
    auto root = old->view();
    EXPECT_EQ(ui::query::find<ui::Label>(root, "ownBarTitle"), nullptr);
    EXPECT_EQ(ui::query::find<ui::ImageView>(root, "ownBar")->frame(), ui::Rect(0, 0, 320, 44));
    EXPECT_EQ(old->webview()->frame(), ui::Rect(0, 44, 320, root->bounds().size.height - 44));
}

TEST_F(NavWebPageTest, the_login_link_pushes_the_login_screen_and_the_page_stays) {
    // The sign-in screen lives above the kit: a stand-in takes its place in
    // the screen table and keeps what the page opened it with.
    std::optional<base::Dictionary> openedWith;
    // The maker captures this controller and the dictionary above by reference, so both must live
    // until the last click of the test.
    auto standIn = ui::ViewController::create();
    ScreenTable::registerMaker("NewLoginViewController", [&](const ScreenTable::Properties& properties) {
        openedWith = properties;
        return standIn;
    });
    auto screen = pushPage("4", "http://api.quvimarsk.test/module/tips");
    ASSERT_TRUE(waitForPage(screen, "Tips"));
    // Taken before the click so that it can be compared afterwards. An equal history shows that
    // the login address was caught by the filter and never became a page visit.
    const auto historyBefore = web::WebViewDriver(screen->webview()).history();

    ASSERT_TRUE(web::WebViewDriver(screen->webview()).clickLink("登录"));
    // The push is animated, so the clock is moved past the transition before the top screen is
    // read.
    loop.advance(ui::NavigationController::kTransitionDuration);
    EXPECT_EQ(navigation->topViewController(), standIn);
    // The dictionary is filled only when the maker runs, so this also proves that the login screen
    // came through the screen table.
    ASSERT_TRUE(openedWith);
    // backType 1: the sign-in screen pops itself when done.
    EXPECT_EQ(openedWith->get("backType").intValue(), 1);
    EXPECT_EQ(web::WebViewDriver(screen->webview()).history(), historyBefore);
    EXPECT_EQ(screen->webview()->pageTitle(), "Tips");

    // Signed in, the login screen pops itself and the page reloads for the user.
    signIn("42");
    navigation->popViewControllerAnimated(ui::Animated::Yes);
    loop.advance(ui::NavigationController::kTransitionDuration);
    EXPECT_EQ(navigation->topViewController(), screen);
    // Waits for the second request and not for the title, because "Tips" is already showing from
    // the first load and a wait on the title could end before the reload has begun.
    ASSERT_TRUE(loop.runUntil([&] { return targetsFor("/module/tips").size() == 2; }));
    EXPECT_EQ(targetsFor("/module/tips").back(), "/module/tips?uid=42&sign=" + kMd5Of42);
    ASSERT_TRUE(waitForPage(screen, "Tips"));
}

// A hand-off link is recognised by "http:/#", and the rest of it is the address to open. The test
// walks through an address that is allowed from the start, a scheme refused until it is added, and
// a store address that stays in the page.
TEST_F(NavWebPageTest, hand_off_links_reach_the_system_only_for_allow_listed_schemes) {
    auto screen = pushPage("4", "http://api.quvimarsk.test/module/tips");
    ASSERT_TRUE(waitForPage(screen, "Tips"));
    web::WebViewDriver page(screen->webview());

    ASSERT_TRUE(page.clickLink("store"));
    loop.settle();
    // What reaches the system is the address behind the marker, with "http:/#" removed.
    EXPECT_EQ(sdk::OpenURL::openedURLs(), (std::vector<std::string>{"https://apps.store.test/app/id1"}));

    // Another application's scheme that nothing allowed: refused.
    ASSERT_TRUE(page.clickLink("game"));
    loop.settle();
    EXPECT_EQ(sdk::OpenURL::openedURLs().size(), 1u);
    EXPECT_EQ(screen->webview()->pageTitle(), "Tips");
    EXPECT_EQ(page.history().size(), 1u);

    // Once a feature allows it, it is handed off.
    WebLinkPolicy::allowHandOffScheme("qvgame");
    sdk::OpenURL::setCanOpenScheme("qvgame", true);
    ASSERT_TRUE(page.clickLink("game"));
    loop.settle();
    EXPECT_EQ(sdk::OpenURL::openedURLs().back(), "qvgame://start");

    // The App Store's web address loads in the page (served here over plain
    // HTTP by the local backend).
    WebLinkPolicy::setAppStorePrefix("http://apps.store.test/");
    ASSERT_TRUE(page.clickLink("store page"));
    ASSERT_TRUE(waitForPage(screen, "Store"));
    EXPECT_EQ(screen->webview()->pageURL(), "http://apps.store.test/app/id2");
}

TEST_F(NavWebPageTest, a_failed_load_hides_the_hud_but_a_cancelled_one_does_not) {
    net::URLStubs::setNetworkState(net::NetworkState::Down);
    auto screen = pushPage("4", "http://api.quvimarsk.test/module/tips");
    EXPECT_TRUE(screen->progress()->isShowing());
    // A real failure has to take the HUD down, or the user would be left looking at a busy sign
    // for a page that isn't coming.
    ASSERT_TRUE(loop.runUntil([&] { return !screen->progress()->isShowing(); }));
    net::URLStubs::setNetworkState(net::NetworkState::Up);

    // The network is up again by now, so this second load would succeed if it were left alone. It
    // is cut short by the cancel below.
    screen->loadRequest();
    ASSERT_TRUE(screen->progress()->isShowing());
    // A load is also reported as cancelled when another one replaces it. Hiding the HUD on that
    // code would take it away from the load that is still running, so it must stay up until a load
    // really ends.
    web::WebViewDriver(screen->webview()).failLoad(net::kURLErrorCancelled);
    loop.settle();
    EXPECT_TRUE(screen->progress()->isShowing());
    screen->loadRequest();
    ASSERT_TRUE(waitForPage(screen, "Tips"));
}

TEST_F(NavWebPageTest, page_views_are_logged_and_both_leaving_paths_work) {
    auto screen = pushPage("2", "http://api.quvimarsk.test/module/other");
    // The open page is logged under the class name on appearing and closed on leaving, which is
    // why the list is empty after the pop. A view that is opened but never closed would show up in
    // that later check.
    EXPECT_EQ(sdk::AppAnalytics::openPages(), (std::vector<std::string>{"LoadingNextViewController"}));
    loop.settle();
    auto back = std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->leftBarButtonItem()->customView());
    ASSERT_TRUE(ui::TouchDriver::tap(*back));
    loop.advance(ui::NavigationController::kTransitionDuration);
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_TRUE(sdk::AppAnalytics::openPages().empty());

    // Presented with its own bar: the back button dismisses it.
    auto presented = LoadingNextViewController::create();
    // Shown this way the screen has no navigation controller to pop from, so its own back button
    // has to dismiss it.
    presented->setDiffer("3");
    presented->setIsComeFromCen(true);
    presented->setUrlRequest(net::URLRequest(net::URL::withString("http://api.quvimarsk.test/module/other")));
    home->presentViewController(presented, ui::Animated::No);
    loop.settle();
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(presented->view(), "ownBarBack")));
    // Half a second is meant to outlast the dismissal animation; the presented screen is only
    // expected to be gone after it.
    loop.advance(0.5);
    EXPECT_EQ(home->presentedViewController(), nullptr);
    // Leaving also clears the flag, so a screen object that is shown again does not keep the user
    // centre's look by accident.
    EXPECT_FALSE(presented->isComeFromCen());
}

TEST_F(NavWebPageTest, a_page_screen_that_has_gone_drops_its_late_load) {
    auto screen = pushPage("4", "http://api.quvimarsk.test/module/tips");
    std::weak_ptr<LoadingNextViewController> weak = screen;
    // The pop drops the navigation controller's reference and the reset drops the test's. If the
    // pending load held the screen strongly, the weak pointer would still be alive here.
    navigation->popViewControllerAnimated(ui::Animated::No);
    screen.reset();
    EXPECT_TRUE(weak.expired());
    // Lets the answer arrive after the screen is destroyed. There is nothing to compare; the test
    // passes when the late callback touches nothing that is gone.
    loop.settle();
}

TEST_F(NavWebPageTest, the_base_screen_web_page_shows_its_address_under_its_title) {
    auto screen = QVWebLoadingViewController::create();
    screen->setTitle("直播节目单");
    screen->setLoadingURL("http://api.quvimarsk.test/module/other");
    // Title and address are set first, as making the screen the root brings its view up and starts
    // the load.
    window->setRootViewController(screen);
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "直播节目单");
    ASSERT_TRUE(screen->webView());
    EXPECT_EQ(screen->webView()->superview(), screen->contentView());
    // The web view fills the content view, not the whole screen, so it begins below the title bar.
    EXPECT_EQ(screen->webView()->frame(), screen->contentView()->bounds());
    ASSERT_TRUE(loop.runUntil([&] { return screen->webView()->pageTitle() == "Other"; }));
}

TEST_F(NavWebPageTest, web_view_utilities_read_the_height_and_clear_the_shadows) {
    web::PageFixtures::set("http://api.quvimarsk.test/tall", web::PageFixture{.html = "<p>tall</p>", .bodyHeight = 1200});
    // This page answers the height script with the word "auto", to cover a reply that cannot be
    // read as a number.
    web::PageFixtures::set("http://api.quvimarsk.test/odd",
                           web::PageFixture{.html = "<p>odd</p>", .answers = {{"document.body.offsetHeight", "auto"}}});
    auto view = web::WebView::create(ui::Rect(0, 0, 320, 480));
    window->addSubview(view);
    // With no page loaded there is no height to read, and the result is 0.
    EXPECT_EQ(WebViewVekTaUtilities::heightAccordingToContent(*view), 0);
    view->loadRequest(net::URLRequest(net::URL::withString("http://api.quvimarsk.test/tall")));
    // Waits for the address to change, because the same view loads two pages in turn and the
    // height must not be read from the earlier one.
    ASSERT_TRUE(loop.runUntil([&] { return view->pageURL() == "http://api.quvimarsk.test/tall"; }));
    EXPECT_EQ(WebViewVekTaUtilities::heightAccordingToContent(*view), 1200);

    view->loadRequest(net::URLRequest(net::URL::withString("http://api.quvimarsk.test/odd")));
    ASSERT_TRUE(loop.runUntil([&] { return view->pageURL() == "http://api.quvimarsk.test/odd"; }));
    // The view reported 1200 for the page before, so a 0 here also shows that no earlier height is
    // kept when the reply makes no sense.
    EXPECT_EQ(WebViewVekTaUtilities::heightAccordingToContent(*view), 0);

    // An image view placed inside the scroll view plays the part of a shadow. The utility empties
    // it and clears its colour, and must also make the web view itself clear and not opaque, or
    // its backing would still hide what lies behind.
    auto shadow = ui::ImageView::create(ui::Rect(0, 0, 320, 10));
    shadow->setImage(ui::Image::imageNamed("back.png"));
    view->scrollView()->addSubview(shadow);
    WebViewVekTaUtilities::makeTransparentAndRemoveShadow(*view);
    EXPECT_EQ(shadow->image(), nullptr);
    EXPECT_EQ(shadow->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(view->backgroundColor(), ui::Color::clearColor());
    EXPECT_FALSE(view->isOpaque());
}

TEST_F(NavWebPageTest, golden_web_page_with_its_own_bar) {
    auto screen = LoadingNextViewController::create();
    screen->setDiffer("3");
    screen->setName("办事指南");
    screen->setIsComeFromCen(true);
    screen->setUrlRequest(net::URLRequest(net::URL::withString("http://api.quvimarsk.test/module/tips")));
    window->setRootViewController(screen);
    ASSERT_TRUE(waitForPage(screen, "Tips"));
    // The wait ends as soon as the HUD reports itself hidden; settling lets the remaining work
    // finish so that the picture is the same on each run.
    loop.settle();
    auto result = render::snapshotScreen("nav_web_page", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
}  // namespace nav_test
