// The offline download: a whole run over the old web service (channels,
// first pages, every detail page), the bar's text and progress, cancelling,
// the automatic start on a cellular network, a failed web-service call, the
// stored column order, and the detail page address.

#include <gtest/gtest.h>

#include "app/network/ServerSettings.h"
#include "app/news/Channel.h"
#include "app/news/News.h"
#include "app/news/download/Download.h"
#include "app/news/download/DownloadView.h"
#include "app/news/tests/news_fixture.h"
#include "app/storage/DataBase.h"
#include "app/util/Util.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// Runs the offline download against a simulated old web service and checks the database, the bar
// and the alerts. The downloader is one shared object, so it is reset before and after each test.
// A run fetches the channel list and each channel's first page, and loads the detail pages one at
// a time in a web view; the helpers follow it by the id of the page being loaded. To look at a run
// midway, a test holds one page unanswered before the start and waits until that page is loading.
class OfflineDownloadTest : public news_test::NewsScreenTest {
protected:
    void SetUp() override {
        news_test::NewsScreenTest::SetUp();
        Download::resetForTesting();
    }

    void TearDown() override {
        Download::resetForTesting();
        news_test::NewsScreenTest::TearDown();
    }

    // The argument false marks a start chosen by the user; the test on a cellular network passes
    // true for the automatic one.
    std::shared_ptr<Download> downloader() { return Download::sharedInstance(false); }

    // The news id of the detail page being loaded, or "".
    std::string loadingId() {
        const auto& web = downloader()->webview();
        // Before the first page or between two pages a part of this chain can be missing. The
        // empty result matches no id, so waitForDetail goes on waiting.
        if (!web || !web->isLoading() || !web->request() || !web->request()->url()) return {};
        const std::string path = web->request()->url()->path();
        const auto slash = path.rfind('/');
        return path.substr(slash + 1, path.size() - slash - 1 - std::string(".html").size());
    }

    bool waitForDetail(const std::string& id) { return loop.runUntil([&] { return loadingId() == id; }); }

    // Holds the item's detail page unanswered, so a test can look at the
    // run while it loads.
    void holdDetail(const std::string& id) {
        server.route("host.old", "GET", "/news/Clientview/" + id + ".html", backend::Reply{.fault = backend::Fault::Hang});
    }

    // Runs until the download stops; the page that never answers is given
    // up after the detail time-out.
    void runToTheEnd() {
        // The service leaves 5106 unanswered, so the run would sit there until time moves past the
        // time-out. A failed assertion here ends the helper only, and the calling test goes on.
        ASSERT_TRUE(waitForDetail("5106"));
        loop.advance(Download::kDetailTimeout);
        ASSERT_TRUE(loop.runUntil([&] { return !downloader()->isDownloading(); }, 30));
        settle();
    }

    std::optional<std::string> storedPage(const std::string& id) {
        auto news = News::create();
        news->newsId = id;
        return Resource::sharedResource()->db()->newsDetailByNewsID(*news);
    }

    std::vector<std::string> storedChannelTitles() {
        std::vector<std::string> titles;
        for (const auto& channel : Resource::sharedResource()->db()->channelList()) titles.push_back(*channel->title);
        return titles;
    }

    void storeChannels(const std::vector<std::pair<std::string, std::string>>& channels) {
        std::vector<std::shared_ptr<Channel>> list;
        for (const auto& [id, title] : channels) {
            auto channel = Channel::create();
            channel->channelId = id;
            channel->title = title;
            list.push_back(channel);
        }
        ASSERT_TRUE(Resource::sharedResource()->db()->saveChannelList(list));
    }
};

TEST_F(OfflineDownloadTest, a_run_stores_the_channels_their_first_pages_and_every_detail_page) {
    downloader()->download();
    runToTheEnd();
    EXPECT_EQ(storedChannelTitles(), (std::vector<std::string>{"要闻", "民生", "快讯"}));
    const auto& database = Resource::sharedResource()->db();
    EXPECT_EQ(database->newsListByID("101").size(), 20u);
    EXPECT_EQ(database->newsListByID("102").size(), 20u);
    EXPECT_TRUE(database->newsListByID("103").empty());
    ASSERT_TRUE(storedPage("5001"));
    EXPECT_NE(storedPage("5001")->find(">市政府召开常务会议部署城市更新工作</h1>"), std::string::npos);
    EXPECT_TRUE(storedPage("5120"));
    // The page that fails and the one that never answers are passed over.
    EXPECT_FALSE(storedPage("5105"));
    EXPECT_FALSE(storedPage("5106"));
    EXPECT_TRUE(storedPage("5107"));

    // Page requests carry the first-page fields; detail pages the version.
    const auto pages = requestsFor("/Json");
    // One call for the channel list and one for the first page of each of the three channels, 1 +
    // 3 = 4. Channel 103 is asked too, although it has no items.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_NE(pages[1].body.find("numPerPage"), std::string::npos);
    const auto detail = requestsFor("/news/Clientview/5001.html");
    ASSERT_EQ(detail.size(), 1u);
    EXPECT_EQ(queryValue(detail[0], "appVersion"), Util::appVersion());

    // The last item of the last channel (an empty one follows) ends the run once.
    EXPECT_EQ(visibleAlertMessages(), (std::vector<std::string>{Download::kDoneMessage}));
    EXPECT_FLOAT_EQ(Download::progress().downloadProgress, 1);
}

