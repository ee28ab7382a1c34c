// The water information: the news page with its text sizes, the paged
// information list (paging, pull-down refresh, the kinds, the summaries, a
// failed page asked again), and the channel screen built from the fetched
// channels.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/kit/lists/RefreshUpTableView.h"
#include "app/utilities/electricity/tests/outlet_test_support.h"
#include "app/utilities/water/ShuiWuInforDetailViewController.h"
#include "app/utilities/water/ShuiWuInforListView.h"
#include "app/utilities/water/ShuiWuInforViewController.h"
#include "app/utilities/water/WaterScreens.h"
#include "app/utilities/water/tests/water_fixture.h"
#include "backend/testing/ReplyGate.h"
#include "platform/base/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/testing/FullDisk.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Used twice over: to route the server's replies, and to pick the recorded requests of one kind
// when a test counts what was asked.
constexpr const char* kNewsPath = "/serviceapi/wateraffairs/news";
constexpr const char* kNoticePath = "/serviceapi/wateraffairs/notice";
constexpr const char* kChannelsPath = "/serviceapi/wateraffairs/channels";

// A reply of `count` rows numbered from `first`.
std::string inforPage(int first, int count) {
    // The ids run on from `first`, so a row's id tells which page it came from: inforPage(21, 20)
    // holds 21 to 40. A count of 0 gives an empty list.
    std::string rows;
    for (int i = first; i < first + count; ++i) {
        if (!rows.empty()) rows += ",";
        rows += R"({"newsId": ")" + std::to_string(i) + R"(", "title": "水务资讯第)" + std::to_string(i) +
                R"(条", "content": "城区管网例行冲洗，期间水压可能略低，请提前储水。", "date": "2014-06-01"})";
    }
    return R"({"errorCode": "0", "errorMsg": "", "list": [)" + rows + "]}";
}

// The helpers here use EXPECT and not ASSERT where they return a value, because a gtest ASSERT
// returns without one and so compiles only in void functions. A test must therefore check what a
// helper hands back before using it.
class WaterInformationTest : public water_test::WaterScreenTest {
protected:
    // Placing a list sends nothing; the request goes out with starRequestData. The kind is set
    // before that, since it decides which path is asked, and the controller is the one that
    // presents a tapped row's page.
    std::shared_ptr<ShuiWuInforListView> placeList(const std::string& kind) {
        showHome();
        auto list = ShuiWuInforListView::initWithFrame({0, 0, 320, 400});
        list->setTypeType(kind);
        list->setSuperControl(home);
        home->view()->addSubview(list);
        return list;
    }

    // Places a list of kind "1" whose first page of `rows` rows has loaded.
    std::shared_ptr<ShuiWuInforListView> loadedList(int rows) {
        // The route has to stand before starRequestData. It answers every page number with the
        // same rows, so a test that wants other rows for page 2 routes the path again.
        server.route("host.old", "POST", kNewsPath, backend::Reply::json(inforPage(1, rows)));
        auto list = placeList("1");
        list->starRequestData("7");
        // updateBool turns true once the first page is in. Settling afterwards leaves nothing
        // running, so the requests a test counts next are its own.
        EXPECT_TRUE(loop.runUntil([&] { return list->updateBool(); }));
        EXPECT_TRUE(loop.settle());
        return list;
    }

    // Gives the page numbers in the order the requests were recorded, repeats included, so one
    // comparison checks both what was asked and how often. Requests of all the lists placed in the
    // test count together.
    std::vector<std::string> askedPages(const char* path) const {
        std::vector<std::string> pages;
        for (const auto& form : outlet_test::formsOf(requestsFor(path))) pages.push_back(form.get("page").stringValue());
        return pages;
    }

    static void scrollToBottom(ShuiWuInforListView& list) {
        auto& table = *list.tableView();
        // The largest offset at which the rows still fill the table: with 1000 points of content
        // in a table 400 high it is 600. To reach the bottom a second time the tests first go back
        // to offset 0, so that the offset really changes.
        table.setContentOffset({0, table.contentSize().height - table.bounds().size.height});
    }

