#include "app/coach/screens/CoachScreens.h"

#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/core/bus_tickets_OrderMgr.h"
#include "app/coach/screens/CoachTicketModule.h"
#include "app/coach/screens/bus_tickets_CheckOrder_ViewController.h"
#include "app/coach/screens/bus_tickets_ConfirmOrder_ViewController.h"
#include "app/coach/screens/bus_tickets_LinkPersonMgr_ViewController.h"
#include "app/coach/screens/bus_tickets_MyOrders_ViewController.h"
#include "app/coach/screens/bus_tickets_OrderManagement_ViewController.h"
#include "app/coach/screens/bus_tickets_SubmitOrder_ViewController.h"
#include "app/coach/screens/bus_tickets_newPay_ViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "app/tickettabs/bus_tickets_ThemeMgr.h"

namespace {

// The schedules choose the coach and the passenger in the managers before
// they open the order form by name. An opener without them (a link, or
// `quvimarsk --open`) names them instead: "bus", a schedule record as the
// operator lists it ("FIELDS1" the date … "FIELDS14" the price),
// "destinationCode", and "passenger", a passenger-book record ("id",
// "name", "idcard", "mobile"). What is not named stays as chosen.
void chooseTripOf(const ScreenTable::Properties& properties) {
    auto manager = bus_tickets_CoreMgr::instance();
    if (const base::Dictionary* bus = properties.findDictionary("bus")) {
        manager->setCurrentBusNumber(bus_tickets_bus_number::initWithDictionary(*bus));
    }
    if (const std::string* code = properties.findString("destinationCode")) manager->setSelectedDstCode(*code);
    if (const base::Dictionary* passenger = properties.findDictionary("passenger")) {
        bus_tickets_OrderMgr::instance()->setSelectedPerson(bus_tickets_link_person::initWithRawProperties(*passenger));
    }
}

}  // namespace

void registerCoachScreens() {
    ScreenTable::registerMaker("bus_tickets_OrderDashboard_ViewController",
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   auto module = coach::makeCoachTicketModule();
                                   bus_tickets_ThemeMgr::instance()->setRootTabVC(module);
                                   return module;
                               });
    // The order screens, which the schedules, the orders hub and the order
    // list open by name; they read the order from the coach manager.
    ScreenTable::registerMaker("bus_tickets_SubmitOrder_ViewController", [](const ScreenTable::Properties& properties) {
        chooseTripOf(properties);
        return bus_tickets_SubmitOrder_ViewController::create();
    });
    ScreenTable::registerMaker("bus_tickets_CheckOrder_ViewController", [](const ScreenTable::Properties&) {
        return bus_tickets_CheckOrder_ViewController::create();
    });
    ScreenTable::registerMaker("bus_tickets_LinkPersonMgr_ViewController", [](const ScreenTable::Properties&) {
        return bus_tickets_LinkPersonMgr_ViewController::create();
    });
    // The module's own payment screen: reachable by name only, with the
    // order's number, description and amount ("orderNum", "stationStr",
    // "payMoneyStr").
    ScreenTable::registerMaker("bus_tickets_newPay_ViewController", [](const ScreenTable::Properties& properties) {
        auto screen = bus_tickets_newPay_ViewController::create();
        auto text = [&](const char* key) {
            const base::Value* value = properties.find(key);
            return value ? value->description() : std::string();
        };
        screen->setOrderNum(text("orderNum"));
        screen->setStationStr(text("stationStr"));
        screen->setPayMoneyStr(text("payMoneyStr"));
        return screen;
    });
    // The order tab's screens. The order detail takes "barTag" (1: shown in
    // a presentation of its own, without the module tab bar), "shareBool"
    // (its back button closes the presentation) and
    // "hidesBottomBarWhenPushed"; it reads the order from the coach manager.
    ScreenTable::registerMaker("bus_tickets_OrderManagement_ViewController", [](const ScreenTable::Properties&) {
        return bus_tickets_OrderManagement_ViewController::create();
    });
    ScreenTable::registerMaker("bus_tickets_MyOrders_ViewController", [](const ScreenTable::Properties&) {
        return bus_tickets_MyOrders_ViewController::create();
    });
    ScreenTable::registerMaker("bus_tickets_ConfirmOrder_ViewController", [](const ScreenTable::Properties& properties) {
        auto screen = bus_tickets_ConfirmOrder_ViewController::create();
        if (const base::Value* tag = properties.find("barTag")) screen->setBarTag(tag->intValue());
        if (const base::Value* share = properties.find("shareBool")) screen->setShareBool(share->boolValue());
        if (const base::Value* hides = properties.find("hidesBottomBarWhenPushed")) {
            screen->setHidesBottomBarWhenPushed(hides->boolValue());
        }
        return screen;
    });
}
