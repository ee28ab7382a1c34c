// The power-grid information channels: the channel list of the old web
// service on the grid server, one news list per channel, the pager's tap
// and swipe matching, a view loaded again, back, and the visit record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/ScreenTable.h"
#include "app/news/screens/NewsListView.h"
#include "app/storage/GlobalStatus.h"
#include "app/utilities/electricity/ElectricityScreens.h"
#include "app/utilities/electricity/channels/GridInforViewController.h"
#include "app/utilities/electricity/grid/GridChannel.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

// Presents a channel pager over a plain home screen, drives it by taps, scroll offsets or direct
// channel switches, then compares its state with the requests the local server logged. The channel
// call goes out when the view loads, so a test wanting its own channel list must set the "/Json"
// route before opening the screen. Timed work moves on only as the test runs or advances the loop,
// hence the wait between an action and its checks. The entered grid channel and the screen table
// outlive a test and are reset in teardown.
constexpr const char* kRegularNewsPath = "/news/main/RegularNewsList";

class GridInforTest : public electricity_test::ElectricityTest {
protected:
    // Resets the state held outside the fixture before the base teardown runs, so that the next
    // test starts with the grid channel not entered and no screens left registered by this one.
    void TearDown() override {
        GlobalStatus::reset();
        ScreenTable::resetForTesting();
        ElectricityTest::TearDown();
    }

    // The screen made by name and presented over a plain screen with the
    // grid channel entered, its channels and first page in.
    std::shared_ptr<GridInforViewController> openGrid() {
        home = ui::ViewController::create();
        window->setRootViewController(home);
        EXPECT_TRUE(loop.settle());
        // Has to come before makeScreen, which finds the screen by its class name.
        registerElectricityScreens();
        // Entered before the screen is made, because the channel call sent on loading is expected
        // at the grid host.
        GlobalStatus::enterGridChannel();
        // The cast gives null both when the name makes no screen and when it makes one of another
        // class.
        auto screen = std::dynamic_pointer_cast<GridInforViewController>(
            ScreenTable::makeScreen(GridInforViewController::kClassName, {}));
        EXPECT_TRUE(screen);
        // An ASSERT cannot be used in a function that returns a value, so null is handed back and
        // the callers stop on their own ASSERT_TRUE(screen).
        if (!screen) return nullptr;
        home->presentViewController(screen, ui::Animated::No);
        // A first news request shows that the channel list has arrived and its first page has
        // started loading. With an empty list this wait would fail, so the failure cases open the
        // screen themselves.
        EXPECT_TRUE(loop.runUntil([&] { return !requestsFor(kRegularNewsPath).empty(); }));
        loop.advance(1);
        settleWithPictures();
        return screen;
    }

    // Keeps one entry per request, in order and with repeats, so comparing the whole vector also
    // shows that a page was not fetched twice.
    std::vector<std::string> askedNewsChannels() const {
        std::vector<std::string> channels;
        for (const auto& query : queriesFor(kRegularNewsPath)) channels.push_back(query.get("channelid").description());
        return channels;
    }

    // The button for the tag must exist, as it is dereferenced unchecked. A button without a
    // normal title colour gives the clear colour, which matches neither of the two colours the
    // tests expect.
    static ui::Color titleColour(const GridInforViewController& screen, long tag) {
        return screen.channelButton(tag)->titleColorForState(ui::ControlState::Normal).value_or(ui::Color::clearColor());
    }

    // Held by the fixture so that the presenting screen outlives openGrid() and the back test can
    // ask it whether something is still presented.
    std::shared_ptr<ui::ViewController> home;
};

