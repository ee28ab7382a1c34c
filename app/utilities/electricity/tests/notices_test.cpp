// The outage notices: the first load with the area list, load-more and the
// end footer, pull-to-refresh, the area chooser in its popover, the failure
// and offline messages, the row heights, back, and the notice detail.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "app/kit/nav/ScreenTable.h"
#include "app/network/ReachabilityManager.h"
#include "app/storage/GlobalStatus.h"
#include "app/utilities/electricity/ElectricityScreens.h"
#include "app/utilities/electricity/grid/GridChannel.h"
#include "app/utilities/electricity/notices/PowerFailDatailViewController.h"
#include "app/utilities/electricity/notices/PowerFailViewController.h"
#include "app/utilities/electricity/notices/SearchResultCell.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "backend/testing/ReplyGate.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/popover/Popover.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// The paths serve twice: as the route a test installs a reply under and as the filter requestsFor
// uses on the server's log. A route may add a query such as "?StartNum=11", which matches that
// field of the posted form, so one page or one area gets its own reply while the others keep
// theirs.
constexpr const char* kNoticesPath = "/dianli/main/wangDian/getPowerFailMessage";
constexpr const char* kAreasPath = "/dianli/main/wangDian/getArea";
constexpr const char* kStatisticsLogPath = "/api/statistic/home/writelog";

// A notice reply of `count` rows titled "<prefix>N", from row `first` on.
std::string noticeReply(const std::string& prefix, int first, int count, bool isNext) {
    // Rows are numbered from `first` to `first + count - 1`: noticeReply("second", 11, 10, true)
    // holds "second11" to "second20". The number is also in the title, so a test can tell from a
    // row which reply brought it.
    std::string rows;
    for (int n = first; n < first + count; ++n) {
        // The comma goes before a row and never after one, so the list stays valid JSON for any
        // count, with 0 giving an empty list.
        if (!rows.empty()) rows += ",";
        rows += R"({"PowerTitle":")" + prefix + std::to_string(n) +
                R"(","StartTime":"2014-06-01 08:00","EndTime":"2014-06-01 17:00","PowerArea":"某路)" +
                std::to_string(n) + R"(号"})";
    }
    // The last page leaves "isNext" out instead of sending false, since the screen takes a missing
    // key to mean that no page follows.
    return std::string(R"({"getPowerFailMessage":[)") + rows + "]" + (isNext ? R"(,"isNext":true})" : "}");
}

// Base fixture for the notice tests. The server, the loop and the window come from
// ElectricityTest; this class adds the online state, the way to open the screen, and waits and
// readers for its list and its requests.
class PowerFailTest : public electricity_test::ElectricityTest {
protected:
    void SetUp() override {
        ElectricityTest::SetUp();
        // Without this the screen would count as offline, and a load would show the no-network
        // message and send no request at all.
        ReachabilityManager::sharedInstance()->setStatus(true);
    }
    // The reachability manager, the global status and the screen table are shared by the whole
    // process, so they are put back here. Otherwise a test that enters the grid channel or
    // registers screens would change the start of the next one. The base class is torn down last,
    // as it was set up first.
    void TearDown() override {
        ReachabilityManager::sharedInstance()->setStatus(false);
        GlobalStatus::reset();
        ScreenTable::resetForTesting();
        ElectricityTest::TearDown();
    }

    // The screen made by name from the screen table (nothing else opens
    // it), presented over a plain screen; `settleLoads` waits for the first
    // load to end.
    std::shared_ptr<PowerFailViewController> openNotices(bool waitForFirstPage = true) {
        home = ui::ViewController::create();
        window->setRootViewController(home);
        EXPECT_TRUE(loop.settle());
        // The registration has to come before makeScreen, which finds the screen by its name, and
        // it is repeated at each opening because TearDown empties the table.
        registerElectricityScreens();
        auto screen = std::dynamic_pointer_cast<PowerFailViewController>(
            ScreenTable::makeScreen(PowerFailViewController::kClassName, {}));
        EXPECT_TRUE(screen);
        // ASSERT macros need a function that returns void, so this helper records the failure and
        // returns null. Callers therefore check the result with ASSERT_TRUE before they use it.
        if (!screen) return nullptr;
        home->presentViewController(screen, ui::Animated::No);
        EXPECT_TRUE(loop.settle());
        // Ten rows are one full page. A test whose first load brings fewer rows, or none, passes
        // false and waits for its own condition, since a wait for ten would not be met.
        if (waitForFirstPage) waitForRows(*screen, 10);
        return screen;
    }

    // Runs the loop until the list holds `count` rows (or an error shows).
    void waitForRows(PowerFailViewController& screen, std::size_t count) {
        // The error ends the wait too, so a return does not prove that the rows came and callers
        // check the size again. The wait also ends at once when the old list already has `count`
        // rows; after a pull-to-refresh, which keeps the old rows until the reply, wait for the
        // refresh view first.
        EXPECT_TRUE(loop.runUntil([&] { return screen.datas().size() >= count || errorText(screen); }));
        EXPECT_TRUE(loop.settle());
    }

    // Runs the loop until `count` notice requests have been answered.
    void waitForNoticeRequests(std::size_t count) {
        // The count runs over the whole log, the first load included: after opening, one more load
        // makes 2. A request is logged before its reply is sent, so tests that check the outcome
        // also wait for rows or for the error label.
        EXPECT_TRUE(loop.runUntil([&] { return requestsFor(kNoticesPath).size() >= count; }));
        EXPECT_TRUE(loop.settle());
    }

    static const std::string* errorText(PowerFailViewController& screen) {
        // The message label is found by its tag, and a null result means no message is showing.
        // The pointer leads into the label's own text, so read it at once and do not keep it while
        // the loop runs.
        auto label = std::dynamic_pointer_cast<ui::Label>(screen.view()->viewWithTag(PowerFailViewController::kErrorLabelTag));
        return label ? &label->text() : nullptr;
    }

