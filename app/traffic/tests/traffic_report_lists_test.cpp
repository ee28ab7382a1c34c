// The street report list and the own topics list: their bars, paging to
// the end and asking a failed page again, a page overtaken by a pull, the
// empty toasts, the favourite street, playing, cancelling and opening a
// report, and their pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/account/signin/NewLoginViewController.h"
#include "app/traffic/list/TrafficVoiceListView.h"
#include "app/traffic/reports/TrafficListDetailViewController.h"
#include "app/traffic/reports/TrafficMyTopicController.h"
#include "app/traffic/reports/TrafficRoutListViewController.h"
#include "app/traffic/tests/traffic_reports_fixture.h"
#include "backend/testing/ReplyGate.h"
#include "platform/base/Json.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

using Player = TrafficPublicVoicePlayer;

// The page number travels in the request body. In a route, "?page=2" after the path singles out
// the requests for that page.
constexpr const char* kStreetPath = "/api/traffic/get_traffic_by_street";
constexpr const char* kMinePath = "/api/traffic/get_my_traffic_list";
constexpr const char* kAddPath = "/api/traffic/add_favorite_street";
constexpr const char* kCancelPath = "/api/traffic/cancel_favorite_street";

// Gives the tests both list screens, a way to drag the table past its end, the pages requested so
// far and typed access to a row. The helpers take the base type TrafficReportListScreen, so they
// work for the street list and the own topics alike.
class TrafficReportListsTest : public traffic_test::TrafficReportsTest {
protected:
    // The favourites decide whether the star starts selected; the default empty array means the
    // street is not among them.
    std::shared_ptr<TrafficRoutListViewController> openStreet(const std::string& id, base::Array favourites = {}) {
        return open<TrafficRoutListViewController>(
            "TrafficRoutListViewController",
            base::Dictionary{{"streetId", id}, {"streetName", "中山路"}, {"collectArray", std::move(favourites)}});
    }

    std::shared_ptr<TrafficMyTopicController> openMine() {
        return open<TrafficMyTopicController>("TrafficMyTopicController");
    }

    void scrollPastEnd(const TrafficReportListScreen& screen, double points) {
        const auto& table = screen.listTableView();
        // Content height less visible height is the offset at which the last row meets the bottom
        // edge, and points goes beyond it. With a content of 2000, a table of 500 and 5 points the
        // offset is 1505.
        table->setContentOffset(ui::Point(0, table->contentSize().height - table->bounds().size.height + points));
        settleWithPictures();
    }

    std::vector<std::string> pagesAskedFor(const std::string& path) const {
        std::vector<std::string> pages;
        // Read through description, so a page sent as a number and one sent as text compare alike.
        for (const auto& body : bodiesFor(path)) pages.push_back(body.get("page").description());
        return pages;
    }

