#include "app/traffic/TrafficScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/network/NullSafe.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/traffic/accident/AccidentFourView.h"
#include "app/traffic/accident/AccidentHelpViewController.h"
#include "app/traffic/accident/AccidentIMGView.h"
#include "app/traffic/accident/AccidentInsuranceController.h"
#include "app/traffic/accident/AccidentMainViewController.h"
#include "app/traffic/accident/AccidentScrollController.h"
#include "app/traffic/accident/AccidentThreeView.h"
#include "app/traffic/main/NorvektTrafficMainViewController.h"
#include "app/traffic/map/TrafficMapViewController.h"
#include "app/traffic/more/ScreeningMainViewController.h"
#include "app/traffic/more/SittingTopicViewController.h"
#include "app/traffic/parking/AddressSearchViewController.h"
#include "app/traffic/parking/QVBVHelpViewController.h"
#include "app/traffic/parking/VideoMonitoringMainViewController.h"
#include "app/traffic/ranking/RankingViewController.h"
#include "app/traffic/reports/TrafficListDetailViewController.h"
#include "app/traffic/reports/TrafficMyTopicController.h"
#include "app/traffic/reports/TrafficRoutListViewController.h"
#include "app/traffic/search/NorvektSearchVC.h"
#include "app/traffic/send/TrafficDiscloseViewController.h"
#include "app/traffic/send/Traffic_Replay_ViewController.h"
#include "app/traffic/tabbar/TrafficTabBarViewController.h"
#include "app/traffic/violation/QVIIIegalViewController.h"
#include "app/traffic/violation/WeiZhangMainViewController.h"
#include "platform/sdk/speech/SpeechUtility.h"

namespace traffic_screens {

std::shared_ptr<ui::ViewController> makeReportDetail(const ScreenTable::Properties& properties) {
    auto screen = TrafficListDetailViewController::create();
    screen->setTrafficID(stringObjectForKey(properties, "trafficID"));
    screen->setPopId(stringObjectForKey(properties, "PopId"));
    return screen;
}

std::shared_ptr<ui::ViewController> makeStreetReports(const ScreenTable::Properties& properties) {
    auto screen = TrafficRoutListViewController::create();
    screen->setStreetId(stringObjectForKey(properties, "streetId"));
    screen->setStreetName(stringObjectForKey(properties, "streetName"));
    screen->setCollectArray(arrayObjectForKey(properties, "collectArray"));
    return screen;
}

}  // namespace traffic_screens

void registerTrafficScreens() {
    ScreenTable::registerMaker("TrafficListDetailViewController", traffic_screens::makeReportDetail);
    ScreenTable::registerMaker("TrafficRoutListViewController", traffic_screens::makeStreetReports);
    ScreenTable::registerMaker("TrafficMyTopicController",
                               [](const ScreenTable::Properties&) { return TrafficMyTopicController::create(); });
    ScreenTable::registerMaker("QVIIIegalViewController",
                               [](const ScreenTable::Properties&) { return QVIIIegalViewController::create(); });
    ScreenTable::registerMaker("TrafficTabBarViewController", [](const ScreenTable::Properties&) {
        // The module's voice player needs the speech SDK; the home page's
        // dispatch has set it up, a module opened by name sets it up here.
        if (!sdk::SpeechUtility::getUtility()) HomePushModel::prepareSpeech();
        return TrafficTabBarViewController::create();
    });
    // The module's pages and the topic filter the more menu opens.
    ScreenTable::registerMaker("NorvektTrafficMainViewController", [](const ScreenTable::Properties&) {
        return NorvektTrafficMainViewController::create();
    });
    ScreenTable::registerMaker("ScreeningMainViewController",
                               [](const ScreenTable::Properties&) { return ScreeningMainViewController::create(); });
    ScreenTable::registerMaker("SittingTopicViewController",
                               [](const ScreenTable::Properties&) { return SittingTopicViewController::create(); });
    ScreenTable::registerMaker("RankingViewController",
                               [](const ScreenTable::Properties&) { return RankingViewController::create(); });
    ScreenTable::registerMaker("NorvektSearchVC",
                               [](const ScreenTable::Properties&) { return NorvektSearchVC::create(); });

    // The violation menu (reachable by name only), the accident flow's help
    // menu and the interface file of its confirmation page.
    ScreenTable::registerMaker("WeiZhangMainViewController",
                               [](const ScreenTable::Properties&) { return WeiZhangMainViewController::create(); });
    ScreenTable::registerMaker("AccidentHelpViewController",
                               [](const ScreenTable::Properties&) { return AccidentHelpViewController::create(); });
    AccidentFourView::registerInterfaceFile();

    // Sending: the road report (opened by name it has no picture behind
    // it) and the reply to a report, which the detail presents over a
    // picture of itself.
    ScreenTable::registerMaker("TrafficDiscloseViewController", [](const ScreenTable::Properties&) {
        return TrafficDiscloseViewController::create();
    });
    ScreenTable::registerMaker("Traffic_Replay_ViewController", [](const ScreenTable::Properties& properties) {
        auto screen = Traffic_Replay_ViewController::create();
        screen->setCurrentTrafficId(stringObjectForKey(properties, "currentTrafficId"));
        return screen;
    });
    // The module's page 2, the minor-accident self-handling, and the
    // interface files of its step 3 and its photo preview.
    ScreenTable::registerMaker("AccidentMainViewController",
                               [](const ScreenTable::Properties&) { return AccidentMainViewController::create(); });
    AccidentThreeView::registerInterfaceFile();
    AccidentIMGView::registerInterfaceFile();

    // The accident help menu's guide pages and claims centres, and the map
    // detail ("latitude", "longitude") the claims centres open.
    ScreenTable::registerMaker("AccidentScrollController",
                               [](const ScreenTable::Properties&) { return AccidentScrollController::create(); });
    ScreenTable::registerMaker("AccidentInsuranceController",
                               [](const ScreenTable::Properties&) { return AccidentInsuranceController::create(); });
    ScreenTable::registerMaker("TrafficMapViewController", [](const ScreenTable::Properties& properties) {
        auto screen = TrafficMapViewController::create();
        screen->setLatitude(properties.get("latitude").doubleValue());
        screen->setLongitude(properties.get("longitude").doubleValue());
        return screen;
    });

    // The parking finder's destination search and its location help page.
    ScreenTable::registerMaker("AddressSearchViewController",
                               [](const ScreenTable::Properties&) { return AddressSearchViewController::create(); });
    ScreenTable::registerMaker("QVBVHelpViewController",
                               [](const ScreenTable::Properties&) { return QVBVHelpViewController::create(); });

    // The parking finder, reachable by name only.
    ScreenTable::registerMaker(VideoMonitoringMainViewController::kClassName, [](const ScreenTable::Properties&) {
        return VideoMonitoringMainViewController::create();
    });
}
