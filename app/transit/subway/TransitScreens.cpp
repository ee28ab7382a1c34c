#include "app/transit/subway/TransitScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/transit/bus/QVBusViewController.h"
#include "app/transit/bus/QVStationDetailViewController.h"
#include "app/transit/subway/QVSubWayViewController.h"

void registerTransitScreens() {
    ScreenTable::registerMaker("QVBusViewController",
                               [](const ScreenTable::Properties&) { return QVBusViewController::create(); });
    ScreenTable::registerMaker("QVSubWayViewController",
                               [](const ScreenTable::Properties&) { return QVSubWayViewController::create(); });
    ScreenTable::registerMaker("QVStationDetailViewController",
                               [](const ScreenTable::Properties&) { return QVStationDetailViewController::create(); });
}
