// The water news tabs: the two tab sets, paging by pulling up, the last
// page, a failed page asked again, and a tap pushing the news detail.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/kit/banners/QVInfoViewContainer.h"
#include "app/utilities/electricity/tests/news_list_test_support.h"
#include "app/utilities/water/QVShuiWuListView.h"
#include "app/utilities/water/QVShuiWuNewsListViewController.h"
#include "app/utilities/water/WaterScreens.h"
#include "app/utilities/water/tests/water_fixture.h"
#include "platform/sdk/refresh/RefreshFooterView.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TableDriver.h"

namespace {

// Checks the news tabs by scripting the server's reply for this one path and reading back the
// requests that arrive. openTabs presents the screen in a navigation controller and waits for its
// first request. Later steps change the route, cause a load and call waitForRequests with the
// running total, not with the number of new requests. The route must be changed before the load is
// caused, or the earlier reply would be served. newsRequests gives strings such as "5/1", channel
// then page, so one comparison covers both content and order.
constexpr const char* kWaterNewsPath = "/water/main/RegularNewsList";

// `count` rows numbered from `first`, and whether the page is the last.
std::string waterNewsPage(int first, int count, bool last) {
    // The comma goes in front of a row once there is one before it, so no stray comma breaks the
    // JSON, and a count of 0 gives an empty list. For example, first 11 and count 10 give rows 11
    // to 20, each with its number in both title and link.
    std::string rows;
    for (int i = first; i < first + count; ++i) {
        if (!rows.empty()) rows += ",";
        rows += R"({"title": "供水公告第)" + std::to_string(i) + R"(条", "date": "2014-06-01", "link": "http://api.quvimarsk.test/water/main/newsDetail?id=)" +
                std::to_string(i) + "\"}";
    }
    // The isend flag stands beside "data", not inside it, and is written as a JSON boolean without
    // quotes.
    return std::string(R"({"errorCode": 0, "errorMsg": "", "isend": )") + (last ? "true" : "false") +
           R"(, "data": {"list": [)" + rows + "]}}";
}

// Stands in for the news detail of another library: keeps its properties.
class RecordedNewsDetail : public ui::ViewController {
public:
    // Filled by the maker registered in openTabs, so a test can see what the tapped row handed
    // over.
    base::Dictionary properties;
};

class WaterNewsTabsTest : public water_test::WaterScreenTest {
protected:
    std::shared_ptr<QVShuiWuNewsListViewController> openTabs(std::int64_t type) {
        showHome();
        registerWaterScreens();
        // Registered before any row can be tapped, so that the detail name leads to the recording
        // controller. The lambda spells out its return type because the maker has to return a
        // base-class pointer, not the derived one it creates.
        ScreenTable::registerMaker(QVShuiWuNewsListViewController::kDetailScreen,
                                   [](const ScreenTable::Properties& properties) -> std::shared_ptr<ui::ViewController> {
                                       auto detail = std::make_shared<RecordedNewsDetail>();
                                       detail->properties = properties;
                                       return detail;
                                   });
        // The type goes in as a screen property, so these tests also cover how the screen takes it
        // from the property table.
        auto screen = std::dynamic_pointer_cast<QVShuiWuNewsListViewController>(
            ScreenTable::makeScreen(QVShuiWuNewsListViewController::kClassName, {{"type", base::Value(type)}}));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        navigation = ui::NavigationController::create(screen);
        home->presentViewController(navigation, ui::Animated::No);
        // This wait fails for a type without tabs, since such a screen has no list to send a
        // request.
        waitForRequests(1);
        return screen;
    }

    // Counts all requests for the path since the test began. More than count also passes, so tests
    // that care about an exact number compare it themselves. Settling the loop afterwards lets the
    // reply be handled before anything is checked.
    void waitForRequests(std::size_t count) {
        EXPECT_TRUE(loop.runUntil([&] { return requestsFor(kWaterNewsPath).size() >= count; }));
        EXPECT_TRUE(loop.settle());
    }

