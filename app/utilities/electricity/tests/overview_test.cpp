// The account overview: the binding screen opening by itself, the tabs,
// "reload" re-running both queries, "更换户号", the back button's first
// second and its report to the main screen, and the visit record.

#include <gtest/gtest.h>

#include <functional>

#include "app/kit/nav/ScreenTable.h"
#include "app/storage/GlobalStatus.h"
#include "app/utilities/electricity/ElectricityScreens.h"
#include "app/utilities/electricity/account/ElectrictyLogViewController.h"
#include "app/utilities/electricity/account/GridSearchViewController.h"
#include "app/utilities/electricity/grid/GridChannel.h"
#include "app/utilities/electricity/screens/ElectricityRecordScreens.h"
#include "app/utilities/electricity/screens/GridInfoDetailViewController.h"
#include "app/utilities/electricity/usage/UsageReports.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"

namespace {

// Runs the overview screen end to end with driven touches, posted notifications and a loop whose
// time the tests advance, then checks what is in front, what was requested and what is presented.
// Each test starts from openOverview, which presents the screen over a home controller. The
// overview puts the binding screen over itself after 0.8 s, so several tests first call
// openAndCloseBinding to have it uncovered again. An account number enters through reload, which
// posts it and waits for both query screens; queries then reads back what was asked.
constexpr const char* kStatisticsPath = "/api/statistic/home/writelog";

class ElectricityOverviewTest : public electricity_test::ElectricityTest {
protected:
    // Registered screens and the grid channel flag live outside the fixture, so without these
    // resets the next test in the same process would start with what this one left behind.
    void TearDown() override {
        GlobalStatus::reset();
        ScreenTable::resetForTesting();
        ElectricityTest::TearDown();
    }

    // The overview, made by name from the screen table (nothing else opens
    // it), presented in its own navigation controller with a hidden bar.
    std::shared_ptr<GridSearchViewController> openOverview() {
        home = ui::ViewController::create();
        window->setRootViewController(home);
        EXPECT_TRUE(loop.settle());
        // Has to come before makeScreen, which finds the class by its name in the table filled
        // here.
        registerElectricityScreens();
        auto screen = std::dynamic_pointer_cast<GridSearchViewController>(
            ScreenTable::makeScreen(GridSearchViewController::kClassName, {}));
        // A non-fatal check, because gtest's ASSERT macros return without a value and this helper
        // has to return a pointer. A screen of another class also ends up as null here, through
        // the cast.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        auto navigation = ui::NavigationController::create(screen);
        navigation->setNavigationBarHidden(true);
        home->presentViewController(navigation, ui::Animated::No);
        EXPECT_TRUE(loop.settle());
        return screen;
    }

    // The binding screen the overview presented, after its first 0.8 s.
    std::shared_ptr<ElectrictyLogViewController> bindingOver(GridSearchViewController& screen) {
        // Null when nothing is presented and also when something of another type is, so callers
        // can use the result as a yes or no. It does not move the time; the caller has to advance
        // the loop past the 0.8 s first.
        return std::dynamic_pointer_cast<ElectrictyLogViewController>(
            screen.navigationController()->presentedViewController());
    }

    // The grid queries' methods and account numbers, in order.
    std::vector<std::string> queries() const {
        std::vector<std::string> seen;
        for (const auto& query : queriesFor("/Json")) {
            // The single space matters to the callers: they search for " 3302001234" with its
            // leading space, and cut the method off at the first space.
            seen.push_back(query.get("method").description() + " " + query.get("user_id").description());
        }
        return seen;
    }

    // Uses the tag as an index into the channel view's subviews, so it relies on the tab buttons
    // lying there in tag order. A tag past the end throws from at() instead of reading beyond the
    // list.
    std::shared_ptr<ui::Button> tab(GridSearchViewController& screen, long tag) {
        return std::dynamic_pointer_cast<ui::Button>(screen.channelView()->subviews().at(static_cast<std::size_t>(tag)));
    }

