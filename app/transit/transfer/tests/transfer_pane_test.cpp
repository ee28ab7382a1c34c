// The transfer pane on the bus screen's third page: the saved plans of the
// signed-in user, the fields that open the place search, the chosen places,
// swap, the search with its result codes, the found plans and their rows,
// the current position and the swipe that deletes a saved plan.

#include <gtest/gtest.h>

#include "TransferFixture.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/transit/bus/QVBusViewController.h"
#include "app/transit/transfer/NewTransferSearchView.h"
#include "app/transit/transfer/NewTransferSearchViewController.h"
#include "app/transit/transfer/TransferCells.h"
#include "app/transit/transfer/TransferCollectDataCache.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Layer.h"

using namespace transfer_test;

namespace {

// From these two texts the tests expect the names 801路 and 23路, the part between 乘坐 and 经过.
constexpr const char* kTwoLines = "乘坐801路经过6站到达火车站";
constexpr const char* kSecondLine = "乘坐23路经过3站到达南站";

// A saved plan entry as the plan detail writes it.
base::Dictionary savedEntry(const std::string& from, const std::string& to, const std::string& detail) {
    // The plan sits under "transferDic" with the two place names beside it. Its steps are empty
    // because the tests that use this entry look at the names and the detail.
    return base::Dictionary{{"transferDic", base::Dictionary{{"steps", base::Array{}}, {"detail", detail}}},
                            {"startAddress", from},
                            {"endAddress", to}};
}

// A host that remembers what the pane asked of it.
class RecordingHost : public TransferSearchViewDelegate {
public:
    // Requests are appended rather than overwritten, so a test can check how many came and in
    // which order.
    void TransferSearchView(const std::string& from, const std::string& to, bool fromBool) override {
        placeRequests.push_back({from, to, fromBool});
    }
    void pushDetailTransferView(const base::Dictionary& plan) override { plans.push_back(plan); }
    void pushLocationViewContro() override { ++mapRequests; }

    struct PlaceRequest {
        std::string from;
        std::string to;
        bool fromBool;
    };
    std::vector<PlaceRequest> placeRequests;
    std::vector<base::Dictionary> plans;
    int mapRequests = 0;
};

// Offers two ways to a pane. openOnBusScreen goes through the real bus screen and its navigation,
// for tests about pushing and returning; openAlone puts the bare pane in the window with the
// recording host, for tests about what the pane does and asks for.
class TransferPaneTest : public TransferTest {
protected:
    // The bus screen on its third page, settled.
    std::shared_ptr<NewTransferSearchView> openOnBusScreen() {
        // Kept in the fixture so that a test can compare it with the navigation's top screen
        // later.
        bus = QVBusViewController::create();
        showInNavigation(bus);
        // Pages count from 0, so 2 is the third page.
        bus->segmentTapped(2);
        // EXPECT is used in this helper because a failing ASSERT returns without a value, which
        // does not compile in a function that returns a pane.
        EXPECT_TRUE(loop.settle());
        auto pane = std::dynamic_pointer_cast<NewTransferSearchView>(bus->transferView());
        EXPECT_TRUE(pane) << "the bus screen's third page is not the transfer pane";
        return pane;
    }

    // A pane of its own, with the recording host.
    std::shared_ptr<NewTransferSearchView> openAlone() {
        auto pane = NewTransferSearchView::create(ui::Rect(0, 0, 320, 460));
        // Set before the pane enters the window, so that nothing it asks for from then on is
        // missed.
        pane->setDelegate(host);
        window->addSubview(pane);
        EXPECT_TRUE(loop.settle());
        return pane;
    }

    void search(const std::shared_ptr<NewTransferSearchView>& pane) {
        // A failing ASSERT leaves this helper but not the calling test, which goes on with its own
        // checks.
        ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(pane, "searchButton")));
        ASSERT_TRUE(loop.settle());
        // The indicator's fade ends, so the next tap reaches the pane.
        loop.advance(sdk::ProgressHUD::kAnimationDuration);
        ASSERT_TRUE(loop.settle());
    }

    static std::vector<std::string> details(const base::Array& plans) {
        std::vector<std::string> shown;
        // Keeps the list's order, so one comparison in a test covers the number of plans, their
        // names and their order.
        for (const auto& plan : plans) shown.push_back(plan.get("detail").description());
        return shown;
    }

    // The transfer form's start and end: the square to the station.
    void chooseStationTrip() {
        // Writes the slots directly, without the place search. The routes in the search table are
        // set by place name, so these rounded coordinates need not equal the table's.
        record().startSearchA = place("天一广场", 29.87, 121.55);
        record().endSearchA = place("宁波火车站", 29.86, 121.54);
    }

    // Empty when nothing is showing, so the result serves both as the check for an alert and as
    // the way to its texts.
    std::optional<ui::ModalInfo> alert() const { return ui::AlertDriver::top(); }

    void dismissAlert() {
        ui::AlertDriver::tapButton("确定");
        ASSERT_TRUE(loop.settle());
    }

    std::shared_ptr<QVBusViewController> bus;
    // The fixture owns the host: the pane takes its delegate as a weak pointer, so a host made
    // inside openAlone would be gone when it returns.
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    // What the plan detail was opened with.
    ScreenTable::Properties opened;
};

