// One channel's list: its banner, pages, rows by kind with adverts among
// them, the rows kept in the database, pull-to-refresh, load-more, the
// stored rows when the network fails, subject mode, the host's bar, and
// what taps open. Replies come from backend/data/host.new/GET/news/main
// unless a test routes its own.

#include <gtest/gtest.h>


#include "app/kit/nav/ScreenTableLoaders.h"
#include "app/news/Advertising.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "app/news/rows/NewsRowViews.h"
#include "app/news/rows/QVMorePicTableViewCell.h"
#include "app/news/screens/NewsListView.h"
#include "app/news/tests/news_fixture.h"
#include "app/storage/DataBase.h"
#include "app/storage/DownloadManager.h"
#include "app/storage/WSOperation.h"
#include "backend/testing/ReplyGate.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"

using news_test::brokenReply;
using news_test::envelopeReply;

namespace {

// Requests are counted by these bare paths, while tests add a query to them, such as
// "?channelid=555", to route one channel or one page only. A path routed with no query stands for
// every channel and page.
constexpr const char* kListPath = "/news/main/RegularNewsList";
constexpr const char* kBannerPath = "/news/main/newsBannerList";
constexpr const char* kSubjectPath = "/news/main/subjectnewslist";

// Stands in for the host's bar. It keeps each call in order, so a test can check how often the
// list spoke to it as well as the last state it asked for.
struct BarHost : ToChangeInforViewDelegate {
    std::vector<BarHidden> calls;
    void hiddenSecondeView(BarHidden hide) override { calls.push_back(hide); }
    // The answer follows the last call: true before any call, false after Yes, true again after
    // No. The list therefore sees a bar that obeys it and starts out shown.
    bool retunSecondeViewBool() override { return calls.empty() || calls.back() == BarHidden::No; }
};

// The rows as ids: news ids, "ad:" and "subject:" ids.
std::vector<std::string> rowIds(const NewsListView& list) {
    std::vector<std::string> ids;
    // The three casts are tried independently, and a row that is none of these types adds nothing.
    // Such a row makes the result shorter than dataList(), so comparing the ids also catches a
    // stray row. A missing id shows as "?".
    for (const auto& row : list.dataList()) {
        if (auto news = std::dynamic_pointer_cast<News>(row)) ids.push_back(news->newsId.value_or("?"));
        if (auto ad = std::dynamic_pointer_cast<Advertising>(row)) ids.push_back("ad:" + ad->adId.value_or("?"));
        if (auto subject = std::dynamic_pointer_cast<Subject>(row)) ids.push_back("subject:" + subject->subjectId.value_or("?"));
    }
    return ids;
}

// Serves both the list's own items and those read back from the database, so the two can be
// compared with the same expected ids.
std::vector<std::string> newsIds(const std::vector<std::shared_ptr<News>>& list) {
    std::vector<std::string> ids;
    for (const auto& news : list) ids.push_back(news->newsId.value_or("?"));
    return ids;
}

// Page one of channel 101 as rows: six news items and three adverts at rows 0 to 8, which puts the
// "More" row at 9. The row numbers used in the tests come from here: row 1 is 10101, row 4 is
// 10103 and row 6 is 10106.
const std::vector<std::string> kPageOne = {"ad:a1", "10101", "ad:a2", "10102", "10103",
                                           "10104", "10106", "ad:a3", "10107"};

// Builds a list inside a host screen and gives the tests the gestures and lookups they share. The
// server, the loop, settle() and the navigation stack come from the base fixture.
class NewsListViewTest : public news_test::NewsScreenTest {
protected:
    // Opens a list that has finished loading. The kind, the channel name and the host are set
    // before updateNewsList, since that call starts the requests and the kind decides whether a
    // banner is asked for. The layout after settle() puts the rows in place, so that cells can be
    // looked up and tapped.
    std::shared_ptr<NewsListView> openList(const std::string& channel,
                                           std::int32_t kind = NewsListView::kNewsChannel) {
        // Kept in the fixture because dismissPresented() needs it later. Each call opens a new
        // host, so in a test that opens several lists this is the newest one's.
        host = openHost();
        auto list = NewsListView::create(ui::Rect(0, 0, 320, 486));
        list->setViewController(host);
        list->setPublicTag(kind);
        list->setChannelStr("要闻");
        host->view()->addSubview(list);
        list->updateNewsList(channel);
        settle();
        list->layoutIfNeeded();
        return list;
    }

    // Pulls the list up to `past` points beyond its end in one move.
    void pullPastEnd(const std::shared_ptr<NewsListView>& list, double past) {
        // The end is worked out anew on each call, because every loaded page makes the content
        // longer. The single step means the list sees one jump to the final offset and no offsets
        // between.
        auto& table = *list->tableView();
        // Content shorter than the frame would give a negative end: 300 points in a frame of 486
        // gives -186. Holding it at 0 makes `past` count from the resting position in that case.
        const double end = std::max(0.0, table.contentSize().height - table.frame().size.height);
        ui::ScrollDriver::drag(list->tableView(), ui::Point(0, end + past), 1);
    }

