// The user's own tip-offs: the signed list with its states, paging,
// refreshing and failures, the row heights by photo count, and the detail
// with its photos loaded in order and the edit offered while unprocessed.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/disclose/mine/UserCenter_MyDiscloseController.h"
#include "app/disclose/mine/UserCenter_MyDiscloseDetailController.h"
#include "app/disclose/mine/User_myDiscloseCustomCell.h"
#include "app/disclose/posting/User_editorDiscloseViewController.h"
#include "app/disclose/viewer/Disclose_DisplayImageViewController.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/util/Utility.h"
#include "form_fixture.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

using namespace disclose_test;

namespace {

// Tests append "?page=N" to this path to answer one page differently from the others.
constexpr const char* kOwnListPath = "/disclosure/main/list";

// Opens the list and the detail in a navigation and gathers what the tests read from them: rows,
// cells and the pages asked for. A photo that a test does not serve counts as one that fails to
// load, and several tests build on that.
class MyTipOffsTest : public FormTest {
protected:
    // Made by name through the screen table, which has to be filled first. Assertions that return
    // can't be used in a function with a result, so a failure is recorded and null returned.
    std::shared_ptr<UserCenter_MyDiscloseController> openList() {
        registerDiscloseScreens();
        auto screen = std::dynamic_pointer_cast<UserCenter_MyDiscloseController>(
            ScreenTable::makeScreen("UserCenter_MyDiscloseController"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        showInNavigation(screen);
        settle();
        return screen;
    }

    std::shared_ptr<UserCenter_MyDiscloseDetailController> openOwnDetail(const std::string& json) {
        auto screen = UserCenter_MyDiscloseDetailController::create();
        // The record has to be set before the screen is shown, because the view is laid out from
        // it as it loads.
        screen->setDetailCellModel(listRecord(json));
        showInNavigation(screen);
        settle();
        return screen;
    }

    // Counts the load-more row too, which is there until the list has ended.
    static long rows(const UserCenter_MyDiscloseController& screen) {
        return screen.discloseTableView()->numberOfRowsInSection(0);
    }

    // Null when the row's cell is of another class, so callers check the result before reading its
    // labels.
    static std::shared_ptr<User_myDiscloseCustomCell> row(const UserCenter_MyDiscloseController& screen, long index) {
        return std::dynamic_pointer_cast<User_myDiscloseCustomCell>(
            screen.discloseTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
    }

    // Drags the table to the given distance beyond its last offset, then lets the bounce and the
    // request finish. A list shorter than the table has its end at 0, not at a negative offset.
    void pullPastEnd(const UserCenter_MyDiscloseController& screen, double beyondEnd) {
        const auto& table = screen.discloseTableView();
        const double end = std::max(0.0, table->contentSize().height - table->bounds().size.height);
        ui::ScrollDriver::drag(table, ui::Point(0, end + beyondEnd));
        loop.advance(1);
        settle();
    }

    // The "page" of each list request, in order.
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        // The value is turned into text, so the expected pages can be written as strings whatever
        // type was sent.
        for (const auto& body : bodiesFor(kOwnListPath)) pages.push_back(body.get("page").description());
        return pages;
    }

    // A PNG of the size, served at /disclosure/photo/<name>.
    void servePhoto(const std::string& name, int width, int height) {
        // Should the encoding fail, an empty body is served and the photo fails to load in the
        // test that wanted it.
        auto png = picture(width, height)->pngRepresentation();
        server.route("host.new", "GET", "/disclosure/photo/" + name,
                     backend::Reply{.contentType = "image/png", .body = png.value_or("")});
    }

    // Must name the same path that servePhoto() serves, or the photo counts as missing.
    static std::string photoUrl(const std::string& name) {
        return "http://api.quvimarsk.test/disclosure/photo/" + name;
    }
};

TEST_F(MyTipOffsTest, TheFirstPageIsAskedWithTheUsersSignAndShowsEachTipOffsState) {
    auto screen = openList();
    EXPECT_EQ(screen->titleLabel()->text(), "我的爆料");
    ASSERT_EQ(requestsFor(kOwnListPath).size(), 1u);
    const base::Dictionary body = bodiesFor(kOwnListPath)[0];
    // The keys are checked in their order on their own, besides the comparison of the values
    // below.
    EXPECT_EQ(keys(body), (std::vector<std::string>{"uid", "page", "sign"}));
    // The sign is computed from the user id alone, so it does not change with the page.
    EXPECT_EQ(body, (base::Dictionary{{"uid", "7"}, {"page", "1"}, {"sign", Utility::settingSign(base::Value("7"))}}));
    // Two tip-offs and the load-more row.
    ASSERT_EQ(rows(*screen), 3);
    auto unprocessed = row(*screen, 0);
    ASSERT_TRUE(unprocessed);
    EXPECT_EQ(unprocessed->discloseTitleLabel()->text(), "小区门口的路灯坏了一周，晚上很黑。");
    EXPECT_EQ(unprocessed->stateLabel()->text(), "未处理");
    EXPECT_EQ(unprocessed->stateLabel()->textColor(), ui::Color::grayColor());
    EXPECT_TRUE(unprocessed->stateImage()->image());
    // The second of two photos: 130 wide, ending at 293, with its lower edge at 110 + 80 = 190.
    EXPECT_EQ(unprocessed->cellDisImage(1)->frame(), ui::Rect(163, 110, 130, 80));
    auto processed = row(*screen, 1);
    ASSERT_TRUE(processed);
    EXPECT_EQ(processed->stateLabel()->text(), "已处理");
    EXPECT_EQ(processed->stateLabel()->textColor(), ui::Color::rgb255(255, 90, 0));
    EXPECT_EQ(processed->discloseTimeLabel()->text(), "12-08 09:02");
    auto more = screen->discloseTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->textLabel()->text(), "上拉加载更多....");
}

TEST_F(MyTipOffsTest, LoadMoreAsksForTheNextPageAFailedPageIsAskedAgainAndAPullStartsAnew) {
    // Fails the second page alone; the first still gets the fixture's reply, so the list has
    // something to scroll.
    server.route("host.new", "POST", std::string(kOwnListPath) + "?page=2", backend::Reply::text("", 500));
    auto screen = openList();
    pullPastEnd(*screen, 8);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{"网络请求失败！"});
    EXPECT_EQ(rows(*screen), 3);
    // The page number stays at the last page that arrived. Had it gone up with the failed request,
    // the next drag would ask for page 3 and the records of page 2 would be lost.
    EXPECT_EQ(screen->pageNum(), 1u);