// ---- saved plans ----

TEST_F(TransferPaneTest, TheSignedInUsersSavedPlansShowBeforeTheFirstSearch) {
    ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(savedEntry("天一广场", "宁波火车站", "801路"), "u1"));
    // An entry of another user stands between two of u1's. The two rows expected below then show
    // that the list is picked by user and not just by position.
    ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(savedEntry("鼓楼", "南站", "2路-23路"), "u2"));
    ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(
        savedEntry("宁波大学", "宁波火车站", "801路-23路-环城南路线-中山东路快线"), "u1"));
    // The user is signed in before the pane is made, so the saved plans have to be there on its
    // first showing, without any search.
    signIn("u1");
    auto pane = openOnBusScreen();
    EXPECT_TRUE(pane->isDefault());
    ASSERT_EQ(pane->transferView()->numberOfRowsInSection(0), 2);
    auto first = std::dynamic_pointer_cast<BusTransferColectCell>(
        pane->transferView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->fromLable()->text(), "天一广场");
    EXPECT_EQ(first->toLable()->text(), "宁波火车站");
    EXPECT_EQ(first->contentLable()->text(), "801路");
    EXPECT_EQ(first->contentLable()->numberOfLines(), 1);
    // The arrow follows the start name's width; the end name follows it.
    EXPECT_EQ(first->logIm()->frame().origin.x, first->fromLable()->frame().size.width + 10);
    // The end name starts 13 points after the arrow's left edge: the arrow's width of 8 and a gap
    // of 5.
    EXPECT_EQ(first->toLable()->frame().origin.x, first->fromLable()->frame().size.width + 23);
    auto second = std::dynamic_pointer_cast<BusTransferColectCell>(
        pane->transferView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->contentLable()->numberOfLines(), 2);
    // Each line takes 20 points, so two lines give 40.
    EXPECT_EQ(second->contentLable()->frame().size.height, 40);
    EXPECT_EQ(second->reuseIdentifier(), NewTransferSearchView::kSavedIdentifier);
    // A clear list with clear separators over the pane's grey.
    EXPECT_EQ(pane->transferView()->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(pane->transferView()->separatorColor(), ui::Color::clearColor());
    EXPECT_TRUE(render::snapshotScreen("transit_transfer_pane_saved_plans", goldenOptions()));
}

// Names are measured on one line and take at least 50 points; the plan's
// lines are measured in 16 points over 220, not in the label's own 14
// points over 280, so a detail between the two takes two lines.
TEST_F(TransferPaneTest, ASavedPlanRowSizesItsNamesAndLinesByTheirMeasuredWidth) {
    auto cell = BusTransferColectCell::initWithStyle(ui::TableViewCellStyle::Default, "saved");
    // Ten characters of 16 points measure about 160, within the 220 allowed for one line.
    cell->bulidContentModel(savedEntry("甲", "乙", "一二三四五六七八九十"));
    // A single character is narrower than 50 points, so the minimum applies. The arrow then stands
    // at 50 + 10 = 60 and the end name at 50 + 23 = 73.
    EXPECT_EQ(cell->fromLable()->frame(), ui::Rect(10, 10, 50, 20));
    EXPECT_EQ(cell->logIm()->frame(), ui::Rect(60, 15, 8, 6));
    EXPECT_EQ(cell->toLable()->frame(), ui::Rect(73, 10, 50, 20));
    EXPECT_EQ(cell->contentLable()->frame(), ui::Rect(10, 35, 280, 20));
    EXPECT_EQ(cell->contentLable()->numberOfLines(), 1);

    // The same cell given a longer entry: a start name wider than the row
    // pushes the arrow and the end name past the row's right edge.
    const std::string longName = "宁波市海曙区中山东路天一广场国际购物中心东门公交站";
    // Sixteen characters take about 16 x 16 = 256 points, over 220, hence two lines. In the
    // label's own size they would take 16 x 14 = 224, under 280, and fit on one.
    cell->bulidContentModel(savedEntry(longName, "乙", "一二三四五六七八九十一二三四五六"));
    const double w1 = cell->fromLable()->frame().size.width;
    // The width has a minimum but is not cut down to fit the row, and the two frames below are
    // counted from it.
    EXPECT_GT(w1, kit::screenWidth() - 30);
    EXPECT_EQ(cell->logIm()->frame(), ui::Rect(w1 + 10, 15, 8, 6));
    EXPECT_EQ(cell->toLable()->frame(), ui::Rect(w1 + 23, 10, 50, 20));
    EXPECT_EQ(cell->contentLable()->frame(), ui::Rect(10, 35, 280, 40));
    EXPECT_EQ(cell->contentLable()->numberOfLines(), 2);
}

TEST_F(TransferPaneTest, WithoutAUserOrWithTheNullIdThereAreNoSavedPlansToDelete) {
    // A plan is really stored under "(null)", so an empty list in the second round comes from
    // refusing that id and not from an empty store.
    ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(savedEntry("甲", "乙", "801路"), "(null)"));
    for (const char* user : {"", "(null)"}) {
        // The empty string stands for nobody signed in: its first character is the terminator, so
        // signIn is skipped. That round has to come first, since the sign-in of the other one
        // would last.
        if (*user) signIn(user);
        auto pane = openAlone();
        EXPECT_TRUE(pane->collectListArray().empty()) << user;
        EXPECT_EQ(pane->transferView()->numberOfRowsInSection(0), 0) << user;
        // Takes the pane out of the window, so the next round looks at one pane alone.
        pane->removeFromSuperview();
    }
}