    // Taps the tap button of the row view in the visible row.
    void tapRow(const std::shared_ptr<NewsListView>& list, long row) {
        // Only a visible row has a cell, so a test must scroll first to tap a row further down. A
        // failed ASSERT here leaves this helper only; the calling test goes on and fails at its
        // next check.
        auto cell = list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell) << "row " << row << " is not visible";
        // A row's view carries the tag of its kind, so the tags are tried in turn and the first
        // that finds a NewsPreview takes the tap on its button.
        for (long tag : {NewsListView::kNewsViewTag, NewsListView::kAdvertViewTag, NewsListView::kSubjectViewTag}) {
            if (auto view = std::dynamic_pointer_cast<NewsPreview>(cell->contentView()->viewWithTag(tag))) {
                ASSERT_TRUE(ui::TouchDriver::tap(*view->bottomBtn()));
                return;
            }
        }
        // A cell with no tagged NewsPreview is tapped itself.
        ASSERT_TRUE(ui::TouchDriver::tap(*cell));
    }

    // Waits (a bounded real time) until the server has seen `count`
    // requests for the path; pictures are asked for meanwhile too.
    bool waitForPath(const std::string& path, std::size_t count) {
        // Waits for one more request of whatever path and then looks again, since a picture
        // request can end the wait too. With 100 tries of 100 ms each, it gives up after about ten
        // seconds.
        for (int tries = 0; tries < 100 && requestsFor(path).size() < count; ++tries) {
            server.waitForRequests(server.requests().size() + 1, std::chrono::milliseconds(100));
        }
        // Counted again because the loop can also end by running out of tries.
        return requestsFor(path).size() >= count;
    }

    // What the list's host presents (its navigation stack presents it).
    std::shared_ptr<ui::ViewController> presented() const { return navigation->presentedViewController(); }
    // Gives "" when nothing is presented, which the banner test uses for a type that opens
    // nothing.
    std::string presentedClass() const { return placeholderClassOf(presented()); }
    // Returns a copy, empty when the presented screen is not a placeholder. That includes a
    // placeholder wrapped in a navigation controller, so a test of such a screen has to take the
    // first controller out itself.
    base::Dictionary presentedProperties() const {
        auto placeholder = std::dynamic_pointer_cast<NotBuiltYetViewController>(presented());
        return placeholder ? placeholder->properties() : base::Dictionary();
    }
    // Clears the way for the next tap in the same test. Loop time moves on by half a second before
    // the dismissal, and settle() lets the dismissal finish before the test goes on.
    void dismissPresented() {
        loop.advance(0.5);
        host->dismissViewControllerAnimated(ui::Animated::No);
        settle();
    }

    // Reads the shared database and not the list, so it shows what was saved whatever the list
    // holds in memory.
    std::vector<std::string> storedIds(const std::string& channel) {
        return newsIds(Resource::sharedResource()->db()->newsListByID(channel));
    }

    // Set by openList(), or by the tests that build their list by hand because they need another
    // setup.
    std::shared_ptr<ui::ViewController> host;
};

// Follows one load of channel 101 through the requests, the rows, the heights, the database and
// the cells. Later tests take kPageOne as their starting point on the strength of this one.
TEST_F(NewsListViewTest, the_first_page_shows_items_by_kind_with_the_adverts_placed_and_stores_the_items) {
    auto list = openList("101");

    const auto pages = requestsFor(kListPath);
    ASSERT_EQ(pages.size(), 1u);
    // The two paths spell the parameter differently, "channelid" here and "channelId" for the
    // banner. Routes with a query must use the spelling of their own path.
    EXPECT_EQ(queryValue(pages[0], "channelid"), "101");
    EXPECT_EQ(queryValue(pages[0], "page"), "1");
    ASSERT_EQ(requestsFor(kBannerPath).size(), 1u);
    EXPECT_EQ(queryValue(requestsFor(kBannerPath)[0], "channelId"), "101");

    // Type 4 is left out; the adverts of "pos" 0, 3 and 9 end at 0, 2 and 7.
    EXPECT_EQ(rowIds(*list), kPageOne);
    // newsList() leaves the adverts out, so an item's place in it differs from its row: 10101 is
    // row 1 but item 0. The detail screen is given the place in this list.
    EXPECT_EQ(newsIds(list->newsList()), (std::vector<std::string>{"10101", "10102", "10103", "10104", "10106", "10107"}));
    // The number is that of the page to ask for next, so it is 2 once page one has arrived.
    EXPECT_EQ(list->pageNum(), 2u);
    // The rows and the "More" row.
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 10);

    auto& table = *list->tableView();
    // Row 0 is an advert with the ordinary height of 70; row 6 is item 10106, the taller kind
    // whose cell is "morePrice".
    EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).size.height, 70);
    EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath::forRow(6, 0)).size.height, 100);
    EXPECT_TRUE(std::dynamic_pointer_cast<AdView>(
        table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))->contentView()->viewWithTag(NewsListView::kAdvertViewTag)));
    EXPECT_TRUE(std::dynamic_pointer_cast<SingleRowHeightNewsView>(
        table.cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0))->contentView()->viewWithTag(NewsListView::kNewsViewTag)));

    // The items are stored in page order and without the adverts.
    EXPECT_EQ(storedIds("101"), (std::vector<std::string>{"10101", "10102", "10103", "10104", "10106", "10107"}));
    EXPECT_TRUE(visibleAlertMessages().empty());

    // Each row's cell comes by the identifier of its kind; the last is "More".
    const std::vector<std::pair<long, std::string>> identifiers = {
        {0, "idf-vad"}, {1, "idf-vsingle"}, {6, "morePrice"}, {9, "More"}};
    for (const auto& [row, identifier] : identifiers) {
        // A row off the screen has no cell, so each one is scrolled into view first. The last pass
        // leaves row 9 visible, which the lookup of the "More" cell after the loop relies on.
        table.scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableScrollPosition::Bottom, ui::Animated::No);
        auto cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->reuseIdentifier(), identifier) << row;
    }
    EXPECT_EQ(list->cellIdf(0), "idf-vad");
    EXPECT_EQ(list->cellIdf(1), "idf-vsingle");
    auto more = table.cellForRowAtIndexPath(ui::IndexPath::forRow(9, 0));
    EXPECT_EQ(more->textLabel()->text(), NewsListView::kMoreText);
    EXPECT_EQ(list->currentIndexPath(), ui::IndexPath::forRow(9, 0));
}