TEST_F(OfflineDownloadTest, the_bar_shows_the_channel_the_count_and_the_progress_and_closes_at_the_end) {
    auto bar = DownloadView::loadFromNib();
    ASSERT_TRUE(bar) << "the interface file's first object is the bar";
    window->addSubview(bar);
    bar->sendNotification();
    holdDetail("5103");
    downloader()->download();
    // The third item of the second of three channels.
    ASSERT_TRUE(waitForDetail("5103"));
    // The count is of items done, so it reads 2 while the third loads. Each channel fills an equal
    // share of the bar: the finished one gives 1/3, and 2 of 20 items add a tenth of the next
    // third, about 0.367 together.
    EXPECT_EQ(bar->downloadLab()->text(), "正在下载离线新闻数据-民生(2/20)");
    EXPECT_FLOAT_EQ(static_cast<float>(bar->progressView()->progress()), 1.0f / 3 + (2.0f / 20) / 3);
    EXPECT_EQ(Download::progress().downloadCountText, "2/20");
    loop.advance(Download::kDetailTimeout);

    runToTheEnd();
    EXPECT_FALSE(bar->superview());
    EXPECT_EQ(visibleAlertMessages(), (std::vector<std::string>{Download::kDoneMessage}));
}

// The bar is the first object of its interface file, whatever follows it.
TEST_F(OfflineDownloadTest, the_bar_is_the_first_object_of_its_interface_file_or_nothing) {
    // The registration is held by name outside the test, so a destructor removes it however the
    // test ends.
    struct Unregister {
        ~Unregister() { ui::NibRegistry::remove(DownloadView::kInterfaceFileName); }
    } unregister;
    auto first = DownloadView::create();
    ui::NibRegistry::add(DownloadView::kInterfaceFileName, [first](ui::Responder*) {
        return std::vector<std::shared_ptr<ui::View>>{first, DownloadView::create()};
    });
    EXPECT_EQ(DownloadView::loadFromNib(), first);
    // Adding under the same name takes the place of the earlier builder. The DownloadView in
    // second place is not searched for: a first object of another type gives null.
    ui::NibRegistry::add(DownloadView::kInterfaceFileName, [](ui::Responder*) {
        return std::vector<std::shared_ptr<ui::View>>{ui::View::create({}), DownloadView::create()};
    });
    EXPECT_FALSE(DownloadView::loadFromNib());
}

// The settings screens place the bar in a frame of their own; its label,
// progress bar and cancel button stay inside it and apart.
TEST_F(OfflineDownloadTest, the_bars_controls_fit_the_frame_it_is_given) {
    const ui::Rect frames[] = {ui::Rect(10, 92, 310, 40), ui::Rect(10, 98, 300, 40), ui::Rect(0, 0, 320, 60)};
    for (const auto& frame : frames) {
        auto bar = DownloadView::create();
        bar->setFrame(frame);
        bar->layoutIfNeeded();
        // The parts' frames are in the bar's own coordinates, so they are held against its bounds
        // and not its frame, and only after the layout has run.
        const ui::Rect area = bar->bounds();
        const ui::Rect label = bar->downloadLab()->frame();
        const ui::Rect progress = bar->progressView()->frame();
        const ui::Rect button = bar->cancelButton()->frame();
        for (const ui::Rect& part : {label, progress, button}) {
            EXPECT_TRUE(area.contains(part)) << frame.size.width << "x" << frame.size.height;
            // A part without size could slip through the containment and overlap checks, so some
            // width and height are required as well.
            EXPECT_GT(part.size.width, 0);
            EXPECT_GT(part.size.height, 0);
        }
        EXPECT_FALSE(label.intersects(progress));
        EXPECT_FALSE(label.intersects(button));
        EXPECT_FALSE(progress.intersects(button));
    }
}

