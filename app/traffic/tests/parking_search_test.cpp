// The parking finder's destination search: the history on opening, ten
// places of the service city, the alert for nothing found, a choice handed
// back and remembered once, clearing the history, and the back button.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/traffic/parking/AddressSearchViewController.h"
#include "app/traffic/parking/ParkingAddressSearch.h"
#include "app/traffic/tests/parking_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"

namespace {

using traffic_test::parkingPlace;

// Exercises the destination search screen from opening to leaving it, over a plain root
// controller. Places come from two sources: the stored history, which fills the list on opening,
// and the map search, whose results replace it. A choice leaves through the shared
// PublicBusSearchRecord and is also appended to the history, which the tests read back through
// ParkingAddressSearch. History must be stored before openSearch for the screen to list it, and
// transitions must settle before the list or the navigation stack is checked.
class ParkingSearchTest : public traffic_test::ParkingTest {
protected:
    // The places go in after the base set-up because resetState empties the search table.
    void SetUp() override {
        ParkingTest::SetUp();
        fillPlaces();
    }

    // The search pushed over a stand-in for the parking main screen.
    std::shared_ptr<AddressSearchViewController> openSearch() {
        root = ui::ViewController::create();
        showInNavigation(root);
        auto screen =
            std::dynamic_pointer_cast<AddressSearchViewController>(ScreenTable::makeScreen("AddressSearchViewController"));
        // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded here and the null result makes the caller's own ASSERT stop the test.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        navigation->pushViewController(screen, ui::Animated::No);
        settleTransitions();
        return screen;
    }

    // Calls the field's return handler directly, as the Return key would, then settles so the
    // results are in the list when this returns.
    void searchFor(AddressSearchViewController& screen, const std::string& text) {
        screen.contentField()->setText(text);
        screen.textFieldShouldReturn(*screen.contentField());
        settleTransitions();
    }

    // Rows count from 0, and the clear row follows the last place: with two places it is row 2. A
    // failed ASSERT leaves only this helper, so the calling test runs on.
    void choose(AddressSearchViewController& screen, long row) {
        ASSERT_TRUE(ui::TableDriver::tapRow(screen.searchTableView(), ui::IndexPath::forRow(row, 0)));
        settleTransitions();
    }

    static std::vector<std::string> names(const std::vector<std::shared_ptr<POI>>& places) {
        std::vector<std::string> shown;
        for (const auto& p : places) shown.push_back(p->name.value_or("?"));
        return shown;
    }

    // Reads through a new ParkingAddressSearch each time, so it sees what was stored and not what
    // a screen holds in memory. A missing history counts as an empty one here; a test that must
    // tell them apart calls DeptmentList itself.
    static std::vector<std::string> history() {
        return names(ParkingAddressSearch().DeptmentList().value_or(std::vector<std::shared_ptr<POI>>()));
    }

    // An empty label name selects the cell's built-in text label, which the clear row uses; other
    // names are looked up inside the cell. A missing cell or label comes back as a marker text, so
    // the comparison fails readably instead of dereferencing null.
    static std::string rowText(AddressSearchViewController& screen, long row, const std::string& label) {
        auto cell = screen.searchTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        if (!cell) return "<no cell>";
        if (label.empty()) return cell->textLabel()->text();
        auto found = ui::query::find<ui::Label>(cell, label);
        return found ? found->text() : "<no label>";
    }

    static PublicBusSearchRecord& record() { return PublicBusSearchRecord::getInstance(); }

