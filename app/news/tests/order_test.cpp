// The column ordering: the grid, lifting and shaking, moving a column by
// the 15-point rule, dropping, what leaving posts, and the news home taking
// the new order (stored, and shown again after a restart).

#include <gtest/gtest.h>

#include <algorithm>

#include "app/news/Channel.h"
#include "app/news/screens/InforViewController.h"
#include "app/news/screens/QVInfor_MainTabBarController.h"
#include "app/news/screens/order/NewListSequence.h"
#include "app/news/tests/news_fixture.h"
#include "app/storage/DataBase.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"

namespace {

// Sets id and title alone; the ordering tests compare titles and need no pictures.
std::shared_ptr<Channel> orderChannel(const std::string& id, const std::string& title) {
    auto made = Channel::create();
    made->channelId = id;
    made->title = title;
    return made;
}

// Opens the ordering screen and drives it with simulated touches. The helpers work on `screen`, so
// a test first calls openOrdering or assigns the screen itself. Positions are named by slot index,
// and since a move changes which button sits at an index, tests that follow one column keep its
// button pointer from before the drag.
class ColumnOrderTest : public news_test::NewsScreenTest {
protected:
    // Gives the columns the ids 101, 102 and so on in the order of the titles and passes them as
    // the "list" parameter, the way a screen is made from the table by name. Each call replaces
    // `screen` and presents it over a new host, so one test can open the grid several times.
    std::shared_ptr<NewListSequence> openOrdering(const std::vector<std::string>& titles) {
        base::Array list;
        for (std::size_t i = 0; i < titles.size(); ++i) {
            list.push_back(base::Value(orderChannel(std::to_string(101 + i), titles[i])));
        }
        screen = std::dynamic_pointer_cast<NewListSequence>(
            ScreenTable::makeScreen("NewListSequence", base::Dictionary{{"list", list}}));
        present(screen);
        settle();
        return screen;
    }

    // Reads the screen's data, not its buttons, so it shows the order that would be handed on.
    // Tests that care about the buttons check those separately.
    std::vector<std::string> order() const {
        std::vector<std::string> titles;
        for (const auto& channel : screen->viewDataArray()) titles.push_back(channel->title.value_or(""));
        return titles;
    }

    // Long-presses the column at `from` (an index of the order) and drags it
    // over the slot of `to`: one move that only records the landing point,
    // then one onto the slot; `lift` keeps the finger down.
    std::shared_ptr<ui::Touch> drag(long from, long to, bool lift = true) {
        // Looked up once, before the move: afterwards the index belongs to another column.
        auto button = screen->buttonAtIndex(from);
        auto touch = ui::TouchDriver::down(ui::TouchDriver::centerOf(*button));
        // Holds the finger still long enough for the press to count as a long one; moving earlier
        // would not be a drag of a lifted column.
        loop.advance(0.6);
        // Measured again after the lift, so the first move starts from where the column is now.
        // One point of travel stays well inside the 15-point rule and cannot trigger a move by
        // itself.
        const ui::Point start = ui::TouchDriver::centerOf(*button);
        ui::TouchDriver::move(touch, ui::Point(start.x + 1, start.y + 1));
        ui::TouchDriver::move(touch, slotOnScreen(to));
        if (lift) {
            ui::TouchDriver::up(touch);
            // Lets the drop run to its end, so callers can check the final centres, tags and
            // shaking state at once.
            loop.advance(0.6);
        }
        return touch;
    }

    // Uses the fixed slot centres and not a button's position, because buttons travel while one is
    // dragged. The centres are in the grid view's coordinates, and converting to a null view gives
    // the window coordinates that touches use. The index must be a valid slot; it is not checked.
    ui::Point slotOnScreen(long index) const {
        const ui::Point centre = screen->cardsViewCenterArray()[static_cast<std::size_t>(index)];
        return screen->myView()->convertPointToView(centre, nullptr);
    }