    // Each notice request as "areaID StartNum-EndNum".
    std::vector<std::string> noticeRequests() const {
        std::vector<std::string> seen;
        for (const auto& request : requestsFor(kNoticesPath)) {
            // The pairs go through a dictionary so that the fields are read by name, whatever
            // their order in the form. The first page of the whole city becomes "0 1-10", its
            // second page "0 11-20".
            base::Dictionary form;
            for (const auto& [name, value] : request.formPairs()) form.set(name, base::Value(value));
            seen.push_back(form.get("areaID").description() + " " + form.get("StartNum").description() + "-" +
                           form.get("EndNum").description());
        }
        return seen;
    }

    static std::string title(const base::Dictionary& row) { return row.get("PowerTitle").description(); }

    // Drags the list 50 points past its end (load-more needs 44).
    void dragPastTheEnd(PowerFailViewController& screen) {
        auto table = screen.powerFailTableView();
        // This is the offset at which the last row touches the bottom edge. With content 1200 high
        // in a frame 900 high it is 300, and the drag goes to 350. It is worked out afresh on each
        // call because added rows make the content taller.
        const double end = table->contentSize().height - table->frame().size.height;
        ui::ScrollDriver::drag(table, {0, end + 50});
    }

    // The plain screen that presents the notices. Tests dismiss the notice screen through it, and
    // back must leave it with nothing presented.
    std::shared_ptr<ui::ViewController> home;
};

// One opening sends two requests, the notices and the areas. The six areas must reach both the
// screen and its chooser, since the chooser keeps a row source of its own.
TEST_F(PowerFailTest, TheFirstLoadAsksTheWholeCitysFirstTenRowsAndItsAreasAndShowsTheLoadMoreFooter) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    EXPECT_EQ(noticeRequests(), std::vector<std::string>{"0 1-10"});
    auto areas = requestsFor(kAreasPath);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].formPairs(), (backend::FormPairs{{"city", "Ostrel"}}));

    ASSERT_EQ(screen->datas().size(), 10u);
    EXPECT_EQ(screen->areadData().size(), 6u);
    EXPECT_EQ(screen->controller()->popUpBoxDatasource().size(), 6u);
    EXPECT_TRUE(screen->hasMore());
    // Until an area is chosen the label shows the city's name. Choosing the whole city in the
    // chooser shows "全市" instead.
    EXPECT_EQ(screen->selectContentLabel()->text(), "Ostrel ▼");
    EXPECT_TRUE(screen->hiddenButton()->isEnabled());
    EXPECT_FALSE(screen->progress()->isShowing());
    EXPECT_FALSE(screen->powerFailTableView()->isHidden());
    // The footer follows hasMore: this one invites a further load, and "noMoreData" takes its
    // place once a page comes without "isNext".
    EXPECT_EQ(screen->powerFailTableView()->tableFooterView()->name(), "autopagerizeView");
    EXPECT_EQ(screen->loadLabel()->text(), "上拉加载更多...");

    // The visit record of this screen (number 19) went out once.
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor(kStatisticsLogPath).empty(); }));
    // The record goes out as a request of its own, so the test waits for it separately. Comparing
    // with a list of one entry also fails if a second record has been sent by now.
    EXPECT_EQ(visitScreenNumbers(), std::vector<std::string>{"19"});
}

// Page 2 asks for rows 11 to 20, ten for a page. The default reply to it carries no "isNext", so
// the list ends at 20 rows.
TEST_F(PowerFailTest, PullingPastTheEndLoadsTheNextTenRowsThenTheEndFooterEndsTheList) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    dragPastTheEnd(*screen);
    waitForRows(*screen, 20);
    EXPECT_EQ(noticeRequests(), (std::vector<std::string>{"0 1-10", "0 11-20"}));
    ASSERT_EQ(screen->datas().size(), 20u);
    // Index 10 is the first row of the second page, which shows that the page was added after the
    // ten rows and did not replace them.
    EXPECT_EQ(title(screen->datas()[10]), "东城区（第11条）");
    EXPECT_FALSE(screen->hasMore());
    auto footer = screen->powerFailTableView()->tableFooterView();
    ASSERT_EQ(footer->name(), "noMoreData");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(footer->subviews().at(0))->text(), "以上是所有结果");

    // Without "isNext" a further drag asks for nothing.
    dragPastTheEnd(*screen);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(requestsFor(kNoticesPath).size(), 2u);
}

TEST_F(PowerFailTest, APullToRefreshAfterThreePagesKeepsPageOneAndTheNextLoadMoreAsksForRowsElevenToTwenty) {
    // The default second page ends the list, so a third could not be asked for. These two routes
    // say "isNext" and keep the paging going to page 3.
    server.route("host.new", "POST", std::string(kNoticesPath) + "?StartNum=11",
                 backend::Reply::json(noticeReply("second", 11, 10, true)));
    server.route("host.new", "POST", std::string(kNoticesPath) + "?StartNum=21",
                 backend::Reply::json(noticeReply("third", 21, 10, true)));
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    dragPastTheEnd(*screen);
    waitForRows(*screen, 20);
    dragPastTheEnd(*screen);
    waitForRows(*screen, 30);
    ASSERT_EQ(screen->datas().size(), 30u);
    EXPECT_EQ(screen->pageIndex(), 3);

    // A pull 70 points above the top is far enough to start the refresh, and the refresh view
    // shows as loading before the loop runs again.
    ui::ScrollDriver::pull(screen->powerFailTableView(), -70);
    EXPECT_TRUE(screen->refreshView()->isLoading());
    ASSERT_TRUE(loop.runUntil([&] { return !screen->refreshView()->isLoading(); }));
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(screen->datas().size(), 10u);
    EXPECT_EQ(title(screen->datas()[0]), "东城区（第1条）");
    // The page number must go back with the rows. Were it still 3, the next load-more would ask
    // for page 4, rows 31 to 40, and leave a gap after row 10.
    EXPECT_EQ(screen->pageIndex(), 1);
    // The refresh asks for the first ten rows of the area and nothing else.
    EXPECT_EQ(noticeRequests().back(), "0 1-10");
    // The area list already holds six entries, so a refresh does not ask for it. Only a list of
    // fewer than two entries is fetched again.
    EXPECT_EQ(requestsFor(kAreasPath).size(), 1u);

    dragPastTheEnd(*screen);
    waitForRows(*screen, 20);
    EXPECT_EQ(noticeRequests().back(), "0 11-20");
    EXPECT_EQ(title(screen->datas()[10]), "second11");
}

