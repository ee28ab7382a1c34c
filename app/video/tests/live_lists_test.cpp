// The live module's entry: the television and radio channel lists.

#include <gtest/gtest.h>

#include "app/video/screens/Live_ListCustomCell.h"
#include "app/video/live/PZLiveDetailViewController.h"
#include "app/video/screens/PZLiveMainViewController.h"
#include "app/kit/frame/QVTitleBarView.h"
#include "app/video/tests/video_fixture.h"
#include "platform/render/Renderer.h"
#include "platform/render/TreeDump.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Runs the live module against the test server and checks what its two channel lists show, how its
// buttons and pager switch between them, what choosing a channel does and how the module closes.
// open() builds the screen and fills root, screen and navigation, which are null until then, so
// each test calls it before using them. The requests follow from opening, so a test that wants
// other replies routes them first. Replies and animations come only while the loop is driven,
// hence the waits on a condition and the moves of the clock before the checks.
class LiveListsTest : public video_test::VideoTest {
protected:
    // The module as the home page opens it: the root of a navigation
    // controller with its bar hidden, presented.
    void open() {
        root = ui::ViewController::create();
        window->setRootViewController(root);
        // Made by name through the screen table, so the table's entry is tested too. The cast
        // gives null if the table makes nothing or a screen of another class.
        screen = std::dynamic_pointer_cast<PZLiveMainViewController>(ScreenTable::makeScreen("PZLiveMainViewController"));
        // A fatal assertion can stand only in a function that returns void, which is why open()
        // has no result.
        ASSERT_TRUE(screen);
        navigation = ui::NavigationController::create(screen);
        navigation->setNavigationBarHidden(true);
        root->presentViewController(navigation, ui::Animated::No);
    }

    // Drives the loop until both lists hold two rows, the number in the fixture's own replies. The
    // result tells whether that came about, so callers assert on it; a test that routes other
    // replies has to wait on something else.
    bool bothListsLoaded() {
        return loop.runUntil([&] {
            return screen->videoView()->listArray().size() == 2 && screen->audioView()->listArray().size() == 2;
        });
    }

    // Lets queued work, such as a table's reload, finish before asking for the row. The cast gives
    // null for a cell of another class, so a test that doubts the row asserts on the result before
    // using it.
    std::shared_ptr<Live_ListCustomCell> cell(const std::shared_ptr<LiveChannelListView>& list, long row) {
        loop.runUntilIdle();
        return std::dynamic_pointer_cast<Live_ListCustomCell>(list->listTableView()->cellForRowAtIndexPath({0, row}));
    }

    // Gives the query of each request to /Json in the order the server recorded them. Requests for
    // other paths are left out, and one without a query counts as an empty text.
    std::vector<std::string> requestedTypes() const {
        std::vector<std::string> types;
        for (const auto& request : server.requests()) {
            if (request.path() == "/Json") types.push_back(std::string(request.query().value_or("")));
        }
        return types;
    }

    // Presents the navigation controller, so its presentedViewController turns null once the
    // module is dismissed.
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<PZLiveMainViewController> screen;
    // Its top view controller is the detail screen after a channel has been chosen.
    std::shared_ptr<ui::NavigationController> navigation;
};

}  // namespace

TEST_F(LiveListsTest, BothListsLoadOnceWithTheirRowsFromTheLivePayReplies) {
    open();
    // Checked before the test drives the loop, so no reply can have been handled yet.
    EXPECT_FALSE(screen->videoView()->publicProgress()->isHidden()) << "the television list shows it is loading";
    ASSERT_TRUE(bothListsLoaded());
    loop.advance(0.5);
    EXPECT_TRUE(screen->videoView()->publicProgress()->isHidden());

    auto types = requestedTypes();
    // The two requests may reach the server in either order. Comparing the whole sorted list also
    // catches a list that asks twice.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<std::string>{"method=livePay&type=1", "method=livePay&type=2"}));

    const auto tv = cell(screen->videoView(), 0);
    EXPECT_EQ(tv->titleLabel()->text(), "正在直播：新闻联播");
    EXPECT_EQ(tv->timeLabel()->text(), "播放时间：19:00 - 19:30");
    EXPECT_TRUE(tv->reuseIdentifier().empty()) << "rows are made with plain init, so none is handed to another row";
    const auto radio = cell(screen->audioView(), 1);
    EXPECT_EQ(radio->titleLabel()->text(), "正在直播：路况直播");
    EXPECT_EQ(radio->liveMarkImage()->image(), ui::Image::imageNamed("Live_VideoMark_Image.png"))
        << "both lists show the same mark";
    EXPECT_EQ(tv->liveMarkImage()->image(), radio->liveMarkImage()->image());
    EXPECT_EQ(screen->videoView()->listTableView()->rectForRowAtIndexPath({0, 1}).size.height, 70);
    // The casts bring both lists to their common base, since the elements of a braced list in a
    // range-for must have one type.
    for (const auto& list : {std::static_pointer_cast<LiveChannelListView>(screen->videoView()),
                             std::static_pointer_cast<LiveChannelListView>(screen->audioView())}) {
        EXPECT_EQ(list->listTableView()->separatorStyle(), ui::SeparatorStyle::SingleLine) << "the lines are kept";
        EXPECT_EQ(list->listTableView()->separatorColor(), ui::Color::clearColor()) << "and drawn clear";
    }
}

