#include "app/screens/ScreenMakers.h"

#include "app/account/signin/AccountScreens.h"
#include "app/coach/screens/CoachScreens.h"
#include "app/coach/screens/CoachWeChatPayReturn.h"
#include "app/disclose/DiscloseScreens.h"
#include "app/news/NewsScreens.h"
#include "app/news/detail/NewsDetailScreens.h"
#include "app/news/imagenews/ImageNewsScreens.h"
#include "app/news/subjects/SubjectScreens.h"
#include "app/payment/bank/BankScreens.h"
#include "app/payment/bills/BillScreens.h"
#include "app/payment/cashier/CashierScreens.h"
#include "app/payment/recharge/RechargeScreens.h"
#include "app/payment/scan/ScanScreens.h"
#include "app/settings/SettingsScreens.h"
#include "app/share/ShareScreens.h"
#include "app/share/weibo/WeiboScreens.h"
#include "app/shell/ShellScreens.h"
#include "app/tickets/TicketsScreens.h"
#include "app/tickets/bills/BillListScreens.h"
#include "app/traffic/TrafficScreens.h"
#include "app/transit/subway/TransitScreens.h"
#include "app/transit/transfer/TransferScreens.h"
#include "app/utilities/electricity/ElectricityScreens.h"
#include "app/utilities/screens/UtilitiesScreens.h"
#include "app/utilities/water/WaterScreens.h"
#include "app/video/VideoScreens.h"
#include "app/video/programmes/ProgrammeScreens.h"

void registerScreenMakers() {
    registerAccountScreens();
    registerShellScreens();
    registerNewsScreens();
    registerNewsDetailScreens();
    registerSubjectScreens();
    registerImageNewsScreens();
    registerVideoScreens();
    registerProgrammeScreens();
    registerDiscloseScreens();
    registerTrafficScreens();
    registerTicketsScreens();
    registerShareScreens();
    registerWeiboScreens();
    registerUtilitiesScreens();
    registerElectricityScreens();
    registerWaterScreens();
    registerTransitScreens();
    registerTransferScreens();
    registerScanScreens();
    registerCashierScreens();
    registerRechargeScreens();
    registerSettingsScreens();
    // The bank's payment page and the bill payment home.
    registerBankScreens();
    registerBillScreens();
    // The coach module, by its dashboard's name.
    registerCoachScreens();
    // The user's bills: the user centre's bill list, the bills by month
    // (by name only) and the statement.
    registerTicketBillScreens();
}

void installURLHandlers() {
    installCashierURLHandler();
    // WeChat Pay's answers to the coach payment, after the cashier's step.
    CoachWeChatPayReturn::install();
}
