// The news section: its five tabs and the advert jump type, the channel
// home's channels (from the server, stored, reordered), the channel bar's
// buttons and scrolling, swiping between the lists, the bar hiding while a
// list is read, and a picture of the channel home.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/news/Channel.h"
#include "app/news/screens/InforViewController.h"
#include "app/news/screens/QVInfor_MainTabBarController.h"
#include "app/news/screens/order/NewListSequence.h"
#include "app/news/tests/news_fixture.h"
#include "app/storage/DataBase.h"
#include "app/storage/WSOperation.h"
#include "backend/testing/ReplyGate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

using news_test::brokenReply;
using news_test::envelopeReply;

namespace {

// Path of the channel list request. The tests use it both to install a reply with server.route or
// server.handle and to count the requests that reached it.
constexpr const char* kChannelPath = "/news/main/channellist";
// The titles of channellist.json in reply order. Position matters: the entry at index i belongs to
// channel id 101 + i, so "要闻" is 101 and "健康" is 108, and tests that pair ids with titles or
// reverse the list rely on that.
const std::vector<std::string> kTitles = {"要闻", "本地", "民生", "财经", "体育", "娱乐", "科技", "健康"};

// Sets the id and title alone; the other fields stay as Channel::create leaves them.
std::shared_ptr<Channel> channel(const std::string& id, const std::string& title) {
    auto made = Channel::create();
    made->channelId = id;
    made->title = title;
    return made;
}

// Reads a canned reply from the same data folder the fake server uses, so a test can serve another
// variant or hold a reply back. A file that cannot be opened yields an empty string instead of
// failing here.
std::string replyFile(const std::string& name) {
    std::ifstream in(backend::defaultDataDir() / "host.new/GET/news/main" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Fixture for the tests below. openSection presents the tab section and openHome goes on to its
// first tab. The two title helpers then read the same channels from two places, the bar on the
// screen and the database, so a test can tell what is shown from what is stored.
class NewsSectionTest : public news_test::NewsScreenTest {
protected:
    // The section as the dispatcher opens it: presented over the caller in
    // a navigation controller with a hidden bar.
    std::shared_ptr<QVInfor_MainTabBarController> openSection() {
        // Made by class name through ScreenTable, which hands back a general screen, hence the
        // cast. The pointer is null if the name yields another class.
        auto tabs = std::dynamic_pointer_cast<QVInfor_MainTabBarController>(
            ScreenTable::makeScreen("QVInfor_MainTabBarController"));
        caller = present(tabs);
        settle();
        return tabs;
    }

    // Opens a whole new section on every call and points home at the new screen, so a test that
    // calls it twice compares two separate openings over the same database and server.
    std::shared_ptr<InforViewController> openHome() {
        auto tabs = openSection();
        home = std::dynamic_pointer_cast<InforViewController>(tabs->viewControllers().front());
        // Forces the pending layout now, so that the frames the tests read are final.
        home->view()->layoutIfNeeded();
        return home;
    }

    // Walks the button tags upwards from the first (11) and stops at the first tag without a
    // button. After a rebuild from eight channels to two, a leftover button at tag 13 would
    // therefore appear as an extra title. It reads home, so openHome must have run.
    std::vector<std::string> barTitles() const {
        std::vector<std::string> titles;
        for (std::int64_t tag = InforViewController::kFirstTag;; ++tag) {
            auto button = home->channelButton(tag);
            if (!button) break;
            titles.push_back(button->currentTitle().value_or(""));
        }
        return titles;
    }

    // Titles in the order the database returns them; a channel without a title counts as an empty
    // string, which keeps the positions aligned.
    std::vector<std::string> storedTitles() const {
        std::vector<std::string> titles;
        for (const auto& stored : Resource::sharedResource()->db()->channelList()) titles.push_back(stored->title.value_or(""));
        return titles;
    }

    // Saves the list as the stored channels before a section opens. The assertion needs a function
    // returning void, and on failure it leaves just this helper: the test records the failure and
    // carries on.
    void storeChannels(const std::vector<std::pair<std::string, std::string>>& channels) {
        std::vector<std::shared_ptr<Channel>> list;
        for (const auto& [id, title] : channels) list.push_back(channel(id, title));
        ASSERT_TRUE(Resource::sharedResource()->db()->saveChannelList(list));
    }

    // What present returned for the latest opening, held by the fixture; the next opening replaces
    // it.
    std::shared_ptr<ui::ViewController> caller;
    // The channel home of the latest openHome. Holding it here keeps the screen alive even after
    // its section has closed, which the cancellation test depends on.
    std::shared_ptr<InforViewController> home;
};

// Checks the section's structure first and then its button presses. The system tab bar is hidden
// and the section's own bottomView stands in its place.
TEST_F(NewsSectionTest, the_section_opens_on_the_channel_home_over_a_bottom_bar_of_five_tabs) {
    auto tabs = openSection();
    ASSERT_EQ(tabs->viewControllers().size(), 5u);
    EXPECT_TRUE(std::dynamic_pointer_cast<InforViewController>(tabs->viewControllers()[0]));
    for (std::size_t i = 1; i < 5; ++i) {
        // The other four tabs are placeholders in this setup, so the class each one stands for is
        // compared with the entry of tabClassNames at the same index.
        EXPECT_EQ(placeholderClassOf(tabs->viewControllers()[i]), QVInfor_MainTabBarController::tabClassNames()[i]);
    }
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    // The bar is 49 points high at the foot of a 568 point screen, so it starts at 519.
    EXPECT_EQ(tabs->bottomView()->frame(), ui::Rect(0, 568 - 49, 320, 49));
    ASSERT_EQ(tabs->bottomButtons().size(), 5u);
    // Five buttons share 320 points, 64 each, so the fourth starts at 3 × 64 = 192.
    EXPECT_EQ(tabs->bottomButtons()[3]->frame(), ui::Rect(192, 0, 64, 49));
    EXPECT_EQ(tabs->select_but(), tabs->bottomButtons()[0]);
    EXPECT_TRUE(tabs->bottomButtons()[0]->isSelected());

    // A press on another button shows its tab; the selected one does nothing.
    ASSERT_TRUE(ui::TouchDriver::tap(*tabs->bottomButtons()[2]));
    EXPECT_EQ(tabs->selectedIndex(), 2u);
    EXPECT_FALSE(tabs->bottomButtons()[0]->isSelected());
    EXPECT_TRUE(tabs->bottomButtons()[2]->isSelected());
    ASSERT_TRUE(ui::TouchDriver::tap(*tabs->bottomButtons()[2]));
    EXPECT_EQ(tabs->selectedIndex(), 2u);
}

// Unloaded under a screen it presents, the section builds its bottom bar
// afresh: five buttons, the first of them selected.
TEST_F(NewsSectionTest, a_section_loaded_again_has_one_bottom_bar_with_its_first_button_selected) {
    auto tabs = openSection();
    auto section = navigation->presentedViewController();
    ASSERT_TRUE(section);
    // Presented from the navigation controller, the new screen covers the entire section; that
    // takes the section's view off the screen, so the memory warning can unload it.
    section->presentViewController(ui::ViewController::create(), ui::Animated::No);
    settle();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(tabs->isViewLoaded());
    section->dismissViewControllerAnimated(ui::Animated::No);
    settle();
    ASSERT_TRUE(tabs->isViewLoaded());
    ASSERT_EQ(tabs->bottomButtons().size(), 5u);
    // Ties the button to the bar that is there now. A button left from the first load would have
    // another superview or none.
    EXPECT_EQ(tabs->bottomButtons()[0]->superview(), tabs->bottomView());
    EXPECT_EQ(tabs->select_but(), tabs->bottomButtons()[0]);
    EXPECT_TRUE(tabs->bottomButtons()[0]->isSelected());
    // Shows that the rebuilt buttons have their press action as well as the right look.
    ASSERT_TRUE(ui::TouchDriver::tap(*tabs->bottomButtons()[2]));
    EXPECT_EQ(tabs->selectedIndex(), 2u);
}

// The section with its help hook counted.
class HelpCountingSection : public QVInfor_MainTabBarController {
public:
    // Counts the calls of the hook. The override does not call the base method, so no help view
    // comes up in this test.
    int helpOffers = 0;
    void isShowHelpView() override { ++helpOffers; }
};

// Built directly and not through ScreenTable, because the counting subclass is needed. One
// appearance must give exactly one offer, so a second call during loading or layout would fail the
// test.
TEST_F(NewsSectionTest, each_appearance_of_the_section_offers_its_help_view) {
    auto tabs = std::make_shared<HelpCountingSection>();
    caller = present(tabs);
    settle();
    EXPECT_EQ(tabs->helpOffers, 1);
    EXPECT_FALSE(tabs->view()->subviews().empty()) << "the section still builds its bar";
}

// Each case sets the jump type once and opens the section twice. The first opening checks the tab
// and the analytics event; the second shows that reading the type did not clear it.
TEST_F(NewsSectionTest, an_advert_jump_type_opens_its_tab_and_stays_set_for_the_next_opening) {
    struct Case {
        std::int64_t jumpType;
        std::size_t tab;
        std::string event;
    };
    // Types 1 to 3 open the tab of the same index and record its event. Types 0, 5 and 9 open the
    // first tab and record none.
    for (const Case& c : {Case{0, 0, ""}, Case{1, 1, "视频新闻"}, Case{2, 2, "图片新闻"}, Case{3, 3, "专题新闻"},
                          Case{5, 0, ""}, Case{9, 0, ""}}) {
        // Records pile up over the loop, so without this the events of earlier cases would be
        // counted for the current one.
        sdk::AppAnalytics::resetForTesting();
        HomeAdJumpSingleton::getInstance().setCurrentJumpType(c.jumpType);
        auto tabs = openSection();
        EXPECT_EQ(tabs->selectedIndex(), c.tab) << c.jumpType;
        EXPECT_TRUE(tabs->bottomButtons()[c.tab]->isSelected());
        std::vector<sdk::AppAnalytics::Record> jumps;
        // Keeps the records of the jump category alone, so that other events logged while the
        // section opens do not affect the comparison.
        for (const auto& record : sdk::AppAnalytics::records()) {
            if (record.category == "列表") jumps.push_back(record);
        }
        if (c.event.empty()) {
            EXPECT_TRUE(jumps.empty()) << c.jumpType;
        } else {
            EXPECT_EQ(jumps, (std::vector<sdk::AppAnalytics::Record>{{"event", c.event, c.event, "列表", 0}}));
        }
        EXPECT_EQ(HomeAdJumpSingleton::getInstance().currentJumpType(), c.jumpType) << "read, not reset";

        auto next = openSection();
        EXPECT_EQ(next->selectedIndex(), c.tab) << "again after jump type " << c.jumpType;
    }
}

// With nothing stored beforehand, the reply decides everything: its order goes to the bar and to
// the database alike.
TEST_F(NewsSectionTest, the_first_launch_shows_and_stores_the_servers_channels_in_reply_order_and_loads_the_first) {
    openHome();
    ASSERT_EQ(requestsFor(kChannelPath).size(), 1u);
    EXPECT_EQ(queryValue(requestsFor(kChannelPath)[0], "newstype"), "1");
    EXPECT_EQ(barTitles(), kTitles);
    EXPECT_EQ(storedTitles(), kTitles);
    EXPECT_TRUE(home->buttonEnd()->isEnabled());
    EXPECT_TRUE(home->orderButton()->isEnabled());

    EXPECT_EQ(home->channelsListArray().size(), 8u);
    EXPECT_EQ(home->newsListView(), home->channelsListArray()[0]);
    const auto pages = requestsFor("/news/main/RegularNewsList");
    // Eight lists exist but a single page is asked for: a list loads its news when it is shown,
    // not when it is created.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(queryValue(pages[0], "channelid"), "101");
    EXPECT_EQ(home->channelButton(11)->currentTitleColor(), ui::Color::rgb255(77, 188, 230));
    // The underline takes the width of the first button, 36 for the title plus 18, and lies at 35
    // in a bar 38 points high.
    EXPECT_EQ(home->buttonBackground()->frame(), ui::Rect(0, 35, 54, 2.5));
    EXPECT_FALSE(home->buttonBackground()->isHidden());
    // One screen-wide page per channel: 8 × 320 = 2560 points, so the list at index 2 starts at
    // 640.
    EXPECT_EQ(home->myScrollView()->contentSize(), ui::Size(320 * 8, home->myScrollView()->frame().size.height));
    EXPECT_EQ(home->channelsListArray()[2]->frame().origin.x, 640);
}

// The stored order wins while the server sends the same eight channels. A reply of nine differs in
// size from the stored eight, so the reply replaces both what is shown and what is stored.
TEST_F(NewsSectionTest, a_stored_order_of_the_same_channels_shows_and_a_list_of_another_size_replaces_it) {
    std::vector<std::pair<std::string, std::string>> reversed;
    const std::vector<std::string> ids = {"101", "102", "103", "104", "105", "106", "107", "108"};
    // Counts down with an unsigned index: the test compares first and then decrements, so the body
    // sees 7 down to 0 and the loop ends without using a wrapped value.
    for (std::size_t i = ids.size(); i-- > 0;) reversed.emplace_back(ids[i], kTitles[i]);
    storeChannels(reversed);
    openHome();
    const std::vector<std::string> reversedTitles(kTitles.rbegin(), kTitles.rend());
    EXPECT_EQ(barTitles(), reversedTitles);
    EXPECT_EQ(storedTitles(), reversedTitles);

    server.route("host.new", "GET", kChannelPath, backend::Reply::json(replyFile("channellist@more.json")));
    openHome();
    auto withMore = kTitles;
    withMore.push_back("旅游");
    EXPECT_EQ(barTitles(), withMore);
    EXPECT_EQ(storedTitles(), withMore);
}

// Equal counts are not enough to keep the stored order. Here 999 is stored where the server has
// 102, eight channels on both sides, so the server's order shows while the stored list is left as
// it was.
TEST_F(NewsSectionTest, channels_of_another_set_at_the_same_count_show_in_server_order_and_are_not_stored) {
    storeChannels({{"101", "要闻"}, {"999", "旧栏目"}, {"103", "民生"}, {"104", "财经"}, {"105", "体育"},
                   {"106", "娱乐"}, {"107", "科技"}, {"108", "健康"}});
    openHome();
    EXPECT_EQ(barTitles(), kTitles);
    EXPECT_EQ(storedTitles()[1], "旧栏目");
}

// An error reply, or one whose list is empty, carries no channels: the
// stored ones stay, with their order, and show as they do without an answer.
TEST_F(NewsSectionTest, a_reply_without_channels_keeps_and_shows_the_stored_ones) {
    for (const auto& reply : {backend::Reply::json(R"({"errorCode":1,"errorMsg":"系统繁忙"})"), envelopeReply("[]")}) {
        // Stored in an order unlike the server's usual one, 103 before 101, so the assertions can
        // tell the stored list from the default reply.
        storeChannels({{"103", "民生"}, {"101", "要闻"}});
        server.route("host.new", "GET", kChannelPath, reply);
        openHome();
        EXPECT_EQ(barTitles(), (std::vector<std::string>{"民生", "要闻"}));
        EXPECT_EQ(storedTitles(), (std::vector<std::string>{"民生", "要闻"}));
        settle();
        // The last request is taken because requests from the first pass of the loop are still
        // recorded. The first stored channel, 103, is the one whose news loads.
        EXPECT_EQ(queryValue(requestsFor("/news/main/RegularNewsList").back(), "channelid"), "103");
    }
}

// Uses titles of different widths to separate a button's width from the distance to the next
// button; with equal titles of 36 points the two are both 54.
TEST_F(NewsSectionTest, a_button_is_forty_nine_points_at_least_and_else_its_title_and_eighteen) {
    server.route("host.new", "GET", kChannelPath,
                 envelopeReply(R"([{"channel_id":"1","channel_name":"AB"},{"channel_id":"2","channel_name":"要AJ"},)"
                               R"({"channel_id":"3","channel_name":"本地"}])"));
    openHome();
    // Titles 25 and 40 points wide in Helvetica 18.
    EXPECT_EQ(home->pointArray(), (std::vector<std::string>{"25.000000", "40.000000", "36.000000"}));
    // A start is the previous start plus the previous title's width plus 18: 0 + 25 + 18 = 43,
    // then 43 + 40 + 18 = 101. The minimum width of 49 plays no part in it.
    EXPECT_EQ(home->everyArray(), (std::vector<std::string>{"0.000000", "43.000000", "101.000000"}));
    // 25 + 18 is 43, below the minimum, so the button is 49 wide and reaches 6 points past the
    // start of the next one. The second gets 40 + 18 = 58 and the third 36 + 18 = 54.
    EXPECT_EQ(home->channelButton(11)->frame(), ui::Rect(0, 0, 49, 38));
    EXPECT_EQ(home->channelButton(12)->frame(), ui::Rect(43, 0, 58, 38));
    EXPECT_EQ(home->channelButton(13)->frame(), ui::Rect(101, 0, 54, 38));
    EXPECT_EQ(home->upScrollView()->contentSize(), ui::Size(101 + 36 + 18, 38));
}

TEST_F(NewsSectionTest, tapping_the_last_of_eight_channels_scrolls_the_bar_to_147_and_shows_its_list) {
    openHome();
    // The user has scrolled the bar to its end, where the last button shows.
    home->upScrollView()->setContentOffset(ui::Point(173, 0));
    auto last = home->channelButton(18);
    ASSERT_TRUE(ui::TouchDriver::tap(*last));
    // A tap places the bar by another rule than a swipe: swiping to this same channel leaves the
    // bar at its end, 173.
    EXPECT_EQ(home->upScrollView()->contentOffset().x, 147);
    EXPECT_EQ(home->curChannelId(), 18);
    // A tapped button gets this colour, which is not the one the first button has when the section
    // opens.
    EXPECT_EQ(last->currentTitleColor(), ui::Color::rgb255(88, 120, 201));
    EXPECT_EQ(home->channelButton(11)->currentTitleColor(), ui::Color::grey255(153));
    EXPECT_EQ(home->myScrollView()->contentOffset().x, 7 * 320);
    EXPECT_EQ(home->newsListView(), home->channelsListArray()[7]);
    // The flag is off right after the tap and on again once a tenth of a second has run, so it
    // must be read before the loop advances.
    EXPECT_FALSE(home->boolNow());
    loop.advance(0.1);
    EXPECT_TRUE(home->boolNow());
    settle();
    EXPECT_EQ(queryValue(requestsFor("/news/main/RegularNewsList").back(), "channelid"), "108");
    EXPECT_EQ(sdk::AppAnalytics::records().back(), (sdk::AppAnalytics::Record{"event", "健康", "新闻", "", 0}));
}

// Drag points are offsets to reach, not distances. The switch lies at half of 320, that is 160:
// 150 leaves the first channel selected and 170 selects the second.
TEST_F(NewsSectionTest, swiping_the_lists_past_half_a_screen_selects_the_neighbour_and_moves_the_underline) {
    openHome();
    ui::ScrollDriver::drag(home->myScrollView(), ui::Point(150, 0), 3);
    EXPECT_EQ(home->curChannelId(), 11);

    ui::ScrollDriver::drag(home->myScrollView(), ui::Point(170, 0), 3);
    EXPECT_EQ(home->curChannelId(), 12);
    EXPECT_EQ(home->currentPage(), 1);
    // Moved by one button, 54 points. The underline is set by the swipe itself, before settle lets
    // the new list load.
    EXPECT_EQ(home->buttonBackground()->frame(), ui::Rect(54, 35, 54, 2.5));
    EXPECT_EQ(home->newsListView(), home->channelsListArray()[1]);
    settle();
    EXPECT_EQ(queryValue(requestsFor("/news/main/RegularNewsList").back(), "channelid"), "102");

    // Past the last list nothing new is selected.
    ui::ScrollDriver::drag(home->myScrollView(), ui::Point(7 * 320, 0), 3);
    EXPECT_EQ(home->curChannelId(), 18);
    // 200 points beyond the start of the last page would round to a ninth page; the selection must
    // stay at tag 18.
    ui::ScrollDriver::drag(home->myScrollView(), ui::Point(7 * 320 + 200, 0), 3);
    EXPECT_EQ(home->curChannelId(), 18);
}

// Eight buttons 54 points apart (titles 36 wide) in a bar that shows 259
// points: swiping on, the bar moves by a title and a gap once the selected
// title's right end passes the visible width, and to its end (432 − 259) for
// the last channel; swiping back, it moves back by the title and 10 once
// that end lies within a title and a gap of the left edge, and to 0 for the
// first channel. The left shade shows from the seventh channel on.
TEST_F(NewsSectionTest, swiping_through_the_lists_scrolls_the_bar_so_that_the_selected_channel_shows) {
    openHome();
    ASSERT_EQ(home->upScrollView()->frame().size.width, 259);
    ASSERT_EQ(home->upScrollView()->contentSize().width, 432);
    // Each step swipes to the list of its tag, one page from the last.
    struct Step {
        std::int64_t tag;
        double barOffset;
        bool shade;
    };
    // Forward, tag 15's title ends at 216 + 36 = 252, within 259, so nothing moves; tag 16's ends
    // at 306 and the bar moves by 54. Back from 173, tag 15's title ends 79 points from the left
    // edge and the bar stays; tag 14's ends at 198, 25 from the edge, so the bar moves back 46 to
    // 127.
    const Step steps[] = {
        {12, 0, false},  {13, 0, false},  {14, 0, false}, {15, 0, false}, {16, 54, false},
        {17, 108, true}, {18, 173, true}, {17, 173, true}, {16, 173, true}, {15, 173, true},
        {14, 127, true}, {13, 81, true},  {12, 35, true},  {11, 0, false},
    };
    for (const Step& step : steps) {
        ui::ScrollDriver::drag(home->myScrollView(), ui::Point(320.0 * static_cast<double>(step.tag - 11), 0), 3);
        ASSERT_EQ(home->curChannelId(), step.tag);
        EXPECT_EQ(home->upScrollView()->contentOffset().x, step.barOffset) << "at tag " << step.tag;
        // The shade does not follow from the offset alone: it is hidden at 54 on the way forward
        // yet shown at 35 on the way back, and goes when the first channel is reached.
        EXPECT_EQ(home->leftImage()->isHidden(), !step.shade) << "at tag " << step.tag;
        EXPECT_EQ(home->buttonBackground()->frame().origin.x, 54.0 * static_cast<double>(step.tag - 11));
    }
}

// Moves the list down, back up and down again, then taps a channel. Scrolling back towards the top
// and tapping both bring the bar back.
TEST_F(NewsSectionTest, reading_a_list_down_hides_the_channel_bar_and_a_tap_on_a_channel_shows_it_again) {
    openHome();
    auto list = home->newsListView();
    ui::ScrollDriver::drag(list->tableView(), ui::Point(0, 100), 2);
    loop.advance(0.1);
    EXPECT_FALSE(home->displaysecondeViewBool());
    // Hidden means moved up by the bar's own height, from 44 to 6. The lists start 38 points
    // higher and grow by 38, so their lower edge stays at 499: 44 + 455 as well as 82 + 417.
    EXPECT_EQ(home->channelListView()->frame(), ui::Rect(0, 6, 320, 38));
    EXPECT_EQ(home->myScrollView()->frame(), ui::Rect(0, 44, 320, 455));

    // Offset 40 after 100 is a movement back towards the top, which shows the bar again before the
    // list has reached its start.
    ui::ScrollDriver::drag(list->tableView(), ui::Point(0, 40), 2);
    loop.advance(0.5);
    EXPECT_TRUE(home->displaysecondeViewBool());
    EXPECT_EQ(home->channelListView()->frame(), ui::Rect(0, 44, 320, 38));
    EXPECT_EQ(home->myScrollView()->frame(), ui::Rect(0, 82, 320, 417));

    ui::ScrollDriver::drag(list->tableView(), ui::Point(0, 120), 2);
    ASSERT_FALSE(home->displaysecondeViewBool());
    ASSERT_TRUE(ui::TouchDriver::tap(*home->channelButton(12)));
    EXPECT_TRUE(home->displaysecondeViewBool());
    // The list that was being read also has its own scroll flag cleared, although the tap selected
    // another channel.
    EXPECT_FALSE(list->diffMovBool());
}

// Where a view's lower edge lies on the screen.
double screenBottom(const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr).maxY(); }

// Compares the table's lower edge with the bar's upper edge on the screen. A table reaching below
// that edge would leave its last rows behind the bottom bar, and this must hold in both states of
// the channel bar.
TEST_F(NewsSectionTest, the_lists_end_at_the_bottom_bar_with_the_channel_bar_shown_or_hidden_so_their_last_rows_come_into_sight) {
    openHome();
    auto tabs = std::dynamic_pointer_cast<QVInfor_MainTabBarController>(home->tabBarController());
    ASSERT_TRUE(tabs);
    const double barTop = tabs->bottomView()->convertRectToView(tabs->bottomView()->bounds(), nullptr).origin.y;
    auto table = home->newsListView()->tableView();
    EXPECT_DOUBLE_EQ(screenBottom(*table), barTop);
    ui::ScrollDriver::drag(table, ui::Point(0, 100), 2);
    loop.advance(0.1);
    ASSERT_FALSE(home->displaysecondeViewBool());
    EXPECT_DOUBLE_EQ(screenBottom(*table), barTop);
}

// The picture needs three things together: the request fails, nothing is stored and the network is
// unreachable. The later openings change one condition at a time, first the network and then the
// stored channels, with the broken reply still in place.
TEST_F(NewsSectionTest, without_channels_and_without_network_the_no_network_picture_shows) {
    server.route("host.new", "GET", kChannelPath, brokenReply());
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    openHome();
    ASSERT_TRUE(home->noNetworkImage());
    EXPECT_EQ(home->noNetworkImage()->frame().size, ui::Size(320, 120));
    const ui::Rect area = home->view()->bounds();
    // Centred in the view's own area: 160 is half of the 320 point width, and the height comes
    // from the bounds and not from the full screen.
    EXPECT_EQ(home->noNetworkImage()->center(), ui::Point(160, area.origin.y + area.size.height / 2));
    EXPECT_TRUE(barTitles().empty());

    // With a network, nothing shows; with stored channels, they do.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::ReachableViaWiFi);
    openHome();
    EXPECT_FALSE(home->noNetworkImage());
    storeChannels({{"101", "要闻"}, {"102", "本地"}});
    openHome();
    EXPECT_EQ(barTitles(), (std::vector<std::string>{"要闻", "本地"}));
}

// The new order arrives as a notification whose dictionary holds an array of Channel objects under
// "key". Two channels replace eight, so the test also shows that surplus buttons and lists go
// away.
TEST_F(NewsSectionTest, a_new_column_order_rebuilds_the_bar_and_the_lists_and_stores_it) {
    openHome();
    base::Array order;
    for (const auto& [id, title] : std::vector<std::pair<std::string, std::string>>{{"103", "民生"}, {"101", "要闻"}}) {
        order.push_back(base::Value(channel(id, title)));
    }
    fnd::NotificationCenter::defaultCenter().postNotificationName(InforViewController::kChangeNewsListNotification, {},
                                                                  base::Value(base::Dictionary{{"key", order}}));
    settle();
    EXPECT_EQ(barTitles(), (std::vector<std::string>{"民生", "要闻"}));
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"民生", "要闻"}));
    EXPECT_EQ(home->channelsListArray().size(), 2u);
    // The selection returns to the first tag, and the news of the channel now in first place, 103,
    // is loaded.
    EXPECT_EQ(home->curChannelId(), 11);
    EXPECT_EQ(queryValue(requestsFor("/news/main/RegularNewsList").back(), "channelid"), "103");
}

