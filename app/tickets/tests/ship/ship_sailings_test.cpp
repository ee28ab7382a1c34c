/*
 * Checks the sailings screen: three day tabs over three pages that lie side by side in a scroll
 * view, where each page has its own table. Choosing a tab scrolls to its page and asks the server
 * for that day, and the answer replaces the page's rows, while a refusal leaves them alone. The
 * tests compare the days asked for, in order, with the plan identifiers each page ends up holding.
 * Replies are swapped on the fixture's server between two choices, so the loop has to settle
 * before a page's final rows are read.
 */
#include <gtest/gtest.h>

#include "app/tickets/ship/QVShipSearchDetailTableViewCell.h"
#include "app/tickets/ship/QVShipSearchViewController.h"
#include "app/tickets/ship/QVShipSpaceDetailViewController.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TableDriver.h"
#include "backend/Envelope.h"
#include "ship_fixture.h"

using namespace ship_test;

namespace {

// Opens the screen for one fixed route and day, and reads back what was asked for and what is
// listed. The fixed day matters: the tab titles and plan identifiers expected in the tests are
// written for it.
class ShipSailingsTest : public ShipTest {
protected:
    // The sailings of 2 March and the two days after it, from 宁波 to
    // 上海, as the form pushes them.
    std::shared_ptr<QVShipSearchViewController> openSailings() {
        auto form = QVShipViewController::create();
        showInShipStack(form);
        auto search = QVShipSearchViewController::create();
        // Date and cities are set before the push, since the first page sends its request with
        // them as soon as the screen is shown.
        search->setCurrentDate(day("2027-03-02"));
        search->setStartCityStr("宁波");
        search->setEndCityStr("上海");
        push(search);
        return search;
    }

    // A log of the requests in the order they arrived. A day asked for twice appears twice, which
    // is how the tests recognise a reload.
    std::vector<std::string> daysAsked() const {
        std::vector<std::string> days;
        for (const auto& body : bodiesOf(kSailingsPath)) days.push_back(stringObjectForKey(body, "departureDate"));
        return days;
    }

    static std::vector<std::string> planIds(const QVShipDayTicketV& page) {
        std::vector<std::string> ids;
        for (const auto& sailing : page.baseListArr()) ids.push_back(sailing->PLAN_ID);
        return ids;
    }
};

}  // namespace

