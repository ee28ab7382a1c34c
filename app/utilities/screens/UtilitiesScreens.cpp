/*
 * Registers makers for the weather, public utilities and flight weather screens in the screen
 * table. The first two ignore the properties passed by the opener, while the flight weather screen
 * is built from them, so its opener's values reach it through this maker.
 */
#include "app/utilities/screens/UtilitiesScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/utilities/screens/public/QVPublicCauseViewController.h"
#include "app/utilities/screens/weather/WeatherMainViewController.h"
#include "app/utilities/screens/weather/QVAirWeatherViewController.h"

void registerUtilitiesScreens() {
    ScreenTable::registerMaker("WeatherMainViewController",
                               [](const ScreenTable::Properties&) { return WeatherMainViewController::create(); });
    ScreenTable::registerMaker("QVPublicCauseViewController",
                               [](const ScreenTable::Properties&) { return QVPublicCauseViewController::create(); });
    // The flight query opens the flight-city weather search with its city list.
    ScreenTable::registerMaker(QVAirWeatherViewController::kClassName, [](const ScreenTable::Properties& properties) {
        return QVAirWeatherViewController::fromProperties(properties);
    });
}