TEST_F(TransferPaneTest, ASwipeDeletesFromTheStoreAtOnceAndFromTheListAfterAFifthOfASecond) {
    ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(savedEntry("甲", "乙", "801路"), "u1"));
    ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(savedEntry("丙", "丁", "23路"), "u1"));
    signIn("u1");
    auto pane = openOnBusScreen();
    // The swipe uncovers the delete button and the next call presses it; both are needed for a
    // deletion.
    ASSERT_TRUE(ui::TableDriver::swipeToDelete(pane->transferView(), ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(ui::TableDriver::confirmDelete(pane->transferView()));
    // A separate cache object reads the store, so this check does not lean on the pane's own list.
    // If the query gives nothing, the empty array makes the size check below fail instead of
    // reading an empty optional.
    const auto stored = TransferCollectDataCache().queryuserHistoryMessage("u1").value_or(base::Array());
    ASSERT_EQ(stored.size(), 1u);
    // Row 0 was 甲, the entry saved first, so 丙 is the one left.
    EXPECT_EQ(stored[0].get("transferClDic").get("startAddress"), base::Value("丙"));
    // The pane's array shrinks at once while the table keeps its two rows until the reload. The
    // checks at 0.1 and 0.2 seconds stand on either side of that moment.
    EXPECT_EQ(pane->collectListArray().size(), 1u);
    loop.advance(0.1);
    EXPECT_EQ(pane->transferView()->numberOfRowsInSection(0), 2);
    loop.advance(0.1);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(pane->transferView()->numberOfRowsInSection(0), 1);
}

// Until the delayed reload the list still counts the deleted plan: the
// last row scrolled into view then is past the plans held and shows empty.
TEST_F(TransferPaneTest, ARowScrolledIntoViewBeforeTheReloadAfterADeleteShowsEmpty) {
    // Six plans are enough to leave the last row out of view at first, so its cell is asked for
    // after the deletion.
    const char* starts[] = {"甲", "乙", "丙", "丁", "戊", "己"};
    for (const char* start : starts) {
        ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(savedEntry(start, "南站", "801路"), "u1"));
    }
    signIn("u1");
    auto pane = openAlone();
    auto list = pane->transferView();
    ASSERT_TRUE(ui::TableDriver::swipeToDelete(list, ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(ui::TableDriver::confirmDelete(list));
    // Five plans are held now, at indexes 0 to 4, while the table still counts six rows.
    ASSERT_EQ(pane->collectListArray().size(), 5u);
    list->scrollToRowAtIndexPath(ui::IndexPath::forRow(5, 0), ui::TableScrollPosition::Bottom, ui::Animated::No);
    list->layoutIfNeeded();
    auto last = std::dynamic_pointer_cast<BusTransferColectCell>(list->cellForRowAtIndexPath(ui::IndexPath::forRow(5, 0)));
    ASSERT_TRUE(last);
    // Row 5 asks for an index one past the last plan. It has to give a blank cell, not read beyond
    // the array.
    EXPECT_EQ(last->fromLable()->text(), "");
    auto fifth = std::dynamic_pointer_cast<BusTransferColectCell>(list->cellForRowAtIndexPath(ui::IndexPath::forRow(4, 0)));
    ASSERT_TRUE(fifth);
    // 己 was the sixth plan; the deletion moved it up to index 4, and the cell made now reads the
    // shortened array.
    EXPECT_EQ(fifth->fromLable()->text(), "己");
    // Once the delay has passed the table counts again and agrees with the array.
    loop.advance(NewTransferSearchView::kDeleteReloadDelay);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(list->numberOfRowsInSection(0), 5);
}

TEST_F(TransferPaneTest, ASavedPlanOpensWithItsPlaceNamesInTheShownSlots) {
    ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(savedEntry("天一广场", "宁波火车站", "801路"), "u1"));
    signIn("u1");
    auto pane = openAlone();
    ASSERT_TRUE(ui::TableDriver::tapRow(pane->transferView(), ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(host->plans.size(), 1u);
    // The host receives the inner plan, the value under "transferDic", so "detail" is found at its
    // top level.
    EXPECT_EQ(host->plans[0].get("detail"), base::Value("801路"));
    ASSERT_TRUE(record().startSearchB && record().endSearchB);
    EXPECT_EQ(record().startSearchB->name, "天一广场");
    EXPECT_EQ(record().endSearchB->name, "宁波火车站");
    // A saved entry holds names and no coordinates, so the place made from it stays at 0.
    EXPECT_EQ(record().startSearchB->x, 0);
    // Saved plans offer delete as their only edit.
    EXPECT_EQ(pane->editingStyleForRowAtIndexPath(*pane->transferView(), ui::IndexPath::forRow(0, 0)),
              ui::CellEditingStyle::Delete);
}

// ---- the fields ----

TEST_F(TransferPaneTest, AFieldTapPushesThePlaceSearchBehindTheRippleAndEditsNothing) {
    auto pane = openOnBusScreen();
    // Gives the other field a text beforehand, so the check further down can show that the tap
    // left it alone.
    pane->toAddress()->setText("乙");
    ui::AnimationLog::shared().clear();
    ASSERT_TRUE(ui::TouchDriver::tap(*pane->fromAddress()));
    // Looked up straight after the tap, before the loop is run on, while the transition is still
    // attached to the navigation's layer.
    const ui::LayerAnimation* ripple = navigation->view()->layer().animationForKey("animation");
    ASSERT_TRUE(ripple);
    EXPECT_EQ(ripple->type, "rippleEffect");
    EXPECT_EQ(ripple->subtype, "fromBottom");
    ASSERT_TRUE(loop.settle());
    auto placeSearch = std::dynamic_pointer_cast<NewTransferSearchViewController>(navigation->topViewController());
    ASSERT_TRUE(placeSearch);
    // True stands for the start field; the second half of the test taps the end field and expects
    // false.
    EXPECT_TRUE(placeSearch->fromBool());
    EXPECT_FALSE(pane->fromAddress()->isFirstResponder());
    EXPECT_EQ(pane->fromAddress()->text(), "");
    EXPECT_EQ(pane->toAddress()->text(), "乙");

    // Goes back without animation, so the pane can be tapped again for the other side.
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(ui::TouchDriver::tap(*pane->toAddress()));
    ASSERT_TRUE(loop.settle());
    placeSearch = std::dynamic_pointer_cast<NewTransferSearchViewController>(navigation->topViewController());
    ASSERT_TRUE(placeSearch);
    EXPECT_FALSE(placeSearch->fromBool());
    // The pane's own flag follows the field tapped last; setAddressContent goes by it on return.
    EXPECT_FALSE(pane->fromBool());
}

TEST_F(TransferPaneTest, APlaceChosenInThePlaceSearchShowsInItsFieldOnReturn) {
    auto pane = openOnBusScreen();
    ASSERT_TRUE(ui::TouchDriver::tap(*pane->toAddress()));
    ASSERT_TRUE(loop.settle());
    auto placeSearch = std::dynamic_pointer_cast<NewTransferSearchViewController>(navigation->topViewController());
    ASSERT_TRUE(placeSearch);
    // Among the fixture's places just 宁波火车站 contains this text, so row 0 below can be no other.
    placeSearch->contentField()->setText("火车站");
    placeSearch->textFieldShouldReturn(*placeSearch->contentField());
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(ui::TableDriver::tapRow(placeSearch->searchTableView(), ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(loop.settle());
    // Choosing a row closes the place search by itself; the test does not pop it.
    EXPECT_EQ(navigation->topViewController(), bus);
    EXPECT_EQ(pane->toAddress()->text(), "宁波火车站");
    // The start was never chosen, so its field has to stay empty.
    EXPECT_EQ(pane->fromAddress()->text(), "");
}

TEST_F(TransferPaneTest, ReturningShowsTheChosenSideButNeverAPlaceAtOrBelowOne) {
    // Both coordinates have to be above 1 for a place to count. After a tap on the start field an
    // unusable start lets the end show instead, but not the reverse: with the end at y = 0.5 both
    // fields stay empty, although the start is valid.
    struct Case {
        const char* what;
        bool startTapped;
        std::shared_ptr<POI> start;
        std::shared_ptr<POI> end;
        const char* from;
        const char* to;
    } cases[] = {
        {"start chosen", true, place("天一广场", 29.87, 121.55), place("宁波火车站", 29.86, 121.54), "天一广场", ""},
        {"end chosen", false, place("天一广场", 29.87, 121.55), place("宁波火车站", 29.86, 121.54), "", "宁波火车站"},
        {"start missing: the end shows", true, nullptr, place("宁波火车站", 29.86, 121.54), "", "宁波火车站"},
        {"start at 1: the end shows", true, place("甲", 1, 121.55), place("宁波火车站", 29.86, 121.54), "", "宁波火车站"},
        {"end below 1 in y", false, place("天一广场", 29.87, 121.55), place("乙", 29.86, 0.5), "", ""},
        {"nothing chosen", false, nullptr, nullptr, "", ""},
    };
    for (const auto& c : cases) {
        auto pane = openAlone();
        // Stands in for a tap: it notes the side and sends the place request to the host. It comes
        // before the slots are filled, as in real use.
        pane->textFieldShouldBeginEditing(c.startTapped ? *pane->fromAddress() : *pane->toAddress());
        record().startSearchA = c.start;
        record().endSearchA = c.end;
        pane->setAddressContent();
        EXPECT_EQ(pane->fromAddress()->text(), c.from) << c.what;
        EXPECT_EQ(pane->toAddress()->text(), c.to) << c.what;
        pane->removeFromSuperview();
    }
    // The host lives as long as the test and collects from all the panes, so there is one request
    // per case, in the order of the cases.
    ASSERT_EQ(host->placeRequests.size(), std::size(cases));
    EXPECT_TRUE(host->placeRequests[0].fromBool);
    EXPECT_FALSE(host->placeRequests[1].fromBool);
}

TEST_F(TransferPaneTest, SwapWithOneSideSetExchangesTheSlotsAndTheTexts) {
    auto pane = openAlone();
    // The slot and the field are filled separately because no place search ran here to do both.
    record().startSearchA = place("天一广场", 29.87, 121.55);
    pane->fromAddress()->setText("天一广场");
    ui::TouchDriver::tap(*ui::query::find<ui::Button>(pane, "swapButton"));
    // The empty side moves too: the start slot becomes null instead of keeping a copy of the old
    // place.
    EXPECT_EQ(record().startSearchA, nullptr);
    ASSERT_TRUE(record().endSearchA);
    EXPECT_EQ(record().endSearchA->name, "天一广场");
    EXPECT_EQ(pane->fromAddress()->text(), "");
    EXPECT_EQ(pane->toAddress()->text(), "天一广场");
}

// ---- searching ----

TEST_F(TransferPaneTest, EqualPlaceNamesAlertAndSendNothing) {
    auto pane = openAlone();
    record().startSearchA = place("天一广场", 29.87, 121.55);
    // The coordinates differ on purpose: equal names alone are enough to stop the search.
    record().endSearchA = place("天一广场", 30.1, 121.9);
    search(pane);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title, "起点、终点不能相同");
    EXPECT_EQ(alert()->message, "");
    EXPECT_EQ(alert()->buttons, std::vector<std::string>{"确定"});
    // The check comes before sending, so neither a request nor a waiting indicator may be left
    // behind.
    EXPECT_TRUE(mapSearches("transitSearch").empty());
    EXPECT_FALSE(pane->progressLoad()->isShowing());
}

TEST_F(TransferPaneTest, FoundPlansAreListedAsNumberedRowsNamedByTheirLines) {
    // Four routes come back: a walk with two rides, a walk alone, three rides, and one ride. The
    // walk alone names no line, so three plans are expected, in the same order.
    sdk::SearchTable::shared().setTransitRoute(
        kCity, "天一广场", "宁波火车站",
        routes({route({"步行200米到达鼓楼站", kTwoLines, kSecondLine}), route({"步行3公里到达宁波火车站"}),
                route({kTwoLines, kSecondLine, "乘坐环城南路线经过2站到达宁波火车站"}), route({kTwoLines})}));
    // A saved plan is stored as well, so the list has one row to begin with and the search has to
    // replace it.
    ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(savedEntry("甲", "乙", "801路"), "u1"));
    signIn("u1");
    auto pane = openOnBusScreen();
    record().startSearchA = place("天一广场", 29.870812, 121.557915);
    record().endSearchA = place("宁波火车站", 29.86436, 121.54246);
    pane->fromAddress()->setText("天一广场");
    pane->toAddress()->setText("宁波火车站");
    search(pane);

    const auto sent = mapSearches("transitSearch");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("city"), base::Value(kCity));
    EXPECT_EQ(sent[0].get("from"), base::Value("天一广场"));
    EXPECT_FALSE(alert());
    // False means that the list now shows found plans and no longer the saved ones.
    EXPECT_FALSE(pane->isDefault());
    EXPECT_FALSE(pane->progressLoad()->isShowing());
    // The walk-only route is left out.
    EXPECT_EQ(details(pane->contentListArray()),
              (std::vector<std::string>{"801路-23路", "801路-23路-环城南路线", "801路"}));
    ASSERT_EQ(pane->transferView()->numberOfRowsInSection(0), 3);
    auto third = std::dynamic_pointer_cast<BusTransferCell>(pane->transferView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(third);
    // Rows count from 0 and plans from 1, so row 1 reads 方案2.
    EXPECT_EQ(third->schemeLable()->text(), "方案2:");
    EXPECT_EQ(third->contentLable()->text(), "801路-23路-环城南路线");
    EXPECT_EQ(third->reuseIdentifier(), NewTransferSearchView::kFoundIdentifier);
    // Found plans can not be deleted.
    EXPECT_FALSE(pane->canEditRowAtIndexPath(*pane->transferView(), ui::IndexPath::forRow(0, 0)));
    EXPECT_TRUE(render::snapshotScreen("transit_transfer_pane_found_plans", goldenOptions()));

    // A found plan opens with the transfer form's places as the shown ones.
    ScreenTable::registerMaker("NewTransferDetailViewConrtroller", [this](const ScreenTable::Properties& properties) {
        // Takes the place of the real detail screen's maker: it keeps the properties and gives a
        // plain screen, so the test sees what was passed without building the detail.
        opened = properties;
        return ui::ViewController::create();
    });
    ASSERT_TRUE(ui::TableDriver::tapRow(pane->transferView(), ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(opened.get("collectDic").get("detail"), base::Value("801路-23路"));
    // The first route has three steps. The walk is missing from the plan's name but stays in its
    // steps.
    EXPECT_EQ(opened.get("stepsArray").asArray()->size(), 3u);
    // Shared pointers are compared, so the shown slots must hold the very same place objects, not
    // equal copies.
    EXPECT_EQ(record().startSearchB, record().startSearchA);
    EXPECT_EQ(record().endSearchB, record().endSearchA);
}

// Against the map service's own data: two stops the bus service lists are
// joined by the line that stops at both.
TEST_F(TransferPaneTest, TwoStopsTheBusServiceListsAreJoinedByTheirLine) {
    // Adds the bundled search data to the fixture's few places; without that file the test stops
    // here.
    ASSERT_TRUE(sdk::SearchTable::shared().loadFile(std::string(QV_RESOURCES_DIR) + "/MapSDK.bundle/search.json"));
    auto pane = openOnBusScreen();
    record().startSearchA = place("天一广场", 29.870812, 121.557915);
    record().endSearchA = place("鼓楼", 29.8759, 121.5487);
    pane->fromAddress()->setText("天一广场");
    pane->toAddress()->setText("鼓楼");
    search(pane);
    // The streamed message is evaluated on failure alone, which is when there is an alert to read
    // it from.
    EXPECT_FALSE(alert()) << alert()->message;
    EXPECT_EQ(details(pane->contentListArray()), std::vector<std::string>{"801路"});
    ASSERT_EQ(pane->transferView()->numberOfRowsInSection(0), 1);
    const base::Array* steps = pane->contentListArray()[0].findArray("steps");
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 1u);
    // The instruction is made from the data: the line, the number of stops and the place of
    // arrival.
    EXPECT_EQ(steps->front().get("stepInstruction"), base::Value("乘坐801路经过2站到达鼓楼"));
}

TEST_F(TransferPaneTest, AFoundPlanKeepsEachStepsTextsEntranceAndPoints) {
    // The fixture's step stands at 29.87, 121.55. Its points start at 1000 times that, and the
    // second adds 1.5 and 2.25: 29870 + 1.5 = 29871.5 and 121550 + 2.25 = 121552.25.
    const sdk::RouteLine line = route({kTwoLines});
    const base::Array plans = NewTransferSearchView::plansFromResult(routes({line}));
    ASSERT_EQ(plans.size(), 1u);
    const base::Value& stepValue = plans[0].get("steps").asArray()->at(0);
    EXPECT_EQ(stepValue.get("stepInstruction"), base::Value(kTwoLines));
    // Numbers are kept as texts with six decimals, and the count of points as a text too, so the
    // comparison is with strings.
    EXPECT_EQ(stepValue.get("lat"), base::Value("29.870000"));
    EXPECT_EQ(stepValue.get("lng"), base::Value("121.550000"));
    EXPECT_EQ(stepValue.get("pointsCount"), base::Value("2"));
    const base::Array& points = *stepValue.get("pointArray").asArray();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].get("x"), base::Value("29871.500000"));
    EXPECT_EQ(points[1].get("y"), base::Value("121552.250000"));
}

TEST_F(TransferPaneTest, ThePlanNameJoinsTheLinesOfItsInstructionsCutByCharacters) {
    // Walks add nothing and leave no doubled dash, as the second case shows. The instruction
    // padded with spaces is expected to give an empty name, and so is a list without steps.
    struct Case {
        std::vector<std::string> instructions;
        const char* name;
    } cases[] = {
        {{kTwoLines}, "801路"},
        {{"步行200米", kTwoLines, "步行50米", kSecondLine}, "801路-23路"},
        {{kTwoLines, kSecondLine, "乘坐地铁1号线经过4站到达东门口"}, "801路-23路-地铁1号线"},
        {{"乘坐环城南路线经过2站"}, "环城南路线"},
        {{"步行200米到达鼓楼站", "乘坐 801路 经过"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        base::Array steps;
        for (const auto& text : c.instructions) steps.emplace_back(base::Dictionary{{"stepInstruction", text}});
        EXPECT_EQ(NewTransferSearchView::getStepRouteName(steps), c.name) << c.name;
    }
}

TEST_F(TransferPaneTest, ASuccessWithoutLinesAlertsAndTheSavedPlansStay) {
    // The result code here is success and there is a route, but it is a walk alone, so no plan is
    // left to list.
    sdk::SearchTable::shared().setTransitRoute(kCity, "天一广场", "宁波火车站",
                                               routes({route({"步行3公里到达宁波火车站"})}));
    ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(savedEntry("甲", "乙", "801路"), "u1"));
    signIn("u1");
    auto pane = openAlone();
    chooseStationTrip();
    search(pane);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title, "未找到任何指定地址间的公交线路");
    EXPECT_EQ(alert()->message, "");
    EXPECT_TRUE(pane->isDefault());
    // The row is the saved plan: a search that finds nothing must not empty the first list.
    EXPECT_EQ(pane->transferView()->numberOfRowsInSection(0), 1);
}

TEST_F(TransferPaneTest, ResultCodesThreeFiveAndSixAlertAndOthersSayNothing) {
    // A null message marks a code that is passed over in silence.
    struct Case {
        sdk::SearchErrorCode code;
        const char* message;
    } cases[] = {
        {sdk::SearchErrorCode::NotSupportBus, "该城市不支持公交搜索！"},
        {sdk::SearchErrorCode::ResultNotFound, "没有找到检索结果！"},
        {sdk::SearchErrorCode::StartEndTooNear, "起终点太近！"},
        {sdk::SearchErrorCode::AmbiguousRouteAddress, nullptr},
        {sdk::SearchErrorCode::NetworkError, nullptr},
    };
    for (const auto& c : cases) {
        // Sets the answer for the same pair anew in each round. The route itself has a usable
        // line, so the empty plan list below is due to the code and not to the route.
        sdk::SearchTable::shared().setTransitRoute(kCity, "天一广场", "宁波火车站",
                                                   routes({route({kTwoLines})}, c.code));
        auto pane = openAlone();
        chooseStationTrip();
        search(pane);
        // The indicator has to go whether or not the code brings an alert.
        EXPECT_FALSE(pane->progressLoad()->isShowing());
        EXPECT_TRUE(pane->contentListArray().empty());
        if (c.message) {
            ASSERT_TRUE(alert()) << c.message;
            EXPECT_EQ(alert()->title, "提示");
            EXPECT_EQ(alert()->message, c.message);
            // Closed before the next round; otherwise alert() would find this one again when a
            // silent code is tested.
            dismissAlert();
        } else {
            EXPECT_FALSE(alert()) << static_cast<int>(c.code);
        }
        pane->removeFromSuperview();
    }
}

TEST_F(TransferPaneTest, AfterOneSuccessTheSavedPlansNeverComeBack) {
    auto& table = sdk::SearchTable::shared();
    table.setTransitRoute(kCity, "天一广场", "宁波火车站", routes({route({kTwoLines})}));
    // A second destination whose answer succeeds without a ride; it serves the last step of the
    // test.
    table.setTransitRoute(kCity, "天一广场", "南站", routes({route({"步行3公里"})}));
    ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(savedEntry("甲", "乙", "801路"), "u1"));
    signIn("u1");
    auto pane = openAlone();
    chooseStationTrip();
    search(pane);
    // The rest of the test depends on this switch, hence ASSERT.
    ASSERT_FALSE(pane->isDefault());

    // An unknown pair: no result found.
    record().endSearchA = place("鼓楼", 29.8759, 121.5487);
    search(pane);
    dismissAlert();
    EXPECT_FALSE(pane->isDefault());
    // One row would fit the saved plan as well as the found one; the isDefault check just above
    // tells them apart. A failed search leaves the earlier plans in the list.
    EXPECT_EQ(pane->transferView()->numberOfRowsInSection(0), 1);

    // A success without lines: the earlier plans go, the saved ones stay away.
    record().endSearchA = place("南站", 29.85, 121.53);
    search(pane);
    dismissAlert();
    EXPECT_FALSE(pane->isDefault());
    // Zero rows although a saved plan is stored: once a search has found plans the list does not
    // return to the saved ones, even when it is empty.
    EXPECT_EQ(pane->transferView()->numberOfRowsInSection(0), 0);
}

TEST_F(TransferPaneTest, AnUnsetSideIsSentWithoutANameAndTheReplyDecides) {
    auto pane = openAlone();
    // The start slot stays null after the fixture's reset; the pane still sends the search.
    record().endSearchA = place("宁波火车站", 29.86, 121.54);
    search(pane);
    const auto sent = mapSearches("transitSearch");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("from"), base::Value(""));
    ASSERT_TRUE(alert());
    // This is the text for ResultNotFound, so it was the reply that raised the alert and not a
    // check of the fields.
    EXPECT_EQ(alert()->message, "没有找到检索结果！");
}