TEST_F(NewsSectionTest, a_memory_warning_on_another_tab_lets_go_of_the_lists_and_a_new_order_rebuilds_them) {
    openHome();
    auto tabs = std::dynamic_pointer_cast<QVInfor_MainTabBarController>(home->tabBarController());
    ASSERT_TRUE(tabs);
    // The home has to be off the screen for the memory warning to unload its view.
    tabs->jumpViewWithIndex(2);
    settle();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(home->isViewLoaded());
    // The screen object outlives its view, so references it kept to the old subviews would hold
    // them in memory and could be mistaken for the new ones after a reload.
    EXPECT_FALSE(home->contentView());
    EXPECT_FALSE(home->channelListView());
    EXPECT_FALSE(home->orderBtn());
    EXPECT_TRUE(home->channelsListArray().empty());

    base::Array order;
    for (const auto& [id, title] : std::vector<std::pair<std::string, std::string>>{{"103", "民生"}, {"101", "要闻"}}) {
        order.push_back(base::Value(channel(id, title)));
    }
    // Posted while the home has no view. It still listens, and handling the new order loads the
    // view again.
    fnd::NotificationCenter::defaultCenter().postNotificationName(InforViewController::kChangeNewsListNotification, {},
                                                                  base::Value(base::Dictionary{{"key", order}}));
    settle();
    EXPECT_TRUE(home->isViewLoaded());
    EXPECT_EQ(barTitles(), (std::vector<std::string>{"民生", "要闻"}));
    EXPECT_EQ(home->channelsListArray().size(), 2u);
    // The lists' scroll view must sit in the view loaded now, not in the one that was dropped.
    EXPECT_EQ(home->myScrollView()->superview().get(), home->view().get());
}

