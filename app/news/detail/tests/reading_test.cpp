// Recommended reading: the tiles of each page from the recommended list,
// paging by swipe, the two ways an item opens, a shorter list, and the
// error panel.

#include <gtest/gtest.h>

#include "app/network/ReachabilityManager.h"
#include "app/news/detail/NewsDetailViewController.h"
#include "app/news/detail/reading/RecommendReading.h"
#include "app/news/detail/richmedia/RichTextNewsViewController.h"
#include "app/news/detail/tests/reading_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/render/TreeDump.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace detail_test {
namespace {

// Drives the recommended reading screen against a scripted server and compares its tiles with the
// list the screen holds. Most tests open it through one helper, then read tile titles, swipe or
// tap, and look at what the navigation controller ends up showing. Server replies and network
// state are set before the screen opens, because it asks for its list while it is being shown.
constexpr const char* kRecommendedPath = "/mcenter/push/getnews";

class RecommendReadingTest : public ReadingTest {
protected:
    // Makes the screen through the screen table and settles, so the list request has been answered
    // and the first page built by the time it returns.
    std::shared_ptr<RecommendReading> openReading() {
        auto screen = makeNamed<RecommendReading>("RecommendReading");
        showInNavigation(screen);
        settleWithPictures();
        return screen;
    }

    // The title a tile shows, "<none>" before its page was built.
    static std::string tileTitle(const RecommendReading& screen, long page, long number) {
        auto tile = screen.tile(page, number);
        if (!tile || tile->subviews().empty()) return "<none>";
        auto label = std::dynamic_pointer_cast<ui::Label>(tile->subviews().back());
        return label ? label->text() : "<none>";
    }

    // The index must lie within the list and the item must be a dictionary with a "title"; nothing
    // here checks for a missing one.
    static std::string itemTitle(const RecommendReading& screen, std::size_t index) {
        return *screen.arr_for_news().at(index).asDictionary()->findString("title");
    }

    // The tile must exist, since it is dereferenced before the tap. A failed tap ends only this
    // helper, and the calling test runs on.
    void tapTile(const RecommendReading& screen, long page, long number) {
        ASSERT_TRUE(ui::TouchDriver::tap(*screen.tile(page, number)));
        finishTransitions();
    }
};

TEST_F(RecommendReadingTest, PageZeroShowsItemsZeroToSevenAndASwipeToThirdPageShowsItemsSixteenOn) {
    auto screen = openReading();
    ASSERT_EQ(requestsFor(kRecommendedPath).size(), 1u);
    ASSERT_TRUE(screen->operationQueue());
    EXPECT_EQ(screen->operationQueue()->maxConcurrentOperationCount(), 1);
    ASSERT_EQ(screen->arr_for_news().size(), 24u);
    EXPECT_EQ(tileTitle(*screen, 0, 0), "城市地铁三号线今日开通");
    EXPECT_EQ(tileTitle(*screen, 0, 7), "社区义诊活动本周六举行");
    for (long number = 0; number < RecommendReading::kTilesPerPage; ++number) {
        EXPECT_EQ(tileTitle(*screen, 0, number), itemTitle(*screen, static_cast<std::size_t>(number)));
    }
    // Both corners of the page keep the same right edge: 8 + 304 and 216 + 96 are both 312, which
    // leaves 8 points on a page 320 wide.
    EXPECT_EQ(screen->tile(0, 0)->frame(), ui::Rect(8, 4, 304, 110));
    EXPECT_EQ(screen->tile(0, 7)->frame(), ui::Rect(216, 395, 96, 80));
    // The third page has its items already but no tiles yet; they are built once the scroll
    // reaches it.
    EXPECT_EQ(tileTitle(*screen, 2, 0), "<none>");

    // A scroll that rests between pages changes nothing.
    screen->myScrollView()->setContentOffset(ui::Point(100, 0));
    // Offset 100 is no multiple of the page width of 320, so the page number must stay 0. The
    // callback is called by hand because setting an offset involves no deceleration.
    screen->scrollViewDidEndDecelerating(*screen->myScrollView());
    EXPECT_EQ(screen->myPageControl()->currentPage(), 0);

    ui::ScrollDriver::drag(screen->myScrollView(), ui::Point(600, 0));
    loop.advance(1.0);
    settleWithPictures();
    // Offset 640 is two widths of 320, hence page 2, whose first item is 2 * 8 = 16.
    EXPECT_EQ(screen->myScrollView()->contentOffset(), ui::Point(640, 0));
    EXPECT_EQ(screen->myPageControl()->currentPage(), 2);
    EXPECT_EQ(tileTitle(*screen, 2, 0), "高铁新站规划公示");
    for (long number = 0; number < RecommendReading::kTilesPerPage; ++number) {
        EXPECT_EQ(tileTitle(*screen, 2, number), itemTitle(*screen, static_cast<std::size_t>(16 + number)));
    }
    // Tiles are placed in the scroll view's content: the third page repeats the first page's inset
    // of 8 after 640 points.
    EXPECT_EQ(screen->tile(2, 0)->frame().origin.x, 640 + 8);
}

TEST_F(RecommendReadingTest, NoticeTypeZeroPushesTheRichPageAndOthersPresentTheItemPage) {
    auto screen = openReading();
    tapTile(*screen, 0, 0);  // "notice_type" 0
    auto page = std::dynamic_pointer_cast<RichTextNewsViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->nibName(), "RichTextNewsViewController");
    waitForPage(page->webView());
    EXPECT_EQ(page->titleString(), "城市地铁三号线今日开通");
    EXPECT_EQ(requestsFor("/news/Clientview/8000.html").size(), 1u);
    // The recorder notes only screens made by name for the classes the fixture registers, and this
    // page is not one of them.
    EXPECT_TRUE(opened.empty());
    // Its back returns here.
    ASSERT_TRUE(ui::TouchDriver::tap(*page->titleBarView()->backButton()));
    finishTransitions();
    EXPECT_EQ(navigation->topViewController(), screen);

