/*
 * Makes the bill payment home available by name; each request creates a new screen and ignores the
 * properties.
 */
#include "app/payment/bills/BillScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/payment/bills/LifePayMainViewController.h"

void registerBillScreens() {
    ScreenTable::registerMaker("LifePayMainViewController",
                               [](const ScreenTable::Properties&) { return LifePayMainViewController::create(); });
}