TEST_F(NewsSectionTest, a_view_loaded_again_shows_the_held_channels_from_the_first_without_asking_again) {
    openHome();
    auto tabs = std::dynamic_pointer_cast<QVInfor_MainTabBarController>(home->tabBarController());
    ASSERT_TRUE(tabs);
    // Selects the third channel first; otherwise a reload that kept the old selection would look
    // the same as one that starts from the first channel.
    ASSERT_TRUE(ui::TouchDriver::tap(*home->channelButton(13)));
    settle();
    tabs->jumpViewWithIndex(2);
    settle();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(home->isViewLoaded());
    // Counted after the unloading and before the return, so the later differences belong to the
    // reload alone.
    const std::size_t channelAsks = requestsFor(kChannelPath).size();
    const std::size_t pageAsks = requestsFor("/news/main/RegularNewsList").size();
    tabs->jumpViewWithIndex(0);
    settle();
    ASSERT_TRUE(home->isViewLoaded());

    EXPECT_EQ(requestsFor(kChannelPath).size(), channelAsks);
    EXPECT_EQ(barTitles(), kTitles);
    ASSERT_EQ(home->channelsListArray().size(), 8u);
    // Every list must be attached to the new scroll view; one still attached to the old would be
    // counted in the array but never appear.
    for (const auto& list : home->channelsListArray()) {
        EXPECT_EQ(list->superview().get(), home->myScrollView().get());
    }
    EXPECT_TRUE(home->channelButton(11)->window());
    EXPECT_EQ(home->newsListView(), home->channelsListArray()[0]);
    EXPECT_EQ(home->channelButton(11)->currentTitleColor(), ui::Color::rgb255(77, 188, 230));
    // Exactly one more page is asked for, that of the first channel; the other seven lists wait
    // until they are shown.
    ASSERT_EQ(requestsFor("/news/main/RegularNewsList").size(), pageAsks + 1);
    EXPECT_EQ(queryValue(requestsFor("/news/main/RegularNewsList").back(), "channelid"), "101");
}

