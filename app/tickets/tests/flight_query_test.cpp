/*
 * Drives the flight query form end to end against a canned server and reads back what a user would
 * see. A test prepares the server routes, the sign-in and the stored history first, because the
 * form reads them while it loads, and then opens it through the fixture. From there it puts texts
 * in the two station fields, taps search, and checks the toasts, the flight list screen on top of
 * the stack, or the remembered pairs. Toasts, sent requests and stored pairs add up over a test,
 * so steps that need a fresh toast record clear it first. Other tests cover the suggestion lists,
 * the day panel, the corner menu and the form's release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/widgets/KTCustomSiftView.h"
#include "app/tickets/flight/QVPlaneNumberSearchViewController.h"
#include "app/tickets/flight/QVPlaneQueryViewController.h"
#include "app/tickets/flight/QVPlaneSearchViewController.h"
#include "app/tickets/flight/TicketQueryHistory.h"
#include "app/util/Utility.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "tickets_fixture.h"

using namespace tickets_test;

namespace {

// Taken from the screen itself, so the tests seed and read the same defaults entry that the form
// writes.
constexpr const char* kFlightHistoryKey = QVPlaneQueryViewController::kHistoryKey;

// Adds shortcuts for the form to the shared tickets fixture. The fixture supplies the window, the
// navigation stack, the run loop and the server.
class FlightQueryTest : public TicketsTest {
protected:
    // Call this after signing in, seeding the history or changing a route. The city list is
    // requested, the history read and the prompt or table chosen as the form comes up, so later
    // changes would miss that first pass.
    std::shared_ptr<QVPlaneQueryViewController> openQuery() {
        auto query = QVPlaneQueryViewController::create();
        showInNavigation(query);
        return query;
    }

    // Sets both texts directly, without focus or keyboard, so a test of matching does not depend
    // on the suggestion lists. Tests of the lists type through the text input driver instead.
    static void fill(const QVPlaneQueryViewController& query, const std::string& departure, const std::string& arrival) {
        query.startStationV()->textField()->setText(departure);
        query.endStationV()->textField()->setText(arrival);
    }

    // Taps the real button, then waits out any push so the top screen can be read at once.
    // ASSERT_TRUE returns from this helper alone: after a failed tap the calling test is marked
    // failed but still runs on.
    void search(const QVPlaneQueryViewController& query) {
        ASSERT_TRUE(ui::TouchDriver::tap(*query.searchButton()));
        finishTransitions();
    }

    // Null when the top screen is of another class, so the result serves both as the check that a
    // search was accepted and as access to the pushed screen.
    std::shared_ptr<QVPlaneSearchViewController> shownFlights() const {
        return std::dynamic_pointer_cast<QVPlaneSearchViewController>(top());
    }

    // Reads each suggestion through rowText, as the list gives it for a row, in row order. While a
    // filter is active these are the matching cities, not the whole list.
    static std::vector<std::string> rowCities(const DropDownV& field) {
        std::vector<std::string> cities;
        for (long row = 0; row < static_cast<long>(field.tableArray().size()); ++row) cities.push_back(field.rowText(row));
        return cities;
    }

    // Reads the persisted pairs afresh. The form holds its own copy in historyRecordArry, so
    // comparing both shows that the two stay in step.
    static std::vector<std::string> stored() { return TicketQueryHistory::load(kFlightHistoryKey); }
};

}  // namespace

TEST_F(FlightQueryTest, TheCityListIsAskedWithItsOwnKeyAndFillsBothSuggestionLists) {
    auto query = openQuery();
    const auto sent = queriesFor(kCityPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 1u) << "only the key";
    EXPECT_EQ(*sent[0].findString("key"), ServerSettings::value(ServerSettings::kProviderPlanCityKey));
    // The check above would also pass if both settings held the same value, so this one makes sure
    // that they differ.
    EXPECT_NE(*sent[0].findString("key"), ServerSettings::value(ServerSettings::kProviderFlightKey));
    ASSERT_TRUE(query->planeCityArry());
    EXPECT_EQ(query->planeCityArry()->size(), 12u);
    EXPECT_EQ(rowCities(*query->startStationV()).size(), 12u);
    // The rows keep the order of the reply: 上海 is row 0, 南京 row 1 and 北京 row 2. Later tests pick
    // rows by these positions.
    EXPECT_EQ(rowCities(*query->endStationV()).front(), "上海");
    // The departure starts at the service city.
    EXPECT_EQ(query->departureText(), "Marsk");
    EXPECT_EQ(query->arrivalText(), "");
}

TEST_F(FlightQueryTest, AFailedOrNullCityListLeavesTheListsEmpty) {
    backend::Reply reset;
    reset.fault = backend::Fault::Reset;
    // The route has to be changed before the form opens, because loading the form sends the
    // request.
    server.route("host.provGeneral", "GET", kCityPath, reset);
    auto failed = openQuery();
    EXPECT_EQ(sdk::Toast::shownTexts().size(), 1u) << "the error's description";
    // A failed request leaves the pointer unset, while a null result, tried next, gives an array
    // that exists and is empty. The two states are told apart here.
    EXPECT_FALSE(failed->planeCityArry());
    EXPECT_TRUE(failed->startStationV()->tableArray().empty());

    sdk::Toast::clearRecord();
    server.route("host.provGeneral", "GET", kCityPath, backend::Reply::json(R"({"result":null})"));
    auto empty = openQuery();
    EXPECT_EQ(toasts(), "");
    ASSERT_TRUE(empty->planeCityArry());
    EXPECT_TRUE(empty->planeCityArry()->empty());
    // Every search then ends in "not found".
    fill(*empty, "宁波", "北京");
    search(*empty);
    // Both ends are checked before the search gives up, so a single tap reports both. The helper
    // joins the toasts in order and puts a bar after each.
    EXPECT_EQ(toasts(), "未找到匹配的出发地点|未找到匹配的到达地点|");
}

TEST_F(FlightQueryTest, TypingShowsTheCitiesThatHoldTheText) {
    auto query = openQuery();
    const auto& departure = query->startStationV()->textField();
    ASSERT_TRUE(ui::TextInputDriver::focus(departure));
    EXPECT_TRUE(query->startStationV()->showList());
    EXPECT_FALSE(query->endStationV()->showList());
    // The departure field starts with the service city. Without clearing it the typed character
    // would join that name, and no city holds the combined text.
    departure->setText("");
    ui::TextInputDriver::type("州");
    EXPECT_EQ(rowCities(*query->startStationV()), (std::vector<std::string>{"杭州", "广州"}));
    // Typing appends, so the field now holds 州x and the filter runs on the whole text, not on the
    // last character.
    ui::TextInputDriver::type("x");
    EXPECT_TRUE(rowCities(*query->startStationV()).empty());

    // The other field takes over; the first list closes.
    ASSERT_TRUE(ui::TextInputDriver::focus(query->endStationV()->textField()));
    EXPECT_FALSE(query->startStationV()->showList());
    ui::TextInputDriver::type("京");
    EXPECT_EQ(rowCities(*query->endStationV()), (std::vector<std::string>{"南京", "北京"}));
    // Picking a suggestion puts its name in the field.
    query->endStationV()->didSelectRowAtIndexPath(*query->endStationV()->tv(), ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(query->arrivalText(), "北京");
    ASSERT_TRUE(query->endCityModel());
    EXPECT_EQ(query->endCityModel()->spell, "PEK");
}

TEST_F(FlightQueryTest, AQueryLoadedAgainKeepsItsOneCityListAndOneWatchOnTheFields) {
    auto query = openQuery();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // Counted once the form has loaded, as the baseline for the reload below. A second
    // registration of the same fields would raise the number.
    const std::size_t registrations = centre.observerCount();

    // Covered, the query's view goes at a memory warning and loads again
    // when the query shows once more.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    // The push has to be complete before the warning, since the view is given up while another
    // screen covers it.
    finishTransitions();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(query->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(query->isViewLoaded());

    EXPECT_EQ(queriesFor(kCityPath).size(), 1u) << "the list is asked for once for the screen";
    // The new view's lists are filled from the cities the screen kept, as no second request went
    // out.
    EXPECT_EQ(rowCities(*query->endStationV()).size(), 12u);
    EXPECT_EQ(centre.observerCount(), registrations);
    ASSERT_TRUE(ui::TextInputDriver::focus(query->startStationV()->textField()));
    // Typing after the reload proves that the remaining registrations serve the new fields and not
    // the ones that went with the old view.
    query->startStationV()->textField()->setText("");
    ui::TextInputDriver::type("州");
    EXPECT_EQ(rowCities(*query->startStationV()), (std::vector<std::string>{"杭州", "广州"}));
}

TEST_F(FlightQueryTest, PickingASuggestedCityFillsTheFieldAndClosesTheListWhileEditingGoesOn) {
    auto query = openQuery();
    const auto& arrival = query->endStationV();
    ASSERT_TRUE(ui::TouchDriver::tap(*arrival->textField()));
    // Confirms that the keyboard is up beforehand, otherwise the check at the end could not show
    // that the pick left it alone.
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    ui::TextInputDriver::type("京");
    ASSERT_EQ(rowCities(*arrival), (std::vector<std::string>{"南京", "北京"}));
    loop.advance(1);  // the list has opened
    // Goes through a tap on the row rather than a direct delegate call, so the open list has to be
    // reachable by touch while the field is being edited.
    ASSERT_TRUE(ui::TableDriver::tapRow(arrival->tv(), ui::IndexPath::forRow(1, 0)));
    EXPECT_EQ(query->arrivalText(), "北京");
    EXPECT_FALSE(arrival->showList());
    // The drop-down's frame includes its open list, so being back at the bare field height shows
    // that the list's space was given up as well.
    EXPECT_EQ(arrival->frame().size.height, DropDownV::kFieldHeight);
    // The pick leaves the field as it was: still being edited, the
    // keyboard up until the search or the day row puts it down.
    EXPECT_TRUE(arrival->textField()->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
}

TEST_F(FlightQueryTest, SearchMatchesEachTextToTheFirstCityHoldingItOrSaysWhatIsMissing) {
    struct Case {
        const char* departure;
        const char* arrival;
        const char* toasts;
        const char* pushed;  // "ORG-DST", or "" for nothing pushed
    };
    // An empty text and an unknown city have different messages, and an unknown departure does not
    // hide behind a valid arrival. 拉萨 is not in the city list. In the one-character case 京 is held
    // by 南京 at row 1 and by 北京 at row 2, so the first gives NKG, while 宁 finds 宁波 and gives NGB.
    const std::vector<Case> cases{
        {"", "", "请输入出发地点！|请输入到达地点！|", ""},
        {"", "北京", "请输入出发地点！|", ""},
        {"拉萨", "北京", "未找到匹配的出发地点|", ""},
        {"宁波", "拉萨", "未找到匹配的到达地点|", ""},
        {"宁波", "", "请输入到达地点！|", ""},
        // One character: the first city of the list that holds it.
        {"京", "宁", "", "NKG-NGB"},
        {"宁波", "北京", "", "NGB-PEK"},
    };
    auto query = openQuery();
    for (const auto& c : cases) {
        // Adds the pair to any failure message, since all cases share the same expectations.
        SCOPED_TRACE(std::string(c.departure) + "/" + c.arrival);
        sdk::Toast::clearRecord();
        fill(*query, c.departure, c.arrival);
        search(*query);
        EXPECT_EQ(toasts(), c.toasts);
        auto flights = shownFlights();
        if (std::string(c.pushed).empty()) {
            EXPECT_FALSE(flights);
            // Nothing was pushed, so the form is still on top and there is nothing to pop.
            continue;
        }
        ASSERT_TRUE(flights);
        EXPECT_EQ(flights->startModel()->spell + "-" + flights->endModel()->spell, c.pushed);
        // The flight screen takes both forms of the day from the query: the text shown on the
        // label and the dashed one.
        EXPECT_EQ(flights->timerStr(), query->startContentTimeL()->text());
        EXPECT_EQ(flights->selectStr(), query->selectStr());
        // Brings the form back for the next case. A flight screen left on top would also satisfy
        // shownFlights when the next search was refused.
        popToRoot();
    }
}

TEST_F(FlightQueryTest, ASuggestionPickedBeforeDoesNotOutliveItsText) {
    auto query = openQuery();
    // Row 2 of the unfiltered list is 北京, so the form now remembers a picked city as well as its
    // text.
    query->startStationV()->didSelectRowAtIndexPath(*query->startStationV()->tv(), ui::IndexPath::forRow(2, 0));
    EXPECT_EQ(query->departureText(), "北京");
    // The match asks whether a city holds the text, not the reverse. 北京西郊 contains 北京 but no city
    // contains 北京西郊, so the earlier pick must not answer for it.
    query->startStationV()->textField()->setText("北京西郊");
    query->endStationV()->textField()->setText("上海");
    search(*query);
    EXPECT_EQ(toasts(), "未找到匹配的出发地点|");
    EXPECT_FALSE(shownFlights());

    sdk::Toast::clearRecord();
    query->startStationV()->textField()->setText("");
    search(*query);
    EXPECT_EQ(toasts(), "请输入出发地点！|");
    EXPECT_FALSE(shownFlights());
}

TEST_F(FlightQueryTest, ASignedInUserKeepsSixSearchesNewestFirstWithRepeats) {
    signIn("7");
    TicketQueryHistory::add(kFlightHistoryKey, "a-b");
    auto query = openQuery();
    ASSERT_TRUE(query->planeT());
    EXPECT_FALSE(query->loginV());
    EXPECT_EQ(query->historyRecordArry(), (std::vector<std::string>{"a-b"}));
    // Together with the seeded a-b these six make seven pairs, one over the limit, so a-b drops
    // out. 深圳 comes twice in a row to show that repeats are kept.
    for (const char* arrival : {"北京", "上海", "杭州", "广州", "深圳", "深圳"}) {
        fill(*query, "宁波", arrival);
        search(*query);
        popToRoot();
    }
    // An unmatched pair is remembered too.
    fill(*query, "宁波", "拉萨");
    search(*query);
    // The unmatched pair enters at the front and pushes out 宁波-北京, the oldest of the six.
    const std::vector<std::string> expected{"宁波-拉萨", "宁波-深圳", "宁波-深圳", "宁波-广州", "宁波-杭州", "宁波-上海"};
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(query->historyRecordArry(), expected);
    // Six pairs and one extra row. That extra row is what remains when the history is empty.
    EXPECT_EQ(query->planeT()->numberOfRowsInSection(0), 7);
    // A refused search leaves the history as it was.
    fill(*query, "", "北京");
    search(*query);
    EXPECT_EQ(stored(), expected);
}

TEST_F(FlightQueryTest, NobodySignedInSearchesWithoutARecordAndThePromptPresentsTheSignIn) {
    auto query = openQuery();
    ASSERT_TRUE(query->loginV());
    EXPECT_FALSE(query->planeT());
    EXPECT_TRUE(ui::query::findByText(query->loginV(), TicketQueryScreen::kLoginPrompt));
    fill(*query, "宁波", "北京");
    search(*query);
    EXPECT_TRUE(shownFlights());
    // Checks that the key is absent altogether; an empty stored list would fail here.
    EXPECT_FALSE(fnd::UserDefaults::standardUserDefaults()->objectForKey(kFlightHistoryKey));
    popToRoot();

    auto login = ui::query::find<ui::Button>(query->loginV(), "loginClick");
    ASSERT_TRUE(login);
    ASSERT_TRUE(ui::TouchDriver::tap(*login));
    finishTransitions();
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(presented->isNavigationBarHidden());
    auto signInScreen = std::dynamic_pointer_cast<NewLoginViewController>(presented->viewControllers().front());
    ASSERT_TRUE(signInScreen);
    // These two settings tell the sign-in screen where it was opened from and that going back
    // means dismissing it, as it is presented and not pushed.
    EXPECT_TRUE(signInScreen->isComeFromTraffic());
    EXPECT_EQ(signInScreen->backType(), NewLoginViewController::kBackDismiss);

    // The sign-in has to happen before the dismissal, because the form chooses between prompt and
    // table when it appears again.
    signIn("7");
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(query->planeT());
    EXPECT_TRUE(query->planeT()->superview());
    // The prompt is taken out of the view but the object is kept, so it can still be asked for its
    // superview. The table is treated differently at sign-out and is released.
    EXPECT_FALSE(query->loginV()->superview());
    EXPECT_TRUE(ui::query::findByText(query->planeT(), TicketQueryScreen::kNoHistory));
    // Signed in, the prompt does nothing.
    query->loginClick();
    finishTransitions();
    EXPECT_FALSE(navigation->presentedViewController());

    // Signed out, the next appearance drops the table and shows the prompt.
    ASSERT_TRUE(InforResource::logOut());
    // Called directly, as no screen change happens here that would make the form appear again.
    query->viewWillAppear(false);
    EXPECT_FALSE(query->planeT()) << "the history table outlived the sign-in";
    EXPECT_TRUE(query->loginV()->superview());
    signIn("7");
    query->viewWillAppear(false);
    ASSERT_TRUE(query->planeT());
    EXPECT_TRUE(query->planeT()->superview());
}

// The records are loaded regardless of the sign-in; what depends on the sign-in is the table that
// shows them.
TEST_F(FlightQueryTest, TheRememberedSearchesAreReadAtLoadEvenWithNobodySignedIn) {
    TicketQueryHistory::add(kFlightHistoryKey, "宁波-北京");
    auto query = openQuery();
    EXPECT_FALSE(query->planeT());
    EXPECT_EQ(query->historyRecordArry(), (std::vector<std::string>{"宁波-北京"}));
}

TEST_F(FlightQueryTest, ARememberedPairRunsAgainAndClearEmptiesTheHistory) {
    signIn("7");
    TicketQueryHistory::add(kFlightHistoryKey, "宁波-北京");
    TicketQueryHistory::add(kFlightHistoryKey, "宁波-上海");
    auto query = openQuery();
    // The newest pair comes first, so row 0 is 宁波-上海 and row 1 is 宁波-北京, the one run again.
    query->didSelectRowAtIndexPath(*query->planeT(), ui::IndexPath::forRow(1, 0));
    finishTransitions();
    EXPECT_EQ(query->departureText(), "宁波");
    EXPECT_EQ(query->arrivalText(), "北京");
    auto flights = shownFlights();
    ASSERT_TRUE(flights);
    EXPECT_EQ(flights->endModel()->spell, "PEK");
    // Running a remembered pair stores it like any other search: a new entry goes to the front and
    // the old one stays where it was, giving three.
    EXPECT_EQ(stored(), (std::vector<std::string>{"宁波-北京", "宁波-上海", "宁波-北京"}));
    popToRoot();

    // Lays the table out so that its rows reflect the longer history before the button is looked
    // up in them.
    query->planeT()->layoutIfNeeded();
    auto clear = ui::query::find<ui::Button>(query->planeT(), "clearButton");
    ASSERT_TRUE(clear);
    ASSERT_TRUE(ui::TouchDriver::tap(*clear));
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(fnd::UserDefaults::standardUserDefaults()->objectForKey(kFlightHistoryKey));
    EXPECT_TRUE(query->historyRecordArry().empty());
    // The one row left now carries the no-history text in place of the clear button's row under
    // the pairs.
    EXPECT_EQ(query->planeT()->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(ui::query::findByText(query->planeT(), TicketQueryScreen::kNoHistory));
    // The single row clears an absent key and changes nothing.
    query->didSelectRowAtIndexPath(*query->planeT(), ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(query->planeT()->numberOfRowsInSection(0), 1);
    EXPECT_FALSE(shownFlights());
}

TEST_F(FlightQueryTest, TheDayShowsASingleDigitMonthUntilThePickerTurns) {
    // The test clock starts on 1 March 2024.
    auto query = QVPlaneQueryViewController::create();
    pushOverRoot(query);
    // The label starts with a month of one digit and a day of two, while the picker later writes
    // both with two. The dashed text has two digits from the start.
    EXPECT_EQ(query->startContentTimeL()->text(), "2024年3月01日");
    EXPECT_EQ(query->selectStr(), "2024-03-01");
    ASSERT_TRUE(ui::TouchDriver::tap(*query->dayButton()));
    // Opening stretches the panel's backing view over the whole 320 by 568 screen, and closing
    // sets its height to 0. The checks below read open and closed from that height.
    EXPECT_EQ(query->backView()->frame(), ui::Rect(0, 0, 320, 568));
    const auto& picker = query->datePicker();
    ASSERT_TRUE(picker->minimumDate());
    EXPECT_EQ(Utility::dateToString(*picker->minimumDate()), "1980-01-01 13:08:08");
    EXPECT_FALSE(picker->maximumDate());
    // Past days are offered.
    picker->userSetDate(loop.now() - 365 * 24 * 3600.0 + 4 * 24 * 3600.0);
    EXPECT_EQ(query->startContentTimeL()->text(), "2023年03月06日");
    EXPECT_EQ(query->selectStr(), "2023-03-06");
    ASSERT_TRUE(ui::TouchDriver::tap(*query->sureButton()));
    EXPECT_EQ(query->backView()->frame().size.height, 0);
    // A tap on the dimmed area closes the panel too, keeping the day.
    ASSERT_TRUE(ui::TouchDriver::tap(*query->dayButton()));
    ASSERT_TRUE(query->alphaView());
    ASSERT_TRUE(ui::TouchDriver::tap(*query->alphaView()));
    EXPECT_EQ(query->backView()->frame().size.height, 0);
    EXPECT_EQ(query->selectStr(), "2023-03-06");
}

TEST_F(FlightQueryTest, TheSwapButtonSwapsTheTexts) {
    auto query = openQuery();
    // Two different texts are needed: a swap that overwrote one field before reading it would
    // leave both the same.
    fill(*query, "宁波", "北京");
    ASSERT_TRUE(ui::TouchDriver::tap(*query->directButton()));
    EXPECT_EQ(query->departureText(), "北京");
    EXPECT_EQ(query->arrivalText(), "宁波");
}

TEST_F(FlightQueryTest, TheMenuDimsTheFormUnderItsPanelAndATapBesideItClosesIt) {
    auto query = openQuery();
    ASSERT_TRUE(ui::TouchDriver::tap(*query->rightButton()));
    // The menu fades in, so its panel reaches full alpha after this time has passed.
    loop.advance(KTCustomSiftView::kFadeDuration);
    auto menu = query->moreMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->window());
    EXPECT_EQ(menu->backgroundColor(), std::optional<ui::Color>(ui::Color(0, 0, 0, 0.6))) << "the form under it is dimmed";
    EXPECT_EQ(ui::query::screenFrame(*menu), window->bounds());
    EXPECT_EQ(menu->backView()->alpha(), 1);

    // A tap on the dimmed form closes the menu and the form is as before.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(40, 400)));
    loop.advance(KTCustomSiftView::kFadeDuration);
    ASSERT_TRUE(loop.settle());
    // The test still holds the menu, so its removal shows in the missing superview and not in a
    // null pointer.
    EXPECT_FALSE(menu->superview());
    EXPECT_EQ(top(), query);
}

TEST_F(FlightQueryTest, TheMenuOpensTheTicketLookupAndTheAirportWeatherWithTheCities) {
    base::Dictionary weatherProperties;
    // Puts a plain screen in place of the airport weather and keeps the properties it was opened
    // with. This has to be registered before the menu entry is tapped.
    ScreenTable::registerMaker(QVPlaneQueryViewController::kAirportWeatherScreen,
                               [&](const ScreenTable::Properties& properties) {
                                   weatherProperties = properties;
                                   return ui::ViewController::create();
                               });
    auto query = openQuery();
    ASSERT_TRUE(ui::TouchDriver::tap(*query->rightButton()));
    ASSERT_TRUE(query->moreMenu());
    EXPECT_EQ(query->moreMenu()->titleArr(), (std::vector<std::string>{"机票号查询", "机场天气"}));
    ASSERT_TRUE(ui::TouchDriver::tap(*query->moreMenu()->buttonAtIndex(0)));
    finishTransitions();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVPlaneNumberSearchViewController>(top()));
    popToRoot();

    // The first choice left the form, so the menu is opened anew for the second entry, this time
    // by a direct call.
    query->showMore();
    ASSERT_TRUE(ui::TouchDriver::tap(*query->moreMenu()->buttonAtIndex(1)));
    finishTransitions();
    EXPECT_NE(top(), query);
    const base::Array* cities = weatherProperties.findArray("cityS");
    ASSERT_TRUE(cities);
    ASSERT_EQ(cities->size(), 12u);
    // Each city travels as a dictionary with its name and code, in the order of the reply. Entry 1
    // is therefore 南京 with NKG.
    EXPECT_EQ(*(*cities)[1].findString("city"), "南京");
    EXPECT_EQ(*(*cities)[1].findString("spell"), "NKG");
}

TEST_F(FlightQueryTest, AFlightKeyCannotBeReplacedThroughACityCode) {
    server.route("host.provGeneral", "GET", kCityPath,
                 backend::Reply::json(R"({"result":[{"city":"宁波","spell":"NGB&key=0&dstCity=SHA"},
                                                    {"city":"北京","spell":"PEK"}]})"));
    auto query = openQuery();
    fill(*query, "宁波", "北京");
    search(*query);
    ASSERT_TRUE(loop.runUntil([&] { return !queriesFor(kFlightPath).empty(); }));
    const auto sent = queriesFor(kFlightPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(*sent[0].findString("key"), ServerSettings::value(ServerSettings::kProviderFlightKey));
    EXPECT_EQ(*sent[0].findString("orgCity"), "NGB&key=0&dstCity=SHA");
    EXPECT_EQ(*sent[0].findString("dstCity"), "PEK");
    // The number of parameters is checked too, so a piece of the code that split off under another
    // name would be noticed.
    EXPECT_EQ(sent[0].size(), 7u);
}

TEST_F(FlightQueryTest, ACityListArrivingAfterTheQueryHasGoneIsDropped) {
    auto query = QVPlaneQueryViewController::create();
    // Built by hand instead of through openQuery, so that the form can be let go before the loop
    // delivers the city list.
    navigation = ui::NavigationController::create(query);
    window->setRootViewController(navigation);
    const std::weak_ptr<QVPlaneQueryViewController> gone = query;
    window->setRootViewController(nullptr);
    // The window, the navigation controller and the local pointer each hold the form, directly or
    // through the stack, so all three are released before the loop runs. If the pending request
    // kept it alive, the weak pointer would not expire.
    navigation.reset();
    query.reset();
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(gone.expired());
}

TEST_F(FlightQueryTest, TheSignedInFormWithAHistoryLooksAsDrawn) {
    signIn("7");
    TicketQueryHistory::add(kFlightHistoryKey, "宁波-北京");
    TicketQueryHistory::add(kFlightHistoryKey, "宁波-上海");
    openQuery();
    // Compares the whole screen with a stored picture. The two pairs are seeded so that the table
    // shows rows as well as the clear button.
    EXPECT_TRUE(render::snapshotScreen("flight_query_history", goldenOptions()));
}