TEST_F(TransferPaneTest, AFoundPlansDetailTakesOneTwoOrThreeLinesByItsHeight) {
    // The last detail is longer than the third but gets three lines too: three is the most a row
    // takes.
    struct Case {
        const char* detail;
        int lines;
    } cases[] = {
        {"801路-23路", 1},
        {"801路-23路-环城南路线-中山东路快线", 2},
        {"801路-23路-环城南路线-中山东路快线-宁波火车站北广场接驳线", 3},
        {"801路-23路-环城南路线-中山东路快线-宁波火车站北广场接驳线-东部新城环线-鄞州区公交一号线-高新区二号线", 3},
    };
    for (const auto& c : cases) {
        // The cell is made without a table, so just its own measuring is tested.
        auto cell = BusTransferCell::create("NewSearchTCell");
        // The second argument is the number shown, so 4 gives 方案4 as it stands.
        cell->bulidContentModel(base::Dictionary{{"detail", c.detail}}, 4);
        EXPECT_EQ(cell->contentLable()->numberOfLines(), c.lines) << c.detail;
        // The height is 20 points a line, so three lines give 60; the position and the width of
        // 220 do not change.
        EXPECT_EQ(cell->contentLable()->frame(), ui::Rect(65, 10, 220, 20.0 * c.lines)) << c.detail;
        EXPECT_EQ(cell->schemeLable()->text(), "方案4:");
    }
}