    std::vector<std::string> newsRequests() const { return news_list_test::channelPages(queriesFor(kWaterNewsPath)); }

    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(WaterNewsTabsTest, TypeFourShowsTheTwoQualityTabsAskingChannelsFiveAndSix) {
    auto screen = openTabs(QVShuiWuNewsListViewController::kQualityType);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->channelNameArray(), (std::vector<std::string>{"供水水质", "排水水质"}));
    EXPECT_EQ(screen->channelIDArray(), (std::vector<std::string>{"5", "6"}));
    EXPECT_FALSE(screen->container()->tabBar()->isHidden());
    EXPECT_TRUE(screen->container()->scrollEnable());
    // The second tab asks for its page only once it becomes current, so the total goes from one
    // request to two here.
    screen->container()->setCurrentPage(1);
    waitForRequests(2);
    EXPECT_EQ(newsRequests(), (std::vector<std::string>{"5/1", "6/1"}));
}

TEST_F(WaterNewsTabsTest, TypeOneShowsFourTabsInOrderAndOtherTypesNone) {
    server.route("host.new", "GET", kWaterNewsPath, backend::Reply::json(waterNewsPage(1, 6, true)));
    auto screen = openTabs(QVShuiWuNewsListViewController::kNewsType);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->channelNameArray(), (std::vector<std::string>{"企业动态", "停水公告", "排水检修", "用水常识"}));
    // The tabs are not in channel number order: the first tab is channel 2, which is why the only
    // request after opening is "2/1".
    EXPECT_EQ(screen->channelIDArray(), (std::vector<std::string>{"2", "1", "3", "4"}));
    EXPECT_EQ(newsRequests(), (std::vector<std::string>{"2/1"}));
    EXPECT_TRUE(render::snapshotScreen("water_news_tabs", goldenOptions()));

    // Built directly because openTabs would wait for a request that type 2 never sends. Asking for
    // the view is enough to load the screen and build its lists.
    auto none = QVShuiWuNewsListViewController::create();
    none->setType(2);
    ASSERT_TRUE(none->view());
    EXPECT_TRUE(none->listViews().empty());
}