    // Goes through the screen table as the program does, so the page gets its id as a property. A
    // size file a test wants read has to be written before this call.
    std::shared_ptr<ShuiWuInforDetailViewController> openNewsPage(const std::string& id) {
        showHome();
        registerWaterScreens();
        base::Dictionary properties;
        properties.set("inforId", base::Value(id));
        auto page = std::dynamic_pointer_cast<ShuiWuInforDetailViewController>(
            ScreenTable::makeScreen(ShuiWuInforDetailViewController::kClassName, properties));
        // A failed cast is reported here and then returned as null, which is why each caller
        // asserts the page before it touches it.
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        home->presentViewController(page, ui::Animated::No);
        EXPECT_TRUE(loop.runUntil([&] { return !page->webView()->pageURL().empty(); }));
        finish();
        return page;
    }

    // The one file the page reads its size from and writes it to. The tests use it in both
    // directions, to plant a size before opening and to read back what a tap stored.
    static std::string sizeFile() { return InforResource::dataFilePath(ShuiWuInforDetailViewController::kSizeFileName); }
};

TEST_F(WaterInformationTest, TheNewsPageAddressEndsWithTheIdAndTheAppVersionAndKeepsTheIdInOneSegment) {
    EXPECT_TRUE(ShuiWuInforDetailViewController::pageAddress("9301").ends_with("/news/Clientview/9301.html?appVersion=1.0"));
    // The slashes, the question mark and the hash are percent-escaped while the dots stay.
    // Unescaped, the slashes would add path segments, "?" would start the query early and "#"
    // would cut off the rest as a fragment.
    const std::string odd = ShuiWuInforDetailViewController::pageAddress("../a/b?c#d");
    EXPECT_TRUE(odd.ends_with("/news/Clientview/..%2Fa%2Fb%3Fc%23d.html?appVersion=1.0")) << odd;
}

TEST_F(WaterInformationTest, WithoutASizeFileLargerSetsNewsoneDisablesSmallerAndCreatesTheFile) {
    auto page = openNewsPage("9301");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->webView()->pageURL().ends_with("/news/Clientview/9301.html?appVersion=1.0"));
    EXPECT_FALSE(page->hud()->isShowing());
    // Without a file the size is 0, which stands for no choice yet: no class is set on the page
    // and both buttons are enabled.
    EXPECT_EQ(page->fontSize(), 0);
    EXPECT_TRUE(page->bigButton()->isEnabled());
    EXPECT_TRUE(page->smallButton()->isEnabled());

    page->buttonPressed(*page->smallButton());  // from 0 smaller does nothing
    EXPECT_EQ(page->fontSize(), 0);
    EXPECT_TRUE(page->webView()->evaluatedScripts().empty());

    page->buttonPressed(*page->bigButton());
    EXPECT_EQ(page->webView()->evaluatedScripts().back(),
              "window.document.getElementById('contid').className='newsone'");
    // Size 1 is the smallest that can be chosen, so smaller goes off as soon as the first tap on
    // larger has moved the size from 0 to 1.
    EXPECT_FALSE(page->smallButton()->isEnabled());
    EXPECT_TRUE(page->bigButton()->isEnabled());
    auto stored = fnd::dictionaryWithContentsOfFile(sizeFile());
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->get("fontSize").doubleValue(), 1.0);
}

TEST_F(WaterInformationTest, SizeFiveDisablesLargerAndShareChangesNothing) {
    auto page = openNewsPage("9301");
    ASSERT_TRUE(page);
    // The handler is called directly, so a disabled button does not stop it and the limit has to
    // hold in the handler itself. Five calls go from 0 to 5 and the last two do nothing, which is
    // why only five scripts have run.
    for (int i = 0; i < 7; ++i) page->buttonPressed(*page->bigButton());
    EXPECT_EQ(page->fontSize(), 5);
    EXPECT_FALSE(page->bigButton()->isEnabled());
    EXPECT_TRUE(page->smallButton()->isEnabled());
    EXPECT_EQ(page->webView()->evaluatedScripts().size(), 5u);
    auto share = std::dynamic_pointer_cast<ui::Button>(page->view()->viewWithTag(ShuiWuInforDetailViewController::kShareTag));
    ASSERT_TRUE(share);
    page->buttonPressed(*share);
    EXPECT_EQ(page->fontSize(), 5);
    EXPECT_EQ(page->webView()->evaluatedScripts().size(), 5u);
    // From 5, four calls lead to 1 and the last two change nothing. Smaller stops at 1 and does
    // not lead back to the unset 0.
    for (int i = 0; i < 6; ++i) page->buttonPressed(*page->smallButton());
    EXPECT_EQ(page->fontSize(), 1);
    EXPECT_FALSE(page->smallButton()->isEnabled());
    EXPECT_EQ(fnd::dictionaryWithContentsOfFile(sizeFile())->get("fontSize").doubleValue(), 1.0);
}