TEST_F(NewsListViewTest, the_row_of_three_pictures_is_a_hundred_points_high_and_a_single_picture_is_an_ordinary_row) {
    // The two items differ only in the number of photos, so the height and the cell class must
    // come from that count. With "isend" true there is no "More" row after them.
    server.route("host.new", "GET", std::string(kListPath) + "?channelid=555",
                 envelopeReply(R"({"isend":true,"list":[
                   {"news_id":"t1","type":0,"title":"三图","photo":"p1","photo2":"p2","photo3":"p3"},
                   {"news_id":"t2","type":0,"title":"一图","photo":"p1"}]})"));
    auto list = openList("555");
    auto& table = *list->tableView();
    EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).size.height, 100);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVMorePicTableViewCell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));
    EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath::forRow(1, 0)).size.height, 70);
    EXPECT_FALSE(std::dynamic_pointer_cast<QVMorePicTableViewCell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0))));
}


// Gives each text field a number, an array, a dictionary and a null in turn, with a well-formed
// fifth item to show that the same fields are read when they are strings. Each bad value must
// leave the field unset and the label empty, and the item must still get its row.
TEST_F(NewsListViewTest, a_title_or_digest_of_another_kind_shows_empty_while_the_id_keeps_a_numbers_digits) {
    server.route("host.new", "GET", std::string(kListPath) + "?channelid=556",
                 envelopeReply(R"({"isend":true,"list":[
                   {"news_id":7,"type":0,"title":12,"digest":12,"showlink":12,"imgurl":12},
                   {"news_id":"8","type":0,"title":[12],"digest":[12],"showlink":[12]},
                   {"news_id":"9","type":0,"title":{"a":1},"digest":{"a":1},"showlink":{"a":1}},
                   {"news_id":"10","type":0,"title":null,"digest":null,"showlink":null},
                   {"news_id":"11","type":0,"title":"标题","digest":"摘要","showlink":"http://m.test/11"}]})"));
    auto list = openList("556");
    const auto& items = list->newsList();
    ASSERT_EQ(items.size(), 5u);
    // The id is the exception: the number 7 becomes the string "7".
    EXPECT_EQ(newsIds(items).front(), "7");
    // Covers the four malformed items. The reply has no adverts, so item i is also row i.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(items[i]->title.has_value());
        EXPECT_FALSE(items[i]->content.has_value());
        EXPECT_FALSE(items[i]->link.has_value());
        auto row = std::dynamic_pointer_cast<NewsPreview>(list->tableView()
            ->cellForRowAtIndexPath(ui::IndexPath::forRow(static_cast<long>(i), 0))->contentView()->viewWithTag(NewsListView::kNewsViewTag));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->titleLbl()->text(), "");
        EXPECT_EQ(row->textLbl()->text(), "");
    }
    // Only the first item carries an "imgurl", a number, and it is dropped like the other fields.
    EXPECT_FALSE(items[0]->sharedImageURL.has_value());
    EXPECT_EQ(items[4]->title.value_or(""), "标题");
    EXPECT_EQ(items[4]->content.value_or(""), "摘要");
    EXPECT_EQ(items[4]->link.value_or(""), "http://m.test/11");
}
// The expected rows fit one rule: take the smaller of "pos" and the rows so far, subtract one, and
// hold the result at 0. With five items, 3 gives place 2, 9 is cut to 5 and gives place 4, and 0
// and -2 both give 0. On page one of channel 101, "pos" 9 meets six items and two adverts, is cut
// to 8 and ends at row 7.
TEST_F(NewsListViewTest, adverts_move_one_place_up_from_their_pos_and_adverts_under_data_are_ignored) {
    const std::string items =
        R"("list":[{"news_id":"1","type":0},{"news_id":"2","type":0},{"news_id":"3","type":0},{"news_id":"4","type":0},{"news_id":"5","type":0}])";
    // The same "list2" text can go inside "data" or beside it; only the one beside it may place an
    // advert.
    struct Case {
        std::string underData;
        std::string topLevel;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"", R"(,"list2":[{"adId":"x","pos":3}])", {"1", "2", "ad:x", "3", "4", "5"}},
        {"", R"(,"list2":[{"adId":"x","pos":9}])", {"1", "2", "3", "4", "ad:x", "5"}},
        {"", R"(,"list2":[{"adId":"x","pos":0}])", {"ad:x", "1", "2", "3", "4", "5"}},
        // A position before the first item counts as the first.
        {"", R"(,"list2":[{"adId":"x","pos":-2}])", {"ad:x", "1", "2", "3", "4", "5"}},
        {R"(,"list2":[{"adId":"x","pos":0}])", "", {"1", "2", "3", "4", "5"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each case has a channel of its own, "700" to "704", so the route of one case cannot
        // answer another.
        const std::string channel = "70" + std::to_string(i);
        // The body is put together by hand because "list2" has to stand beside "data". The brace
        // between the two parts closes "data", so underData lands inside it and topLevel after it.
        server.route("host.new", "GET", std::string(kListPath) + "?channelid=" + channel,
                     backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"isend":true,)" + items +
                                          cases[i].underData + "}" + cases[i].topLevel + "}"));
        auto list = openList(channel);
        EXPECT_EQ(rowIds(*list), cases[i].rows) << "case " << i;
    }
}

