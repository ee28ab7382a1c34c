/*
 * Drives the tip-off list page and its cells against a scripted server. An opened page asks for
 * the first page of its category, keeps the records in listMainModel and shows them as table rows,
 * with a load-more row after them until the list has ended. The tests then pull past the end or
 * down from the top and compare the records, the rows and the request log, whose entries read
 * category/page. Replies arrive through the loop, so a test settles it before reading results, or
 * holds a reply at a gate to look at the page while a request is under way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/disclose/screens/Disclose_listCustom_Cell.h"
#include "backend/RequestSign.h"
#include "backend/TipOffs.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/net/URLConnection.h"
#include "disclose_fixture.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace disclose_test;

namespace {

class TipOffPageTest : public DiscloseTest {
protected:
    // The ids of the records the page holds, in order.
    static std::vector<std::string> ids(const DiscloseInforListView& page) {
        // The ids come from the model and not from the cells, so they are complete even for rows
        // that are off the screen.
        std::vector<std::string> found;
        for (const auto& tipOff : page.listMainModel()->listArray) found.push_back(tipOff->disclose_id);
        return found;
    }
    // The load-more row is counted too, so this is one more than the number of records until the
    // list has ended.
    static long rows(const DiscloseInforListView& page) { return page.listTableView()->numberOfRowsInSection(0); }

    // Drags the list to `beyondEnd` points past its end and lets it settle.
    void pullPastEnd(const DiscloseInforListView& page, double beyondEnd) {
        const auto& table = page.listTableView();
        // A list shorter than its view would give a negative end. Zero keeps the drag starting
        // from the list's resting place.
        const double end = std::max(0.0, table->contentSize().height - table->bounds().size.height);
        ui::ScrollDriver::drag(table, ui::Point(0, end + beyondEnd));
        // The list springs back to its end.
        loop.advance(1);
    }

    // Gives null when the page has no load-more row, which is why the tests assert the cell before
    // reading its text.
    static ui::TableViewCellPtr loadMoreCell(const DiscloseInforListView& page) {
        return page.currentIndexPath() ? page.listTableView()->cellForRowAtIndexPath(*page.currentIndexPath())
                                       : nullptr;
    }

    std::shared_ptr<Disclose_listCustom_Cell> cellAt(const DiscloseInforListView& page, long row) {
        const auto& table = page.listTableView();
        // The row is scrolled to the top and laid out first, so that its cell exists when it is
        // asked for. The cast gives null for a row that is not a tip-off, such as the load-more
        // row.
        table->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableScrollPosition::Top, ui::Animated::No);
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<Disclose_listCustom_Cell>(
            table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
};

}  // namespace

TEST_F(TipOffPageTest, TheFirstPageOfTheCategoryLoadsAtOnceWithALoadMoreRowAndHeightsByPhotosAndVideo) {
    auto page = openPage("1");
    const auto sent = requestsFor(kListPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].role, "host.new");
    // The whole target is compared, including the "&" straight after the question mark, so any
    // change in how the query is put together shows here.
    EXPECT_EQ(sent[0].target, "/disclosure/main/list?&page=1&cateid=1");

    EXPECT_EQ(ids(*page), (std::vector<std::string>{"101", "102", "103", "104", "105", "106"}));
    ASSERT_EQ(rows(*page), 7) << "six tip-offs and the load-more row";
    std::vector<double> heights;
    for (long row = 0; row < 7; ++row) {
        heights.push_back(page->listTableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0)).size.height);
    }
    // A height is 25 points above the card, the card's middle part and 42.5 for its bottom. Middle
    // parts of 230, 145 and 125 for one, two and three photos give 297.5, 212.5 and 192.5. A video
    // adds 140, so 267.5 is 127.5 + 140. The last 44 is the load-more row.
    EXPECT_EQ(heights, (std::vector<double>{127.5, 297.5, 212.5, 192.5, 267.5, 192.5, 44}));
    EXPECT_FALSE(page->publicProgress()->isShowing());
}

TEST_F(TipOffPageTest, PullingPastTheEndLoadsTheNextPageOnceAndARepeatedRecordEndsTheList) {
    // Page 2 repeats tip-off 103; it is held on the server while the pull goes on.
    server.handle("host.new", "GET", "/disclosure/main/list?cateid=1&page=2",
                  gate.handler(listReply("0", "[" + recordJson("107", "1", R"(,"video":"v.mp4")") + "," +
                                                  recordJson("103", "2") + "," + recordJson("108", "0") + "]")));
    auto page = openPage("1");
    // Past the threshold without stopping on it, then further: one load.
    auto drag = ui::ScrollDriver::beginDrag(page->listTableView());
    const double end = page->listTableView()->contentSize().height - page->listTableView()->bounds().size.height;
    // The finger stays down through all four moves. Each move past the threshold could start a
    // load of its own, and it is the reloading flag, checked next, that marks one as already
    // running.
    for (double beyond : {2.0, 12.0, 30.0, 31.0}) drag.moveTo(ui::Point(0, end + beyond));
    EXPECT_TRUE(page->reloading());
    ASSERT_TRUE(loadMoreCell(*page));
    EXPECT_EQ(loadMoreCell(*page)->textLabel()->text(), DiscloseInforListView::kLoadingText);
    drag.release();
    // The reply is let go only after the loading text has been checked and the finger lifted, so
    // the loading state is seen for certain.
    gate.open();
    loop.advance(1);
    settle();

    EXPECT_EQ(listRequests(), (std::vector<std::string>{"1/1", "1/2"}));
    // Page 2 brings 107, 103 and 108. The first is new and is kept, 103 is already in the list and
    // ends it, and 108 is dropped although it is new.
    EXPECT_EQ(ids(*page), (std::vector<std::string>{"101", "102", "103", "104", "105", "106", "107"}))
        << "the records after the repeated one are dropped";
    EXPECT_EQ(rows(*page), 7) << "no load-more row once the list has ended";
    // Record 107 has one photo and a video: 297.5 + 140 = 437.5.
    EXPECT_DOUBLE_EQ(page->listTableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(6, 0)).size.height, 437.5);

    pullPastEnd(*page, 20);
    settle();
    EXPECT_EQ(listRequests().size(), 2u) << "an ended list loads no more";
}

TEST_F(TipOffPageTest, AnEndMarkOfTheServerEndsTheList) {
    auto page = openPage("2");
    pullPastEnd(*page, 5);
    settle();
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"2/1", "2/2"}));
    EXPECT_EQ(ids(*page), (std::vector<std::string>{"201", "202", "203"}));
    // Three records and three rows: with the list ended there is no load-more row to count.
    EXPECT_EQ(rows(*page), 3);
}

TEST_F(TipOffPageTest, AFailedPageKeepsTheRowsToastsAndIsAskedForAgainByTheNextPull) {
    // Only page 2 fails. Page 1 still gets the server's usual answer, so the page opens with its
    // six records.
    server.route("host.new", "GET", "/disclosure/main/list?cateid=1&page=2", backend::Reply::json("{}", 500));
    auto page = openPage("1");
    pullPastEnd(*page, 5);
    settle();
    EXPECT_EQ(sdk::Toast::lastText(), "网络请求失败！");
    EXPECT_EQ(ids(*page).size(), 6u);
    EXPECT_FALSE(page->reloading());
    EXPECT_EQ(page->pageNum(), 1u) << "the counter is put back";
    ASSERT_TRUE(loadMoreCell(*page));
    // The loading text is cleared again after the failure, so the row does not look busy while
    // nothing is loading.
    EXPECT_EQ(loadMoreCell(*page)->textLabel()->text(), "");

    server.clearRoutes();
    pullPastEnd(*page, 5);
    settle();
    // Page 2 is asked for twice and page 3 not at all. Had the counter kept its raised value, the
    // second pull would have skipped a page.
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"1/1", "1/2", "1/2"}));
    EXPECT_EQ(ids(*page).size(), 7u);
}

TEST_F(TipOffPageTest, PullToRefreshStartsTheListAgainFromPageOne) {
    auto page = openPage("1");
    pullPastEnd(*page, 5);
    settle();
    // These seven rows are all records, because the second page has ended the list.
    ASSERT_EQ(rows(*page), 7);

    // The list is still at its end, and a pull to refresh has to start from the top.
    page->listTableView()->setContentOffset(ui::Point(0, 0));
    ui::ScrollDriver::pull(page->listTableView(), -80);
    settle();
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"1/1", "1/2", "1/1"}));
    EXPECT_EQ(ids(*page), (std::vector<std::string>{"101", "102", "103", "104", "105", "106"}));
    // The count is seven as before, but made up differently: six records and the load-more row.
    EXPECT_EQ(rows(*page), 7) << "the load-more row is back";
    EXPECT_EQ(page->pageNum(), 1u);
}

// A tip-off posted meanwhile is on top after a pull, and the header that
// held the list open while it loaded closes again.
TEST_F(TipOffPageTest, APullToRefreshShowsATipOffPostedMeanwhileAndTheHeaderClosesAfterwards) {
    // Installed before the page opens, so that the first list, the post and the refreshed list are
    // all answered from the same tip-offs.
    backend::TipOffs::install(server, backend::defaultDataDir());
    auto page = openPage("1");
    ASSERT_EQ(ids(*page).front(), "101");
    // Posted meanwhile, as another phone would.
    net::URLRequest post(net::URL::withString("http://api.quvimarsk.test/disclosure/main/create"));
    post.setHTTPMethod("POST");
    post.setValue("application/json", "Content-Type");
    post.setHTTPBody(R"({"uid":"7","uname":"市民七","content":"井盖松动","cateid":"1","sign":")" + backend::requestSign("7") +
                      R"("})");
    const auto reply = net::URLConnection::sendSynchronousRequest(post);
    ASSERT_TRUE(reply.data) << "the post was not taken";
    // A refusal also comes as a reply with data, so the error code in the body has to be checked
    // as well.
    ASSERT_NE(base::toString(*reply.data).find(R"("errorCode":0)"), std::string::npos);

    const auto& table = page->listTableView();
    ui::ScrollDriver::pull(table, -80);
    // Read before the loop settles, while the reply is still to come. Afterwards the header has
    // already gone back to normal.
    EXPECT_EQ(page->refreshHeaderView()->state(), glim_state::kLoading);
    settle();
    // The reply comes in with the first settle. The extra time lets the header finish closing
    // before its state and the table's inset are read.
    loop.advance(1);
    settle();
    ASSERT_GE(ids(*page).size(), 2u);
    EXPECT_EQ(page->listMainModel()->listArray.front()->content, "井盖松动");
    EXPECT_EQ(ids(*page)[1], "101");
    EXPECT_EQ(page->refreshHeaderView()->state(), glim_state::kNormal);
    EXPECT_EQ(table->contentInset().top, 0) << "the header stays open";
    EXPECT_EQ(table->contentOffset().y, 0);
}

// The server writes a posting time in the service city's time, and the
// device stands in the city's zone: the row shows the time the device's
// clock read when the tip-off was posted (09:00 there, not 01:00 UTC).
TEST_F(TipOffPageTest, APostedTipOffShowsItsTimeAsTheDevicesClockReadIt) {
    // The loop's present time is taken once and given to the server as its clock, so the stored
    // posting time and the expected label come from the same moment.
    const base::Date posted = loop.now();
    backend::TipOffs::install(server, backend::defaultDataDir(), [posted] {
        // The date counts seconds since 1970 as a double. It is turned into the system clock's own
        // unit, and any fraction smaller than that unit is cut off.
        return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(posted.timeIntervalSince1970())));
    });
    net::URLRequest post(net::URL::withString("http://api.quvimarsk.test/disclosure/main/create"));
    post.setHTTPMethod("POST");
    post.setValue("application/json", "Content-Type");
    post.setHTTPBody(R"({"uid":"7","uname":"市民七","content":"路灯不亮","cateid":"1","sign":")" + backend::requestSign("7") +
                      R"("})");
    ASSERT_TRUE(net::URLConnection::sendSynchronousRequest(post).data) << "the post was not taken";

    auto page = openPage("1");
    ASSERT_FALSE(ids(*page).empty());
    EXPECT_EQ(page->listMainModel()->listArray.front()->content, "路灯不亮");
    EXPECT_EQ(fnd::TimeZone::systemTimeZone().name(), "Asia/Shanghai");
    EXPECT_EQ(cellAt(*page, 0)->cellTimeLabel()->text(), fnd::DateFormatter("MM-dd HH:mm").stringFromDate(posted));
    // The check above formats with the device's zone on both sides and could agree in a wrong
    // zone. The fixed text rules that out: 01:00 UTC is 09:00 in Shanghai, eight hours ahead.
    EXPECT_EQ(cellAt(*page, 0)->cellTimeLabel()->text(), "03-01 09:00");
}

TEST_F(TipOffPageTest, AnEmptyFirstPageThatHasNotEndedShowsOneEmptyLoadMoreRow) {
    // The route names no query, so it answers whatever page is asked for. The "0" says the list
    // has not ended, which is what keeps the load-more row although there are no records.
    server.route("host.new", "GET", "/disclosure/main/list", listReply("0", "[]"));
    auto page = openPage("7");
    ASSERT_EQ(rows(*page), 1);
    ASSERT_TRUE(loadMoreCell(*page));
    EXPECT_EQ(loadMoreCell(*page)->textLabel()->text(), "");
    EXPECT_DOUBLE_EQ(page->listTableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).size.height, 44);
}

TEST_F(TipOffPageTest, AFailedFirstPageToastsAndLeavesTheListEmpty) {
    // The answer is well-formed JSON with an error code, and it must be treated like a failed
    // request: the toast shows the same fixed text as for a status of 500, not the server's
    // message.
    server.route("host.new", "GET", "/disclosure/main/list", backend::Reply::json(R"({"errorCode":1,"errorMsg":"维护中"})"));
    auto page = openPage("1");
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{"网络请求失败！"});
    EXPECT_TRUE(ids(*page).empty());
    EXPECT_EQ(page->pageNum(), 1u);
    EXPECT_FALSE(page->publicProgress()->isShowing());
}

TEST_F(TipOffPageTest, CellsLayOutByPhotoCountAndShowThePlaceholderForShortAddresses) {
    const std::string photo = "http://api.quvimarsk.test/disclosure/photo/1.png";
    server.route("host.new", "GET", "/disclosure/main/list",
                 listReply("1", "[" + recordJson("1", "3", R"(,"img1":")" + photo + R"(","img2":"none","img3":null)") +
                                    "," + recordJson("2", "1", R"(,"img1":")" + photo + R"(","video":"v.mp4")") + "," +
                                    recordJson("3", "2") + "]"));
    auto page = openPage("1");

    auto three = cellAt(*page, 0);
    ASSERT_TRUE(three);
    // The middle part begins at 25 and is 125 high, so the bottom part follows without a gap at
    // 150 and ends at 192.5, the height of the row.
    EXPECT_EQ(three->cellCenterImage()->frame(), ui::Rect(7.5, 25, 305, 125));
    EXPECT_EQ(three->cellBottomImage()->frame(), ui::Rect(7.5, 150, 305, 42.5));
    EXPECT_EQ(three->cellDisImage(0)->frame(), ui::Rect(13, 60, 90, 60));
    // Three photos are each 90 wide and 95 apart, so the third starts at 13 + 2 × 95 = 203.
    EXPECT_EQ(three->cellDisImage(2)->frame(), ui::Rect(203, 60, 90, 60));
    EXPECT_EQ(sdk::imageURLOf(*three->cellDisImage(0)), photo);
    for (int i : {1, 2}) {
        EXPECT_EQ(sdk::imageURLOf(*three->cellDisImage(i)), "") << i;
        EXPECT_EQ(three->cellDisImage(i)->image(), ui::Image::imageNamed(Disclose_listCustom_Cell::kPhotoPlaceholder))
            << "photo " << i << " names no picture";
    }
    EXPECT_TRUE(three->logoImgView()->isHidden());
    EXPECT_EQ(three->cellTitleLabel()->text(), "标题1");
    EXPECT_EQ(three->cellNumLabel()->text(), "1");

    // Fetching another cell scrolls the table, so the checks on the first one are finished before
    // this.
    auto oneWithVideo = cellAt(*page, 1);
    ASSERT_TRUE(oneWithVideo);
    EXPECT_EQ(oneWithVideo->cellCenterImage()->frame().size.height, 230);
    EXPECT_EQ(oneWithVideo->cellDisImage(0)->frame(), ui::Rect(13, 60, 280, 165));
    EXPECT_FALSE(oneWithVideo->cellDisImage(0)->isHidden());
    EXPECT_TRUE(oneWithVideo->cellDisImage(1)->isHidden());
    EXPECT_FALSE(oneWithVideo->logoImgView()->isHidden());
    // The video area ends at 290 + 140 = 430, inside the row's 437.5 points.
    EXPECT_EQ(oneWithVideo->logoImgView()->frame(), ui::Rect(10, 290, 300, 140))
        << "the video area lies below the card, inside the row's extra 140 points";

    auto two = cellAt(*page, 2);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->cellCenterImage()->frame().size.height, 145);
    EXPECT_EQ(two->cellDisImage(0)->frame(), ui::Rect(13, 60, 130, 80));
    // Two photos of 130 points with 20 between them put the second at 13 + 130 + 20 = 163.
    EXPECT_EQ(two->cellDisImage(1)->frame(), ui::Rect(163, 60, 130, 80));
    EXPECT_TRUE(two->cellDisImage(2)->isHidden());
    EXPECT_TRUE(two->logoImgView()->isHidden());
}

TEST_F(TipOffPageTest, ACountWithoutALayoutKeepsTheCellsFramesAndShowsNothingOverTheRowsBelow) {
    auto cell = Disclose_listCustom_Cell::create();
    auto laidOut = Disclose_listCellModel::create();
    laidOut->imgnum = "2";
    // A count with a layout comes first, to give the cell known frames that the later records must
    // leave alone.
    cell->setInforWithDic(laidOut);
    EXPECT_FALSE(cell->contentView()->isHidden());
    const ui::Rect middle = cell->cellCenterImage()->frame();
    const ui::Rect bottom = cell->cellBottomImage()->frame();
    const ui::Rect photo = cell->cellDisImage(0)->frame();

    // One value above the counts that have a layout and one below zero. The record also has a
    // video, which must not add its 140 points to a height of 0.
    for (const char* imgnum : {"5", "-1"}) {
        SCOPED_TRACE(imgnum);
        auto other = Disclose_listCellModel::create();
        other->imgnum = imgnum;
        other->video = "v.mp4";
        other->title = "标题";
        cell->setInforWithDic(other);
        EXPECT_EQ(cell->cellCenterImage()->frame(), middle);
        EXPECT_EQ(cell->cellBottomImage()->frame(), bottom);
        EXPECT_EQ(cell->cellDisImage(0)->frame(), photo);
        // The texts are still taken from the new record. Only the frames stay as they were, and
        // the whole content is hidden.
        EXPECT_EQ(cell->cellTitleLabel()->text(), "标题");
        EXPECT_DOUBLE_EQ(Disclose_listCustom_Cell::heightForRecord(*other), 0);
        EXPECT_TRUE(cell->contentView()->isHidden()) << "a row of no height draws nothing over the next rows";
    }
    cell->setInforWithDic(laidOut);
    EXPECT_FALSE(cell->contentView()->isHidden()) << "a reused cell shows its next card again";
}

TEST_F(TipOffPageTest, ACellsLabelsAreClearOverTheCardEvenWhereLabelsStartWhite) {
    // Before system 7 a label starts with a white background.
    ui::ScopedDeviceProfile old(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    auto cell = Disclose_listCustom_Cell::create();
    for (const auto* label : {&cell->cellTitleLabel(), &cell->cellContentLabel(), &cell->cellNameLabel(),
                              &cell->cellTimeLabel(), &cell->cellNumLabel()}) {
        ASSERT_TRUE(*label);
        EXPECT_EQ((*label)->backgroundColor(), ui::Color::clearColor()) << (*label)->name();
    }
}

TEST_F(TipOffPageTest, ANewCommentCountOfAShownRecordShowsInItsCellWithoutAReload) {
    auto page = openPage("1");
    auto cell = cellAt(*page, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->cellNumLabel()->text(), "3");
    // The change goes through the record's setter, which tells the cell watching it. The label is
    // read at once, without settling the loop or loading the list again.
    page->listMainModel()->listArray[0]->setCommentnum("4");
    EXPECT_EQ(cell->cellNumLabel()->text(), "4");
    EXPECT_EQ(listRequests().size(), 1u);

    // A reused cell follows only the record it shows now.
    cell->setInforWithDic(page->listMainModel()->listArray[1]);
    page->listMainModel()->listArray[0]->setCommentnum("5");
    EXPECT_EQ(cell->cellNumLabel()->text(), "12");
    // With no watcher left on the first record, later changes to it cannot reach the reused cell.
    EXPECT_EQ(page->listMainModel()->listArray[0]->commentnumObserverCount(), 0u);
}

TEST_F(TipOffPageTest, APageThatGoesAwayBeforeItsRequestRunsSendsNothing) {
    server.handle("host.new", "GET", "/disclosure/main/list", gate.handler(listReply("1", "[]")));
    // This page's request is held at the gate and keeps the server busy. Waiting until it has
    // arrived makes sure that the next page's request is still waiting its turn when that page
    // goes away.
    auto blocker = DiscloseInforListView::initWithFrame(window->bounds(), base::Dictionary{{"id", "9"}});
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    auto page = DiscloseInforListView::initWithFrame(window->bounds(), base::Dictionary{{"id", "1"}});
    std::weak_ptr<DiscloseInforListView> gone = page;
    page.reset();
    // The waiting request must not keep the page alive, so dropping the last reference here has to
    // destroy it at once.
    EXPECT_TRUE(gone.expired());
    gate.open();
    settle();
    // Once the gate is open the queue moves on, and the request of the page that is gone must
    // neither be sent nor raise a toast.
    EXPECT_EQ(listRequests(), std::vector<std::string>{"9/1"});
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
}

// A load-more tried while a pull's page 1 is on its way waits for it: the
// reply replaces the list (or, failed, leaves it as it was), and paging
// goes on from page 1 afterwards.
TEST_F(TipOffPageTest, ALoadMoreDuringAPullToRefreshWaitsForThePullsPageOne) {
    struct Case {
        const char* name;
        backend::Reply pageOne;
        std::vector<std::string> shown;  // the ids once the pull's answer is in
    };
    const Case cases[] = {
        {"fresh page 1",
         listReply("0", "[" + recordJson("109", "0") + "," + recordJson("101", "0") + "," + recordJson("102", "1") + "]"),
         {"109", "101", "102"}},
        {"failed page 1", backend::Reply::json("{}", 500), {"101", "102", "103", "104", "105", "106"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Routes, request log and toasts are shared by both cases, so each case starts by clearing
        // what the one before it left.
        server.clearRoutes();
        server.clearLog();
        sdk::Toast::clearRecord();
        auto page = openPage("1");
        ASSERT_EQ(ids(*page).size(), 6u);

        backend::testing::ReplyGate hold;
        // Set only after the page has opened, so the first load gets the usual answer and just the
        // page 1 asked for by the pull is held.
        server.handle("host.new", "GET", "/disclosure/main/list?cateid=1&page=1", hold.handler(c.pageOne));
        const auto& table = page->listTableView();
        table->setContentOffset(ui::Point(0, 0));
        ui::ScrollDriver::pull(table, -80);
        ASSERT_EQ(page->refreshHeaderView()->state(), glim_state::kLoading);
        // The pull past the end comes while the refresh is still held, so the page must neither
        // mark itself as loading more nor raise its counter.
        pullPastEnd(*page, 8);
        EXPECT_FALSE(page->reloading());
        EXPECT_EQ(page->pageNum(), 1u) << "no page is asked for while page 1 is on its way";
        hold.open();
        settle();

        EXPECT_EQ(listRequests(), (std::vector<std::string>{"1/1", "1/1"}));
        EXPECT_EQ(ids(*page), c.shown);
        // Neither outcome ends the list: the fresh page 1 says more is to come, and the failed one
        // leaves the old list as it was. The load-more row is therefore the one row added to the
        // records.
        EXPECT_EQ(rows(*page), static_cast<long>(c.shown.size()) + 1) << "the load-more row stays";
        EXPECT_EQ(page->pageNum(), 1u);

        loop.advance(1);
        pullPastEnd(*page, 8);
        settle();
        // The same pull that was put off before now asks for page 2, which shows that the refresh
        // no longer blocks paging, even after it failed.
        EXPECT_EQ(listRequests(), (std::vector<std::string>{"1/1", "1/1", "1/2"})) << "paging goes on";
        page->removeFromSuperview();
    }
}