    // Shared by the helpers, which dereference it without a check.
    std::shared_ptr<NewListSequence> screen;
};

// The starting order for most tests. The column at index 0 gets the disabled button.
const std::vector<std::string> kFourColumns = {"要闻", "本地", "民生", "财经"};

TEST_F(ColumnOrderTest, the_grid_holds_four_columns_a_row_and_the_first_is_disabled) {
    openOrdering({"要闻", "本地", "民生", "财经", "体育", "娱乐"});
    EXPECT_EQ(screen->myView()->frame(), ui::Rect(0, 84, 320, 400));
    // (320 − 75) / 4 = 61 wide, 33 high, 15 apart.
    EXPECT_EQ(screen->buttonAtIndex(3)->frame(), ui::Rect(243, 0, 61, 33));
    // Index 3 sits at x = 15 + 3 × (61 + 15) = 243. Index 4 starts the second row, back at x = 15
    // and at y = 33 + 15 = 48.
    EXPECT_EQ(screen->buttonAtIndex(4)->frame(), ui::Rect(15, 48, 61, 33));
    EXPECT_FALSE(screen->buttonAtIndex(0)->button()->isEnabled());
    EXPECT_TRUE(screen->buttonAtIndex(1)->button()->isEnabled());
    EXPECT_EQ(screen->buttonAtIndex(5)->button()->currentTitle(), "娱乐");
}

TEST_F(ColumnOrderTest, a_long_press_lifts_the_column_and_shakes_all_but_the_first_slot) {
    openOrdering(kFourColumns);
    auto lifted = screen->buttonAtIndex(2);
    auto touch = ui::TouchDriver::down(ui::TouchDriver::centerOf(*lifted));
    loop.advance(0.6);
    EXPECT_TRUE(screen->isShake());
    EXPECT_DOUBLE_EQ(lifted->alpha(), 0.7);
    EXPECT_TRUE(lifted->transform().b != 0) << "the lifted column shakes too, its turn replacing the lift";
    EXPECT_TRUE(screen->buttonAtIndex(0)->transform().isIdentity());
    // For a rotation, `b` of the transform is the sine of the angle: zero means not turned, and
    // turning by the same angle the other way gives the same value with the opposite sign.
    const double turn = screen->buttonAtIndex(1)->transform().b;
    ASSERT_TRUE(turn != 0);
    // Each pass is a thousandth of a second and turns the other way.
    for (int step = 0; step < 8 && screen->buttonAtIndex(1)->transform().b == turn; ++step) loop.advance(0.0005);
    // The loop above advances half a pass at a time and stops at the first change, so it cannot
    // step over a turn and land on the original angle again. Eight steps cover 4 milliseconds,
    // several passes.
    EXPECT_DOUBLE_EQ(screen->buttonAtIndex(1)->transform().b, -turn);
    EXPECT_TRUE(screen->buttonAtIndex(0)->transform().isIdentity());

    // Released without a move: the order stands and the columns keep shaking.
    ui::TouchDriver::up(touch);
    // Long enough for the lifted look to be undone: the opacity is back from 0.7 to 1 while the
    // shaking goes on, since letting go without a move is not a drop.
    loop.advance(0.2);
    EXPECT_EQ(order(), kFourColumns);
    EXPECT_TRUE(screen->isShake());
    EXPECT_DOUBLE_EQ(lifted->alpha(), 1);
}

TEST_F(ColumnOrderTest, dragging_onto_another_column_moves_it_there_and_shifts_the_rest) {
    struct Case {
        long from, to;
        std::vector<std::string> order;
    };
    // A move inserts the column and does not swap two. From 3 to 0 the first three shift one slot
    // right; from 0 to 2 the two in between shift left and 财经 stays put. The second case also
    // shows that the first column can be dragged although its button is disabled.
    const Case cases[] = {
        {3, 0, {"财经", "要闻", "本地", "民生"}},
        {0, 2, {"本地", "民生", "要闻", "财经"}},
        {1, 1, kFourColumns},  // over its own slot: no other column within 15 points
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " onto " + std::to_string(c.to));
        openOrdering(kFourColumns);
        // Read before the drag and compared afterwards: the dropped button must sit exactly on the
        // centre of the slot it was moved to.
        const ui::Point landing = screen->cardsViewCenterArray()[static_cast<std::size_t>(c.to)];
        auto dragged = screen->buttonAtIndex(c.from);
        drag(c.from, c.to);
        EXPECT_EQ(order(), c.order);
        // Dropped into its slot; the drop ends the shaking.
        EXPECT_EQ(dragged->center(), landing);
        // The tag follows the slot, so it is renumbered with the move; the loop below checks that
        // the buttons and the data agree for the four slots.
        EXPECT_EQ(dragged->tag(), c.to);
        EXPECT_FALSE(screen->isShake());
        for (long k = 0; k < 4; ++k) {
            EXPECT_EQ(screen->buttonAtIndex(k)->name(), c.order[static_cast<std::size_t>(k)]);
        }
    }
}