    std::shared_ptr<VoiceListCustomCell> row(const TrafficReportListScreen& screen, long index) {
        // The result can be null, when there is no cell for the row or it is of another class, so
        // check it before use.
        return std::dynamic_pointer_cast<VoiceListCustomCell>(
            screen.listTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
    }
};

TEST_F(TrafficReportListsTest, AStreetLoadsItsPagesToTheTotalAndAsksAFailedPageAgain) {
    // Page 2 alone is made to fail; page 1 still gets the usual answer.
    server.route("host.traffic", "POST", std::string(kStreetPath) + "?page=2",
                 backend::Reply::json(R"({"errorCode":"3","data":{}})"));
    auto screen = openStreet("77");
    EXPECT_EQ(screen->titleLabel()->text(), "中山路");
    EXPECT_EQ(screen->titleLabel()->textColor(), ui::Color::rgb255(87, 189, 235));
    ASSERT_EQ(screen->listArray().size(), 10u);
    EXPECT_EQ(bodiesFor(kStreetPath).front().get("street_id").description(), "77");

    scrollPastEnd(*screen, 4);
    // Four points past the end ask for nothing, and the five below do: that is where loading the
    // next page starts.
    EXPECT_EQ(pagesAskedFor(kStreetPath), (std::vector<std::string>{"1"}));
    scrollPastEnd(*screen, 5);
    EXPECT_EQ(pagesAskedFor(kStreetPath), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(sdk::Toast::lastText(), TrafficReportListScreen::kRequestFailedToast);
    // The page number moves on with a page that arrived, not with one asked for. As it is still 1,
    // the next scroll asks for page 2 again.
    EXPECT_EQ(screen->page(), 1);
    EXPECT_EQ(screen->listArray().size(), 10u);

    // Drops the failing route, so page 2 is answered normally from here on.
    server.clearRoutes();
    // Page 2 brings the list to 20 and page 3 to 25. The third scroll finds nothing more to load,
    // which is why the list of pages below ends at "3" with no further request.
    for (int expected : {20, 25, 25}) {
        scrollPastEnd(*screen, 8);
        EXPECT_EQ(screen->listArray().size(), static_cast<std::size_t>(expected));
    }
    EXPECT_EQ(pagesAskedFor(kStreetPath), (std::vector<std::string>{"1", "2", "2", "3"}));
    EXPECT_FALSE(screen->isMore());
}

TEST_F(TrafficReportListsTest, RowsTakeTheRoomTheirRowDraws) {
    auto screen = openStreet("77");
    const auto& table = screen->listTableView();
    // Row 1 has a voice and a picture only, row 2 a picture only, row 3 text.
    for (long index : {0L, 1L, 2L, 3L}) {
        SCOPED_TRACE(index);
        const auto& report = screen->listArray()[static_cast<std::size_t>(index)];
        // The table has to use the very height the row view works out; a difference would leave a
        // gap or cut the drawing off.
        EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(index, 0)).size.height,
                  TrafficVoiceListView::rowHeight(report));
    }
    // A voice beside the picture adds no height: row 1 has both and row 2 the picture alone, and
    // both take 203.
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 0)).size.height, 203);
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(2, 0)).size.height, 203);
    auto pictureOnly = row(*screen, 2);
    ASSERT_TRUE(pictureOnly && pictureOnly->singleIView());
    // The picture ends within its own row and does not run into the next.
    EXPECT_LE(pictureOnly->singleIView()->frame().maxY(), 203);
}