// The channels asked for when the view first loaded are still on their way
// when the view is unloaded and loaded again: the view asks no second time,
// and the one answer builds the bar once and stores the channels once.
TEST_F(NewsSectionTest, a_view_loaded_again_while_the_channels_are_on_their_way_asks_for_them_once) {
    // The gate holds the reply until open is called, which fixes the order of events: request
    // sent, view unloaded, view loaded again, answer delivered.
    backend::testing::ReplyGate gate;
    server.handle("host.new", "GET", kChannelPath, gate.handler(backend::Reply::json(replyFile("channellist.json"))));
    auto tabs = std::dynamic_pointer_cast<QVInfor_MainTabBarController>(
        ScreenTable::makeScreen("QVInfor_MainTabBarController"));
    // The steps of openSection are written out here because that helper settles, and the view has
    // to be unloaded before the answer comes.
    caller = present(tabs);
    tabs->view();
    home = std::dynamic_pointer_cast<InforViewController>(tabs->viewControllers().front());
    ASSERT_TRUE(home);
    // Asking for the view loads it, and that sends the channel request.
    home->view();
    // The request must have reached the server before the view goes; otherwise the test would not
    // cover an answer still on its way.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(5000)));

    tabs->jumpViewWithIndex(2);
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(home->isViewLoaded());
    tabs->jumpViewWithIndex(0);
    home->view();
    gate.open();
    settle();

    EXPECT_EQ(requestsFor(kChannelPath).size(), 1u);
    // Eight, not sixteen: an answer handled twice would append the channels a second time.
    EXPECT_EQ(home->channelsLocalArray().size(), kTitles.size());
    EXPECT_EQ(barTitles(), kTitles);
    EXPECT_EQ(storedTitles(), kTitles);
    EXPECT_EQ(home->channelsListArray().size(), kTitles.size());
    EXPECT_TRUE(home->channelButton(11)->window()) << "the bar is built in the view loaded again";
}

