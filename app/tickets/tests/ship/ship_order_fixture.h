#pragma once

// The fixture of the ship order screens' tests: the ship fixture with the
// payment clients and the address book reset, an order form of a listed
// sailing pushed on a ship stack, and helpers that choose its people on
// the chooser as a person would.

#include <memory>
#include <string>
#include <vector>

#include "app/network/QVHTTPRequestEngine.h"
#include "app/tickets/ship/QVGeneralPassagerTableViewCell.h"
#include "app/tickets/ship/QVGeneralPassagerViewController.h"
#include "app/tickets/ship/QVShipPassageOrderViewController.h"
#include "app/tickets/ship/QVShipSpaceOrderViewController.h"
#include "platform/sdk/addressbook/PeoplePicker.h"
#include "platform/sdk/payment/AlipayClient.h"
#include "platform/sdk/payment/UnionPayClient.h"
#include "ship_fixture.h"

namespace ship_test {

inline constexpr const char* kOrderPayPath = "/systemapi_v38/ship/orderPay";
inline constexpr const char* kOrderPostPath = "/systemapi_v38/ship/orderPost";
inline constexpr const char* kOrderCancelPath = "/systemapi_v38/ship/orderQuxiao";
inline constexpr const char* kOrderListPath = "/systemapi_v38/ship/orderMyLists";
inline constexpr const char* kPlanId = "SP2027030202";

class ShipOrderTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        resetClients();
    }

    void TearDown() override {
        ShipTest::TearDown();
        resetClients();
    }

    static void resetClients() {
        sdk::AlipayClient::defaultService().resetForTesting();
        sdk::UnionPayClient::shared().resetForTesting();
        sdk::AddressBook::resetForTesting();
        sdk::PeoplePickerNavigationController::resetForTesting();
    }

    // The order form of the 10:30 sailing of 2 March 2027 from 宁波 to
    // 梅山岛, in the class "贵宾舱" at the fare, pushed over a root (the
    // module's first tab once the module is open); the day's sailings were
    // listed first, as the search does.
    std::shared_ptr<QVShipSpaceOrderViewController> openForm(const std::string& fare = "260") {
        QVHTTPRequestEngine::getInstance()->getShipList(
            base::Dictionary{{"starsite", "宁波"}, {"endsite", "梅山岛"}, {"departureDate", "2027-03-02"}},
            [](const auto&, const auto&) {}, [](const auto&, const auto&) {});
        EXPECT_TRUE(loop.runUntil([this] { return !requestsFor(kSailingsPath).empty(); }));
        EXPECT_TRUE(loop.settle());
        auto form = QVShipSpaceOrderViewController::create();
        form->setModel(QVShipInfoModel::initWithDic(base::Dictionary{
            {"SHIP_NAME", "海鸥号"},
            {"DEPARTURE_TIME", "2027-03-02 10:30"},
            {"SEAROUTE_ALISE", "宁波"},
            {"BERTH_NAME", "梅山岛"},
            {"PLAN_ID", kPlanId},
        }));
        form->setCustomeModel(QVShipCustomerModel::initWithDic(base::Dictionary{
            {"BUNK_GRADE_NAME", "贵宾舱"}, {"PRICE", fare}, {"BUNK_GRADE_ID", "G1"}, {"ORI_PRICE", "280"}}));
        form->setStartCityStr("宁波");
        form->setEndCityStr("梅山岛");
        if (!module) showInShipStack(ui::ViewController::create());
        push(form);
        return form;
    }

    // Opens the chooser of the mode from the form, marks the rows and
    // confirms.
    void choose(QVShipSpaceOrderViewController& form, const std::string& mode, const std::vector<long>& rows) {
        if (mode == QVGeneralPassagerViewController::kPassengerMode) {
            form.addPassenger();
        } else {
            form.addGetTicketPeople();
        }
        finishTransitions();
        auto chooser = std::dynamic_pointer_cast<QVGeneralPassagerViewController>(top());
        ASSERT_TRUE(chooser);
        for (long row : rows) {
            chooser->passageT()->scrollToRowAtIndexPath({0, row}, ui::TableScrollPosition::Middle, ui::Animated::No);
            ASSERT_TRUE(loop.settle());
            auto cell = std::dynamic_pointer_cast<QVGeneralPassagerTableViewCell>(
                chooser->passageT()->cellForRowAtIndexPath({0, row}));
            ASSERT_TRUE(cell && ui::TouchDriver::tap(*cell->selectButton()));
        }
        chooser->confirmSelectPassager();
        finishTransitions();
    }

    void choosePassengers(QVShipSpaceOrderViewController& form, const std::vector<long>& rows) {
        choose(form, QVGeneralPassagerViewController::kPassengerMode, rows);
    }
    void chooseCollector(QVShipSpaceOrderViewController& form, long row) {
        choose(form, QVGeneralPassagerViewController::kCollectorMode, {row});
    }

    // A new order of three passengers submitted on the form; its payment
    // screen is returned.
    std::shared_ptr<QVShipPassageOrderViewController> openPayment() {
        auto form = openForm();
        chooseCollector(*form, 0);
        choosePassengers(*form, {0, 1, 2});
        form->submitOrder();
        EXPECT_TRUE(loop.runUntil([this] { return !requestsFor(kOrderPayPath).empty(); }));
        EXPECT_TRUE(loop.settle());
        finishTransitions();
        return std::dynamic_pointer_cast<QVShipPassageOrderViewController>(top());
    }

    // Lets the payment screen's requests answer and its screens settle.
    void settleRequests() {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(loop.settle());
            loop.advance(1);
        }
        ASSERT_TRUE(loop.settle());
    }
};

}  // namespace ship_test
