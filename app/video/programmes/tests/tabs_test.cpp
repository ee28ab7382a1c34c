// The programme tabs: the schedule by channel and time, the hot columns and
// the followed columns.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/kit/banners/QVInfoViewContainer.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/video/programmes/QVFavorLiveViewController.h"
#include "app/video/programmes/QVHotLiveViewController.h"
#include "app/video/programmes/QVLiveDetailViewController.h"
#include "app/video/programmes/QVLiveMainViewController.h"
#include "app/video/programmes/QVZBLiveViewController.h"
#include "app/video/programmes/tests/programmes_fixture.h"
#include "backend/testing/ReplyGate.h"
#include "platform/base/Json.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Drives the schedule, hot and followed tabs against the test backend and checks what they show,
// what they ask for and where a tap leads. A test that uses schedule, hot or followed must call
// open first, because these reach through main to its child screens. Choices go through the
// screens' own handlers or buttons; the loop then runs on, and the rows and titles are compared
// along with the requests the backend recorded. Tests of grouping and of a strip's page work on
// plain records and need no screen. The clock is virtual, so a test that needs another day or hour
// sets it before open.
class ProgrammeTabsTest : public programmes_test::ProgrammesTest {
protected:
    // The tab screen as it expects to be shown: presented modally as the
    // root of a navigation controller with a hidden bar.
    void open() {
        // The tabs are presented from this plain controller, which the back button test later asks
        // whether they have gone.
        root = ui::ViewController::create();
        window->setRootViewController(root);
        // The screen is made by its class name through the table that SetUp filled; a screen of
        // another kind casts to null and stops the helper at the assertion.
        main = std::dynamic_pointer_cast<QVLiveMainViewController>(ScreenTable::makeScreen("QVLiveMainViewController"));
        ASSERT_TRUE(main);
        navigation = ui::NavigationController::create(main);
        navigation->setNavigationBarHidden(true);
        root->presentViewController(navigation, ui::Animated::No);
        ASSERT_TRUE(loop.settle());
        settleWithPictures();
    }

    // The tests rely on the child order: 0 is the schedule, 1 the hot columns, 2 the followed
    // ones. A child of another class gives null, and a missing one throws from at.
    std::shared_ptr<QVZBLiveViewController> schedule() const {
        return std::dynamic_pointer_cast<QVZBLiveViewController>(main->childViewControllers().at(0));
    }
    std::shared_ptr<QVHotLiveViewController> hot() const {
        return std::dynamic_pointer_cast<QVHotLiveViewController>(main->childViewControllers().at(1));
    }
    std::shared_ptr<QVFavorLiveViewController> followed() const {
        return std::dynamic_pointer_cast<QVFavorLiveViewController>(main->childViewControllers().at(2));
    }

    std::shared_ptr<QVZBLiveTableViewCell> row(long index) {
        return std::dynamic_pointer_cast<QVZBLiveTableViewCell>(
            schedule()->tableView()->cellForRowAtIndexPath({0, index}));
    }

    // The menu must be open, since the item is looked up by its text inside the overlay. A failed
    // assertion leaves this helper only, not the calling test.
    void tapMenuItem(const std::string& title) {
        auto item = std::dynamic_pointer_cast<ui::Button>(ui::query::findByText(schedule()->overlayView(), title));
        ASSERT_TRUE(item) << title;
        item->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(loop.settle());
    }

    // One entry per request in the order recorded, repeats included, so comparing the list also
    // checks how many requests were sent.
    std::vector<std::string> requestedDays() const {
        std::vector<std::string> days;
        for (const auto& request : methodRequests("GetProgramList")) {
            days.push_back(*pairsOf(request).findString("startTime"));
        }
        return days;
    }

    // Sets the container's page directly instead of tapping a tab title, then waits for the loop
    // and the pictures.
    void selectTab(long index) {
        main->container()->setCurrentPage(index);
        ASSERT_TRUE(loop.settle());
        settleWithPictures();
    }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<QVLiveMainViewController> main;
};

}  // namespace