TEST_F(OfflineDownloadTest, cancelling_mid_run_stops_the_page_and_closes_the_bar) {
    auto bar = DownloadView::create();
    window->addSubview(bar);
    bar->sendNotification();
    // Keeps the run on the first channel's third item, so the cancel comes while a page is loading
    // and not between two.
    holdDetail("5003");
    downloader()->download();
    ASSERT_TRUE(waitForDetail("5003"));
    ASSERT_TRUE(ui::TouchDriver::tap(*bar->cancelButton()));
    EXPECT_FALSE(bar->superview());
    EXPECT_FALSE(downloader()->isDownloading());
    EXPECT_FALSE(downloader()->webview()->isLoading());
    EXPECT_FLOAT_EQ(Download::progress().downloadProgress, 0);
    // Gives a late answer or a next step the chance to show itself. After it 5003 must still be
    // unstored, 5004 not requested and no closing alert shown.
    settle();
    EXPECT_FALSE(storedPage("5003"));
    EXPECT_TRUE(requestsFor("/news/Clientview/5004.html").empty());
    EXPECT_TRUE(visibleAlertMessages().empty());
}

// With true, download() returns without starting on the cellular network, and asking again changes
// nothing. With false the run starts on that same network; it is left running, and TearDown resets
// it.
TEST_F(OfflineDownloadTest, the_automatic_start_waits_for_wifi_and_a_chosen_start_does_not) {
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::ReachableViaWWAN);
    Download::sharedInstance(true)->download();
    EXPECT_FALSE(downloader()->isDownloading());
    Download::sharedInstance(true)->download();
    settle();
    EXPECT_TRUE(requestsFor("/Json").empty());

    Download::sharedInstance(false)->download();
    EXPECT_TRUE(downloader()->isDownloading());
}

TEST_F(OfflineDownloadTest, a_failed_web_service_call_ends_the_run_with_the_failure_alert) {
    server.route("host.old", "POST", "/Json", news_test::brokenReply());
    downloader()->download();
    settle();
    EXPECT_FALSE(downloader()->isDownloading());
    EXPECT_EQ(visibleAlertMessages(), (std::vector<std::string>{Download::kFailureMessage}));
}

// The stored channels 103, 101, 102 are the service's 101, 102, 103 in another order, so the
// stored order stays. Before the second run the stored set has 999 and lacks 102, so the service's
// list replaces it, order included.
TEST_F(OfflineDownloadTest, the_users_column_order_stays_when_the_channels_are_the_same) {
    // The hold serves both runs. Channel 103 has no items, so 5001 is the first detail page in
    // either order.
    holdDetail("5001");
    storeChannels({{"103", "快讯"}, {"101", "要闻"}, {"102", "民生"}});
    downloader()->download();
    ASSERT_TRUE(waitForDetail("5001"));
    EXPECT_EQ(storedChannelTitles(), (std::vector<std::string>{"快讯", "要闻", "民生"}));
    downloader()->cancelDownload();

    // A new run right after the cancel: the stopped page's late failure
    // does not end it.
    storeChannels({{"103", "快讯"}, {"101", "要闻"}, {"999", "旧栏目"}});
    downloader()->download();
    ASSERT_TRUE(waitForDetail("5001"));
    EXPECT_EQ(storedChannelTitles(), (std::vector<std::string>{"要闻", "民生", "快讯"}));
    downloader()->cancelDownload();
}

TEST_F(OfflineDownloadTest, an_answer_without_channels_ends_the_run_and_keeps_the_stored_ones) {
    // An empty list and a missing one must end the same way. The channels are stored anew for each
    // reply, so the second pass does not rest on the first.
    for (const char* reply : {R"({"errorCode":0,"list":[]})", R"({"errorCode":0})"}) {
        storeChannels({{"103", "快讯"}, {"101", "要闻"}});
        server.route("host.old", "POST", "/Json", backend::Reply::html(reply));
        downloader()->download();
        settle();
        EXPECT_FALSE(downloader()->isDownloading()) << reply;
        EXPECT_EQ(visibleAlertMessages(), std::vector<std::string>{}) << reply;
        EXPECT_EQ(storedChannelTitles(), (std::vector<std::string>{"快讯", "要闻"})) << reply;
    }
}

TEST_F(OfflineDownloadTest, the_detail_address_takes_the_id_as_one_encoded_segment_on_the_hosts_scheme) {
    auto news = News::create();
    // The id holds characters that would change the path. Each slash becomes %2F and the space
    // %20, while the dots stay, so the id remains one segment.
    news->newsId = "12/../a b";
    const std::string version = Util::appVersion();
    EXPECT_EQ(Download::detailPageAddress(*news),
              "http://old.quvimarsk.test/news/Clientview/12%2F..%2Fa%20b.html?appVersion=" + version);
    // The stored host setting includes the scheme, so changing it to https must change the start
    // of the address and nothing else.
    ServerSettings::setValue(ServerSettings::kOldHost, "https://old.quvimarsk.test");
    EXPECT_EQ(Download::detailPageAddress(*news),
              "https://old.quvimarsk.test/news/Clientview/12%2F..%2Fa%20b.html?appVersion=" + version);
}

}  // namespace