TEST_F(TrafficReportListsTest, EmptyListsSayWhyWithTheirOwnToast) {
    auto street = openStreet("78");
    EXPECT_EQ(street->listTableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(sdk::Toast::lastText(), "暂无此街道路况信息!");

    // Cleared so that the street's toast cannot pass for the one of the own topics.
    sdk::Toast::clearRecord();
    // The own topics are requested with the user's id, so someone has to be signed in before the
    // list opens.
    signIn("9001");
    server.route("host.traffic", "POST", kMinePath,
                 backend::Reply::json(R"({"errorCode":0,"data":{"total":"0","list":[]}})"));
    auto mine = openMine();
    EXPECT_EQ(mine->listTableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(sdk::Toast::lastText(), "暂无发布内容!");
}

TEST_F(TrafficReportListsTest, TheFavouriteStartsFromTheFavouritesAndTogglesWithTheServer) {
    // The favourites hold ids as numbers while the street id is the text "77", and the two must
    // still match. The entry 12 comes first, so looking at the first favourite alone would not do.
    auto screen = openStreet("77", base::Array{base::Dictionary{{"id", 12}}, base::Dictionary{{"id", 77}}});
    auto favourite = screen->rightButton();
    ASSERT_FALSE(favourite->isHidden());
    ASSERT_TRUE(favourite->isSelected());

    // Nobody signed in: the sign-in screen is pushed and pops itself.
    ASSERT_TRUE(ui::TouchDriver::tap(*favourite));
    settleTransitions();
    auto login = std::dynamic_pointer_cast<NewLoginViewController>(navigation->topViewController());
    ASSERT_TRUE(login);
    // With this back type the sign-in screen pops back to the list it was pushed from.
    EXPECT_EQ(login->backType(), NewLoginViewController::kBackPop);
    EXPECT_TRUE(login->isComeFromTraffic());
    // The tap made while signed out is not sent on to the server.
    EXPECT_TRUE(requestsFor(kCancelPath).empty());
    // The test leaves the screen and signs in directly, so the waiting tap is not carried out
    // later.
    navigation->popViewControllerAnimated(ui::Animated::No);
    settleTransitions();

    signIn("9001");
    struct Step {
        const char* path;
        bool selected;
        const char* toast;
    };
    // The order matters. The star starts selected, so the first tap cancels and the second adds it
    // back, and the failures below again start from a selected star.
    for (const Step& step : {Step{kCancelPath, false, "收藏已取消！"}, Step{kAddPath, true, "收藏成功！"}}) {
        SCOPED_TRACE(step.path);
        ASSERT_TRUE(ui::TouchDriver::tap(*favourite));
        settleWithPictures();
        // Counted per path, so one request is expected in both rounds.
        ASSERT_EQ(bodiesFor(step.path).size(), 1u);
        const base::Value body = bodiesFor(step.path).front();
        EXPECT_EQ(body.get("street_id").description(), "77");
        EXPECT_EQ(body.get("uid").description(), "9001");
        EXPECT_EQ(favourite->isSelected(), step.selected);
        EXPECT_EQ(sdk::Toast::lastText(), step.toast);
    }

    // A refusal says so; no reply says nothing. Either leaves the button.
    struct Failure {
        const char* name;
        backend::Reply reply;
        std::vector<std::string> toasts;
    };
    // Status 500 counts as no reply although its body is valid JSON; a refusal is an answer whose
    // error code is not zero.
    const Failure failures[] = {
        {"refusal", backend::Reply::json(R"({"errorCode":"5"})"), {TrafficReportListScreen::kRequestFailedToast}},
        {"no reply", backend::Reply::json("{}", 500), {}},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        server.route("host.traffic", "POST", kCancelPath, failure.reply);
        // Cleared for both cases, so the toasts compared below come from this tap alone.
        sdk::Toast::clearRecord();
        ASSERT_TRUE(ui::TouchDriver::tap(*favourite));
        settleTransitions();
        // As the star stays selected, the next case goes to the cancel path again.
        EXPECT_TRUE(favourite->isSelected());
        EXPECT_EQ(sdk::Toast::shownTexts(), failure.toasts);
        EXPECT_TRUE(screen->weatherProgress()->isHidden());
    }
    // One cancel that worked and two that failed; the tap made while signed out adds none.
    EXPECT_EQ(bodiesFor(kCancelPath).size(), 3u);
}

TEST_F(TrafficReportListsTest, ARowPlaysOneReportAtATimeOpensTheDetailAndLeavingStopsTheVoice) {
    auto screen = openStreet("77");
    // Scrolled and laid out first, so that the cells of rows 1 and 3 both exist when they are
    // fetched.
    screen->listTableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(3, 0), ui::TableScrollPosition::Bottom,
                                                    ui::Animated::No);
    screen->listTableView()->layoutIfNeeded();
    // The second report has a recording, the fourth only its text.
    auto first = row(*screen, 1);
    auto third = row(*screen, 3);
    ASSERT_TRUE(first && third);
    first->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The recording does not start within the tap itself, so the loop runs until the row's mark
    // moves.
    ASSERT_TRUE(loop.runUntil([&] { return first->vMarkImage()->isAnimating(); }));
    EXPECT_EQ(Player::getInstance()->getOldPlayClass(), Player::Caller::List);

    third->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Checked before the loop runs again: starting one row resets the other at once, not when its
    // sound would have ended.
    EXPECT_FALSE(first->vMarkImage()->isAnimating());
    EXPECT_EQ(screen->listCell(), third);
    settleWithPictures();
    // The recording of row 1 was played and not spoken, so the text of row 3 is the one entry.
    EXPECT_EQ(spoken(), (std::vector<std::string>{"中山路第3段车多缓行"}));

    ASSERT_TRUE(ui::TableDriver::tapRow(screen->listTableView(), ui::IndexPath::forRow(3, 0)));
    settleTransitions();
    auto detail = std::dynamic_pointer_cast<TrafficListDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    // Row 3 maps to the report with id 3103, so the detail gets the id of the row tapped.
    EXPECT_EQ(detail->trafficID(), "3103");
    EXPECT_FALSE(third->voiceButton()->isSelected()) << "opening stops the old play and cancels the row";
    navigation->popViewControllerAnimated(ui::Animated::No);
    settleTransitions();

    // Played anew, because the voice has to be running for the stop on leaving to mean anything.
    first->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.runUntil([] { return Player::getInstance()->currentStatus() == Player::Status::Playing; }));
    screen->leftButtonPressed(*screen->leftButton());
    EXPECT_NE(Player::getInstance()->currentStatus(), Player::Status::Playing);
}