// Only neighbours are joined: A, A, B, A gives rows of 2, 1 and 1 programmes, so a channel that
// comes back later gets a row of its own.
TEST(ProgrammeScheduleGroupingTest, RunsOfOneChannelMakeOneRowEach) {
    const auto list = base::json::parse(R"([{"channelId":"A","title":"1"},{"channelId":"A","title":"2"},
                                           {"channelId":"B","title":"3"},{"channelId":"A","title":"4"}])");
    const auto groups = QVZBLiveViewController::groupedByChannel(*list->asArray());
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[1].front().channelId, "B");
    EXPECT_EQ(groups[2].front().title, "4");
    EXPECT_TRUE(QVZBLiveViewController::groupedByChannel({}).empty()) << "a day without programmes has no rows";
}

// Both ends of a programme count as airing and the first match wins: 20:00:00 ends page 0 and
// starts page 1, so page 0 is taken. A time that no programme holds, or one that cannot be read,
// also gives page 0.
TEST(ProgrammeScheduleGroupingTest, AStripOpensOnTheFirstProgrammeAiringAtTheTime) {
    auto programme = [](std::string start, std::string end) {
        QVLiveModelProgram p;
        p.startTime = std::move(start);
        p.endTime = std::move(end);
        return p;
    };
    const QVLiveHorizontalScrollView::Programs evening = {programme("19:00:00", "20:00:00"),
                                                          programme("20:00:00", "21:00:00"),
                                                          programme("21:00:00", "22:00:00")};
    // The second programme ends at 00:30, which is earlier than its start as a time of day, so
    // 23:45 is not found inside it and the strip opens on page 0.
    const QVLiveHorizontalScrollView::Programs overMidnight = {programme("22:00:00", "23:30:00"),
                                                               programme("23:30:00", "00:30:00")};
    struct Case {
        const QVLiveHorizontalScrollView::Programs& programs;
        std::string time;
        long page;
    };
    for (const auto& c : std::vector<Case>{{evening, "20:30:00", 1},
                                           {evening, "20:00:00", 0},
                                           {evening, "21:59:59", 2},
                                           {evening, "08:00:00", 0},
                                           {overMidnight, "23:45:00", 0},
                                           {overMidnight, "bad", 0}}) {
        EXPECT_EQ(QVLiveHorizontalScrollView::pageForTime(c.programs, c.time), c.page) << c.time;
    }
}

