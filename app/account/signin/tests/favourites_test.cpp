// The favourites list: offline, the "normal" items only with alternating
// backgrounds and the placeholder picture, failed or empty replies, rows
// sliding open and closed by swipe, tap and drag, and the detail a tap
// opens.

#include <gtest/gtest.h>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/MyCollectingViewController.h"
#include "app/account/signin/SectionHeadView.h"
#include "app/account/signin/tests/account_fixture.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"

using namespace account_test;

namespace {

// Drives the favourites screen with simulated touches on a stepped clock, then reads back its
// table, its cells and the logged requests. A test signs a user in and pushes the screen, which
// asks for the list while it is being shown, so account and network state must be set before the
// push. The helpers name a row by its index in section 0 and look its cell up afresh at every
// call. The section head and the delete button's place are checked on views built alone, without
// the screen.
constexpr const char* kListPath = "/news/favs/myfav/";
// The backend's users: 10086 has three news favourites (the second without
// a picture) besides a video and a gallery, 10087 none.
constexpr const char* kWithFavourites = "10086";
constexpr const char* kWithout = "10087";

// Nothing here outlives a push: pushFavourites replaces the window's root, so a test may call it
// several times in a loop.
class FavouritesTest : public AccountTest {
protected:
    // Puts an empty controller at the root and the favourites on top of it without animation. The
    // list request goes out during this call, and finish() runs before the return, so callers can
    // look at the rows straight away.
    std::shared_ptr<MyCollectingViewController> pushFavourites() {
        first = ui::ViewController::create();
        navigation = ui::NavigationController::create(first);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        auto screen = MyCollectingViewController::init();
        navigation->pushViewController(screen, ui::Animated::No);
        finish();
        return screen;
    }

    // Null when the table gives no cell for the row or one of another class. swipe and tapRow use
    // the result unchecked, so their index must be a row the table has a cell for.
    std::shared_ptr<CollectionCell> row(const MyCollectingViewController& screen, long index) const {
        return std::dynamic_pointer_cast<CollectionCell>(
            screen.mainTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
    }

    // The left edge of the sliding content: 0 when closed, -65 when open. A missing cell gives
    // 999, which matches neither, so the comparison fails instead of the test crashing.
    double rowOffset(const MyCollectingViewController& screen, long index) const {
        auto cell = row(screen, index);
        return cell ? cell->cellView()->frame().origin.x : 999;
    }

    // A negative dx swipes left. The touch starts at the centre of the cell, which stays put while
    // its content slides: on a row 320 wide that is x = 160, still on the content of an open row,
    // which then ends at 255. Advancing by the slide's duration lets the offset be read at rest.
    void swipe(const MyCollectingViewController& screen, long index, double dx) {
        const ui::Point centre = ui::TouchDriver::centerOf(*row(screen, index));
        ui::TouchDriver::drag(centre, ui::Point(centre.x + dx, centre.y));
        loop.advance(CollectionCell::kSlideSeconds);
    }

    // A failed assertion here ends just this helper, not the test that called it; finish() is then
    // skipped.
    void tapRow(const MyCollectingViewController& screen, long index) {
        ASSERT_TRUE(ui::TouchDriver::tap(ui::TouchDriver::centerOf(*row(screen, index))));
        finish();
    }

    // The detail is presented over the navigation controller and not pushed, so the top of the
    // stack would not show it. The result is null both when nothing is presented and when
    // something of another class is.
    std::shared_ptr<NotBuiltYetViewController> presentedDetail(const MyCollectingViewController& screen) const {
        return std::dynamic_pointer_cast<NotBuiltYetViewController>(screen.navigationController()->presentedViewController());
    }
};

TEST_F(FavouritesTest, a_tap_anywhere_on_a_section_head_hands_its_button_to_the_delegate) {
    // Keeps the address of each sender, so the test can check which button was handed over as well
    // as how often.
    struct Listener : HeadViewDelegate {
        void showSubClassTable(ui::Button& sender) override { tapped.push_back(&sender); }
        std::vector<ui::Button*> tapped;
    };
    auto head = SectionHeadView::initWithFrame(ui::Rect(0, 0, 320, 40));
    window->addSubview(head);
    auto listener = std::make_shared<Listener>();
    head->setDelegate(listener);
    EXPECT_EQ(head->bgButton()->frame(), head->bounds());
    EXPECT_EQ(head->jiantou_image()->frame(), ui::Rect(290, 12, 16, 16));
    // On the name and on the arrow: the button over the whole head takes both.
    for (const auto& part : {std::static_pointer_cast<ui::View>(head->name()),
                             std::static_pointer_cast<ui::View>(head->jiantou_image())}) {
        // The touch needs a point in window coordinates, while the part's bounds are in its own; a
        // null target view converts to the window's.
        const ui::Rect onScreen = part->convertRectToView(part->bounds(), nullptr);
        ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(onScreen.midX(), onScreen.midY())));
    }
    // One entry for each of the two taps, both the covering button, whichever part lay under the
    // finger.
    EXPECT_EQ(listener->tapped, (std::vector<ui::Button*>{head->bgButton().get(), head->bgButton().get()}));

