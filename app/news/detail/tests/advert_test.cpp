// The advert page: the signed address for nobody and for a user, an address
// that already has a query, its link rules, a second updateUI, its layout
// and back button, and an advert without a link.

#include <memory>
#include <string>

#include "app/news/Advertising.h"
#include "app/news/detail/AdDetailViewController.h"
#include "app/news/detail/tests/detail_fixture.h"
#include "app/util/Utility.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/ImageView.h"
#include "platform/web/testing/WebViewDriver.h"

namespace detail_test {
namespace {

class AdvertPageTest : public DetailTest {
protected:
    std::shared_ptr<AdDetailViewController> openAdvert(const std::string& linkUrl) {
        auto ad = Advertising::create();
        ad->linkUrl = linkUrl;
        auto screen = std::dynamic_pointer_cast<AdDetailViewController>(ScreenTable::makeScreen(
            "AdDetailViewController", base::Dictionary{{"ad", base::Value(std::static_pointer_cast<base::Object>(ad))}}));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        presentOverHost(screen);
        waitForPage(screen->webView());
        return screen;
    }

    std::vector<std::string> targetsFor(const std::string& prefix) const {
        std::vector<std::string> targets;
        for (const auto& request : server.requests()) {
            if (request.target.rfind(prefix, 0) == 0) targets.push_back(request.target);
        }
        return targets;
    }
};

TEST_F(AdvertPageTest, TheAddressCarriesTheViewerTheirSignAndThePlatform) {
    struct Case {
        const char* user;  // nullptr: nobody signed in
        std::string linkUrl;
        std::string expected;
    };
    const std::string sign0 = Utility::settingSign(base::Value("01"));
    const std::string sign123 = Utility::settingSign(base::Value("1231"));
    const Case cases[] = {
        {nullptr, "http://portal.quvimarsk.test/ad/a1.html",
         "http://portal.quvimarsk.test/ad/a1.html/?uid=0&platform=1&sign=" + sign0},
        {"(null)", "http://portal.quvimarsk.test/ad/a1.html",
         "http://portal.quvimarsk.test/ad/a1.html/?uid=0&platform=1&sign=" + sign0},
        {"123", "http://portal.quvimarsk.test/ad/", "http://portal.quvimarsk.test/ad//?uid=123&platform=1&sign=" + sign123},
        // An address with a query keeps it and goes on after "&".
        {"123", "http://portal.quvimarsk.test/ad/a1.html?from=list",
         "http://portal.quvimarsk.test/ad/a1.html?from=list&uid=123&platform=1&sign=" + sign123},
    };
    // The folder address is a page too (a missing page would fail the load).
    server.route("url.fallbackPortal", "GET", "/ad//", backend::Reply{.contentType = "text/html", .body = "<title>ad</title>"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linkUrl);
        std::filesystem::remove(InforResource::dataFilePath(InforResource::kPersonalInfoFileName));
        if (c.user) signIn(c.user);
        auto screen = openAdvert(c.linkUrl);
        ASSERT_TRUE(screen->webView()->request());
        EXPECT_EQ(screen->webView()->request()->url()->absoluteString(), c.expected);
        EXPECT_EQ(screen->webView()->request()->timeoutInterval(), 60);
    }
    EXPECT_NE(sign0, sign123);
}

TEST_F(AdvertPageTest, ThePageLoadsAndItsLinksFollowTheRules) {
    auto screen = openAdvert("http://portal.quvimarsk.test/ad/a1.html?from=list");
    auto page = screen->webView();
    EXPECT_EQ(page->pageTitle(), "城市服务一站通");
    EXPECT_FALSE(screen->waitingIndicator()->isAnimating());

    auto decide = [&](const std::string& address) {
        return screen->shouldStartLoadWithRequest(*page, net::URLRequest(net::URL::withString(address)),
                                                  web::NavigationType::LinkClicked);
    };
    EXPECT_TRUE(decide("https://apps.store.test/app/id1"));
    EXPECT_FALSE(decide("http://game.quvimarsk.test/p?GAMEID=1&GAMENAME=a&PACKNAME=b"));
    EXPECT_TRUE(decide("http://game.quvimarsk.test/p?GAMEID=1&PACKNAME=b"));
    EXPECT_FALSE(decide("http:/#https://www.tourism.test/a.html"));
    EXPECT_FALSE(decide("http:/#sms:10086"));
    EXPECT_EQ(sdk::OpenURL::openedURLs(), std::vector<std::string>{"https://www.tourism.test/a.html"});

    // A second updateUI replaces the web view and loads the page again.
    screen->updateUI();
    waitForPage(screen->webView());
    EXPECT_NE(screen->webView(), page);
    EXPECT_FALSE(page->superview());
    EXPECT_EQ(targetsFor("/ad/a1.html").size(), 2u);
}

// On a 320 x 568 screen: the bar picture 64 high, the back button 50 x 44
// under the status bar, the page filling the rest; the back button closes
// the page.
TEST_F(AdvertPageTest, TheBarSitsOverThePageAndTheBackButtonClosesIt) {
    useDevice(ui::DeviceProfile::iPhone4Inch());
    registerNewsDetailScreens();  // the new device's state starts with an empty screen table
    auto screen = openAdvert("http://portal.quvimarsk.test/ad/a1.html?from=list");
    ASSERT_TRUE(screen);
    auto bar = ui::query::find<ui::ImageView>(screen->view(), "navBarImage");
    auto back = ui::query::find<ui::Button>(screen->view(), "back");
    auto detail = ui::query::find<ui::View>(screen->view(), "detailView");
    ASSERT_TRUE(bar && back && detail);
    EXPECT_EQ(bar->frame(), ui::Rect(0, 0, 320, 64));
    EXPECT_EQ(back->frame(), ui::Rect(0, 20, 50, 44));
    EXPECT_EQ(detail->frame(), ui::Rect(0, 64, 320, 504));
    EXPECT_EQ(screen->webView()->superview(), detail);
    EXPECT_EQ(screen->webView()->frame(), detail->bounds());

    ASSERT_TRUE(ui::TouchDriver::tap(*back));
    finishTransitions();
    EXPECT_FALSE(host->presentedViewController());
}

// An advert without a link names no page: nothing is asked of any server
// and the screen stays usable.
TEST_F(AdvertPageTest, AnAdvertWithoutALinkAsksForNothing) {
    const auto before = server.requests().size();
    auto screen = AdDetailViewController::initWithAd(Advertising::create());
    presentOverHost(screen);
    ASSERT_TRUE(screen->webView());
    EXPECT_EQ(targetsFor("/?uid=").size(), 0u);
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_TRUE(screen->waitingIndicator()->isAnimating()) << "no page finished, so the spinner runs on";
}

}  // namespace
}  // namespace detail_test