// Page 2 held at the server while a pull-down brings a fresh page 1 and the
// next load-more asks page 2 again, queued behind the held one: the held
// page belongs to the list the pull replaced and is dropped, though the page
// number is its own again, so rows 11 to 20 come once, from the new load.
TEST_F(PowerFailTest, APageAskedBeforeAPullToRefreshIsDroppedWhenThePageNumberComesBackToIt) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    // The gate holds one reply inside the server's handler until open() is called. The handler
    // waits away from the test's own thread; otherwise the pull and the second load-more below
    // could never run in the meantime.
    backend::testing::ReplyGate heldPageTwo;
    // The count is shared and atomic because the handler is stored as a copy and runs on another
    // thread than the test.
    auto pageTwos = std::make_shared<std::atomic<int>>(0);
    server.handle("host.new", "POST", kNoticesPath,
                  [opened = heldPageTwo.future(), pageTwos](const backend::RecordedRequest& request) {
                      for (const auto& [name, value] : request.formPairs()) {
                          // Only a form with StartNum 11 gets past this line. A request for rows 1
                          // to 10 matches no pair and falls through to the "first" reply after the
                          // loop.
                          if (name != "StartNum" || value != "11") continue;
                          // fetch_add returns the value before the addition. The first request for
                          // page 2 sees 0 and goes on to wait at the gate; the second sees 1 and
                          // is answered at once with the "second" rows.
                          if (pageTwos->fetch_add(1) > 0) return backend::Reply::json(noticeReply("second", 11, 10, true));
                          opened.wait();
                          return backend::Reply::json(noticeReply("stale", 11, 10, true));
                      }
                      return backend::Reply::json(noticeReply("first", 1, 10, true));
                  });
    dragPastTheEnd(*screen);
    // The pull may start only when page 2 is already at the server, or there would be no older
    // page to drop.
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor(kNoticesPath).size() == 2; }));

    ui::ScrollDriver::pull(screen->powerFailTableView(), -70);
    ASSERT_TRUE(loop.runUntil([&] { return !screen->refreshView()->isLoading(); }));
    ASSERT_EQ(screen->datas().size(), 10u);
    EXPECT_EQ(title(screen->datas()[0]), "first1");
    dragPastTheEnd(*screen);
    // The page number moves when the request is made, not when its reply comes. The held request
    // and the new one now both stand for page 2, so the number alone cannot tell them apart.
    EXPECT_EQ(screen->pageIndex(), 2);

    heldPageTwo.open();
    waitForRows(*screen, 20);
    ASSERT_TRUE(loop.settle());
    // Thirty rows would mean that the held page and the new one had both been added. The title at
    // index 10 below then shows which of the two was kept: "second11" and not "stale11".
    ASSERT_EQ(screen->datas().size(), 20u);
    EXPECT_EQ(title(screen->datas()[9]), "first10");
    EXPECT_EQ(title(screen->datas()[10]), "second11");
    EXPECT_EQ(noticeRequests(), (std::vector<std::string>{"0 1-10", "0 11-20", "0 1-10", "0 11-20"}));
}

TEST_F(PowerFailTest, AFailedLoadMoreAsksForNothingMoreUntilAPullToRefreshStartsThePagesAgain) {
    // The fault is tied to StartNum 11, so the first page still loads and only the load-more
    // fails.
    server.route("host.new", "POST", std::string(kNoticesPath) + "?StartNum=11",
                 backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    dragPastTheEnd(*screen);
    // The failed request is logged like any other, so it counts as the second. The message comes
    // later, when the screen notices the closed connection, and needs the wait below.
    waitForNoticeRequests(2);
    ASSERT_TRUE(loop.runUntil([&] { return errorText(*screen) != nullptr; }));
    EXPECT_EQ(*errorText(*screen), "网络请求失败,请重试");
    EXPECT_EQ(screen->changeBtn()->tag(), PowerFailViewController::kRetryTag);
    // The rows stay; a further drag starts no second load-more.
    EXPECT_EQ(screen->datas().size(), 10u);
    dragPastTheEnd(*screen);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(requestsFor(kNoticesPath).size(), 2u);

    // A pull-to-refresh brings page one back and the pages start over.
    server.route("host.new", "POST", std::string(kNoticesPath) + "?StartNum=11",
                 backend::Reply::json(noticeReply("second", 11, 10, true)));
    ui::ScrollDriver::pull(screen->powerFailTableView(), -70);
    ASSERT_TRUE(loop.runUntil([&] { return !screen->refreshView()->isLoading(); }));
    ASSERT_TRUE(loop.settle());
    // The refresh has to remove the old message. This also matters for waitForRows further down,
    // which ends at once while a message is showing.
    EXPECT_EQ(errorText(*screen), nullptr);
    ASSERT_EQ(screen->datas().size(), 10u);
    EXPECT_EQ(screen->pageIndex(), 1);
    dragPastTheEnd(*screen);
    waitForRows(*screen, 20);
    // The failed page is not skipped: after the refresh the load-more asks for the same rows 11 to
    // 20 again.
    EXPECT_EQ(noticeRequests(), (std::vector<std::string>{"0 1-10", "0 11-20", "0 1-10", "0 11-20"}));
    EXPECT_EQ(title(screen->datas()[10]), "second11");
}

// A failed refresh differs from a failed load-more: no message appears and the old rows stay, but
// the paging ends as if the last page had come.
TEST_F(PowerFailTest, AFailedPullToRefreshSaysNothingKeepsTheRowsAndEndsTheList) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->hasMore());
    // The title is copied before the pull, so the comparison does not depend on the list it came
    // from.
    const std::string firstTitle = title(screen->datas()[0]);
    server.route("host.new", "POST", kNoticesPath, backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    ui::ScrollDriver::pull(screen->powerFailTableView(), -70);
    EXPECT_TRUE(screen->refreshView()->isLoading());
    ASSERT_TRUE(loop.runUntil([&] { return !screen->refreshView()->isLoading(); }));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(errorText(*screen), nullptr);
    ASSERT_EQ(screen->datas().size(), 10u);
    EXPECT_EQ(title(screen->datas()[0]), firstTitle);
    // No reply reads as no further page.
    EXPECT_FALSE(screen->hasMore());
    EXPECT_EQ(screen->powerFailTableView()->tableFooterView()->name(), "noMoreData");
}

