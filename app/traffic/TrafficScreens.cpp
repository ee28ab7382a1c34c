#include "app/traffic/TrafficScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/traffic/violation/QVIIIegalViewController.h"

void registerTrafficScreens() {
    ScreenTable::registerMaker("QVIIIegalViewController",
                               [](const ScreenTable::Properties&) { return QVIIIegalViewController::create(); });
}
