// The transfer place search: the history oldest first, the search for ten
// places in the service city, the alert for an empty result per side, a
// choice into its slot and the history (unless a stored place has exactly
// its position; still into its slot when the history cannot be opened),
// cancel behind the ripple, the clear button and a result arriving after
// the screen left.

#include <gtest/gtest.h>

#include <filesystem>

#include "TransferFixture.h"
#include "app/transit/BusHistoryStores.h"
#include "app/transit/transfer/NewTransferSearchViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Layer.h"

using namespace transfer_test;

namespace {

class PlaceSearchTest : public TransferTest {
protected:
    // The place search pushed over a root screen, settled.
    std::shared_ptr<NewTransferSearchViewController> open(bool fromBool) {
        root = ui::ViewController::create();
        showInNavigation(root);
        auto screen = std::dynamic_pointer_cast<NewTransferSearchViewController>(
            ScreenTable::makeScreen("NewTransferSearchViewController", {{"fromBool", fromBool}}));
        EXPECT_TRUE(screen);
        navigation->pushViewController(screen, ui::Animated::No);
        EXPECT_TRUE(loop.settle());
        return screen;
    }

    void searchFor(NewTransferSearchViewController& screen, const std::string& keyword) {
        screen.contentField()->setText(keyword);
        screen.textFieldShouldReturn(*screen.contentField());
        ASSERT_TRUE(loop.settle());
    }

    void choose(NewTransferSearchViewController& screen, long row) {
        ASSERT_TRUE(ui::TableDriver::tapRow(screen.searchTableView(), ui::IndexPath::forRow(row, 0)));
        ASSERT_TRUE(loop.settle());
    }

    static std::vector<std::string> names(const std::vector<std::shared_ptr<POI>>& places) {
        std::vector<std::string> shown;
        for (const auto& p : places) shown.push_back(p->name.value_or("?"));
        return shown;
    }

    static std::vector<std::string> history() {
        return names(TransferAddressDataCache().DeptmentList().value_or(std::vector<std::shared_ptr<POI>>()));
    }

    std::shared_ptr<ui::ViewController> root;
};

TEST_F(PlaceSearchTest, TheHistoryShowsOldestFirstWithTheKeyboardUp) {
    ASSERT_TRUE(TransferAddressDataCache().cacheDeptmentList(
        {place("天一广场", 29.870812, 121.557915, "海曙区中山东路188号"), place("鼓楼", 29.8759, 121.5487),
         place("宁波火车站", 29.86436, 121.54246, "海曙区南站东路1号")}));
    auto screen = open(true);
    EXPECT_EQ(screen->titleLabel()->text(), "始发地查询");
    EXPECT_EQ(screen->contentField()->placeholder(), "输入始发地");
    EXPECT_TRUE(screen->contentField()->isFirstResponder());
    EXPECT_EQ(names(screen->POIList()), (std::vector<std::string>{"天一广场", "鼓楼", "宁波火车站"}));
    ASSERT_EQ(screen->searchTableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(screen->searchTableView()->rectForHeaderInSection(0).size.height,
              NewTransferSearchViewController::kHeaderHeight);
    auto cell = screen->searchTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
    ASSERT_TRUE(cell);
    auto address = ui::query::find<ui::Label>(cell, "addressLabel");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text(), "地址：中国");
    EXPECT_EQ(screen->searchTableView()->separatorColor(), ui::Color::clearColor());
    EXPECT_EQ(screen->searchTableView()->backgroundColor(), ui::Color::colorWithWhite(0, 0.8));
    EXPECT_TRUE(render::snapshotScreen("transit_transfer_place_search_history", goldenOptions()));

    auto end = open(false);
    EXPECT_EQ(end->titleLabel()->text(), "目的地查询");
    EXPECT_EQ(end->contentField()->placeholder(), "输入目的地");
}

TEST_F(PlaceSearchTest, AViewLoadedAgainOpensTheKeyboardAgain) {
    auto screen = open(true);
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popToViewController(screen, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(screen->contentField()->isFirstResponder());
}

TEST_F(PlaceSearchTest, ASearchAsksForTenPlacesInTheServiceCityAndReplacesTheRows) {
    ASSERT_TRUE(TransferAddressDataCache().cacheDeptmentList({place("鼓楼", 29.8759, 121.5487)}));
    auto screen = open(false);
    searchFor(*screen, "天一");
    const auto sent = mapSearches("poiSearchInCity");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], base::Value(base::Dictionary{
                           {"city", kCity}, {"keyword", "天一"}, {"pageIndex", 0}, {"pageCapacity", 10}}));
    EXPECT_FALSE(screen->contentField()->isFirstResponder());
    EXPECT_EQ(names(screen->POIList()), (std::vector<std::string>{"天一广场", "天一阁"}));
    EXPECT_EQ(screen->POIList()[0]->address, "海曙区中山东路188号");
    EXPECT_EQ(screen->POIList()[0]->x, 29.870812);
    EXPECT_EQ(screen->POIList()[0]->y, 121.557915);
    EXPECT_FALSE(screen->POIList()[1]->address.has_value());