// Page two brings three items and is the last, so nine rows become twelve and the "More" row goes.
TEST_F(NewsListViewTest, a_drag_past_the_end_loads_page_two_and_the_last_page_removes_the_more_row) {
    auto list = openList("101");
    pullPastEnd(list, 20);
    settle();

    const auto pages = requestsFor(kListPath);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(queryValue(pages[1], "page"), "2");
    // The new items come after all the rows of page one, adverts included; the adverts already
    // placed do not move.
    auto expected = kPageOne;
    for (const char* id : {"10108", "10109", "10110"}) expected.push_back(id);
    EXPECT_EQ(rowIds(*list), expected);
    EXPECT_TRUE(list->isend());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), static_cast<long>(expected.size()));

    // Nothing more is asked for past the last page, and the "More" row's
    // old place, an item's row now, shows no loading text.
    pullPastEnd(list, 20);
    settle();
    EXPECT_EQ(requestsFor(kListPath).size(), 2u);
    // Row 9 held "More" before page two came and now belongs to 10108. A loading text written to
    // that old row number would show up here.
    auto former = list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(static_cast<long>(kPageOne.size()), 0));
    ASSERT_TRUE(former);
    EXPECT_NE(former->textLabel()->text(), NewsListView::kLoadingText);
}

// Checks both sides of the load-more mark and then the guard against a second request. The mark
// lies above 4 points past the end and no higher than 17.25.
TEST_F(NewsListViewTest, load_more_fires_at_or_past_its_mark_and_never_while_a_page_is_on_its_way) {
    backend::testing::ReplyGate gate;
    // The route names page 2, so page one is still answered at once. The gate holds this reply
    // until open(), which keeps the page on its way for as long as the test needs.
    server.handle("host.new", "GET", std::string(kListPath) + "?channelid=101&page=2", gate.handler(envelopeReply(R"({"isend":true,"list":[{"news_id":"late","type":0}]})")));
    auto list = openList("101");
    pullPastEnd(list, 4);
    settle();
    EXPECT_EQ(requestsFor(kListPath).size(), 1u) << "short of the mark asks nothing";

    // A drag in uneven steps that passes over the mark without lying on it.
    auto& table = *list->tableView();
    const double end = std::max(0.0, table.contentSize().height - table.frame().size.height);
    auto drag = ui::ScrollDriver::beginDrag(list->tableView());
    drag.moveTo(ui::Point(0, end + 3.5));
    // The offset jumps from 3.5 to 17.25 past the end, so a test for one exact offset would miss
    // the mark; only an "at or past" comparison fires.
    drag.moveTo(ui::Point(0, end + 17.25));
    drag.release();
    // The reply is held, so the test waits for the request to reach the server and not for the
    // list to settle.
    ASSERT_TRUE(waitForPath(kListPath, 2));
    EXPECT_TRUE(list->isPageLoading());
    auto more = list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(9, 0));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->textLabel()->text(), NewsListView::kLoadingText);

    // Both drags pass the mark while page two is still held. The count staying at 2 after the gate
    // opens shows that they were ignored and not queued.
    pullPastEnd(list, 30);
    pullPastEnd(list, 60);
    gate.open();
    settle();
    EXPECT_EQ(requestsFor(kListPath).size(), 2u);
    EXPECT_EQ(rowIds(*list).back(), "late");
}

// Starts from twelve rows, so a refresh that added to the rows instead of replacing them could not
// end with the nine of page one.
TEST_F(NewsListViewTest, pull_to_refresh_reloads_page_one_and_replaces_the_rows) {
    auto list = openList("101");
    pullPastEnd(list, 20);
    settle();
    ASSERT_EQ(list->dataList().size(), 12u);

    // Goes back to the top first, because the pull to -80 has to start from there.
    ui::ScrollDriver::drag(list->tableView(), ui::Point(0, 0), 1);
    ui::ScrollDriver::pull(list->tableView(), -80);
    // Checked before settle(): the flag is set by the pull itself and cleared when the reply has
    // come.
    EXPECT_TRUE(list->reloading());
    settle();

    const auto pages = requestsFor(kListPath);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(queryValue(pages[2], "page"), "1");
    EXPECT_EQ(rowIds(*list), kPageOne);
    EXPECT_FALSE(list->reloading());
    // The end of the list was reached on page two. The refresh must undo that and set the next
    // page back to 2, or the list could not load further.
    EXPECT_FALSE(list->isend());
    EXPECT_EQ(list->pageNum(), 2u);
    // The banner is not asked for again.
    EXPECT_EQ(requestsFor(kBannerPath).size(), 1u);
}

// The order is the point here: page two is asked for and held, the refresh starts and ends, and
// only then does the old reply arrive. Had it been accepted, a "late" row would follow the nine
// and the page number would have moved on.
TEST_F(NewsListViewTest, a_pull_to_refresh_drops_the_reply_of_a_page_asked_for_before_it) {
    backend::testing::ReplyGate gate;
    server.handle("host.new", "GET", std::string(kListPath) + "?channelid=101&page=2", gate.handler(envelopeReply(R"({"isend":true,"list":[{"news_id":"late","type":0}]})")));
    auto list = openList("101");
    pullPastEnd(list, 20);
    ASSERT_TRUE(waitForPath(kListPath, 2));

    list->reloadTableViewDataSource();
    // Runs the loop only until the refresh is over, since page two is still held by the gate.
    ASSERT_TRUE(loop.runUntil([&] { return !list->reloading(); }));
    gate.open();
    settle();
    EXPECT_EQ(rowIds(*list), kPageOne);
    EXPECT_EQ(list->pageNum(), 2u);
}