    tapTile(*screen, 0, 1);  // "notice_type" 1
    auto detail = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->presentedViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->news());
    EXPECT_EQ(detail->news()->newsId, "8001");
    EXPECT_EQ(detail->news()->title, "早高峰出行提示");
    // The fixture replaces the maker of this class with a recorder, so an empty record beside a
    // real item page shows that the screen table was not used.
    EXPECT_TRUE(opened.empty());
}

TEST_F(RecommendReadingTest, TilesPastTheEndOfAShorterListAreEmptyAndDoNothing) {
    server.route("host.old", "POST", kRecommendedPath,
                 backend::Reply::json(R"({"errorMsg":"","data":[{"title":"一","newsid":"1","notice_type":1},)"
                                      R"({"title":"二","newsid":"2","notice_type":1},)"
                                      R"({"title":"三","newsid":"3","notice_type":1}]})"));
    auto screen = openReading();
    EXPECT_EQ(tileTitle(*screen, 0, 2), "三");
    for (long number = 3; number < RecommendReading::kTilesPerPage; ++number) {
        EXPECT_EQ(tileTitle(*screen, 0, number), "");
    }
    tapTile(*screen, 0, 5);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(RecommendReadingTest, FailuresShowTheErrorPanelAndItsButtonFadesItOut) {
    ReachabilityManager::sharedInstance()->setStatus(false);
    auto unreachable = openReading();
    EXPECT_EQ(unreachable->errorPanel().shownMessage(), RecommendReading::kUnreachableMessage);
    EXPECT_EQ(unreachable->errorPanel().view()->title()->text(), RecommendReading::kErrorTitle);
    EXPECT_TRUE(requestsFor(kRecommendedPath).empty());
    // Calls the panel's button action directly; the fade takes time, so the view is gone only
    // after the loop has advanced.
    unreachable->backToMainUI();
    loop.advance(1.0);
    EXPECT_FALSE(unreachable->errorPanel().view());

    ReachabilityManager::sharedInstance()->setStatus(true);
    server.route("host.old", "POST", kRecommendedPath, backend::Reply::json(R"({"errorMsg":"服务维护中","data":[]})"));
    auto refused = openReading();
    EXPECT_EQ(refused->errorPanel().shownMessage(), RecommendReading::kRequestFailedMessage);
    // A refused request builds no tiles at all, unlike a short list, whose spare tiles exist with
    // empty titles.
    EXPECT_EQ(tileTitle(*refused, 0, 0), "<none>");
}

TEST_F(RecommendReadingTest, TheErrorPanelLiesInTheScreenAndLeavesItsBackButtonWithinReach) {
    ReachabilityManager::sharedInstance()->setStatus(false);
    // Puts the host at the bottom of the stack, so the back button has a screen to return to.
    openHost();
    auto screen = makeNamed<RecommendReading>("RecommendReading");
    navigation->pushViewController(screen, ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(screen->errorView());
    EXPECT_EQ(screen->errorView()->superview(), screen->view());
    EXPECT_EQ(screen->errorView()->frame(), ui::Rect(50, 180, 220, 150));

    auto back = ui::query::find<ui::Button>(screen->view(), "back");
    ASSERT_TRUE(back);
    ASSERT_TRUE(ui::TouchDriver::tap(*back)) << "the panel does not cover the bar";
    finishTransitions();
    EXPECT_EQ(navigation->topViewController(), host);
}

TEST_F(RecommendReadingTest, WithoutNetworkAtTheStartNothingIsAskedAndTheNoNetworkPictureShows) {
    // This sets the SDK's own network status, not the manager's flag used by the error panel
    // tests. The outcome differs too: no scroll view is made and a picture is shown.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    auto screen = openReading();
    EXPECT_TRUE(requestsFor(kRecommendedPath).empty());
    EXPECT_FALSE(screen->myScrollView());
    EXPECT_NE(render::dumpScreen().find("noNetwork"), std::string::npos);
}

TEST_F(RecommendReadingTest, TheFirstPageLooksRight) {
    openReading();
    EXPECT_TRUE(render::snapshotScreen("recommend_reading", goldenOptions()));
}

}  // namespace
}  // namespace detail_test