    // Lets the binding screen open by itself and closes it with its back
    // button, as a user who changes nothing.
    void openAndCloseBinding(GridSearchViewController& screen) {
        // Two seconds go well past the 0.8 s delay, and also past the first second in which the
        // overview's own back button is disabled.
        loop.advance(2);
        ASSERT_TRUE(loop.settle());
        auto binding = bindingOver(screen);
        ASSERT_TRUE(binding);
        ASSERT_TRUE(ui::TouchDriver::tap(*binding->backBtn()));
        // Gives the closing time to finish; the check below then proves the overview is uncovered
        // before the caller taps on it.
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
        ASSERT_FALSE(bindingOver(screen));
    }

    // Sends the number as a notification, not by a call on the screen, so it reaches whatever is
    // observing at that moment. It returns once both query screens have finished, whichever tab is
    // in front, so queries() and the tables can be read straight away.
    void reload(GridSearchViewController& screen, const std::string& number) {
        GridChannel::postReload(number);
        waitForQuery(*screen.detailViewController());
        waitForQuery(*screen.detailNextView());
    }

    // Kept as a member so that the back button test can ask it whether the overview is still
    // presented.
    std::shared_ptr<ui::ViewController> home;
};

TEST_F(ElectricityOverviewTest, TheBindingScreenOpensByItselfAfterEightTenthsOfASecond) {
    auto screen = openOverview();
    // The two steps bracket the delay: at 0.7 s nothing may be up yet, at 0.9 s the binding must
    // be.
    loop.advance(0.7);
    EXPECT_FALSE(bindingOver(*screen));
    loop.advance(0.2);
    ASSERT_TRUE(loop.settle());
    auto binding = bindingOver(*screen);
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->diffID(), "1");
    EXPECT_EQ(binding->nibName(), "ElectrictyLogViewController");
    // The query screens loaded without a number: nothing was asked.
    EXPECT_TRUE(queries().empty());
}

TEST_F(ElectricityOverviewTest, EachReloadRerunsBothQueriesWhateverTabIsInFront) {
    auto screen = openOverview();
    // The last subview is the frontmost one, so comparing it with a query screen's view tells
    // which tab's content the user sees.
    EXPECT_EQ(screen->contentView()->subviews().back(), screen->detailViewController()->view());
    reload(*screen, "3302001234");
    EXPECT_EQ(screen->userNumber(), "3302001234");

    ASSERT_TRUE(ui::TouchDriver::tap(*tab(*screen, GridSearchViewController::kArrearsTab)));
    EXPECT_EQ(screen->selectBtnTag(), GridSearchViewController::kArrearsTab);
    EXPECT_EQ(screen->contentView()->subviews().back(), screen->detailNextView()->view());
    EXPECT_FALSE(tab(*screen, GridSearchViewController::kPaymentsTab)->isSelected());
    EXPECT_TRUE(tab(*screen, GridSearchViewController::kArrearsTab)->isSelected());

    // Posted with the arrears in front: the reload must leave the chosen tab alone and still run
    // the query of the one behind it.
    reload(*screen, "3302005678");
    EXPECT_EQ(screen->selectBtnTag(), GridSearchViewController::kArrearsTab);
    const auto seen = queries();
    // Two reloads times two queries. The first pair must carry the first number and the second
    // pair the second; which of a pair comes first is left open.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NE(seen[0].find(" 3302001234"), std::string::npos);
    EXPECT_NE(seen[1].find(" 3302001234"), std::string::npos);
    EXPECT_NE(seen[2].find(" 3302005678"), std::string::npos);
    EXPECT_NE(seen[3].find(" 3302005678"), std::string::npos);
    // Compares just the methods, the part before the space. They must differ, which shows that one
    // reload ran two different queries and not the same one twice.
    EXPECT_NE(seen[0].substr(0, seen[0].find(' ')), seen[1].substr(0, seen[1].find(' ')));
}