    // Drops the failing route, so the same page now succeeds.
    server.clearRoutes();
    pullPastEnd(*screen, 5);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
    // The last page has ended the list: three rows, no load-more row.
    EXPECT_EQ(rows(*screen), 3);
    // Three rows can also mean two records and the load-more row; the id proves that the last row
    // is a record from page 2.
    EXPECT_EQ(row(*screen, 2)->record()->disclose_id, "303");

    // Back to the top first: the pull to refresh starts there, while the list was left at its end.
    screen->discloseTableView()->setContentOffset(ui::Point(0, 0));
    ui::ScrollDriver::pull(screen->discloseTableView(), -80);
    settle();
    // The pull asks for page 1, whatever page the list had reached.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2", "1"}));
    EXPECT_EQ(rows(*screen), 3) << "two tip-offs and the load-more row again";
}

TEST_F(MyTipOffsTest, AFailedPageWaitsForTheNextDragNotTheScrollingOfTheOneThatAskedForIt) {
    server.route("host.new", "POST", std::string(kOwnListPath) + "?page=2", backend::Reply::text("", 500));
    auto screen = openList();
    const auto& table = screen->discloseTableView();
    const double end = std::max(0.0, table->contentSize().height - table->bounds().size.height);
    // Done by hand instead of through pullPastEnd(), which would let a second pass and the bounce
    // end before the offsets below are set.
    ui::ScrollDriver::drag(table, ui::Point(0, end + 8));
    settle();
    ASSERT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
    // The table still moving past its end after the failure (as it bounces
    // back on a busy machine) asks nothing more.
    table->setContentOffset(ui::Point(0, end + 7));
    // Both offsets are still beyond the end, where a drag would ask for more. They are set without
    // a finger on the table, so neither may repeat the request.
    table->setContentOffset(ui::Point(0, end + 6));
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{"网络请求失败！"});
    loop.advance(1);
    settle();
    // The failure blocks the page only until the next drag, so the user can still try again.
    pullPastEnd(*screen, 8);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"})) << "a new drag asks again";
}