TEST_F(WaterInformationTest, AStoredSizeKeptAsTextReadsAsTheNumberItHolds) {
    base::Dictionary stored;
    // The value is text and has a fraction, so two steps are tested at once: the text is read as
    // 2.9, then the fraction is dropped. Rounding would give 3 instead of 2.
    stored.set("fontSize", base::Value(std::string("2.9")));
    // No page has stored anything yet in this test, so the folder may not exist, and writing the
    // file needs it.
    std::filesystem::create_directories(std::filesystem::path(sizeFile()).parent_path());
    ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(std::move(stored)), sizeFile(), fnd::Atomically::Yes));
    auto page = openNewsPage("9301");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->fontSize(), 2);
}

TEST_F(WaterInformationTest, AStoredSizeOf3Point7OpensInNewsthrAndLargerGoesToNewsfou) {
    base::Dictionary stored;
    stored.set("fontSize", base::Value(3.7));
    std::filesystem::create_directories(std::filesystem::path(sizeFile()).parent_path());
    ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(std::move(stored)), sizeFile(), fnd::Atomically::Yes));
    auto page = openNewsPage("9301");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->fontSize(), 3);
    // A stored size is applied on opening, by a script and without a tap. An empty list here would
    // make back() below undefined, hence the ASSERT.
    ASSERT_FALSE(page->webView()->evaluatedScripts().empty());
    EXPECT_EQ(page->webView()->evaluatedScripts().back(),
              "window.document.getElementById('contid').className='newsthr'");
    // The step starts from the whole number 3 and not from the stored 3.7, so larger gives 4 and
    // its class newsfou.
    page->buttonPressed(*page->bigButton());
    EXPECT_EQ(page->webView()->evaluatedScripts().back(),
              "window.document.getElementById('contid').className='newsfou'");
}

// A stored size outside 0 to 5 names no class of the page: it is taken as
// the nearest size, so the buttons step within the five classes.
TEST_F(WaterInformationTest, AStoredSizeOutsideZeroToFiveIsTakenAsTheNearestSize) {
    struct Case {
        double stored;
        std::int64_t size;
        const char* afterSmaller;  // the class a tap on smaller sets, or none
    };
    // 9 is taken as 5, so smaller leads to 4 and newsfou. -3 is taken as 0, where smaller does
    // nothing, so no class is expected.
    for (const Case& c : {Case{9, 5, "newsfou"}, Case{-3, 0, nullptr}}) {
        SCOPED_TRACE(c.stored);
        base::Dictionary stored;
        stored.set("fontSize", base::Value(c.stored));
        std::filesystem::create_directories(std::filesystem::path(sizeFile()).parent_path());
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(std::move(stored)), sizeFile(), fnd::Atomically::Yes));
        auto page = openNewsPage("9301");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->fontSize(), c.size);
        // Opening with a stored size may already have run a script, so the second case compares
        // with this count and not with zero.
        const std::size_t before = page->webView()->evaluatedScripts().size();
        page->buttonPressed(*page->smallButton());
        if (c.afterSmaller) {
            EXPECT_EQ(page->webView()->evaluatedScripts().back(),
                      std::string("window.document.getElementById('contid').className='") + c.afterSmaller + "'");
        } else {
            EXPECT_EQ(page->webView()->evaluatedScripts().size(), before);
            EXPECT_EQ(page->fontSize(), 0);
        }
        // Home must be free again before the next case presents its own page on it.
        page->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

