/*
 * Holds a fixed table that pairs a screen's class name with a one-line note for the reader. It
 * contains text only: no entry creates, registers or opens a screen, so adding a line here does
 * not make a name work, and removing one does not switch a screen off. Callers get the table
 * through a single accessor, which fills it on the first call and hands out the same one from then
 * on. The table has no state that changes after that, and callers see the entries in the order
 * written here.
 */
#include "app/screens/NamedScreens.h"

// Returns a reference to the one shared table, which stays valid until static objects are
// destroyed at program exit. Callers can keep the reference or pointers to entries, because the
// table is const and never grows after it is built.
const std::vector<NamedOnlyScreen>& screensReachableOnlyByName() {
    // Each entry gives the class name first and the note second. Both are string views, so
    // swapping them still compiles. A view does not own its text: the literals here last for the
    // whole program, but a name put together at run time would leave a dangling view. Names are
    // identifiers and keep their exact spelling and case, as in "shipTicket" or
    // "SuiWuMainViewController". Quoted words in a note are property names. Nothing here looks for
    // duplicates, so a name entered twice would appear twice.
    static const std::vector<NamedOnlyScreen> screens{
        // Accounts.
        {"ChangeDataViewController", "the personal-data editing form"},
        {"ThirdBindController", "the social account binding"},
        {"ChangePayPasswordViewController", "the pay-password change (\"str_mobilePhone\": the bound number)"},
        {"SeekBackPassWord", "the pay-password recovery and its question steps (\"str_mobilePhone\")"},
        {"PrivatesInfoSettingViewController", "the private notices with their threads and answers"},
        {"MyOrderInfomation", "the bills by month with the monthly statement (\"hasOrder\")"},
        // News.
        {"QVHuoDongViewController", "the activities list"},
        {"NewsListViewController", "a list of given news records under a title bar"},
        {"PublicOtherNewsViewController", "one news channel under a title bar"},
        {"RecommendReading", "recommended reading (聚合阅读), which opens the rich-media page"},
        {"CollectingTimesTamp", "the favourites timeline (收藏历史)"},
        {"CommentReplyViewController", "the comment editor (\"news\", optional \"order\")"},
        {"ShareDialogViewController",
         "the social kit's share dialog (\"clientName\" with \"content\" or \"newsId\", \"newsTitle\", \"shareType\")"},
        // Video.
        {"QVLiveMainViewController", "the programme tabs: schedule, hot and followed columns"},
        // Tickets.
        {"shipTicket", "the ship-ticket module: 在线订单, 我的订单, 购票须知"},
        {"QVShipBusSpaceViewController", "the ship vehicle order form with its sample content"},
        {"bus_tickets_OrderDashboard_ViewController", "the coach module: search, orders, purchase notes"},
        {"bus_tickets_newPay_ViewController", "the coach payment (\"orderNum\", \"stationStr\", \"payMoneyStr\")"},
        // Payments.
        {"RechargeViewController", "the account recharge"},
        {"RechargeDetailViewController", "the recharge history with its chart"},
        {"MakeSureRecharge", "the UnionPay confirmation of a recharge"},
        {"LifePayMainViewController", "the bill payment home: adverts, payment modules, earlier accounts"},
        {"CCBWebViewController", "the bank's payment page (the coach payment opens it)"},
        // Transit and traffic.
        {"BusMainViewController", "the second bus screen: nearby and favourite lines and stops"},
        {"TransferMapViewController", "the transfer route map: the address under the pin"},
        {"VideoMonitoringMainViewController", "the parking finder (停车场查询), with its destination search and help"},
        {"QVStationDetailViewController", "the transfer plan sample: a fixed header and three stops"},
        {"WeiZhangMainViewController", "the violation menu: the traffic authority's four web forms"},
        // Electricity.
        {"DianlinSiXinViewController", "the electricity main screen (电力) with its swinging balls"},
        {"DianliInforViewController", "the electricity information"},
        {"GridInforViewController", "the power-grid information channels"},
        {"GridSearchViewController", "the electricity account overview: binding, payments, arrears"},
        {"JiBaobiaoViewController", "the quarterly electricity usage report"},
        {"YueBaobiaoViewController", "the monthly electricity usage report with its chart"},
        {"ElectrictyBillsViewController", "the sample electricity account's bills"},
        {"GridTariffViewController", "the tariff month chooser"},
        {"PowerFailViewController", "the power-outage notices by area, with their detail"},
        {"QVDianLiNewsListViewController", "the electricity news tabs (\"type\" 4: the outage channel alone)"},
        {"PowerNotilViewController", "the electricity payment outlets nearby, on a map and in a list"},
        {"PromptViewController", "the electricity notice mailbox (我的信箱)"},
        {"ElectricCallViewController", "the fault hotline (故障申告)"},
        {"ElectricQualityViewController", "the power-outage notices page"},
        // Water and bill payment.
        {"ShuiWuSearchViewController", "the water bill query: binding, payments, arrears, water price"},
        {"ShuiWuNotilViewController", "the water payment outlets nearby"},
        {"ShuiWuInforViewController", "the water information and notices (\"typeNews\")"},
        {"ShuiWuInforDetailViewController", "a water news page (\"inforId\")"},
        {"QVShuiWuNewsListViewController", "the water news tabs (\"type\" 1 or 4)"},
        {"SuiWuMainViewController", "the water service's menu"},
        {"QVShuiWuMainViewController", "the water service's second menu"},
        {"ShuiWuWebViewController", "the water notice page"},
        {"WaterQualityViewController", "the water-quality notices"},
        {"LifePayMapViewController", "a utility's payment outlets (\"requestUrl\", \"netDotType\")"},
    };
    // The initialisation of the static table is thread-safe in C++, so the first calls may come
    // from several threads at once.
    return screens;
}