TEST_F(ElectricityOverviewTest, AViewLoadedAgainObservesReloadOnceAndStartsOnThePayments) {
    auto screen = openOverview();
    openAndCloseBinding(*screen);
    // Covered, its view unloaded, and shown again (before the binding
    // screen comes back by itself).
    auto loadAgain = [&] {
        // Covering the screen is what lets the memory warning drop its view, and dismissing the
        // cover makes it load again. The checks on isViewLoaded prove that both really happened,
        // as the rest of the test would mean nothing otherwise.
        screen->presentViewController(ui::ViewController::create(), ui::Animated::No);
        ASSERT_TRUE(loop.settle());
        ui::ViewController::simulateMemoryWarning();
        ASSERT_FALSE(screen->isViewLoaded());
        screen->dismissViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
        ASSERT_TRUE(screen->isViewLoaded());
    };
    loadAgain();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // Counted after one round of unloading and loading, so that both counts are taken in the same
    // state. An observer added on each load without removing the old one would make the later
    // count higher.
    const std::size_t observers = centre.observerCount();
    // Moves away from the payments, so that finding them selected after the next load shows a
    // reset and not a leftover.
    ASSERT_TRUE(ui::TouchDriver::tap(*tab(*screen, GridSearchViewController::kArrearsTab)));
    loadAgain();

    EXPECT_EQ(screen->selectBtnTag(), GridSearchViewController::kPaymentsTab);
    EXPECT_TRUE(tab(*screen, GridSearchViewController::kPaymentsTab)->isSelected());
    EXPECT_FALSE(tab(*screen, GridSearchViewController::kArrearsTab)->isSelected());
    EXPECT_EQ(screen->contentView()->subviews().back(), screen->detailViewController()->view());
    ASSERT_TRUE(ui::TouchDriver::tap(*tab(*screen, GridSearchViewController::kArrearsTab)));
    EXPECT_EQ(screen->contentView()->subviews().back(), screen->detailNextView()->view());

    EXPECT_EQ(centre.observerCount(), observers);
    // The new query screens take the number.
    reload(*screen, "3302001234");
    const auto seen = queries();
    // Nothing was asked before this reload, so two is the full count; a reload handled twice would
    // have sent more.
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& query : seen) EXPECT_NE(query.find(" 3302001234"), std::string::npos) << query;
}

TEST_F(ElectricityOverviewTest, ATappedPaymentOrArrearsOpensItsDetailOnTheOverviewsNavigation) {
    auto screen = openOverview();
    openAndCloseBinding(*screen);
    reload(*screen, "3302001234");
    auto navigation = screen->navigationController();
    for (const long tag : {GridSearchViewController::kPaymentsTab, GridSearchViewController::kArrearsTab}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(ui::TouchDriver::tap(*tab(*screen, tag)));
        // The cast gives both branches the common base type, so the reference binds to the chosen
        // query screen itself and the same steps serve both tabs.
        ElectrictyBaseViewController& query = tag == GridSearchViewController::kPaymentsTab
                                                  ? static_cast<ElectrictyBaseViewController&>(*screen->detailViewController())
                                                  : *screen->detailNextView();
        ASSERT_TRUE(ui::TableDriver::tapRow(query.tableView(), ui::IndexPath::forRow(0, 0)));
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
        EXPECT_TRUE(std::dynamic_pointer_cast<GridInfoDetailViewController>(navigation->topViewController()));
        // Returns to the overview, so that the second pass can tap its tab and starts from the
        // same navigation stack.
        navigation->popViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(navigation->topViewController(), screen);
    }
}

TEST_F(ElectricityOverviewTest, AChannelTaggedThreeShowsTheQueryListWhoseRowsOpenTheArrearsAndTheReports) {
    auto screen = openOverview();
    openAndCloseBinding(*screen);
    // A button made just for its tag, which is handed to switchChannel directly instead of being
    // tapped.
    auto channel = ui::Button::create({});
    channel->setTag(GridSearchViewController::kQueryListTag);
    screen->switchChannel(*channel);
    ASSERT_TRUE(loop.settle());
    auto list = screen->queryListView();
    ASSERT_TRUE(list);
    EXPECT_EQ(screen->contentView()->subviews().back(), list);
    EXPECT_EQ(list->frame(), screen->contentView()->bounds());
    ASSERT_EQ(list->numberOfRowsInSection(0), 3);

    // Pairs a row's title with a test on the class of the controller it should push. The entries
    // stand in row order, since the loop uses the row number as the index.
    struct Row {
        const char* title;
        std::function<bool(const std::shared_ptr<ui::ViewController>&)> opens;
    };
    const Row rows[] = {
        {"欠费明细", [](const auto& top) { return std::dynamic_pointer_cast<QianfeiMingxiViewController>(top) != nullptr; }},
        {"月报表", [](const auto& top) { return std::dynamic_pointer_cast<YueBaobiaoViewController>(top) != nullptr; }},
        {"季报表", [](const auto& top) { return std::dynamic_pointer_cast<JiBaobiaoViewController>(top) != nullptr; }},
    };
    auto navigation = screen->navigationController();
    for (long row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto cell = list->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), rows[row].title);
        EXPECT_EQ(cell->accessoryType(), ui::CellAccessoryType::DetailDisclosureButton);
        ASSERT_TRUE(ui::TableDriver::tapRow(list, ui::IndexPath::forRow(row, 0)));
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
        EXPECT_TRUE(rows[row].opens(navigation->topViewController()));
        navigation->popViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }
    // The reports ask by period only: opening them sent no account query.
    EXPECT_TRUE(queries().empty());

    // Back to a tab and to the list again: the same list comes to the front.
    ASSERT_TRUE(ui::TouchDriver::tap(*tab(*screen, GridSearchViewController::kArrearsTab)));
    EXPECT_EQ(screen->contentView()->subviews().back(), screen->detailNextView()->view());
    screen->switchChannel(*channel);
    // The same pointer as before: switching away and back keeps the list and does not build a
    // second one.
    EXPECT_EQ(screen->queryListView(), list);
    EXPECT_EQ(screen->contentView()->subviews().back(), list);
}