// An empty list is a valid answer to a refresh, so the rows go, whereas a failed refresh keeps
// them. It is also treated differently from an empty first page after an area choice, which shows
// the failure message.
TEST_F(PowerFailTest, APullToRefreshAnsweredWithAnEmptyListEmptiesTheRowsWithoutAMessage) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    server.route("host.new", "POST", kNoticesPath, backend::Reply::json(R"({"getPowerFailMessage":[]})"));
    ui::ScrollDriver::pull(screen->powerFailTableView(), -70);
    ASSERT_TRUE(loop.runUntil([&] { return !screen->refreshView()->isLoading(); }));
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(screen->datas().empty());
    EXPECT_EQ(screen->powerFailTableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(errorText(*screen), nullptr);
    auto footer = screen->powerFailTableView()->tableFooterView();
    ASSERT_EQ(footer->name(), "noMoreData");
    auto label = std::dynamic_pointer_cast<ui::Label>(footer->subviews().front());
    ASSERT_TRUE(label);
    // With no rows the end footer stays but its text is empty; "以上是所有结果" stands only under a list
    // that has rows.
    EXPECT_EQ(label->text(), "");
}

// The choice goes from the chooser's row to the screen, which compares the area's id with the one
// in force: the same id only closes the popover, another one starts a new list from page 1.
TEST_F(PowerFailTest, TheAreaChooserOpensInAPopoverAndAnotherAreaReloadsTheListForIt) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->hiddenButton()));
    ASSERT_TRUE(loop.settle());
    auto popover = screen->PF();
    ASSERT_TRUE(popover && popover->isVisible());
    EXPECT_EQ(popover->tint(), sdk::PopoverTint::LightGray);
    EXPECT_EQ(popover->arrowDirection(), sdk::kPopoverArrowAny);
    EXPECT_EQ(popover->contentSize(), (ui::Size{200, 288}));
    auto chooser = screen->controller();
    EXPECT_EQ(chooser->title(), "请您选择区域");
    EXPECT_EQ(chooser->rowText(0), "全市");
    EXPECT_EQ(chooser->rowText(2), "西城区");

    // The area in force only closes the popover.
    ASSERT_TRUE(ui::TableDriver::tapRow(chooser->tableView(), ui::IndexPath::forRow(0, 0)));
    // The popover counts as closed at once, but its view stays until the fade has run. That is why
    // the clock is moved on before popoverView is checked.
    EXPECT_FALSE(popover->isVisible());
    loop.advance(1);  // the popover fades out
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(popover->popoverView(), nullptr);
    EXPECT_EQ(requestsFor(kNoticesPath).size(), 1u);
    EXPECT_EQ(screen->datas().size(), 10u);

    // Another (its id a text) empties the list and asks for its rows.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->hiddenButton()));
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(ui::TableDriver::tapRow(chooser->tableView(), ui::IndexPath::forRow(2, 0)));
    // These checks run before the loop does, so they cover what the choice does by itself: the old
    // rows are gone and the table is hidden behind the progress sign before any reply arrives.
    EXPECT_TRUE(screen->datas().empty());
    EXPECT_TRUE(screen->powerFailTableView()->isHidden());
    EXPECT_TRUE(screen->progress()->isShowing());
    EXPECT_EQ(screen->selectContentLabel()->text(), "西城区 ▼");
    EXPECT_FALSE(screen->PF()->isVisible());
    waitForRows(*screen, 10);
    EXPECT_EQ(noticeRequests().back(), "2 1-10");
    // The reply gives the id as a text here and as a number elsewhere; the screen keeps it as text
    // in either case.
    EXPECT_EQ(screen->areaId(), "2");
    EXPECT_FALSE(screen->powerFailTableView()->isHidden());
    EXPECT_FALSE(screen->progress()->isShowing());
}

// "全市" carries the id 9 here. The comparison uses that 9 against the "0" in force and finds a
// change, yet the request and the stored id are "0", because the whole city is asked for as area
// zero.
TEST_F(PowerFailTest, TheWholeCityIsComparedByItsOwnIdAndAsksForAreaZero) {
    server.route("host.new", "POST", kAreasPath,
                 backend::Reply::json(R"([{"areaID":9,"areaName":"全市"},{"areaID":2,"areaName":"西城区"}])"));
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    ASSERT_EQ(noticeRequests(), std::vector<std::string>{"0 1-10"});
    // Its own id 9 is not the area in force ("0"): the list loads again,
    // for the whole city.
    screen->cellSelectedIndex(0);
    waitForNoticeRequests(2);
    EXPECT_EQ(noticeRequests().back(), "0 1-10");
    EXPECT_EQ(screen->areaId(), "0");
    EXPECT_EQ(screen->selectContentLabel()->text(), "全市 ▼");
}

// For a freshly chosen area, a first page without rows is handled as a failure. The table was
// hidden by the choice and stays so, as there is nothing to show in it.
TEST_F(PowerFailTest, AnAreaWithoutNoticesShowsTheFailureWithRetryAndKeepsTheListHidden) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    screen->cellSelectedIndex(4);  // 北山区, without notices
    waitForNoticeRequests(2);
    ASSERT_TRUE(loop.runUntil([&] { return errorText(*screen) != nullptr; }));
    EXPECT_EQ(*errorText(*screen), "网络请求失败,请重试");
    EXPECT_TRUE(screen->powerFailTableView()->isHidden());
    EXPECT_FALSE(screen->changeBtn()->isHidden());
    EXPECT_TRUE(screen->changeBtn()->isEnabled());
    EXPECT_EQ(screen->changeBtn()->titleForState(ui::ControlState::Normal), "刷新");
    EXPECT_EQ(screen->changeBtn()->tag(), PowerFailViewController::kRetryTag);

    // "刷新" asks again for the same rows; the old message goes first.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->changeBtn()));
    // Checked straight after the tap, before a reply can come, so the message is removed by the
    // retry itself and not by its outcome.
    EXPECT_EQ(errorText(*screen), nullptr);
    waitForNoticeRequests(3);
    EXPECT_EQ(noticeRequests().back(), "4 1-10");
}

