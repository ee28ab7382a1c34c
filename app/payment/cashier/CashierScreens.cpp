/*
 * Makes the cashier reachable from the rest of the application: one function lets it be opened by
 * name, the other loads its URL handler.
 */
#include "app/payment/cashier/CashierScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/payment/cashier/LMPayURLHandler.h"
#include "app/payment/cashier/LMPayViewController.h"

void registerCashierScreens() {
    ScreenTable::registerMaker("LMPayViewController", [](const ScreenTable::Properties& properties) {
        auto cashier = LMPayViewController::create();
        // Without a text "pay_sn" the token stays unset, yet the cashier is still created and
        // returned.
        if (const auto* token = properties.find("pay_sn"); token && token->asString()) {
            cashier->setPay_sn(*token->asString());
        }
        if (const auto* delegate = properties.find("delegate")) cashier->setDelegate(delegate->asObject<base::Object>());
        return cashier;
    });
}

void installCashierURLHandler() { LMPayURLHandler::load(); }