TEST_F(ColumnOrderTest, leaving_posts_the_new_order_only_when_it_changed) {
    // Created before the first screen opens and kept for the whole test, so the counts below add
    // up over both visits.
    fnd::testing::NotificationRecorder posted(NewListSequence::kChangeNewsListNotification);
    openOrdering(kFourColumns);
    EXPECT_EQ(sdk::AppAnalytics::openPages(), std::vector<std::string>{NewListSequence::kPageName});
    drag(3, 0);
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(screen->view(), "orderBack")));
    // The page ends as the screen starts to go, not once it has gone.
    EXPECT_TRUE(sdk::AppAnalytics::openPages().empty());
    settle();
    ASSERT_EQ(posted.count(), 1u);
    const auto records = posted.records();
    // The notification carries the channels themselves, in the new order, under "key"; the column
    // dragged from the last slot is now at the front.
    const base::Array* key = records[0].notification.userInfo.find("key")->asArray();
    ASSERT_EQ(key->size(), 4u);
    EXPECT_EQ(key->front().asObject<Channel>()->title, "财经");

    // Away and back again: the arrays compare equal, nothing is posted.
    openOrdering(kFourColumns);
    drag(3, 0);
    // The first drag gives 财经, 要闻, 本地, 民生; moving slot 0 back to slot 3 restores the starting
    // order. Two moves took place, yet the result equals what the screen was opened with.
    drag(0, 3);
    EXPECT_EQ(order(), kFourColumns);
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(screen->view(), "orderBack")));
    settle();
    // Still the one post of the first visit.
    EXPECT_EQ(posted.count(), 1u);
}

// After a move the first slot's button, whichever column it holds, stays
// still while the others shake; the button made for the first column is
// disabled (its tap does nothing) yet shakes once it has moved on, and a tap
// on any other column ends the shaking.
TEST_F(ColumnOrderTest, the_first_slot_never_shakes_and_a_column_tap_ends_the_shaking) {
    openOrdering(kFourColumns);
    // Both buttons are held by pointer before the drag, because the checks below are about where
    // these two end up: the fourth in slot 0 and the one made first in slot 1.
    auto madeFirst = screen->buttonAtIndex(0);
    auto fourth = screen->buttonAtIndex(3);
    drag(3, 0);
    ASSERT_EQ(screen->buttonAtIndex(0), fourth);
    ASSERT_EQ(screen->buttonAtIndex(1), madeFirst);

    // The drop ended the shaking, so a second long press, released without a move, starts it again
    // with the new arrangement.
    auto touch = ui::TouchDriver::down(ui::TouchDriver::centerOf(*screen->buttonAtIndex(2)));
    loop.advance(0.6);
    ui::TouchDriver::up(touch);
    loop.advance(0.2);
    ASSERT_TRUE(screen->isShake());
    EXPECT_TRUE(fourth->transform().isIdentity());
    EXPECT_TRUE(madeFirst->transform().b != 0);

    EXPECT_FALSE(madeFirst->button()->isEnabled());
    // Aimed at a point on the screen, as a finger would be, since the button there is expected to
    // ignore it. The next tap goes to an enabled button and must be accepted.
    ui::TouchDriver::tap(ui::TouchDriver::centerOf(*madeFirst));
    EXPECT_TRUE(screen->isShake()) << "the disabled button's tap does nothing";
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->buttonAtIndex(3)->button()));
    EXPECT_FALSE(screen->isShake());
    loop.advance(0.5);
    // Ending the shaking also has to turn the columns upright; a button left tilted would fail
    // here.
    for (long k = 0; k < 4; ++k) EXPECT_TRUE(screen->buttonAtIndex(k)->transform().isIdentity()) << k;
}

// The title decides, not the position: the column is placed at index 1, where another column can
// be lifted, and is pressed for the same 0.6 seconds that lift one in the other tests.
TEST_F(ColumnOrderTest, the_column_named_ostrel_cannot_be_lifted) {
    openOrdering({"要闻", "Ostrel", "民生"});
    auto touch = ui::TouchDriver::down(ui::TouchDriver::centerOf(*screen->buttonAtIndex(1)));
    loop.advance(0.6);
    EXPECT_FALSE(screen->isShake());
    ui::TouchDriver::up(touch);
}

