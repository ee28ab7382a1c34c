/*
 * Drives the community screen from the outside, with taps, swipes and canned server replies, and
 * reads back its frames, offsets and requests. The category reply builds the strip of titles and
 * one page beside another for them; each page then asks for its own list through a queue shared
 * with the category request. A tap on a title turns the pages and a swipe of the pages chooses a
 * title, so the tests check both directions and the short rest that keeps one from setting off the
 * other. Replies that differ from the fixture's are routed before the screen opens, because
 * opening it sends the request.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/account/signin/NewLoginViewController.h"
#include "app/disclose/DiscloseScreens.h"
#include "app/disclose/mine/UserCenter_MyDiscloseController.h"
#include "app/disclose/posting/SendDiscloseViewController.h"
#include "app/disclose/screens/Disclose_ListDetailViewController.h"
#include "disclose_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace disclose_test;

namespace {

// The normal-state title colour of the chosen category; isChosen() recognises a chosen title by it
// alone.
const ui::Color kChosen = ui::Color::rgb255(77, 188, 230);

class CommunityTest : public DiscloseTest {
protected:
    // A failed assertion in here ends this helper but not the calling test, which goes on to its
    // own checks.
    void tapTitle(const DiscloseMainViewController& screen, std::size_t index) {
        auto button = screen.titleButton(index);
        ASSERT_TRUE(button);
        ASSERT_TRUE(ui::TouchDriver::tap(*button));
    }

    // A swipe of the pages by one, left to right (-1) or right to left (+1),
    // left to settle.
    void swipePages(const DiscloseMainViewController& screen, int direction) {
        ui::ScrollDriver::swipe(screen.contentScroller(), ui::Point(direction * 800.0, 0));
        loop.advance(1);
    }

    // An index without a button is skipped, so a missing title shows up as a shorter list instead
    // of a crash.
    static std::vector<long> titleTags(const DiscloseMainViewController& screen) {
        std::vector<long> tags;
        for (std::size_t i = 0; i < screen.channelArray().size(); ++i) {
            if (auto button = screen.titleButton(i)) tags.push_back(button->tag());
        }
        return tags;
    }

    static bool isChosen(const ui::Button& button) {
        return button.titleColorForState(ui::ControlState::Normal) == kChosen;
    }
};

}  // namespace

TEST_F(CommunityTest, TheScreenIsInTheScreenTableUnderItsClassName) {
    // The lookup by name needs the table filled first. The cast gives null for a missing screen as
    // well as for one of another class, so one assertion covers both.
    registerDiscloseScreens();
    auto screen = ScreenTable::makeScreen("DiscloseMainViewController");
    ASSERT_TRUE(std::dynamic_pointer_cast<DiscloseMainViewController>(screen));
}

TEST_F(CommunityTest, TheBarStripAndPagedAreaStandWhereTheScreenPutsThem) {
    auto screen = openMain();
    EXPECT_EQ(screen->titleLabel()->text(), "爆料社区");
    EXPECT_EQ(screen->leftButton()->tag(), 1);
    EXPECT_FALSE(screen->leftButton()->isHidden());
    EXPECT_FALSE(screen->rightButton()->isHidden());
    // The strip runs from 12 to 308, exactly between the arrows: the left one ends at 3 + 9 = 12
    // and the right one starts at 308. The paged area starts at 102, two points above the strip's
    // lower edge at 104, and reaches down to 568.
    EXPECT_EQ(screen->channelScroller()->frame(), ui::Rect(12, 64, 296, 40));
    EXPECT_EQ(screen->contentScroller()->frame(), ui::Rect(0, 102, 320, 466));
    EXPECT_TRUE(screen->contentScroller()->isPagingEnabled());
    EXPECT_FALSE(screen->channelScroller()->isPagingEnabled());
    EXPECT_EQ(screen->rightImage()->frame(), ui::Rect(308, 74, 9, 16));
    EXPECT_EQ(screen->leftImage()->frame(), ui::Rect(3, 74, 9, 16));
    // Centred on the 320-point width (122 + 38 = 160), with its lower edge at 558, ten points
    // above the end of the paged area.
    EXPECT_EQ(screen->sendDisButton()->frame(), ui::Rect(122, 482, 76, 76));
}

TEST_F(CommunityTest, TheCategoryReplyBuildsTaggedTitlesMeasuredWidthsArrowsAndOnePagePerCategory) {
    auto screen = openMain();
    const auto categories = requestsFor(kCategoryPath);
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].method, "POST");

    // A title's tag is its index plus 11. The swipe tests below rely on this to tell apart two
    // categories of the same name.
    EXPECT_EQ(titleTags(*screen), (std::vector<long>{11, 12, 13, 14, 15, 16}));
    // The measured widths are kept as text with six decimals, so they are compared as strings.
    EXPECT_EQ(screen->pointArray(), (std::vector<std::string>{"68.000000", "34.000000", "34.000000", "34.000000",
                                                              "34.000000", "51.000000"}));
    // A title starts 40 points after the measured end of the one before: 0 + 68 + 40 = 108, then
    // 108 + 34 + 40 = 182.
    EXPECT_EQ(screen->everyArray(), (std::vector<std::string>{"0.000000", "108.000000", "182.000000", "256.000000",
                                                              "330.000000", "404.000000"}));
    std::vector<ui::Rect> frames;
    for (std::size_t i = 0; i < 6; ++i) frames.push_back(screen->titleButton(i)->frame());
    // The buttons are wider than the measured names but narrower than the step between starts, so
    // they don't overlap: the first ends at 100 and the second starts at 108, the second ends at
    // 178 and the third starts at 182.
    EXPECT_EQ(frames, (std::vector<ui::Rect>{{0, 0, 100, 40}, {108, 0, 70, 40}, {182, 0, 70, 40}, {256, 0, 70, 40},
                                             {330, 0, 70, 40}, {404, 0, 85, 40}}));
    // The content ends with the last button, 404 + 85 = 489. That is more than the strip's 296
    // points, which is why the right arrow shows. The paged area is six pages of 320 wide.
    EXPECT_EQ(screen->channelScroller()->contentSize(), ui::Size(489, 40));
    EXPECT_EQ(screen->contentScroller()->contentSize(), ui::Size(1920, 466));
    EXPECT_TRUE(screen->imageBool());
    EXPECT_FALSE(screen->rightImage()->isHidden()) << "the titles are wider than the strip";
    EXPECT_TRUE(screen->leftImage()->isHidden());

    // The first category starts chosen, the indicator under its title.
    EXPECT_EQ(screen->curChannelId(), 11);
    EXPECT_TRUE(isChosen(*screen->titleButton(0)));
    EXPECT_FALSE(isChosen(*screen->titleButton(1)));
    // The indicator takes its left edge and width from the chosen button and lies at the bottom of
    // the 40-point strip, from 37 to 39.5.
    EXPECT_EQ(screen->buttonBackground()->frame(), ui::Rect(0, 37, 100, 2.5));
    EXPECT_FALSE(screen->buttonBackground()->isHidden());

    ASSERT_EQ(screen->pages().size(), 6u);
    EXPECT_EQ(screen->pages()[2]->frame(), ui::Rect(640, 0, 320, 466));
    EXPECT_EQ(screen->pages()[2]->currentDic().findString("id") ? *screen->pages()[2]->currentDic().findString("id") : "",
              "3");
}

TEST_F(CommunityTest, AViewLoadedAgainHoldsOnePagePerCategoryInItsOwnPagedArea) {
    auto screen = openMain();
    ASSERT_EQ(screen->pages().size(), 6u);
    // Another screen has to cover this one first, so that the memory warning may drop its view;
    // popping back then loads the view anew.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settle();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settle();
    ASSERT_TRUE(screen->isViewLoaded());
    ASSERT_EQ(screen->pages().size(), 6u);
    // Six pages alone would not prove a rebuild: pages left over from the dropped view would have
    // the old paged area as their parent.
    for (const auto& page : screen->pages()) EXPECT_EQ(page->superview(), screen->contentScroller());
    EXPECT_EQ(screen->pages()[2]->frame(), ui::Rect(640, 0, 320, 466));
}

TEST_F(CommunityTest, EveryPageAsksForItsFirstPageInOrderThroughTheOneSharedQueue) {
    openMain();
    // An entry gives the category and then the page number, which is 1 throughout, as nothing has
    // been scrolled yet.
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"1/1", "2/1", "3/1", "4/1", "5/1", "6/1"}));
    const auto all = server.requests();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().path(), kCategoryPath) << "the categories come first";
}

TEST_F(CommunityTest, ATapOnTheChosenTitleChangesNothing) {
    auto screen = openMain();
    tapTitle(*screen, 0);
    EXPECT_EQ(screen->curChannelId(), 11);
    // A tap on another title would clear this flag for a moment, so its staying set shows that the
    // tap was ignored from the start.
    EXPECT_TRUE(screen->boolNow());
    EXPECT_EQ(screen->contentScroller()->contentOffset(), ui::Point(0, 0));
    EXPECT_EQ(screen->currentPage(), 0);
}

TEST_F(CommunityTest, ATapTurnsThePagesWithoutFeedbackAndASwipeBackHighlightsTheTitleBefore) {
    auto screen = openMain();
    tapTitle(*screen, 2);
    EXPECT_EQ(screen->curChannelId(), 13);
    // The offset is the index times the page width, 2 × 320 = 640.
    EXPECT_EQ(screen->contentScroller()->contentOffset(), ui::Point(640, 0));
    EXPECT_EQ(screen->currentPage(), 2);
    EXPECT_TRUE(isChosen(*screen->titleButton(2)));
    EXPECT_FALSE(isChosen(*screen->titleButton(0)));
    EXPECT_EQ(screen->buttonBackground()->frame(), ui::Rect(182, 37, 70, 2.5));
    // While the flag is down, the turning of the pages caused by the tap is not taken for a swipe
    // that chooses a title.
    EXPECT_FALSE(screen->boolNow()) << "page following rests after a tap";
    // A tenth of a second is enough for page following to resume. The swipe below needs it, or the
    // title would not change with the page.
    loop.advance(0.1);
    EXPECT_TRUE(screen->boolNow());

    swipePages(*screen, -1);
    EXPECT_EQ(screen->contentScroller()->contentOffset(), ui::Point(320, 0));
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(screen->curChannelId(), 12);
    // The chosen button, its colour and the indicator are separate pieces of state and have to
    // move together.
    EXPECT_EQ(screen->selectButtpn(), screen->titleButton(1));
    EXPECT_TRUE(isChosen(*screen->titleButton(1)));
    EXPECT_FALSE(isChosen(*screen->titleButton(2)));
    EXPECT_EQ(screen->buttonBackground()->frame(), ui::Rect(108, 37, 70, 2.5));
}

TEST_F(CommunityTest, ASwipeToTheSecondOfTwoEqualNamesHighlightsThatOne) {
    auto screen = openMain();
    // Four swipes lead to index 4, whose tag is 4 + 11 = 15.
    for (int i = 0; i < 4; ++i) swipePages(*screen, +1);
    EXPECT_EQ(screen->currentPage(), 4);
    EXPECT_EQ(screen->curChannelId(), 15) << "by tag, not by the title it shares with the second category";
    EXPECT_TRUE(isChosen(*screen->titleButton(4)));
    EXPECT_FALSE(isChosen(*screen->titleButton(1)));
}

TEST_F(CommunityTest, TheStripFollowsSwipesToTitlesOutOfViewAndShowsTheArrows) {
    auto screen = openMain();
    for (int i = 0; i < 3; ++i) swipePages(*screen, +1);
    // The fourth title starts at 256, inside the 296-point strip, although its button ends at 326;
    // a title partly in view does not move the strip.
    EXPECT_EQ(screen->channelScroller()->contentOffset(), ui::Point(0, 0)) << "the fourth title is still in view";
    swipePages(*screen, +1);
    // The fifth title starts at 330, beyond the strip's 296 points. An offset of 108 brings it
    // into view and puts the start of the sixth, 404, right at the edge: 404 - 108 = 296.
    EXPECT_EQ(screen->channelScroller()->contentOffset(), ui::Point(108, 0));
    EXPECT_FALSE(screen->leftImage()->isHidden());
    swipePages(*screen, +1);
    EXPECT_EQ(screen->curChannelId(), 16);
    // The furthest the strip can go is its content less its width, 489 - 296 = 193.
    EXPECT_EQ(screen->channelScroller()->contentOffset(), ui::Point(193, 0)) << "the strip's end";
    EXPECT_FALSE(screen->leftImage()->isHidden());
    EXPECT_TRUE(screen->rightImage()->isHidden());
}

TEST_F(CommunityTest, SwipesBackFromTheEndScrollTheStripBackByTitleAndReturnItToItsStart) {
    auto screen = openMain();
    for (int i = 0; i < 5; ++i) swipePages(*screen, +1);
    ASSERT_EQ(screen->channelScroller()->contentOffset(), ui::Point(193, 0));
    // Where each chosen title ends, seen from the strip's left edge, decides
    // the step back: the fifth and fourth titles still end well inside it.
    struct Step {
        std::int32_t page;
        double offset;
        bool leftShown;
        bool rightShown;
    };
    // A title's end is its start plus its measured width, less the offset. The third gives 182 +
    // 34 - 193 = 23, so the strip goes back 34 + 10 = 44 to 149. The second gives 108 + 34 - 149 =
    // -7, so it goes back another 44 to 105. The fifth and fourth end at 171 and 97 and leave the
    // strip alone. The right arrow returns as soon as the offset is below 193.
    const Step steps[] = {
        {4, 193, true, false},
        {3, 193, true, false},
        {2, 149, true, true},   // ends 23 from the edge: back by its width and 10
        {1, 105, true, true},   // ends 7 before the edge, not past its own start
        {0, 0, false, true},    // the first title: back to the start
    };
    for (const Step& step : steps) {
        swipePages(*screen, -1);
        EXPECT_EQ(screen->currentPage(), step.page);
        EXPECT_EQ(screen->curChannelId(), step.page + 11) << step.page;
        EXPECT_EQ(screen->channelScroller()->contentOffset(), ui::Point(step.offset, 0)) << step.page;
        EXPECT_EQ(!screen->leftImage()->isHidden(), step.leftShown) << step.page;
        EXPECT_EQ(!screen->rightImage()->isHidden(), step.rightShown) << step.page;
    }
}

TEST_F(CommunityTest, AFlingOfAnOverflowingStripSetsTheArrowsByWhereItStops) {
    auto screen = openMain();
    // No title is chosen here, so the arrows can follow only from where the scrolling of the strip
    // comes to rest.
    ui::ScrollDriver::drag(screen->channelScroller(), ui::Point(150, 0), 5, ui::Point(2000, 0));
    loop.advance(1);
    EXPECT_GT(screen->channelScroller()->contentOffset().x, 0);
    EXPECT_FALSE(screen->leftImage()->isHidden());
    EXPECT_TRUE(screen->rightImage()->isHidden());
    ui::ScrollDriver::drag(screen->channelScroller(), ui::Point(20, 0), 5, ui::Point(-2000, 0));
    loop.advance(1);
    EXPECT_EQ(screen->channelScroller()->contentOffset().x, 0);
    EXPECT_TRUE(screen->leftImage()->isHidden());
    EXPECT_FALSE(screen->rightImage()->isHidden());
}

TEST_F(CommunityTest, AStripThatFitsShowsNoArrowAndAFlingChangesNone) {
    // Two short titles end at 74 + 70 = 144, well inside the 296-point strip, so there is nothing
    // to scroll to and no arrow to show.
    server.route("host.new", "POST", kCategoryPath,
                 envelopeReply(R"([{"id":"1","name":"城市","tag":[]},{"id":"2","name":"交通","tag":[]}])"));
    auto screen = openMain();
    EXPECT_FALSE(screen->imageBool());
    EXPECT_TRUE(screen->rightImage()->isHidden());
    // The end of a fling is where an overflowing strip sets its arrows; here it must leave both
    // hidden.
    ui::ScrollDriver::drag(screen->channelScroller(), ui::Point(30, 0), 5, ui::Point(2000, 0));
    loop.advance(1);
    EXPECT_TRUE(screen->rightImage()->isHidden());
    EXPECT_TRUE(screen->leftImage()->isHidden());
}

TEST_F(CommunityTest, ANameIsMeasuredOnOneLineCutAtTheEnd) {
    server.route("host.new", "POST", kCategoryPath,
                 envelopeReply(R"([{"id":"1","name":"城市\n交通","tag":[]},{"id":"2","name":"天气","tag":[]}])"));
    auto screen = openMain();
    // One line carries the whole name and ends in "…" (the second line is
    // cut), not the two lines joined by a space (73).
    EXPECT_EQ(screen->pointArray(), (std::vector<std::string>{"90.000000", "34.000000"}));
    // The next title starts after the width as cut, 90 + 40 = 130.
    EXPECT_EQ(screen->everyArray(), (std::vector<std::string>{"0.000000", "130.000000"}));
}

TEST_F(CommunityTest, AFailedCategoryRequestToastsAndBuildsNothing) {
    server.route("host.new", "POST", kCategoryPath, backend::Reply::json("{}", 502));
    auto screen = openMain();
    // The whole list of toasts is compared, so a second toast for the same failure would fail the
    // test too.
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{"网络请求失败！"});
    EXPECT_TRUE(screen->pages().empty());
    EXPECT_TRUE(screen->channelScroller()->subviews().empty());
    // The pages are built from the categories, so without them no list may be asked for.
    EXPECT_TRUE(listRequests().empty());
}

TEST_F(CommunityTest, CategoriesThatAreNoListBuildNothing) {
    // The request itself succeeds and only its data is a dictionary where a list is needed; hence
    // no toast, unlike the failed request above.
    server.route("host.new", "POST", kCategoryPath, envelopeReply(R"({"name":"城市"})"));
    auto screen = openMain();
    EXPECT_TRUE(screen->pages().empty());
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
}

TEST_F(CommunityTest, WithoutAUserBothEntriesPresentTheSignInScreenAndPushNothing) {
    auto screen = openMain();
    for (const auto& entry : {screen->rightButton(), screen->sendDisButton()}) {
        ASSERT_TRUE(ui::TouchDriver::tap(*entry));
        loop.advance(0.5);
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        ASSERT_TRUE(presented);
        EXPECT_TRUE(presented->isNavigationBarHidden());
        auto login = std::dynamic_pointer_cast<NewLoginViewController>(presented->topViewController());
        ASSERT_TRUE(login);
        // The sign-in screen is presented, not pushed, so it has to leave by being dismissed.
        EXPECT_EQ(login->backType(), NewLoginViewController::kBackDismiss);
        EXPECT_FALSE(login->refershWeb()) << "the entry is tapped again after signing in; nothing follows";
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        // The next round needs a navigation that presents nothing, or it would find this round's
        // sign-in screen and pass without a tap having worked.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        loop.advance(0.5);
    }
}

TEST_F(CommunityTest, ASignedInUserIsTakenToOwnTipOffsAndToPosting) {
    // Signed in before the screen opens; the same two buttons that presented the sign-in screen
    // above now push.
    signIn("10086");
    auto screen = openMain();
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->rightButton()));
    loop.advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<UserCenter_MyDiscloseController>(navigation->topViewController()));
    // The list's request goes out from a worker: let it end before leaving,
    // rather than cancel it on its way.
    ASSERT_TRUE(loop.settle());
    navigation->popViewControllerAnimated(ui::Animated::No);

    ASSERT_TRUE(ui::TouchDriver::tap(*screen->sendDisButton()));
    loop.advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<SendDiscloseViewController>(navigation->topViewController()));
    EXPECT_FALSE(navigation->presentedViewController());
    ASSERT_TRUE(loop.settle());
}

TEST_F(CommunityTest, ARowTapRecordsTheEventAndOpensTheDetailWithTheListsOwnRecord) {
    auto screen = openMain();
    const auto& page = screen->pages()[0];
    // Row 1 is the second record of the page, the one with id 102 that the detail asks for below.
    ASSERT_TRUE(ui::TableDriver::tapRow(page->listTableView(), ui::IndexPath::forRow(1, 0)));
    loop.advance(0.5);
    // The detail's request goes out from a worker; wait for it rather than for the clock.
    ASSERT_TRUE(loop.settle());
    const auto events = sdk::EventAnalytics::events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, "人行道被占");
    EXPECT_EQ(events[0].label, "手机爆料");
    EXPECT_EQ(events[0].category, "列表");
    auto detail = std::dynamic_pointer_cast<Disclose_ListDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    // Pointers are compared: the detail must hold the very record of the list, not an equal copy,
    // so that a change made to it there is a change in the list as well.
    EXPECT_EQ(detail->detailCellModel(), page->listMainModel()->listArray[1]);
    EXPECT_EQ(queriesFor("/disclosure/main/show"), (std::vector<base::Dictionary>{{{"id", "102"}}}));
    // The selection is cleared again, so the row is not left highlighted on return.
    EXPECT_FALSE(page->listTableView()->indexPathForSelectedRow());

    // The load-more row opens nothing (selected as a tap would; the
    // posting button floats over the spot).
    navigation->popViewControllerAnimated(ui::Animated::No);
    // Six records fill rows 0 to 5, which makes row 6 the load-more row.
    ASSERT_TRUE(page->listTableView()->userSelectRow(ui::IndexPath::forRow(6, 0)));
    loop.advance(0.5);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(sdk::EventAnalytics::events().size(), 1u);
}

TEST_F(CommunityTest, AScreenThatGoesAwayBeforeItsRequestRunsSendsNothing) {
    // A page's request holds the one shared queue; the screen's waits behind it.
    server.handle("host.new", "GET", kListPath, gate.handler(listReply("1", "[]")));
    auto blocker = DiscloseInforListView::initWithFrame(window->bounds(), base::Dictionary{{"id", "9"}});
    // The screen may be made only once the blocker's request has reached the server; otherwise the
    // screen's own could get ahead of it in the queue. Ten seconds is the longest wait, not a
    // fixed delay.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    std::weak_ptr<DiscloseMainViewController> gone;
    {
        auto screen = DiscloseMainViewController::create();
        // Loading the view is what queues the category request.
        screen->view();
        gone = screen;
    }
    // The waiting request must not keep the screen alive. Were it to hold a strong reference, the
    // screen would live until the queue moved on, and its request would be sent.
    EXPECT_TRUE(gone.expired());
    gate.open();
    settle();
    EXPECT_TRUE(requestsFor(kCategoryPath).empty());
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
}

TEST_F(CommunityTest, TheCommunityLooksAsDrawn) {
    openMain();
    EXPECT_TRUE(render::snapshotScreen("disclose_main", goldenOptions()));
}

// The offset of 637.5 equals the row heights for no, one and two photos together, 127.5 + 297.5 +
// 212.5, so the card after those three stands at the top of the picture.
TEST_F(CommunityTest, TheLowerCardsOfAPageLookAsDrawn) {
    auto screen = openMain();
    // The three-photo card, then the card with a video.
    screen->pages()[0]->listTableView()->setContentOffset(ui::Point(0, 637.5));
    settle();
    EXPECT_TRUE(render::snapshotScreen("disclose_main_lower_cards", goldenOptions()));
}