TEST_F(TrafficReportListsTest, AnotherScreenTakingThePlayerCancelsTheRowAndAPullStopsAndResetsIt) {
    auto screen = openStreet("77");
    auto player = Player::getInstance();
    // The second report has a recording.
    auto playing = row(*screen, 1);
    ASSERT_TRUE(playing);
    // Starts the row and waits for its mark to move. It is used twice, since the row is reset in
    // between, and gives false if the play never begins.
    const auto play = [&] {
        playing->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        return loop.runUntil([&] { return playing->vMarkImage()->isAnimating(); });
    };
    ASSERT_TRUE(play());
    ASSERT_TRUE(playing->voiceButton()->isSelected());

    // Another screen stops the old play and starts its own under another
    // class code: the list hears the cancel and resets its row.
    auto elsewhere = std::make_shared<base::Object>();
    player->stopOldPlayVoice();
    player->startPlayVoiceWS("前方施工", Player::ContentType::Speech, Player::Caller::Broadcast, elsewhere);
    settleWithPictures();
    EXPECT_FALSE(playing->voiceButton()->isSelected());
    EXPECT_FALSE(playing->vMarkImage()->isAnimating());

    // A pull stops the voice, resets the row at once and asks for page 1.
    ASSERT_TRUE(play());
    // The checks right after the pull come before anything settles, so the stop and the reset
    // cannot depend on the reply for page 1.
    ui::ScrollDriver::pull(screen->listTableView(), -70);
    EXPECT_NE(player->currentStatus(), Player::Status::Playing);
    EXPECT_FALSE(playing->voiceButton()->isSelected());
    EXPECT_FALSE(playing->vMarkImage()->isAnimating());
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor(kStreetPath), (std::vector<std::string>{"1", "1"}));
    // The second page 1 replaces the rows; appended, it would make 20.
    EXPECT_EQ(screen->listArray().size(), 10u);
}

TEST_F(TrafficReportListsTest, APageStillOnItsWayWhenThePullReloadsIsDropped) {
    auto screen = openStreet("77");
    // Copied as text, since the pull replaces the list it is read from.
    const std::string firstId = screen->listArray().front().id;
    std::string late;
    for (int i = 0; i < 10; ++i) {
        // The ids 9900 to 9909 mark the late rows, so they can be told from the real first page.
        late += std::string(late.empty() ? "" : ",") + R"({"id":")" + std::to_string(9900 + i) +
                R"(","user_name":"迟到","voiceNum":"0","content":"迟到的一页"})";
    }
    // Holds back the reply to page 2 until it is opened; page 1 is not held.
    backend::testing::ReplyGate hold;
    server.handle("host.traffic", "POST", std::string(kStreetPath) + "?page=2",
                  hold.handler(backend::Reply::json(R"({"errorCode":0,"data":{"total":"25","list":[)" + late + "]}}")));

    // Page 2 is asked for, and page 1 pulled and shown while it waits.
    const auto& table = screen->listTableView();
    // Set by hand instead of through scrollPastEnd, which would settle first. The pull has to come
    // while page 2 is still waiting.
    table->setContentOffset(ui::Point(0, table->contentSize().height - table->bounds().size.height + 5));
    screen->glimRefreshTableHeaderDidTriggerRefresh(*screen->refreshHeaderView());
    // The gate opens after page 1 has finished loading, which makes page 2 certain to be the later
    // arrival.
    ASSERT_TRUE(loop.runUntil(
        [&] { return !screen->glimRefreshTableHeaderDataSourceIsLoading(*screen->refreshHeaderView()); }));
    hold.open();
    settleWithPictures();

    auto asked = pagesAskedFor(kStreetPath);
    // Page 2 and the second page 1 are on their way together and may be recorded in either order,
    // so the pages are compared sorted.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"1", "1", "2"}));
    ASSERT_EQ(screen->listArray().size(), 10u) << "the late page 2 is not appended to the pulled page 1";
    EXPECT_EQ(screen->listArray().front().id, firstId);
    // The dropped page leaves no trace in the paging either: the page is still 1 and more can be
    // loaded.
    EXPECT_EQ(screen->page(), 1);
    EXPECT_TRUE(screen->isMore());
}