// Without network the failed request's answer, arriving while the view is
// unloaded, loads it for the no-network picture and asks nothing again.
TEST_F(NewsSectionTest, a_failure_arriving_while_the_view_is_unloaded_shows_the_no_network_picture_once) {
    backend::testing::ReplyGate gate;
    server.handle("host.new", "GET", kChannelPath, gate.handler(brokenReply()));
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    auto tabs = std::dynamic_pointer_cast<QVInfor_MainTabBarController>(
        ScreenTable::makeScreen("QVInfor_MainTabBarController"));
    caller = present(tabs);
    tabs->view();
    home = std::dynamic_pointer_cast<InforViewController>(tabs->viewControllers().front());
    ASSERT_TRUE(home);
    home->view();
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(5000)));
    tabs->jumpViewWithIndex(2);
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(home->isViewLoaded());
    gate.open();
    settle();

    EXPECT_EQ(requestsFor(kChannelPath).size(), 1u);
    // The home is not the selected tab at this point; its view is loaded because the failure needs
    // a place for the picture.
    ASSERT_TRUE(home->isViewLoaded());
    ASSERT_TRUE(home->noNetworkImage());
    EXPECT_EQ(home->noNetworkImage()->superview(), home->view());
    std::size_t pictures = 0;
    // Counts by view name, since noNetworkImage() gives one picture and would not reveal a second
    // one added during the reload.
    for (const auto& subview : home->view()->subviews()) pictures += subview->name() == "noNetworkImage" ? 1 : 0;
    EXPECT_EQ(pictures, 1u);
}