TEST_F(WaterInformationTest, ASizeThatCannotBeKeptIsStillShownWithoutAWordAndTheNextChangeIsKept) {
    auto page = openNewsPage("9301");
    ASSERT_TRUE(page);
    sdk::Toast::clearRecord();
    {
        // The disk counts as full only inside this block. The tap in it changes the size on screen
        // but cannot write it, and the tap after the block can write again.
        fnd::testing::FullDisk full;
        page->buttonPressed(*page->bigButton());
    }
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    EXPECT_EQ(page->fontSize(), 1);
    EXPECT_EQ(page->webView()->evaluatedScripts().back(), "window.document.getElementById('contid').className='newsone'");
    // Nothing was left behind by the failed write, so the size 1 now lives only in the open page.
    EXPECT_FALSE(fnd::dictionaryWithContentsOfFile(sizeFile()));

    sdk::Toast::clearRecord();
    page->buttonPressed(*page->bigButton());
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    // The second tap stores 2 and not 1: the step is taken from the size the page holds, not from
    // the missing file.
    EXPECT_EQ(fnd::dictionaryWithContentsOfFile(sizeFile())->get("fontSize").doubleValue(), 2.0);
}

TEST_F(WaterInformationTest, TwentyRowsKeepPagingAndNineteenStopIt) {
    auto full = loadedList(20);
    EXPECT_EQ(full->dataArray().size(), 20u);
    // Going by the checks, isEnd true means that another page may follow: it is true after a full
    // page of 20 rows and false after a shorter one.
    EXPECT_TRUE(full->isEnd());
    EXPECT_EQ(askedPages(kNewsPath), (std::vector<std::string>{"1"}));

    auto shorter = placeList("1");
    // The reply is handed straight to the list, so this second list sends no request. The one
    // request still counted at the end is the first list's.
    shorter->finishRequestUpViewData(base::json::parse(inforPage(1, 19)));
    EXPECT_FALSE(shorter->isEnd());
    scrollToBottom(*shorter);
    EXPECT_TRUE(loop.settle());
    EXPECT_EQ(askedPages(kNewsPath).size(), 1u);
}

TEST_F(WaterInformationTest, AtFortyRowsTheBottomAsksPageThreeOnePageAtATime) {
    auto list = loadedList(20);
    // Page 1 has already been answered, so the new route serves only the pages asked from here on.
    server.route("host.old", "POST", kNewsPath, backend::Reply::json(inforPage(21, 20)));
    scrollToBottom(*list);
    list->tableView()->setContentOffset({0, 0});
    scrollToBottom(*list);  // a second bottom while page 2 is asked sends nothing
    ASSERT_TRUE(loop.runUntil([&] { return list->dataArray().size() == 40; }));
    EXPECT_TRUE(list->isEnd());
    EXPECT_EQ(askedPages(kNewsPath), (std::vector<std::string>{"1", "2"}));
    list->tableView()->setContentOffset({0, 0});
    scrollToBottom(*list);
    ASSERT_TRUE(loop.settle());
    // Page 3 is asked because two full pages are in. The route answers it with the rows of page 2
    // again, so only the page numbers are checked here and not the rows.
    EXPECT_EQ(askedPages(kNewsPath), (std::vector<std::string>{"1", "2", "3"}));
    for (const auto& form : outlet_test::formsOf(requestsFor(kNewsPath))) EXPECT_EQ(form.get("channelId").stringValue(), "7");
}

TEST_F(WaterInformationTest, AFailedBottomPageIsAskedAgainAndPagingGoesOn) {
    auto list = loadedList(20);
    // An errorCode other than 0 counts as a failed page, even though the request itself was
    // answered.
    server.route("host.old", "POST", kNewsPath, backend::Reply::json(R"({"errorCode": "1", "errorMsg": "busy"})"));
    scrollToBottom(*list);
    // A failed page adds no rows to wait for, so the wait is for the second request, and settling
    // then lets its reply be handled.
    ASSERT_TRUE(loop.runUntil([&] { return askedPages(kNewsPath).size() == 2; }));
    ASSERT_TRUE(loop.settle());
    // The page number stays at the last page that loaded. With 1 kept, the next bottom asks 2
    // again; had it moved on to 2, the rows 21 to 40 would be skipped.
    EXPECT_EQ(list->currentInt(), 1);
    EXPECT_TRUE(list->isEnd());
    server.route("host.old", "POST", kNewsPath, backend::Reply::json(inforPage(21, 20)));
    list->tableView()->setContentOffset({0, 0});
    scrollToBottom(*list);
    ASSERT_TRUE(loop.runUntil([&] { return list->dataArray().size() == 40; }));
    EXPECT_EQ(askedPages(kNewsPath), (std::vector<std::string>{"1", "2", "2"}));
    EXPECT_TRUE(list->isEnd());
}