TEST_F(TrafficReportListsTest, OwnTopicsSendTheUserAndSignOnEveryPageAlsoAfterAPull) {
    signIn("9001");
    server.handle("host.traffic", "POST", kMinePath, [](const backend::RecordedRequest& request) {
        const auto page = base::json::parse(request.body).value_or(base::Value()).get("page").integerValue();
        std::string list;
        // Ten rows for page 1 and two for a later page make up the total of 12. The ids come from
        // the page, 100 to 109 and then 200 and 201, so they do not repeat.
        for (int i = 0; i < (page == 1 ? 10 : 2); ++i) {
            list += std::string(list.empty() ? "" : ",") + R"({"id":")" + std::to_string(page * 100 + i) +
                    R"(","user_name":"我","user_level":"1","add_time":"1699900000","cate":"5","audio":"",)"
                    R"("audio_second":"0","voiceNum":"0","content":"环城北路积水","img1_thumb":""})";
        }
        return backend::Reply::json(R"({"errorCode":0,"data":{"total":"12","list":[)" + list + "]}}");
    });
    auto screen = openMine();
    EXPECT_EQ(screen->titleLabel()->text(), "我的话题");
    EXPECT_TRUE(screen->rightButton()->isHidden());
    ASSERT_EQ(screen->listArray().size(), 10u);
    scrollPastEnd(*screen, 5);
    ASSERT_EQ(screen->listArray().size(), 12u);
    ui::ScrollDriver::pull(screen->listTableView(), -70);
    settleWithPictures();
    // The pull goes back to page 1 alone, so the list shrinks from 12 to 10.
    EXPECT_EQ(screen->listArray().size(), 10u);

    EXPECT_EQ(pagesAskedFor(kMinePath), (std::vector<std::string>{"1", "2", "1"}));
    const std::string sign = bodiesFor(kMinePath).front().get("sign").description();
    // Without this check, empty signs would agree with each other in the loop below and pass.
    EXPECT_FALSE(sign.empty());
    for (const auto& body : bodiesFor(kMinePath)) {
        EXPECT_EQ(body.get("uid").description(), "9001");
        EXPECT_EQ(body.get("sign").description(), sign);
    }
}

TEST_F(TrafficReportListsTest, BothBarsHaveTheirColoursAndTheBlueLineAlongTheirBottom) {
    signIn("9001");
    struct Case {
        std::shared_ptr<TrafficReportListScreen> screen;
        ui::Color bar;
        ui::Color title;
    };
    // Both screens are opened before either is checked; the shared pointers keep the street list
    // alive under the own topics.
    const Case cases[] = {
        {openStreet("77"), ui::Color::rgb255(248, 248, 248), ui::Color::rgb255(87, 189, 235)},
        {openMine(), ui::Color::rgb255(88, 120, 201), ui::Color::whiteColor()},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.screen);
        const std::string name = c.screen->className();
        EXPECT_EQ(c.screen->navBackView()->backgroundColor(), c.bar) << name;
        EXPECT_EQ(c.screen->titleLabel()->textColor(), c.title) << name;
        auto line = ui::query::find<ui::View>(c.screen->view(), "barLine");
        ASSERT_TRUE(line) << name;
        const ui::Rect bar = c.screen->navBackView()->frame();
        // The line lies inside the bar, on its last point: with a bar that ends at 64 it starts at
        // 63 and is 1 high.
        EXPECT_EQ(line->frame(), ui::Rect(0, bar.maxY() - 1, bar.size.width, 1)) << name;
        // The line has the same blue in both, although the bars and titles differ.
        EXPECT_EQ(line->backgroundColor(), ui::Color::rgb255(87, 189, 235)) << name;
    }
}

TEST_F(TrafficReportListsTest, TheStreetListLooksAsDrawn) {
    // Here the favourite's id is a text, where the toggle test gives it as a number; the street is
    // among the favourites in both.
    auto screen = openStreet("77", base::Array{base::Dictionary{{"id", "77"}}});
    // Transitions have to end first, or the picture could catch the screen halfway in.
    settleTransitions();
    auto result = render::snapshotScreen("traffic_street_list", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

TEST_F(TrafficReportListsTest, OwnTopicsLookAsDrawn) {
    signIn("9001");
    auto screen = openMine();
    settleTransitions();
    auto result = render::snapshotScreen("traffic_my_topics", goldenOptions());
    // The comparison's own message is printed on failure and tells what went wrong with the
    // picture.
    EXPECT_TRUE(result) << result.message;
}

}  // namespace
