// The electricity information screen: the channel pager over the grid
// server's news channels with one water information list per channel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/news/Channel.h"
#include "app/utilities/electricity/tests/outlet_test_support.h"
#include "app/utilities/water/DianliInforViewController.h"
#include "app/utilities/water/ShuiWuInforListView.h"
#include "app/utilities/water/WaterScreens.h"
#include "app/utilities/water/tests/water_fixture.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

// Each page asks here for its own items, so the requests on this path show which pages have
// loaded.
constexpr const char* kInforNewsPath = "/serviceapi/wateraffairs/news";

// A channel reply with `count` channels (ids from 41) under "data", and
// the given error code.
std::string newsChannels(int count, const std::string& errorCode = "0") {
    std::string data;
    // With a count of 2 this gives ids 41 and 42 named 频道1 and 频道2. A comma goes in before each
    // element but the first; a count of 0 leaves an empty array.
    for (int i = 0; i < count; ++i) {
        if (!data.empty()) data += ",";
        data += R"({"channel_id": )" + std::to_string(41 + i) + R"(, "channel_name": "频道)" + std::to_string(i + 1) +
                R"("})";
    }
    // The error code is pasted in as raw JSON, so the caller picks its type: "1" makes a number,
    // while R"("1")" makes a text.
    return R"({"errorCode": )" + errorCode + R"(, "errorMessage": "", "data": [)" + data + "]}";
}

// Tests that set no "/Json" route get the fixture's usual three channels, whose first id is 31. A
// test that wants other channels must set its route before openScreen().
class DianliInforTest : public water_test::WaterScreenTest {
protected:
    // The screen made by name and presented, its channels answered.
    std::shared_ptr<DianliInforViewController> openScreen() {
        // Every channel gets the same single item. One row is enough to show that a page which
        // already has rows does not ask again.
        server.route("host.old", "POST", kInforNewsPath,
                     backend::Reply::json(R"({"errorCode": "0", "errorMsg": "", "list": [
                         {"newsId": "1", "title": "夏季用电高峰提示", "content": "请错峰用电。", "date": "2014-06-01"}]})"));
        showHome();
        // The screen is made from its class name, so the names have to be registered before
        // makeScreen() is called.
        registerWaterScreens();
        auto screen = std::dynamic_pointer_cast<DianliInforViewController>(
            ScreenTable::makeScreen(DianliInforViewController::kClassName, {}));
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is recorded
        // here and null goes back for the test's own ASSERT to stop on.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        home->presentViewController(screen, ui::Animated::No);
        finish();
        return screen;
    }

    // Lists the channel ids in the order they were asked for, repeats included, so a test can see
    // both which pages loaded and which loaded twice.
    std::vector<std::string> askedChannels() const {
        std::vector<std::string> channels;
        for (const auto& form : outlet_test::formsOf(requestsFor(kInforNewsPath))) {
            channels.push_back(form.get("channelId").stringValue());
        }
        return channels;
    }

    // A button without a colour for the normal state reads as clear, which equals neither the
    // highlight nor black, so the comparison fails. The button for the tag must exist; tags start
    // at 11.
    static ui::Color titleColour(const DianliInforViewController& screen, long tag) {
        return screen.channelButton(tag)->titleColorForState(ui::ControlState::Normal).value_or(ui::Color::clearColor());
    }
};