TEST_F(NewsListViewTest, a_failed_load_ends_a_running_pull_to_refresh_and_keeps_the_rows) {
    auto list = openList("101");
    // Routed after the list has loaded, so only the refresh meets the broken reply.
    server.route("host.new", "GET", std::string(kListPath) + "?channelid=101&page=1", brokenReply());
    ui::ScrollDriver::pull(list->tableView(), -80);
    ASSERT_TRUE(list->reloading());
    settle();

    EXPECT_FALSE(list->reloading());
    EXPECT_EQ(list->refreshHeaderView()->state(), glim_state::kNormal);
    // The rows on screen stay as they are, adverts included. Stored items, which have no adverts,
    // come in only when the list is empty.
    EXPECT_EQ(rowIds(*list), kPageOne);
    EXPECT_EQ(visibleAlertMessages(), std::vector<std::string>{NewsListView::kNoServerMessage});
    EXPECT_FALSE(list->newsListUpdatingIndicator()->isAnimating());
}

TEST_F(NewsListViewTest, with_the_network_off_an_empty_list_shows_the_stored_items_of_its_channel) {
    {
        // Fills the database through the normal path: six items from page one and three from page
        // two. The list is then taken off the screen so that the second one starts alone.
        auto first = openList("101");
        pullPastEnd(first, 20);
        settle();
        first->removeFromSuperview();
    }
    // With no query the broken reply covers every channel and page, so whatever the new list shows
    // must come from the database.
    server.route("host.new", "GET", kListPath, brokenReply());
    server.route("host.new", "GET", kBannerPath, brokenReply());
    auto list = openList("101");

    EXPECT_EQ(visibleAlertMessages(), std::vector<std::string>{NewsListView::kNoServerMessage});
    // Ordered by the place each item had in its own page: pages interleave.
    const auto& rows = list->dataList();
    // Nine news items and no adverts, because adverts are not stored.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(newsIds(list->newsList()).front(), "10108");
    std::int64_t previous = -1;
    for (const auto& news : list->newsList()) {
        // Equal places are allowed: each page counts from its own start, so an item of page one
        // and an item of page two can share a number.
        EXPECT_GE(news->index, previous);
        previous = news->index;
        // The page's picture records had no id: nothing of them was kept.
        EXPECT_EQ(news->image_Image, nullptr);
    }
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 9);

    // The alert is answered first so that the tap on the row is not made while it is up.
    ui::AlertDriver::tapButtonAtIndex(0);
    tapRow(list, 1);
    EXPECT_EQ(presentedClass(), "NewsDetailViewController");
    const auto properties = presentedProperties();
    EXPECT_EQ(properties.findArray("newsList")->size(), 9u);
    // With no adverts among the stored rows, row 1 is also item 1. In a list loaded from the
    // network the same row is item 0.
    EXPECT_EQ(properties.find("index")->intValue(), 1);
}

// A good reply with no items is treated differently from a failed one: it has its own message, and
// not even a "More" row is shown.
TEST_F(NewsListViewTest, an_empty_first_page_alerts_that_the_channel_has_no_news) {
    server.route("host.new", "GET", std::string(kListPath) + "?channelid=999", envelopeReply(R"({"isend":true,"list":[]})"));
    auto list = openList("999");
    const auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "");
    EXPECT_EQ(alert->message, NewsListView::kEmptyChannelMessage);
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
}

// The same channel and reply as an ordinary list, so the rows match kPageOne and only the kind can
// account for the missing banner request and the empty database.
TEST_F(NewsListViewTest, a_grid_channel_list_shows_no_banner_and_stores_nothing) {
    auto list = openList("101", NewsListView::kGridChannel);
    EXPECT_EQ(rowIds(*list), kPageOne);
    EXPECT_TRUE(requestsFor(kBannerPath).empty());
    EXPECT_TRUE(storedIds("101").empty());
}

// Each refused case breaks one condition. 107 has a message, though one of success; 108 has no
// banners; 801 has a code other than zero; 802 has no message member at all, which does not count
// as an empty message.
TEST_F(NewsListViewTest, a_banner_shows_only_for_code_zero_an_empty_message_and_at_least_one_banner) {
    struct Case {
        std::string channel;
        std::optional<std::string> reply;  // nothing: the reply folder's
        bool shown;
    };
    const std::vector<Case> cases = {
        {"101", std::nullopt, true},
        {"107", std::nullopt, false},  // "获取成功"
        {"108", std::nullopt, false},  // no banners
        {"801", R"({"errorCode":1,"errorMsg":"","data":[{"img_url":"x","type":1,"title":"t"}]})", false},
        {"802", R"({"errorCode":0,"data":[{"img_url":"x","type":1,"title":"t"}]})", false},
    };
    for (const auto& c : cases) {
        if (c.reply) server.route("host.new", "GET", std::string(kBannerPath) + "?channelId=" + c.channel,
                                  backend::Reply::json(*c.reply));
        auto list = openList(c.channel);
        EXPECT_EQ(list->tableView()->tableHeaderView() != nullptr, c.shown) << c.channel;
        if (!c.shown) continue;
        EXPECT_EQ(list->adImageView()->frame(), ui::Rect(0, 0, 320, 140));
        EXPECT_EQ(list->adImageView()->tag(), 1);
        EXPECT_EQ(list->adImageView()->contentMode(), ui::ContentMode::ScaleAspectFill);
    }
}