TEST_F(LiveListsTest, AFailedOrEmptyReplyLeavesTheListEmptyAndTheIndicatorHidden) {
    // Two ways to get no rows: television gets status 500 with a body that is no JSON, radio gets
    // valid JSON with errorCode 0 but no "list".
    server.route("host.new", "GET", "/Json?method=livePay&type=1", backend::Reply{.status = 500, .body = "oops"});
    server.route("host.new", "GET", "/Json?method=livePay&type=2",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":""})"));
    open();
    // The lists stay empty here, so the wait is for the two requests instead; settle() then lets
    // the replies be handled.
    ASSERT_TRUE(loop.runUntil([&] { return server.requests().size() == 2; }));
    loop.settle();
    loop.advance(0.5);
    EXPECT_TRUE(screen->videoView()->publicProgress()->isHidden());
    EXPECT_TRUE(screen->videoView()->listArray().empty());
    EXPECT_TRUE(screen->audioView()->listArray().empty());
    EXPECT_TRUE(ui::AlertDriver::visible().empty()) << "a failed load shows nothing";
}

TEST_F(LiveListsTest, ARowThatIsNoChannelIsPassedOverAndMissingValuesShowAsNothing) {
    // Of the four entries the text "stray" and the number 7 are dropped. The two objects keep
    // their order, so the second entry becomes row 0 and the fourth row 1.
    server.route("host.new", "GET", "/Json?method=livePay&type=1",
                 backend::Reply::json(R"({"list":["stray",{"title":"都市频道","livename":"午间新闻"},7,)"
                                      R"({"title":"新闻频道","livename":null,"startTime":1900,"endTime":[]}]})"));
    open();
    ASSERT_TRUE(loop.runUntil([&] { return !screen->videoView()->listArray().empty(); }));
    loop.settle();
    ASSERT_EQ(screen->videoView()->listArray().size(), 2u);
    const auto row = cell(screen->videoView(), 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->text(), "正在直播：午间新闻");
    EXPECT_EQ(row->timeLabel()->text(), "播放时间： - ") << "no \"(null)\" for times the row lacks";
    // A null, a number and a list in place of texts.
    const auto odd = cell(screen->videoView(), 1);
    ASSERT_TRUE(odd);
    // The heading is built from livename, not title, so a null livename leaves only the prefix.
    // The number 1900 is written as its digits, and the empty list gives nothing.
    EXPECT_EQ(odd->titleLabel()->text(), "正在直播：");
    EXPECT_EQ(odd->timeLabel()->text(), "播放时间：1900 - ");
}

TEST_F(LiveListsTest, TheButtonsSwitchThePagesAndTheSelectedOneDoesNothing) {
    open();
    const auto bar = screen->channelBgImage();
    EXPECT_TRUE(screen->videoButton()->isSelected());
    EXPECT_EQ(screen->selectButton(), screen->videoButton());

    // The pager left off a page edge shows whether a tap on the selected
    // button scrolls: it must not.
    screen->scrollView()->setContentOffset({5, 0});
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->videoButton()));
    loop.advance(1);
    EXPECT_EQ(screen->scrollView()->contentOffset().x, 5);
    EXPECT_TRUE(screen->videoButton()->isSelected());
    EXPECT_EQ(bar->image(), ui::Image::imageNamed("Live_chanelBg_Image.png"));

    ASSERT_TRUE(ui::TouchDriver::tap(*screen->audioButton()));
    // A second is enough for the animated scroll to come to rest; 320 is the width of one page.
    loop.advance(1);
    EXPECT_EQ(screen->scrollView()->contentOffset().x, 320);
    EXPECT_TRUE(screen->audioButton()->isSelected());
    EXPECT_FALSE(screen->videoButton()->isSelected());
    EXPECT_EQ(bar->image(), ui::Image::imageNamed("Live_chanelBg_ImageON.png"));

    ASSERT_TRUE(ui::TouchDriver::tap(*screen->videoButton()));
    loop.advance(1);
    EXPECT_EQ(screen->scrollView()->contentOffset().x, 0);
    EXPECT_EQ(bar->image(), ui::Image::imageNamed("Live_chanelBg_Image.png"));
}