// A load-more tried while a pull's page 1 is on its way waits for it: the
// reply replaces the list (or, failed, leaves it as it was), and paging
// goes on from page 1 afterwards.
TEST_F(MyTipOffsTest, ALoadMoreDuringAPullToRefreshWaitsForThePullsPageOne) {
    struct Case {
        const char* name;
        backend::Reply pageOne;
        std::vector<std::string> shown;  // the ids once the pull's answer is in
    };
    // The fresh page has a new record in front and three in all, so a list that was replaced can't
    // be mistaken for the two records a failed pull leaves behind.
    const Case cases[] = {
        {"fresh page 1",
         listReply("0", "[" + recordJson("304", "0") + "," + recordJson("301", "0") + "," + recordJson("302", "0") + "]"),
         {"304", "301", "302"}},
        {"failed page 1", backend::Reply::text("", 500), {"301", "302"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the held route of the round before, so that opening the list gets the fixture's
        // page 1 again.
        server.clearRoutes();
        // The log is emptied too, because the pages asked are counted from the start of the round.
        server.clearLog();
        auto screen = openList();
        ASSERT_TRUE(screen);
        ASSERT_EQ(rows(*screen), 3);

        backend::testing::ReplyGate hold;
        // Set up after the list has opened, so the first page 1 is answered at once and the pull's
        // is the one held back.
        server.handle("host.new", "POST", std::string(kOwnListPath) + "?page=1", hold.handler(c.pageOne));
        const auto& table = screen->discloseTableView();
        table->setContentOffset(ui::Point(0, 0));
        ui::ScrollDriver::pull(table, -80);
        // Makes sure the pull was long enough to start a refresh; without one on its way, the drag
        // below would be an ordinary load-more.
        ASSERT_EQ(screen->refreshHeaderView()->state(), glim_state::kLoading);
        const double end = std::max(0.0, table->contentSize().height - table->bounds().size.height);
        // The same drag that asks for page 2 in the tests above.
        ui::ScrollDriver::drag(table, ui::Point(0, end + 8));
        loop.advance(1);
        // The drag has not begun a load of its own. If it had, page 2 could be added to a list
        // that page 1 is about to replace.
        EXPECT_FALSE(screen->reloading());
        EXPECT_EQ(screen->pageNum(), 1u) << "no page is asked for while page 1 is on its way";
        hold.open();
        settle();

        // One request from opening and one from the pull; the drag in between is dropped, not kept
        // for later.
        EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1"}));
        std::vector<std::string> shown;
        for (const auto& record : screen->listMainModel()->listArray) shown.push_back(record->disclose_id);
        EXPECT_EQ(shown, c.shown);
        // Neither answer ends the list: the fresh page is marked 0, and a failed one leaves the
        // earlier mark in place.
        EXPECT_EQ(rows(*screen), static_cast<long>(c.shown.size()) + 1) << "the load-more row stays";

        // Page 2 is next in both cases, so neither the wait nor the failure has moved the page
        // number.
        pullPastEnd(*screen, 8);
        EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1", "2"})) << "paging goes on";
    }
}

TEST_F(MyTipOffsTest, TheStateIsReadAsANumber) {
    struct Case {
        const char* status;  // as it stands in the reply
        const char* label;
        ui::Color colour;
        bool image;
    };
    // Quoted entries reach the record as text, the others as numbers. "00" is unprocessed because
    // it reads as 0, which a comparison with the text "0" would miss. A 2 takes the label of a
    // processed tip-off but neither its orange nor an image.
    const Case cases[] = {{"1", "已处理", ui::Color::rgb255(255, 90, 0), true},
                          {"\"1\"", "已处理", ui::Color::rgb255(255, 90, 0), true},
                          {"0", "未处理", ui::Color::grayColor(), true},
                          {"\"00\"", "未处理", ui::Color::grayColor(), true},
                          {"\"2\"", "已处理", ui::Color::blackColor(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The status is put into the JSON as it stands, so the quotes in the table decide its
        // type.
        auto record = listRecord(std::string(R"({"disclose_id":"1","imgnum":"0","status":)") + c.status + "}");
        ASSERT_TRUE(record);
        auto cell = User_myDiscloseCustomCell::create();
        cell->setInforWithDic(record);
        EXPECT_EQ(cell->stateLabel()->text(), c.label);
        EXPECT_EQ(cell->stateLabel()->textColor(), c.colour);
        EXPECT_EQ(static_cast<bool>(cell->stateImage()->image()), c.image);
    }
    // The detail reads the state the same way: a plain number 0 also offers editing.
    auto numbered = openOwnDetail(R"({"disclose_id":"303","content":"井盖","imgnum":"0","status":0})");
    EXPECT_EQ(numbered->stateLabel()->text(), "编辑");
    EXPECT_TRUE(numbered->editorButton());
}

TEST_F(MyTipOffsTest, AUserWithoutTipOffsSeesTheToastAndTheLoadMoreRowAlone) {
    // The reply is marked as not ended, which is why the load-more row stays although there is no
    // record above it.
    server.route("host.new", "POST", kOwnListPath, listReply("0", "[]"));
    auto screen = openList();
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{"暂无爆料！"});
    EXPECT_EQ(rows(*screen), 1);
}

TEST_F(MyTipOffsTest, RowsAreAsHighAsTheirPhotosWithCountsKeptWithinZeroToFour) {
    struct Case {
        const char* imgnum;
        bool video;
        double height;
    };
    // A count of 7 is laid out as four photos and -2 as none, unlike the community list, where
    // such a count gives no row. The video adds 140: 212.5 + 140 = 352.5.
    const Case cases[] = {{"0", false, 127.5}, {"1", false, 297.5}, {"2", false, 212.5},  {"3", false, 192.5},
                          {"4", false, 192.5}, {"7", false, 192.5}, {"-2", false, 127.5}, {"2", true, 352.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.imgnum) + (c.video ? " with video" : ""));
        auto record = listRecord(std::string(R"({"disclose_id":"1","imgnum":")") + c.imgnum + R"(")" +
                                 (c.video ? R"(,"video":"http://v.test/1.mp4")" : "") + "}");
        EXPECT_EQ(User_myDiscloseCustomCell::heightForRecord(*record), c.height);
        auto cell = User_myDiscloseCustomCell::create();
        cell->setInforWithDic(record);
        EXPECT_EQ(cell->videoFrame()->isHidden(), !c.video);
        // The video frame stays inside the row.
        if (c.video) {
            // For two photos the frame runs from 200 to 340, which leaves 12.5 points below it in
            // a row of 352.5.
            EXPECT_LE(cell->videoFrame()->frame().maxY(), c.height);
        }
    }
}

TEST_F(MyTipOffsTest, ARowsVideoFrameStandsBelowItsPhotosByCount) {
    // 10 points under the lowest photo for one to three photos; four photos
    // (three shown, ending at 170) put it right at their bottom edge.
    const std::pair<const char*, double> cases[] = {{"1", 285}, {"2", 200}, {"3", 180}, {"4", 170}};
    for (const auto& [imgnum, top] : cases) {
        SCOPED_TRACE(imgnum);
        auto cell = User_myDiscloseCustomCell::create();
        cell->setInforWithDic(listRecord(std::string(R"({"disclose_id":"1","imgnum":")") + imgnum +
                                         R"(","video":"http://v.test/1.mp4"})"));
        // The frame is inset by 10 points on both sides, hence the screen width less 20.
        EXPECT_EQ(cell->videoFrame()->frame(), ui::Rect(10, top, kit::screenWidth() - 20, 140));
    }
}

// Four photos: the row shows the first three (an address of four
// characters or fewer, Chinese ones included, names no picture), the
// detail all four, asked one after another.
TEST_F(MyTipOffsTest, AFourPhotoTipOffShowsThreeInTheRowAndFourInTheDetailLoadedOneByOne) {
    // Only the first and the fourth photo are served, as the two between them have no address to
    // load.
    servePhoto("a.png", 40, 30);
    servePhoto("d.png", 40, 30);
    // The second address is four Chinese characters, which take twelve bytes in UTF-8; a length
    // counted in bytes would let it pass as an address. The third is null and reads as empty.
    const std::string record = R"({"disclose_id":"306","content":"占道","imgnum":"4","img1":")" + photoUrl("a.png") +
                               R"(","img2":"图片地址","img3":null,"img4":")" + photoUrl("d.png") +
                               R"(","status":"0"})";
    auto cell = User_myDiscloseCustomCell::create();
    cell->setInforWithDic(listRecord(record));
    const auto placeholder = ui::Image::imageNamed(User_myDiscloseCustomCell::kPhotoPlaceholder);
    // Three photos of 90 points stand 5 apart: 13 + 95 = 108, and 108 + 95 = 203.
    const double xs[] = {13, 108, 203};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(cell->cellDisImage(i)->isHidden());
        EXPECT_EQ(cell->cellDisImage(i)->frame(), ui::Rect(xs[i], 110, 90, 60));
    }
    EXPECT_EQ(sdk::imageURLOf(*cell->cellDisImage(0)), photoUrl("a.png"));
    for (int i : {1, 2}) {
        EXPECT_EQ(sdk::imageURLOf(*cell->cellDisImage(i)), "") << i;
        // A photo without an address shows the placeholder and is not hidden, so the row keeps its
        // three places.
        EXPECT_EQ(cell->cellDisImage(i)->image(), placeholder) << i;
    }
    // Five characters are an address to load.
    auto five = User_myDiscloseCustomCell::create();
    five->setInforWithDic(listRecord(R"({"disclose_id":"307","imgnum":"1","img1":"图片地址a","status":"0"})"));
    EXPECT_EQ(sdk::imageURLOf(*five->cellDisImage(0)), "图片地址a");

    auto screen = UserCenter_MyDiscloseDetailController::create();
    screen->setDetailCellModel(listRecord(record));
    // Loads the view but lets no reply come in yet, so the state checked next is the one before
    // the first photo arrives.
    ASSERT_TRUE(screen->view());
    ASSERT_EQ(screen->imageArray().size(), 4u);
    // The tags count from 1, as does the page the viewer opens on.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(screen->imageArray()[i]->tag(), static_cast<long>(i + 1));
    // Only the first photo is on its way until it has come.
    EXPECT_EQ(sdk::imageURLOf(*screen->disImage0()), photoUrl("a.png"));
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(sdk::imageURLOf(*screen->imageArray()[i]), "") << i;
    showInNavigation(screen);
    settle();
    // The fourth photo is reached although the second and third have nothing to load: a photo
    // without an address must pass the turn on, or the chain would stop there.
    EXPECT_EQ(sdk::imageURLOf(*screen->disImage3()), photoUrl("d.png"));
    // Narrower than the limit of 250, so it keeps its own size.
    EXPECT_EQ(screen->disImage3()->frame().size, ui::Size(40, 30));
}

// A photo opens the viewer on itself with the detail's photos; the play
// button presents the full-screen player in a navigation without a bar.
TEST_F(MyTipOffsTest, TheDetailsPhotoOpensTheViewerAndThePlayButtonThePlayer) {
    // Neither photo is served, so the tap lands on a placeholder; it has to open the viewer just
    // like a loaded photo.
    auto screen = openOwnDetail(R"({"disclose_id":"308","content":"积水","imgnum":"2","img1":")" +
                                photoUrl("missing.png") + R"(","img2":")" + photoUrl("missing2.png") +
                                R"(","video":"http://v.test/b.mp4","status":"1"})");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->disImage1()));
    settle();
    auto viewer = std::dynamic_pointer_cast<Disclose_DisplayImageViewController>(navigation->topViewController());
    ASSERT_TRUE(viewer);
    // The second photo is page 2, since pages count from 1.
    EXPECT_EQ(viewer->displayPage(), 2u);
    EXPECT_EQ(viewer->detailCellModel(), screen->detailCellModel());
    // The viewer gets the detail's own image views, not new ones made from the addresses.
    EXPECT_EQ(viewer->discloseImageArray(), screen->imageArray());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settle();

    ASSERT_TRUE(screen->playBtn());
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->playBtn()));
    settleTransitions();
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(presented->isNavigationBarHidden());
    // A placeholder stands in for the system player and keeps the class name and the properties it
    // was given, so both can be checked without playing anything.
    auto player = presentedPlaceholder(*navigation);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->screenClassName(), "MPMoviePlayerNewViewController");
    EXPECT_EQ(player->properties().get("contentURL").description(), "http://v.test/b.mp4");
    EXPECT_EQ(player->properties().get("controlStyle").description(), "2");
}