// The banners differ only in type, so the type alone picks the screen. Types 5 and 99 come inside
// a navigation controller, the others that open something come bare, and type 7 opens nothing.
TEST_F(NewsListViewTest, a_banner_tap_opens_the_screen_of_its_type) {
    struct Case {
        int type;
        std::string opens;  // "" for nothing
        bool inNavigation;
    };
    const std::vector<Case> cases = {
        {1, "NewsDetailViewController", false},      {2, "VideoNewsDetailViewController", false},
        {3, "ImageGelleryController", false},        {4, "SubjectListViewController", false},
        {5, "VoteidViewController", true},           {99, "QVNewWebViewController", true},
        {7, "", false},
    };
    for (const auto& c : cases) {
        const std::string channel = "9" + std::to_string(c.type);
        // The banner carries the id, subject, video and links together, so whichever field a type
        // needs is there.
        server.route("host.new", "GET", std::string(kBannerPath) + "?channelId=" + channel,
                     envelopeReply(R"([{"img_url":"http://static.broadcaster.test/news/banner1.png","type":)" +
                                   std::to_string(c.type) +
                                   R"(,"title":"横幅","id":"b1","subjectid":"s1","src":"v.mp4","link":"http://l.test/","showlink":"http://m.test/"}])"));
        server.route("host.new", "GET", std::string(kListPath) + "?channelid=" + channel,
                     envelopeReply(R"({"isend":true,"list":[{"news_id":"1","type":0}]})"));
        auto list = openList(channel);
        ASSERT_TRUE(list->adImageView()) << c.type;
        ASSERT_TRUE(ui::TouchDriver::tap(*list->adImageView()));
        settle();
        EXPECT_EQ(presentedClass(), c.opens) << c.type;
        EXPECT_EQ(std::dynamic_pointer_cast<ui::NavigationController>(presented()) != nullptr, c.inNavigation) << c.type;
        // Done before the next pass, so that a screen left from one type cannot be taken for the
        // result of the next. Type 7 leaves nothing to dismiss.
        if (presented()) dismissPresented();
    }
    // Type 1 records the event of a featured item.
    const auto records = sdk::AppAnalytics::records();
    ASSERT_FALSE(records.empty());
    // Looks at the first record only, which belongs to type 1 because that case runs first; the
    // order of the cases matters here.
    EXPECT_EQ(records.front(), (sdk::AppAnalytics::Record{"event", "横幅", "新闻_要闻", "大图推荐", 0}));
}

// An empty id and a missing id must stay apart: "" is handed over as an empty string, while a
// banner without the member gives the poll screen no "voteId" at all.
TEST_F(NewsListViewTest, a_poll_banner_hands_its_id_as_given_and_none_without_one) {
    struct Case {
        const char* idMember;  // the banner's "id" member, or "" for none
        std::optional<std::string> voteId;
    };
    const std::vector<Case> cases = {
        {R"(,"id":"104")", std::string("104")}, {R"(,"id":"")", std::string()}, {"", std::nullopt}};
    // Raised before use, so the cases run on channels 81, 82 and 83.
    int channelNumber = 80;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idMember);
        const std::string channel = std::to_string(++channelNumber);
        server.route("host.new", "GET", std::string(kBannerPath) + "?channelId=" + channel,
                     envelopeReply(std::string(R"([{"img_url":"http://static.broadcaster.test/news/banner1.png","type":5)") +
                                   c.idMember + "}]"));
        server.route("host.new", "GET", std::string(kListPath) + "?channelid=" + channel,
                     envelopeReply(R"({"isend":true,"list":[{"news_id":"1","type":0}]})"));
        auto list = openList(channel);
        ASSERT_TRUE(list->adImageView());
        ASSERT_TRUE(ui::TouchDriver::tap(*list->adImageView()));
        settle();
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(presented());
        ASSERT_TRUE(navigation);
        // The poll screen is the first controller inside the navigation controller, so
        // presentedProperties() would give an empty dictionary here.
        auto poll = std::dynamic_pointer_cast<NotBuiltYetViewController>(navigation->viewControllers().front());
        ASSERT_TRUE(poll);
        const std::string* voteId = poll->properties().findString("voteId");
        // The null pointer for a missing property becomes nullopt, which keeps it distinct from a
        // property holding "".
        EXPECT_EQ(voteId ? std::optional<std::string>(*voteId) : std::nullopt, c.voteId);
        dismissPresented();
    }
}

TEST_F(NewsListViewTest, row_taps_open_the_detail_the_gallery_or_the_advert_page) {
    auto list = openList("101");
    tapRow(list, 1);  // 10101
    settle();
    EXPECT_EQ(presentedClass(), "NewsDetailViewController");
    // Held in a local because find() and findArray() point into the dictionary, and
    // presentedProperties() returns a temporary copy.
    auto properties = presentedProperties();
    // Row 1 is item 0, since advert a1 stands above it; the array of six holds the news items
    // alone.
    EXPECT_EQ(properties.find("index")->intValue(), 0);
    EXPECT_EQ(properties.findArray("newsList")->size(), 6u);
    EXPECT_EQ(properties.find("isHuodong")->boolValue(), false);
    dismissPresented();

    tapRow(list, 4);  // 10103, a picture item
    settle();
    EXPECT_EQ(presentedClass(), "ImageGelleryController");
    EXPECT_EQ(presentedProperties().findString("newsID") ? *presentedProperties().findString("newsID") : "", "10103");
    dismissPresented();

    tapRow(list, 0);  // advert a1
    settle();
    EXPECT_EQ(presentedClass(), "AdDetailViewController");
    dismissPresented();

    const auto records = sdk::AppAnalytics::records();
    // Three taps leave two records, and the first belongs to the tap on the news row.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].label, "新闻_要闻");
    EXPECT_EQ(records[0].category, "列表");
}

// The second tap must present the very same controller. It is neither made again nor loaded again,
// so both counters stand at one after two taps.
TEST_F(NewsListViewTest, the_gallery_is_made_on_the_first_picture_tap_and_kept_for_the_next) {
    int made = 0;
    std::vector<std::string> loaded;
    // Replaces the placeholder with a plain controller and counts how often one is made. The
    // counter is captured by reference, so the maker is meant for calls within this test.
    ScreenTable::registerMaker("ImageGelleryController", [&made](const ScreenTable::Properties&) {
        ++made;
        return ui::ViewController::create();
    });
    // Notes the "newsID" of each load, or "" when there is none, so an extra load or a wrong item
    // would both show in the list.
    ScreenTableLoaders::registerLoader("ImageGelleryController",
                                       [&loaded](ui::ViewController&, const ScreenTable::Properties& properties) {
                                           const std::string* id = properties.findString("newsID");
                                           loaded.push_back(id ? *id : "");
                                           return true;
                                       });
    auto list = openList("101");
    EXPECT_FALSE(list->imageGelleryController());
    tapRow(list, 4);  // 10103, a picture item
    settle();
    const auto kept = list->imageGelleryController();
    ASSERT_TRUE(kept);
    // Compares pointers: the screen on view is the object the list keeps and not an equal one.
    EXPECT_EQ(presented(), kept);
    dismissPresented();

    tapRow(list, 4);
    settle();
    EXPECT_EQ(presented(), kept) << "the same gallery again";
    EXPECT_EQ(made, 1);
    EXPECT_EQ(loaded, std::vector<std::string>{"10103"});
    dismissPresented();
}

// Follows the direction of scrolling through the bar's recorded calls. The list is built by hand
// because openList() sets no delegate, and the delegate is in place before loading starts.
TEST_F(NewsListViewTest, reading_down_hides_the_hosts_bar_and_scrolling_back_up_shows_it) {
    auto bar = std::make_shared<BarHost>();
    host = openHost();
    auto list = NewsListView::create(ui::Rect(0, 0, 320, 486));
    list->setListDelegate(bar);
    list->setViewController(host);
    host->view()->addSubview(list);
    list->updateNewsList("101");
    settle();
    list->layoutIfNeeded();

    // A single point downwards is enough to hide the bar.
    ui::ScrollDriver::drag(list->tableView(), ui::Point(0, 1), 1);
    EXPECT_EQ(bar->calls, std::vector<BarHidden>{BarHidden::Yes});
    // Three more steps in the same direction add no call, so the list speaks to the bar only on a
    // change.
    ui::ScrollDriver::drag(list->tableView(), ui::Point(0, 200), 3);
    EXPECT_EQ(bar->calls.size(), 1u);
    // Moving from 200 back to 150 counts as scrolling up and brings the bar back.
    ui::ScrollDriver::drag(list->tableView(), ui::Point(0, 150), 1);
    EXPECT_EQ(bar->calls, (std::vector<BarHidden>{BarHidden::Yes, BarHidden::No}));

    // Near the end of the list, moving back up keeps the bar hidden.
    auto& table = *list->tableView();
    const double end = table.contentSize().height - table.frame().size.height;
    ui::ScrollDriver::drag(list->tableView(), ui::Point(0, end - 10), 1);
    // Also an upward move, from 10 to 20 points short of the end, yet the last call remains the
    // Yes of the move down.
    ui::ScrollDriver::drag(list->tableView(), ui::Point(0, end - 20), 1);
    EXPECT_EQ(bar->calls.back(), BarHidden::Yes);
    // Pulling above the top shows it.
    ui::ScrollDriver::drag(list->tableView(), ui::Point(0, -10), 1);
    EXPECT_EQ(bar->calls.back(), BarHidden::No);
    EXPECT_FALSE(list->diffMovBool());
}

// A full page of ten keeps the "More" row, giving 11 and then 21 rows. The third page has nine,
// which is short, so the count ends at 29 with no "More".
TEST_F(NewsListViewTest, subject_mode_pages_ten_at_a_time_and_a_short_page_ends_it) {
    host = openHost();
    auto list = NewsListView::create(ui::Rect(0, 0, 320, 486));
    list->setViewController(host);
    host->view()->addSubview(list);
    list->updateSubject();
    settle();
    list->layoutIfNeeded();
    EXPECT_TRUE(list->subjectList());
    EXPECT_EQ(list->dataList().size(), 10u);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 11);
    EXPECT_EQ(list->cellIdf(0), "idf-vchannel");
    EXPECT_EQ(list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))->reuseIdentifier(), "idf-vchannel");

    pullPastEnd(list, 20);
    settle();
    EXPECT_EQ(list->dataList().size(), 20u);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 21);

    pullPastEnd(list, 20);
    settle();
    EXPECT_EQ(list->dataList().size(), 29u);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 29);
    const auto pages = requestsFor(kSubjectPath);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(queryValue(pages[2], "page"), "3");
    // The stored subjects are the last page.
    EXPECT_EQ(Resource::sharedResource()->db()->subjectList().size(), 9u);

    // A host's refresh or page of the channel's news finds no channel here:
    // the subjects stay and no refresh is left running.
    list->refreshTable();
    list->getMoreNewsList();
    settle();
    EXPECT_TRUE(requestsFor(kListPath).empty());
    EXPECT_FALSE(list->reloading());
    EXPECT_EQ(list->dataList().size(), 29u);
}