TEST_F(LiveListsTest, ASwipeRestingBelowTenPointsIsTelevisionAndFromTenRadio) {
    open();
    const auto pager = screen->scrollView();
    // The handler is called by hand at both sides of the limit: 10 selects radio, 9 goes back to
    // television.
    pager->setContentOffset({10, 0});
    screen->scrollViewDidEndDecelerating(*pager);
    EXPECT_EQ(screen->selectButton(), screen->audioButton());
    pager->setContentOffset({9, 0});
    screen->scrollViewDidEndDecelerating(*pager);
    EXPECT_EQ(screen->selectButton(), screen->videoButton());

    ui::ScrollDriver::swipe(pager, {800, 0});
    loop.advance(2);
    EXPECT_EQ(pager->contentOffset().x, 320);
    EXPECT_EQ(screen->selectButton(), screen->audioButton()) << "a real swipe to the second page";
}

TEST_F(LiveListsTest, AChannelOpensItsDetailWithItsRecordAndAnAnalyticsEvent) {
    open();
    ASSERT_TRUE(bothListsLoaded());
    const struct {
        bool radio;
        long row;
        std::string title;
        std::int64_t type;
        std::string label;
    } cases[] = {{false, 1, "都市频道", PZLiveChannelModel::kTelevision, "电视直播"},
                 {true, 0, "新闻广播", PZLiveChannelModel::kRadio, "广播直播"}};
    for (const auto& c : cases) {
        // Drops what the previous case recorded, or the second round would count two events.
        sdk::AppAnalytics::resetForTesting();
        const std::shared_ptr<LiveChannelListView> list =
            c.radio ? std::static_pointer_cast<LiveChannelListView>(screen->audioView()) : screen->videoView();
        // Called directly instead of tapping, because the radio list lies on the page that is
        // scrolled out of sight.
        list->didSelectRowAtIndexPath(*list->listTableView(), {0, c.row});
        loop.advance(1);
        auto detail = std::dynamic_pointer_cast<PZLiveDetailViewController>(navigation->topViewController());
        ASSERT_TRUE(detail);
        const auto model = detail->channelModel();
        ASSERT_TRUE(model);
        EXPECT_EQ(model->title, c.title);
        EXPECT_EQ(model->type, c.type);
        // The page views of the two screens are recorded too; the event is the one of its kind.
        std::vector<sdk::AppAnalytics::Record> events;
        for (const auto& record : sdk::AppAnalytics::records()) {
            if (record.kind == "event") events.push_back(record);
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.title);
        EXPECT_EQ(events[0].label, c.label);
        EXPECT_EQ(events[0].category, "");
        // Returns to the lists, so the next case cannot mistake this detail screen for its own.
        navigation->popViewControllerAnimated(ui::Animated::No);
    }
}

TEST_F(LiveListsTest, BackDismissesTheModule) {
    open();
    screen->backBtnClicked(*screen->videoButton());
    loop.advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(LiveListsTest, TheTelevisionListLooksRight) {
    open();
    ASSERT_TRUE(bothListsLoaded());
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "QuviMarsk") << "the base screen's title stays";
    const auto first = cell(screen->videoView(), 0);
    // The placeholder stands in the cell until the channel's picture replaces it, so a different
    // image means the picture has arrived.
    ASSERT_TRUE(loop.runUntil([&] {
        return first->liveImageView()->image() != ui::Image::imageNamed("Program_Image_BackImage.png");
    })) << "the channel pictures load";
    // The second row is in the snapshot too, so its picture has to be there before the comparison
    // with the stored image. The cell is looked up afresh on each pass.
    loop.runUntil([&] {
        const auto second = cell(screen->videoView(), 1);
        return second->liveImageView()->image() != ui::Image::imageNamed("Program_Image_BackImage.png");
    });
    loop.advance(1);
    auto result = render::snapshotScreen("live_television_list", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}
