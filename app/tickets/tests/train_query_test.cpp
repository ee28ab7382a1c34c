/*
 * Drives the train query form through button taps, set or typed texts and history picks, and
 * checks what it shows, remembers and pushes. Most tests open the form, fill both stations, tap
 * search and look at the screen then on top. The search history is shared state: tests reach it
 * through TicketQueryHistory under the form's own key, and those expecting entries sign a user in
 * first. Two tests cover the day panel, which sits in the window and not in the form's view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tickets/flight/TicketQueryHistory.h"
#include "app/tickets/train/QVTrainOnSaleViewController.h"
#include "app/tickets/train/QVTrainSearchViewController.h"
#include "app/tickets/train/QVTrainViewController.h"
#include "app/util/Utility.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "tickets_fixture.h"

using namespace tickets_test;

namespace {

constexpr const char* kTrainHistoryKey = QVTrainViewController::kHistoryKey;

// Taps run transitions, so a helper that taps also finishes them; until then top() may not be the
// screen the test means to read.
class TrainQueryTest : public TicketsTest {
protected:
    std::shared_ptr<QVTrainViewController> openQuery() {
        auto query = QVTrainViewController::create();
        showInNavigation(query);
        return query;
    }

    // Sets both fields directly, without bringing up the keyboard, and replaces whatever the
    // previous round left in them.
    static void fill(const QVTrainViewController& query, const std::string& departure, const std::string& arrival) {
        query.startCityT()->setText(departure);
        query.endCityT()->setText(arrival);
    }

    // A failed ASSERT_TRUE here leaves this helper only; the calling test runs on to its next
    // check.
    void search(const QVTrainViewController& query) {
        ASSERT_TRUE(ui::TouchDriver::tap(*query.searchButton()));
        finishTransitions();
    }

    // Null when another kind of screen is on top, so it also answers whether a search opened
    // anything.
    std::shared_ptr<QVTrainSearchViewController> shownTrains() const {
        return std::dynamic_pointer_cast<QVTrainSearchViewController>(top());
    }

    // Loads the store anew, to be held against historyRecordArry(), the list the form itself has.
    static std::vector<std::string> stored() { return TicketQueryHistory::load(kTrainHistoryKey); }
};

}  // namespace

TEST_F(TrainQueryTest, AnEmptyDepartureIsNamedBeforeAnEmptyArrivalAndNothingOpens) {
    struct Case {
        const char* departure;
        const char* arrival;
        const char* toasts;
    };
    // With both texts empty the departure's message is expected alone. The whole record is
    // compared, so a second message would fail the case.
    const std::vector<Case> cases{
        {"", "", "请输入始发站！|"},
        {"", "北京", "请输入始发站！|"},
        {"宁波", "", "请输入终点站！|"},
    };
    // Signed in, so the empty history at the end comes from the refused searches and not from the
    // lack of a user.
    signIn("7");
    auto query = openQuery();
    for (const auto& c : cases) {
        // Without this the messages of the earlier pairs could still be in the record and spoil
        // the exact comparison.
        sdk::Toast::clearRecord();
        fill(*query, c.departure, c.arrival);
        search(*query);
        EXPECT_EQ(toasts(), c.toasts) << c.departure << "/" << c.arrival;
        EXPECT_FALSE(shownTrains());
    }
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(query->historyRecordArry().empty());
}

TEST_F(TrainQueryTest, SearchPushesTheTextsAsTypedWithTheDay) {
    auto query = openQuery();
    EXPECT_EQ(query->titleLabel()->text(), "铁路票查询");
    // Read before fill(), so this is the departure the form starts with.
    EXPECT_EQ(query->departureText(), "Marsk");
    EXPECT_EQ(query->startContentTimeL()->text(), "2024年03月01日");
    fill(*query, " 宁波 ", "上海");
    search(*query);
    auto trains = shownTrains();
    ASSERT_TRUE(trains);
    // The spaces around the name are handed on untouched.
    EXPECT_EQ(trains->startCity(), " 宁波 ");
    EXPECT_EQ(trains->endCity(), "上海");
    // The results get the same day twice: as the form shows it, and with hyphens.
    EXPECT_EQ(trains->timeStr(), "2024年03月01日");
    EXPECT_EQ(trains->selectStr(), "2024-03-01");
    // Nobody is signed in: nothing is remembered.
    EXPECT_FALSE(fnd::UserDefaults::standardUserDefaults()->objectForKey(kTrainHistoryKey));
}

TEST_F(TrainQueryTest, ASignedInUserKeepsSixSearchesNewestFirstWithRepeats) {
    signIn("7");
    auto query = openQuery();
    // Seven searches against six places: 北京, the oldest, drops out, while the two for 深圳 stay as
    // two entries.
    for (const char* arrival : {"北京", "上海", "杭州", "广州", "深圳", "深圳", "南京"}) {
        fill(*query, "宁波", arrival);
        search(*query);
        // The results cover the form after a search; it has to be back on top before the next tap.
        popToRoot();
    }
    const std::vector<std::string> expected{"宁波-南京", "宁波-深圳", "宁波-深圳", "宁波-广州", "宁波-杭州", "宁波-上海"};
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(query->historyRecordArry(), expected);
    // Six entries give seven rows: the table has one row more than the history.
    EXPECT_EQ(query->planeT()->numberOfRowsInSection(0), 7);
}

TEST_F(TrainQueryTest, ARememberedPairIsCutAtEveryHyphenAndRunsAgain) {
    signIn("7");
    TicketQueryHistory::add(kTrainHistoryKey, "宁波-上海");
    // Added last, so it stands first and is row 0 below.
    TicketQueryHistory::add(kTrainHistoryKey, "宁波东-上海-虹桥");
    auto query = openQuery();
    query->didSelectRowAtIndexPath(*query->planeT(), ui::IndexPath::forRow(0, 0));
    finishTransitions();
    EXPECT_EQ(query->departureText(), "宁波东");
    EXPECT_EQ(query->arrivalText(), "上海");
    auto trains = shownTrains();
    ASSERT_TRUE(trains);
    EXPECT_EQ(trains->endCity(), "上海");
    // The rerun is remembered as the cut pair: 宁波东-上海 goes in front, and the three-part entry it
    // came from stays, giving three entries.
    EXPECT_EQ(stored(), (std::vector<std::string>{"宁波东-上海", "宁波东-上海-虹桥", "宁波-上海"}));
}

TEST_F(TrainQueryTest, TheKeyboardGoesDownWhenAPairIsPickedOrTheSearchRuns) {
    signIn("7");
    TicketQueryHistory::add(kTrainHistoryKey, "宁波-上海");
    auto query = openQuery();
    ASSERT_TRUE(ui::TouchDriver::tap(*query->startCityT()));
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    // Leaves the departure field in the middle of an edit when the row is tapped.
    ui::TextInputDriver::type("杭");
    ASSERT_TRUE(ui::TableDriver::tapRow(query->planeT(), ui::IndexPath::forRow(0, 0)));
    finishTransitions();
    EXPECT_FALSE(ui::Keyboard::shared().isVisible()) << "the keyboard stayed up over the results";
    ASSERT_TRUE(shownTrains());
    popToRoot();

    // The second way down: the keyboard is up for the other field and the search button is tapped
    // instead of a row.
    ASSERT_TRUE(ui::TouchDriver::tap(*query->endCityT()));
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    ASSERT_TRUE(ui::TouchDriver::tap(*query->searchButton()));
    finishTransitions();
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

TEST(TicketQueryHistoryEntries, SplitGivesTheFirstTwoPieces) {
    // A third piece is dropped ("A-B-C" gives A and B), a missing side comes back empty, and a
    // text without a hyphen is all departure.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"A-B", "A", "B"}, {"A-B-C", "A", "B"}, {"-B", "", "B"}, {"A-", "A", ""}, {"AB", "AB", ""}, {"", "", ""}};
    for (const auto& [entry, departure, arrival] : cases) {
        EXPECT_EQ(TicketQueryHistory::splitEntry(entry), std::make_pair(departure, arrival)) << entry;
    }
}

TEST_F(TrainQueryTest, ThePickerSpansNowToThirtyDaysAndCancelKeepsTheTurnedDay) {
    auto query = QVTrainViewController::create();
    pushOverRoot(query);
    ASSERT_TRUE(ui::TouchDriver::tap(*query->dayButton()));
    // The panel opens and closes by its height: 568 when open, 0 after cancel.
    EXPECT_EQ(query->backView()->frame().size.height, 568);
    const auto& picker = query->datePicker();
    EXPECT_EQ(picker->minimumDate(), loop.now());
    // The limits count in seconds from the loop's clock. Thirty days after 2024-03-01 is
    // 2024-03-31, so the wheel turned 40 days ahead stops there.
    EXPECT_EQ(picker->maximumDate(), loop.now() + 30 * 24 * 3600.0);
    // Days outside are not offered.
    picker->userSetDate(loop.now() + 40 * 24 * 3600.0);
    EXPECT_EQ(query->selectStr(), "2024-03-31");
    picker->userSetDate(loop.now() + 4 * 24 * 3600.0);
    // The form follows the wheel at once, before either panel button is tapped.
    EXPECT_EQ(query->startContentTimeL()->text(), "2024年03月05日");
    // Cancel closes the panel without going back to 2024-03-01.
    ASSERT_TRUE(ui::TouchDriver::tap(*query->cancelButton()));
    EXPECT_EQ(query->backView()->frame().size.height, 0);
    EXPECT_EQ(query->startContentTimeL()->text(), "2024年03月05日");
    EXPECT_EQ(query->selectStr(), "2024-03-05");
}

TEST_F(TrainQueryTest, TheDayPanelIsMadeOnceAndAViewLoadedAgainPutsTheSameOneBack) {
    // Counts by name among the window's direct subviews, which is where the panel hangs.
    const auto panelsInWindow = [this] {
        std::size_t count = 0;
        for (const auto& subview : window->subviews()) count += subview->name() == "datePanel" ? 1 : 0;
        return count;
    };
    // Declared outside the block to tell afterwards whether the query was released when its last
    // owners went.
    std::weak_ptr<QVTrainViewController> gone;
    {
        auto query = QVTrainViewController::create();
        pushOverRoot(query);
        gone = query;
        // Held from before the unload, so that the comparison by address below shows the same
        // objects came back.
        const auto panel = query->backView();
        const auto picker = query->datePicker();
        // Moves the day to 2024-03-05, so the return to 2024-03-01 after the reload can be seen.
        picker->userSetDate(loop.now() + 4 * 24 * 3600.0);

        // Covered by the outlets, the query's view goes at a memory warning
        // and loads again when the query shows once more.
        ASSERT_TRUE(ui::TouchDriver::tap(*query->rightButton()));
        finishTransitions();
        ui::ViewController::simulateMemoryWarning();
        // The premise of the test: had the view stayed loaded, the checks below would say nothing
        // about loading again.
        ASSERT_FALSE(query->isViewLoaded());
        navigation->popViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
        ASSERT_TRUE(query->isViewLoaded());

        EXPECT_EQ(query->backView().get(), panel.get());
        EXPECT_EQ(query->datePicker().get(), picker.get());
        EXPECT_EQ(Utility::formateDate(picker->date(), "yyyy-MM-dd"), "2024-03-01")
            << "the wheel is back on the form's day";
        EXPECT_EQ(query->startContentTimeL()->text(), "2024年03月01日");
        EXPECT_EQ(panel->superview().get(), window.get());
        // A second panel made by the reload would count 2 here.
        EXPECT_EQ(panelsInWindow(), 1u);
        // The panel put back must still answer its buttons, not merely be present.
        ASSERT_TRUE(ui::TouchDriver::tap(*query->dayButton()));
        EXPECT_EQ(panel->frame().size.height, 568);
        ASSERT_TRUE(ui::TouchDriver::tap(*query->sureButton()));
        popToRoot();
    }
    // Checked first, because the count below means something only once the query is gone.
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(panelsInWindow(), 0u) << "the query takes its panel with it";
}

TEST_F(TrainQueryTest, TheRightButtonPushesTheTicketOutlets) {
    auto query = openQuery();
    ASSERT_TRUE(ui::TouchDriver::tap(*query->rightButton()));
    finishTransitions();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVTrainOnSaleViewController>(top()));
}