TEST_F(WaterNewsTabsTest, PullUpsAskTwoThenThreeAFailedPageIsAskedAgainAndIsendToasts) {
    server.route("host.new", "GET", kWaterNewsPath, backend::Reply::json(waterNewsPage(1, 10, false)));
    auto screen = openTabs(QVShuiWuNewsListViewController::kQualityType);
    ASSERT_TRUE(screen);
    auto list = screen->listViews()[0];
    ASSERT_EQ(list->newsList().size(), 10u);

    // Page 2 fails this time. The list must stay at page 1 with its ten rows, so that the next
    // pull asks for page 2 again instead of skipping to 3.
    server.route("host.new", "GET", kWaterNewsPath, backend::Reply::json(R"({"errorCode":1,"errorMsg":"busy"})", 500));
    news_list_test::pullUp(*list);
    waitForRequests(2);
    EXPECT_EQ(list->page(), 1);
    EXPECT_EQ(list->newsList().size(), 10u);

    server.route("host.new", "GET", kWaterNewsPath, backend::Reply::json(waterNewsPage(11, 10, false)));
    news_list_test::pullUp(*list);
    waitForRequests(3);
    server.route("host.new", "GET", kWaterNewsPath, backend::Reply::json(waterNewsPage(21, 4, true)));
    news_list_test::pullUp(*list);
    waitForRequests(4);
    // Page 2 appears twice, once failed and once answered. The rows add up to 10 from page 1, 10
    // from page 2 and 4 from page 3, which makes 24.
    EXPECT_EQ(newsRequests(), (std::vector<std::string>{"5/1", "5/2", "5/2", "5/3"}));
    EXPECT_EQ(list->newsList().size(), 24u);
    EXPECT_TRUE(list->isEnd());

    // With the end reached, a pull must send nothing. No request can be waited for, so the loop is
    // settled and the total compared with the 4 from before.
    news_list_test::pullUp(*list);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(sdk::Toast::lastText(), "已经是最后一页");
    EXPECT_EQ(requestsFor(kWaterNewsPath).size(), 4u);
    // The footer must stop refreshing although no reply will arrive to end it.
    EXPECT_FALSE(list->footer()->isRefreshing());

    // A failed reload of the first page keeps the page last loaded.
    server.route("host.new", "GET", kWaterNewsPath, backend::Reply::json(R"({"errorCode":1,"errorMsg":"busy"})", 500));
    // The list is already at its end, yet a reload still sends a request: the end mark holds back
    // only the pull for more.
    list->reloadListView();
    waitForRequests(5);
    EXPECT_EQ(list->page(), 3);
    EXPECT_EQ(list->newsList().size(), 24u);

    // An empty first page empties the table too.
    server.route("host.new", "GET", kWaterNewsPath, backend::Reply::json(waterNewsPage(1, 0, true)));
    list->reloadListView();
    waitForRequests(6);
    // A successful first page sets the number back from 3 to 1 even when it brings no rows.
    EXPECT_EQ(list->page(), 1);
    EXPECT_TRUE(list->newsList().empty());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(WaterNewsTabsTest, AListLoadsWhenPlacedAndNotWhenTakenOut) {
    server.route("host.new", "GET", kWaterNewsPath, backend::Reply::json(waterNewsPage(1, 3, true)));
    auto screen = openTabs(QVShuiWuNewsListViewController::kQualityType);
    ASSERT_TRUE(screen);
    auto list = screen->listViews()[0];
    ASSERT_EQ(list->newsList().size(), 3u);

    // Opening the tabs placed the list and caused the single request. Taking it out must neither
    // send a second one nor drop the three rows.
    list->removeFromSuperview();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(newsRequests(), (std::vector<std::string>{"5/1"}));
    EXPECT_EQ(list->newsList().size(), 3u);
}

TEST_F(WaterNewsTabsTest, ATapPushesTheDetailOfTheRowsLink) {
    server.route("host.new", "GET", kWaterNewsPath, backend::Reply::json(waterNewsPage(1, 3, true)));
    auto screen = openTabs(QVShuiWuNewsListViewController::kQualityType);
    ASSERT_TRUE(screen);
    auto list = screen->listViews()[0];
    // Rows count from 0 and the titles and ids from 1, so row 1 carries id=2.
    ASSERT_TRUE(ui::TableDriver::tapRow(list->tableView(), ui::IndexPath::forRow(1, 0)));
    finish();
    auto detail = std::dynamic_pointer_cast<RecordedNewsDetail>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->properties.get("linkURL").description(), "http://api.quvimarsk.test/water/main/newsDetail?id=2");
    // The detail must go onto the navigation stack and not be presented over the tabs.
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(WaterNewsTabsTest, AViewLoadedAgainPushesOneDetailForATap) {
    server.route("host.new", "GET", kWaterNewsPath, backend::Reply::json(waterNewsPage(1, 3, true)));
    auto screen = openTabs(QVShuiWuNewsListViewController::kQualityType);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ui::TableDriver::tapRow(screen->listViews()[0]->tableView(), ui::IndexPath::forRow(1, 0)));
    finish();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    // The tabs lie under the pushed detail at this moment, so the memory warning can unload their
    // view. The assertion after it makes sure that this really happened, or the rest would prove
    // nothing.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popToViewController(screen, ui::Animated::No);
    // Coming back loads the view anew, and the new first list sends the second request.
    waitForRequests(2);
    ASSERT_TRUE(screen->isViewLoaded());

    // Still two lists, not four: those of the unloaded view must not be kept beside the new ones.
    ASSERT_EQ(screen->listViews().size(), 2u);
    ASSERT_TRUE(ui::TableDriver::tapRow(screen->listViews()[0]->tableView(), ui::IndexPath::forRow(0, 0)));
    finish();
    // Two controllers are the tabs and one detail. If loading the view again had connected the tap
    // twice, there would be three.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

}  // namespace
