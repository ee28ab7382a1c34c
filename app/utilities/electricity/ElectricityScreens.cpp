#include "app/utilities/electricity/ElectricityScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/utilities/electricity/account/GridSearchViewController.h"
#include "app/utilities/electricity/channels/GridInforViewController.h"
#include "app/utilities/electricity/main/DianlinSiXinViewController.h"
#include "app/utilities/electricity/news/QVDianLiNewsListViewController.h"
#include "app/utilities/electricity/notices/PowerFailViewController.h"
#include "app/utilities/electricity/outlets/PowerNotilViewController.h"
#include "app/utilities/electricity/outlets/LifePayMapViewController.h"
#include "app/utilities/electricity/mailbox/ElectricCallViewController.h"
#include "app/utilities/electricity/mailbox/PromptViewController.h"
#include "app/utilities/electricity/screens/ElectricityRecordScreens.h"
#include "app/utilities/electricity/usage/UsageScreens.h"

namespace {

template <class Screen>
ScreenTable::Maker accountScreenMaker() {
    return [](const ScreenTable::Properties& properties) -> std::shared_ptr<ui::ViewController> {
        auto screen = Screen::create();
        if (const std::string* number = properties.findString("userNumber")) screen->setUserNumber(*number);
        return screen;
    };
}

}  // namespace

void registerElectricityScreens() {
    ScreenTable::registerMaker(QianfeiMingxiViewController::kClassName, accountScreenMaker<QianfeiMingxiViewController>());
    ScreenTable::registerMaker(JiaofeiJiluViewController::kClassName, accountScreenMaker<JiaofeiJiluViewController>());
    // No control opens the account overview: it is reachable by name only.
    ScreenTable::registerMaker(GridSearchViewController::kClassName,
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   return GridSearchViewController::create();
                               });
    // The usage reports, the bills and the tariff: reachable by name only.
    registerUsageScreens();
    // The outage notices and the news tabs: reachable by name only. The news
    // tabs take their kind from "type" (1, the four news channels, without one).
    ScreenTable::registerMaker(PowerFailViewController::kClassName,
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   return PowerFailViewController::create();
                               });
    ScreenTable::registerMaker(QVDianLiNewsListViewController::kClassName,
                               [](const ScreenTable::Properties& properties) -> std::shared_ptr<ui::ViewController> {
                                   auto screen = QVDianLiNewsListViewController::create();
                                   screen->setType(properties.findInt("type").value_or(
                                       QVDianLiNewsListViewController::kNewsKind));
                                   return screen;
                               });
    // The payment outlets nearby: reachable by name only (their opener, the
    // electricity main screen, is not built).
    ScreenTable::registerMaker(PowerNotilViewController::kClassName,
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   return PowerNotilViewController::create();
                               });
    // A utility's outlet map, the notice mailbox and the fault hotline:
    // reachable by name only. The outlet map takes its list's path from
    // "requestUrl" (the sample list without one) and the kind of outlets
    // from "netDotType" (0 without one).
    ScreenTable::registerMaker(LifePayMapViewController::kClassName,
                               [](const ScreenTable::Properties& properties) -> std::shared_ptr<ui::ViewController> {
                                   auto screen = LifePayMapViewController::create();
                                   const std::string* path = properties.findString("requestUrl");
                                   screen->setRequestUrl(path ? *path : LifePayMapViewController::kSampleOutletPath);
                                   screen->setNetDotType(properties.findInt("netDotType").value_or(0));
                                   return screen;
                               });
    ScreenTable::registerMaker(PromptViewController::kClassName,
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   return PromptViewController::create();
                               });
    ScreenTable::registerMaker(ElectricCallViewController::kClassName,
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   return ElectricCallViewController::create();
                               });
    // The electricity main screen and the power-grid information channels:
    // nothing opens them, reachable by name only.
    ScreenTable::registerMaker(DianlinSiXinViewController::kClassName,
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   return DianlinSiXinViewController::create();
                               });
    ScreenTable::registerMaker(GridInforViewController::kClassName,
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   return GridInforViewController::create();
                               });
}