TEST_F(GridInforTest, TheChannelCallReachesTheGridServerAndOnlyTheFirstOfThreePagesFetches) {
    auto screen = openGrid();
    ASSERT_TRUE(screen);
    const auto calls = requestsFor("/Json");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "POST");
    EXPECT_EQ(calls[0].role, "host.grid");
    // The path "/Json" does not tell which call was made; the method name travels in the body.
    EXPECT_NE(calls[0].body.find("method=GetNewsChannelList"), std::string::npos) << calls[0].body;

    ASSERT_EQ(screen->channelsListArray().size(), 3u);
    for (long i = 0; i < 3; ++i) {
        // Button tags start at 11 while pages count from 0: page 0 belongs to tag 11 and page 2 to
        // tag 13.
        auto button = screen->channelButton(11 + i);
        ASSERT_TRUE(button) << i;
        // Buttons stand edge to edge, 73 wide, at x = 0, 73 and 146.
        EXPECT_EQ(button->frame(), ui::Rect(73.0 * static_cast<double>(i), 4, 73, 28));
        EXPECT_EQ(screen->pageAt(static_cast<std::size_t>(i))->publicTag(), NewsListView::kGridChannel);
    }
    EXPECT_EQ(titleColour(*screen, 11), ui::Color::rgb255(77, 188, 230));
    EXPECT_EQ(titleColour(*screen, 12), ui::Color::rgb255(102, 102, 102));
    EXPECT_EQ(titleColour(*screen, 13), ui::Color::rgb255(102, 102, 102));
    // The underline sits right below the first button, whose bottom edge is at 4 + 28 = 32, and is
    // as wide as the button.
    EXPECT_EQ(screen->buttonBackground()->frame(), ui::Rect(0, 32, 73, 2));
    EXPECT_EQ(screen->newsListView(), screen->pageAt(0));
    // Three pages exist by now, yet a single channel has been asked for; the others fetch when
    // they are shown.
    EXPECT_EQ(askedNewsChannels(), (std::vector<std::string>{"101"}));
    EXPECT_FALSE(screen->orderBtn()->isHidden());
    EXPECT_TRUE(render::snapshotScreen("electricity_grid_information", goldenOptions()));

    // The load sent this screen's visit record (number 18).
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor("/api/statistic/home/writelog").empty(); }));
    EXPECT_EQ(visitScreenNumbers(), std::vector<std::string>{"18"});
}

TEST_F(GridInforTest, AFailedChannelCallOrAReplyWithoutChannelsLeavesTheBarEmptyAndIsNotRepeated) {
    struct FailureCase {
        const char* name;
        backend::Reply reply;
    };
    // Three different failures that must end alike: an error code in the reply, a good reply with
    // an empty list, and an HTTP 500.
    const std::vector<FailureCase> cases = {
        {"refused", backend::Reply::html(R"({"errorCode": 1, "errorMessage": "维护中"})")},
        {"no channels", backend::Reply::html(R"({"errorCode": 0, "list": []})")},
        {"server error", backend::Reply::text("down", 500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Log and routes are emptied per case, so that the count of one "/Json" request below
        // belongs to this case and the previous reply no longer answers.
        server.clearLog();
        server.clearRoutes();
        server.route("host.grid", "POST", "/Json", c.reply);
        home = ui::ViewController::create();
        window->setRootViewController(home);
        ASSERT_TRUE(loop.settle());
        GlobalStatus::enterGridChannel();
        auto screen = GridInforViewController::create();
        home->presentViewController(screen, ui::Animated::No);
        ASSERT_TRUE(loop.runUntil([&] { return !requestsFor("/Json").empty(); }));
        // Gives a repeated call or an alert a full second to turn up before the checks that there
        // is none.
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
        EXPECT_TRUE(screen->channelsListArray().empty());
        EXPECT_FALSE(screen->channelButton(11));
        EXPECT_TRUE(screen->buttonBackground()->isHidden());
        EXPECT_EQ(requestsFor("/Json").size(), 1u);
        EXPECT_TRUE(requestsFor(kRegularNewsPath).empty());
        EXPECT_TRUE(ui::ModalStack::shared().items().empty());
    }
}

TEST_F(GridInforTest, ATapMovesUnderlineAndPageAndASwipeToARepeatedTitleHighlightsItsFirstButton) {
    auto screen = openGrid();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->channelButton(12)));
    // Pages are 320 wide, so tag 12, the second page, lies at x = 320.
    EXPECT_EQ(screen->myScrollView()->contentOffset().x, 320) << "the page shows at once";
    // The underline gets a tenth of a second to arrive, unlike the page, which is checked before
    // the clock moves. It ends at (12 - 11) * 73 = 73.
    loop.advance(0.1);
    EXPECT_EQ(screen->buttonBackground()->frame(), ui::Rect(73, 32, 73, 2));
    settleWithPictures();
    EXPECT_EQ(screen->curChannelId(), 12);
    EXPECT_EQ(askedNewsChannels(), (std::vector<std::string>{"101", "102"}));
    EXPECT_EQ(titleColour(*screen, 11), ui::Color::rgb255(102, 102, 102));

    // Setting the offset stands in for a swipe: no button is touched, so the screen must work out
    // the channel from the page it lands on.
    screen->myScrollView()->setContentOffset({0, 0});
    settleWithPictures();
    EXPECT_EQ(screen->curChannelId(), 11) << "swiping back highlights the first";
    EXPECT_EQ(titleColour(*screen, 11), ui::Color::rgb255(77, 188, 230));

    // Channels 2 and 3 share the title "用电服务": page 3 highlights button 2.
    screen->myScrollView()->setContentOffset({640, 0});
    settleWithPictures();
    EXPECT_EQ(screen->curChannelId(), 12);
    // Pages are counted from 1 here, so 2 means pageAt(1). The scroll view stands at the third
    // page (640 / 320 = 2, counted from 0), but the current page follows the button matched by
    // title.
    EXPECT_EQ(screen->currentPage(), 2);
    EXPECT_EQ(titleColour(*screen, 13), ui::Color::rgb255(102, 102, 102));
    EXPECT_EQ(screen->newsListView(), screen->pageAt(1));
}