TEST_F(DianliInforTest, ThreeChannelsGiveThreeButtonsTheFirstHighlightedAndOnlyTheFirstPageAsked) {
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    const auto channels = queriesFor("/Json");
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].get("method").description(), "GetElectricityInforChannels");
    EXPECT_EQ(screen->channelsLocalArray().size(), 3u);

    ASSERT_EQ(screen->channelsListArray().size(), 3u);
    // Tags 11, 12 and 13 sit at x = 0, 73 and 146 in the bar, and their pages at x = 0, 320 and
    // 640 in the scroll view.
    for (long i = 0; i < 3; ++i) {
        auto button = screen->channelButton(11 + i);
        ASSERT_TRUE(button) << i;
        EXPECT_EQ(button->frame(), ui::Rect(73.0 * static_cast<double>(i), 0, 73, 38));
        EXPECT_EQ(screen->pageAt(static_cast<std::size_t>(i))->typeType(), "1");
        EXPECT_EQ(screen->pageAt(static_cast<std::size_t>(i))->frame().origin.x, 320.0 * static_cast<double>(i));
    }
    EXPECT_EQ(screen->channelButton(11)->currentTitle(), "停电公告");
    EXPECT_EQ(screen->channelButton(13)->currentTitle(), "电价政策");
    EXPECT_EQ(titleColour(*screen, 11), ui::Color::rgb255(77, 188, 230));
    EXPECT_EQ(titleColour(*screen, 12), ui::Color::blackColor());
    EXPECT_EQ(screen->newsListView(), screen->pageAt(0));
    // The other two pages exist already but stay unasked until they are shown.
    EXPECT_EQ(askedChannels(), (std::vector<std::string>{"31"}));
    EXPECT_FALSE(screen->buttonBackground()->isHidden());
    EXPECT_TRUE(screen->leftImage()->isHidden());
    EXPECT_TRUE(screen->rightImage()->isHidden()) << "all three buttons fit in the bar";
    EXPECT_TRUE(render::snapshotScreen("electricity_information_channels", goldenOptions()));
}

TEST_F(DianliInforTest, ATapShowsItsPageAtOnceSlidesTheUnderlineAndASwipeBackHighlightsTheFirst) {
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->channelButton(12)));
    // Checked before the clock moves, so the page change is not animated; the underline is the
    // part that takes time.
    EXPECT_EQ(screen->myScrollView()->contentOffset().x, 320) << "the page shows at once";
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(screen->curChannelId(), 12);
    // False while the underline slides and true again once its 0.1 seconds are over.
    EXPECT_FALSE(screen->boolNow());
    loop.advance(0.1);
    EXPECT_EQ(screen->buttonBackground()->frame(), ui::Rect(73, 36, 73, 2));
    EXPECT_TRUE(screen->boolNow());
    finish();
    EXPECT_EQ(askedChannels(), (std::vector<std::string>{"31", "32"}));
    EXPECT_EQ(titleColour(*screen, 11), ui::Color::blackColor());
    EXPECT_EQ(titleColour(*screen, 12), ui::Color::rgb255(77, 188, 230));

    // Setting the offset stands in for a swipe. The highlight and the underline have to follow the
    // page back without a tap on the bar.
    screen->myScrollView()->setContentOffset({0, 0});
    finish();
    EXPECT_EQ(screen->curChannelId(), 11);
    EXPECT_EQ(screen->currentPage(), 0);
    EXPECT_EQ(titleColour(*screen, 11), ui::Color::rgb255(77, 188, 230));
    EXPECT_EQ(titleColour(*screen, 12), ui::Color::blackColor());
    EXPECT_EQ(screen->buttonBackground()->frame().origin.x, 0);
    EXPECT_EQ(askedChannels(), (std::vector<std::string>{"31", "32"})) << "a page with rows asks nothing again";
}