    std::shared_ptr<ui::ViewController> root;
};

// Two stored places give three rows, the last being the clear row. The second place has no
// address, so its row shows the fallback 中国 after the prefix.
TEST_F(ParkingSearchTest, OpeningListsTheStoredHistoryAndItsClearRowWithTheKeyboardUp) {
    ASSERT_TRUE(ParkingAddressSearch().cacheDeptmentList(
        {parkingPlace("天一广场", 29.870812, 121.557915, "海曙区中山东路188号"), parkingPlace("鼓楼", 29.8759, 121.5487)}));
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleLabel()->text(), "位置搜索");
    EXPECT_EQ(screen->contentField()->placeholder(), "输入目的地,查询周边停车场");
    EXPECT_TRUE(screen->contentField()->isFirstResponder());
    EXPECT_EQ(names(screen->POIList()), (std::vector<std::string>{"天一广场", "鼓楼"}));
    ASSERT_EQ(screen->searchTableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(rowText(*screen, 0, "addressLabel"), "地址：海曙区中山东路188号");
    EXPECT_EQ(rowText(*screen, 1, "addressLabel"), "地址：中国");
    EXPECT_EQ(rowText(*screen, 2, ""), "清空历史记录");
    EXPECT_EQ(screen->searchTableView()->rectForHeaderInSection(0).size.height, 35);
    auto result = render::snapshotScreen("traffic_parking_search_history", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

TEST_F(ParkingSearchTest, ASearchLoadedAgainOpensTheKeyboardAgainOverTheHistory) {
    ASSERT_TRUE(ParkingAddressSearch().cacheDeptmentList({parkingPlace("鼓楼", 29.8759, 121.5487)}));
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    // The search has to be covered by another screen before the memory warning, so that its view
    // is off screen and can be unloaded. Popping back then loads the view afresh.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settleTransitions();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settleTransitions();
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_TRUE(screen->contentField()->isFirstResponder());
    EXPECT_EQ(names(screen->POIList()), (std::vector<std::string>{"鼓楼"}));
    EXPECT_EQ(screen->searchTableView()->numberOfRowsInSection(0), 2);
}

// The clear row belongs to a list with places in it: an empty list has 0 rows, not 1.
TEST_F(ParkingSearchTest, AnEmptyHistoryShowsNoRowsAtAll) {
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->POIList().empty());
    EXPECT_EQ(screen->searchTableView()->numberOfRowsInSection(0), 0);

    // Search results do not outlive the view: loaded again, it starts from
    // the (empty) history.
    searchFor(*screen, "广场");
    // Ten results are on show before the view is unloaded, so the empty list afterwards proves
    // they were dropped.
    ASSERT_EQ(screen->POIList().size(), 10u);
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settleTransitions();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settleTransitions();
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_TRUE(screen->POIList().empty());
    EXPECT_EQ(screen->searchTableView()->numberOfRowsInSection(0), 0);
}

// Twelve places match 广场 but one page holds ten, so the list ends at 第10广场 and has 11 rows with
// the clear row.
TEST_F(ParkingSearchTest, ASearchAsksForTenPlacesInTheServiceCityAndNothingFoundKeepsTheRows) {
    ASSERT_TRUE(ParkingAddressSearch().cacheDeptmentList({parkingPlace("鼓楼", 29.8759, 121.5487)}));
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    searchFor(*screen, "广场");
    const auto sent = mapSearches("poiSearchInCity");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], base::Value(base::Dictionary{{"city", ServerSettings::value(ServerSettings::kCityMapName)},
                                                    {"keyword", "广场"},
                                                    {"pageIndex", 0},
                                                    {"pageCapacity", 10}}));
    EXPECT_FALSE(screen->contentField()->isFirstResponder());
    ASSERT_EQ(screen->POIList().size(), 10u);
    EXPECT_EQ(screen->POIList()[0]->name, "第1广场");
    EXPECT_EQ(screen->POIList()[9]->name, "第10广场");
    // x carries the latitude and y the longitude: the first place lies at 29.87 + 0.001 and 121.55
    // + 0.001.
    EXPECT_DOUBLE_EQ(screen->POIList()[0]->x, 29.871);
    EXPECT_DOUBLE_EQ(screen->POIList()[0]->y, 121.551);
    // The second place was entered without an address, and that stays an absent value rather than
    // an empty text.
    EXPECT_FALSE(screen->POIList()[1]->address.has_value());
    EXPECT_EQ(screen->searchTableView()->numberOfRowsInSection(0), 11);

    // The map finding nothing answers with an error: no alert, rows kept.
    searchFor(*screen, "没有这个地方");
    EXPECT_FALSE(ui::AlertDriver::top());
    EXPECT_EQ(screen->POIList().size(), 10u);

    // A successful answer without places alerts and keeps the rows too.
    sdk::PoiResult empty;
    empty.error = sdk::SearchErrorCode::NoError;
    // A search that matches nothing ends in an error, so the successful but empty answer is handed
    // to the callback directly.
    screen->onGetPoiResult(*sdk::PoiSearch::create(), empty, sdk::SearchErrorCode::NoError);
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "未找到任何指定目的地址");
    EXPECT_TRUE(alert->message.empty());
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    EXPECT_EQ(screen->POIList().size(), 10u);
}

TEST_F(ParkingSearchTest, EditingShrinksTheListAboveTheLastKeyboardAndSearchesAKeptTextOnlyOverNoRows) {
    ASSERT_TRUE(ParkingAddressSearch().cacheDeptmentList({parkingPlace("鼓楼", 29.8759, 121.5487)}));
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    auto& list = *screen->searchTableView();
    // The full height runs from the list's top edge to the bottom of the view; the shrunk height
    // is measured against it.
    const double full = screen->view()->bounds().size.height - list.frame().origin.y;

    // The keyboard's starting frame is the height the list makes room for.
    const ui::Rect keyboard(0, 352, 320, 216);
    // Posted by hand so that the height is known exactly. The screen keeps the size from the
    // notification and uses it the next time editing begins.
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        ui::kKeyboardDidShowNotification, {},
        base::Dictionary{{ui::kKeyboardFrameBeginUserInfoKey, base::Value(std::make_shared<ui::RectValue>(keyboard))}});
    EXPECT_EQ(screen->keyboardSizeShow().height, 216);

    // With rows on show, a kept text is not searched again.
    screen->contentField()->setText("广场");
    // Counted beforehand so the checks below measure only the searches that beginning to edit
    // starts.
    const auto before = mapSearches("poiSearchInCity").size();
    EXPECT_TRUE(screen->textFieldShouldBeginEditing(*screen->contentField()));
    settleTransitions();
    EXPECT_EQ(list.frame().size.height, full - 216);
    EXPECT_EQ(mapSearches("poiSearchInCity").size(), before);
    EXPECT_EQ(names(screen->POIList()), std::vector<std::string>{"鼓楼"});

    // Over no rows (the history cleared), the kept text is searched at once.
    choose(*screen, 1);
    ASSERT_TRUE(screen->POIList().empty());
    EXPECT_TRUE(screen->textFieldShouldBeginEditing(*screen->contentField()));
    settleTransitions();
    const auto sent = mapSearches("poiSearchInCity");
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back().get("keyword"), base::Value("广场"));
    EXPECT_EQ(screen->POIList().size(), 10u);

    // Return gives the list its full height again.
    screen->textFieldShouldReturn(*screen->contentField());
    settleTransitions();
    EXPECT_EQ(list.frame().size.height, full);
}