TEST_F(PowerFailTest, AViewLoadedAgainStartsOverWithTheWholeCitysFirstPage) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    screen->cellSelectedIndex(2);  // 西城区
    waitForNoticeRequests(2);
    waitForRows(*screen, 10);
    dragPastTheEnd(*screen);
    waitForNoticeRequests(3);
    waitForRows(*screen, 20);
    ASSERT_EQ(screen->areaId(), "2");
    ASSERT_EQ(screen->pageIndex(), 2);
    // The number is taken here so that the last check measures only what loading the view again
    // adds.
    const std::size_t areaRequests = requestsFor(kAreasPath).size();

    // Covered by another screen, the view goes at a memory warning and
    // loads again when the cover goes.
    screen->presentViewController(ui::ViewController::create(), ui::Animated::No);
    // The warning drops the views of screens that are covered. The assertion after it makes sure
    // that this happened, as the rest of the test would otherwise prove nothing.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    screen->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(screen->isViewLoaded());
    // Area, page, rows and label are back at their start as soon as the view loads, before the new
    // reply. Kept values would have asked for area 2 again, or for a page beyond the first.
    EXPECT_EQ(screen->areaId(), "0");
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_TRUE(screen->datas().empty());
    EXPECT_EQ(screen->selectContentLabel()->text(), "Ostrel ▼");
    // The four requests are the first load, the area choice, its second page and the load of the
    // new view.
    waitForNoticeRequests(4);
    waitForRows(*screen, 10);
    EXPECT_EQ(noticeRequests().back(), "0 1-10");
    EXPECT_EQ(screen->datas().size(), 10u);
    EXPECT_EQ(requestsFor(kAreasPath).size(), areaRequests + 1) << "the area list is asked for again";
}

TEST_F(PowerFailTest, WhileTheAreaListHasFewerThanTwoEntriesEveryLoadAsksForItAgain) {
    // One area, a failed fetch and a reply that is no list: the last two
    // leave the area list empty.
    const struct {
        const char* what;
        backend::Reply areas;
        // The number of areas that the screen and its chooser should hold after the reply.
        std::size_t kept;
    } cases[] = {
        {"one area", backend::Reply::json(R"([{"areaID":0,"areaName":"全市"}])"), 1},
        {"no reply", backend::Reply{.fault = backend::Fault::CloseWithoutReply}, 0},
        {"not a list", backend::Reply::json(R"({"areaID":0,"areaName":"全市"})"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is emptied for each case so that the count of area requests starts from nothing.
        server.clearLog();
        server.route("host.new", "POST", kAreasPath, c.areas);
        auto screen = openNotices();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->areadData().size(), c.kept);
        EXPECT_EQ(screen->controller()->popUpBoxDatasource().size(), c.kept);
        dragPastTheEnd(*screen);
        waitForRows(*screen, 20);
        // One request comes from the first load and one from the load-more. With the full list of
        // six areas a load-more sends no second one.
        EXPECT_EQ(requestsFor(kAreasPath).size(), 2u);
        // The screen is closed before the next case opens its own on a new plain screen.
        home->dismissViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }
}

TEST_F(PowerFailTest, TheChooserOpenedOnceShowsTheAreaListALaterLoadBrings) {
    server.route("host.new", "POST", kAreasPath, backend::Reply::json(R"([{"areaID":0,"areaName":"全市"}])"));
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->hiddenButton()));
    ASSERT_TRUE(loop.settle());
    auto chooser = screen->controller();
    // Opening the chooser once builds its table with the single row, so the later list has to
    // reach a table that already exists.
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 1);
    screen->dismiss();
    loop.advance(1);

    server.clearRoutes();  // the areas of the reply folder: six
    dragPastTheEnd(*screen);
    waitForRows(*screen, 20);
    ASSERT_EQ(screen->areadData().size(), 6u);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->hiddenButton()));
    ASSERT_TRUE(loop.settle());
    // The chooser is the same object as before. Its table must be told to load again when the
    // areas arrive, or it would still show one row.
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 6);
    EXPECT_EQ(chooser->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0))->textLabel()->text(), "西城区");
}

TEST_F(PowerFailTest, AScreenThatGoesWithTheChooserOpenTakesThePopoverWithIt) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->hiddenButton()));
    ASSERT_TRUE(loop.settle());
    // A weak pointer, because a strong one would itself keep the popover alive and the check for
    // its end could never pass.
    std::weak_ptr<sdk::PopoverController> popover = screen->PF();
    ASSERT_TRUE(sdk::PopoverController::visiblePopover());
    home->dismissViewControllerAnimated(ui::Animated::No);
    // The test's own reference has to go as well. With it the screen would live on after the
    // dismissal and still hold its popover.
    screen.reset();
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(popover.expired());
    EXPECT_EQ(sdk::PopoverController::visiblePopover(), nullptr);
    // The overlay is a view of the window and not of the screen, so it would not vanish merely
    // because the screen's view does.
    for (const auto& view : window->subviews()) EXPECT_NE(view->className(), "PopoverOverlayView");
}

TEST_F(PowerFailTest, OfflineALoadShowsTheNoNetworkMessageAndSendsNothing) {
    // This undoes the online state of SetUp and must come before the opening, since the first load
    // starts with the screen.
    ReachabilityManager::sharedInstance()->setStatus(false);
    auto screen = openNotices(false);
    ASSERT_TRUE(screen);
    ASSERT_NE(errorText(*screen), nullptr);
    EXPECT_EQ(*errorText(*screen), "当前网络不可用,请在网络可用后再试");
    EXPECT_FALSE(screen->progress()->isShowing());
    EXPECT_FALSE(screen->changeBtn()->isHidden());
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(requestsFor(kNoticesPath).empty());
    EXPECT_TRUE(requestsFor(kAreasPath).empty());
}