    // A search the map answers with an error keeps the rows, and so does
    // an empty keyword, which the screen hands on and the map refuses.
    for (const char* keyword : {"没有这个地方", ""}) {
        SCOPED_TRACE(keyword);
        ASSERT_TRUE(screen->contentField()->becomeFirstResponder());
        searchFor(*screen, keyword);
        EXPECT_FALSE(screen->contentField()->isFirstResponder());
        EXPECT_EQ(names(screen->POIList()), (std::vector<std::string>{"天一广场", "天一阁"}));
        EXPECT_FALSE(ui::AlertDriver::top());
    }
    EXPECT_EQ(mapSearches("poiSearchInCity").size(), 2u);
}

TEST_F(PlaceSearchTest, AnEmptyResultAlertsForItsSideAndKeepsTheRows) {
    for (bool fromBool : {true, false}) {
        auto screen = open(fromBool);
        sdk::PoiResult empty;
        empty.error = sdk::SearchErrorCode::NoError;
        auto search = sdk::PoiSearch::create();
        screen->onGetPoiResult(*search, empty, sdk::SearchErrorCode::NoError);
        const auto alert = ui::AlertDriver::top();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, fromBool ? "未找到任何指定起始地址" : "未找到任何指定目的地址");
        EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
        ui::AlertDriver::tapButton("确定");
        ASSERT_TRUE(loop.settle());
    }
}

TEST_F(PlaceSearchTest, AChoiceGoesToItsSlotAndOnceIntoTheHistory) {
    auto screen = open(true);
    searchFor(*screen, "火车站");
    choose(*screen, 0);
    EXPECT_EQ(navigation->topViewController(), root);
    ASSERT_TRUE(record().startSearchA);
    EXPECT_EQ(record().startSearchA->name, "宁波火车站");
    EXPECT_EQ(record().endSearchA, nullptr);
    EXPECT_EQ(history(), std::vector<std::string>{"宁波火车站"});

    // Chosen from the history, for the other side: its position read back
    // from the store matches its entry, so it is not added again.
    auto end = open(false);
    EXPECT_EQ(names(end->POIList()), std::vector<std::string>{"宁波火车站"});
    choose(*end, 0);
    ASSERT_TRUE(record().endSearchA);
    EXPECT_EQ(record().endSearchA->name, "宁波火车站");
    EXPECT_EQ(history(), std::vector<std::string>{"宁波火车站"});

    // Found again by a new search: the search's position is finer than the
    // stored single-precision one, so the place goes in a second time; a
    // new place goes last.
    auto again = open(true);
    searchFor(*again, "火车站");
    choose(*again, 0);
    EXPECT_EQ(history(), (std::vector<std::string>{"宁波火车站", "宁波火车站"}));
    auto other = open(true);
    searchFor(*other, "天一广场");
    choose(*other, 0);
    EXPECT_EQ(history(), (std::vector<std::string>{"宁波火车站", "宁波火车站", "天一广场"}));
    EXPECT_EQ(record().startSearchA->name, "天一广场");
}