// A position already stored is not appended again, so choosing the same place twice leaves one
// entry. New places go to the end, after 鼓楼.
TEST_F(ParkingSearchTest, AChosenPlaceIsHandedBackAndAppendedUnlessItsPositionIsStored) {
    ASSERT_TRUE(ParkingAddressSearch().cacheDeptmentList({parkingPlace("鼓楼", 29.8759, 121.5487)}));
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    searchFor(*screen, "火车站");
    // Only the station matches this keyword, so row 0 is certain to be it.
    choose(*screen, 0);
    EXPECT_EQ(navigation->topViewController(), root);
    ASSERT_TRUE(record().endSearchA);
    EXPECT_EQ(record().endSearchA->name, "火车站");
    EXPECT_EQ(history(), (std::vector<std::string>{"鼓楼", "火车站"}));

    // Chosen again from the history as listed: its position, read back
    // from the six-decimal texts, equals the stored one exactly.
    auto again = openSearch();
    ASSERT_TRUE(again);
    EXPECT_EQ(names(again->POIList()), (std::vector<std::string>{"鼓楼", "火车站"}));
    // The station's latitude 29.86436 is stored as 29.864360 and reads back as the same number, so
    // the comparison finds it and the history stays at two entries. The destination is handed back
    // all the same.
    choose(*again, 1);
    EXPECT_EQ(record().endSearchA->name, "火车站");
    EXPECT_EQ(history(), (std::vector<std::string>{"鼓楼", "火车站"}));
}

// Clearing must reach both the list on screen and the store, without closing the screen, and must
// not stop a later choice from being stored.
TEST_F(ParkingSearchTest, ClearingEmptiesTheHistoryAndAPlaceChosenLaterOnTheSameVisitIsStored) {
    ASSERT_TRUE(ParkingAddressSearch().cacheDeptmentList(
        {parkingPlace("鼓楼", 29.8759, 121.5487), parkingPlace("天一广场", 29.870812, 121.557915)}));
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    choose(*screen, 2);
    EXPECT_TRUE(screen->POIList().empty());
    EXPECT_EQ(screen->searchTableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(navigation->topViewController(), screen);
    // Asked directly rather than through history(), which would turn a missing list into an empty
    // one: after clearing, there is no stored list at all.
    auto stored = ParkingAddressSearch().DeptmentList();
    EXPECT_FALSE(stored);

    searchFor(*screen, "火车站");
    choose(*screen, 0);
    // Only the new place is stored, so the two cleared ones do not return with the next write.
    EXPECT_EQ(history(), std::vector<std::string>{"火车站"});
}

TEST_F(ParkingSearchTest, BackAlwaysClearsTheDestinationBehindTheRipple) {
    // A destination is set first, so that its absence at the end is the work of the back button.
    record().endSearchA = parkingPlace("鼓楼", 29.8759, 121.5487);
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    screen->leftButtonPressed(*screen->leftButton());
    // Looked up before the transitions settle, while the animation is still attached to the
    // navigation view's layer. The pop and the cleared destination are checked afterwards.
    const auto* ripple = navigation->view()->layer().animationForKey("animation");
    ASSERT_TRUE(ripple);
    EXPECT_EQ(ripple->type, "rippleEffect");
    EXPECT_EQ(ripple->subtype, "fromBottom");
    EXPECT_DOUBLE_EQ(ripple->duration, 0.7);
    settleTransitions();
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_FALSE(record().endSearchA);
}

// The button empties only the text: the one history place stays listed, and no choice or clearing
// of the history is involved.
TEST_F(ParkingSearchTest, TheClearButtonEmptiesTheFieldAndKeepsTheRows) {
    ASSERT_TRUE(ParkingAddressSearch().cacheDeptmentList({parkingPlace("鼓楼", 29.8759, 121.5487)}));
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    screen->contentField()->setText("鼓");
    auto clear = ui::query::find<ui::Button>(screen->headerView(), "cancelButton");
    ASSERT_TRUE(clear);
    ASSERT_TRUE(ui::TouchDriver::tap(*clear));
    EXPECT_EQ(screen->contentField()->text(), "");
    EXPECT_EQ(screen->POIList().size(), 1u);
}

}  // namespace