TEST_F(GridInforTest, SwitchingAChannelSetsTheEndArrowsByItsTag) {
    // Six buttons take 6 * 73 = 438 points, more than the 320 of a page, so the bar has something
    // to scroll and the arrows come into play.
    server.route("host.grid", "POST", "/Json",
                 backend::Reply::html(R"({"errorCode": 0, "errorMessage": "", "list": [)"
                                      R"({"channelId": "101", "title": "一"}, {"channelId": "102", "title": "二"},)"
                                      R"({"channelId": "103", "title": "三"}, {"channelId": "104", "title": "四"},)"
                                      R"({"channelId": "105", "title": "五"}, {"channelId": "106", "title": "六"}]})"));
    auto screen = openGrid();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->channelsListArray().size(), 6u);
    auto& left = *screen->leftImage();
    auto& right = *screen->rightImage();
    EXPECT_TRUE(left.isHidden());
    EXPECT_FALSE(right.isHidden());

    // Each step: the arrows set beforehand, the tag switched to, then the
    // bar's offset and the arrows.
    struct Step {
        const char* what;
        bool leftBefore, rightBefore;
        long tag;
        double barX;
        bool leftShown, rightShown;
    };
    // The order matters, since the bar's offset carries over from step to step. Tag 15 moves it
    // from 0 to 73 and the later steps start there, which is why tag 12 shows the right arrow in
    // the first step but the left one after tag 11.
    const Step steps[] = {
        {"12 at the start: right only", true, true, 12, 0, false, true},
        {"13 at the start: left as it was", true, false, 13, 0, true, false},
        {"14 at the start: left as it was", false, true, 14, 0, false, true},
        {"15: left only, the bar one button on", false, true, 15, 73, true, false},
        {"11: right only, the bar stays", true, false, 11, 73, false, true},
        {"12 past the start: left only", false, true, 12, 73, true, false},
        {"13 past the start: left only", false, true, 13, 73, true, false},
        {"14 past the start: left only", false, true, 14, 73, true, false},
        {"16: left as it was", false, true, 16, 73, false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // The arrows are forced to a known state first, so that "set by the switch" can be told
        // from "left as it was". Tag 13 at the start keeps left only, and tag 14 keeps right only,
        // just as they were given.
        left.setHidden(!step.leftBefore);
        right.setHidden(!step.rightBefore);
        auto button = screen->channelButton(step.tag);
        ASSERT_TRUE(button);
        screen->switchChannel(*button);
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(screen->curChannelId(), step.tag);
        EXPECT_EQ(screen->upScrollView()->contentOffset().x, step.barX);
        EXPECT_EQ(!left.isHidden(), step.leftShown);
        EXPECT_EQ(!right.isHidden(), step.rightShown);
    }
}

