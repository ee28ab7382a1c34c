// The electricity news tabs: the two kinds, paging by pulling up, the last
// page, an empty first page, a failed page, and a tap opening the detail.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/kit/banners/QVInfoViewContainer.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/utilities/electricity/ElectricityScreens.h"
#include "app/utilities/electricity/news/QVDianLiListView.h"
#include "app/utilities/electricity/news/QVDianLiNewsListViewController.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "app/utilities/electricity/tests/news_list_test_support.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/refresh/RefreshFooterView.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kNewsListPath = "/dianli/main/RegularNewsList";

// Stands in for the news detail, which lives in another library: keeps the
// properties it was made with.
class RecordedDetailScreen : public ui::ViewController {
public:
    // Takes the dictionary by value and moves it in, so the recorded properties stay valid after
    // the maker's argument is gone.
    static std::shared_ptr<RecordedDetailScreen> create(base::Dictionary properties) {
        auto screen = std::shared_ptr<RecordedDetailScreen>(new RecordedDetailScreen());
        screen->properties = std::move(properties);
        return screen;
    }
    base::Dictionary properties;
};

class ElectricityNewsTest : public electricity_test::ElectricityTest {
protected:
    void TearDown() override {
        ScreenTable::resetForTesting();
        ElectricityTest::TearDown();
    }

    // The tab screen of that kind made by name, presented over a plain screen,
    // with its first list loaded.
    std::shared_ptr<QVDianLiNewsListViewController> openNews(std::int64_t kind) {
        home = ui::ViewController::create();
        window->setRootViewController(home);
        EXPECT_TRUE(loop.settle());
        registerElectricityScreens();
        // The list screen finds its detail by name in the screen table, so registering a maker
        // under that name is enough to have the recording screen presented.
        ScreenTable::registerMaker(QVDianLiNewsListViewController::kDetailScreen,
                                   [](const ScreenTable::Properties& properties) -> std::shared_ptr<ui::ViewController> {
                                       return RecordedDetailScreen::create(properties);
                                   });
        auto screen = std::dynamic_pointer_cast<QVDianLiNewsListViewController>(
            ScreenTable::makeScreen(QVDianLiNewsListViewController::kClassName, {{"type", base::Value(kind)}}));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        home->presentViewController(screen, ui::Animated::No);
        // The first list asks for its page without any action by the test, so one request is
        // always due here.
        waitForRequests(1);
        return screen;
    }

    // Waits for at least this many list requests in all, then settles so that the replies are in
    // the rows too. More requests than expected pass here, so tests that need an exact number
    // compare it themselves.
    void waitForRequests(std::size_t count) {
        EXPECT_TRUE(loop.runUntil([&] { return requestsFor(kNewsListPath).size() >= count; }));
        EXPECT_TRUE(loop.settle());
    }

    std::vector<std::string> newsRequests() const { return news_list_test::channelPages(queriesFor(kNewsListPath)); }

    std::shared_ptr<ui::ViewController> home;
};

TEST_F(ElectricityNewsTest, KindFourIsOneListOfTheOutageChannelWithoutTabBarTitledForIt) {
    auto screen = openNews(QVDianLiNewsListViewController::kOutageKind);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->channelIDArray(), std::vector<std::string>{"5"});
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "停电公告");
    ASSERT_EQ(screen->listViews().size(), 1u);
    EXPECT_TRUE(screen->container()->tabBar()->isHidden());
    // The one list lies below the hidden tab bar's row, to the content's end.
    auto list = screen->listViews()[0];
    const ui::Rect content = screen->contentView()->bounds();
    // The list sits inside the container's own views, so its bounds are converted to the content
    // view's coordinates before they are compared.
    EXPECT_EQ(list->convertRectToView(list->bounds(), screen->contentView().get()),
              ui::Rect(0, QVTabBarView::kRowHeight, content.size.width, content.size.height - QVTabBarView::kRowHeight));
    EXPECT_EQ(newsRequests(), std::vector<std::string>{"5/1"});
    EXPECT_EQ(list->newsList().size(), 10u);
}

