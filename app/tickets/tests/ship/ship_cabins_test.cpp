/*
 * Checks the screen that lists a sailing's cabin classes: what it asks the backend, how the reply
 * becomes table rows, and what a tapped row hands to the order form. openCabins gives the screen
 * its sailing and ports, then pushes it over an empty root, and the detail request goes out as the
 * screen loads. A test that needs another reply therefore replaces the route before opening the
 * screen; the others use the ship service the base fixture installs.
 */
#include <gtest/gtest.h>

#include "app/tickets/ship/QVShipSpaceDetailViewController.h"
#include "app/tickets/ship/QVShipSpaceOrderViewController.h"
#include "app/tickets/ship/QVShipTickPriceTableViewCell.h"
#include "backend/Envelope.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TableDriver.h"
#include "ship_fixture.h"

using namespace ship_test;

namespace {

class ShipCabinsTest : public ShipTest {
protected:
    std::shared_ptr<QVShipSpaceDetailViewController> openCabins() {
        auto cabins = QVShipSpaceDetailViewController::create();
        cabins->setModel(QVShipInfoModel::initWithDic(base::Dictionary{
            {"SHIP_NAME", "海鸥号"},
            {"DEPARTURE_TIME", "2027-03-02 10:30"},
            {"SEAROUTE_ALISE", "宁波"},
            {"BERTH_NAME", "梅山岛"},
            {"PLAN_ID", "SP2027030202"},
        }));
        cabins->setStartCityStr("宁波");
        cabins->setEndCityStr("梅山岛");
        // push works on the fixture's current stack, so one has to exist first. Replacing the
        // window's root here also lets a test open the screen repeatedly.
        showInShipStack(ui::ViewController::create());
        push(cabins);
        return cabins;
    }
};

}  // namespace

TEST_F(ShipCabinsTest, TheDetailIsAskedByPlanIdAloneAndListsTheClassesInReplyOrder) {
    auto cabins = openCabins();
    const auto bodies = bodiesOf(kDetailPath);
    ASSERT_EQ(bodies.size(), 1u);
    // The whole dictionary is compared, so an extra key such as the ship's name or a port would
    // fail too.
    EXPECT_EQ(bodies.front(), base::Value(base::Dictionary{{"PLAN_ID", "SP2027030202"}}));

    auto table = cabins->shipSpaceT();
    ASSERT_EQ(table->numberOfSections(), 1) << "no vehicle section";
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(cabins->carArry().empty());
    const char* expected[][3] = {{"经济舱", "120", "36"}, {"二等舱", "180", "0"}, {"贵宾舱", "260", "8"}};
    for (long row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<QVShipTickPriceTableViewCell>(table->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->ticketNameL()->text(), expected[row][0]);
        EXPECT_EQ(cell->priceL()->text(), expected[row][1]);
        EXPECT_EQ(cell->ticketStatusL()->text(), expected[row][2]);
    }
    EXPECT_TRUE(render::snapshotScreen("ship_cabins", goldenOptions()));
}

TEST_F(ShipCabinsTest, ASoldOutClassStillOpensTheOrderFormWithTheClassTheSailingAndThePorts) {
    auto cabins = openCabins();
    ASSERT_TRUE(ui::TableDriver::tapRow(cabins->shipSpaceT(), {0, 1}));
    finishTransitions();
    auto form = std::dynamic_pointer_cast<QVShipSpaceOrderViewController>(top());
    ASSERT_TRUE(form) << "the order form was pushed";
    EXPECT_EQ(form->customeModel(), cabins->customeArry()[1]);
    // Row 1 has "0" tickets left, yet its tap is accepted: the screen passes the class on and does
    // not filter by the count.
    EXPECT_EQ(form->customeModel()->TICKET_LEFT, "0");
    EXPECT_EQ(form->customeModel()->BUNK_GRADE_ID, "G2");
    EXPECT_EQ(form->model(), cabins->model());
    EXPECT_EQ(form->startCityStr(), "宁波");
    EXPECT_EQ(form->endCityStr(), "梅山岛");
}

TEST_F(ShipCabinsTest, ARefusedDetailLeavesTheHeaderOverAnEmptyTable) {
    server.route("host.new", "POST", kDetailPath, backend::Reply::json(R"({"errorCode":2,"errorMsg":"无此航班","data":null})"));
    auto cabins = openCabins();
    EXPECT_EQ(cabins->shipSpaceT()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(cabins->shipSpaceT()->tableHeaderView());
    // The refusal carries a message, but the screen shows no toast for it.
    EXPECT_TRUE(tickets_test::TicketsTest::toasts().empty());
}

TEST_F(ShipCabinsTest, AMisshapenDetailShowsNoClassesOrAnEmptyRowWithoutFailing) {
    struct Case {
        const char* data;
        long rows;
    };
    // Rows are counted per list entry, whatever its type. Data or a GRADELIST that is not a list
    // gives 0 rows; the last case gives 2, because the bare string still takes row 0 with empty
    // labels and the object after it fills row 1.
    const Case cases[] = {
        {R"("no object")", 0},
        {R"({"GRADELIST":{"BUNK_GRADE_NAME":"经济舱"}})", 0},
        {R"({"GRADELIST":"经济舱"})", 0},
        {R"({"GRADELIST":["经济舱",{"BUNK_GRADE_NAME":"二等舱","PRICE":"180","TICKET_LEFT":"4"}]})", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        server.route("host.new", "POST", kDetailPath, backend::Reply::json(backend::envelope(c.data)));
        // A new screen each round sends a new request, which meets the route just set.
        auto cabins = openCabins();
        auto table = cabins->shipSpaceT();
        ASSERT_EQ(table->numberOfRowsInSection(0), c.rows);
        if (c.rows == 0) continue;
        auto empty = std::dynamic_pointer_cast<QVShipTickPriceTableViewCell>(table->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->ticketNameL()->text(), "");
        EXPECT_EQ(empty->priceL()->text(), "");
        auto second = std::dynamic_pointer_cast<QVShipTickPriceTableViewCell>(table->cellForRowAtIndexPath({0, 1}));
        ASSERT_TRUE(second);
        EXPECT_EQ(second->ticketNameL()->text(), "二等舱");
    }
}