// Guards against reacting twice after a reload. If loading again added a second listener, one
// notification would rebuild the bar twice and ask for two pages, so the request count must rise
// by exactly one.
TEST_F(NewsSectionTest, a_view_loaded_again_rebuilds_the_bar_once_for_each_new_order) {
    openHome();
    auto tabs = std::dynamic_pointer_cast<QVInfor_MainTabBarController>(home->tabBarController());
    ASSERT_TRUE(tabs);
    tabs->jumpViewWithIndex(2);
    settle();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(home->isViewLoaded());
    tabs->jumpViewWithIndex(0);
    settle();
    ASSERT_TRUE(home->isViewLoaded());

    base::Array order;
    for (const auto& [id, title] : std::vector<std::pair<std::string, std::string>>{{"103", "民生"}, {"101", "要闻"}}) {
        order.push_back(base::Value(channel(id, title)));
    }
    const std::size_t asked = requestsFor("/news/main/RegularNewsList").size();
    fnd::NotificationCenter::defaultCenter().postNotificationName(InforViewController::kChangeNewsListNotification, {},
                                                                  base::Value(base::Dictionary{{"key", order}}));
    settle();
    EXPECT_EQ(barTitles(), (std::vector<std::string>{"民生", "要闻"}));
    ASSERT_EQ(requestsFor("/news/main/RegularNewsList").size(), asked + 1);
    EXPECT_EQ(queryValue(requestsFor("/news/main/RegularNewsList").back(), "channelid"), "103");
}