// "[1,2]" is valid JSON of the wrong shape, so this is not the path of a failed load. The refresh
// ends and the rows stay, but the page number is left at 1, so page one is asked for next; a good
// reply would have moved it to 2.
TEST_F(NewsListViewTest, a_reply_that_is_no_dictionary_changes_no_rows) {
    auto list = openList("101");
    server.route("host.new", "GET", std::string(kListPath) + "?channelid=101&page=1", backend::Reply::json("[1,2]"));
    list->reloadTableViewDataSource();
    settle();
    EXPECT_EQ(rowIds(*list), kPageOne);
    EXPECT_FALSE(list->reloading());
    EXPECT_EQ(list->pageNum(), 1u);
}

// A failure of the old service on an empty list shows what is stored for
// its method: the channel's items (7) or the subjects (16). A running
// pull-to-refresh is left to its own page, whose reply ends it.
TEST_F(NewsListViewTest, an_old_service_failure_on_an_empty_list_shows_the_stored_rows_and_leaves_the_refresh_running) {
    {
        // Leaves the six items of page one in the database for the first case to find.
        auto first = openList("101");
        first->removeFromSuperview();
    }
    std::vector<std::shared_ptr<Subject>> subjects;
    for (const char* id : {"s1", "s2"}) {
        auto subject = Subject::create();
        subject->subjectId = id;
        subject->title = std::string("专题") + id;
        subjects.push_back(subject);
    }
    // Two subjects for the second case, saved directly and not through a subject list.
    ASSERT_TRUE(Resource::sharedResource()->db()->saveSubjectsList(subjects));

    // Method 7 must give six rows that are all news; method 16 must give two rows and no news, as
    // subjects are not counted in newsList().
    struct Case {
        std::int32_t method;
        std::size_t rows, news;
    };
    for (const Case c : {Case{NewsListView::kGetNewsListByChannelIdMethod, 6, 6},
                         Case{NewsListView::kGetSubjectListMethod, 2, 0}}) {
        SCOPED_TRACE(c.method);
        // A new gate for each pass holds page one back, so the list is still empty when the
        // failure arrives. The handler is set again each time to use that pass's gate.
        backend::testing::ReplyGate gate;
        server.handle("host.new", "GET", std::string(kListPath) + "?channelid=101&page=1",
                      gate.handler(envelopeReply(R"({"isend":true,"list":[{"news_id":"fresh","type":0}]})")));
        host = openHost();
        auto list = NewsListView::create(ui::Rect(0, 0, 320, 486));
        list->setViewController(host);
        host->view()->addSubview(list);
        list->updateNewsList("101");
        // Starts the refresh while nothing has arrived, without waiting, so that one is running
        // when the old service fails.
        list->reloadTableViewDataSource();
        ASSERT_TRUE(list->reloading());

        auto operation = WSOperation::operationWithType(c.method, list);
        // The failure is handed straight to the list, so no request to the old service is needed.
        EXPECT_TRUE(list->wsopt(*operation, fnd::Error("NSURLErrorDomain", -1001)));
        EXPECT_EQ(list->dataList().size(), c.rows);
        EXPECT_EQ(list->newsList().size(), c.news);
        EXPECT_FALSE(list->newsListUpdatingIndicator()->isAnimating());
        EXPECT_EQ(visibleAlertMessages(), std::vector<std::string>{NewsListView::kNoServerMessage});
        EXPECT_TRUE(list->reloading());

        ui::AlertDriver::tapButtonAtIndex(0);
        gate.open();
        ASSERT_TRUE(loop.runUntil([&] { return !list->reloading(); }));
        settle();
        // The page's own reply replaces the stored rows completely; had it been added to them,
        // there would be seven or three.
        EXPECT_EQ(rowIds(*list), std::vector<std::string>{"fresh"});
        list->removeFromSuperview();
    }
}

