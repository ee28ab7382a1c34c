/*
 * Gathers the start-up hooks of the feature libraries in one place: one function runs each
 * library's own screen registration in turn, and a separate one hands URL handling to the cashier
 * library.
 */
#include "app/ScreenMakers.h"

#include "app/account/signin/AccountScreens.h"
#include "app/disclose/DiscloseScreens.h"
#include "app/news/NewsScreens.h"
#include "app/payment/cashier/CashierScreens.h"
#include "app/share/ShareScreens.h"
#include "app/shell/ShellScreens.h"
#include "app/traffic/TrafficScreens.h"
#include "app/video/VideoScreens.h"

void registerScreenMakers() {
    registerAccountScreens();
    registerShellScreens();
    registerNewsScreens();
    registerVideoScreens();
    registerDiscloseScreens();
    registerTrafficScreens();
    registerShareScreens();
    registerCashierScreens();
}

void installURLHandlers() { installCashierURLHandler(); }
