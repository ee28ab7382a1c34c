#pragma once

// Adds the cashier to the kit's screen table: "LMPayViewController" with
// the properties "pay_sn" (the encoded order token) and "delegate" (an
// LMPayDelegate object, kept by the cashier until it is freed); the opener
// presents it with kit::presentInNavigation, as LMPay::startPay does.
void registerCashierScreens();

// Adds the cashier's handler of the payment clients' return addresses to
// the application's open-URL chain, after the shell's. Once, at start-up.
void installCashierURLHandler();
