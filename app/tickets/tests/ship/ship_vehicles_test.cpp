/*
 * Drives the vehicle screens of the ship module the way a user moves through them: the vehicle
 * form, the vehicle list behind the form's add button, the add-vehicle screen behind the list, and
 * the payment screen that a submit opens. The fixture makes the form over a bare root and reaches
 * the list through the form, so a break in that path shows up as a null screen in the tests that
 * need it. After a tap or a push the tests let transitions finish before they read top(). The
 * expected texts are fixed samples, and several tests also check that the server saw no request.
 */
#include <gtest/gtest.h>

#include "app/tickets/TicketsScreens.h"
#include "app/tickets/ship/QVAddCarViewController.h"
#include "app/tickets/ship/QVCarInfoTableViewCell.h"
#include "app/tickets/ship/QVGeneralCarViewController.h"
#include "app/tickets/ship/QVGeneralPassagerTableViewCell.h"
#include "app/tickets/ship/QVGeneralPassagerViewController.h"
#include "app/tickets/ship/QVShipBusSpaceViewController.h"
#include "app/tickets/ship/QVShipOrderViewController.h"
#include "app/tickets/ship/ShipPickerPanel.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "ship_order_fixture.h"

using namespace ship_test;

namespace {

// Both openers return a screen, so they cannot use ASSERT macros, which gtest allows only in
// functions returning void. They hand back null on failure instead, and the calling test has to
// assert on the result before using it.
class ShipVehiclesTest : public ShipOrderTest {
protected:
    // The vehicle form as its screen-table name makes it, over a root.
    std::shared_ptr<QVShipBusSpaceViewController> openVehicleForm() {
        // Registration comes first so that the lookup by name below has the ticket screens to
        // find.
        registerTicketsScreens();
        auto form = std::dynamic_pointer_cast<QVShipBusSpaceViewController>(
            ScreenTable::makeScreen("QVShipBusSpaceViewController"));
        // The cast leaves null both when the table makes nothing and when it makes a screen of
        // another type.
        if (!form) return nullptr;
        // The bare root lets the form be popped off and pushed again without emptying the stack.
        showInShipStack(ui::ViewController::create());
        push(form);
        return form;
    }

    std::shared_ptr<QVGeneralCarViewController> openVehicleList() {
        auto form = openVehicleForm();
        if (!form) return nullptr;
        auto add = ui::query::find<ui::Button>(form->view(), "vehicleHeaderAdd");
        // The null check comes first, so a missing button fails the expectation rather than being
        // dereferenced. The function then carries on, and the cast of top() below gives null
        // because the form is still on top.
        EXPECT_TRUE(add && ui::TouchDriver::tap(*add));
        finishTransitions();
        return std::dynamic_pointer_cast<QVGeneralCarViewController>(top());
    }
};

}  // namespace

TEST_F(ShipVehiclesTest, TheVehicleListStartsEmptyUnderItsAddButton) {
    auto list = openVehicleList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->titleNav(), "常用车辆");
    EXPECT_TRUE(list->showTabBar()) << "the module's tab bar stays under the list";
    EXPECT_EQ(list->carT()->numberOfRowsInSection(0), 0);
    // The add button is the custom view inside the bar item, so it has to be unwrapped before it
    // can be tapped.
    auto item = list->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(item);
    auto add = std::dynamic_pointer_cast<ui::Button>(item->customView());
    ASSERT_TRUE(add);
    EXPECT_EQ(add->currentTitle(), "添加车辆");
    ASSERT_TRUE(ui::TouchDriver::tap(*add));
    finishTransitions();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVAddCarViewController>(top()));
}

