/*
 * Ties three screen names to maker functions, so that a screen can be built from its name and a
 * set of properties. Each maker creates its screen through init() and returns it, two of them
 * after handing over a property.
 */
#include "app/tickets/bills/BillListScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/tickets/bills/CheckingOrder.h"
#include "app/tickets/bills/MyOrderInfomation.h"
#include "app/tickets/bills/QVOnlineOrderViewController.h"

void registerTicketBillScreens() {
    ScreenTable::registerMaker("QVOnlineOrderViewController", [](const ScreenTable::Properties& properties) {
        auto screen = QVOnlineOrderViewController::init();
        if (const base::Array* list = properties.findArray("orderList")) screen->setOrderList(*list);
        return screen;
    });
    ScreenTable::registerMaker("MyOrderInfomation", [](const ScreenTable::Properties& properties) {
        auto screen = MyOrderInfomation::init();
        const base::Value* count = properties.find("hasOrder");
        // An absent count is passed on as 1, so it is not mistaken for an order count of 0.
        screen->setHasOrder(count ? count->integerValue() : 1);
        return screen;
    });
    ScreenTable::registerMaker("CheckingOrder",
                               [](const ScreenTable::Properties&) { return CheckingOrder::init(); });
}