TEST_F(ElectricityNewsTest, KindOneShowsFourTabsInOrderEachAskingItsChannelAndSwipingIsOff) {
    auto screen = openNews(QVDianLiNewsListViewController::kNewsKind);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "");
    EXPECT_EQ(screen->channelNameArray(), (std::vector<std::string>{"资讯要闻", "用电常识", "用电指南", "更多频道"}));
    EXPECT_FALSE(screen->container()->tabBar()->isHidden());
    EXPECT_FALSE(screen->container()->scrollEnable());
    // Swiping is off, so the pages are set directly. Tab 0 is left out because its list has
    // already loaded.
    for (std::int64_t tab = 1; tab < 4; ++tab) screen->container()->setCurrentPage(tab);
    waitForRequests(4);
    // The first tab's list asked when the screen loaded, the others as their
    // tabs were shown (their requests may reach the server in any order).
    auto requests = newsRequests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0], "2/1");
    // Only the first request has a fixed place, as openNews() waited for it before the other tabs
    // were shown. The rest are sorted before they are compared, and that order is not the order of
    // the tabs.
    std::sort(requests.begin() + 1, requests.end());
    EXPECT_EQ(requests, (std::vector<std::string>{"2/1", "1/1", "3/1", "4/1"}));
    // Channel "4" answers an empty first page.
    EXPECT_TRUE(screen->listViews()[3]->newsList().empty());
    EXPECT_EQ(screen->listViews()[3]->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(ElectricityNewsTest, PullingUpAsksPageTwoThenThreeAndAfterTheLastPageOnlyToasts) {
    auto screen = openNews(QVDianLiNewsListViewController::kNewsKind);
    ASSERT_TRUE(screen);
    auto list = screen->listViews()[0];
    // Each pull asks for one more page and appends its rows: 10, then 20, then 24 after a last
    // page of four.
    news_list_test::pullUp(*list);
    waitForRequests(2);
    EXPECT_EQ(list->newsList().size(), 20u);
    news_list_test::pullUp(*list);
    waitForRequests(3);
    EXPECT_EQ(newsRequests(), (std::vector<std::string>{"2/1", "2/2", "2/3"}));
    EXPECT_EQ(list->newsList().size(), 24u);
    EXPECT_TRUE(list->isEnd());
    EXPECT_FALSE(list->footer()->isRefreshing());

    news_list_test::pullUp(*list);
    // No request is expected, so there is no count to wait for; the loop is settled and the total
    // is checked to be still 3.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(sdk::Toast::lastText(), "已经是最后一页");
    EXPECT_FALSE(list->footer()->isRefreshing());
    EXPECT_EQ(requestsFor(kNewsListPath).size(), 3u);
}

TEST_F(ElectricityNewsTest, AnEmptyFirstPageEmptiesTheListAndAFailedPageKeepsTheRows) {
    auto screen = openNews(QVDianLiNewsListViewController::kOutageKind);
    ASSERT_TRUE(screen);
    auto list = screen->listViews()[0];
    ASSERT_EQ(list->newsList().size(), 10u);

    // The route names only the page, though the request also carries the channel id. It has to be
    // set before the pull that asks for page 2.
    server.route("host.new", "GET", std::string(kNewsListPath) + "?page=2",
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"busy"})", 500));
    news_list_test::pullUp(*list);
    waitForRequests(2);
    EXPECT_EQ(list->newsList().size(), 10u);
    // The page number moves on only with a page that arrived, so after a failure the list is still
    // at page 1 along with its ten rows.
    EXPECT_EQ(list->page(), 1);
    EXPECT_FALSE(list->footer()->isRefreshing());

    server.route("host.new", "GET", std::string(kNewsListPath) + "?page=1",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","isend":true,"data":{"list":[]}})"));
    // Reloading asks for page 1 again and replaces the rows instead of appending to them, so an
    // empty reply clears the list.
    list->reloadListView();
    waitForRequests(3);
    EXPECT_TRUE(list->newsList().empty());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(ElectricityNewsTest, ATapOpensTheDetailWithTheRowsLinkOnlyForAWebAddress) {
    auto screen = openNews(QVDianLiNewsListViewController::kOutageKind);
    ASSERT_TRUE(screen);
    auto list = screen->listViews()[0];
    // Row index 1 is the second row, which is why the expected link ends in id=2; the channel id 5
    // is that of the outage list.
    ASSERT_TRUE(ui::TableDriver::tapRow(list->tableView(), ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(loop.settle());
    loop.advance(1);  // the presentation's animation
    auto detail = std::dynamic_pointer_cast<RecordedDetailScreen>(screen->presentedViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->properties.get("linkURL").description(),
              "http://api.quvimarsk.test/dianli/main/newsDetail?channelid=5&id=2");
    screen->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());

    // The notification is posted by hand, because the rows from the backend don't carry such
    // links. The cases are two other schemes, an empty link and a relative path, and none of them
    // may open the detail.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "", "news/1.html"}) {
        fnd::NotificationCenter::defaultCenter().postNotificationName(
            QVDianLiListView::kShowDetailNotification, base::Value(),
            base::Value(base::Dictionary{{"linkURL", link}}));
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(screen->presentedViewController(), nullptr) << link;
    }
}

TEST_F(ElectricityNewsTest, TheNewsTabsLookRight) {
    ASSERT_TRUE(openNews(QVDianLiNewsListViewController::kNewsKind));
    EXPECT_TRUE(render::snapshotScreen("electricity_news_tabs", goldenOptions()));
}

}  // namespace