// openAndCloseBinding ends by asserting that no binding is up, so the one found at the end has
// been presented since that check.
TEST_F(ElectricityOverviewTest, ChangeAccountOpensTheBindingAgain) {
    auto screen = openOverview();
    openAndCloseBinding(*screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->commentsBtn()));
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(bindingOver(*screen));
}

TEST_F(ElectricityOverviewTest, BackWaitsASecondThenLeavesTheChannelReportsStopAndCloses) {
    GlobalStatus::enterGridChannel();
    fnd::testing::NotificationRecorder stops(GridChannel::kStopNotification);
    // Starts as true, so the test also fails if the observer never runs. It is read while the
    // notification is being delivered, which proves the order: the channel is left first and the
    // stop reported afterwards.
    bool inChannelWhenStopped = true;
    auto token = fnd::NotificationCenter::defaultCenter().addObserverForName(
        GridChannel::kStopNotification, nullptr,
        [&](const fnd::Notification&) { inChannelWhenStopped = GlobalStatus::stayInGridChannel(); });
    auto screen = openOverview();
    EXPECT_FALSE(ui::TouchDriver::tap(*screen->backButton()));  // disabled for the first second
    EXPECT_EQ(stops.count(), 0u);
    EXPECT_TRUE(GlobalStatus::stayInGridChannel());

    openAndCloseBinding(*screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->backButton()));
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    // The observer holds a reference to a local variable, so it has to go before the test returns.
    fnd::NotificationCenter::defaultCenter().removeObserver(token);
    // Fatal, because the next line reads the first record. The key's value is compared as the
    // string "2", not as a number.
    ASSERT_EQ(stops.count(), 1u);
    EXPECT_EQ(stops.records()[0].notification.userInfo.get("key"), base::Value("2"));
    EXPECT_FALSE(inChannelWhenStopped);
    // Home presents nothing any more, so the whole navigation controller was closed and not just
    // its top screen.
    EXPECT_FALSE(home->presentedViewController());
}

TEST_F(ElectricityOverviewTest, EachLoadSendsOneVisitRecordAndAppearingAgainSendsNone) {
    auto screen = openOverview();
    // The record is sent from another thread, so the test waits for the request itself and not for
    // a fixed time.
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor(kStatisticsPath).empty(); }));
    openAndCloseBinding(*screen);  // the overview appears again
    // Settled, every detached thread has ended: a second record would be in.
    ASSERT_TRUE(loop.settle());
    // Comparing the whole list checks the count along with the number: a second record would make
    // it longer.
    EXPECT_EQ(visitScreenNumbers(), std::vector<std::string>{"20"});
}

TEST_F(ElectricityOverviewTest, GoldenTheOverviewWithPayments) {
    auto screen = openOverview();
    openAndCloseBinding(*screen);
    reload(*screen, "3302001234");
    // Lets running animations end before the pictures are waited for and the screen is compared
    // with its stored image.
    loop.advance(1);
    settleWithPictures();
    EXPECT_TRUE(render::snapshotScreen("electricity_account_overview", goldenOptions()));
}

}  // namespace