TEST_F(NewsSectionTest, the_order_button_opens_the_column_ordering_with_the_channels_and_back_closes_the_section) {
    openHome();
    ASSERT_TRUE(ui::TouchDriver::tap(*home->orderButton()));
    settle();
    // The section's navigation stack, presented over the caller's stack, presents it.
    auto section = navigation->presentedViewController();
    ASSERT_TRUE(section);
    auto ordering = std::dynamic_pointer_cast<NewListSequence>(section->presentedViewController());
    ASSERT_TRUE(ordering);
    EXPECT_EQ(ordering->list().size(), 8u);
    // Lets the presentation run its time before the ordering screen is dismissed.
    loop.advance(0.5);
    section->dismissViewControllerAnimated(ui::Animated::No);
    settle();

    // Sets the grid channel state by hand, so that the last assertion shows the back button
    // clearing it and not merely finding it unset.
    GlobalStatus::enterGridChannel();
    ASSERT_TRUE(ui::TouchDriver::tap(*home->backButton()));
    loop.advance(0.5);
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_FALSE(GlobalStatus::stayInGridChannel());
}

// A call of the old web service answering to the channel home is cancelled
// when the section closes: its channels neither show nor replace the stored
// ones, though the screen itself is still held.
TEST_F(NewsSectionTest, closing_the_section_cancels_the_old_web_service_calls_of_the_channel_home) {
    openHome();
    // The answer is held back until the section has closed.
    backend::testing::ReplyGate gate;
    server.handle("host.old", "POST", "/Json",
                  gate.handler(backend::Reply::html(R"({"errorCode":0,"list":[{"channelId":"201","title":"旧栏目"}]})")));
    // Opening the home has already sent requests, so the wait below is for one more than this
    // count.
    const std::size_t asked = server.requests().size();
    // The call holds its delegate weakly, but the fixture's home keeps the screen alive. An answer
    // could still be delivered, so what stops it must be the cancellation.
    auto call = WSOperation::operationWithType(InforViewController::kGetNewsChannelListMethod,
                                               std::weak_ptr<WSOperationDelegate>(home));
    call->doAsyncConnnect();
    ASSERT_TRUE(server.waitForRequests(asked + 1, std::chrono::milliseconds(5000)));

    // Another tab keeps the call going.
    auto tabs = std::dynamic_pointer_cast<QVInfor_MainTabBarController>(home->tabBarController());
    ASSERT_TRUE(tabs);
    tabs->jumpViewWithIndex(2);
    tabs->jumpViewWithIndex(0);
    // Leaving the tab makes the home disappear too, so cancelling at each disappearance would be
    // wrong; the call must end with the section.
    EXPECT_FALSE(call->isCancelled());

    ASSERT_TRUE(ui::TouchDriver::tap(*home->backButton()));
    loop.advance(0.5);
    // Opened after the section has closed, so the answer finds the call already cancelled.
    gate.open();
    settle();
    EXPECT_TRUE(call->isCancelled());
    // Still the eight channels of the first reply; the one channel of the old service was neither
    // added nor put in their place.
    EXPECT_EQ(home->channelsLocalArray().size(), kTitles.size());
    EXPECT_EQ(storedTitles(), kTitles);
}

// Compares the whole screen with the picture kept under this name, so a change in the look of the
// bar, banner or rows shows up even where no frame is asserted above.
TEST_F(NewsSectionTest, the_channel_home_shows_the_bar_the_banner_and_the_rows) {
    openHome();
    // openHome lays the view out after its own settle; a second one lets work started by that
    // layout finish before the picture is taken.
    settle();
    const auto result = render::snapshotScreen("news_channel_home", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