TEST_F(ShipSailingsTest, TheTabsReadTodayAndTheNextTwoDaysAndEachTabAsksForItsDay) {
    auto search = openSailings();
    auto tabs = search->segmentedCtr();
    EXPECT_EQ(tabs->sectionTitles(), (std::vector<std::string>{"今天", "03月03日", "03月04日"}));
    EXPECT_EQ(tabs->selectedSegmentIndex(), 0);
    EXPECT_EQ(search->titleNav(), "宁波-上海");
    EXPECT_EQ(daysAsked(), (std::vector<std::string>{"2027-03-02"})) << "only the first page asks at once";
    const auto first = bodiesOf(kSailingsPath).front();
    EXPECT_EQ(stringObjectForKey(first, "starsite"), "宁波");
    EXPECT_EQ(stringObjectForKey(first, "endsite"), "上海");
    EXPECT_EQ(planIds(*search->page(0)), (std::vector<std::string>{"SP2027030201", "SP2027030202", "SP2027030203"}));
    EXPECT_TRUE(render::snapshotScreen("ship_sailings", goldenOptions()));

    tabs->userSelectSegment(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(daysAsked(), (std::vector<std::string>{"2027-03-02", "2027-03-03"}));
    // Pages are 320 points wide, so page 1 starts at offset 320.
    EXPECT_EQ(search->pagesScroll()->contentOffset().x, 320);
    EXPECT_EQ(planIds(*search->page(1)), (std::vector<std::string>{"SP2027030301", "SP2027030302", "SP2027030303"}));
    tabs->userSelectSegment(2);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(daysAsked().back(), "2027-03-04");
    EXPECT_EQ(planIds(*search->page(2)), (std::vector<std::string>{"SP2027030401", "SP2027030402"}));
}

// Going back to a tab asks again even though its page is already filled: 2 March is requested
// twice. The second answer must replace the rows, leaving three sailings and not six.
TEST_F(ShipSailingsTest, TheFirstTabChosenAgainReloadsItsPageWithEachSailingOnce) {
    auto search = openSailings();
    search->segmentedCtr()->userSelectSegment(1);
    ASSERT_TRUE(loop.settle());
    search->segmentedCtr()->userSelectSegment(0);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(daysAsked(), (std::vector<std::string>{"2027-03-02", "2027-03-03", "2027-03-02"}));
    EXPECT_EQ(search->pagesScroll()->contentOffset().x, 0);
    EXPECT_EQ(planIds(*search->page(0)), (std::vector<std::string>{"SP2027030201", "SP2027030202", "SP2027030203"}));
    EXPECT_EQ(search->page(0)->baseTable()->numberOfRowsInSection(0), 3);
}

TEST_F(ShipSailingsTest, ASwipeToTheThirdPageWithoutItsTabShowsItEmpty) {
    auto search = openSailings();
    // 640 is two pages of 320, the start of the third page. Moving the scroll view alone neither
    // selects a tab nor sends a request, so that page has nothing to show.
    search->pagesScroll()->setContentOffset(ui::Point(640, 0));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(search->segmentedCtr()->selectedSegmentIndex(), 0);
    EXPECT_EQ(search->page(2)->baseTable()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(daysAsked(), (std::vector<std::string>{"2027-03-02"}));
}

TEST_F(ShipSailingsTest, ASailingWithoutItsPortOfDestinationShowsTheCaptionAlone) {
    auto search = openSailings();
    auto table = search->page(0)->baseTable();
    auto named = std::dynamic_pointer_cast<QVShipSearchDetailTableViewCell>(table->cellForRowAtIndexPath({0, 0}));
    // Row 2 is the sailing without a port of destination; row 0 has one and serves as the
    // comparison.
    auto unnamed = std::dynamic_pointer_cast<QVShipSearchDetailTableViewCell>(table->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(named && unnamed);
    EXPECT_EQ(named->distantPortL()->text(), "目的港:上海");
    EXPECT_EQ(named->startPortL()->text(), "登船港:宁波");
    // The time caption ends in the full-width colon "：" while the port captions use the plain ":",
    // and the comparison is exact.
    EXPECT_EQ(named->startTimeL()->text(), "出航时间：2027-03-02 06:50");
    EXPECT_EQ(unnamed->titleLabel()->text(), "夜航快线");
    EXPECT_EQ(unnamed->distantPortL()->text(), "目的港:");
}

TEST_F(ShipSailingsTest, ATapOnASailingOpensItsCabinsWithBothPorts) {
    auto search = openSailings();
    ASSERT_TRUE(ui::TableDriver::tapRow(search->page(0)->baseTable(), {0, 1}));
    finishTransitions();
    auto cabins = std::dynamic_pointer_cast<QVShipSpaceDetailViewController>(top());
    ASSERT_TRUE(cabins);
    ASSERT_TRUE(cabins->model());
    // Row 1 is the second sailing of 2 March. The ports are checked separately from the record, as
    // the cabins screen holds them in fields of its own.
    EXPECT_EQ(cabins->model()->PLAN_ID, "SP2027030202");
    EXPECT_EQ(cabins->startCityStr(), "宁波");
    EXPECT_EQ(cabins->endCityStr(), "上海");
}

TEST_F(ShipSailingsTest, ARefusedDayKeepsTheRowsItHadAndSaysNothing) {
    auto search = openSailings();
    // Installed after the first page has loaded, so page 0 has rows to keep while page 1 meets the
    // refusal with none.
    server.route("host.new", "POST", kSailingsPath, backend::Reply::json(backend::errorEnvelope(1, "系统繁忙")));
    search->segmentedCtr()->userSelectSegment(1);
    ASSERT_TRUE(loop.settle());
    search->segmentedCtr()->userSelectSegment(0);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(planIds(*search->page(0)).size(), 3u) << "the earlier rows stay";
    EXPECT_TRUE(search->page(1)->baseListArr().empty());
    EXPECT_TRUE(tickets_test::TicketsTest::toasts().empty());
}

// Unlike a refusal, a successful answer with errorCode 0 and no sailings counts as a result: the
// earlier rows are removed. A missing data key and an empty array must behave alike.
TEST_F(ShipSailingsTest, AnAnswerWithoutSailingsEmptiesThePageAndSaysNothing) {
    const std::vector<std::pair<const char*, std::string>> answers = {
        {"no data", R"({"errorCode":0,"errorMsg":""})"},
        {"an empty data", backend::envelope("[]")},
    };
    for (const auto& [what, body] : answers) {
        SCOPED_TRACE(what);
        // Set in every pass, because the previous one leaves the empty answer on this path and the
        // page needs a row to lose.
        server.route("host.new", "POST", kSailingsPath,
                     backend::Reply::json(backend::envelope(R"([{"SHIP_NAME":"东海明珠","PLAN_ID":"P1"}])")));
        auto search = openSailings();
        ASSERT_EQ(planIds(*search->page(0)), std::vector<std::string>{"P1"});
        server.route("host.new", "POST", kSailingsPath, backend::Reply::json(body));
        search->segmentedCtr()->userSelectSegment(1);
        // The loop is not settled between the two choices or before the next check, so the request
        // is still under way when the HUD is looked for.
        search->segmentedCtr()->userSelectSegment(0);
        EXPECT_TRUE(search->page(0)->publicProgress()->isShowing()) << "the HUD covers the page while it asks";
        ASSERT_TRUE(loop.settle());
        EXPECT_TRUE(search->page(0)->baseListArr().empty()) << "the earlier rows go";
        EXPECT_EQ(search->page(0)->baseTable()->numberOfRowsInSection(0), 0);
        EXPECT_FALSE(search->page(0)->publicProgress()->isShowing());
        EXPECT_FALSE(search->page(0)->viewWithTag(KTBaseRefreshView::kEmptyViewTag)) << "no empty-list text";
        EXPECT_TRUE(tickets_test::TicketsTest::toasts().empty());
    }
}