TEST_F(ProgrammeTabsTest, AViewLoadedAgainHoldsItsThreeTabScreensAndShowsTheFirst) {
    open();
    // Another screen on top takes the tabs out of sight; the memory warning then drops their view,
    // which the assertion after it confirms before the way back is tried.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(main->isViewLoaded());
    navigation->popToViewController(main, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    settleWithPictures();
    ASSERT_TRUE(main->isViewLoaded());

    // Loading the view a second time must not add the tab screens a second time, which would make
    // six children.
    ASSERT_EQ(main->childViewControllers().size(), 3u);
    ASSERT_TRUE(schedule() && hot() && followed());
    ASSERT_TRUE(schedule()->isViewLoaded());
    EXPECT_EQ(schedule()->view()->window(), window);
}

TEST_F(ProgrammeTabsTest, ASchedulePageShowsADayOrTimeOfAnotherKindAsNothing) {
    auto item = QVZBLiveHorizontalItem::initWithFrame(ui::Rect(0, 0, 300, 100));
    // The kinds go in as raw JSON: a number, an array and an object. The number is the telling
    // case, since 20240301 as a text would be long enough to be cut to a five-character time.
    for (const std::string kind : {"20240301", "[1]", R"({"v":1})"}) {
        SCOPED_TRACE(kind);
        const auto reply = base::json::parse(R"({"programId":"302","title":"早间新闻","startDate":)" + kind +
                                             R"(,"startTime":)" + kind + R"(,"endDate":"2024-03-01","endTime":)" +
                                             kind + "}");
        ASSERT_TRUE(reply);
        const auto program = QVLiveModelProgram::initWithDic(*reply->asDictionary());
        item->resetProgram(program);
        EXPECT_EQ(item->dateLabel()->text(), "");
        EXPECT_EQ(item->timeLabel()->text(), " - ");
        EXPECT_EQ(item->titleLabel()->text(), "早间新闻");
    }
    // A number keeps its digits for the requests that send it back.
    const auto numbered = QVLiveModelProgram::initWithDic(
        *base::json::parse(R"({"startDate":20240301,"startTime":70000})")->asDictionary());
    EXPECT_EQ(numbered.startDate, "20240301");
    EXPECT_EQ(numbered.startTime, "70000");
}

// The virtual clock stands at 09:00:00 on Friday 1 March 2024, so the expected pages, day and
// request all follow from that moment.
TEST_F(ProgrammeTabsTest, TheScheduleShowsOneRowPerChannelRunOpenedOnTheProgrammeOnAir) {
    open();
    ASSERT_EQ(main->titleBarView()->titleLabel()->text(), "直播");
    ASSERT_EQ(schedule()->channelList().size(), 2u);
    EXPECT_EQ(schedule()->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(requestedDays(), std::vector<std::string>{"2024-03-01 00:00:00"});
    EXPECT_EQ(*pairsOf(methodRequests("GetProgramList").front()).findString("endTime"), "2024-03-01 23:59:59");

    // 09:00:00 exactly: the first programme whose range holds it.
    EXPECT_EQ(row(0)->getCurrentProgramIndex(), 0);
    EXPECT_EQ(row(1)->getCurrentProgramIndex(), 1);
    const auto pages = row(0)->scrollView()->pageViews();
    ASSERT_EQ(pages.size(), 2u) << "the page shown and its one neighbour";
    EXPECT_EQ(pages[0]->titleLabel()->text(), "早间新闻");
    EXPECT_EQ(pages[0]->timeLabel()->text(), "07:00 - 09:00");
    EXPECT_EQ(pages[0]->dateLabel()->text(), "2024-03-01");
    // The programme ends at 09:00 and the clock shows 09:00:00, so its last moment still counts as
    // on air.
    EXPECT_EQ(pages[0]->status(), QVZBLiveHorizontalItem::kOnAir);
    EXPECT_EQ(pages[1]->index(), 1);
    // This strip opens on page 1 and also holds two views, so it has a neighbour on one side only.
    EXPECT_EQ(row(1)->scrollView()->pageViews().size(), 2u);
    EXPECT_EQ(schedule()->clockDateBtn()->titleForState(ui::ControlState::Normal), "星期五 ( 直播 )");

    loop.advance(1);
    auto result = render::snapshotScreen("programme_schedule_tab", goldenOptions());
    EXPECT_TRUE(result) << result.message;

    // Paging by hand lays out the neighbours and recycles the page left behind.
    auto strip = row(0)->scrollView();
    // Setting the offset is not a drag, so the end of the scrolling is reported by hand on the
    // next line; an offset of two widths means page 2.
    strip->setContentOffset(ui::Point(2 * strip->bounds().size.width, 0));
    strip->scrollViewDidEndDecelerating(*strip);
    EXPECT_EQ(strip->currentIndex(), 2);
    EXPECT_EQ(strip->pageViews().size(), 2u);
    EXPECT_EQ(strip->pageViews().back()->status(), QVZBLiveHorizontalItem::kUpcoming);
    EXPECT_TRUE(strip->pageViews().back()->flagImgView()->isHidden());
    EXPECT_EQ(strip->reusableCount(), 0u) << "the first page was taken again for the third";

}

TEST_F(ProgrammeTabsTest, ARowTapOpensTheProgrammeItsStripShows) {
    open();
    // A strip pulled before its first page or past its last one shows no
    // programme, and its row opens nothing.
    auto strip = row(1)->scrollView();
    const ui::Point shown = strip->contentOffset();
    const double width = strip->bounds().size.width;
    // The second offset lies 30 points beyond the end of the last page, because n programmes take
    // up n widths and the last page starts at n - 1.
    for (const double x : {-30.0, double(strip->programArray().size()) * width + 30}) {
        strip->setContentOffset(ui::Point(x, 0));
        schedule()->didSelectRowAtIndexPath(*schedule()->tableView(), {0, 1});
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(navigation->topViewController(), main) << "offset " << x;
    }
    strip->setContentOffset(shown);

    // A tap on the strip reaches the row under it.
    ASSERT_TRUE(ui::TouchDriver::tap(*row(1)->scrollView()));
    ASSERT_TRUE(loop.settle());
    auto detail = std::dynamic_pointer_cast<QVLiveDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    // The detail screen is told where it was opened from as well as which programme; the title and
    // id are those of the page the strip stands on.
    EXPECT_EQ(detail->detailType(), QVLiveDetailViewController::kFromSchedule);
    EXPECT_EQ(detail->program()->title, "音乐时光");
    EXPECT_EQ(detail->program()->programScheduleId, "512");
}

TEST_F(ProgrammeTabsTest, ATimeSlotMovesEveryStripWithoutARequest) {
    setNow("2024-03-01 21:00:00");
    open();
    EXPECT_EQ(row(0)->getCurrentProgramIndex(), 0) << "nothing airs at 21:00 on the first channel";
    schedule()->clockTimeBtnClicked(*schedule()->clockTimeBtn());
    ASSERT_TRUE(schedule()->overlayView());
    tapMenuItem("上午07:00~9:00");
    EXPECT_FALSE(schedule()->overlayView());
    // The slot stands for its closing time, 09:00:00, so both strips take the pages they open on
    // when the clock itself shows 09:00: 0 and 1.
    EXPECT_EQ(schedule()->currentTime(), "09:00:00");
    EXPECT_EQ(schedule()->clockTimeBtn()->titleForState(ui::ControlState::Normal), "上午07:00~9:00");
    EXPECT_EQ(row(0)->getCurrentProgramIndex(), 0);
    EXPECT_EQ(row(1)->getCurrentProgramIndex(), 1);
    // The strips were moved within the day already loaded, so the request made by open is still
    // the only one.
    EXPECT_EQ(methodRequests("GetProgramList").size(), 1u);

    schedule()->clockTimeBtnClicked(*schedule()->clockTimeBtn());
    tapMenuItem("晚上19:00~24:00");
    // At 21:00 by the clock this strip fell back to page 0; the evening slot sets a time of its
    // own, which finds page 2.
    EXPECT_EQ(row(0)->getCurrentProgramIndex(), 2);

    // The now button drops the slot: the time button loses the slot's title, the time is the
    // clock's 21:00:00 again, and the day is requested anew.
    schedule()->clockNowBtnClicked(*schedule()->clockNowBtn());
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(schedule()->clockTimeBtn()->titleForState(ui::ControlState::Normal), "播放时段");
    EXPECT_EQ(schedule()->currentTime(), "21:00:00");
    EXPECT_EQ(methodRequests("GetProgramList").size(), 2u);
}

TEST_F(ProgrammeTabsTest, TheDayMenuMarksTheDaysOfTheWeekAroundToday) {
    struct Case {
        std::string now;
        std::vector<std::string> titles;  // Monday to Sunday
    };
    // For a Wednesday the index is 2, so days 0 and 1 are past and 3 to 6 still to come. A Sunday
    // has index 6 and closes its week, so the other six days are past.
    const std::vector<Case> cases = {
        {"2024-02-28 10:00:00",
         {"星期一 ( 历史 )", "星期二 ( 历史 )", "星期三 ( 直播 )", "星期四 ( 预告 )", "星期五 ( 预告 )",
          "星期六 ( 预告 )", "星期日 ( 预告 )"}},
        {"2024-03-03 10:00:00",
         {"星期一 ( 历史 )", "星期二 ( 历史 )", "星期三 ( 历史 )", "星期四 ( 历史 )", "星期五 ( 历史 )",
          "星期六 ( 历史 )", "星期日 ( 直播 )"}},
    };
    for (const auto& c : cases) {
        setNow(c.now);
        const long today = QVZBLiveViewController::weekIndexOf(loop.now());
        for (long day = 0; day < 7; ++day) {
            EXPECT_EQ(QVZBLiveViewController::dayMenuTitle(day, today), c.titles[std::size_t(day)]) << c.now;
        }
    }
}

TEST_F(ProgrammeTabsTest, ChoosingADayLoadsItAndAnEmptyDayHasNoRows) {
    setNow("2024-02-28 10:00:00");  // a Wednesday
    open();
    EXPECT_EQ(schedule()->clockDateBtnTitle(), "星期三 ( 直播 )");
    schedule()->clockDateBtnClicked(*schedule()->clockDateBtn());
    tapMenuItem("星期一 ( 历史 )");
    EXPECT_EQ(schedule()->clockDateBtn()->titleForState(ui::ControlState::Normal), "星期一 ( 历史 )");
    schedule()->clockDateBtnClicked(*schedule()->clockDateBtn());
    // From Wednesday 28 February the Friday is two days on, and with 29 February in between it is
    // requested as 1 March.
    tapMenuItem("星期五 ( 预告 )");
    schedule()->clockDateBtnClicked(*schedule()->clockDateBtn());
    tapMenuItem("星期日 ( 预告 )");
    EXPECT_EQ(requestedDays(), (std::vector<std::string>{"2024-02-28 00:00:00", "2024-02-26 00:00:00",
                                                         "2024-03-01 00:00:00", "2024-03-03 00:00:00"}));
    EXPECT_TRUE(schedule()->channelList().empty()) << "the Sunday of the backend has no programmes";
    EXPECT_EQ(schedule()->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(schedule()->cellDic().empty());
}

// Both menus stand right above the bar over the button they belong to, one
// bar-high item a row: the time slots top to bottom, the days Sunday at the
// top down to Monday, each day tagged with its offset from today.
TEST_F(ProgrammeTabsTest, TheMenusStandAboveTheBarOverTheirButton) {
    setNow("2024-02-28 10:00:00");  // a Wednesday
    open();
    // The menus are measured up from the bar's top edge, so the expected frames follow the layout
    // instead of fixed screen positions.
    const double barTop = schedule()->toolbarView()->frame().origin.y;
    const ui::Rect timeButton = schedule()->clockTimeBtn()->frame();
    schedule()->clockTimeBtnClicked(*schedule()->clockTimeBtn());
    auto timeMenu = ui::query::find<ui::View>(schedule()->overlayView(), "schedule.timeMenu");
    ASSERT_TRUE(timeMenu);
    // Four slots of 38 points make a menu 152 high whose lower edge meets the bar.
    EXPECT_EQ(timeMenu->frame(), ui::Rect(timeButton.origin.x, barTop - 4 * 38, timeButton.size.width, 4 * 38));
    const auto& texts = QVZBLiveViewController::clockTimeMenuItemTexts();
    for (std::size_t k = 0; k < texts.size(); ++k) {
        auto item = std::dynamic_pointer_cast<ui::Button>(ui::query::findByText(timeMenu, texts[k]));
        ASSERT_TRUE(item) << texts[k];
        EXPECT_EQ(item->frame(), ui::Rect(0, double(k) * 38, timeButton.size.width, 38)) << texts[k];
        EXPECT_EQ(item->tag(), long(k));
        EXPECT_EQ(item->titleColorForState(ui::ControlState::Normal), ui::Color::rgb255(77, 188, 230));
    }
    // No item was picked here, so the overlay is closed by hand before the day menu opens.
    schedule()->dismissOverlayView();
    EXPECT_FALSE(schedule()->overlayView());

    const ui::Rect dateButton = schedule()->clockDateBtn()->frame();
    schedule()->clockDateBtnClicked(*schedule()->clockDateBtn());
    auto dayMenu = ui::query::find<ui::View>(schedule()->overlayView(), "schedule.dayMenu");
    ASSERT_TRUE(dayMenu);
    EXPECT_EQ(dayMenu->frame(), ui::Rect(dateButton.origin.x, barTop - 7 * 38, dateButton.size.width, 7 * 38));
    struct Day {
        std::string title;
        double y;
        long tag;
        ui::Color colour;
    };
    // Days run upwards: Monday, index 0, stands at 6 * 38 = 228, Wednesday, index 2, at 4 * 38 =
    // 152, and Sunday, index 6, at 0. With Wednesday as today the tags are 0 - 2 = -2, 2 - 2 = 0
    // and 6 - 2 = 4. A past day, today and a coming day each have their own colour.
    for (const auto& d : std::vector<Day>{{"星期一 ( 历史 )", 6 * 38, -2, ui::Color::rgb255(92, 190, 233)},
                                          {"星期三 ( 直播 )", 4 * 38, 0, ui::Color::rgb255(51, 51, 51)},
                                          {"星期日 ( 预告 )", 0, 4, ui::Color::rgb255(128, 128, 128)}}) {
        auto item = std::dynamic_pointer_cast<ui::Button>(ui::query::findByText(dayMenu, d.title));
        ASSERT_TRUE(item) << d.title;
        EXPECT_EQ(item->frame().origin.y, d.y) << d.title;
        EXPECT_EQ(item->tag(), d.tag) << d.title;
        EXPECT_EQ(item->titleColorForState(ui::ControlState::Normal), d.colour) << d.title;
    }
}

TEST_F(ProgrammeTabsTest, ADayReplyOvertakenByANewerDayIsDropped) {
    setNow("2024-02-28 10:00:00");  // a Wednesday
    open();
    // The rows must be there first: the wait below ends when the list is empty and would otherwise
    // end at once.
    ASSERT_EQ(schedule()->channelList().size(), 2u);
    // Monday's programmes are held back until Sunday's (none) have come.
    backend::testing::ReplyGate gate;
    // Set up after open, so the day loaded there gets its usual reply. The held one carries a
    // programme, which would show up as a row if it were taken in.
    server.handle("host.new", "GET", "/Json?method=GetProgramList&startTime=2024-02-26 00:00:00",
                  gate.handler(backend::Reply{
                      .status = 200,
                      .body = R"({"errorCode":0,"errorMsg":"","list":[{"channelId":"9","title":"周一新闻"}]})"}));
    // tapMenuItem is not used because it settles the loop after each tap; here the second day must
    // be chosen while the first one's reply is still held back.
    for (const std::string title : {"星期一 ( 历史 )", "星期日 ( 预告 )"}) {
        schedule()->clockDateBtnClicked(*schedule()->clockDateBtn());
        auto item = std::dynamic_pointer_cast<ui::Button>(ui::query::findByText(schedule()->overlayView(), title));
        ASSERT_TRUE(item) << title;
        item->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }
    ASSERT_TRUE(loop.runUntil([&] { return schedule()->channelList().empty(); })) << "Sunday's empty day has come";
    gate.open();
    ASSERT_TRUE(loop.settle());
    // Each day asked once; the two sent together reach the server in either
    // order.
    auto days = requestedDays();
    std::sort(days.begin(), days.end());
    EXPECT_EQ(days, (std::vector<std::string>{"2024-02-26 00:00:00", "2024-02-28 00:00:00", "2024-03-03 00:00:00"}));
    EXPECT_EQ(schedule()->clockDateBtn()->titleForState(ui::ControlState::Normal), "星期日 ( 预告 )");
    EXPECT_TRUE(schedule()->channelList().empty()) << "Monday's late reply does not fill Sunday's rows";
    EXPECT_EQ(schedule()->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(ProgrammeTabsTest, ARankingReplyOvertakenByANewerOrderIsDropped) {
    open();
    selectTab(1);
    // The day's five columns must be loaded first, or the wait for an empty list would end before
    // the month's reply.
    ASSERT_EQ(hot()->programArray().size(), 5u);
    // The week's ranking is held back until the month's (a null list) has come.
    backend::testing::ReplyGate gate;
    server.handle("host.new", "GET", "/Json?method=GetColumnListHot&orderType=2",
                  gate.handler(backend::Reply{
                      .status = 200,
                      .body = R"({"errorCode":0,"errorMsg":"","list":[{"programId":"81","title":"一周回顾"}]})"}));
    hot()->hotLiveListSortBtnClicked(*hot()->weekSortBtn());
    hot()->hotLiveListSortBtnClicked(*hot()->monthSortBtn());
    ASSERT_TRUE(loop.runUntil([&] { return hot()->programArray().empty(); })) << "the month's null list has come";
    gate.open();
    ASSERT_TRUE(loop.settle());
    // One request each for the day, the week and the month: the week's was sent, and only its
    // reply was ignored.
    EXPECT_EQ(methodRequests("GetColumnListHot").size(), 3u);
    EXPECT_TRUE(hot()->monthSortBtn()->isSelected());
    EXPECT_TRUE(hot()->programArray().empty()) << "the week's late ranking does not show under the month";
}

TEST_F(ProgrammeTabsTest, TheHotTabRanksColumnsByDayWeekAndMonth) {
    open();
    selectTab(1);
    ASSERT_EQ(hot()->programArray().size(), 5u);
    EXPECT_TRUE(hot()->daySortBtn()->isSelected());
    auto fifth = std::dynamic_pointer_cast<QVHotListTableViewCell>(hot()->tableView()->cellForRowAtIndexPath({0, 4}));
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->hotNumLabel()->text(), "5");
    EXPECT_EQ(fifth->titleLabel()->text(), "晚间新闻");

    hot()->hotLiveListSortBtnClicked(*hot()->daySortBtn());
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(methodRequests("GetColumnListHot").size(), 1u) << "the selected order sends nothing";

    hot()->hotLiveListSortBtnClicked(*hot()->weekSortBtn());
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(hot()->weekSortBtn()->isSelected());
    EXPECT_FALSE(hot()->daySortBtn()->isSelected());
    ASSERT_EQ(hot()->programArray().size(), 2u);
    EXPECT_EQ(hot()->programArray()[0].programId, "81");

    hot()->hotLiveListSortBtnClicked(*hot()->monthSortBtn());
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(hot()->programArray().empty()) << "a null list empties the ranking";
    // The day, the week and the month are sent as order types 1, 2 and 3; the repeated tap on the
    // day adds no entry.
    std::vector<std::string> orders;
    for (const auto& request : methodRequests("GetColumnListHot")) orders.push_back(*pairsOf(request).findString("orderType"));
    EXPECT_EQ(orders, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ProgrammeTabsTest, AHotRowOpensTheColumnPageAsANewsItem) {
    open();
    selectTab(1);
    hot()->didSelectRowAtIndexPath(*hot()->tableView(), {0, 0});
    ASSERT_TRUE(loop.settle());
    auto page = std::dynamic_pointer_cast<NotBuiltYetViewController>(navigation->presentedViewController());
    // The fixture registers the video and programme screens, and the news page comes as a
    // NotBuiltYetViewController, which still reports the class name that was asked for. It is
    // presented over the navigation controller, not pushed onto it.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->screenClassName(), "NewsDetailViewController");
}

TEST_F(ProgrammeTabsTest, TheFollowedTabListsTheFileOrShowsTheEmptyPicture) {
    open();
    selectTab(2);
    // No file exists yet, and an absent file reads as an empty list.
    EXPECT_FALSE(followed()->noFavorImgView()->isHidden());
    EXPECT_TRUE(followed()->tableView()->isHidden());

    ASSERT_TRUE(ProgramFavoriteFile::write(
        {ProgramFavoListNode::nodeWithProgramName("城市观察", "综合频道", std::nullopt, "09:00-10:30", "71", "2024-03-01"),
         ProgramFavoListNode::nodeWithProgramName("音乐时光", "交通广播", std::nullopt, "08:30-12:00", "73",
                                                  "2024-03-01")}));
    // The file was written while the tab was already in sight, so the tab is left and chosen again
    // to make it read the list anew.
    selectTab(0);
    selectTab(2);
    EXPECT_TRUE(followed()->noFavorImgView()->isHidden());
    ASSERT_EQ(followed()->tableView()->numberOfRowsInSection(0), 2);
    auto second = std::dynamic_pointer_cast<QVLiveFavorTableViewCell>(
        followed()->tableView()->cellForRowAtIndexPath({0, 1}));
    EXPECT_EQ(second->titleLabel()->text(), "音乐时光");

    ASSERT_TRUE(ui::TableDriver::tapRow(followed()->tableView(), {0, 1}));
    ASSERT_TRUE(loop.settle());
    auto detail = std::dynamic_pointer_cast<QVLiveDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->detailType(), QVLiveDetailViewController::kFromFollowed);
    // The node's schedule id, 73, is handed on as the detail's programId.
    EXPECT_EQ(detail->program()->programId, "73");
}

// The bar under the schedule's and the hot tab's table follows the table's
// frame: set by hand, or grown and shrunk with the tab's view.
TEST_F(ProgrammeTabsTest, TheBarKeepsRightBelowTheTableWhateverItsFrame) {
    open();
    selectTab(1);
    struct Tab {
        const char* name;
        std::shared_ptr<ui::ViewController> screen;
        std::shared_ptr<ui::TableView> table;
        std::shared_ptr<ui::View> bar;
    };
    const std::vector<Tab> tabs = {{"schedule", schedule(), schedule()->tableView(), schedule()->toolbarView()},
                                   {"hot", hot(), hot()->tableView(), hot()->toolbarView()}};
    for (const auto& tab : tabs) {
        // Taken before any change, so the sums below still count from the first height.
        const ui::Rect view = tab.screen->view()->bounds();
        EXPECT_EQ(tab.bar->frame(), ui::Rect(0, view.size.height - 38, view.size.width, 38)) << tab.name;

        ui::Rect shorter = tab.table->frame();
        shorter.size.height -= 100;
        // The table's lower edge moves up by 100 and the bar must follow, although the view keeps
        // its size; the gap opens below the bar.
        tab.table->setFrame(shorter);
        EXPECT_EQ(tab.bar->frame(), ui::Rect(0, shorter.maxY(), view.size.width, 38)) << tab.name;

        // Puts the table back to its full height, so that growing the view starts from the usual
        // layout.
        tab.table->setFrame(ui::Rect(0, 0, view.size.width, view.size.height - 38));
        ui::Rect taller = tab.screen->view()->frame();
        taller.size.height += 60;
        tab.screen->view()->setFrame(taller);
        // The table takes up all of the growth while the bar stays 38 high: a view of 500 grown to
        // 560 gives a table of 522, with the bar at 522.
        EXPECT_EQ(tab.table->frame().size.height, view.size.height + 60 - 38) << tab.name;
        EXPECT_EQ(tab.bar->frame(), ui::Rect(0, view.size.height + 60 - 38, view.size.width, 38)) << tab.name;
    }
}

TEST_F(ProgrammeTabsTest, TheBackButtonDismissesTheTabs) {
    open();
    main->backBtnClicked(*main->titleBarView()->backButton());
    // The dismissal is given virtual time to run before the presenter is asked.
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ProgrammeTabsTest, HotAndFollowedRowsSpanTheScreenOnWiderPhones) {
    for (const auto& profile : {ui::DeviceProfile::iPhone47Inch(), ui::DeviceProfile::iPhone55Inch()}) {
        // In force until the end of the turn; it must come before the cells, whose frames already
        // fit the screen width when they are created.
        ui::ScopedDeviceProfile wide(profile);
        const double width = profile.screenSize.width;
        auto hot = QVHotListTableViewCell::create();
        // From x = 150 to the right edge: 225 points on a screen 375 wide, 264 on one 414 wide.
        EXPECT_EQ(hot->titleLabel()->frame(), ui::Rect(150, 22, width - 150, 20)) << width;
        auto followed = QVLiveFavorTableViewCell::create();
        EXPECT_EQ(followed->titleLabel()->frame(), ui::Rect(150, 22, width - 150, 20)) << width;
        // The row's image views are sifted by their picture, so the check does not rest on their
        // order.
        std::vector<std::shared_ptr<ui::ImageView>> icons;
        for (const auto& view : ui::query::findAll<ui::ImageView>(followed->contentView())) {
            if (view->image() == ui::Image::imageNamed("live_icon_tv_favorites")) icons.push_back(view);
        }
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0]->frame(), ui::Rect(width - 30, 0, 16, 25)) << width;
    }
}
