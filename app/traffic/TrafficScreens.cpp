#include "app/traffic/TrafficScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/traffic/main/NorvektTrafficMainViewController.h"
#include "app/traffic/more/ScreeningMainViewController.h"
#include "app/traffic/more/SittingTopicViewController.h"
#include "app/traffic/tabbar/TrafficTabBarViewController.h"
#include "app/traffic/violation/QVIIIegalViewController.h"
#include "platform/sdk/speech/SpeechUtility.h"

void registerTrafficScreens() {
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
}