TEST_F(PlaceSearchTest, WithAnUnopenableStoreTheChoiceStillReachesItsSlot) {
    ASSERT_TRUE(TransferAddressDataCache().cacheDeptmentList({place("鼓楼", 29.8759, 121.5487)}));
    // The history's file can no longer be opened.
    const std::string file = TransferAddressDataCache().filePath();
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    auto screen = open(true);
    EXPECT_TRUE(screen->POIList().empty());
    searchFor(*screen, "天一广场");
    choose(*screen, 0);
    EXPECT_EQ(navigation->topViewController(), root);
    ASSERT_TRUE(record().startSearchA);
    EXPECT_EQ(record().startSearchA->name, "天一广场");
    EXPECT_TRUE(history().empty());
    std::filesystem::remove(file);
}

TEST_F(PlaceSearchTest, AResultArrivingAfterTheScreenLeftIsDropped) {
    ASSERT_TRUE(TransferAddressDataCache().cacheDeptmentList({place("鼓楼", 29.8759, 121.5487)}));
    auto screen = open(true);
    // The search goes out; the screen is cancelled before the map answers.
    screen->contentField()->setText("天一");
    screen->textFieldShouldReturn(*screen->contentField());
    ASSERT_EQ(mapSearches("poiSearchInCity").size(), 1u);
    screen->leftButtonPressed(*screen->leftButton());
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(names(screen->POIList()), std::vector<std::string>{"鼓楼"});
    EXPECT_FALSE(ui::AlertDriver::top());
}

TEST_F(PlaceSearchTest, CancelClearsItsSlotBehindTheRipple) {
    record().startSearchA = place("天一广场", 29.87, 121.55);
    record().endSearchA = place("宁波火车站", 29.86, 121.54);
    auto screen = open(false);
    screen->leftButtonPressed(*screen->leftButton());
    const ui::LayerAnimation* ripple = navigation->view()->layer().animationForKey("animation");
    ASSERT_TRUE(ripple);
    EXPECT_EQ(ripple->type, "rippleEffect");
    EXPECT_EQ(ripple->subtype, "fromBottom");
    EXPECT_EQ(ripple->duration, 0.7);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(record().endSearchA, nullptr);
    ASSERT_TRUE(record().startSearchA);
    EXPECT_TRUE(history().empty());
}

TEST_F(PlaceSearchTest, TheClearButtonEmptiesTheFieldAndKeepsTheRows) {
    auto screen = open(true);
    searchFor(*screen, "天一");
    screen->contentField()->setText("天一");
    auto clear = ui::query::find<ui::Button>(screen->headerView(), "clearButton");
    ASSERT_TRUE(clear);
    ASSERT_TRUE(ui::TouchDriver::tap(*clear));
    EXPECT_EQ(screen->contentField()->text(), "");
    EXPECT_EQ(screen->POIList().size(), 2u);
}

TEST_F(PlaceSearchTest, TheListMakesRoomForTheKeyboardOnceItsSizeIsKnown) {
    auto screen = open(true);
    const double full = screen->searchTableView()->frame().size.height;
    // The first edit: the keyboard's size is not known yet.
    loop.advance(1);
    EXPECT_EQ(screen->searchTableView()->frame().size.height, full);
    screen->contentField()->resignFirstResponder();
    loop.advance(1);
    ASSERT_TRUE(screen->contentField()->becomeFirstResponder());
    loop.advance(1);
    EXPECT_EQ(screen->searchTableView()->frame().size.height, full - ui::Keyboard::shared().height());

    // A shown notice without a frame reports a zero size: the next edit
    // keeps the list at its full height.
    fnd::NotificationCenter::defaultCenter().postNotificationName(ui::kKeyboardDidShowNotification);
    screen->contentField()->resignFirstResponder();
    loop.advance(1);
    ASSERT_TRUE(screen->contentField()->becomeFirstResponder());
    loop.advance(1);
    EXPECT_EQ(screen->searchTableView()->frame().size.height, full);
}

}  // namespace