TEST_F(ShipVehiclesTest, AProvincePickedStaysAfterCancelAndDoneReturnsToTheStillEmptyList) {
    auto list = openVehicleList();
    ASSERT_TRUE(list);
    // Calls the list's method directly; the tap that leads to the same screen is covered by the
    // test above.
    list->addCar();
    finishTransitions();
    auto add = std::dynamic_pointer_cast<QVAddCarViewController>(top());
    ASSERT_TRUE(add);
    EXPECT_EQ(add->titleLabel()->text(), "添加车辆");
    EXPECT_FALSE(add->leftButton()->backgroundImageForState(ui::ControlState::Normal))
        << "no white arrow on the white bar";
    EXPECT_TRUE(add->leftButton()->imageForState(ui::ControlState::Normal)) << "the back arrow is drawn blue";
    EXPECT_EQ(add->carNumberL()->text(), "选择省份");
    EXPECT_EQ(add->carT()->placeholder(), "填写车牌号进行添加");
    EXPECT_EQ(add->provinceArry(), (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_TRUE(ui::TouchDriver::tap(*add->carNumberL()));
    ASSERT_TRUE(add->backView()->isOpen());
    // Rows count from zero, so row 1 of {"1", "2", "3"} is "2". The label takes it at once, before
    // a button of the panel is tapped.
    ASSERT_TRUE(add->datePicker()->userSelectRow(1, 0));
    EXPECT_EQ(add->carNumberL()->text(), "2");
    // Cancel closes the panel but does not roll the label back: it still reads "2" afterwards.
    ASSERT_TRUE(ui::TouchDriver::tap(*add->backView()->cancelButton()));
    EXPECT_FALSE(add->backView()->isOpen());
    EXPECT_EQ(add->carNumberL()->text(), "2");

    auto done = ui::query::find<ui::Button>(add->view(), "compelteClick");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->currentTitle(), "完成");
    ASSERT_TRUE(ui::TouchDriver::tap(*done));
    finishTransitions();
    // Compares the pointers, so this holds only if the add screen went away and uncovered the same
    // list, not if a new list was opened.
    EXPECT_EQ(top(), list);
    EXPECT_EQ(list->carT()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(server.requests().empty()) << "nothing is sent";
}

TEST_F(ShipVehiclesTest, AnAddScreenLoadedAgainPutsItsOnePanelBackInTheWindow) {
    auto list = openVehicleList();
    ASSERT_TRUE(list);
    list->addCar();
    finishTransitions();
    auto add = std::dynamic_pointer_cast<QVAddCarViewController>(top());
    ASSERT_TRUE(add);
    // Holds on to the panel made by the first load, to be compared with the one the screen has
    // after its view is loaded again.
    const auto panel = add->backView();
    // Counts the panels lying directly on the window. A reload that laid down a second panel and
    // left the first would give 2 here, and one that lost the panel would give 0.
    const auto panelsInWindow = [this] {
        std::size_t count = 0;
        for (const auto& subview : window->subviews()) {
            if (std::dynamic_pointer_cast<ShipPickerPanel>(subview)) ++count;
        }
        return count;
    };
    ASSERT_EQ(panelsInWindow(), 1u);

    // Covered, the screen's view goes at a memory warning and loads again
    // when the screen shows once more.
    push(ui::ViewController::create());
    ui::ViewController::simulateMemoryWarning();
    // Guards the premise: if the view had survived the warning, nothing would load again and the
    // checks below would prove nothing.
    ASSERT_FALSE(add->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(add->isViewLoaded());

    // The panel must be the same object and still hang on the window; the count after it rules out
    // a second one beside it.
    EXPECT_EQ(add->backView().get(), panel.get());
    EXPECT_EQ(panel->superview().get(), window.get());
    EXPECT_EQ(panelsInWindow(), 1u);
    ASSERT_TRUE(ui::TouchDriver::tap(*add->carNumberL()));
    EXPECT_TRUE(panel->isOpen());
    // The label is read through the screen again after the reload. Row 2 is the third province,
    // "3", so a wheel still tied to the old view's label would leave this one unchanged.
    ASSERT_TRUE(add->datePicker()->userSelectRow(2, 0));
    EXPECT_EQ(add->carNumberL()->text(), "3") << "the wheel writes into the new view's label";
    ASSERT_TRUE(ui::TouchDriver::tap(*panel->sureButton()));
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(ShipVehiclesTest, AVehicleRowWithoutARecordShowsTheSamplePlateAndARecordShowsItsPlate) {
    auto row = QVCarInfoTableViewCell::create();
    EXPECT_TRUE(ui::query::findByText(row, "车牌号:"));
    // A cell that has not been given a record already carries the sample plate, which is what the
    // vehicle form shows in its own row.
    EXPECT_EQ(row->carNOL()->text(), "44443333333");
    row->setContentCell(*QVShipCarInfoModel::initWithDic(base::Dictionary{{"CAR_NUMBER", "浙B12345"}}));
    EXPECT_EQ(row->carNOL()->text(), "浙B12345");
    // CAR_NUMBER is there without a value and CAR_ID is not there at all; both end up as empty
    // strings.
    auto empty = QVShipCarInfoModel::initWithDic(base::Dictionary{{"CAR_NUMBER", base::Value()}});
    EXPECT_EQ(empty->CAR_NUMBER, "");
    EXPECT_EQ(empty->CAR_ID, "");
}

TEST_F(ShipVehiclesTest, TheVehicleFormShowsItsFixedSampleAndOpensTheSamplePayment) {
    auto form = openVehicleForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->titleNav(), "舱位");
    EXPECT_FALSE(form->showTabBar());
    for (const char* text : {"泰坦尼克号", "Marsk港", "09:00", "出发时间:2016-3-20", "一等舱", "普通票", "填写乘船信息", "轿车",
                             "单次预定限票5张", "取票人"}) {
        EXPECT_TRUE(ui::query::findByText(form->view(), text)) << text;
    }
    EXPECT_EQ(form->totalPriceContentL()->text(), "1960");
    // The form's vehicle row holds the plate of a cell without a record, so no vehicle has been
    // filled in.
    auto vehicle = std::dynamic_pointer_cast<QVCarInfoTableViewCell>(form->shipTicketOrderT()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(vehicle);
    EXPECT_EQ(vehicle->carNOL()->text(), "44443333333");
    EXPECT_EQ(form->phoneT()->placeholder(), "接收取票信息");
    auto footer = form->shipTicketOrderT()->tableFooterView();
    ASSERT_TRUE(footer);
    for (const char* part : {"phoneT", "phoneLine", "selectContact"}) {
        EXPECT_TRUE(ui::query::find<ui::View>(footer, part)) << part;
    }
    // Taken before the chooser and the payment screen cover the form.
    EXPECT_TRUE(render::snapshotScreen("ship_vehicle_form", goldenOptions()));

    // The collector chooser gives nothing back.
    form->addGetTicketPeople();
    finishTransitions();
    auto chooser = std::dynamic_pointer_cast<QVGeneralPassagerViewController>(top());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->sourceStr(), "2");
    EXPECT_FALSE(chooser->returnSelectPassager());
    // This takes away the chooser and the form together, so the same form object is pushed again
    // for the submit below.
    popToRoot();
    push(form);

    auto submit = ui::query::find<ui::Button>(form->view(), "submitOrder");
    ASSERT_TRUE(submit && ui::TouchDriver::tap(*submit));
    finishTransitions();
    auto payment = std::dynamic_pointer_cast<QVShipOrderViewController>(top());
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->titleLabel()->text(), "订单支付");
    EXPECT_TRUE(ui::query::findByText(payment->view(), "订单号:123385595595959"));
    EXPECT_TRUE(ui::query::findByText(payment->view(), "总价:$580(2人)"));
    EXPECT_TRUE(ui::query::findByText(payment->view(), "泰坦尼克号"));
    auto collector = std::dynamic_pointer_cast<QVGeneralPassagerTableViewCell>(
        payment->shipTicketOrderT()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(collector);
    EXPECT_TRUE(collector->circleImageV()->isHidden()) << "the collector row shows no mark circle";
    EXPECT_EQ(payment->shipTicketOrderT()->separatorStyle(), ui::SeparatorStyle::None)
        << "the payment screen's grouped table draws no separator lines";
    // The payment screen hides the navigation bar and brings its own, so the way back is its own
    // left button. The last check of the test makes sure the form gets the navigation bar back.
    EXPECT_TRUE(navigation->isNavigationBarHidden()) << "the screen's own bar only";
    EXPECT_FALSE(payment->leftButton()->backgroundImageForState(ui::ControlState::Normal))
        << "no white arrow on the white bar";
    EXPECT_TRUE(payment->leftButton()->imageForState(ui::ControlState::Normal)) << "the back arrow is drawn blue";
    EXPECT_TRUE(render::snapshotScreen("ship_vehicle_payment", goldenOptions()));
    ASSERT_TRUE(ui::TouchDriver::tap(*payment->leftButton()));
    finishTransitions();
    EXPECT_EQ(top(), form);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

TEST_F(ShipVehiclesTest, AHandedOverFareAndATypedPhoneLeaveTheSampleAndEachSubmitOpensTheSameSampleOrder) {
    auto form = openVehicleForm();
    ASSERT_TRUE(form);
    // The type and the price differ from the sample's, so they would be noticed if the form showed
    // them.
    auto fare = QVShipCarModel::initWithDic(
        base::Dictionary{{"STATIST_NAME", "大客车"}, {"PRICE", "1500"}, {"PLAN_CAR_PRICE_ID", "C9"}});
    form->setCarModel(fare);
    EXPECT_EQ(form->carModel(), fare);
    form->phoneT()->setText("13800000000");
    EXPECT_TRUE(ui::query::findByText(form->view(), "票价：980")) << "the handed-over fare is kept, not shown";
    EXPECT_FALSE(ui::query::findByText(form->view(), "大客车"));
    EXPECT_EQ(form->totalPriceContentL()->text(), "1960");

    // Null in round 0, so the comparison inside the loop tells something only in round 1. Holding
    // the pointer also keeps the first payment screen alive, so a second one cannot turn up at the
    // same address and look equal.
    std::shared_ptr<QVShipOrderViewController> first;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto submit = ui::query::find<ui::Button>(form->view(), "submitOrder");
        ASSERT_TRUE(submit && ui::TouchDriver::tap(*submit));
        finishTransitions();
        auto payment = std::dynamic_pointer_cast<QVShipOrderViewController>(top());
        ASSERT_TRUE(payment);
        EXPECT_NE(payment, first) << "every submit opens a new payment screen";
        for (const char* text : {"您好,您的船票已预订成功!", "订单号:123385595595959", "代理商:123385595595959",
                                 "总价:$580(2人)", "泰坦尼克号", "票价：980", "轿车1辆", "取票人"}) {
            EXPECT_TRUE(ui::query::findByText(payment->view(), text)) << text;
        }
        // The sample order carries no payment link; the next test covers what 银联支付 says about an
        // empty one.
        EXPECT_TRUE(payment->payUrl().empty());
        first = payment;
        navigation->popViewControllerAnimated(ui::Animated::No);
        finishTransitions();
        // Asserted rather than expected, because the next round looks for its submit button on
        // this form.
        ASSERT_EQ(top(), form);
    }
    EXPECT_TRUE(server.requests().empty()) << "nothing is sent";
}

TEST_F(ShipVehiclesTest, TheSamplePaymentsUnionPayAlwaysSaysTheLinkIsEmptyAndAlipayDoesNothing) {
    auto form = openVehicleForm();
    ASSERT_TRUE(form);
    form->submitOrder();
    finishTransitions();
    auto payment = std::dynamic_pointer_cast<QVShipOrderViewController>(top());
    ASSERT_TRUE(payment);
    for (const char* button : {"cancelOrder", "submitOrder"}) {
        SCOPED_TRACE(button);
        // Cleared for each of the two buttons, so the toast counted below belongs to the round
        // that made it.
        sdk::Toast::clearRecord();
        // Three choices are made from three sheets, yet the string expected after the loop holds
        // one text with its closing bar. 支付宝 and 取消 therefore say nothing, and the toast comes
        // from 银联支付.
        for (const char* choice : {"支付宝", "取消", "银联支付"}) {
            auto tapped = ui::query::find<ui::Button>(payment->view(), button);
            ASSERT_TRUE(tapped && ui::TouchDriver::tap(*tapped));
            finishTransitions();
            const auto sheet = ui::AlertDriver::top();
            ASSERT_TRUE(sheet);
            EXPECT_EQ(sheet->buttons, (std::vector<std::string>{"支付宝", "银联支付", "取消"}));
            ASSERT_TRUE(ui::AlertDriver::tapButton(choice));
            // Lets the sheet go away, so that the next tap reaches the button and
            // AlertDriver::top() finds the new sheet.
            finishTransitions();
        }
        EXPECT_EQ(toasts(), "支付链接不能为空|");
    }
    // Neither payment client was handed anything, although both were chosen twice, once from each
    // button.
    EXPECT_TRUE(sdk::AlipayClient::defaultService().orders().empty());
    EXPECT_TRUE(sdk::UnionPayClient::shared().transactions().empty());
    EXPECT_TRUE(server.requests().empty());
}
