/*
 * Drives the bus screen through its fields, buttons and segments on a virtual clock, then checks
 * which requests reached the test server, which rows the panes hold and which controllers were
 * pushed. Typed text starts a pane's timer, advancing the clock lets the search go out, and
 * settling the loop brings its reply in. SetUp puts a new screen in a navigation controller for
 * each test. Where replies race, a handler holds one back so that the order of arrival is fixed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "TransitFixture.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/transit/bus/QVBusLineDetailViewController.h"
#include "app/transit/bus/QVBusSearchCells.h"
#include "app/transit/bus/QVBusSearchPanes.h"
#include "app/transit/bus/QVBusViewController.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/segment/StripeSegmentedControl.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Layer.h"

using namespace transit_test;

namespace {

const std::string kLinePath = "/systemapi_v38/transit/line";
const std::string kSitePath = "/systemapi_v38/transit/site";

// The two searches name their text differently, "line" for a line and "linename" for a stop. Tests
// compare whole bodies, so an extra key would fail as well as a wrong text.
base::Value lineQuery(const std::string& text) { return base::Value(base::Dictionary{{"line", text}}); }
base::Value siteQuery(const std::string& text) { return base::Value(base::Dictionary{{"linename", text}}); }

class BusScreenTest : public TransitTest {
protected:
    void SetUp() override {
        TransitTest::SetUp();
        screen = QVBusViewController::create();
        showInNavigation(screen);
    }

    // ScreenTable is shared by the whole process, and the makers of the push test hold references
    // to that test's locals. Left registered, they would write to dead variables when a later test
    // pushes a screen.
    void TearDown() override {
        screen.reset();
        ScreenTable::resetForTesting();
        TransitTest::TearDown();
    }

    // Types each character into the pane's field, with `gap` virtual
    // seconds between keys.
    void type(QVBusSearchPane& pane, const std::string& text, double gap = 0.1) {
        pane.searchTextF()->becomeFirstResponder();
        // This steps through bytes, not characters: "五一广场", twelve bytes in UTF-8, goes in as
        // twelve inserts. The gap also follows the last key and so counts towards the search
        // delay; with a gap of 0 the clock does not move at all.
        for (char c : text) {
            pane.searchTextF()->insertText(std::string(1, c));
            loop.advance(gap);
        }
    }

    // Lets the timed search fire and its reply arrive.
    void waitForSearch() {
        // A failed ASSERT in here leaves only this helper, and the calling test still runs on to
        // its own checks.
        loop.advance(QVBusSearchPane::kSearchDelay);
        ASSERT_TRUE(loop.settle());
    }

    // Reads the pane's data and not its cells. It serves both panes, because the results of a stop
    // search carry line numbers too.
    std::vector<std::string> numbersShown(const QVBusSearchPane& pane) const {
        std::vector<std::string> numbers;
        for (const auto& line : pane.dataArry()) numbers.push_back(line.linenumber);
        return numbers;
    }

    std::shared_ptr<QVBusViewController> screen;
};

TEST_F(BusScreenTest, TheScreenOpensOnTheLinePaneWithItsTips) {
    EXPECT_EQ(screen->titleLabel()->text(), "公交");
    EXPECT_EQ(screen->leftButton()->tag(), 1);
    EXPECT_EQ(screen->segmentedCtr()->sectionTitles(), (std::vector<std::string>{"线路查询", "站点查询", "公交换乘"}));
    EXPECT_EQ(screen->segmentedCtr()->selectedSegmentIndex(), 0);
    auto& line = *screen->busLineV();
    // The flag is true while the tips fill the table. The typing tests see it false as soon as
    // keys have gone in, before a request is sent.
    EXPECT_TRUE(line.busSelectModel());
    ASSERT_EQ(line.baseTable()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(screen->stationV()->tipArry()[0], "1、请在输入框输入公交线路名称，如五一广场");
    // The first tip fits one line; the third wraps to two.
    EXPECT_EQ(line.baseTable()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).size.height, 30);
    EXPECT_EQ(line.baseTable()->rectForRowAtIndexPath(ui::IndexPath::forRow(2, 0)).size.height, 50);

    // A tip row does nothing.
    line.didSelectRowAtIndexPath(*line.baseTable(), ui::IndexPath::forRow(0, 0));
    // Gives a push or a request started by the tap time to show itself, so that the two counts
    // below mean something.
    loop.settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(render::snapshotScreen("transit_bus_tips", goldenOptions()));
}

TEST_F(BusScreenTest, TypingQuicklySendsOneSearchHalfASecondAfterTheLastKeyAndListsTheLines) {
    auto& line = *screen->busLineV();
    type(line, "202");  // keys 0.1 s apart; 0.1 s has passed since the last
    EXPECT_FALSE(line.busSelectModel());
    // The clock now stands at 0.45 s after the last key, but 0.55 s after the second and 0.65 s
    // after the first. An empty log therefore also shows that a new key cancels the timer of the
    // one before.
    loop.advance(0.35);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(requestsFor(kLinePath).empty());
    loop.advance(0.05);  // 0.5 s after the last key
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(bodiesFor(kLinePath), std::vector<base::Value>{lineQuery("202")});

    ASSERT_EQ(numbersShown(line), (std::vector<std::string>{"202", "202区间"}));
    auto first = std::dynamic_pointer_cast<QVBusLineTableViewCell>(
        line.baseTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ticketPriceLabel()->text(), "票价:2元");
    EXPECT_EQ(first->routeLabel()->text(), "火车站-东部新城");
    auto second = std::dynamic_pointer_cast<QVBusLineTableViewCell>(
        line.baseTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    EXPECT_EQ(second->ticketPriceLabel()->text(), "票价:1元");
    // The field gives up focus first, so the golden image is taken without active editing.
    EXPECT_TRUE(line.searchTextF()->resignFirstResponder());
    loop.settle();
    EXPECT_TRUE(render::snapshotScreen("transit_bus_line_results", goldenOptions()));

    // A result opens the line's detail with the stops the reply carried.
    line.didSelectRowAtIndexPath(*line.baseTable(), ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(loop.settle());
    auto detail = std::dynamic_pointer_cast<QVBusLineDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->busLineModel().lists.size(), 6u);
}

TEST_F(BusScreenTest, ALineWithoutAFareShowsTheCaptionAlone) {
    server.route("host.new", "POST", kLinePath,
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[{"linenumber":"9","price":null}]})"));
    auto& line = *screen->busLineV();
    type(line, "9");
    waitForSearch();
    auto row = std::dynamic_pointer_cast<QVBusLineTableViewCell>(
        line.baseTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(row);
    // The null price reads as empty text, and the caption and its unit close up with nothing
    // between them.
    EXPECT_EQ(row->ticketPriceLabel()->text(), "票价:元");
}

TEST_F(BusScreenTest, TheSearchButtonSearchesAtOnceAndLeavesThePendingSearch) {
    auto& line = *screen->busLineV();
    // An empty field sends an empty query.
    line.searchButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(bodiesFor(kLinePath), std::vector<base::Value>{lineQuery("")});

    // Within 0.5 s of an edit: once at once, once when the timed search fires.
    server.clearLog();
    type(line, "202", 0);
    line.searchButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Settling does not move the virtual clock far enough to fire the timer, so the log holds the
    // button's request alone. The button does not cancel the timed search, which waitForSearch()
    // then lets out with the same body.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(bodiesFor(kLinePath).size(), 1u);
    waitForSearch();
    EXPECT_EQ(bodiesFor(kLinePath), (std::vector<base::Value>{lineQuery("202"), lineQuery("202")}));
}

TEST_F(BusScreenTest, DeletingTheLastCharacterKeepsTheResultsAndSearchesForNothing) {
    auto& line = *screen->busLineV();
    type(line, "2");
    waitForSearch();
    server.clearLog();
    line.searchTextF()->deleteBackward();
    // Emptying the field does not bring the tips back.
    EXPECT_FALSE(line.busSelectModel());
    waitForSearch();
    // The timed search sends the field as it stands, so an emptied field still costs one request,
    // with an empty text.
    EXPECT_EQ(bodiesFor(kLinePath), std::vector<base::Value>{lineQuery("")});
}

TEST_F(BusScreenTest, ARefusedSearchLeavesTheListAsItWas) {
    auto& line = *screen->busLineV();
    type(line, "202");
    waitForSearch();
    ASSERT_EQ(line.dataArry().size(), 2u);
    // "0" is refused by the transit service (errorCode 1).
    line.searchTextF()->setText("0");
    // Putting the keyboard away this way also searches at once with the field's text; no clock
    // advance is needed before the request goes out.
    line.hideTextFKeyBoard();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(bodiesFor(kLinePath).back(), lineQuery("0"));
    EXPECT_EQ(numbersShown(line), (std::vector<std::string>{"202", "202区间"}));
    // The progress view leaves by an animation on the virtual clock, so that time has to pass
    // before it is checked as hidden.
    loop.advance(sdk::ProgressHUD::kAnimationDuration);
    EXPECT_TRUE(line.publicProgress()->isHidden());
}

TEST_F(BusScreenTest, OnlyTheReplyToTheLatestSearchIsShown) {
    // The reply to "20" is held until the search for "202" has been answered.
    std::promise<void> release;
    // The handler keeps its own copy of the future, which a shared_future allows and a plain
    // future does not.
    auto released = release.get_future().share();
    server.handle("host.new", "POST", kLinePath, [released](const backend::RecordedRequest& request) {
        // Chooses the reply by the quoted text in the body: a search for "202" is answered at
        // once, while one for "20" falls through to the wait.
        if (request.body.find("\"202\"") != std::string::npos) {
            return backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[{"linenumber":"202"}]})");
        }
        // Blocks until the test calls set_value(). This needs handlers to run off the test's
        // thread and beside each other, or "202" could not be answered while "20" waits.
        released.wait();
        return backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[{"linenumber":"20"}]})");
    });
    auto& line = *screen->busLineV();
    type(line, "20");
    loop.advance(QVBusSearchPane::kSearchDelay);
    // Waits for the request to be recorded and not for its reply, which cannot come yet. It also
    // fixes the order: "20" has reached the server before the next key is typed.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    // The field still holds "20", so this one key makes the second search "202".
    type(line, "2");
    loop.advance(QVBusSearchPane::kSearchDelay);
    ASSERT_TRUE(loop.runUntil([&] { return !line.dataArry().empty(); }));
    EXPECT_EQ(numbersShown(line), std::vector<std::string>{"202"});

    // The older reply now arrives last. A pane that showed replies in order of arrival would
    // switch from "202" to "20" here.
    release.set_value();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(numbersShown(line), std::vector<std::string>{"202"});
}

TEST_F(BusScreenTest, ASwipeMovesTheStripeButOnlyATapHandsTheTimedSearchToTheStationPane) {
    auto& line = *screen->busLineV();
    auto& station = *screen->stationV();
    line.searchTextF()->setText("202");
    const double width = screen->busScrollView()->bounds().size.width;

    // One page width of offset is the second page, so the stripe moves to index 1 just as after a
    // finger's swipe.
    screen->busScrollView()->setContentOffset(ui::Point(width, 0));
    EXPECT_EQ(screen->segmentedCtr()->selectedSegmentIndex(), 1);
    // The line pane listens for text changes whichever field they come from. Keys in the station's
    // field therefore start the line pane's timer, and it sends its own "202".
    type(station, "五一广场", 0);
    waitForSearch();
    // The line pane still observes and repeats its own search.
    EXPECT_TRUE(requestsFor(kSitePath).empty());
    EXPECT_EQ(bodiesFor(kLinePath), std::vector<base::Value>{lineQuery("202")});
    // The station's own button still works.
    station.hideTextFKeyBoard();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(bodiesFor(kSitePath), std::vector<base::Value>{siteQuery("五一广场")});

    // Back on the line page by a swipe, a tap on the station segment.
    screen->busScrollView()->setContentOffset(ui::Point(0, 0));
    EXPECT_EQ(screen->segmentedCtr()->selectedSegmentIndex(), 0);
    server.clearLog();
    // A tap, unlike the change of offset above, makes the line pane stop listening and the station
    // pane start. The same typing now gives a stop search and no line search.
    screen->segmentedCtr()->userSelectSegment(1);
    // insertText adds to what is there, and the field still holds the text from the first half of
    // the test; without this the query would be doubled.
    station.searchTextF()->setText("");
    type(station, "五一广场", 0);
    waitForSearch();
    EXPECT_TRUE(requestsFor(kLinePath).empty());
    EXPECT_EQ(bodiesFor(kSitePath), std::vector<base::Value>{siteQuery("五一广场")});
    ASSERT_EQ(numbersShown(station), (std::vector<std::string>{"202", "15"}));
    auto row = std::dynamic_pointer_cast<QVBusStationTableViewCell>(
        station.baseTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->contentLabel()->text(), "15");

    // The transfer segment leaves the observers as they were.
    server.clearLog();
    screen->segmentedCtr()->userSelectSegment(2);
    type(station, "x", 0);
    waitForSearch();
    // The station pane is still the one listening after the tap on the third segment, and its
    // field kept the earlier text, hence the joined query.
    EXPECT_EQ(bodiesFor(kSitePath), std::vector<base::Value>{siteQuery("五一广场x")});
    EXPECT_TRUE(requestsFor(kLinePath).empty());
}

TEST_F(BusScreenTest, ThePushesOpenTheirScreensByNameWithTheirValuesAndTheRippleWhereItBelongs) {
    std::string opened;
    base::Dictionary given;
    for (const char* name : {"NewTransferSearchViewController", "NewTransferDetailViewConrtroller",
                             "TransferMapViewController", "NewSearchViewController",
                             "NewStationDeatilViewConteoller"}) {
        // The makers replace the real controllers with plain ones and note what they were given.
        // The name is captured by value because the loop variable changes, while opened and given
        // are references that each push overwrites.
        ScreenTable::registerMaker(name, [&opened, &given, name](const ScreenTable::Properties& properties) {
            opened = name;
            given = properties;
            return ui::ViewController::create();
        });
    }
    const base::Dictionary plan{{"steps", base::Array{base::Value("walk")}}, {"duration", "30"}};
    const base::Dictionary stop{{"SName", "鼓楼"}};
    struct Case {
        const char* what;
        std::function<void(QVBusViewController&)> push;
        const char* screen;
        base::Dictionary properties;
        bool ripple;
    };
    // Properties are compared whole, so an extra key fails a case. A plan travels twice, complete
    // as collectDic and with its "steps" again as stepsArray. The place field passes on just its
    // flag: neither "甲" nor "乙" turns up in the properties.
    const Case cases[] = {
        {"the transfer pane's place field", [](QVBusViewController& s) { s.TransferSearchView("甲", "乙", false); },
         "NewTransferSearchViewController", {{"fromBool", false}}, true},
        {"a transfer plan",
         [&plan](QVBusViewController& s) { s.pushDetailTransferView(plan); }, "NewTransferDetailViewConrtroller",
         {{"collectDic", base::Value(plan)}, {"stepsArray", base::Array{base::Value("walk")}}}, false},
        {"the transfer map", [](QVBusViewController& s) { s.pushLocationViewContro(); }, "TransferMapViewController",
         {}, false},
        {"a line search", [](QVBusViewController& s) { s.RouteSearchView("202"); }, "NewSearchViewController",
         {{"isRouteSeach", true}, {"searchContent", "202"}}, true},
        {"a stop", [&stop](QVBusViewController& s) { s.pushDetailStationView("2001", stop); },
         "NewStationDeatilViewConteoller", {{"noteGuid", "2001"}, {"stationDic", base::Value(stop)}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A ripple left by the case before would still sit under the same key and be taken for one
        // of a push that has none.
        navigation->view()->layer().removeAllAnimations();
        // Emptied so that a push that opens nothing cannot pass on the name left by the previous
        // case.
        opened.clear();
        c.push(*screen);
        // Looked up before the loop settles, while the animation is still on the layer.
        const ui::LayerAnimation* ripple = navigation->view()->layer().animationForKey("animation");
        EXPECT_EQ(ripple != nullptr, c.ripple);
        if (ripple) {
            EXPECT_EQ(ripple->type, "rippleEffect");
            EXPECT_EQ(ripple->subtype, "fromBottom");
            EXPECT_EQ(ripple->duration, 0.7);
        }
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(opened, c.screen);
        EXPECT_EQ(given, c.properties);
        EXPECT_EQ(navigation->viewControllers().size(), 2u);
        // Back to the bus screen alone, so the count of two controllers holds for the next case as
        // well.
        navigation->popToViewController(screen, ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }
}

TEST_F(BusScreenTest, BackStopsTheTimedSearchesAndDismissesTheModule) {
    auto presenter = ui::ViewController::create();
    // SetUp shows the navigation controller directly in the window. Here it is presented from
    // another controller instead, because going back dismisses the module and that needs a
    // presenter.
    window->setRootViewController(presenter);
    presenter->presentViewController(navigation, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    screen->leftButtonPressed(*screen->leftButton());
    // Time for the dismissal's animation to end; the presenter lets go of the module after it.
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(presenter->presentedViewController(), nullptr);

    server.clearLog();
    // The fixture still holds the screen, so its panes are alive. Silence after this notification
    // means that they stopped listening, and not merely that they were destroyed.
    fnd::NotificationCenter::defaultCenter().postNotificationName(ui::kTextFieldTextDidChangeNotification);
    waitForSearch();
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
