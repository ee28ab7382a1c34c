#include "app/utilities/screens/UtilitiesScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/utilities/screens/public/QVPublicCauseViewController.h"
#include "app/utilities/screens/weather/WeatherMainViewController.h"

void registerUtilitiesScreens() {
    ScreenTable::registerMaker("WeatherMainViewController",
                               [](const ScreenTable::Properties&) { return WeatherMainViewController::create(); });
    ScreenTable::registerMaker("QVPublicCauseViewController",
                               [](const ScreenTable::Properties&) { return QVPublicCauseViewController::create(); });
}