    // A delegate that has gone hears nothing, and nothing breaks.
    listener.reset();
    // The tap still reports success, since the button is there to take the touch whether or not a
    // delegate is left.
    EXPECT_TRUE(ui::TouchDriver::tap(*head->bgButton()));
    head->removeFromSuperview();

    // Band, arrow and line are laid across the screen whatever the frame;
    // the button covers the head itself.
    auto narrow = SectionHeadView::initWithFrame(ui::Rect(0, 0, 200, 40));
    // On a screen 320 points wide the arrow stands at 290, outside this head's 200 points, while
    // the button ends at 200.
    const double width = kit::screenWidth();
    EXPECT_EQ(narrow->bgView()->frame(), ui::Rect(0, 2, width, 36));
    EXPECT_EQ(narrow->jiantou_image()->frame(), ui::Rect(width - 30, 12, 16, 16));
    EXPECT_EQ(narrow->bgButton()->frame(), narrow->bounds());
}

TEST_F(FavouritesTest, lists_the_news_favourites_only_with_alternating_rows_and_the_placeholder_picture) {
    signIn(kWithFavourites);
    auto screen = pushFavourites();
    // The user has five favourites in all, so a count of 3 shows that the video and the gallery
    // are left out of data_news itself, not just of the table.
    ASSERT_EQ(screen->data_news().size(), 3u);
    ASSERT_EQ(screen->mainTableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(screen->mainTableView()->frame().origin.y, 50);
    EXPECT_EQ(screen->mainTableView()->separatorStyle(), ui::SeparatorStyle::None);
    auto top = row(*screen, 0);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->reuseIdentifier(), "Cell00");
    EXPECT_EQ(top->frame().size.height, 65);
    EXPECT_EQ(top->collect_title()->text(), "城市轨道交通三号线开通试运营");
    EXPECT_EQ(top->collect_content()->text(), "三号线全长二十四公里，沿线设站十八座，首班车六点发车。");
    EXPECT_EQ(sdk::imageURLOf(*top->collect_image()), "http://static.broadcaster.test/ad/news51.png");
    // Even rows are white and odd ones light grey, so rows 0 and 2 agree and row 1 differs.
    EXPECT_EQ(top->bgImage()->backgroundColor(), ui::Color::whiteColor());
    EXPECT_EQ(row(*screen, 1)->bgImage()->backgroundColor(), ui::Color::grey255(247));
    EXPECT_EQ(row(*screen, 2)->bgImage()->backgroundColor(), ui::Color::whiteColor());
    // The favourite without a picture asks for no URL and still shows an image, told apart by its
    // name.
    auto bare = row(*screen, 1)->collect_image();
    EXPECT_EQ(sdk::imageURLOf(*bare), "");
    ASSERT_TRUE(bare->image());
    EXPECT_EQ(bare->image()->name(), "defaultList");

    const auto bodies = bodiesFor(kListPath);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(*bodies[0].findString("uid"), kWithFavourites);
    EXPECT_FALSE(screen->progress()->isShowing());
    // Coming back does not load again.
    screen->viewWillAppear(false);
    screen->viewDidAppear(false);
    finish();
    // The count is still the one request of the push; a reload on appearing would make it 2.
    EXPECT_EQ(requestsFor(kListPath).size(), 1u);
}