// The list starts with a "More" row, ten rows in all, and ends with nine: the rows are untouched,
// but the offer of a further page is withdrawn.
TEST_F(NewsListViewTest, an_old_service_list_reply_that_is_no_dictionary_adds_nothing_and_ends_paging) {
    auto list = openList("101");
    auto operation = WSOperation::operationWithType(NewsListView::kGetNewsListByChannelIdMethod, list);
    list->wsopt(*operation, base::Value("not a list"));
    EXPECT_EQ(rowIds(*list), kPageOne);
    // No count of items came, so no further page is offered.
    EXPECT_FALSE(list->isMore());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), static_cast<long>(kPageOne.size()));
}

TEST_F(NewsListViewTest, a_list_that_goes_away_cancels_the_old_service_call_answered_to_it) {
    // The server takes the request and does not answer, so the operation is still pending when the
    // list goes away.
    server.route("host.old", "POST", "/Json?method=GetNewsListByChannelId",
                 backend::Reply{.fault = backend::Fault::Hang});
    auto list = NewsListView::create(ui::Rect(0, 0, 320, 486));
    auto operation = WSOperation::operationWithType(NewsListView::kGetNewsListByChannelIdMethod, list);
    operation->doAsyncConnnect();
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    // Taken before the list is released, so the same operation can be asked for its state before
    // and after.
    const auto pending = DownloadManager::defaultManager()->pendingOperations();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_FALSE(pending[0]->isCancelled());

    // Drops the test's reference while `operation` is still in scope. The cancellation can follow
    // only if the operation does not keep the list alive.
    list.reset();
    EXPECT_TRUE(pending[0]->isCancelled());
    server.stop();  // lets the held request end
}

}  // namespace
