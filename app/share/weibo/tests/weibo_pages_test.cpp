// The circle's pages on their own: the new-post banner's timing, the
// personal page's title, buttons without a holder, the post page's bounds
// around the comment screen and the forward report.

#include <gtest/gtest.h>

#include "app/kit/frame/FrameMetrics.h"
#include "app/share/weibo/tests/weibo_fixture.h"
#include "platform/base/Json.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/drivers/TouchDriver.h"

namespace weibo_test {
namespace {

using Pages = WeiboTest;

// On the virtual clock the shows fall at 0 and 1.0 seconds, so their hides are due at 2.0 and 3.0.
// The checks at 2.5 and 3.1 seconds lie on either side of the second hide, the one that may move
// the banner.
TEST_F(Pages, two_banner_shows_a_second_apart_keep_it_down_until_two_seconds_after_the_second) {
    auto main = WBQMainWebViewController::create();
    showInNavigation(main);
    // Reads the frame anew at each call, so every check sees the banner's current place.
    auto bannerY = [&] { return main->updateBackView()->frame().origin.y; };
    EXPECT_EQ(bannerY(), WBQMainWebViewController::kBannerRestingY);

    main->showUpdateBackView();
    loop.advance(1.0);
    EXPECT_EQ(bannerY(), WBQMainWebViewController::kBannerShownY);
    main->showUpdateBackView();
    loop.advance(1.5);  // the first hide has come and gone
    EXPECT_EQ(bannerY(), WBQMainWebViewController::kBannerShownY);
    // One hide is still due here. The count reaches 0 with the last hide, and only then does the
    // banner go back to rest.
    EXPECT_EQ(main->numOfHidden(), 1);
    loop.advance(0.6);
    EXPECT_EQ(bannerY(), WBQMainWebViewController::kBannerRestingY);
    EXPECT_EQ(main->numOfHidden(), 0);
}

TEST_F(Pages, the_personal_title_follows_the_presenters_name) {
    auto personal = WBQPersonalWebViewController::create();
    showInNavigation(personal);
    // Before a name is set the page already shows the general title. The names below are then set
    // on the same page, so each title must replace the one before and not build on it.
    EXPECT_EQ(personal->weiBoTitle()->text(), "个人微博");
    personal->setWebViewTitle("小美");
    EXPECT_EQ(personal->weiBoTitle()->text(), "小美的微博");
    personal->setWebViewTitle("交通台微博");
    EXPECT_EQ(personal->weiBoTitle()->text(), "交通台微博");
}

// The page is shown on its own, not inside the circle, so its home and refresh buttons have nobody
// to pass the press to.
TEST_F(Pages, a_button_without_a_holder_does_nothing) {
    auto main = WBQMainWebViewController::create();
    showInNavigation(main);
    for (const char* name : {"home", "refresh"}) {
        auto button = ui::query::find<ui::Button>(main->view(), name);
        ASSERT_TRUE(button) << name;
        // Sends the press straight to the button's actions, so the test does not depend on where
        // the button lies.
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }
    // Runs whatever the presses may have queued, so a late push or pop would show in the check
    // below.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(navigation->topViewController(), main);
}

TEST_F(Pages, after_the_comment_screen_closes_the_post_page_starts_higher_until_its_back_button) {
    // The shifted bounds are expected where the status bar lies over the content; on another setup
    // the numbers below would say nothing, so the test stops here.
    ASSERT_TRUE(kit::statusBarOverlaps());
    auto detail = WBQDetailWebViewController::create();
    detail->setWeiBoID("1001");
    showInNavigation(detail);
    auto boundsY = [&] { return detail->view()->bounds().origin.y; };
    EXPECT_EQ(boundsY(), 0);

    ui::TouchDriver::tap(ui::TouchDriver::centerOf(*detail->commentBtn()));
    // Lets the presentation finish, so the comment screen is in place before its back button is
    // looked up and tapped.
    loop.advance(0.5);
    ASSERT_TRUE(loop.settle());
    auto comment = std::dynamic_pointer_cast<CommentAndForwardViewController>(navigation->presentedViewController());
    ASSERT_TRUE(comment);
    ui::TouchDriver::tap(ui::TouchDriver::centerOf(*ui::query::find<ui::Button>(comment->view(), "back")));
    loop.advance(0.5);
    ASSERT_TRUE(loop.settle());
    // The comment screen has to be gone first, since the bounds checked next are those the post
    // page takes after it closes.
    ASSERT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(boundsY(), WBQDetailWebViewController::kShiftedBoundsY);
    EXPECT_FALSE(detail->yesBool());

    ui::TouchDriver::tap(ui::TouchDriver::centerOf(*ui::query::find<ui::Button>(detail->view(), "back")));
    // Read without running the loop, so the back button must restore the bounds during the tap
    // itself.
    EXPECT_EQ(boundsY(), 0);
}

TEST_F(Pages, each_page_takes_its_tall_screen_layout_and_puts_its_title_bar_over_the_status_bar) {
    struct Case {
        ui::DeviceProfile device;
        const char* layout;  // the layout name's ending
        double offset;       // the status bar's height above the view
    };
    // The screen's height picks the layout and the system version picks the offset. The 4-inch
    // device on 6.1 separates the two: it keeps the tall layout but has no offset.
    for (const Case& c : {Case{ui::DeviceProfile::iPhone4Inch(), "WebNextViewController", 20},
                          Case{ui::DeviceProfile::iPhone35Inch(), "WebViewController", 20},
                          Case{ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"), "WebNextViewController", 0}}) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.device.systemVersion);
        // Set before the pages are created, because their layout names are read before any view is
        // loaded.
        useDevice(c.device);
        auto main = WBQMainWebViewController::create();
        auto personal = WBQPersonalWebViewController::create();
        auto detail = WBQDetailWebViewController::create();
        EXPECT_EQ(main->nibName(), std::string("WBQMain") + c.layout);
        EXPECT_EQ(personal->nibName(), std::string("WBQPersonal") + c.layout);
        EXPECT_EQ(detail->nibName(), std::string("WBQDetail") + c.layout);
        // With an offset of 20 the bar runs from -20 with a height of 64; with 0 it runs from 0
        // with a height of 44. Its lower edge is at 44 either way.
        const ui::Rect bar(0, -c.offset, 320, 44 + c.offset);
        // Asking for a view loads it, so the title bars measured below come from the loaded
        // layouts.
        main->view();
        personal->view();
        detail->view();
        EXPECT_EQ(main->navIMG()->frame(), bar);
        EXPECT_EQ(personal->navIMG()->frame(), bar);
        EXPECT_EQ(detail->navIMG()->frame(), bar);
    }
}

TEST_F(Pages, in_the_circle_the_web_views_and_the_comment_bar_end_at_the_bottom_of_the_screen) {
    // From system 7 the circle starts its content below the status bar, so
    // its pages reach 20 points below the screen; before 7 they are the
    // status bar's height shorter. Either way the post page's comment bar
    // lies whole on the screen's bottom edge, its web view ending on the bar.
    auto onScreen = [](const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); };
    for (const char* version : {"7.0", "6.1"}) {
        for (ui::DeviceProfile device : {ui::DeviceProfile::iPhone4Inch(), ui::DeviceProfile::iPhone35Inch()}) {
            device.systemVersion = version;
            SCOPED_TRACE(std::string(version) + " " + std::to_string(device.screenSize.height));
            useDevice(device);
            // Builds a new circle for each device and version, after the device is set, so no
            // layout carries over from the round before.
            openCircle();
            const double bottom = device.screenSize.height;
            EXPECT_EQ(onScreen(*screen->mainWebViewController()->weiBoWebView()).maxY(), bottom);

            // The detail page is reached through a link in the list, so it is measured where the
            // circle itself places it, once the slide and the load have ended.
            ASSERT_TRUE(driverOf(*screen->mainWebViewController()).clickLink("评论(2)"));
            waitForPages();
            const auto detail = screen->detailWebViewController();
            ASSERT_TRUE(detail);
            const ui::Rect bar = onScreen(*detail->commentBg());
            EXPECT_EQ(bar.maxY(), bottom);
            EXPECT_LE(onScreen(*detail->commentBtn()).maxY(), bottom);
            EXPECT_EQ(onScreen(*detail->weiboView()).maxY(), bar.origin.y);
        }
    }
}

// A page that records the forward reports it is handed.
class ReportedPage : public WeiBoQuanWebViewController {
public:
    static std::shared_ptr<ReportedPage> create() { return std::shared_ptr<ReportedPage>(new ReportedPage()); }
    weibo::PageKind kind() const override { return weibo::PageKind::Main; }
    // Checks the thread on every delivery, then keeps the reply as it came, so an absent reply
    // stays distinct from a value.
    void finishForwardSuccessdWithWeiBoID(const std::optional<base::Value>& reply) override {
        EXPECT_TRUE(rt::Thread::isMainThread());
        replies.push_back(reply);
    }
    std::vector<std::optional<base::Value>> replies;

private:
    ReportedPage() : WeiBoQuanWebViewController("ReportedPage") {}
};

TEST_F(Pages, a_forward_report_goes_to_the_old_service_and_its_reply_comes_back_on_the_main_loop) {
    // The page is never put on screen: sending the report and taking its reply need no view.
    auto page = ReportedPage::create();
    page->startForwardSuccessdWithWeiBoID("1001");
    ASSERT_TRUE(loop.runUntil([&] { return !page->replies.empty(); }));
    ASSERT_TRUE(page->replies[0].has_value());
    const auto requests = requestsFor("/weibo/Api");
    ASSERT_EQ(requests.size(), 1u);
    // Compares parsed values, so the order of the keys in the body does not matter.
    EXPECT_EQ(base::json::parse(requests[0].body),
              base::Value(base::Dictionary{{"method", "acountReportCount"}, {"weiboid", "1001"}}));

    // A page gone before the reply takes nothing.
    std::weak_ptr<ReportedPage> gone = page;
    page->startForwardSuccessdWithWeiBoID("1002");
    // Drops the test's only strong reference while the report is under way; the weak one tells
    // whether the request keeps the page alive.
    page.reset();
    // The count includes the first report's request, so 2 means the second has reached the
    // backend. Settling afterwards gives its reply time to arrive with no page to take it.
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor("/weibo/Api").size() == 2; }));
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(gone.expired());
}

}  // namespace
}  // namespace weibo_test