TEST_F(FavouritesTest, an_empty_failed_or_offline_list_stays_empty_without_a_message) {
    struct Case {
        const char* uid;
        bool online;
        std::size_t requests;
    };
    // The offline case takes the user who does have favourites, so its empty table comes from the
    // missing network and not from the account.
    for (const Case& c : {Case{kWithout, true, 1}, Case{"40404", true, 1}, Case{kWithFavourites, false, 0}}) {
        SCOPED_TRACE(c.uid);
        signIn(c.uid);
        // The requests are counted per case, so those of the sign-in and of earlier cases must go
        // first.
        server.clearLog();
        sdk::Reachability::setSimulatedStatus(c.online ? sdk::NetworkStatus::ReachableViaWiFi
                                                       : sdk::NetworkStatus::NotReachable);
        auto screen = pushFavourites();
        EXPECT_EQ(screen->mainTableView()->numberOfRowsInSection(0), 0);
        EXPECT_EQ(requestsFor(kListPath).size(), c.requests);
        EXPECT_EQ(ui::query::find<ShowErrorView>(screen->view()), nullptr);
        // The "noNetwork" view is there exactly when the device is offline; an empty or failed
        // reply leaves the page without it.
        EXPECT_EQ(ui::query::find(screen->view(), "noNetwork") != nullptr, !c.online);
    }
}

TEST_F(FavouritesTest, a_left_swipe_opens_a_row_and_closes_the_one_open_before) {
    signIn(kWithFavourites);
    auto screen = pushFavourites();
    swipe(*screen, 0, -60);
    // The finger moved 60 points but the content rests at -65: the swipe sets off a slide to a
    // fixed offset and does not drag the content along.
    EXPECT_EQ(rowOffset(*screen, 0), -65);
    EXPECT_TRUE(screen->haveShowDelete());
    EXPECT_EQ(screen->showDeleteIndexPath(), ui::IndexPath::forRow(0, 0));
    // An open row locks the table's scrolling and brings in a pan gesture; both are undone when
    // the open state ends.
    EXPECT_FALSE(screen->mainTableView()->isScrollEnabled());
    ASSERT_TRUE(screen->panGes());
    // The delete button lies uncovered at the right end.
    EXPECT_EQ(row(*screen, 0)->cell_del_btn()->frame(), ui::Rect(255, 0, 65, 65));

    // Row 0 is still open here, so this one swipe must close it, open row 2 and move the
    // remembered index path.
    swipe(*screen, 2, -60);
    EXPECT_EQ(rowOffset(*screen, 0), 0);
    EXPECT_EQ(rowOffset(*screen, 2), -65);
    EXPECT_EQ(screen->showDeleteIndexPath(), ui::IndexPath::forRow(2, 0));
}

// The content slides left by 65 points, so the button must lie in the row's
// last 65 points to be uncovered whole, however wide the screen.
TEST_F(FavouritesTest, an_open_row_uncovers_its_whole_delete_button_on_every_screen_width) {
    for (const auto& profile :
         {ui::DeviceProfile::iPhone4Inch(), ui::DeviceProfile::iPhone47Inch(), ui::DeviceProfile::iPhone55Inch()}) {
        // The cell takes its layout from the screen width, so it has to be built while this
        // profile is in force, which lasts for one pass of the loop.
        ui::ScopedDeviceProfile device(profile);
        const double width = kit::screenWidth();
        SCOPED_TRACE(width);
        auto cell = CollectionCell::initWithStyle(ui::TableViewCellStyle::Default, "Cell00");
        cell->setFrame(ui::Rect(0, 0, width, CollectionCell::kHeight));
        const auto button = cell->cell_del_btn();
        // A screen 320 wide puts the button at 255, one 375 wide at 310.
        EXPECT_EQ(button->frame(), ui::Rect(width - 65, 0, 65, 65));
        // Slides the content directly, with no table or gesture involved.
        CollectionCell::slide(*cell->cellView(), CollectionCell::kOpenOffset);
        loop.advance(CollectionCell::kSlideSeconds);
        ASSERT_EQ(cell->cellView()->frame().origin.x, -65);
        // Two opposite corners, one point inside the button. If both reach it, the content covers
        // neither its left nor its right end.
        for (const ui::Point corner : {ui::Point(button->frame().minX() + 1, 1),
                                       ui::Point(button->frame().maxX() - 1, 64)}) {
            EXPECT_EQ(cell->hitTest(corner, nullptr), button);
        }
    }
}