TEST_F(PowerFailTest, ALoadForAnAreaNoLongerChosenIsDroppedSoItsRowsNeverJoinTheNewList) {
    // The two areas get different prefixes and different "isNext" values, so both the rows and the
    // paging show which reply was used.
    server.route("host.new", "POST", std::string(kNoticesPath) + "?areaID=1",
                 backend::Reply::json(noticeReply("east", 1, 10, true)));
    server.route("host.new", "POST", std::string(kNoticesPath) + "?areaID=3",
                 backend::Reply::json(noticeReply("south", 1, 10, false)));
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    // Both choices come before either load has answered.
    screen->cellSelectedIndex(1);
    screen->cellSelectedIndex(3);
    // The three requests are the first load and one for each choice. Both choices send a request;
    // the earlier one is dropped only when its reply arrives.
    waitForNoticeRequests(3);
    ASSERT_TRUE(loop.runUntil([&] { return !screen->datas().empty(); }));
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(screen->datas().size(), 10u);
    // The first five letters cut off the number of a "south" row, while a row of the dropped area
    // would give "east1".
    for (const auto& row : screen->datas()) EXPECT_EQ(title(row).substr(0, 5), "south");
    EXPECT_EQ(screen->selectContentLabel()->text(), "南湖区 ▼");
    // The dropped reply says that more pages follow and the kept one does not, so this shows that
    // the paging was left untouched too.
    EXPECT_FALSE(screen->hasMore());
}

// The height is the larger of 30 and the measured text, plus 60. A single short line falls under
// the minimum and gives 30 + 60 = 90; a longer text gives its own height + 60.
TEST_F(PowerFailTest, ARowIsItsMeasuredPlacesTextAtLeastThirtyHighPlusSixty) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    auto table = screen->powerFailTableView();
    // Row 4 reads "北山路10号", one short line.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(3, 0)).size.height, 90);
    const double longRow = table->rectForRowAtIndexPath(ui::IndexPath::forRow(2, 0)).size.height;
    EXPECT_GT(longRow, 90);
    EXPECT_DOUBLE_EQ(longRow, PowerFailViewController::areaTextHeight(
                                  screen->datas()[2].get("PowerArea").description()) +
                                  60);
}

// A new row is the first notice row of the interface file "SearchResultCell",
// loaded with the screen as owner.
TEST_F(PowerFailTest, ANewRowIsTheFirstNoticeRowOfItsInterfaceFileLoadedWithTheScreenAsOwner) {
    auto owners = std::make_shared<std::vector<ui::Responder*>>();
    // The loader returns a plain view before the cell, so the screen has to look for the first
    // SearchResultCell and cannot simply take the first view. The name set here shows later that
    // the row came from this loader.
    ui::NibRegistry::add(SearchResultCell::kInterfaceFileName, [owners](ui::Responder* owner) {
        owners->push_back(owner);
        auto cell = SearchResultCell::create();
        cell->setName("fromInterfaceFile");
        return std::vector<std::shared_ptr<ui::View>>{ui::View::create({}), cell};
    });
    struct Unregister {
        // The registry outlives the test, so the loader is removed by a destructor, which also
        // runs when an ASSERT returns early. It is declared before the screen and thus destroyed
        // after it.
        ~Unregister() { ui::NibRegistry::remove(SearchResultCell::kInterfaceFileName); }
    } unregister;
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    auto cell = screen->powerFailTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->name(), "fromInterfaceFile");
    EXPECT_EQ(std::dynamic_pointer_cast<SearchResultCell>(cell)->pfArea()->text(), "东城区（第1条）");
    ASSERT_FALSE(owners->empty());
    for (auto* owner : *owners) EXPECT_EQ(owner, screen.get());
}

// A row's district and places are shown as they are, so a value of another
// kind reads as empty text; the time's format still writes a number's digits.
TEST_F(PowerFailTest, ARowsDistrictAndPlacesOfAnotherKindShowEmptyWhileTheTimeWritesANumbersDigits) {
    // These are raw JSON values, a number, a list, an object and null, pasted into the reply
    // without quotes so that they keep their kind.
    const std::vector<std::string> kinds = {"12", "[12]", R"({"a": 1})", "null"};
    std::string rows;
    for (const auto& kind : kinds) {
        if (!rows.empty()) rows += ",";
        rows += R"({"PowerTitle": )" + kind + R"(, "StartTime": 800, "EndTime": "17:00", "PowerArea": )" + kind + "}";
    }
    server.route("host.new", "POST", kNoticesPath, backend::Reply::json(R"({"getPowerFailMessage": [)" + rows + "]}"));
    auto screen = openNotices(false);
    ASSERT_TRUE(screen);
    // The reply has four rows, so the usual wait for ten is replaced by one for exactly this many.
    waitForRows(*screen, kinds.size());
    ASSERT_EQ(screen->datas().size(), kinds.size());
    auto table = screen->powerFailTableView();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto ip = ui::IndexPath::forRow(static_cast<long>(i), 0);
        auto cell = std::dynamic_pointer_cast<SearchResultCell>(screen->cellForRowAtIndexPath(*table, ip));
        ASSERT_TRUE(cell) << kinds[i];
        EXPECT_EQ(cell->pfArea()->text(), "") << kinds[i];
        EXPECT_EQ(cell->pfContent()->text(), "") << kinds[i];
        // The time is put together by a format, which writes the number 800 as digits, while the
        // same kind of value as a district or a place gives an empty text.
        EXPECT_EQ(cell->pfTime()->text(), "停电时间：800~17:00") << kinds[i];
        // An empty text still takes the minimum of 30, so the row is 30 + 60 = 90 high.
        EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(ip).size.height, 90) << kinds[i];
    }
}