TEST_F(GridInforTest, TheNinetiethChannelShowsTheSubjectsOnTheLastPageWithoutThePageButtons) {
    std::string list;
    // Ids run from 101 to 190 and the titles are all different, so matching by title cannot land
    // on an earlier button.
    for (int i = 1; i <= 90; ++i) {
        if (!list.empty()) list += ",";
        list += R"({"channelId": ")" + std::to_string(100 + i) + R"(", "title": "频道)" + std::to_string(i) + R"("})";
    }
    server.route("host.grid", "POST", "/Json",
                 backend::Reply::html(R"({"errorCode": 0, "errorMessage": "", "list": [)" + list + "]}"));
    auto screen = openGrid();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->channelsListArray().size(), 90u);
    EXPECT_FALSE(screen->orderBtn()->isHidden());
    EXPECT_FALSE(screen->refreshBtn()->isHidden());

    // By the rule of 11 plus the page index, the 90th channel has tag 11 + 89 = 100 and its page
    // is pageAt(89).
    auto subjects = screen->channelButton(ChannelPagerViewController::kLastPageTag);
    ASSERT_TRUE(subjects);
    screen->switchChannel(*subjects);
    loop.advance(1);
    settleWithPictures();
    EXPECT_TRUE(screen->orderBtn()->isHidden());
    EXPECT_TRUE(screen->refreshBtn()->isHidden());
    EXPECT_EQ(screen->newsListView(), screen->pageAt(89));
    // The list still holds just the first page's request: the id 190 given for the last channel is
    // not asked for, and the subjects call takes its place.
    EXPECT_EQ(askedNewsChannels(), (std::vector<std::string>{"101"})) << "no channel news for the subjects";
    EXPECT_EQ(requestsFor("/news/main/subjectnewslist").size(), 1u) << "the last page loads the subjects";

    // Going back to an ordinary channel must bring both page buttons back and fetch that channel's
    // news as usual.
    screen->switchChannel(*screen->channelButton(12));
    loop.advance(1);
    settleWithPictures();
    EXPECT_FALSE(screen->orderBtn()->isHidden());
    EXPECT_FALSE(screen->refreshBtn()->isHidden());
    EXPECT_EQ(askedNewsChannels(), (std::vector<std::string>{"101", "102"}));
}

TEST_F(GridInforTest, AViewLoadedAgainLaysTheKnownChannelsOutAfterATenthOfASecondWithoutACall) {
    auto screen = openGrid();
    ASSERT_TRUE(screen);
    auto firstPage = screen->newsListView();
    // The screen is taken off display first, so that the memory warning can drop its view; the
    // shared pointer keeps the screen itself alive.
    screen->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    screen->didReceiveMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    EXPECT_TRUE(screen->channelsListArray().empty());

    // Asking for the view loads it again. The channel list was empty just before, and the buttons
    // appear only once the delay has run.
    ASSERT_TRUE(screen->view());
    EXPECT_FALSE(screen->channelButton(11)) << "nothing is laid out at once";
    loop.advance(0.1);
    ASSERT_TRUE(screen->channelButton(13));
    EXPECT_EQ(screen->channelsListArray().size(), 3u);
    EXPECT_EQ(screen->newsListView(), firstPage) << "the current page is kept";
    settleWithPictures();
    // Still the one call made by openGrid(): the second layout uses channels the screen already
    // knew.
    EXPECT_EQ(requestsFor("/Json").size(), 1u);
}

TEST_F(GridInforTest, BackLeavesTheGridChannelThenPostsStopTwoAndDismisses) {
    auto screen = openGrid();
    ASSERT_TRUE(screen);
    std::vector<bool> enteredAtStop;
    // Reads the channel state at the moment the notification is posted. Checking it after the tap
    // could not show whether the channel was left before or after the post.
    auto token = fnd::NotificationCenter::defaultCenter().addObserverForName(
        GridChannel::kStopNotification, nullptr,
        [&](const fnd::Notification&) { enteredAtStop.push_back(GlobalStatus::stayInGridChannel()); });
    fnd::testing::NotificationRecorder stops(GridChannel::kStopNotification);
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(screen->view(), "backButton")));
    loop.advance(1);
    // The block refers to a local vector, so the observer must be gone before the test returns.
    fnd::NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_EQ(stops.count(), 1u);
    EXPECT_EQ(stops.records()[0].notification.userInfo.get(GridChannel::kKey), base::Value("2"));
    // A single false proves both the order, left first and then posted, and that the stop was
    // posted once.
    EXPECT_EQ(enteredAtStop, std::vector<bool>{false});
    EXPECT_FALSE(home->presentedViewController());
}

}  // namespace
