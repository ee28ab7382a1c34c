// The reporters' ranking: its pages (loaded, pulled, appended, asked again
// after a failure), its rows' colours and counts, and its picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/traffic/ranking/RankingCell.h"
#include "app/traffic/ranking/RankingViewController.h"
#include "app/traffic/tests/traffic_reports_fixture.h"
#include "platform/base/Json.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/ScrollDriver.h"

namespace {

// Scrolls and pulls the ranking against a test server, then compares the page numbers requested,
// the rows held and the screen's current page number. A scroll that reaches a mark a few points
// past the end asks for the page after the current one, and a pull asks for page one. The page
// number moves only with a successful reply, so a failure leaves both it and the rows as they
// were. Replies set with server.route replace the usual ones until clearRoutes.
constexpr const char* kRankingPath = "/api/traffic/get_leaderboard";

class TrafficRankingTest : public traffic_test::TrafficReportsTest {
protected:
    std::shared_ptr<RankingViewController> openRanking() {
        return open<RankingViewController>("RankingViewController");
    }

    // Lists the page of each ranking request since the test began, in order, so the expected lists
    // below include the first load. Going through description lets a page sent as a number or as
    // text compare alike.
    std::vector<std::string> pagesAskedFor() const {
        std::vector<std::string> pages;
        for (const auto& body : bodiesFor(kRankingPath)) pages.push_back(body.get("page").description());
        return pages;
    }

    // The end of a list shorter than the table is its top.
    static double endOf(const ui::TableView& table) {
        // With 600 points of content in a table 500 high the end is at 100; with 300 points the
        // difference is -200 and the end is 0.
        return std::max(0.0, table.contentSize().height - table.bounds().size.height);
    }

    // The end is worked out from the present content, so it moves down as pages are added. A
    // negative distance scrolls back above it.
    void scrollPastEnd(RankingViewController& screen, double points) {
        const auto& table = screen.rankTable();
        table->setContentOffset(ui::Point(0, endOf(*table) + points));
        settleWithPictures();
    }