TEST_F(WaterInformationTest, A51PointPullOnlyTurnsTheArrowAnd52RefreshesHoldingMinus60) {
    auto list = loadedList(20);
    // A drag let go exactly at the top refreshes nothing and holds nothing.
    list->tableView()->setContentOffset({0, 30});
    ui::ScrollDriver::pull(list->tableView(), 0);
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(list->sleepBool());
    // An offset that is kept shows that no refresh is running: during one, an offset set by hand
    // is put back to -60, as checked further down.
    list->tableView()->setContentOffset({0, 30});
    EXPECT_EQ(list->tableView()->contentOffset().y, 30);

    list->tableView()->setContentOffset({0, 0});
    ui::ScrollDriver::pull(list->tableView(), -51);
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(list->sleepBool());
    EXPECT_EQ(askedPages(kNewsPath).size(), 1u);

    // The refresh's reply is held back, then handed over by hand.
    server.route("host.old", "POST", kNewsPath, backend::Reply{.fault = backend::Fault::Hang});
    // One point past the pull above is enough: 51 asks nothing, 52 starts the refresh. It asks
    // page 1, so currentInt is 1 as soon as the pull is let go.
    ui::ScrollDriver::pull(list->tableView(), -52);
    EXPECT_TRUE(list->sleepBool());
    EXPECT_EQ(list->currentInt(), 1);
    list->tableView()->setContentOffset({0, -5});
    EXPECT_EQ(list->tableView()->contentOffset().y, -60);
    ASSERT_TRUE(loop.runUntil([&] { return askedPages(kNewsPath).size() == 2; }));
    EXPECT_EQ(askedPages(kNewsPath), (std::vector<std::string>{"1", "1"}));
    // A refresh replaces the rows and does not add to them: the first id is now 100 and the count
    // stays 20 instead of growing to 40.
    list->finishRequestUpViewData(base::json::parse(inforPage(100, 20)));
    EXPECT_FALSE(list->sleepBool());
    EXPECT_EQ(list->dataArray().front().get("newsId").stringValue(), "100");
    EXPECT_EQ(list->dataArray().size(), 20u);
    // The held request ends with the server; the rows handed over stay.
    server.stop();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(list->dataArray().size(), 20u);
}

// Page 2 on its way when a pull asks page 1 again, and coming after the
// fresh page 1: it belongs to the list the pull replaced and is not placed
// (the list would run from the fresh page 1 on into that page 2), and the
// next bottom asks page 2 again.
TEST_F(WaterInformationTest, APageTwoThatComesAfterAPulledPageOneIsNotPlaced) {
    auto list = loadedList(20);
    backend::testing::ReplyGate pageTwo;
    // Only page 2 waits for the gate; page 1 is answered at once. The fresh page 1 has the ids 101
    // to 120, so it can't be mistaken for the 1 to 20 loaded before.
    server.handle("host.old", "POST", kNewsPath, [opened = pageTwo.future()](const backend::RecordedRequest& request) {
        for (const auto& [name, value] : request.formPairs()) {
            if (name == "page" && value == "2") {
                opened.wait();
                return backend::Reply::json(inforPage(21, 20));
            }
        }
        return backend::Reply::json(inforPage(101, 20));
    });
    scrollToBottom(*list);
    // Page 2 must have been asked before the pull starts. Otherwise the pull could come first and
    // the late reply this test is about would never arise.
    ASSERT_TRUE(loop.runUntil([&] { return askedPages(kNewsPath).size() == 2; }));
    ui::ScrollDriver::pull(list->tableView(), -52);
    // The gate opens only after the fresh rows are in place, which fixes the order of the replies:
    // the new page 1 first, the old page 2 after it.
    ASSERT_TRUE(loop.runUntil([&] { return list->dataArray().front().get("newsId").stringValue() == "101"; }));
    pageTwo.open();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(list->dataArray().size(), 20u);
    EXPECT_EQ(list->dataArray().back().get("newsId").stringValue(), "120");
    // The dropped page must not move the page number either, or the next bottom would ask page 3
    // and leave a gap.
    EXPECT_EQ(list->currentInt(), 1);

    list->tableView()->setContentOffset({0, 0});
    scrollToBottom(*list);
    ASSERT_TRUE(loop.runUntil([&] { return list->dataArray().size() == 40; }));
    EXPECT_EQ(askedPages(kNewsPath), (std::vector<std::string>{"1", "2", "1", "2"}));
    // Index 20 is the first row after the 20 fresh ones. Its id 21 shows that the page 2 asked
    // again was placed, now that the open gate lets it through at once.
    EXPECT_EQ(list->dataArray()[20].get("newsId").stringValue(), "21");
}

