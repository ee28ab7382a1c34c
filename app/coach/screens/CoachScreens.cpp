#include "app/coach/screens/CoachScreens.h"

#include "app/coach/base/bus_tickets_TabBarViewController.h"
#include "app/coach/base/bus_tickets_ThemeMgr.h"
#include "app/coach/screens/CoachTicketModule.h"
#include "app/coach/screens/bus_tickets_CheckOrder_ViewController.h"
#include "app/coach/screens/bus_tickets_LinkPersonMgr_ViewController.h"
#include "app/coach/screens/bus_tickets_SubmitOrder_ViewController.h"
#include "app/coach/screens/bus_tickets_newPay_ViewController.h"
#include "app/kit/nav/ScreenTable.h"

void registerCoachScreens() {
    ScreenTable::registerMaker("bus_tickets_OrderDashboard_ViewController",
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   auto module = coach::makeCoachTicketModule();
                                   bus_tickets_ThemeMgr::instance()->setRootTabVC(module);
                                   return module;
                               });
    // The order screens, which the schedules, the orders hub and the order
    // list open by name; they read the order from the coach manager.
    ScreenTable::registerMaker("bus_tickets_SubmitOrder_ViewController", [](const ScreenTable::Properties&) {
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
}