// A notice or an area that is no object stands as an empty dictionary: a
// row with empty texts whose tap opens an empty notice, and a chooser row
// without a name whose id reads as 0.
TEST_F(PowerFailTest, NoticesAndAreasThatAreNoObjectStandAsEmptyDictionaries) {
    server.route("host.new", "POST", kNoticesPath,
                 backend::Reply::json(R"({"getPowerFailMessage": [12, {"PowerTitle": "东城区"}]})"));
    server.route("host.new", "POST", kAreasPath,
                 backend::Reply::json(R"(["全市", {"areaID": "3", "areaName": "南湖区"}])"));
    auto screen = openNotices(false);
    ASSERT_TRUE(screen);
    waitForRows(*screen, 2);
    ASSERT_EQ(screen->datas().size(), 2u);
    // The entry 12 is kept as an empty dictionary and not left out, so row numbers still match
    // positions in the reply and the real notice stays at index 1.
    EXPECT_TRUE(screen->datas()[0].empty());
    EXPECT_EQ(screen->datas()[1].get("PowerTitle").description(), "东城区");
    ASSERT_EQ(screen->areadData().size(), 2u);
    EXPECT_TRUE(screen->areadData()[0].empty());
    EXPECT_EQ(screen->controller()->rowText(0), "");
    EXPECT_EQ(screen->controller()->rowText(1), "南湖区");

    auto table = screen->powerFailTableView();
    const auto first = ui::IndexPath::forRow(0, 0);
    auto cell = std::dynamic_pointer_cast<SearchResultCell>(screen->cellForRowAtIndexPath(*table, first));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->pfArea()->text(), "");
    // Both times are missing, which leaves only the fixed parts of the format.
    EXPECT_EQ(cell->pfTime()->text(), "停电时间：~");
    ASSERT_TRUE(ui::TableDriver::tapRow(table, first));
    ASSERT_TRUE(loop.settle());
    loop.advance(1);  // the presentation's animation
    // The detail is presented inside a navigation controller, so it has to be taken from the top
    // of that and not from the presented screen directly.
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(navigation);
    auto detail = std::dynamic_pointer_cast<PowerFailDatailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->datas().empty());
}

// The chooser's rows show their text as it is: a text row or an area name
// of another kind reads as empty text.
TEST_F(PowerFailTest, ChooserRowsOfAnotherKindShowEmpty) {
    const std::vector<base::Value> kinds = {base::Value(12), base::Value(base::Array{"南湖区"}),
                                            base::Value(base::Dictionary{{"a", "b"}}), base::Value(),
                                            base::Value("南湖区")};
    // With kTextRowsTag a row is the text itself; otherwise a row is an area dictionary and its
    // text is under "areaName". Both ways must treat a value of another kind alike.
    for (const std::string tag : {showAreaTablevieController::kTextRowsTag, ""}) {
        auto chooser = showAreaTablevieController::create();
        chooser->setTag(tag);
        std::vector<base::Value> rows;
        for (const auto& kind : kinds) {
            rows.push_back(tag == showAreaTablevieController::kTextRowsTag
                               ? kind
                               : base::Value(base::Dictionary{{"areaID", 3}, {"areaName", kind}}));
        }
        chooser->setPopUpBoxDatasource(rows);
        // Rows 0 to 3 are the number, the list, the dictionary and the null value. Row 4 is a real
        // text and shows that the chooser does not simply return empty for everything.
        for (long row = 0; row < 4; ++row) EXPECT_EQ(chooser->rowText(row), "") << "tag " << tag << " row " << row;
        EXPECT_EQ(chooser->rowText(4), "南湖区") << "tag " << tag;
    }
}

TEST_F(PowerFailTest, BackLeavesTheGridChannelReportsStopAndCloses) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    // The channel is entered first, so that back has something to leave and the later check can
    // tell a change.
    GlobalStatus::enterGridChannel();
    // The recorder must be there before the tap, because a notification reaches only those
    // observing at the moment it is posted.
    fnd::testing::NotificationRecorder stops(GridChannel::kStopNotification);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->backButton()));
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(GlobalStatus::stayInGridChannel());
    ASSERT_EQ(stops.records().size(), 1u);
    EXPECT_EQ(stops.records()[0].notification.userInfo.get(GridChannel::kKey).description(), "2");
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

TEST_F(PowerFailTest, TheNoticesWithTheAreaChooserOpenLookRight) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->hiddenButton()));
    ASSERT_TRUE(loop.settle());
    // The picture is taken after the loop has settled with the chooser open, so it covers the list
    // and the popover over it together.
    EXPECT_TRUE(render::snapshotScreen("electricity_power_fail_areas", goldenOptions()));
}

// ---- the notice detail ----

class PowerFailDetailTest : public PowerFailTest {
protected:
    // Taps row `row` of the list and returns the detail it presents.
    std::shared_ptr<PowerFailDatailViewController> openDetail(PowerFailViewController& screen, long row) {
        EXPECT_TRUE(ui::TableDriver::tapRow(screen.powerFailTableView(), ui::IndexPath::forRow(row, 0)));
        EXPECT_TRUE(loop.settle());
        // The presentation is animated, so the clock is moved past it before the presented screen
        // is read.
        loop.advance(1);  // the presentation's animation
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen.presentedViewController());
        // Null tells the caller that nothing was presented; the tests check it with ASSERT_TRUE.
        if (!navigation) return nullptr;
        EXPECT_TRUE(navigation->isNavigationBarHidden());
        return std::dynamic_pointer_cast<PowerFailDatailViewController>(navigation->topViewController());
    }

    // The label texts of one detail row.
    static std::vector<std::string> rowTexts(PowerFailDatailViewController& detail, long section, long row) {
        std::vector<std::string> texts;
        // forRow takes the row first and the section second, the reverse of this helper's own
        // order.
        auto cell = detail.pfDatailTableview()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section));
        if (!cell) return texts;
        // Labels are listed in the order they were added to the cell. A label left over from an
        // earlier use of the cell would show up as an extra entry and fail the comparison.
        for (const auto& view : cell->contentView()->subviews()) {
            if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) texts.push_back(label->text());
        }
        return texts;
    }
};