TEST_F(WaterInformationTest, KindsOtherThanNewsAndNoticesAskNothingAndNoticesAskTheirPath) {
    auto other = placeList("3");
    other->starRequestData("7");
    // There is no event to wait for when nothing should be sent, so the loop is run until it is
    // quiet before the empty request lists are checked.
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(requestsFor(kNewsPath).empty());
    EXPECT_TRUE(requestsFor(kNoticePath).empty());
    EXPECT_FALSE(other->updateBool());
    EXPECT_TRUE(other->dataArray().empty());

    server.route("host.old", "POST", kNoticePath, backend::Reply::json(inforPage(1, 3)));
    auto notices = placeList("2");
    notices->starRequestData("8");
    ASSERT_TRUE(loop.runUntil([&] { return notices->updateBool(); }));
    EXPECT_EQ(notices->dataArray().size(), 3u);
    notices->starRequestData("9");  // loaded: only the channel changes
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(requestsFor(kNoticePath).size(), 1u);
    EXPECT_EQ(notices->channelID(), "9");
}

TEST_F(WaterInformationTest, SummariesLongerThan30CharactersAreCut) {
    struct Case {
        std::string content;
        std::string shown;
    };
    // Thirty characters, but 90 bytes in UTF-8, so a limit that counted bytes would already cut
    // this text.
    const std::string thirty = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
    // Exactly 30 characters stay whole. The 31st is dropped and three dots take its place, so a
    // cut summary is longer than the limit by its dots.
    const std::vector<Case> cases = {{thirty, thirty}, {thirty + "多", thirty + "..."}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(ShuiWuInforListView::shortSummary(c.content), c.shown);
}

TEST_F(WaterInformationTest, ATappedRowPresentsItsNewsPage) {
    auto list = loadedList(3);
    // Rows count from 0 and the ids from 1, so row 1 is the news with the id 2.
    list->didSelectRowAtIndexPath(*list->tableView(), ui::IndexPath::forRow(1, 0));
    finish();
    auto page = std::dynamic_pointer_cast<ShuiWuInforDetailViewController>(home->presentedViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->inforId(), "2");
    EXPECT_EQ(page->currentTitle(), "水务资讯第2条");
}

TEST_F(WaterInformationTest, TheChannelScreenBuildsAButtonAndAListPerChannelAndSwitchesByTap) {
    // The errorCode is a number here and text in the list replies; both forms of 0 count as
    // success.
    server.route("host.old", "POST", kChannelsPath,
                 backend::Reply::json(R"({"errorCode": 0, "list": [{"channelId": "7", "title": "要闻"},
                     {"channelId": "8", "title": "服务"}, {"channelId": "9", "title": "常识"}]})"));
    server.route("host.old", "POST", kNewsPath, backend::Reply::json(inforPage(1, 6)));
    showHome();
    registerWaterScreens();
    auto screen = std::dynamic_pointer_cast<ShuiWuInforViewController>(
        ScreenTable::makeScreen(ShuiWuInforViewController::kClassName, {}));
    ASSERT_TRUE(screen);
    home->presentViewController(screen, ui::Animated::No);
    ASSERT_TRUE(loop.runUntil([&] { return screen->channelsListArray().size() == 3; }));
    // The lists exist before the first one has its rows, so both are waited for, or the snapshot
    // below could catch an empty list.
    ASSERT_TRUE(loop.runUntil([&] { return screen->channelsListArray()[0]->updateBool(); }));
    finish();
    EXPECT_EQ(screen->typeNews(), "1");
    EXPECT_EQ(screen->newsListView(), screen->channelsListArray()[0]);
    EXPECT_EQ(screen->channelsListArray()[2]->typeType(), "1");
    // Three lists are built but only the one on show asks for its rows; the others wait until
    // their channel is chosen.
    EXPECT_EQ(askedPages(kNewsPath), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(render::snapshotScreen("water_information_list", goldenOptions()));

    // The channel buttons are tagged from 11 on, so the tag less 11 is the channel's index and 12
    // is the second channel.
    auto second = std::dynamic_pointer_cast<ui::Button>(screen->upScrollView()->viewWithTag(12));
    ASSERT_TRUE(second);
    screen->switchChannel(*second);
    finish();
    EXPECT_EQ(screen->curChannelId(), 12);
    EXPECT_EQ(screen->newsListView(), screen->channelsListArray()[1]);
    // Each channel has a page 320 wide, so index 1 starts at 320. The third page, set by hand
    // further down, starts at 640.
    EXPECT_EQ(screen->myScrollView()->contentOffset().x, 320);
    EXPECT_EQ(screen->buttonBackground()->frame().origin.x, 73);
    const auto forms = outlet_test::formsOf(requestsFor(kNewsPath));
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[1].get("channelId").stringValue(), "8");

    // Swiping the pages reaches the screen as their delegate but moves
    // neither the channel nor the strip's arrows.
    screen->myScrollView()->setContentOffset({640, 0});
    finish();
    EXPECT_EQ(screen->curChannelId(), 12);
    EXPECT_EQ(screen->newsListView(), screen->channelsListArray()[1]);
    EXPECT_TRUE(screen->leftArrow()->isHidden());
    EXPECT_FALSE(screen->rightArrow()->isHidden());

    // Under a news page the screen's view goes at a memory warning; loaded
    // again it fetches its channels anew and starts at the first one.
    screen->presentViewController(ui::ViewController::create(), ui::Animated::No);
    finish();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    screen->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(screen->isViewLoaded());
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor(kChannelsPath).size() == 2; }));
    finish();
    // Three and not six: the second fetch replaces the channels of the first. For the same reason
    // no button may carry the tag 14, which a fourth channel would have.
    EXPECT_EQ(screen->channelsLocalArray().size(), 3u);
    ASSERT_EQ(screen->channelsListArray().size(), 3u);
    EXPECT_EQ(screen->curChannelId(), 11);
    EXPECT_EQ(screen->newsListView(), screen->channelsListArray()[0]);
    // The lists must hang in the newly loaded scroll view. Ones kept from the old view would be
    // current but not on screen.
    EXPECT_EQ(screen->channelsListArray()[0]->superview(), screen->myScrollView());
    EXPECT_TRUE(screen->upScrollView()->viewWithTag(11));
    EXPECT_FALSE(screen->upScrollView()->viewWithTag(14));
}