TEST_F(ColumnOrderTest, the_news_home_takes_the_new_order_stores_it_and_shows_it_after_a_restart) {
    // Builds a new tab controller on each call and returns the screen of its first tab. Calling it
    // a second time plays the part of a later start, as nothing of the first home is reused and
    // the order must come from storage.
    auto openHome = [&] {
        auto tabs = std::dynamic_pointer_cast<QVInfor_MainTabBarController>(
            ScreenTable::makeScreen("QVInfor_MainTabBarController"));
        present(tabs);
        settle();
        auto home = std::dynamic_pointer_cast<InforViewController>(tabs->viewControllers().front());
        home->view()->layoutIfNeeded();
        return home;
    };
    // Walks the tags upwards from kFirstTag until no button answers, so it relies on the bar's
    // tags having no gaps.
    auto barTitles = [](const InforViewController& home) {
        std::vector<std::string> titles;
        for (std::int64_t tag = InforViewController::kFirstTag; home.channelButton(tag); ++tag) {
            titles.push_back(home.channelButton(tag)->currentTitle().value_or(""));
        }
        return titles;
    };
    auto home = openHome();
    const auto served = barTitles(*home);
    // The drag below starts at slot 3 and so needs at least four columns.
    ASSERT_GE(served.size(), 4u);
    ASSERT_TRUE(ui::TouchDriver::tap(*home->orderButton()));
    settle();
    // Two presentations deep: the navigation stack presents the wrapper around the tabs, and the
    // ordering screen is presented over that.
    screen = std::dynamic_pointer_cast<NewListSequence>(navigation->presentedViewController()->presentedViewController());
    ASSERT_TRUE(screen);
    drag(3, 0);
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(screen->view(), "orderBack")));
    settle();

    auto expected = served;
    // Rotating the first four titles about the fourth puts it in front: a, b, c, d becomes d, a,
    // b, c, and any further columns keep their places. This mirrors the drag from slot 3 to slot
    // 0.
    std::rotate(expected.begin(), expected.begin() + 3, expected.begin() + 4);
    EXPECT_EQ(barTitles(*home), expected);
    std::vector<std::string> stored;
    // Read from the shared database, so this checks what was stored and not just what the bar
    // shows.
    for (const auto& channel : Resource::sharedResource()->db()->channelList()) stored.push_back(channel->title.value_or(""));
    EXPECT_EQ(stored, expected);

    // A later start gets the same channels from the server: the stored order shows.
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    settle();
    EXPECT_EQ(barTitles(*openHome()), expected);
}

TEST_F(ColumnOrderTest, the_news_home_and_its_ordering_screen_take_their_tall_interface_files_on_a_568_point_screen) {
    struct Case {
        const char* device;
        ui::DeviceProfile profile;
        const char* home;
        const char* ordering;
    };
    const Case cases[] = {
        {"3.5-inch", ui::DeviceProfile::iPhone35Inch(), "InforViewController", "NewListSequence"},
        {"4-inch", ui::DeviceProfile::iPhone4Inch(), "InforNextViewController", "NewListSequenceNext"},
    };
    for (const auto& c : cases) {
        // Set before the home is created, because the interface file name is already settled when
        // create returns.
        useDevice(c.profile);
        auto home = InforViewController::create();
        EXPECT_EQ(home->nibName(), c.home) << c.device;
        // Asking for another name by hand yields the same file as create does, so a caller cannot
        // force the wrong layout for the device.
        EXPECT_EQ(InforViewController::initWithNibName("NewsListViewController")->nibName(), c.home)
            << c.device << ": the given name is ignored";
        present(home);
        settle();
        ASSERT_TRUE(ui::TouchDriver::tap(*home->orderButton())) << c.device;
        settle();
        auto ordering = std::dynamic_pointer_cast<NewListSequence>(
            navigation->presentedViewController()->presentedViewController());
        ASSERT_TRUE(ordering) << c.device;
        EXPECT_EQ(ordering->nibName(), c.ordering) << c.device;
        // Closed before the next round, which puts a new root into the window for another device.
        ordering->dismissViewControllerAnimated(ui::Animated::No);
        settle();
    }
}

TEST_F(ColumnOrderTest, the_ordering_grid_shows_the_columns_in_their_slots) {
    // Nine columns fill two rows of four and start a third, so the picture covers full rows as
    // well as a partly filled one.
    openOrdering({"要闻", "本地", "民生", "财经", "体育", "娱乐", "科技", "健康", "旅游"});
    const auto result = render::snapshotScreen("news_column_ordering", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