TEST_F(DianliInforTest, AViewLoadedAgainAsksForTheChannelsAgainAndLaysOutNewPagesFromTheFirst) {
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->channelButton(12)));
    finish();
    // Holding the old page keeps it in memory, so no new page can be given its address and the
    // comparison below really tells old pages from new.
    const auto secondPage = screen->pageAt(1);
    ASSERT_EQ(screen->newsListView(), secondPage);

    // Covered by another screen, the screen's view goes at a memory warning.
    screen->presentViewController(ui::ViewController::create(), ui::Animated::No);
    finish();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    EXPECT_FALSE(screen->contentView());
    EXPECT_FALSE(screen->channelListView());
    // The buttons and pages go with the view. If they stayed, the second load would add its three
    // to the old ones.
    EXPECT_TRUE(screen->channelsListArray().empty());

    screen->dismissViewControllerAnimated(ui::Animated::No);
    finish();
    EXPECT_EQ(queriesFor("/Json").size(), 2u) << "the channels are asked for again";
    ASSERT_EQ(screen->channelsListArray().size(), 3u);
    EXPECT_EQ(screen->curChannelId(), 11);
    EXPECT_EQ(titleColour(*screen, 11), ui::Color::rgb255(77, 188, 230));
    EXPECT_EQ(screen->newsListView(), screen->pageAt(0));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(screen->pageAt(i), secondPage) << i;
        EXPECT_EQ(screen->pageAt(i)->frame().origin.x, 320.0 * static_cast<double>(i)) << i;
    }
    // The first "31" and the "32" come from before the unload. The rebuilt first page has no rows,
    // so it asks for "31" a second time.
    EXPECT_EQ(askedChannels(), (std::vector<std::string>{"31", "32", "31"})) << "the first page asks for its items";
}

TEST_F(DianliInforTest, SwipingSwitchesAmongTheFirstSixPagesOnlyAndTheBarFollows) {
    // Eight buttons of 73 points need 584, which is wider than the 320-point screen, hence the
    // right arrow.
    server.route("host.grid", "GET", "/Json", backend::Reply::json(newsChannels(8)));
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->channelsListArray().size(), 8u);
    EXPECT_FALSE(screen->rightImage()->isHidden()) << "eight buttons do not fit";

    // Offset 1920 is page index 6, past the last page a swipe can switch to, so the current page
    // and the highlight stay on the first.
    screen->myScrollView()->setContentOffset({320 * 6, 0});
    finish();
    EXPECT_EQ(screen->curChannelId(), 11) << "the seventh page leaves the bar";
    EXPECT_EQ(screen->currentPage(), 0);

    // Offset 1600 is page index 5: its button has tag 11 + 5 = 16 and its channel id is 41 + 5 =
    // 46.
    screen->myScrollView()->setContentOffset({320 * 5, 0});
    finish();
    EXPECT_EQ(screen->curChannelId(), 16);
    EXPECT_EQ(screen->currentPage(), 5);
    // Button 16 spans 365 to 438 in the bar's content, so an offset of 146 brings its right end to
    // 292.
    EXPECT_EQ(screen->upScrollView()->contentOffset().x, 146) << "the bar follows a button past its right end";
    EXPECT_EQ(askedChannels(), (std::vector<std::string>{"41", "46"}));
}

TEST_F(DianliInforTest, ASwipeHighlightsTheFirstButtonOfItsTitleAndATapAfterItStillShowsItsPage) {
    // Pages 0 and 2 share the title 甲. A swipe finds the button to highlight by title, so page 2
    // leads to button 11 and not to 13.
    server.route("host.grid", "GET", "/Json", backend::Reply::json(R"({"errorCode": 0, "data": [
        {"channel_id": 61, "channel_name": "甲"}, {"channel_id": 62, "channel_name": "乙"},
        {"channel_id": 63, "channel_name": "甲"}, {"channel_id": 64, "channel_name": "丙"}]})"));
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->channelsListArray().size(), 4u);

    // The third page's title is the highlighted first button's.
    screen->myScrollView()->setContentOffset({320 * 2, 0});
    finish();
    EXPECT_EQ(screen->curChannelId(), 11);
    // The page index and the highlighted button disagree from here on: page 2 is showing while
    // button 11 is lit.
    EXPECT_EQ(screen->currentPage(), 2);
    EXPECT_EQ(screen->differIn(), 0) << "the swipe is over";

    // The swipe above left the highlight where it was. This tap proves that such a swipe does not
    // leave the bar waiting and deaf to the next tap.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->channelButton(14)));
    EXPECT_EQ(screen->myScrollView()->contentOffset().x, 320 * 3) << "a tap shows its page at once";
    EXPECT_EQ(screen->currentPage(), 3);
    EXPECT_EQ(screen->curChannelId(), 14);
    loop.advance(0.1);
    finish();

    // From another channel, the same swipe highlights the first of the two.
    screen->myScrollView()->setContentOffset({320 * 2, 0});
    finish();
    EXPECT_EQ(screen->curChannelId(), 11);
    EXPECT_EQ(screen->currentPage(), 2);
    EXPECT_EQ(titleColour(*screen, 11), ui::Color::rgb255(77, 188, 230));
    EXPECT_EQ(titleColour(*screen, 13), ui::Color::blackColor());
    EXPECT_EQ(titleColour(*screen, 14), ui::Color::blackColor());
    // The current list follows the highlighted button, so it is the first page even though the
    // scroll view stands on the third.
    EXPECT_EQ(screen->newsListView(), screen->pageAt(0));
}

