#include "app/utilities/water/WaterScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/utilities/water/DianliInforViewController.h"
#include "app/utilities/water/QVShuiWuMainViewController.h"
#include "app/utilities/water/QVShuiWuNewsListViewController.h"
#include "app/utilities/water/ShuiWuInforDetailViewController.h"
#include "app/utilities/water/ShuiWuInforViewController.h"
#include "app/utilities/water/ShuiWuNotilViewController.h"
#include "app/utilities/water/ShuiWuSearchViewController.h"
#include "app/utilities/water/ShuiWuWebViewController.h"
#include "app/utilities/water/SuiWuMainViewController.h"
#include "app/utilities/water/WaterQualityViewController.h"

void registerWaterScreens() {
    ScreenTable::registerMaker("ShuiWuSearchViewController",
                               [](const ScreenTable::Properties&) { return ShuiWuSearchViewController::create(); });
    // The payment outlets nearby: reachable by name and from the water menus.
    ScreenTable::registerMaker(ShuiWuNotilViewController::kClassName,
                               [](const ScreenTable::Properties&) { return ShuiWuNotilViewController::create(); });
    // The water information: the channel lists ("typeNews", "1" by default)
    // and one news page ("inforId"). Nothing opens them: reachable by name only.
    ScreenTable::registerMaker(ShuiWuInforViewController::kClassName, [](const ScreenTable::Properties& properties) {
        auto screen = ShuiWuInforViewController::create();
        const std::string* type = properties.findString("typeNews");
        screen->setTypeNews(type ? *type : "1");
        return screen;
    });
    ScreenTable::registerMaker(ShuiWuInforDetailViewController::kClassName,
                               [](const ScreenTable::Properties& properties) {
                                   auto screen = ShuiWuInforDetailViewController::create();
                                   if (const std::string* id = properties.findString("inforId")) screen->setInforId(*id);
                                   return screen;
                               });
    // The water news tabs, of "type" (1, the four news channels, without one).
    ScreenTable::registerMaker(QVShuiWuNewsListViewController::kClassName,
                               [](const ScreenTable::Properties& properties) {
                                   auto screen = QVShuiWuNewsListViewController::create();
                                   screen->setType(properties.findInt("type").value_or(
                                       QVShuiWuNewsListViewController::kNewsType));
                                   return screen;
                               });
    // The two water menus, a notice's web page ("loadStr", "titleStr",
    // "dateValue") and the water-quality and power-outage notices: nothing
    // opens them, reachable by name only.
    ScreenTable::registerMaker(SuiWuMainViewController::kClassName,
                               [](const ScreenTable::Properties&) { return SuiWuMainViewController::create(); });
    ScreenTable::registerMaker(QVShuiWuMainViewController::kClassName,
                               [](const ScreenTable::Properties&) { return QVShuiWuMainViewController::create(); });
    ScreenTable::registerMaker(ShuiWuWebViewController::kClassName, [](const ScreenTable::Properties& properties) {
        auto screen = ShuiWuWebViewController::create();
        if (const std::string* address = properties.findString("loadStr")) screen->setLoadStr(*address);
        if (const std::string* title = properties.findString("titleStr")) screen->setTitleStr(*title);
        if (const std::string* date = properties.findString("dateValue")) screen->setDateValue(*date);
        return screen;
    });
    ScreenTable::registerMaker(WaterQualityViewController::kClassName,
                               [](const ScreenTable::Properties&) { return WaterQualityViewController::create(); });
    ScreenTable::registerMaker(ElectricQualityViewController::kClassName,
                               [](const ScreenTable::Properties&) { return ElectricQualityViewController::create(); });
    // The electricity information (its pages are the water information
    // lists): nothing opens it, reachable by name only.
    ScreenTable::registerMaker(DianliInforViewController::kClassName,
                               [](const ScreenTable::Properties&) { return DianliInforViewController::create(); });
}
