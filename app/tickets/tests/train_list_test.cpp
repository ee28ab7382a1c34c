/*
 * Checks the train list from its query to its rows, together with the records that fill them.
 * openTrains() sets the stations and the day, shows the screen and waits until the progress
 * indicator is gone; row() and ranks() then read the cells. The record tests parse JSON directly
 * and need no screen. An empty list, a null result and a failed query are told apart by the
 * "nothing there" view, which only the null result brings up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/kit/lists/EmptyControl.h"
#include "app/network/NullSafe.h"
#include "app/tickets/train/QVSearchTrainModel.h"
#include "app/tickets/train/QVTrainSearchModel.h"
#include "app/tickets/train/QVTrainSearchTableViewCell.h"
#include "app/tickets/train/QVTrainSearchViewController.h"
#include "platform/base/Json.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "tickets_fixture.h"

using namespace tickets_test;

namespace {

class TrainListTest : public TicketsTest {
protected:
    // Stations and day are set before the screen is shown, because showing it is what leads to the
    // query. A test that wants another reply has to set the route before calling this.
    std::shared_ptr<QVTrainSearchViewController> openTrains(const std::string& from, const std::string& to,
                                                            const std::string& day = "2024年03月05日") {
        auto screen = QVTrainSearchViewController::create();
        screen->setStartCity(from);
        screen->setEndCity(to);
        // This is the text the screen shows, 2024年03月05日, while the next line sets the form that
        // is sent, 2024-03-05. The second stays filled even when a test passes an empty day, so
        // the missing text alone is enough to stop the query.
        screen->setTimeStr(day);
        screen->setSelectStr("2024-03-05");
        showInNavigation(screen);
        // The indicator is gone after a good reply, after a failed one and when no query was made,
        // so this wait serves all three kinds of test.
        EXPECT_TRUE(loop.runUntil([&] { return !screen->searchListV()->publicProgress()->isShowing(); }));
        return screen;
    }

    static std::shared_ptr<QVTrainSearchTableViewCell> row(const QVTrainSearchViewController& screen, long index) {
        return std::dynamic_pointer_cast<QVTrainSearchTableViewCell>(
            screen.searchListV()->baseTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
    }

    // A label without a class adds an empty string, so the result has three entries, in the order
    // the row shows them.
    static std::vector<std::string> ranks(const QVTrainSearchTableViewCell& cell) {
        return {cell.ticketRankL()->text(), cell.ticketRankOneL()->text(), cell.ticketRankTwoL()->text()};
    }
};

std::shared_ptr<QVSearchTrainModel> train(const std::string& json) {
    // Text that cannot be parsed is reported together with the JSON, and the helper still returns
    // a record, made from an empty dictionary, so the caller has no null to deal with.
    auto parsed = base::json::parse(json);
    EXPECT_TRUE(parsed) << json;
    return QVSearchTrainModel::initWithDic(dictionaryOrEmpty(parsed.value_or(base::Value())));
}

}  // namespace

TEST(TrainRecordTest, TheShorterRecordTakesTheTextOfEachKeyAndNothingForMissingOrNull) {
    const auto parsed = base::json::parse(
        R"({"trainOpp":"G7502","train_typename":"高铁","start_staion":"杭州东","end_station":"宁波",)"
        R"("leave_time":"08:05","arrived_time":null,"mileage":155})");
    ASSERT_TRUE(parsed);
    const auto record = QVTrainSearchModel::initWithDic(dictionaryOrEmpty(*parsed));
    EXPECT_EQ(record->trainOpp, "G7502");
    EXPECT_EQ(record->train_typename, "高铁");
    EXPECT_EQ(record->start_staion, "杭州东");
    EXPECT_EQ(record->end_station, "宁波");
    EXPECT_EQ(record->leave_time, "08:05");
    // An explicit null reads as empty text, and the number 155 below becomes the text "155".
    EXPECT_EQ(record->arrived_time, "");
    EXPECT_EQ(record->mileage, "155");
    // A null in place of the whole record is turned into an empty dictionary first, so it gives
    // empty fields as well.
    EXPECT_EQ(QVTrainSearchModel::initWithDic(dictionaryOrEmpty(base::Value()))->trainOpp, "");
}

TEST_F(TrainListTest, TheQuerySendsTheGeneralKeyTheTextsAndTheDay) {
    auto screen = openTrains("宁波", "上海");
    EXPECT_EQ(screen->titleLabel()->text(), "铁路票查询");
    EXPECT_TRUE(ui::query::findByText(screen->view(), "2024年03月05日"));
    const auto sent = queriesFor(kTrainPath);
    ASSERT_EQ(sent.size(), 1u);
    const base::Dictionary expected{{"key", ServerSettings::value(ServerSettings::kProviderGeneralKey)},
                                    {"from", "宁波"}, {"to", "上海"}, {"date", "2024-03-05"}};
    EXPECT_EQ(sent[0], expected);
}

// Put into the query unescaped, these names would break into further pairs: a second key from the
// first and a second date from the other. Four parameters with the key and the date untouched show
// that both names travelled as single values.
TEST_F(TrainListTest, AStationTypedWithAmpersandAndEqualsStaysOneValue) {
    openTrains("宁波&key=0", "上海=x&date=1");
    const auto sent = queriesFor(kTrainPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 4u);
    EXPECT_EQ(*sent[0].findString("key"), ServerSettings::value(ServerSettings::kProviderGeneralKey));
    EXPECT_EQ(*sent[0].findString("from"), "宁波&key=0");
    EXPECT_EQ(*sent[0].findString("to"), "上海=x&date=1");
    EXPECT_EQ(*sent[0].findString("date"), "2024-03-05");
}

TEST_F(TrainListTest, WithoutADayNothingIsAsked) {
    openTrains("宁波", "上海", "");
    EXPECT_EQ(toasts(), "请选择日期为空|");
    EXPECT_TRUE(queriesFor(kTrainPath).empty());
}

TEST_F(TrainListTest, EachRowShowsItsTrainAndUpToThreeSeatClassesInTheFixedOrder) {
    auto screen = openTrains("宁波", "上海");
    ASSERT_EQ(screen->searchListV()->baseTable()->numberOfRowsInSection(0), 4);
    auto first = row(*screen, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->trainNumberL()->text(), "G7502");
    EXPECT_EQ(first->timeL()->text(), "01:52");
    EXPECT_EQ(first->startTimeL()->text(), "07:10");
    EXPECT_EQ(first->endTimeL()->text(), "09:02");
    EXPECT_EQ(first->startStationL()->text(), "宁波");
    EXPECT_EQ(first->endStationL()->text(), "上海虹桥");
    // The brackets hold what the record gives, a count or 有. The business class has a colon before
    // its bracket and the other two have none, so the texts must be compared as they stand.
    EXPECT_EQ(ranks(*first), (std::vector<std::string>{"二等座(有)", "一等座(12)", "商务座:(3)"}));
    EXPECT_TRUE(render::snapshotScreen("train_list", goldenOptions()));
}

TEST(TrainSeatClasses, ListedClassesAsATableOfCases) {
    struct Case {
        const char* name;
        const char* json;
        std::vector<std::string> shown;
    };
    // A class is listed unless its value is "--", 无, empty, null or missing, so "0" still counts.
    // With five listed and a limit of three, 软卧, 软座 and 无座 are kept, and the values 36 and 有 fall
    // away.
    const std::vector<Case> cases{
        {"all --, 无, empty, null or missing",
         R"({"gr_num":"--","qt_num":"无","rw_num":"","rz_num":null,"wz_num":"--","yw_num":"无","yz_num":"--",
             "ze_num":"无","zy_num":"--","swz_num":"--"})",
         {}},
        {"five listed: the first three",
         R"({"rw_num":"4","rz_num":"8","wz_num":"120","yw_num":"36","yz_num":"有"})",
         {"软卧(4)", "软座(8)", "无座(120)"}},
        {"only the business class", R"({"swz_num":5})", {"商务座:(5)"}},
        {"0 and 有 count", R"({"gr_num":"0","qt_num":"有"})", {"高级软卧(0)", "其他(有)"}},
    };
    // Expected rather than asserted, so one failing case does not hide the ones after it; the name
    // tells which it was.
    for (const auto& c : cases) EXPECT_EQ(train(c.json)->listedSeatClasses(3), c.shown) << c.name;
}

TEST_F(TrainListTest, AReusedRowKeepsNothingOfItsLastTrain) {
    auto cell = QVTrainSearchTableViewCell::create();
    // The first train fills all three labels and the second has one class only, so the last two
    // labels must be emptied, not just left unwritten.
    cell->setCellContent(*train(R"({"train_no":"G1","ze_num":"有","zy_num":"12","swz_num":"3"})"));
    cell->setCellContent(*train(R"({"train_no":"G2","swz_num":"5"})"));
    EXPECT_EQ(cell->trainNumberL()->text(), "G2");
    EXPECT_EQ(cell->ticketRankL()->text(), "商务座:(5)");
    EXPECT_EQ(cell->ticketRankOneL()->text(), "");
    EXPECT_EQ(cell->ticketRankTwoL()->text(), "");
}

TEST_F(TrainListTest, ANullResultSaysThereIsNothingAndATapOnItChangesNothing) {
    auto screen = openTrains("宁波", "nowhere");
    // Found by its tag inside the list view; the last two tests look for the same tag to show that
    // the view is absent.
    auto empty = screen->searchListV()->viewWithTag(KTBaseRefreshView::kEmptyViewTag);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(ui::query::findByText(empty, "暂无数据"));
    auto button = ui::query::find<ui::Button>(empty);
    ASSERT_TRUE(button);
    ASSERT_TRUE(ui::TouchDriver::tap(*button));
    // Gives a query started by the tap the chance to go out, so the count of 1 below means that
    // the opening query is still the only one.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(queriesFor(kTrainPath).size(), 1u);
    EXPECT_EQ(screen->searchListV()->baseTable()->numberOfRowsInSection(0), 0);
}

// A list that is there but empty is not treated like a null result: there are no rows, but no
// "nothing there" view either.
TEST_F(TrainListTest, AnEmptyResultGivesNoRowsAndNoText) {
    auto screen = openTrains("宁波", "empty");
    EXPECT_EQ(screen->searchListV()->baseTable()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(screen->searchListV()->viewWithTag(KTBaseRefreshView::kEmptyViewTag));
    EXPECT_EQ(toasts(), "");
}

TEST_F(TrainListTest, AFailedQueryHidesTheIndicatorAndLeavesAnEmptyListWithoutAMessage) {
    // Two ways to fail: the connection closes without a reply, or a reply with status 200 arrives
    // whose body is not JSON. Both must end the same way.
    for (const auto& reply : {backend::Reply{.fault = backend::Fault::CloseWithoutReply},
                              backend::Reply::json("not json", 200)}) {
        server.route("host.provGeneral", "GET", kTrainPath, reply);
        auto screen = openTrains("宁波", "上海");
        EXPECT_FALSE(screen->searchListV()->publicProgress()->isShowing());
        EXPECT_EQ(screen->searchListV()->baseTable()->numberOfRowsInSection(0), 0);
        EXPECT_FALSE(screen->searchListV()->viewWithTag(KTBaseRefreshView::kEmptyViewTag));
        EXPECT_EQ(toasts(), "");
    }
}