// With more than 90 channels the button tagged 100 is the 90th: a tap on
// it shows the last page, while marking it current without a tap makes its
// own page (index 89) current; each asks the channel of the page it shows.
TEST_F(WaterInformationTest, TheButtonTagged100TappedShowsTheLastPageAndMarkedCurrentItsOwnPage) {
    std::string channels;
    // The ids c0 to c90 carry the index of their channel and the tags run from 11 to 101. The
    // button tagged 100 is therefore index 89, one before the last.
    for (int i = 0; i < 91; ++i) {
        if (!channels.empty()) channels += ",";
        channels += R"({"channelId": "c)" + std::to_string(i) + R"(", "title": "频道"})";
    }
    server.route("host.old", "POST", kChannelsPath,
                 backend::Reply::json(R"({"errorCode": "0", "list": [)" + channels + "]}"));
    server.route("host.old", "POST", kNewsPath, backend::Reply::json(inforPage(1, 3)));
    showHome();
    registerWaterScreens();
    auto screen = std::dynamic_pointer_cast<ShuiWuInforViewController>(
        ScreenTable::makeScreen(ShuiWuInforViewController::kClassName, {}));
    ASSERT_TRUE(screen);
    home->presentViewController(screen, ui::Animated::No);
    ASSERT_TRUE(loop.runUntil([&] { return screen->channelsListArray().size() == 91; }));
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor(kNewsPath).size() == 1; }));
    finish();
    const auto button = [&](long tag) {
        return std::dynamic_pointer_cast<ui::Button>(screen->upScrollView()->viewWithTag(tag));
    };
    // A list asks for its rows when it is first shown, so the channel of the newest request tells
    // which page was really opened.
    const auto lastAskedChannel = [&] {
        return outlet_test::formsOf(requestsFor(kNewsPath)).back().get("channelId").stringValue();
    };
    ASSERT_TRUE(button(100));

    screen->switchChannel(*button(100));
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor(kNewsPath).size() == 2; }));
    finish();
    EXPECT_EQ(screen->curChannelId(), 100);
    EXPECT_EQ(screen->newsListView(), screen->channelsListArray()[90]);
    EXPECT_EQ(lastAskedChannel(), "c90");

    // Another channel is made current first, so that marking 100 afterwards is a real change. It
    // was not loaded before and so accounts for the third request.
    screen->firstSwitchChannel(button(12).get());
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor(kNewsPath).size() == 3; }));
    finish();
    screen->firstSwitchChannel(button(100).get());
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor(kNewsPath).size() == 4; }));
    finish();
    EXPECT_EQ(screen->curChannelId(), 100);
    // The current tag is 100 both times, yet the page differs: index 90 after the tap, 89 here.
    // The tag alone does not tell which list is shown.
    EXPECT_EQ(screen->newsListView(), screen->channelsListArray()[89]);
    EXPECT_EQ(lastAskedChannel(), "c89");
}

}  // namespace

