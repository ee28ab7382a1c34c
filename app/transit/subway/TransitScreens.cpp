#include "app/transit/subway/TransitScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/transit/bus/QVStationDetailViewController.h"

void registerTransitScreens() {
    ScreenTable::registerMaker("QVStationDetailViewController",
                               [](const ScreenTable::Properties&) { return QVStationDetailViewController::create(); });
}