TEST_F(MyTipOffsTest, TheDetailLoadsPhotosInOrderAtMost250WideAndOffersEditingWhileUnprocessed) {
    // One photo wider than the limit and one narrower; the one between them is not served and
    // fails.
    servePhoto("w1000.png", 1000, 500);
    servePhoto("w200.png", 200, 300);
    auto screen = openOwnDetail(R"({"disclose_id":"301","content":"路灯坏了","imgnum":"3","img1":")" +
                                photoUrl("w1000.png") + R"(","img2":")" + photoUrl("missing.png") + R"(","img3":")" +
                                photoUrl("w200.png") + R"(","status":"0","cateid":"3","create_time":"12-10 20:15"})");
    // Other requests are left out, so the order compared is that of the photos alone. A failed
    // photo must not hold up the next one.
    std::vector<std::string> asked;
    for (const auto& request : server.requests()) {
        if (request.path().rfind("/disclosure/photo/", 0) == 0) asked.emplace_back(request.path());
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"/disclosure/photo/w1000.png", "/disclosure/photo/missing.png",
                                               "/disclosure/photo/w200.png"}));
    const double width = window->bounds().size.width;
    ASSERT_EQ(screen->imageArray().size(), 3u);
    // 1000 by 500 is scaled to a quarter, 250 by 125, and centred.
    EXPECT_EQ(screen->imageArray()[0]->frame(), ui::Rect((width - 250) / 2, 0, 250, 125));
    // A photo that failed keeps its placeholder frame; the next still loads.
    EXPECT_EQ(screen->imageArray()[1]->frame(), ui::Rect(10, 135, width - 20, 100));
    // Photos stand 10 apart: the placeholder starts at 125 + 10 = 135 and is 100 high, so this one
    // starts at 135 + 100 + 10 = 245. At 200 wide it is not scaled up to 250.
    EXPECT_EQ(screen->imageArray()[2]->frame(), ui::Rect((width - 200) / 2, 245, 200, 300));
    // The three heights, 10 points after each photo, and 10 more before the row with the state.
    EXPECT_EQ(screen->disclose_contView()->frame().origin.y, screen->titleHight() + 125 + 100 + 300 + 30 + 10);

    EXPECT_EQ(screen->stateLabel()->text(), "编辑");
    ASSERT_TRUE(screen->editorButton());
    // Sent to the button directly, so the test doesn't depend on whether the tall photos have
    // pushed it out of view.
    screen->editorButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settleTransitions();
    auto editor = std::dynamic_pointer_cast<User_editorDiscloseViewController>(navigation->topViewController());
    ASSERT_TRUE(editor);
    // The editor works on the same record object as the detail.
    EXPECT_EQ(editor->detailCellModel(), screen->detailCellModel());

    auto processed = openOwnDetail(R"({"disclose_id":"302","content":"违停","imgnum":"0","status":"1"})");
    EXPECT_EQ(processed->stateLabel()->text(), "已处理");
    // A processed tip-off can't be edited, so the button is not made at all.
    EXPECT_FALSE(processed->editorButton());
}

