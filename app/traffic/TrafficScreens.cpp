#include "app/traffic/TrafficScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/shell/dispatch/HomePushModel.h"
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
}