TEST_F(DianliInforTest, OnlyAReplyWithErrorCodeZeroFillsTheBarAnyOtherLeavesItEmptyWithoutAMessage) {
    // The first four are well-formed JSON that carries channels, so an empty bar shows they were
    // refused; the last two are not usable replies at all.
    const std::vector<std::pair<std::string, backend::Reply>> refused = {
        {"error code 1", backend::Reply::json(newsChannels(3, "1"))},
        {"error code \"1\" as text", backend::Reply::json(newsChannels(3, R"("1")"))},
        {"no error code", backend::Reply::json(R"({"data": [{"channel_id": 41, "channel_name": "频道1"}]})")},
        {"channels under \"list\"",
         backend::Reply::json(R"({"errorCode": 0, "list": [{"channel_id": 41, "channel_name": "频道1"}]})")},
        {"a server error", backend::Reply::text("down", 500)},
        {"a text that is not JSON", backend::Reply::text("<html>", 200)},
    };
    for (const auto& [what, reply] : refused) {
        SCOPED_TRACE(what);
        server.route("host.grid", "GET", "/Json", reply);
        // The toast record is shared between rounds, so it is cleared before each one to keep the
        // check for no message about this reply alone.
        sdk::Toast::clearRecord();
        auto screen = openScreen();
        ASSERT_TRUE(screen);
        EXPECT_EQ(requestsFor("/Json").size(), 1u);
        EXPECT_TRUE(screen->channelsLocalArray().empty());
        EXPECT_TRUE(screen->channelsListArray().empty());
        EXPECT_FALSE(screen->channelButton(11));
        EXPECT_TRUE(screen->buttonBackground()->isHidden());
        EXPECT_TRUE(requestsFor(kInforNewsPath).empty());
        EXPECT_TRUE(sdk::Toast::shownTexts().empty());
        EXPECT_TRUE(ui::ModalStack::shared().items().empty());
        screen->dismissViewControllerAnimated(ui::Animated::No);
        finish();
        // Empties the request log so the next round again counts exactly one channel request.
        server.clearLog();
    }
}

TEST_F(DianliInforTest, TheCodeZeroAsTextIsAcceptedAndElementsThatAreNotObjectsMakeNoChannel) {
    // The stray text is skipped without leaving a gap: the third element becomes the second
    // channel and takes tag 12. Ids may be texts or numbers, and the number 52 is kept as the text
    // "52".
    server.route("host.grid", "GET", "/Json", backend::Reply::json(R"({"errorCode": "0", "data": [
        {"channel_id": "51", "channel_name": "电网要闻"}, "stray", {"channel_id": 52, "channel_name": "用电服务"}]})"));
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->channelsLocalArray().size(), 2u);
    EXPECT_EQ(screen->channelButton(11)->currentTitle(), "电网要闻");
    EXPECT_EQ(screen->channelButton(12)->currentTitle(), "用电服务");
    EXPECT_EQ(screen->channelsLocalArray()[1]->channelId, "52");
    EXPECT_EQ(askedChannels(), (std::vector<std::string>{"51"}));
}

}  // namespace