// ---- the current position ----

TEST_F(TransferPaneTest, TheCurrentPositionBecomesTheStartWhenItsAddressHasPlaces) {
    sdk::ReverseGeoCodeResult withPlaces;
    withPlaces.error = sdk::SearchErrorCode::NoError;
    withPlaces.location = {29.874556, 121.550357};
    withPlaces.poiList = {poiInfo("鼓楼", "海曙区公园路", 29.8759, 121.5487)};
    // A copy that differs in the empty place list alone, so the last case tests that one
    // condition.
    sdk::ReverseGeoCodeResult withoutPlaces = withPlaces;
    withoutPlaces.poiList.clear();

    // The first case meets every condition and each further one breaks a single one, so a failure
    // points at the condition that was not respected.
    struct Case {
        const char* what;
        bool servicesOn;
        sdk::AuthorizationStatus status;
        bool stored;
        bool placesNearby;
        bool becomesStart;
    } cases[] = {
        {"located", true, sdk::AuthorizationStatus::AuthorizedWhenInUse, true, true, true},
        {"services off", false, sdk::AuthorizationStatus::AuthorizedWhenInUse, true, true, false},
        {"access denied", true, sdk::AuthorizationStatus::Denied, true, true, false},
        {"no stored position", true, sdk::AuthorizationStatus::AuthorizedWhenInUse, false, true, false},
        {"no places nearby", true, sdk::AuthorizationStatus::AuthorizedWhenInUse, true, false, false},
    };
    for (const auto& c : cases) {
        // Drops the address added by the round before; otherwise the case without nearby places
        // could still find it.
        sdk::SearchTable::shared().resetForTesting();
        sdk::SearchTable::shared().addPlace(c.placesNearby ? withPlaces : withoutPlaces);
        sdk::LocationServices::shared().setServicesEnabled(c.servicesOn);
        sdk::LocationServices::shared().setAuthorizationStatus(c.status);
        // The defaults last from round to round, so the old position has to be removed before the
        // case decides whether there is one.
        fnd::UserDefaults::standardUserDefaults()->removeObjectForKey(QvbvLocalMagnder::kStoreKey);
        if (c.stored) storePosition("29.8745560000", "121.5503570000");
        record().resetForTesting();
        // Emptied so that the count of one lookup below covers this round and no earlier one.
        sdk::StandInLog::shared().clear();

        auto pane = openAlone();
        ASSERT_TRUE(loop.settle());
        if (c.becomesStart) {
            EXPECT_EQ(pane->fromAddress()->text(), "当前位置") << c.what;
            ASSERT_TRUE(record().startSearchA) << c.what;
            EXPECT_EQ(record().startSearchA->name, "当前位置");
            // The stored text is read in single precision and widened again. The nearest float to
            // 29.874556 is not the same number as the double, so the expected value takes the same
            // path.
            EXPECT_EQ(record().startSearchA->x, static_cast<double>(29.874556f));
            EXPECT_EQ(record().startSearchA->y, static_cast<double>(121.550357f));
            const auto sent = mapSearches("reverseGeoCode");
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].get("latitude"), base::Value(static_cast<double>(29.874556f)));
        } else {
            EXPECT_EQ(pane->fromAddress()->text(), "") << c.what;
            EXPECT_EQ(record().startSearchA, nullptr) << c.what;
        }
        // Whatever is missing, the pane says nothing: an unknown position is not reported as an
        // error.
        EXPECT_FALSE(alert()) << c.what;
        pane->removeFromSuperview();
        // Lets go of the pane and lets the loop finish, so that nothing it left pending runs into
        // the next case.
        pane.reset();
        ASSERT_TRUE(loop.settle());
    }
}

}  // namespace