TEST_F(FavouritesTest, a_right_swipe_closes_only_the_rows_content_and_the_next_tap_only_closes) {
    signIn(kWithFavourites);
    auto screen = pushFavourites();
    swipe(*screen, 1, -60);
    swipe(*screen, 1, 60);
    EXPECT_EQ(rowOffset(*screen, 1), 0);
    // The right swipe brings the content back but leaves the open state set, so scrolling stays
    // locked until the next tap clears it.
    EXPECT_TRUE(screen->haveShowDelete());
    EXPECT_FALSE(screen->mainTableView()->isScrollEnabled());

    // A row other than the swiped one: the first tap is spent on ending the open state, wherever
    // it lands in the list.
    tapRow(*screen, 2);
    EXPECT_EQ(presentedDetail(*screen), nullptr);
    EXPECT_FALSE(screen->haveShowDelete());
    EXPECT_TRUE(screen->mainTableView()->isScrollEnabled());
    EXPECT_FALSE(screen->panGes());

    tapRow(*screen, 2);
    auto detail = presentedDetail(*screen);
    ASSERT_TRUE(detail);
    // The presented controller carries the name of the wanted screen and the properties meant for
    // it, so both can be compared here.
    EXPECT_EQ(detail->screenClassName(), "NewsDetailViewController");
    EXPECT_EQ(base::Value(detail->properties()),
              base::Value(base::Dictionary{{"news", base::Dictionary{{"title", "冬季供暖今日全面启动"},
                                                                     {"newsId", "7003"},
                                                                     {"link", "http://old.quvimarsk.test/news/7003.html"}}},
                                           {"isComUserCenter", true}}));
}

TEST_F(FavouritesTest, a_drag_on_the_list_or_the_delete_button_closes_the_open_row_and_opens_nothing) {
    signIn(kWithFavourites);
    auto screen = pushFavourites();
    // Both ways run on one screen, so the second pass also shows that a row can be opened again
    // after closing.
    for (const char* way : {"drag", "delete"}) {
        SCOPED_TRACE(way);
        swipe(*screen, 0, -60);
        ASSERT_EQ(rowOffset(*screen, 0), -65);
        if (std::string(way) == "drag") {
            // The drag starts on a closed row and runs upwards, so it is not a swipe on the open
            // one.
            const ui::Point centre = ui::TouchDriver::centerOf(*row(*screen, 2));
            ui::TouchDriver::drag(centre, ui::Point(centre.x, centre.y - 40));
        } else {
            ASSERT_TRUE(ui::TouchDriver::tap(*row(*screen, 0)->cell_del_btn()));
        }
        finish();
        EXPECT_EQ(rowOffset(*screen, 0), 0);
        EXPECT_FALSE(screen->haveShowDelete());
        EXPECT_TRUE(screen->mainTableView()->isScrollEnabled());
        EXPECT_EQ(presentedDetail(*screen), nullptr);
        EXPECT_EQ(screen->data_news().size(), 3u) << "nothing is removed";
    }
}

TEST_F(FavouritesTest, the_screen_table_makes_it_and_the_back_button_pops_it) {
    // Registration comes before makeScreen, which finds the screen by its class name.
    registerAccountScreens();
    signIn(kWithFavourites);
    auto screen = std::dynamic_pointer_cast<MyCollectingViewController>(
        ScreenTable::makeScreen("MyCollectingViewController"));
    ASSERT_TRUE(screen);
    // The stack is built by hand because pushFavourites would make its own screen instead of using
    // the table's.
    first = ui::ViewController::create();
    navigation = ui::NavigationController::create(first);
    window->setRootViewController(navigation);
    navigation->pushViewController(screen, ui::Animated::No);
    finish();
    tapNamed(screen->view(), "back");
    finish(1);
    EXPECT_EQ(navigation->topViewController(), first);
}

}  // namespace
