/*
 * Creates a new cashier on each call and gives it the token and the delegate first, so both are
 * set before it is presented.
 */
#include "app/payment/cashier/LMPay.h"

#include "app/kit/nav/ModalNavigation.h"
#include "app/payment/cashier/LMPayViewController.h"

bool LMPay::startPay(const std::string& token, const std::shared_ptr<ui::ViewController>& viewController,
                     std::shared_ptr<base::Object> delegate) {
    auto cashier = LMPayViewController::create();
    cashier->setPay_sn(token);
    cashier->setDelegate(std::move(delegate));
    kit::presentInNavigation(cashier, viewController);
    return true;
}