namespace {

// A row's title, summary and date are shown as they are, and handed on as
// the news page's title and content: a value of another kind (a number, a
// list, an object, a null) reads as empty text.
TEST_F(WaterInformationTest, RowTextsOfAnotherKindShowEmpty) {
    // These are raw JSON texts, put into the rows without quotes, so "12" arrives as the number 12
    // and not as text.
    const std::vector<std::string> kinds = {"12", "[12]", R"({"a": 1})", "null"};
    std::string rows;
    for (const auto& kind : kinds) {
        if (!rows.empty()) rows += ",";
        rows += R"({"newsId": "1", "title": )" + kind + R"(, "content": )" + kind + R"(, "date": )" + kind + "}";
    }
    server.route("host.old", "POST", kNewsPath, backend::Reply::json(R"({"errorCode": "0", "errorMsg": "", "list": [)" + rows + "]}"));
    auto list = placeList("1");
    list->starRequestData("7");
    // The page still counts as loaded: values of the wrong kind empty their labels but don't make
    // the reply a failure.
    ASSERT_TRUE(loop.runUntil([&] { return list->updateBool(); }));
    ASSERT_TRUE(loop.settle());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto ip = ui::IndexPath::forRow(static_cast<long>(i), 0);
        auto cell = list->cellForRowAtIndexPath(*list->tableView(), ip);
        for (long tag : {1, 2, 3}) {
            auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(tag));
            ASSERT_TRUE(label) << tag;
            EXPECT_EQ(label->text(), "") << kinds[i] << " tag " << tag;
        }
        // The row is tapped as well, because the news page gets its title and content from the row
        // and must not receive the odd values either.
        list->didSelectRowAtIndexPath(*list->tableView(), ip);
        finish();
        auto page = std::dynamic_pointer_cast<ShuiWuInforDetailViewController>(home->presentedViewController());
        ASSERT_TRUE(page) << kinds[i];
        EXPECT_EQ(page->currentTitle(), "") << kinds[i];
        EXPECT_EQ(page->currentContent(), "") << kinds[i];
        // Without this the next row would find home still presenting the page of the row before.
        home->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

}  // namespace