TEST_F(TransferPaneTest, SavedPlanNamesOfAnotherKindShowEmptyAndOpenAsEmptyPlaceNames) {
    // One value for each kind that is not a text, put in place of the detail and of both names at
    // once.
    struct Case {
        const char* kind;
        base::Value value;
    };
    const std::vector<Case> cases{{"number", base::Value(12)},
                                  {"list", base::Value(base::Array{base::Value(12)})},
                                  {"object", base::Value(base::Dictionary{{"a", 1}})},
                                  {"null", base::Value()}};
    for (const auto& c : cases) {
        base::Dictionary entry{{"transferDic", base::Dictionary{{"steps", base::Array{}}, {"detail", c.value}}},
                               {"startAddress", c.value},
                               {"endAddress", c.value}};
        ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(entry, "u1")) << c.kind;
    }
    signIn("u1");
    auto pane = openAlone();
    // An entry with such values still counts as a row; it is not dropped from the list.
    ASSERT_EQ(pane->transferView()->numberOfRowsInSection(0), static_cast<long>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto cell = std::dynamic_pointer_cast<BusTransferColectCell>(
            pane->transferView()->cellForRowAtIndexPath(ui::IndexPath::forRow(static_cast<long>(i), 0)));
        ASSERT_TRUE(cell) << cases[i].kind;
        // The number 12 must not appear as "12": a value that is not a text shows as nothing.
        EXPECT_EQ(cell->fromLable()->text(), "") << cases[i].kind;
        EXPECT_EQ(cell->toLable()->text(), "") << cases[i].kind;
        EXPECT_EQ(cell->contentLable()->text(), "") << cases[i].kind;
        ASSERT_TRUE(ui::TableDriver::tapRow(pane->transferView(), ui::IndexPath::forRow(static_cast<long>(i), 0)));
        ASSERT_TRUE(loop.settle());
        // The places are still made when their names are unusable, so the slots are set and hold
        // empty names instead of being null.
        ASSERT_TRUE(record().startSearchB && record().endSearchB) << cases[i].kind;
        EXPECT_EQ(record().startSearchB->name, "") << cases[i].kind;
        EXPECT_EQ(record().endSearchB->name, "") << cases[i].kind;
    }
}