TEST_F(MyTipOffsTest, ADetailViewLoadedAgainHoldsEachPhotoOnce) {
    auto screen = openOwnDetail(
        R"({"disclose_id":"305","content":"井盖缺失","imgnum":"2","img1":"http://api.quvimarsk.test/disclosure/photo/missing.png","img2":"http://api.quvimarsk.test/disclosure/photo/missing2.png","video":"http://v.test/a.mp4","status":"0"})");
    ASSERT_EQ(screen->imageArray().size(), 2u);
    // The detail has to be covered before the memory warning can take its view.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settleTransitions();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settle();
    ASSERT_TRUE(screen->isViewLoaded());
    // Photos added to the old ones on the second load would make four here.
    ASSERT_EQ(screen->imageArray().size(), 2u);
    for (const auto& photo : screen->imageArray()) EXPECT_EQ(photo->superview(), screen->disclose_ImageView());
    // Two placeholders of 100 points, 10 apart, then the video.
    ASSERT_TRUE(screen->videoFrame());
    EXPECT_EQ(screen->videoFrame()->superview(), screen->disclose_ImageView());
    // The photos take 2 × (100 + 10) = 220, and the video starts 10 below that.
    EXPECT_EQ(screen->videoFrame()->frame().origin.y, 230);
    EXPECT_EQ(screen->disclose_contView()->frame().origin.y, screen->titleHight() + 220 + 140 + 10);
    ASSERT_TRUE(screen->editorButton());
    // The button belongs to the new view as well; one kept from the dropped view would still exist
    // but could not be seen.
    EXPECT_EQ(screen->editorButton()->superview(), screen->disclose_contView());
}

TEST_F(MyTipOffsTest, TheDetailsVideoFrameStartsTenPointsBelowThePhotosAndEndsWhereTheStateRowStarts) {
    const double width = window->bounds().size.width;
    struct Case {
        const char* record;
        double videoTop;  // in the photo block
        double block;
    };
    // With one photo the block is 100 + 10 + 140 = 250 and the video starts at 110 + 10 = 120.
    // With none it is 140 and the video starts at 10.
    const Case cases[] = {
        // No photos: the block holds the video alone.
        {R"({"disclose_id":"303","content":"积水","imgnum":"0","video":"http://v.test/a.mp4","status":"1"})", 10, 140},
        // One photo that never loads keeps its 100-point placeholder.
        {R"({"disclose_id":"304","content":"积水","imgnum":"1","img1":"http://api.quvimarsk.test/disclosure/photo/missing.png","video":"http://v.test/a.mp4","status":"1"})",
         120, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        auto screen = openOwnDetail(c.record);
        ASSERT_TRUE(screen->videoFrame());
        EXPECT_EQ(screen->videoFrame()->frame(), ui::Rect(0, c.videoTop, width, 140));
        EXPECT_EQ(screen->disclose_ImageView()->frame(), ui::Rect(0, screen->titleHight(), width, c.block));
        // The video starts 10 points down, so it ends 10 below the block, at 150 or 260. The state
        // row starts 10 below the block for that reason, and the two meet without overlapping.
        EXPECT_EQ(screen->disclose_contView()->frame().origin.y, screen->titleHight() + c.block + 10);
        EXPECT_EQ(screen->disclose_contView()->frame().origin.y,
                  screen->titleHight() + screen->videoFrame()->frame().maxY());
        // The scrolled content ends 50 points below the start of the state row.
        EXPECT_EQ(screen->discloseScrollView()->contentSize().height, screen->titleHight() + c.block + 50 + 10);
    }
}

TEST_F(MyTipOffsTest, TheListAndTheDetailLookAsDrawn) {
    auto screen = openList();
    EXPECT_TRUE(render::snapshotScreen("disclose_my_tipoffs", goldenOptions()));
    // Opened by a tap on the row, so the way from the list to the detail is covered too.
    ASSERT_TRUE(ui::TableDriver::tapRow(screen->discloseTableView(), ui::IndexPath::forRow(0, 0)));
    settleTransitions();
    ASSERT_TRUE(std::dynamic_pointer_cast<UserCenter_MyDiscloseDetailController>(navigation->topViewController()));
    // The photos load after the transition; the picture is taken once they have come or failed.
    settle();
    EXPECT_TRUE(render::snapshotScreen("disclose_my_tipoff_detail", goldenOptions()));
}

}  // namespace