    // Asks the screen for the cell directly instead of the table, so rows outside the visible part
    // can be checked without scrolling to them.
    std::shared_ptr<RankingCell> row(RankingViewController& screen, long index) {
        return std::dynamic_pointer_cast<RankingCell>(
            screen.cellForRowAtIndexPath(*screen.rankTable(), ui::IndexPath::forRow(index, 0)));
    }
};

TEST_F(TrafficRankingTest, PageOneShowsAndTheNextPageIsAskedOnceAtOrPastTheMark) {
    auto screen = openRanking();
    EXPECT_EQ(screen->titleLabel()->text(), "排行榜");
    ASSERT_EQ(screen->rankArray().size(), 10u);
    EXPECT_EQ(bodiesFor(kRankingPath).front().get("size").description(), "10");
    // The page waited under the screen's own panel, which says nothing.
    ASSERT_TRUE(screen->publicProgress());
    loop.advance(1);
    EXPECT_TRUE(screen->publicProgress()->isHidden());
    EXPECT_TRUE(screen->publicProgress()->labelText().empty());

    // Four points stop short of the mark, while the five used in later tests reach it.
    scrollPastEnd(*screen, 4);
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1"}));
    // A jump past the mark counts as reaching it.
    scrollPastEnd(*screen, 40);
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1", "2"}));
    ASSERT_EQ(screen->rankArray().size(), 20u);
    // The rank runs through the whole list and does not restart with a page: index 10, the first
    // row of page two, reads 11.
    EXPECT_EQ(row(*screen, 10)->rankNum()->text(), "11");
    EXPECT_EQ(screen->pageNum(), 2);
}

TEST_F(TrafficRankingTest, OnlyOneNextPageIsOnItsWayAtATime) {
    auto screen = openRanking();
    const auto& table = screen->rankTable();
    const double mark = endOf(*table) + RankingViewController::kNextPageDistance;
    table->setContentOffset(ui::Point(0, mark));
    // The second offset is set before the loop runs again, so the request for page two is still
    // unanswered when the mark is passed a second time.
    table->setContentOffset(ui::Point(0, mark + 3));
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(TrafficRankingTest, AFailedPageIsAskedAgainAndTheListStays) {
    // Only page two fails. Page one gets its usual reply, so there are ten rows that the failure
    // must leave in place.
    server.route("host.traffic", "POST", std::string(kRankingPath) + "?page=2",
                 backend::Reply::json(R"({"errorCode":"3","data":[]})"));
    auto screen = openRanking();
    scrollPastEnd(*screen, 5);
    EXPECT_EQ(screen->rankArray().size(), 10u);
    EXPECT_EQ(screen->pageNum(), 1);
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());

    server.clearRoutes();
    // Goes back above the end first, so that the next scroll reaches the mark anew.
    scrollPastEnd(*screen, -20);
    scrollPastEnd(*screen, 5);
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1", "2", "2"}));
    EXPECT_EQ(screen->rankArray().size(), 20u);
}

TEST_F(TrafficRankingTest, APullReplacesTheListWithPageOne) {
    auto screen = openRanking();
    scrollPastEnd(*screen, 5);
    ASSERT_EQ(screen->rankArray().size(), 20u);
    screen->glimRefreshTableHeaderDidTriggerRefresh(*screen->refreshHeaderView());
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1", "2", "1"}));
    // Ten rows show that page one replaced the list; appending it to the twenty would have given
    // thirty.
    EXPECT_EQ(screen->rankArray().size(), 10u);
    EXPECT_EQ(screen->pageNum(), 1);
}

TEST_F(TrafficRankingTest, AFailedPullKeepsItsPagesAndTheNextScrollGoesOnAfterThem) {
    auto screen = openRanking();
    scrollPastEnd(*screen, 5);
    ASSERT_EQ(screen->rankArray().size(), 20u);
    // Set only after both pages have loaded, so it is the pull's request for page one that fails.
    server.route("host.traffic", "POST", std::string(kRankingPath) + "?page=1",
                 backend::Reply::json(R"({"errorCode":"3","data":[]})"));
    screen->glimRefreshTableHeaderDidTriggerRefresh(*screen->refreshHeaderView());
    settleWithPictures();
    EXPECT_EQ(screen->rankArray().size(), 20u);
    // Still 2 although the pull asked for page one. A number reset before the reply came would
    // make the next scroll fetch page two again and double its rows.
    EXPECT_EQ(screen->pageNum(), 2);

    // Page 3 follows the twenty rows shown; a name of another kind than text
    // shows none.
    server.clearRoutes();
    // The first row has a number for its name and for its count, the second has text for both;
    // only the name is dropped when it is not text.
    server.route("host.traffic", "POST", std::string(kRankingPath) + "?page=3",
                 backend::Reply::json(R"({"errorCode":0,"data":[{"nick":21,"traffic_count":5,"avatar":""},)"
                                      R"({"nick":"第22位热心市民","traffic_count":"4","avatar":""}]})"));
    scrollPastEnd(*screen, -20);
    scrollPastEnd(*screen, 5);
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1", "2", "1", "3"}));
    ASSERT_EQ(screen->rankArray().size(), 22u);
    EXPECT_EQ(row(*screen, 20)->nameL()->text(), "");
    EXPECT_EQ(row(*screen, 20)->countNum()->text(), "5条");
    EXPECT_EQ(row(*screen, 21)->rankNum()->text(), "22");
    EXPECT_EQ(row(*screen, 21)->nameL()->text(), "第22位热心市民");
}

TEST_F(TrafficRankingTest, AViewLoadedAgainAsksForPageOneAndShowsItAlone) {
    auto screen = openRanking();
    scrollPastEnd(*screen, 5);
    ASSERT_EQ(screen->rankArray().size(), 20u);
    auto navigation = screen->navigationController();
    ASSERT_TRUE(navigation);
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settleTransitions();
    // The screen has to be covered first: the warning unloads the view of a screen that is out of
    // sight, and popping back then loads it again.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settleTransitions();
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1", "2", "1"}));
    // The screen object outlived its view and still held twenty rows, so ten means the reload
    // started over instead of appending.
    EXPECT_EQ(screen->rankArray().size(), 10u);
    EXPECT_EQ(screen->pageNum(), 1);
    EXPECT_EQ(screen->rankTable()->numberOfRowsInSection(0), 10);
}

TEST_F(TrafficRankingTest, TheFirstThreePlacesAreColouredAndCountsReadAsText) {
    auto screen = openRanking();
    // The empty fourth entry stands for the ordinary label colour, taken below from a new label so
    // that the test does not fix its value.
    const std::vector<std::optional<ui::Color>> colours = {ui::Color::orangeColor(), ui::Color::purpleColor(),
                                                           ui::Color::blueColor(), std::nullopt};
    const ui::Color plain = ui::Label::create()->textColor();
    for (long index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        auto cell = row(*screen, index);
        ASSERT_TRUE(cell);
        const ui::Color expected = colours[static_cast<std::size_t>(index)].value_or(plain);
        for (const auto& label : {cell->rankNum(), cell->nameL(), cell->countNum()}) {
            EXPECT_EQ(label->textColor(), expected);
        }
    }
    // Row 0's count is a number, row 1's a text.
    EXPECT_EQ(row(*screen, 0)->countNum()->text(), "200条");
    EXPECT_EQ(row(*screen, 1)->countNum()->text(), "185条");
    EXPECT_EQ(row(*screen, 0)->headIMG()->layer().cornerRadius(), 16);
    EXPECT_TRUE(row(*screen, 0)->headIMG()->layer().masksToBounds());
}

TEST_F(TrafficRankingTest, TheRankingLooksAsDrawn) {
    openRanking();
    settleTransitions();
    auto result = render::snapshotScreen("traffic_ranking", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

}  // namespace