TEST_F(PowerFailDetailTest, ShowsTheTappedNoticeInThreeSectionsAndReopeningShowsTheOtherRow) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    auto detail = openDetail(*screen, 1);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->nibName(), "PowerFailDatailViewController");
    // In each of the three sections row 0 is a fixed heading and row 1 holds the notice's own
    // text.
    EXPECT_EQ(rowTexts(*detail, 0, 0), std::vector<std::string>{"停电区县"});
    EXPECT_EQ(rowTexts(*detail, 0, 1), std::vector<std::string>{"西城区（第2条）"});
    EXPECT_EQ(rowTexts(*detail, 1, 0), std::vector<std::string>{"停电开始结束时间"});
    EXPECT_EQ(rowTexts(*detail, 1, 1),
              (std::vector<std::string>{"开始：2014-06-12 08:00", "结束：2014-06-12 17:30"}));
    EXPECT_EQ(rowTexts(*detail, 2, 0), std::vector<std::string>{"停电区域"});
    EXPECT_EQ(rowTexts(*detail, 2, 1), std::vector<std::string>{"湖滨小区1-12幢、湖滨花园、湖滨幼儿园"});

    ASSERT_TRUE(ui::TouchDriver::tap(*detail->backButton()));
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    // The first detail must be gone before another row is tapped, since openDetail reads whatever
    // the screen is presenting.
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    auto other = openDetail(*screen, 3);
    ASSERT_TRUE(other);
    EXPECT_EQ(rowTexts(*other, 0, 1), std::vector<std::string>{"北山区（第4条）"});
}

// The detail is built directly here, without the list, so that the places can be made long enough
// to push the first rows out of sight.
TEST_F(PowerFailDetailTest, TheLastRowGrowsWithTheTextAndReusedRowsKeepNoEarlierLabels) {
    std::string places;
    for (int i = 0; i < 60; ++i) places += "第" + std::to_string(i) + "村委会及周边居民用户、";
    auto detail = PowerFailDatailViewController::create();
    // The notice is set before the detail becomes the root, so its table is built with the texts
    // in place.
    detail->setDatas(base::Dictionary{
        {"PowerTitle", "南湖区"}, {"StartTime", "08:00"}, {"EndTime", "17:00"}, {"PowerArea", places}});
    window->setRootViewController(detail);
    ASSERT_TRUE(loop.settle());
    auto table = detail->pfDatailTableview();
    // The fixed heights in order of section and row: each heading 35, the district 40, the two
    // times 55. The sixth row depends on its text and is checked on its own.
    const double expected[] = {35, 40, 35, 55, 35};
    for (long i = 0; i < 5; ++i) {
        // i % 2 is the row and i / 2 the section: i = 3 is row 1 of section 1, the times, with 55,
        // and i = 4 is row 0 of section 2, a heading, with 35.
        EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(i % 2, i / 2)).size.height, expected[i]);
    }
    const double last = table->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 2)).size.height;
    // The row is the measured text plus 15, of which 5 lie above the label, as its frame below
    // shows.
    EXPECT_DOUBLE_EQ(last, PowerFailDatailViewController::placesTextHeight(places) + 15);
    EXPECT_GT(last, 600);
    // The places' label is sized to its measured text, at 10,5.
    auto placesCell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 2));
    ASSERT_TRUE(placesCell);
    // One subview is expected: the places' label and nothing left from another row.
    ASSERT_EQ(placesCell->contentView()->subviews().size(), 1u);
    EXPECT_EQ(placesCell->contentView()->subviews()[0]->frame(),
              ui::Rect({10, 5}, PowerFailDatailViewController::placesTextSize(places)));

    // Scrolled to the end and back, the first rows come from reused cells.
    ui::ScrollDriver::drag(table, {0, table->contentSize().height - table->frame().size.height});
    ui::ScrollDriver::drag(table, {0, 0});
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(rowTexts(*detail, 0, 0), std::vector<std::string>{"停电区县"});
    EXPECT_EQ(rowTexts(*detail, 0, 1), std::vector<std::string>{"南湖区"});
    EXPECT_EQ(rowTexts(*detail, 1, 1), (std::vector<std::string>{"开始：08:00", "结束：17:00"}));
}

// The two times go through a format and the other two texts do not, so the number 800 reads
// "开始：800", while a number as district or places shows as empty. Lists, dictionaries and null
// leave only the label in front of the time.
TEST_F(PowerFailDetailTest, TheTimesWriteANumbersDigitsWhileTheDistrictAndPlacesShowOnlyTexts) {
    struct Case {
        base::Value title, start, end, places;
        std::string startText, endText;
    };
    // The kinds are spread over the cases so that a number, a list and null each stand once as the
    // district, and a dictionary, a number and a list once as the places.
    const std::vector<Case> cases = {
        {base::Value(2014), base::Value(), base::Value(base::Array{"17:00"}), base::Value(base::Dictionary{{"a", "b"}}),
         "开始：", "结束："},
        {base::Value(base::Array{"南湖区"}), base::Value(800), base::Value(base::Dictionary{{"a", "b"}}),
         base::Value(12), "开始：800", "结束："},
        {base::Value(), base::Value("08:00"), base::Value(1700), base::Value(base::Array{"某路"}), "开始：08:00",
         "结束：1700"},
    };
    for (const auto& c : cases) {
        auto detail = PowerFailDatailViewController::create();
        detail->setDatas(base::Dictionary{
            {"PowerTitle", c.title}, {"StartTime", c.start}, {"EndTime", c.end}, {"PowerArea", c.places}});
        // Each new detail replaces the one before as the root, so the rows read below belong to
        // this case.
        window->setRootViewController(detail);
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(rowTexts(*detail, 0, 1), std::vector<std::string>{""}) << c.startText;
        EXPECT_EQ(rowTexts(*detail, 1, 1), (std::vector<std::string>{c.startText, c.endText}));
        EXPECT_EQ(rowTexts(*detail, 2, 1), std::vector<std::string>{""}) << c.startText;
        // With no text to show, the last row still keeps the height measured for an empty text
        // plus 15.
        EXPECT_DOUBLE_EQ(detail->pfDatailTableview()->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 2)).size.height,
                         PowerFailDatailViewController::placesTextHeight("") + 15);
    }
}

TEST_F(PowerFailDetailTest, TheDetailLooksRight) {
    auto screen = openNotices();
    ASSERT_TRUE(screen);
    // Index 2 is the notice with the long places text, which is taller than the list's minimum, so
    // the picture covers a last row of more than one short line.
    ASSERT_TRUE(openDetail(*screen, 2));
    EXPECT_TRUE(render::snapshotScreen("electricity_power_fail_detail", goldenOptions()));
}

}  // namespace
